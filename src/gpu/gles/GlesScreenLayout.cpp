/*
 * Draws the plane view by laying copies of the layer composite over the canvas, and the export
 * tile by the same means with a single quad. Both passes first have the screen rebuild the
 * composite, then bind their own target, choose a shader variant from the lattice and the relief,
 * clear, and draw. The rebuild changes viewport, framebuffer and blending, so it has to come
 * before those are set. relayout strings a frame together: tiles, an optional projection frame,
 * markers on top, then presentation. m_state supplies the view settings and also receives the
 * position of the second symmetry centre.
 */
#include "gpu/gles/GlesScreenLayout.h"

#include "gpu/gles/GlesUniform.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace rodozidi {

namespace {

using gles::setFloat;
using gles::setInt;

// Tests the start of the version string: "OpenGL ES 3.2" passes, a desktop string such as "4.6"
// does not. Without a current context glGetString returns null and the answer is false.
bool isEs2()
{
    // Mesa may hand out a later ES version for an ES 2 request; it runs ES 2
    // programs all the same.
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return version && std::string(version).rfind("OpenGL ES", 0) == 0;
}

} // namespace

GlesScreenLayout::GlesScreenLayout(GlesScreen& screen, ShaderManager& shaders, GlesViewState& state)
    : m_screen(screen)
    , m_shaders(shaders)
    , m_state(state)
    , m_white(screen)
{
}

bool GlesScreenLayout::ready()
{
    const auto& ctx = m_screen.context();
    return ctx && ctx->makeCurrent();
}

GLuint GlesScreenLayout::paperTexture() { return backtexture != 0 ? backtexture : m_white.get(); }

// Puts the composite on unit 5, the paper on unit 3 and the back picture on unit 0. The unit has
// to be selected before setCompositeWrap, which binds to whichever one is active.
void GlesScreenLayout::bindFilterTextures(GLuint program, bool hex)
{
    GlesLayers& layers = m_screen.layers();
    glActiveTexture(GL_TEXTURE5);
    // A square lattice repeats the composite: the relief's neighbours then
    // wrap without a jump in their coordinates (see FilterShader.fsh). A
    // hexagonal one does not repeat it row over row, so a lookup at a cell's
    // edge must not reach the far row: it clamps, as the other engine does.
    m_screen.setCompositeWrap(!hex);
    setInt(program, "my_texture", 5);
    glActiveTexture(GL_TEXTURE3);
    glBindTexture(GL_TEXTURE_2D, paperTexture());
    // One paper per cell, clamped at its edges like the other engine's.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    setInt(program, "my_filter", 3);
    const int S = layers.side();
    // The sign tells the shader whether the composite repeats: a square lattice with side 1024
    // passes 1024, the same side on a hexagonal lattice passes -1024, and a side of 768 passes
    // -768 on either.
    setFloat(program, "side", static_cast<float>(m_screen.compositeRepeats() && !hex ? S : -S));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, layers.spriteTexture);
}

void GlesScreenLayout::setReliefUniforms(GLuint program)
{
    setFloat(program, "emboss", m_state.emboss ? 1.0f : 0.0f);
    if (!m_state.emboss)
        return;
    setFloat(program, "embossdepth", static_cast<float>(1.0 - m_state.embossDepth));
    setFloat(program, "embosssensivity", static_cast<float>(m_state.embossSensivity));
    setFloat(program, "embossphong", static_cast<float>(m_state.embossPhong));
    setFloat(program, "embosssource", static_cast<float>(m_state.embossSource));
    setFloat(program, "embossx", static_cast<float>(m_state.embossX));
    setFloat(program, "embossy", static_cast<float>(m_state.embossY));
}

// The margin above 1 keeps a stretch that is 1 apart from rounding on the square side. The export
// tile can also be hexagonal by its filter id alone, whatever its stretch; with no quads, ff
// decides.
bool GlesScreenLayout::hexagonal(float ff, const std::vector<layout::TileQuad>& quads)
{
    // As the shader decides per pixel.
    return ff > 1.0001f
        || std::any_of(quads.begin(), quads.end(), [](const layout::TileQuad& q) { return q.filter == layout::kFilterExportHexTile; });
}

// Relief off gives the flat program for either lattice. With relief on, a square lattice and a
// side of 1024 get FilterShaderSquare, while a hexagonal lattice or a side of 768 gets
// FilterShader.
const char* GlesScreenLayout::filterProgram(bool hex)
{
    if (!m_state.emboss)
        return "FilterShaderFlat";
    // A hexagonal lattice, or a composite that cannot repeat, needs the
    // lattice wrap.
    return m_screen.compositeRepeats() && !hex ? "FilterShaderSquare" : "FilterShader";
}

