/*
 * Creates OpenGL ES 2 contexts without surfaces on one EGL display per process, all sharing
 * objects through a common root context. create returns an object even on failure, with the reason
 * stored and no context, and makeCurrent then returns false. makeCurrent binds the context to the
 * calling thread and records that thread as owner; other threads are refused until the owner calls
 * doneCurrent. invalidate destroys the context for good.
 */
#include "gpu/gles/GlesContext.h"

#include "platform/core/Log.h"

#include <EGL/eglext.h>

namespace rodozidi {

namespace {

// Does not own the object. It can disagree with EGL when other code switches contexts, so checks
// compare both.
thread_local GlesContext* t_current = nullptr;

struct SharedDisplay {
    EGLDisplay display { EGL_NO_DISPLAY };
    // Never made current; it only anchors the share group so that programs
    // outlive the contexts that built them.
    EGLContext root { EGL_NO_CONTEXT };
    std::string failure;
};

// Call it straight after the failing EGL call, because another EGL call would replace the error
// code.
std::string eglErrorText(const char* what)
{
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s failed (EGL error 0x%04x)", what, static_cast<unsigned>(eglGetError()));
    return buf;
}

const EGLint kContextAttributes[] = { EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE };

// Each failure leaves display at EGL_NO_DISPLAY and a reason in failure; create tests the display
// alone.
SharedDisplay makeDisplay()
{
    SharedDisplay d;
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        d.failure = "eglGetPlatformDisplayEXT is missing";
        return d;
    }
    d.display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (d.display == EGL_NO_DISPLAY) {
        d.failure = eglErrorText("eglGetPlatformDisplayEXT(surfaceless)");
        return d;
    }
    EGLint major = 0, minor = 0;
    if (!eglInitialize(d.display, &major, &minor)) {
        d.failure = eglErrorText("eglInitialize");
        d.display = EGL_NO_DISPLAY;
        return d;
    }
    const char* extensions = eglQueryString(d.display, EGL_EXTENSIONS);
    // A null answer becomes an empty string, so both extensions then count as absent.
    const std::string ext = extensions ? extensions : "";
    if (ext.find("EGL_KHR_surfaceless_context") == std::string::npos
        || ext.find("EGL_KHR_no_config_context") == std::string::npos) {
        d.failure = "the EGL display lacks surfaceless or config-less contexts";
        d.display = EGL_NO_DISPLAY;
        return d;
    }
    // Must come before eglCreateContext, which makes a context for the API bound at that moment.
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        d.failure = eglErrorText("eglBindAPI(OpenGL ES)");
        d.display = EGL_NO_DISPLAY;
        return d;
    }
    d.root = eglCreateContext(d.display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, kContextAttributes);
    if (d.root == EGL_NO_CONTEXT) {
        d.failure = eglErrorText("eglCreateContext");
        d.display = EGL_NO_DISPLAY;
    }
    return d;
}

const SharedDisplay& sharedDisplay()
{
    // Runs once per process. A failure is kept as well, so later calls report it again without a
    // retry.
    static const SharedDisplay d = makeDisplay();
    return d;
}

} // namespace

std::shared_ptr<GlesContext> GlesContext::create()
{
    std::shared_ptr<GlesContext> c(new GlesContext);
    const SharedDisplay& d = sharedDisplay();
    if (d.display == EGL_NO_DISPLAY) {
        c->m_failure = d.failure;
    } else {
        // eglBindAPI is per thread; bind again in case this is a new thread.
        eglBindAPI(EGL_OPENGL_ES_API);
        EGLContext ctx = eglCreateContext(d.display, EGL_NO_CONFIG_KHR, d.root, kContextAttributes);
        if (ctx == EGL_NO_CONTEXT) {
            c->m_failure = eglErrorText("eglCreateContext");
        } else {
            c->m_display = d.display;
            c->m_context = ctx;
        }
    }
    if (!c->m_failure.empty())
        logError("Failed to initialize OpenGLES 2.0 context: %s", c->m_failure.c_str());
    return c;
}

GlesContext::~GlesContext()
{
    invalidate();
}

bool GlesContext::makeCurrent()
{
    std::lock_guard lock(m_mutex);
    const EGLContext ctx = m_context.load();
    if (ctx == EGL_NO_CONTEXT) {
        // The exchange lets only the first failure log, so a caller trying every frame does not
        // flood the log.
        if (!m_reportedDead.exchange(true))
            logWarning("OpenGL ES context is not available; nothing is drawn");
        return false;
    }
    const std::thread::id self = std::this_thread::get_id();
    const std::thread::id owner = m_owner.load();
    // A default-constructed id means that no thread owns the context.
    if (owner != std::thread::id {} && owner != self) {
        if (!m_reportedForeign.exchange(true))
            logWarning("OpenGL ES context is owned by another thread; hand the work to its thread");
        return false;
    }
    // Skips a costly rebind when both our record and EGL agree.
    if (t_current == this && eglGetCurrentContext() == ctx)
        return true;
    eglBindAPI(EGL_OPENGL_ES_API);
    if (!eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, ctx)) {
        if (!m_reportedDead.exchange(true))
            logWarning("OpenGL ES context cannot be made current: %s", eglErrorText("eglMakeCurrent").c_str());
        return false;
    }
    m_owner = self;
    t_current = this;
    return true;
}

void GlesContext::doneCurrent()
{
    std::lock_guard lock(m_mutex);
    // EGL can release a context only on the thread that holds it, so calls from elsewhere do
    // nothing.
    if (m_owner.load() != std::this_thread::get_id())
        return;
    eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    m_owner = std::thread::id {};
    if (t_current == this)
        t_current = nullptr;
}

bool GlesContext::isCurrent() const
{
    const EGLContext ctx = m_context.load();
    return ctx != EGL_NO_CONTEXT && t_current == this && eglGetCurrentContext() == ctx;
}

void GlesContext::invalidate()
{
    std::lock_guard lock(m_mutex);
    // Swapping in EGL_NO_CONTEXT makes a second call harmless, such as the destructor's after an
    // explicit invalidate.
    const EGLContext ctx = m_context.exchange(EGL_NO_CONTEXT);
    if (ctx == EGL_NO_CONTEXT)
        return;
    if (eglGetCurrentContext() == ctx)
        eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (t_current == this)
        t_current = nullptr;
    // A context still current on another thread is destroyed by EGL once
    // that thread releases it.
    eglDestroyContext(m_display, ctx);
    m_owner = std::thread::id {};
}

GlesContext* GlesContext::current()
{
    return t_current;
}

} // namespace rodozidi
