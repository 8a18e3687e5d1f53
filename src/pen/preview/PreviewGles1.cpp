// The stroke preview's back buffer in OpenGL ES 1.1: a context of its own on
// Mesa's surfaceless EGL platform, a texture-backed framebuffer, point
// sprites and textured triangles. The context is made current only while it
// draws, and whatever context the thread had before is current again after.
#include "pen/preview/PreviewBackBuffer.h"

#include "platform/core/Log.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES/gl.h>
#include <GLES/glext.h>

#include <vector>

namespace rodozidi {

namespace {

// The ES 1.1 entry points, looked up through EGL so that this library links
// no GL library of its own.
struct Gl1 {
// The list of entry points below is written once and expanded twice, each time with another
// meaning for RODOZIDI_GL1. This first meaning declares a function pointer member, null until
// load() fills it.
#define RODOZIDI_GL1(ret, name, args) ret(GL_APIENTRY* name) args = nullptr;
// To use another ES 1.1 function, add one line here: the member and its lookup both come from it.
// The name must be spelled exactly as the entry point, since load() turns it into the string it
// looks up.
#define RODOZIDI_GL1_FUNCTIONS                                                                         \
    RODOZIDI_GL1(void, glGenTextures, (GLsizei, GLuint*))                                              \
    RODOZIDI_GL1(void, glDeleteTextures, (GLsizei, const GLuint*))                                     \
    RODOZIDI_GL1(void, glBindTexture, (GLenum, GLuint))                                                \
    RODOZIDI_GL1(void, glTexImage2D, (GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*)) \
    RODOZIDI_GL1(void, glTexParameteri, (GLenum, GLenum, GLint))                                       \
    RODOZIDI_GL1(void, glTexEnvi, (GLenum, GLenum, GLint))                                             \
    RODOZIDI_GL1(void, glGenFramebuffersOES, (GLsizei, GLuint*))                                       \
    RODOZIDI_GL1(void, glDeleteFramebuffersOES, (GLsizei, const GLuint*))                              \
    RODOZIDI_GL1(void, glBindFramebufferOES, (GLenum, GLuint))                                         \
    RODOZIDI_GL1(void, glFramebufferTexture2DOES, (GLenum, GLenum, GLenum, GLuint, GLint))             \
    RODOZIDI_GL1(GLenum, glCheckFramebufferStatusOES, (GLenum))                                        \
    RODOZIDI_GL1(void, glViewport, (GLint, GLint, GLsizei, GLsizei))                                   \
    RODOZIDI_GL1(void, glMatrixMode, (GLenum))                                                         \
    RODOZIDI_GL1(void, glLoadIdentity, ())                                                             \
    RODOZIDI_GL1(void, glOrthof, (GLfloat, GLfloat, GLfloat, GLfloat, GLfloat, GLfloat))               \
    RODOZIDI_GL1(void, glClearColor, (GLfloat, GLfloat, GLfloat, GLfloat))                             \
    RODOZIDI_GL1(void, glClear, (GLbitfield))                                                          \
    RODOZIDI_GL1(void, glEnable, (GLenum))                                                             \
    RODOZIDI_GL1(void, glDisable, (GLenum))                                                            \
    RODOZIDI_GL1(void, glBlendFunc, (GLenum, GLenum))                                                  \
    RODOZIDI_GL1(void, glColor4f, (GLfloat, GLfloat, GLfloat, GLfloat))                                \
    RODOZIDI_GL1(void, glEnableClientState, (GLenum))                                                  \
    RODOZIDI_GL1(void, glDisableClientState, (GLenum))                                                 \
    RODOZIDI_GL1(void, glVertexPointer, (GLint, GLenum, GLsizei, const void*))                         \
    RODOZIDI_GL1(void, glTexCoordPointer, (GLint, GLenum, GLsizei, const void*))                       \
    RODOZIDI_GL1(void, glDrawArrays, (GLenum, GLint, GLsizei))                                         \
    RODOZIDI_GL1(void, glPointSize, (GLfloat))                                                         \
    RODOZIDI_GL1(void, glPixelStorei, (GLenum, GLint))                                                 \
    RODOZIDI_GL1(void, glReadPixels, (GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*))          \
    RODOZIDI_GL1(void, glFinish, ())
    RODOZIDI_GL1_FUNCTIONS
#undef RODOZIDI_GL1

