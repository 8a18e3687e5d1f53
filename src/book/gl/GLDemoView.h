// The common skeleton of the book's OpenGL ES 2.0 demo views: a view that
// draws offscreen in its own EGL context (in the process's share group, so
// the shader registry's programs serve every demo alike), with a colour and
// an optional depth render buffer, one program chosen by name from the
// shader registry, a picture texture, a display link that renders while the
// demo moves, and for the solid demos a finger spin that decays frame by
// frame. Each frame is read back and shown as the view's contents.
//
// When no context can be had, the demo logs once and shows a still picture
// with a short localised message in its place; it never draws afterwards.
// After shutdown() nothing is drawn either.
#pragma once

#include "book/gl/GLDemoClass.h"
#include "book/gl/TexturedMesh.h"
#include "book/gl/SolidSpin.h"
#include "gpu/gles/GlesContext.h"
#include "gpu/gles/GlesImage.h"
#include "platform/View.h"

#include <GLES2/gl2.h>

#include <QSize>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace rodozidi {

class DisplayLink;
class Shader;

// What the process supplies to a demo: screen density, where contexts and
// bundle pictures come from (tests give a dead context or pictures of their own).
struct GLDemoEnvironment {
    double contentScale { 1 };
    std::function<std::shared_ptr<GlesContext>()> makeContext { &GlesContext::create };
    GlesImageReader readImage { &readBundleImage };
};

class GLDemoView : public View {
public:
    using Environment = GLDemoEnvironment;

    // Set-up up to the display link (the class's geometry and picture follow
    // in the subclass's constructor). The link is started by the skeleton's
    // own startAnimation: an override is not yet in place during set-up.
    GLDemoView(const GLDemoClass& demoClass, const Rect& frame, Environment environment = {});
    ~GLDemoView() override;

    const GLDemoClass& demoClass() const { return m_class; }
    double contentScaleFactor() const { return m_env.contentScale; }
    // No context: the still picture stands in the demo's place.
    bool failed() const { return m_failed; }
    bool isShutDown() const { return m_shutDown; }
    // Frames read back and shown so far.
    int framesPresented() const { return m_framesPresented; }
    // The program the lookups below were made on (0 for none).
    GLuint programHandle() const { return m_program; }

    // A new 2-D texture of the bundle picture `name` (an empty one when the
    // picture cannot be read; 0 without a context).
    GLuint loadTextureWithName(const std::string& name);
    // Loads `name` into tex1r and deletes the texture it replaces.
    void setPicture(const std::string& name);

    void setupDisplayLink() { startAnimation(); }
    virtual void startAnimation();
    virtual void stopAnimation();
    bool animating() const { return m_displayLink != nullptr; }

    // One frame, shown at once; nothing once shut down or without a context.
    void render();
    // Stops the display link and frees the class's arrays; later renders do nothing.
    void shutdown();

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;
    // Notes the device pixels the view is shown on: frames are drawn at that
    // size (the window's scale, not a stretched picture), and a still demo
    // draws again when it changed.
    void drawRect(QPainter& painter, const Rect& rect) override;

    // The picture texture.
    GLuint tex1r { 0 };
    // Set once the class's arrays exist.
    bool inited { false };
    // The fold or blend value of the page's slider, 0 to 1.
    float val { 0 };
    // rotation, sx, sy and damp of the solid views.
    SolidSpin spin;

protected:
    // The class's drawing of one frame; called only while drawing is possible.
    virtual void drawFrame() = 0;
    // Frees the class's vertex arrays (each only if allocated).
    virtual void freeArrays() = 0;

    // The solid views' frame start: the stop test, then the spin.
    void spinStep();
    // A spin step (turn, then damp) for every frame that passed.
    void spinFrames();
    // Frames of the display link's clock this drawing stands for: more than
    // one when a slow frame came late, so a frame-counted animation keeps
    // its time by taking that many steps. 1 outside the link's frames.
    int framesElapsed() const { return m_framesElapsed; }
    // Context, program, common GL state, camera (solid views), viewport and
    // picture; false when nothing can be drawn.
    bool prepareFrame();
    // Reads the frame back into the view's contents.
    void present();

    // Location of a uniform of the current program (-1 when it has none).
    GLint uniformLocation(const char* name);
    // Feeds "Position" and "TexCoordIn" from `mesh` and draws its triangles
    // with `cullFace` culled.
    void drawMesh(const TexturedMesh& mesh, GLenum cullFace);

    // Attribute and uniform locations of the program in use.
    GLint m_positionSlot { -1 };
    GLint m_colorSlot { -1 };
    GLint m_texCoordSlot { -1 };
    GLint m_projectionUniform { -1 };
    GLint m_modelViewUniform { -1 };
    GLint m_textureUniform { -1 };

private:
    void setupContext();
    void setupDepthBuffer();
    void setupRenderBuffer();
    void setupFrameBuffer();
    void compileShaders();
    bool makeCurrent();
    // (Re)makes the buffers when the view's pixel size changed.
    void fitBuffers();
    void deleteBuffers();
    // Looks the locations up again when the registry hands another program.
    void lookUp(GLuint program);
    void showStillPicture();
    // Draws again for the size the view was last shown at, once no animation runs.
    static void redrawWhenStill(const std::weak_ptr<View>& weak);
    int pixelWidth() const;
    int pixelHeight() const;

    const GLDemoClass& m_class;
    Environment m_env;
    std::shared_ptr<GlesContext> m_context;
    bool m_failed { false };
    bool m_shutDown { false };
    GLuint m_colorRenderBuffer { 0 };
    GLuint m_depthRenderBuffer { 0 };
    GLuint m_frameBuffer { 0 };
    int m_bufferWidth { 0 };
    int m_bufferHeight { 0 };
    GLuint m_program { 0 };
    std::map<std::string, GLint> m_uniforms;
    std::shared_ptr<DisplayLink> m_displayLink;
    int m_framesPresented { 0 };
    int m_framesElapsed { 1 };
    std::vector<unsigned char> m_readBack;
    // The device pixels the bounds touched when last shown; empty before.
    QSize m_shownPixels;
    bool m_redrawPosted { false };
};

} // namespace rodozidi
