// An OpenGL ES 2.0 context on Mesa's surfaceless EGL platform: no display and
// no window; the engine draws into framebuffer objects and reads frames back.
//
// Thread rule: a context is current on at most one thread, its owner, and every
// GL call for it happens there. makeCurrent() from a second thread while the
// owner holds it is refused (logged) instead of racing. Other threads hand their
// GL work to a GlesThread (GlesThread.h), which owns its context for its life.
#pragma once

#include <EGL/egl.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace rodozidi {

class GlesContext {
public:
    // A new ES 2 context in the process-wide share group, so that programs and
    // textures made in one context can be used by the others. On failure the
    // context is returned dead (valid() false) after one log line.
    static std::shared_ptr<GlesContext> create();

    ~GlesContext();
    GlesContext(const GlesContext&) = delete;
    GlesContext& operator=(const GlesContext&) = delete;

    // Created and not invalidated.
    bool valid() const { return m_context.load() != EGL_NO_CONTEXT; }

    // Makes the context current on the calling thread, which becomes its owner.
    // Answers false, and nothing may be drawn, when the context is dead or owned
    // by another thread; each of the two is logged once per context.
    bool makeCurrent();
    // Releases the context from the calling thread (no-op on other threads).
    void doneCurrent();
    // Current on the calling thread.
    bool isCurrent() const;

    // Destroys the EGL context (a lost device, or shutdown); every later
    // makeCurrent() fails and nothing is drawn.
    void invalidate();

    // Our context current on this thread, or null.
    static GlesContext* current();

    // Why create() failed, empty when it did not.
    const std::string& failureReason() const { return m_failure; }

private:
    GlesContext() = default;

    EGLDisplay m_display { EGL_NO_DISPLAY };
    std::atomic<EGLContext> m_context { EGL_NO_CONTEXT };
    std::atomic<std::thread::id> m_owner {};
    std::atomic<bool> m_reportedDead { false };
    std::atomic<bool> m_reportedForeign { false };
    std::mutex m_mutex;
    std::string m_failure;
};

} // namespace rodozidi
