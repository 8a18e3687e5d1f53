/*
 * Runs the paint engine's layer, brush and screen operations as OpenGL ES calls on the thread that
 * owns the context. The constructor builds the programs, then the view, and sets the layers
 * pointer last, so a non-null pointer means that the whole chain succeeded. Brush colour, glow and
 * eraser are only stored when set; drawBrush reads them for each batch. Presenting copies the
 * caller's state into the view, lets the projections follow it, lays out, and reports what
 * changed.
 */
#include "paint/render/GlesRenderBackend.h"

#include "gpu/gles/GlFunctions.h"
#include "gpu/gles/GlesLayers.h"
#include "gpu/gles/GlesPrograms.h"
#include "gpu/gles/GlesThread.h"
#include "gpu/gles/GlesView.h"
#include "gpu/gles/ShaderManager.h"
#include "platform/Bundle.h"
#include "platform/UserDefaults.h"

#include <GLES2/gl2.h>


namespace rodozidi {

namespace {

// The unit square as two triangles, six corners of two floats. The stamp vertices given to
// drawBrush have to run through their corners in this same order, or the brush picture lands
// mirrored or torn.
constexpr GLfloat kStampCorners[12] = { 0, 0, 1, 0, 0, 1, 0, 1, 1, 0, 1, 1 };

} // namespace

// Each step needs the one before it, and an early return leaves layers null, which usable() and
// failureReason() read as "cannot draw". The operations that draw dereference layers unchecked, so
// callers test usable() first.
GlesRenderBackend::GlesRenderBackend(double resolution, Size points)
{
    thread = std::make_unique<GlesThread>();
    if (!thread->valid())
        return;
    thread->run([&] {
        shaders = std::make_unique<ShaderManager>(GlFunctions::real(),
            [](const std::string& file) { return Bundle::contentsOfResource(file, ""); });
        if (!registerEnginePrograms(*shaders))
            return;
        view = std::make_unique<GlesView>(thread->context(), *shaders, resolution, points, 1.0);
        // A view that did not start is dropped at once, so sphereView(), hyperbolicTiling() and
        // presentedFrame() answer with nothing instead of a half-built view.
        if (!view->start()) {
            view.reset();
            return;
        }
        layers = &view->layers;
        glGenTextures(1, &layers->brushTexture);
        // Kept as a member so that layerSide() can answer without a trip to the GL thread.
        m_side = layers->side();
        // onSpin is looked up when the event fires, not here, so it may be set or replaced after
        // construction.
        view->projection.onStartDisplayLink = [this](std::int64_t) {
            if (onSpin)
                onSpin(true);
        };
        view->projection.onStopDisplayLink = [this] {
            if (onSpin)
                onSpin(false);
        };
        view->projection.onDidRotate = [] { UserDefaults::standard().setBool("didRotate", true); };
    });
}

GlesRenderBackend::~GlesRenderBackend()
{
    // Texture names belong to the context, so they are deleted on its thread. The pointer into the
    // view is cleared before the view goes, and the view goes before the shader manager it was
    // built with.
    if (thread && thread->valid())
        thread->run([&] {
            if (layers && layers->brushTexture)
                glDeleteTextures(1, &layers->brushTexture);
            if (m_paperTexture)
                glDeleteTextures(1, &m_paperTexture);
            layers = nullptr;
            view.reset();
            shaders.reset();
        });
}

void GlesRenderBackend::perform(const std::function<void()>& job) { thread->run(job); }

void GlesRenderBackend::setLayer(int layer)
{
    thread->run([&] { layers->setLayer(layer); });
}

int GlesRenderBackend::layer() const { return layers->activeLayer(); }

void GlesRenderBackend::setBrushTexture(const RGBAImage& image)
{
    // An invalid image leaves the previous brush picture in place.
    if (!image.valid())
        return;
    thread->run([&] {
        // Row 0 of the texture is the image's bottom row, as in the Metal view.
        const RGBAImage flipped = flippedRows(image);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, layers->brushTexture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
            flipped.pixels.data());
        glDisable(GL_DITHER);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        // The mip levels are derived from level 0, so they have to be made again after every
        // upload. Without them the mipmap filter set above would leave the texture incomplete and
        // it would sample as black.
        glGenerateMipmap(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, 0);
    });
}

