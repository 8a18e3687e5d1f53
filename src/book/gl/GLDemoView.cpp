/*
 * Builds a demo's GL objects in the constructor, then turns each render call into a picture
 * through the subclass's drawFrame, for which prepareFrame, drawMesh and present are the steps.
 * Set-up order matters: the context first, then the render buffers, the framebuffer that attaches
 * them, and the shaders. The frame size comes from painting: drawRect notes the device pixels
 * covered, pixelWidth and pixelHeight report them, and fitBuffers remakes the buffers at the next
 * frame. Frames start from the display link, from redrawWhenStill after a size change, or from a
 * direct call. Once m_failed or m_shutDown is set it stays set, and render returns at once.
 */
#include "book/gl/GLDemoView.h"

#include "gpu/gles/ShaderManager.h"
#include "platform/Animation.h"
#include "platform/Bundle.h"
#include "platform/Event.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/LocalizedStrings.h"
#include "platform/QtConvert.h"
#include "platform/TextDrawing.h"
#include "platform/Touch.h"
#include "platform/core/DispatchQueue.h"
#include "platform/core/DisplayLink.h"
#include "platform/core/Log.h"

#include <GLES2/gl2ext.h>
#include <glm/gtc/type_ptr.hpp>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstring>

namespace rodozidi {

// Keeps a reference to the class row, so the row must outlive the view. Without a context it
// returns before the first GL call and leaves all handles 0.
GLDemoView::GLDemoView(const GLDemoClass& demoClass, const Rect& frame, Environment environment)
    : View(frame)
    , m_class(demoClass)
    , m_env(std::move(environment))
{
    // A zero or negative scale would shrink the buffers to the one-pixel minimum.
    if (m_env.contentScale <= 0)
        m_env.contentScale = 1;
    spin.damp = m_class.dampAtSetup;
    opaque = true;
    setupContext();
    if (m_failed) {
        showStillPicture();
        return;
    }
    if (m_class.depthBuffer)
        setupDepthBuffer();
    // The depth buffer, if there is one, already exists here: setupFrameBuffer attaches whatever
    // has been made by the time it runs.
    setupRenderBuffer();
    setupFrameBuffer();
    compileShaders();
    if (m_class.displayLinkAtSetup)
        setupDisplayLink();
}

GLDemoView::~GLDemoView()
{
    // The link calls back into this view; it must not outlive it.
    if (m_displayLink) {
        m_displayLink->invalidate();
        m_displayLink = nullptr;
    }
    // GL deletes names in the context that is current, so nothing is deleted unless this view's
    // own context can be made current first.
    if (!m_failed && makeCurrent()) {
        if (tex1r != 0)
            glDeleteTextures(1, &tex1r);
        deleteBuffers();
    }
}

// ------------------------------------------------------------------ set-up

void GLDemoView::setupContext()
{
    // An empty makeContext function counts as having no context and leads to the still picture.
    m_context = m_env.makeContext ? m_env.makeContext() : nullptr;
    if (!m_context || !m_context->valid()) {
        // A context that failed to be made has said why (GlesContext::create).
        if (!m_context || m_context->failureReason().empty())
            logError("Failed to initialize OpenGLES 2.0 context");
        m_failed = true;
        return;
    }
    if (!m_context->makeCurrent()) {
        // GlesContext logged why.
        m_failed = true;
    }
}

// Needed before any GL work outside set-up, since another demo may have made its own context
// current in the meantime.
bool GLDemoView::makeCurrent()
{
    return !m_failed && m_context && m_context->makeCurrent();
}

// The size noted at the last paint wins. Before the first paint it is estimated from the bounds
// and cut to whole pixels, at least 1: a width of 100.3 at scale 1.5 gives 150.
int GLDemoView::pixelWidth() const
{
    if (!m_shownPixels.isEmpty())
        return m_shownPixels.width();
    return std::max(1, static_cast<int>(bounds().size.width * m_env.contentScale));
}

int GLDemoView::pixelHeight() const
{
    if (!m_shownPixels.isEmpty())
        return m_shownPixels.height();
    return std::max(1, static_cast<int>(bounds().size.height * m_env.contentScale));
}

void GLDemoView::setupDepthBuffer()
{
    glGenRenderbuffers(1, &m_depthRenderBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, m_depthRenderBuffer);
    // Takes the same size as the colour buffer, because ES 2 treats a framebuffer with attachments
    // of different sizes as incomplete.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, pixelWidth(), pixelHeight());
}

void GLDemoView::setupRenderBuffer()
{
    // The drawable: 8-bit RGBA of the view's pixel size, read back per frame.
    glGenRenderbuffers(1, &m_colorRenderBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, m_colorRenderBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, pixelWidth(), pixelHeight());
    // The size the buffers really have, as opposed to the size wanted. fitBuffers compares the
    // two, and the viewport and the read-back use this one.
    m_bufferWidth = pixelWidth();
    m_bufferHeight = pixelHeight();
}

void GLDemoView::setupFrameBuffer()
{
    glGenFramebuffers(1, &m_frameBuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_frameBuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_colorRenderBuffer);
    if (m_depthRenderBuffer != 0)
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depthRenderBuffer);
}

