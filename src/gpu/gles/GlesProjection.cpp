/*
 * Draws the sphere view and the disc view into the view framebuffer and prepares what those two
 * passes need. drawFrameMesh picks the path by showHyperbolic: the disc is drawn here directly,
 * while the sphere goes through SphereView, which calls back into drawSphereFrame for the backdrop
 * and then the solid. Both passes recompute the shared placement first, because the viewport and
 * several uniforms derive from it, and both need the context that ready() makes current. Geometry
 * and mask arrive by callback: meshChanged marks the cached texture coordinates stale, and
 * hypMaskLoaded stores the mask that the next disc frame binds.
 */
#include "gpu/gles/GlesProjection.h"

#include "gpu/gles/GlesLayers.h"
#include "gpu/ScreenLayout.h"
#include "gpu/gles/GlesUniform.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>

namespace rodozidi {

namespace {

const GLfloat kFullQuad[] = { -1, -1, 1, -1, -1, 1, 1, 1 };
// The corona's grey far from the ball (CoronaShader.fsh).
constexpr GLfloat kCoronaFar = 0.05f;

using gles::setFloat;
using gles::setInt;

} // namespace

// Off phones only the horizontal shift depends on the target, -33 points on screen and 0 for a
// read-back; viewHeight and disc are not used there. On phones `screen` is ignored, so both
// targets share one placement.
GlesPlacement GlesProjection::placementFor(const GlesViewState& state, bool screen, bool disc, double viewHeight)
{
    GlesPlacement p;
    if (!state.iPhone) {
        p.shift = screen ? -33.0f : 0.0f;
        return p;
    }
    // The square's centre lands at 384 - 224 = 160 points, the middle of a 320-point width. On an
    // iPhoneX state the disc takes the iPhone5 shift of 20 and the sphere takes 60, which is why
    // `x` excludes the disc.
    p.shift = -224;
    const bool x = state.iPhoneX && !disc;
    if (state.iPhone5 || (state.iPhoneX && disc))
        p.shifty = 20;
    else if (x)
        p.shifty = 60;
    else
        p.shifty = -64;
    // Touches find the ball where it is drawn, its centre 384 + shifty points
    // above the screen's bottom edge, whatever the phone's height (141 on a
    // 667-point screen).
    p.phoneAdjy = static_cast<float>(768 + 2 * p.shifty - viewHeight);
    // The ball and the disc as wide as the phone: 384 * sc = 160 points.
    p.sc = 0.41666666f;
    return p;
}

// The first row that matches both numbers supplies the three orders. An unknown pair gives a
// value-initialised triangle instead of an error.
hyp::Triangle GlesProjection::foldFor(int hypType, int hypVar)
{
    for (const HypVariant& row : HypVariantTable)
        if (row.hypType == hypType && row.hypVar == hypVar)
            return hyp::Triangle::make(row.orders[0], row.orders[1], row.orders[2]);
    return {};
}

// Returns two floats per vertex, in the mesh's vertex order, so the array can be bound beside
// positions(). A pattern point (64, 64) becomes (0.25, 0.75), because v runs against the pattern's
// y.
std::vector<float> GlesProjection::patternTexCoords(const SolidMesh& mesh, int sphereType, int group)
{
    std::vector<float> out(static_cast<size_t>(2 * mesh.vertexCount()));
    for (int i = 0; i < mesh.vertexCount(); ++i) {
        const Point p = SolidMesh::texturePatternPoint(sphereType, group, 1, mesh.texCoord(i));
        out[static_cast<size_t>(2 * i)] = static_cast<float>(p.x / 256.0);
        out[static_cast<size_t>(2 * i + 1)] = static_cast<float>(1.0 - p.y / 256.0);
    }
    return out;
}

GlesProjection::GlesProjection(GlesScreen& screen, ShaderManager& shaders, GlesViewState& state, SphereView& sphere,
                               HyperbolicTiling& disc)
    : m_screen(screen)
    , m_shaders(shaders)
    , m_state(state)
    , m_sphere(sphere)
    , m_disc(disc)
    , m_white(screen)
{
    const auto cor = m_shaders.shaderForName("CoronaShader");
    corShaderProg = cor ? cor->programHandle() : 0;
}

// Besides testing for a context this makes it current, so it has to come before the GL calls of a
// pass and not merely guard them.
bool GlesProjection::ready()
{
    const auto& ctx = m_screen.context();
    return ctx && ctx->makeCurrent();
}

GLuint GlesProjection::paperTexture() { return backtexture != 0 ? backtexture : m_white.get(); }

void GlesProjection::explicitInitSphereGeometry(double mainScreenScale)
{
    m_sphere.explicitInitSphereGeometry(mainScreenScale);
    // Stored before the context check: when no context is available yet, drawCorona still sends
    // the value with its next frame.
    m_coronaRetina = mainScreenScale != 1.0 ? 1 : 0;
    if (!ready())
        return;
    const auto cor = m_shaders.useShader("CoronaShader");
    corShaderProg = cor ? cor->programHandle() : 0;
    if (corShaderProg != 0)
        setInt(corShaderProg, "retina", m_coronaRetina);
}

// Recomputes the placement and mirrors it into the sphere view, so that code reading the ball's
// position there sees the same numbers as the viewport. Call it before setViewport, which reads
// `placement`.
void GlesProjection::applyPlacement(bool screen, bool disc)
{
    placement = placementFor(m_state, screen, disc, m_screen.viewSize().height);
    // On phones the read-back keeps the screen's shift.
    m_sphere.shift = placement.shift;
    m_sphere.shifty = placement.shifty;
    m_sphere.sc = placement.sc;
    m_sphere.phoneAdjy = placement.phoneAdjy;
}

void GlesProjection::setViewport()
{
    // Points become pixels here. With a factor of 2 and a shift of -224 the viewport starts at
    // pixel -448 and is 1536 wide, so its centre is at pixel 320; a negative origin is legal in
    // GL.
    const double f = m_screen.contentScaleFactor();
    glViewport(static_cast<GLint>(placement.shift * f), static_cast<GLint>(placement.shifty * f),
               static_cast<GLsizei>(768 * f), static_cast<GLsizei>(768 * f));
}

// Returns true for as long as the state asks for the egg, but logs only on the first such call. A
// call made in another state rearms the message.
bool GlesProjection::reportEgg()
{
    if (m_state.showHyperbolic || m_state.sphereType != 4) {
        m_eggReported = false;
        return false;
    }
    if (!m_eggReported) {
        m_eggReported = true;
        logWarning("The egg view needs the Metal engine; showing the plane view");
    }
    return true;
}

// The result tells whether the view has a projection pass, not whether pixels were written:
// without a context or a shader program it is still true. Read-backs use false to fall back to the
// plane view's region.
bool GlesProjection::drawFrameMesh(bool screen, bool transparent)
{
    if (m_state.showHyperbolic) {
        drawFrameMeshHyp(screen, transparent);
        return true;
    }
    if (reportEgg())
        return false;
    // The sphere view keeps its own copies of the mode and the type; they are brought in line with
    // the document before it draws.
    m_sphere.showHyperbolic = false;
    m_sphere.sphereType = m_state.sphereType;
    // The sphere view runs the spin step and calls drawSphereFrame.
    applyPlacement(screen, false);
    m_sphere.drawFrameMesh(screen, transparent);
    return true;
}

// The order matters: the backdrop comes first and the solid goes over it. The placement is applied
// again from frame.screen, so this also works when the sphere view asks for a frame without going
// through drawFrameMesh.
void GlesProjection::drawSphereFrame(const SphereFrame& frame)
{
    if (reportEgg() || !ready())
        return;
    applyPlacement(frame.screen, false);
    // The user's scale and the device's combine, so 0.85 on a phone gives about 0.354.
    const float scale = static_cast<float>(m_sphere.sphereScale * placement.sc);
    setViewport();
    glBindFramebuffer(GL_FRAMEBUFFER, m_screen.viewFramebuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, m_screen.viewRenderbuffer);
    glDisable(GL_BLEND);
    // On phones the corona's square leaves the framebuffer's lowest rows:
    // they take its far grey instead of what the plane view left there.
    if (!frame.transparent) {
        glClearColor(kCoronaFar, kCoronaFar, kCoronaFar, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    drawCorona(scale);
    // This second clear also removes the corona just drawn, leaving alpha 0 everywhere except
    // where the solid then draws.
    if (frame.transparent) {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    drawSolid(frame, scale);
    ++framesDrawn;
    if (frame.screen)
        m_screen.presentFramebuffer();
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
}

void GlesProjection::drawCorona(float scale)
{
    const auto cor = m_shaders.useShader("CoronaShader");
    corShaderProg = cor ? cor->programHandle() : 0;
    if (corShaderProg == 0)
        return;
    const double f = m_screen.contentScaleFactor();
    const GLint position = cor->attributeLocation("position");
    // The vertices are read from client memory, which requires that no buffer is bound to
    // GL_ARRAY_BUFFER; otherwise GL would take the pointer as an offset into that buffer.
    glVertexAttribPointer(static_cast<GLuint>(position), 2, GL_FLOAT, GL_FALSE, 0, kFullQuad);
    glEnableVertexAttribArray(static_cast<GLuint>(position));
    setInt(corShaderProg, "retina", m_coronaRetina);
    setFloat(corShaderProg, "scale", scale);
    // The centre is in framebuffer pixels and must agree with setViewport: a shift of -224 at
    // factor 2 gives midx 320, with a size of 768.
    setFloat(corShaderProg, "midx", static_cast<float>((384 + placement.shift) * f));
    setFloat(corShaderProg, "midy", static_cast<float>((384 + placement.shifty) * f));
    setFloat(corShaderProg, "size", static_cast<float>(384 * f));
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisableVertexAttribArray(static_cast<GLuint>(position));
}

// Recomputes the coordinates only when the mesh, the type or the group has changed, or when the
// vertex count no longer fits. The returned reference is to a member, so the data outlives the
// draw call that reads it from client memory.
const std::vector<float>& GlesProjection::solidTexCoords(const SolidMesh& mesh)
{
    if (m_meshDirty || m_texSphereType != m_state.sphereType || m_texGroup != m_state.group
        || m_patternTexCoords.size() != static_cast<size_t>(2 * mesh.vertexCount())) {
        m_patternTexCoords = patternTexCoords(mesh, m_state.sphereType, m_state.group);
        m_texSphereType = m_state.sphereType;
        m_texGroup = m_state.group;
        m_meshDirty = false;
    }
    return m_patternTexCoords;
}

// Needs the map program in use. The composite sits on unit 5 and the paper on unit 3, and unit 0
// is made active again at the end because drawSphereFrame unbinds its texture there.
void GlesProjection::bindSolidTextures()
{
    setInt(mapShaderProg, "my_texture", 5);
    setInt(mapShaderProg, "my_filter", 3);
    glActiveTexture(GL_TEXTURE5);
    m_screen.setCompositeWrap(true);
    glActiveTexture(GL_TEXTURE3);
    glBindTexture(GL_TEXTURE_2D, paperTexture());
    // The paper repeats on the solid (the program wraps it itself where
    // the texture cannot repeat: ES 2 repeats power-of-two sizes only).
    const GLint paperWrap = m_screen.layers().isPowerOfTwoTexture(paperTexture()) ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    // Wrap modes belong to the texture object, so they are set on whichever paper is bound now.
    // With GL_REPEAT, a paper of other sizes would be incomplete in ES 2 and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, paperWrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, paperWrap);
    glActiveTexture(GL_TEXTURE0);
}

void GlesProjection::drawSolid(const SphereFrame& frame, float scale)
{
    const SolidMesh& mesh = m_sphere.mesh();
    const auto map = m_shaders.useShader("MapShader");
    mapShaderProg = map ? map->programHandle() : 0;
    if (mapShaderProg == 0 || mesh.vertexCount() <= 0)
        return;
    // The mesh replaces what lies under it.
    glDisable(GL_BLEND);
    const GLint position = map->attributeLocation("a_position");
    const GLint texCoords = map->attributeLocation("texCoords");
    glVertexAttribPointer(static_cast<GLuint>(position), 3, GL_FLOAT, GL_FALSE, 0, mesh.positions());
    glEnableVertexAttribArray(static_cast<GLuint>(position));
    glVertexAttribPointer(static_cast<GLuint>(texCoords), 2, GL_FLOAT, GL_FALSE, 0, solidTexCoords(mesh).data());
    glEnableVertexAttribArray(static_cast<GLuint>(texCoords));
    bindSolidTextures();
    const GLint matrix = glGetUniformLocation(mapShaderProg, "u_matrix");
    // ES 2 accepts only GL_FALSE for the transpose argument, so the nine floats of the rotation
    // must already be stored column by column.
    if (matrix >= 0)
        glUniformMatrix3fv(matrix, 1, GL_FALSE, frame.rotation);
    setFloat(mapShaderProg, "ff", layout::screenStretch(m_state.group));
    setFloat(mapShaderProg, "scale", scale);
    setInt(mapShaderProg, "retina", m_sphere.sphereScaleRetina != 1.0 ? 1 : 0);
    glDrawArrays(GL_TRIANGLES, 0, mesh.vertexCount());
    glDisableVertexAttribArray(static_cast<GLuint>(position));
    glDisableVertexAttribArray(static_cast<GLuint>(texCoords));
}

// Unlike the sphere pass this one clears only for a transparent frame; an opaque caller that wants
// old pixels gone has to clear first, as glToUIImage does.
void GlesProjection::drawFrameMeshHyp(bool screen, bool transparent)
{
    if (!ready())
        return;
    applyPlacement(screen, true);
    m_disc.shift = placement.shift;
    m_disc.shifty = placement.shifty;
    m_disc.sc = placement.sc;
    setViewport();
    glBindFramebuffer(GL_FRAMEBUFFER, m_screen.viewFramebuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, m_screen.viewRenderbuffer);
    if (transparent) {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    const auto hyp = m_shaders.useShader("MapShaderHyp");
    mapShaderProg = hyp ? hyp->programHandle() : 0;
    if (mapShaderProg != 0) {
        glDisable(GL_BLEND);
        const GLint position = hyp->attributeLocation("position");
        const GLint texCoords = hyp->attributeLocation("texCoords");
        glVertexAttribPointer(static_cast<GLuint>(position), 2, GL_FLOAT, GL_FALSE, 0, kFullQuad);
        glEnableVertexAttribArray(static_cast<GLuint>(position));
        glVertexAttribPointer(static_cast<GLuint>(texCoords), 2, GL_FLOAT, GL_FALSE, 0, gles::kQuadTexCoords);
        glEnableVertexAttribArray(static_cast<GLuint>(texCoords));
        setInt(mapShaderProg, "my_texture", 0);
        setInt(mapShaderProg, "my_texture2", 1);
        setFloat(mapShaderProg, "sc", placement.sc);
        setInt(mapShaderProg, "quality", m_disc.hypQuality);
        setInt(mapShaderProg, "type", m_disc.hypType);
        setInt(mapShaderProg, "tr", transparent ? 1 : 0);
        const GLint trafo = glGetUniformLocation(mapShaderProg, "trafo");
        if (trafo >= 0)
            glUniform4f(trafo, static_cast<float>(m_disc.hyptrafoa), static_cast<float>(m_disc.hyptrafob),
                        static_cast<float>(m_disc.hyptrafoc), static_cast<float>(m_disc.hyptrafod));
        setInt(mapShaderProg, "thumbmode", hypTumb ? 1 : 0);
        const hyp::Triangle fold = foldFor(m_disc.hypType, m_disc.hypVar);
        setFloat(mapShaderProg, "hypP", static_cast<float>(fold.p));
        // These locations need no check, since GL silently ignores a uniform call on location -1.
        glUniform2f(glGetUniformLocation(mapShaderProg, "hypQ"), fold.qx, 0.0f);
        glUniform2f(glGetUniformLocation(mapShaderProg, "hypR"), fold.rx, fold.ry);
        glUniform3f(glGetUniformLocation(mapShaderProg, "hypK"), fold.mx, fold.my, fold.rho2);
        tex1 = hypmask;
        glActiveTexture(GL_TEXTURE0);
        m_screen.setCompositeWrap(true);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, tex1);
        // GL_NEAREST keeps neighbouring mask texels from blending. It also makes a texture without
        // mipmaps complete, which the default minifying filter would not.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glBindTexture(GL_TEXTURE_2D, 0);
        // Unit 0 must be active again before the unbinding further down, which is meant for the
        // composite's unit.
        glActiveTexture(GL_TEXTURE0);
        glDisableVertexAttribArray(static_cast<GLuint>(position));
        glDisableVertexAttribArray(static_cast<GLuint>(texCoords));
    }
    ++framesDrawn;
    if (screen)
        m_screen.presentFramebuffer();
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_CULL_FACE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
}

void GlesProjection::initGeometry()
{
    if (m_state.showHyperbolic) {
        initGeometryHyp();
        return;
    }
    m_sphere.showHyperbolic = false;
    m_sphere.sphereType = m_state.sphereType;
    m_sphere.group = m_state.group;
    // Types outside 0 to 3 leave the sphere's mesh as it was; reportEgg logs for type 4 alone.
    if (m_state.sphereType < 0 || m_state.sphereType > 3) {
        reportEgg();
        return;
    }
    m_sphere.initGeometry();
}

void GlesProjection::initGeometryHyp()
{
    logDebug("INITGEOHYP\n");
    m_disc.setHypMode(m_disc.hypVar, m_state.group);
    logDebug("END INITGEOHYP\n");
}

// A repeated name costs nothing once its texture is loaded. If loading gave 0, the same name is
// tried again on the next call.
void GlesProjection::hypMaskLoaded(const std::string& name)
{
    if (name == m_maskName && hypmask != 0)
        return;
    m_maskName = name;
    hypmask = m_screen.layers().loadTextureWithName(name);
}

void GlesProjection::drawFrame()
{
    m_sphere.drawFrame();
}

// The three hooks are tested before use because calling an empty std::function throws.
void GlesProjection::startDisplayLink(std::int64_t frameInterval)
{
    if (onStartDisplayLink)
        onStartDisplayLink(frameInterval);
}

void GlesProjection::stopDisplayLink()
{
    if (onStopDisplayLink)
        onStopDisplayLink();
}

void GlesProjection::setDidRotate()
{
    if (onDidRotate)
        onDidRotate();
}

} // namespace rodozidi
