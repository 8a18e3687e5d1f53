// The screen layout of the OpenGL ES engine: the layer composite drawn once
// per lattice translate that touches the canvas ("FilterShader", one draw per
// quad, with its filter id, row shift and stretch and the relief uniforms),
// the single export tile into the Rosette framebuffer, the handle markers
// ("DotShader") and relayout, the one way a plane frame reaches the screen.
//
// The quad arithmetic (corners, filter ids, shifts, stretch, marker quads and
// angle) is the one both engines share (gpu/ScreenLayout.h).
#pragma once

#include "gpu/ScreenLayout.h"
#include "gpu/gles/GlesScreen.h"
#include "gpu/gles/GlesViewState.h"
#include "gpu/gles/GlesWhiteTexture.h"
#include "gpu/gles/ShaderManager.h"

#include <GLES2/gl2.h>

#include <functional>
#include <vector>

namespace rodozidi {

class GlesScreenLayout {
public:
    GlesScreenLayout(GlesScreen& screen, ShaderManager& shaders, GlesViewState& state);
    ~GlesScreenLayout() = default;
    GlesScreenLayout(const GlesScreenLayout&) = delete;
    GlesScreenLayout& operator=(const GlesScreenLayout&) = delete;

    // weakRelayout: composes the layers and draws the tiles into the screen
    // framebuffer, which stays bound. Does nothing while a layout runs.
    void weakRelayout();
    // weakRelayoutTile: composes and draws the export tile into backFBRosette.
    void weakRelayoutTile();
    // drawDotAt: / drawDotAt:n:mir:faint: into the bound framebuffer.
    void drawDotAt(Point point);
    void drawDotAt(Point point, int n, int mirrorCode, bool faint);
    // The local-symmetry markers (writes nibble4 and localSymPosSub).
    void drawLocalSymMarkers();

    // relayout: the tiles; the projection frame when the solid or disc view
    // is on and not spinning (drawFrame answers false when it drew nothing,
    // e.g. for the egg, which this engine cannot show; the plane view is then
    // presented instead); the markers; presentation in the plane view.
    void relayout(const std::function<bool()>& drawFrame = {});

    // The paper texture of the background page (setTexture:); white when 0.
    GLuint backtexture { 0 };
    bool lockRelayout { false };
    bool blockSphere { false };

private:
    bool ready();
    GLuint paperTexture();
    void bindFilterTextures(GLuint program, bool hex);
    void setReliefUniforms(GLuint program);
    // Whether quads stretched by ff lie on a hexagonal lattice.
    static bool hexagonal(float ff, const std::vector<layout::TileQuad>& quads);
    // The cell program: without the relief's code when the relief is off,
    // without the lattice wrap where no quad needs it.
    const char* filterProgram(bool hex);
    void drawFilterQuad(const Shader& shader, const layout::TileQuad& q);

    GlesScreen& m_screen;
    ShaderManager& m_shaders;
    GlesViewState& m_state;
    GlesWhiteTexture m_white;
};

} // namespace rodozidi