void GLDemoView::deleteBuffers()
{
    if (m_frameBuffer != 0)
        glDeleteFramebuffers(1, &m_frameBuffer);
    if (m_colorRenderBuffer != 0)
        glDeleteRenderbuffers(1, &m_colorRenderBuffer);
    if (m_depthRenderBuffer != 0)
        glDeleteRenderbuffers(1, &m_depthRenderBuffer);
    // Zeroed so that a second call deletes nothing and fitBuffers sees that new buffers are
    // needed.
    m_frameBuffer = m_colorRenderBuffer = m_depthRenderBuffer = 0;
}

// Runs at every frame and usually returns at the test. If the view was last shown on 641 x 480
// pixels and the buffers are 640 x 480, all of them are made anew, because the attachments must
// keep one size.
void GLDemoView::fitBuffers()
{
    if (pixelWidth() == m_bufferWidth && pixelHeight() == m_bufferHeight && m_frameBuffer != 0)
        return;
    deleteBuffers();
    if (m_class.depthBuffer)
        setupDepthBuffer();
    setupRenderBuffer();
    setupFrameBuffer();
}

void GLDemoView::compileShaders()
{
    // Registered again by every new view, replacing the earlier entry; all
    // demo contexts share one group, so an older view still on screen (a
    // page slide, a cross-fade) draws with the new program as well.
    ShaderManager& registry = ShaderManager::sharedManager();
    registry.createShader(m_class.shaderName, m_class.shaderFile);
    const std::shared_ptr<Shader> shader = registry.useShader(m_class.shaderName);
    // A shader that cannot be had becomes program 0; lookUp then sets the locations to -1, and
    // drawMesh draws nothing.
    const GLuint program = shader ? shader->programHandle() : 0;
    glUseProgram(program);
    lookUp(program);
}

void GLDemoView::lookUp(GLuint program)
{
    m_program = program;
    // Locations belong to one program, so the cached ones are dropped when the program changes.
    m_uniforms.clear();
    if (program == 0) {
        m_positionSlot = m_colorSlot = m_texCoordSlot = -1;
        m_projectionUniform = m_modelViewUniform = m_textureUniform = -1;
        return;
    }
    m_positionSlot = glGetAttribLocation(program, "Position");
    m_colorSlot = glGetAttribLocation(program, "SourceColor");
    m_projectionUniform = glGetUniformLocation(program, "Projection");
    m_modelViewUniform = glGetUniformLocation(program, "Modelview");
    m_texCoordSlot = glGetAttribLocation(program, "TexCoordIn");
    m_textureUniform = glGetUniformLocation(program, "Texture");
    // The colour attribute is never fed: its array stays disabled.
    if (m_positionSlot >= 0)
        glEnableVertexAttribArray(static_cast<GLuint>(m_positionSlot));
    if (m_texCoordSlot >= 0)
        glEnableVertexAttribArray(static_cast<GLuint>(m_texCoordSlot));
}

// Asks GL once per name and program. A missing uniform is cached too, as -1, which the glUniform
// calls silently ignore.
GLint GLDemoView::uniformLocation(const char* name)
{
    if (m_program == 0)
        return -1;
    const auto it = m_uniforms.find(name);
    if (it != m_uniforms.end())
        return it->second;
    const GLint location = glGetUniformLocation(m_program, name);
    m_uniforms.emplace(name, location);
    return location;
}

// ---------------------------------------------------------------- textures