void GlesScreenLayout::drawFilterQuad(const Shader& shader, const layout::TileQuad& q)
{
    const GLuint program = shader.programHandle();
    setFloat(program, "shift", q.shift);
    setFloat(program, "seamless", static_cast<float>(q.filter));
    const GLint position = shader.attributeLocation("a_position");
    const GLint texCoords = shader.attributeLocation("texCoords");
    // The pointer refers to the quad's own memory, which GL reads only at glDrawArrays, so q must
    // live until then and no array buffer may be bound.
    glVertexAttribPointer(static_cast<GLuint>(position), 2, GL_FLOAT, GL_FALSE, 0, q.corners.data());
    glEnableVertexAttribArray(static_cast<GLuint>(position));
    glVertexAttribPointer(static_cast<GLuint>(texCoords), 2, GL_FLOAT, GL_FALSE, 0, gles::kQuadTexCoords);
    glEnableVertexAttribArray(static_cast<GLuint>(texCoords));
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    // Left enabled, the arrays would still point at this quad's corners when another program
    // draws.
    glDisableVertexAttribArray(static_cast<GLuint>(position));
    glDisableVertexAttribArray(static_cast<GLuint>(texCoords));
}

void GlesScreenLayout::weakRelayout()
{
    // A nested call is dropped, not queued. Both flags are lowered at the end even when the
    // context could not be made current.
    if (lockRelayout)
        return;
    lockRelayout = true;
    blockSphere = true;
    if (ready()) {
        // Copied before the flush, which chooses the composite's minifying filter from it.
        m_screen.showHyperbolic = m_state.showHyperbolic;
        m_screen.flushToBuffer();
        const double f = m_screen.contentScaleFactor();
        // The canvas is a fixed 1024 x 768 points, so a scale of 2 gives 2048 x 1536 pixels. The
        // flush left the viewport at the composite's size.
        glViewport(0, 0, static_cast<GLsizei>(std::floor(1024 * f)), static_cast<GLsizei>(std::floor(768 * f)));
        glBindFramebuffer(GL_FRAMEBUFFER, m_screen.viewFramebuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, m_screen.viewRenderbuffer);
        glEnable(GL_BLEND);
        // Source colour counts in full, as for premultiplied alpha, so overlapping quads compose
        // "over".
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        const std::vector<layout::TileQuad> quads = layout::layoutQuads(
            m_state.shiftpoints, m_state.shiftpointsindex, m_state.globalTrafo, m_state.expand, m_state.group);
        const float ff = layout::screenStretch(m_state.group);
        // A lattice the tile does not repeat with is wrapped as the hexagonal
        // one is: the composite clamps at its edges, where the overlapping
        // quads meet, and the relief looks its neighbours up in the cell.
        const bool hex = hexagonal(ff, quads)
            || (!m_state.rosetteMode && !layout::tileRepeats(m_state.bas1, m_state.bas2, m_state.expand));
        const auto shader = m_shaders.useShader(filterProgram(hex));
        // Squeezes each channel from 0..1 into 0.1..0.9: 0 becomes 0.1, 0.5 stays 0.5 and 1
        // becomes 0.9. The export tile clears with the unsqueezed colour.
        glClearColor(0.8f * m_state.bred + 0.1f, 0.8f * m_state.bgreen + 0.1f, 0.8f * m_state.bblue + 0.1f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        if (isEs2() && shader && shader->programHandle() != 0) {
            const GLuint program = shader->programHandle();
            bindFilterTextures(program, hex);
            setReliefUniforms(program);
            setFloat(program, "ff", ff);
            for (const layout::TileQuad& q : quads)
                drawFilterQuad(*shader, q);
        }
    }
    blockSphere = false;
    lockRelayout = false;
}

void GlesScreenLayout::weakRelayoutTile()
{
    if (!ready())
        return;
    m_screen.showHyperbolic = m_state.showHyperbolic;
    m_screen.flushToBuffer();
    GlesLayers& layers = m_screen.layers();
    // Covers 512 units at the layers' resolution, so a resolution of 2 gives a viewport of 1024 x
    // 1024 pixels.
    const GLsizei side = static_cast<GLsizei>(std::floor(512 * layers.resolution()));
    glViewport(0, 0, side, side);
    glBindFramebuffer(GL_FRAMEBUFFER, layers.backFBRosette);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // The tile carries its own stretch and filter id, so the program is chosen from this one quad
    // and not from the screen's lattice.
    const layout::TileQuad q = layout::exportTile(m_state.group);
    const bool hex = hexagonal(q.ff, { q });
    const auto shader = m_shaders.useShader(filterProgram(hex));
    glClearColor(m_state.bred, m_state.bgreen, m_state.bblue, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    if (isEs2() && shader && shader->programHandle() != 0) {
        const GLuint program = shader->programHandle();
        bindFilterTextures(program, hex);
        setFloat(program, "ff", q.ff);
        // All of them: the screen may have last drawn with another variant.
        setReliefUniforms(program);
        drawFilterQuad(*shader, q);
    }
}

void GlesScreenLayout::drawDotAt(Point point)
{
    drawDotAt(point, 0, 0, false);
}

// Sets neither framebuffer nor viewport, so the caller's must be in place; relayout draws markers
// after the tiles for that reason and to keep them on top.
void GlesScreenLayout::drawDotAt(Point point, int n, int mirrorCode, bool faint)
{
    if (!ready())
        return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const auto shader = m_shaders.useShader("DotShader");
    if (!isEs2() || !shader || shader->programHandle() == 0)
        return;
    const GLuint program = shader->programHandle();
    const layout::Quad quad = layout::markerQuad(point, m_state.rodozidiScale, m_state.globalTrafo);
    setFloat(program, "rad", layout::markerRadius(mirrorCode));
    setFloat(program, "nn", static_cast<float>(n));
    setFloat(program, "mir", static_cast<float>(mirrorCode));
    setFloat(program, "faint", faint ? 1.0f : 0.0f);
    setFloat(program, "preang", layout::markerAngle(m_state.localSymAng, m_state.globalTrafo));
    const GLint position = shader->attributeLocation("a_position");
    const GLint texCoords = shader->attributeLocation("texCoords");
    glVertexAttribPointer(static_cast<GLuint>(position), 2, GL_FLOAT, GL_FALSE, 0, quad.data());
    glEnableVertexAttribArray(static_cast<GLuint>(position));
    glVertexAttribPointer(static_cast<GLuint>(texCoords), 2, GL_FLOAT, GL_FALSE, 0, gles::kQuadTexCoords);
    glEnableVertexAttribArray(static_cast<GLuint>(texCoords));
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisableVertexAttribArray(static_cast<GLuint>(position));
    glDisableVertexAttribArray(static_cast<GLuint>(texCoords));
}

void GlesScreenLayout::drawLocalSymMarkers()
{
    if (m_state.fullBlock || !m_state.localSymMode || !(m_state.localSymEdit || m_state.localSymFaint))
        return;
    // Editing wins over faint: with both flags set the markers are drawn at full strength.
    const bool faint = m_state.localSymFaint && !m_state.localSymEdit;
    drawDotAt(m_state.nibble3, m_state.localSymN, m_state.localSymMir ? 1 : 0, faint);
    // The second centre is derived from the first and stored even when its order is 1 or less and
    // no marker is drawn for it.
    m_state.nibble4 = layout::secondaryCentre(m_state.nibble3, m_state.localSymSubR, m_state.localSymAng);
    m_state.localSymPosSub = m_state.nibble4;
    if (m_state.localSymSubN > 1)
        drawDotAt(m_state.nibble4, m_state.localSymSubN, 2, faint);
}

void GlesScreenLayout::relayout(const std::function<bool()>& drawFrame)
{
    weakRelayout();
    bool plane = !m_state.showSphere;
    // A still solid or disc view counts as plane when drawFrame is empty or answers false. While
    // animating, drawFrame is not called and plane stays false, so nothing is presented here.
    if (m_state.showSphere && !m_state.animating)
        plane = !(drawFrame && drawFrame());
    if (m_state.geomode) {
        drawDotAt(m_state.nibble1);
        drawDotAt(m_state.nibble2);
    }
    drawLocalSymMarkers();
    if (plane && m_screen.context() && m_screen.context()->valid()) {
        // onPresent runs inside this call, so an exception from the receiver ends here and does
        // not leave relayout.
        try {
            m_screen.presentFramebuffer();
        } catch (...) {
            logDebug("I SHOULD HAVE CRASHED!!!");
        }
    }
}

} // namespace rodozidi