void GlesRenderBackend::setBrushColor(float r, float g, float b, float a)
{
    m_colour[0] = r;
    m_colour[1] = g;
    m_colour[2] = b;
    m_colour[3] = a;
}

void GlesRenderBackend::beginSegment()
{
    thread->run([&] { layers->bindtextures(); });
}

// count is the number of vertices, two floats each in clip space and six for each stamp. A missing
// or unlinked brush program makes the call a no-op.
void GlesRenderBackend::drawBrush(const float* clipVertices, int count)
{
    if (count <= 0)
        return;
    thread->run([&] {
        const auto brush = shaders->useShader("BrushShader");
        if (!brush || brush->programHandle() == 0)
            return;
        layers->blockSphere = true;
        glBindFramebuffer(GL_FRAMEBUFFER, layers->backFBLAct);
        glViewport(0, 0, m_side, m_side);
        glUniform1f(brush->uniformLocation("red"), m_colour[0]);
        glUniform1f(brush->uniformLocation("green"), m_colour[1]);
        glUniform1f(brush->uniformLocation("blue"), m_colour[2]);
        glUniform1f(brush->uniformLocation("alpha"), m_colour[3]);
        // Both samplers read texture unit 0, the unit the brush texture is bound to just below.
        glUniform1i(brush->uniformLocation("pointsprite"), 0);
        glUniform1i(brush->uniformLocation("my_texture"), 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, layers->brushTexture);
        GlesLayers::setBrushBlending(m_glow, m_eraser);
        // This may reallocate m_corners, so it has to come before data() is handed to GL.
        ensureCorners(count);
        const GLint position = brush->attributeLocation("a_position");
        const GLint texCoords = brush->attributeLocation("texCoords");
        // A stride of 0 means tightly packed pairs. The pointer is taken as a client memory
        // address only while no buffer is bound to GL_ARRAY_BUFFER, and the floats are read during
        // glDrawArrays, not here.
        glVertexAttribPointer(static_cast<GLuint>(position), 2, GL_FLOAT, GL_FALSE, 0, clipVertices);
        glEnableVertexAttribArray(static_cast<GLuint>(position));
        // The location is -1 when the linked program has no active texCoords; cast to GLuint that
        // would be an invalid index.
        if (texCoords >= 0) {
            glVertexAttribPointer(static_cast<GLuint>(texCoords), 2, GL_FLOAT, GL_FALSE, 0, m_corners.data());
            glEnableVertexAttribArray(static_cast<GLuint>(texCoords));
        }
        glDrawArrays(GL_TRIANGLES, 0, count);
        glDisableVertexAttribArray(static_cast<GLuint>(position));
        if (texCoords >= 0)
            glDisableVertexAttribArray(static_cast<GLuint>(texCoords));
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        layers->blockSphere = false;
    });
}

void GlesRenderBackend::flushBrush()
{
    thread->run([] { glFlush(); });
}

void GlesRenderBackend::fillLayer(int layer, float r, float g, float b, float a)
{
    thread->run([&] {
        glBindFramebuffer(GL_FRAMEBUFFER, layers->layerFramebuffer(layer));
        // glClear obeys the scissor box and the colour mask, so both are opened up. Otherwise
        // state left by another pass could keep part of the layer, or some channels, from being
        // filled.
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glViewport(0, 0, m_side, m_side);
        glClearColor(r, g, b, a);
        glClear(GL_COLOR_BUFFER_BIT);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    });
}

void GlesRenderBackend::clearAll()
{
    thread->run([&] {
        layers->clearBackFull(Color::black());
        // A job inside a job: run executes at once when already on the GL thread, so this does not
        // wait for itself.
        fillLayer(3, 0, 0, 0, 1);
    });
}

void GlesRenderBackend::createBackup()
{
    thread->run([&] { layers->createBackup(); });
}