GLuint GLDemoView::loadTextureWithName(const std::string& name)
{
    if (!makeCurrent())
        return 0;
    std::optional<GlesImage> image = m_env.readImage ? m_env.readImage(name) : std::nullopt;
    if (!image || image->width <= 0 || image->height <= 0) {
        logWarning("Demo picture %s cannot be read; drawing without it", name.c_str());
        // One transparent black pixel stands in, so that the caller still gets a usable, non-zero
        // texture; 0 is kept for a missing context.
        image = GlesImage { 1, 1, std::vector<uint8_t>(4, 0) };
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // No mipmaps are loaded, and GL's default minifying filter expects them; without this line the
    // texture would be incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Non-power-of-two pictures are complete in ES 2 only when clamped.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image->width, image->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image->pixels.data());
    // The caller owns the texture and has to delete it.
    return texture;
}

void GLDemoView::setPicture(const std::string& name)
{
    // The new texture is loaded before the old one goes, so a call without a context keeps the old
    // picture. An unreadable picture does replace it, with the blank pixel.
    const GLuint texture = loadTextureWithName(name);
    if (texture == 0)
        return;
    // The view never reads the replaced picture again.
    if (tex1r != 0)
        glDeleteTextures(1, &tex1r);
    tex1r = texture;
}

// ------------------------------------------------------------ display link

void GLDemoView::startAnimation()
{
    // A running link is kept, so the repeated calls from touchesMoved do not stack up a second
    // one.
    if (m_displayLink || m_failed || m_shutDown)
        return;
    // The view frees the link before it goes, so a plain pointer suffices.
    m_displayLink = DisplayLink::create([this](DisplayLink& link) {
        // Valid only during this render. It goes back to 1 afterwards, so that a frame drawn
        // outside the link advances the spin by a single step.
        m_framesElapsed = link.framesElapsed();
        render();
        m_framesElapsed = 1;
    });
    m_displayLink->setFrameInterval(1);
    m_displayLink->addToRunLoop();
}

void GLDemoView::stopAnimation()
{
    logDebug("STOP ANIMATION");
    // The speed is cleared along with the link, so a later start does not take up the old spin.
    spin.sx = spin.sy = 0;
    if (m_displayLink) {
        m_displayLink->invalidate();
        m_displayLink = nullptr;
    }
}

// ------------------------------------------------------------------ frames

void GLDemoView::render()
{
    if (m_failed || m_shutDown)
        return;
    drawFrame();
}

// Solid demos stop through the virtual stopAnimation, which also clears the spin; flat ones just
// drop their link. The GL objects stay until the destructor.
void GLDemoView::shutdown()
{
    // A demo without a context never ran its link and has nothing to stop.
    if (m_class.touchSpin && !m_failed)
        stopAnimation();
    else if (m_displayLink) {
        m_displayLink->invalidate();
        m_displayLink = nullptr;
    }
    freeArrays();
    m_shutDown = true;
}

void GLDemoView::spinStep()
{
    // The speed has run out, so the link is dropped; the next drag starts it again.
    if (spin.stopped())
        stopAnimation(); // the frame is still drawn
    spinFrames();
}

// Turn and decay alternate instead of being lumped together: after 3 elapsed frames there are
// three turns, and the second and third already use the damped speed.
void GLDemoView::spinFrames()
{
    for (int frame = 0; frame < m_framesElapsed; ++frame) {
        spin.turn();
        spin.decay();
    }
}

// The steps depend on each other: the context must be current before fitBuffers, and the program
// in use before its uniforms are set.
bool GLDemoView::prepareFrame()
{
    if (!makeCurrent())
        return false;
    fitBuffers();
    // Asked again at every frame, because another view may have registered the shader anew and so
    // changed the program behind the name.
    const std::shared_ptr<Shader> shader = ShaderManager::sharedManager().useShader(m_class.shaderName);
    const GLuint program = shader ? shader->programHandle() : 0;
    if (program != m_program)
        lookUp(program);
    glUseProgram(program);
    glBindFramebuffer(GL_FRAMEBUFFER, m_frameBuffer);

    // GL clamps both values to 0 .. 1, so the far end acts as 1.
    glDepthRangef(0.0001f, 1000.0f);
    glEnable(GL_BLEND);
    // Blending for premultiplied colours: half-transparent red (0.5, 0, 0, 0.5) over white gives
    // (1, 0.5, 0.5). present reads the frame back in the same convention.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (m_class.solid) {
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        // Only a starting state: drawMesh sets the culled side again for its mesh.
        glCullFace(GL_FRONT);
        const glm::mat4 projection = SolidSpin::projection(bounds().size);
        const glm::mat4 modelView = SolidSpin::modelView(spin.rotation);
        // Goes to the program in use, hence after glUseProgram. Flat views get no matrices here.
        glUniformMatrix4fv(m_projectionUniform, 1, GL_FALSE, glm::value_ptr(projection));
        glUniformMatrix4fv(m_modelViewUniform, 1, GL_FALSE, glm::value_ptr(modelView));
    } else {
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
    }
    glViewport(0, 0, m_bufferWidth, m_bufferHeight);
    // drawMesh passes pointers to client memory; with a buffer object bound, GL would take them as
    // offsets into that buffer.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex1r);
    if (m_class.solid)
        glUniform1i(m_textureUniform, 0);
    return true;
}