    bool load()
    {
        // The assignment stands before the test, so one missing name does not stop the lookup of
        // the rest; it only turns the result false.
        bool all = true;
#define RODOZIDI_GL1(ret, name, args)                                                   \
    name = reinterpret_cast<ret(GL_APIENTRY*) args>(eglGetProcAddress(#name));         \
    all = all && name != nullptr;
        RODOZIDI_GL1_FUNCTIONS
#undef RODOZIDI_GL1
        return all;
    }
};

// Makes a context current for one scope and puts back what was current.
class CurrentScope {
public:
    // The initialisers run before the body, so what they record is the thread's state before this
    // scope touches it. The bound API is saved too, because EGL keeps it per thread apart from the
    // context.
    CurrentScope(EGLDisplay display, EGLContext context)
        : m_display(eglGetCurrentDisplay())
        , m_draw(eglGetCurrentSurface(EGL_DRAW))
        , m_read(eglGetCurrentSurface(EGL_READ))
        , m_context(eglGetCurrentContext())
        , m_api(eglQueryAPI())
    {
        eglBindAPI(EGL_OPENGL_ES_API);
        // No surfaces are given, so there is no default framebuffer to draw on: the drawing has to
        // go to a framebuffer object. On failure ok() is false and the caller must make no GL
        // call, as it might reach another context or none.
        m_ok = eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context) == EGL_TRUE;
    }
    ~CurrentScope()
    {
        // With an earlier context, its own display and surfaces come back with it. If nothing was
        // current, the saved display is EGL_NO_DISPLAY, so the release goes through the display
        // that is current now, which is the one this scope set.
        if (m_context != EGL_NO_CONTEXT)
            eglMakeCurrent(m_display, m_draw, m_read, m_context);
        else if (m_display != EGL_NO_DISPLAY)
            eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        else
            eglMakeCurrent(eglGetCurrentDisplay(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        // This comes last: eglMakeCurrent with no context releases the context of the bound API,
        // so OpenGL ES must still be bound in the lines above.
        eglBindAPI(m_api);
    }
    // A copy would restore the earlier context a second time, perhaps long after something else
    // had become current.
    CurrentScope(const CurrentScope&) = delete;
    CurrentScope& operator=(const CurrentScope&) = delete;
    bool ok() const { return m_ok; }

private:
    EGLDisplay m_display;
    EGLSurface m_draw, m_read;
    EGLContext m_context;
    EGLenum m_api;
    bool m_ok { false };
};

class Gles1BackBuffer final : public PreviewBackBuffer {
public:
    ~Gles1BackBuffer() override
    {
        // Without a context init() got no further than the EGL steps, and there is nothing of ours
        // to release.
        if (m_context == EGL_NO_CONTEXT)
            return;
        {
            // Texture and framebuffer names mean something only within their own context; deleted
            // under another one, the same numbers could hit its objects. The inner block ends the
            // scope before the context is destroyed, since EGL puts off destroying a context that
            // is still current.
            CurrentScope scope(m_display, m_context);
            if (scope.ok()) {
                m_gl.glDeleteFramebuffersOES(1, &m_framebuffer);
                m_gl.glDeleteTextures(1, &m_backTexture);
                m_gl.glDeleteTextures(1, &m_brushTexture);
            }
        }
        eglDestroyContext(m_display, m_context);
    }

    // Goes from display to context to function pointers to GL objects, each step needing the one
    // before. The first failure returns false and puts its reason in `why`, which may be null; on
    // success `why` is left untouched.
    bool init(std::string* why)
    {
        auto fail = [why](const std::string& reason) {
            if (why)
                *why = reason;
            return false;
        };
        auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
            eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (!getPlatformDisplay)
            return fail("eglGetPlatformDisplayEXT is missing");
        // The surfaceless platform needs no window system, so the preview can be drawn without a
        // screen or a window.
        m_display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        // Initialising an initialised display only counts it; it is never
        // terminated here, as the engines share it.
        if (m_display == EGL_NO_DISPLAY || !eglInitialize(m_display, nullptr, nullptr))
            return fail("no surfaceless EGL display");
        // eglCreateContext makes a context for the API bound at that moment, so this has to come
        // first.
        if (!eglBindAPI(EGL_OPENGL_ES_API))
            return fail("EGL offers no OpenGL ES");
        const EGLint configAttributes[] = { EGL_RENDERABLE_TYPE, EGL_OPENGL_ES_BIT, EGL_NONE };
        EGLConfig config = nullptr;
        EGLint count = 0;
        // No match is not treated as an error: `count` stays 0 and the context is then asked for
        // without any config. That suits a context that never gets a surface and draws only into
        // its own texture.
        eglChooseConfig(m_display, configAttributes, &config, 1, &count);
        const EGLint contextAttributes[] = { EGL_CONTEXT_CLIENT_VERSION, 1, EGL_NONE };
        m_context = eglCreateContext(m_display, count > 0 ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, contextAttributes);
        if (m_context == EGL_NO_CONTEXT)
            return fail("no OpenGL ES 1.1 context");
        // Lives until init() returns, so all the set-up below goes into the new context and the
        // caller's context is back afterwards, on the failing returns as well.
        CurrentScope scope(m_display, m_context);
        if (!scope.ok())
            return fail("the OpenGL ES 1.1 context cannot be made current");
        if (!m_gl.load())
            return fail("OpenGL ES 1.1 functions are missing");
        m_gl.glGenTextures(1, &m_backTexture);
        m_gl.glBindTexture(GL_TEXTURE_2D, m_backTexture);
        // The null pointer reserves the 512 x 512 pixels without filling them. Their content is
        // undefined until clearBack() paints them, so that call belongs before the first stamps.
        m_gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kSide, kSide, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        m_gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        m_gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        m_gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        m_gl.glGenFramebuffersOES(1, &m_framebuffer);
        m_gl.glBindFramebufferOES(GL_FRAMEBUFFER_OES, m_framebuffer);
        // From here on, what is drawn with this framebuffer bound lands in the texture's level 0.
        m_gl.glFramebufferTexture2DOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, m_backTexture, 0);
        const GLenum status = m_gl.glCheckFramebufferStatusOES(GL_FRAMEBUFFER_OES);
        if (status != GL_FRAMEBUFFER_COMPLETE_OES) {
            logWarning("failed to make complete framebuffer object %x", status);
            return fail("the back buffer is incomplete");
        }
        // Only the name is made here; setBrushTexture() gives it its pixels, and until then
        // drawStamps() draws nothing.
        m_gl.glGenTextures(1, &m_brushTexture);
        // Viewport and matrices are part of the context's state and last for its whole life, so
        // drawStamps() need not set them again.
        m_gl.glViewport(0, 0, kSide, kSide);
        m_gl.glMatrixMode(GL_PROJECTION);
        m_gl.glLoadIdentity();
        // One unit is one pixel with the origin at the bottom left: (0, 0) is the corner of the
        // lowest left pixel, whose centre is at (0.5, 0.5).
        m_gl.glOrthof(0, kSide, 0, kSide, -1, 1);
        m_gl.glMatrixMode(GL_MODELVIEW);
        m_gl.glLoadIdentity();
        // Dithering is on by default in OpenGL ES and may alter the stored bytes according to the
        // pixel's position.
        m_gl.glDisable(GL_DITHER);
        return true;
    }

    std::string kind() const override { return "OpenGL ES 1.1"; }

    void clearBack() override
    {
        CurrentScope scope(m_display, m_context);
        if (!scope.ok())
            return;
        m_gl.glBindFramebufferOES(GL_FRAMEBUFFER_OES, m_framebuffer);
        m_gl.glClearColor(0, 0, 0, 1);
        m_gl.glClear(GL_COLOR_BUFFER_BIT);
    }

    void setBrushTexture(const QImage& texture) override
    {
        CurrentScope scope(m_display, m_context);
        if (!scope.ok())
            return;
        // This format holds the bytes in the order R, G, B, A on every machine, which is what
        // GL_RGBA with GL_UNSIGNED_BYTE reads.
        const QImage t = texture.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
        m_gl.glBindTexture(GL_TEXTURE_2D, m_brushTexture);
        m_gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        // The rows are packed without gaps because ES 1.1 has no setting for a row length: padding
        // at the end of a QImage line would shift each following row.
        std::vector<uchar> rows(static_cast<std::size_t>(t.width()) * t.height() * 4);
        for (int y = 0; y < t.height(); ++y)
            std::copy_n(t.constScanLine(y), t.width() * 4, &rows[static_cast<std::size_t>(y) * t.width() * 4]);
        // Defining the image anew on each call lets the next brush have another size.
        m_gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
        // The default minifying filter wants mipmaps, and without them the texture would count as
        // incomplete. The wrap mode is left at its default, GL_REPEAT, which the software stamper
        // imitates.
        m_gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        m_gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        m_hasBrush = true;
    }

    // GL is told no array lengths, so `uv` must be empty or hold at least as many floats as `xy`.
    void drawStamps(const std::vector<float>& xy, const std::vector<float>& uv, float pointSize,
                    const PreviewStroke::StampColour& colour, bool glow) override
    {
        // A texture without an image is treated as if texturing were off, which would stamp plain
        // coloured squares.
        if (!m_hasBrush || xy.empty())
            return;
        CurrentScope scope(m_display, m_context);
        if (!scope.ok())
            return;
        auto& gl = m_gl;
        gl.glBindFramebufferOES(GL_FRAMEBUFFER_OES, m_framebuffer);
        gl.glBindTexture(GL_TEXTURE_2D, m_brushTexture);
        gl.glEnable(GL_TEXTURE_2D);
        gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        gl.glEnable(GL_BLEND);
        // A source of red 0.5 and alpha 0.5 over red 1 gives 0.5 + 1 * 0.5 = 1 in the plain mode.
        // With glow it adds 0.5 * 0.5 = 0.25 and takes nothing away, so overlapping stamps grow
        // brighter.
        if (glow)
            gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        else
            gl.glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        gl.glColor4f(colour.r, colour.g, colour.b, colour.a);
        gl.glEnableClientState(GL_VERTEX_ARRAY);
        // GL keeps only the address and reads the floats during glDrawArrays, so the vector has to
        // stay unchanged until then.
        gl.glVertexPointer(2, GL_FLOAT, 0, xy.data());
        // Two floats make a vertex: 12 floats are 6 points, or 2 triangles.
        const GLsizei count = static_cast<GLsizei>(xy.size() / 2);
        if (uv.empty()) {
            gl.glEnable(GL_POINT_SPRITE_OES);
            // Makes the texture run across each point from corner to corner; otherwise a whole
            // point would show a single texture coordinate.
            gl.glTexEnvi(GL_POINT_SPRITE_OES, GL_COORD_REPLACE_OES, GL_TRUE);
            gl.glPointSize(pointSize);
            gl.glDrawArrays(GL_POINTS, 0, count);
            gl.glDisable(GL_POINT_SPRITE_OES);
        } else {
            gl.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            gl.glTexCoordPointer(2, GL_FLOAT, 0, uv.data());
            gl.glDrawArrays(GL_TRIANGLES, 0, count);
            // Left enabled, the array would make the next point batch read through a pointer to a
            // `uv` that may be gone.
            gl.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        }
        gl.glDisableClientState(GL_VERTEX_ARRAY);
        gl.glFinish();
    }

    QImage picture() const override
    {
        QImage image(kSide, kSide, QImage::Format_RGBA8888_Premultiplied);
        // Opaque black, the look of a cleared buffer, is what the caller gets if the context
        // cannot be made current.
        image.fill(Qt::black);
        CurrentScope scope(m_display, m_context);
        if (!scope.ok())
            return image;
        std::vector<uchar> rows(static_cast<std::size_t>(kSide) * kSide * 4);
        m_gl.glBindFramebufferOES(GL_FRAMEBUFFER_OES, m_framebuffer);
        m_gl.glPixelStorei(GL_PACK_ALIGNMENT, 4);
        m_gl.glReadPixels(0, 0, kSide, kSide, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
        // glReadPixels delivers the bottom row first and QImage wants the top row first, so image
        // row 0 takes row 511 and row 511 takes row 0.
        for (int y = 0; y < kSide; ++y)
            std::copy_n(&rows[static_cast<std::size_t>(kSide - 1 - y) * kSide * 4], kSide * 4, image.scanLine(y));
        return image;
    }

private:
    // Shared with other users of EGL and so not released here, while the context below belongs to
    // this object and is destroyed with it.
    EGLDisplay m_display { EGL_NO_DISPLAY };
    EGLContext m_context { EGL_NO_CONTEXT };
    Gl1 m_gl;
    GLuint m_backTexture { 0 }, m_brushTexture { 0 }, m_framebuffer { 0 };
    bool m_hasBrush { false };
};

} // namespace

// Hands out a buffer only after init() has succeeded, so the drawing methods can count on a
// context, loaded functions and a complete framebuffer.
std::unique_ptr<PreviewBackBuffer> PreviewBackBuffer::createGles1(std::string* why)
{
    auto buffer = std::make_unique<Gles1BackBuffer>();
    if (!buffer->init(why))
        return nullptr;
    return buffer;
}

} // namespace rodozidi