void GlesRenderBackend::restoreBackup()
{
    thread->run([&] {
        flushBrush();
        layers->restoreBackup();
    });
}

RGBAImage GlesRenderBackend::readLayer(int layer)
{
    return thread->run([&] {
        RGBAImage out { m_side, m_side, layers->readPixels(layers->layerFramebuffer(layer), 0, 0, m_side, m_side) };
        return out;
    });
}

void GlesRenderBackend::setPaperTexture(const std::string& name)
{
    paper = name;
    thread->run([&] {
        const GLuint texture = layers->loadTextureWithName(name);
        // The new texture is loaded before the old one is deleted, so a failed load (0) keeps the
        // current paper.
        if (texture == 0)
            return;
        if (m_paperTexture)
            glDeleteTextures(1, &m_paperTexture);
        m_paperTexture = texture;
        view->setBackTexture(texture);
    });
}

PresentResult GlesRenderBackend::present(const ScreenState& state)
{
    return thread->run([&] {
        // The screen's count tells whether this layout really showed a new frame. If it is 7
        // before and 7 after, out.frame stays empty and the caller gets no stale picture.
        const int before = view->screen.presentCount();
        view->state = state;
        // The projections have to know the group and the solid before relayout draws with them.
        followViews(state);
        view->relayout();
        PresentResult out;
        // The marker pass writes the secondary centre into the view's copy
        // only when it placed that marker.
        if (view->state.nibble4 != state.nibble4 || view->state.localSymPosSub != state.localSymPosSub)
            out.secondaryCentre = view->state.nibble4;
        if (view->screen.presentCount() != before)
            out.frame = shownFrame();
        return out;
    });
}

void GlesRenderBackend::followViews(const ScreenState& state)
{
    view->sphere.showSphere = state.showSphere;
    view->sphere.showHyperbolic = state.showHyperbolic;
    view->disc.showHyperbolic = state.showHyperbolic;
    view->disc.group = state.group;
    view->disc.fullBlock = state.fullBlock;
    // The mesh is rebuilt only while the sphere shows and its solid or group differs from the one
    // last built. Changes made while it is hidden are not recorded: going from group 5 to 6 and
    // back before showing it again costs nothing.
    if (state.showSphere && !state.showHyperbolic && (state.sphereType != m_meshType || state.group != m_meshGroup)) {
        m_meshType = state.sphereType;
        m_meshGroup = state.group;
        view->projection.initGeometry();
    }
}

SharedFrame GlesRenderBackend::shownFrame() const
{
    const GlesPicture& frame = view->screen.presentedFrame();
    if (frame.empty())
        return {};
    // The pixels are copied, so the caller's frame stays intact when the screen presents the next
    // one. Both callers run this on the GL thread.
    return std::make_shared<const RGBAImage>(RGBAImage { frame.width, frame.height, frame.pixels });
}

SphereView* GlesRenderBackend::sphereView() { return view ? &view->sphere : nullptr; }

HyperbolicTiling* GlesRenderBackend::hyperbolicTiling() { return view ? &view->disc : nullptr; }

SharedFrame GlesRenderBackend::presentedFrame()
{
    if (!view)
        return {};
    return thread->run([&] { return shownFrame(); });
}

void GlesRenderBackend::ensureCorners(int count)
{
    // Rounds up to whole stamps of six vertices, twelve floats each: a count of 7 gives 12 / 6 = 2
    // stamps, so 24 floats. The array only grows and is reused by later, smaller batches.
    const size_t needed = static_cast<size_t>(count + 5) / 6 * 12;
    while (m_corners.size() < needed)
        m_corners.insert(m_corners.end(), std::begin(kStampCorners), std::end(kStampCorners));
}

std::string GlesRenderBackend::failureReason() const
{
    if (layers)
        return {};
    const auto& context = thread ? thread->context() : nullptr;
    // Tells a missing context from one that works but whose programs or view could not be built.
    if (!context || !context->valid()) {
        std::string why = context ? context->failureReason() : std::string();
        return why.empty() ? "no OpenGL ES 2.0 context" : why;
    }
    return "the engine's programs or layers could not be made";
}

} // namespace rodozidi