void GLDemoView::drawMesh(const TexturedMesh& mesh, GLenum cullFace)
{
    // `vcount` counts floats, not vertices: 9 make one triangle, so anything less has nothing to
    // draw.
    if (!mesh.allocated() || mesh.vcount < 9 || m_positionSlot < 0)
        return;
    // GL reads the arrays at glDrawArrays, so the mesh must stay allocated and unmoved until then.
    glVertexAttribPointer(static_cast<GLuint>(m_positionSlot), 3, GL_FLOAT, GL_FALSE, 0, mesh.cube.data());
    glEnableVertexAttribArray(static_cast<GLuint>(m_positionSlot));
    if (m_texCoordSlot >= 0) {
        glVertexAttribPointer(static_cast<GLuint>(m_texCoordSlot), 2, GL_FLOAT, GL_FALSE, 0, mesh.tcube.data());
        glEnableVertexAttribArray(static_cast<GLuint>(m_texCoordSlot));
    }
    glEnable(GL_CULL_FACE);
    glCullFace(cullFace);
    // Three floats per vertex: a mesh of 18 floats draws 6 vertices, or 2 triangles.
    glDrawArrays(GL_TRIANGLES, 0, mesh.vcount / 3);
}

// Reads from the framebuffer that is bound, so it has to follow the drawing with no other context
// or framebuffer in between. glReadPixels waits until the drawing is done.
void GLDemoView::present()
{
    const int w = m_bufferWidth, h = m_bufferHeight;
    const size_t row = static_cast<size_t>(w) * 4;
    m_readBack.resize(row * static_cast<size_t>(h));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, m_readBack.data());
    // GL's row 0 is the bottom of the view.
    QImage image(w, h, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < h; ++y)
        std::memcpy(image.scanLine(h - 1 - y), m_readBack.data() + row * static_cast<size_t>(y), row);
    setContents(image);
    ++m_framesPresented;
}

// ------------------------------------------------------------------ showing

void GLDemoView::drawRect(QPainter& painter, const Rect& rect)
{
    View::drawRect(painter, rect);
    const QTransform device = painter.deviceTransform();
    // A turned, sheared or mirrored view has no upright pixel rectangle to match, so it keeps the
    // stretched copy and notes no size.
    if (device.type() > QTransform::TxScale || device.m11() <= 0 || device.m22() <= 0)
        return;
    // Every pixel the bounds touch, the partly covered edges included:
    // frames are drawn at this size and copied onto them unscaled.
    const QRect pixels = device.mapRect(toQRectF(bounds())).toAlignedRect();
    const QImage& frame = contents();
    if (pixels.size() == frame.size() && painter.opacity() >= 1) {
        // The stretched copy beneath leaves the partly covered edge pixels
        // to the background; this one covers them. (A fading demo keeps the
        // stretched copy alone: two translucent copies would show through less.)
        QPaintDevice* paintDevice = painter.device();
        // With the world transform reset, the painter still counts in logical units: device pixel
        // 100 at ratio 2 is position 50. Giving the copy the same ratio makes one image pixel
        // cover one device pixel.
        const double ratio = paintDevice ? paintDevice->devicePixelRatioF() : 1;
        QImage copy = frame;
        if (copy.devicePixelRatio() != ratio)
            copy.setDevicePixelRatio(ratio);
        painter.save();
        painter.setWorldTransform(QTransform());
        painter.drawImage(QPointF(pixels.x() / ratio, pixels.y() / ratio), copy);
        painter.restore();
    }
    const QSize shown = pixels.size();
    if (shown.isEmpty() || shown == m_shownPixels)
        return;
    // From now on pixelWidth and pixelHeight return this size, and the next frame is drawn at it.
    m_shownPixels = shown;
    // A running display link draws the next frame at the new size anyway;
    // a still demo draws once more, after this paint.
    if (shown == QSize(m_bufferWidth, m_bufferHeight) || m_failed || m_shutDown || animating() || m_redrawPosted)
        return;
    // Allows one pending redraw at a time. The task holds a weak pointer, since the view may be
    // gone when it runs.
    m_redrawPosted = true;
    DispatchQueue::main().async([weak = weak_from_this()] { redrawWhenStill(weak); });
}

void GLDemoView::redrawWhenStill(const std::weak_ptr<View>& weak)
{
    const auto self = std::static_pointer_cast<GLDemoView>(weak.lock());
    if (!self)
        return;
    // While a page slides, its edges cross device pixels at every frame and
    // the size they touch changes by a pixel back and forth: draw once it rests.
    if (animationsRunning()) {
        // m_redrawPosted stays set while this waits, so paints during the animation do not queue
        // further redraws.
        DispatchQueue::main().asyncAfter(1.0 / 30, [weak] { redrawWhenStill(weak); });
        return;
    }
    // Cleared before the render, so that a paint following from it can post again. If the size has
    // meanwhile gone back to that of the buffers, no frame is drawn.
    self->m_redrawPosted = false;
    if (self->m_shownPixels != QSize(self->m_bufferWidth, self->m_bufferHeight) && !self->animating())
        self->render();
}

// ------------------------------------------------------------------ touches

void GLDemoView::touchesBegan(const TouchSet& touches, const Event& event)
{
    // Flat demos pass touches on to View; the solid ones keep them.
    if (!m_class.touchSpin) {
        View::touchesBegan(touches, event);
        return;
    }
    if (m_class.dampAtTouch)
        spin.damp = *m_class.dampAtTouch;
}

void GLDemoView::touchesMoved(const TouchSet& touches, const Event& event)
{
    if (!m_class.touchSpin) {
        View::touchesMoved(touches, event);
        return;
    }
    if (touches.empty())
        return;
    // The speed is replaced, not accumulated; the last touch wins.
    const Touch& t = *touches.back();
    spin.dragged(t.previousLocationInView(this), t.locationInView(this));
    // Does nothing while a link is running, so it can be called on each move.
    startAnimation();
}

void GLDemoView::touchesEnded(const TouchSet& touches, const Event& event)
{
    // The spin goes on and decays.
    if (!m_class.touchSpin)
        View::touchesEnded(touches, event);
}

void GLDemoView::touchesCancelled(const TouchSet& touches, const Event& event)
{
    if (!m_class.touchSpin)
        View::touchesCancelled(touches, event);
}

// ------------------------------------------------------------------ failure

void GLDemoView::showStillPicture()
{
    // Called from the constructor, before any paint, so this is the size estimated from bounds and
    // scale.
    const int w = pixelWidth(), h = pixelHeight();
    QImage still(w, h, QImage::Format_RGBA8888_Premultiplied);
    still.fill(QColor(40, 40, 46));
    QPainter painter(&still);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!Bundle::pathForResource(m_class.picture, "").empty()) {
        const QImage picture = Image::named(m_class.picture).displayed();
        if (!picture.isNull()) {
            // Filling the view, cut to its aspect.
            const QSize fill = picture.size().scaled(w, h, Qt::KeepAspectRatioByExpanding);
            painter.drawImage(QRect((w - fill.width()) / 2, (h - fill.height()) / 2, fill.width(), fill.height()),
                              picture);
        }
    }
    // Darkens the picture by about 59 percent (150 of 255) to make the white text stand out.
    painter.fillRect(QRect(0, 0, w, h), QColor(0, 0, 0, 150));
    // From here on coordinates are in view units, as the text box and font size are.
    painter.scale(m_env.contentScale, m_env.contentScale);
    const Size size = bounds().size;
    // A fourteenth of the shorter side, held between 11 and 20: a side of 210 gives 15, while 320
    // would give almost 23 and is cut to 20.
    const double fontSize = std::clamp(std::min(size.width, size.height) / 14, 11.0, 20.0);
    const Rect box = Rect(0, 0, size.width, size.height).insetBy(size.width * 0.08, 0);
    drawText(painter, box, localized("GLDemo_NoContext"), Font::systemFont(fontSize), Color::white(),
             TextAlignment::Center, 0, VerticalPlacement::Center);
    // The painter has to let go of the image before it is handed on.
    painter.end();
    setContents(still);
}

} // namespace rodozidi
