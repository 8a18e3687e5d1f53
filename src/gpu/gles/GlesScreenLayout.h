// The screen layout of the OpenGL ES engine: the layer composite drawn once
// per lattice translate that touches the canvas ("FilterShader", one draw per
// quad, with its filter id, row shift and stretch and the relief uniforms),
// the single export tile into the Rosette framebuffer, the handle markers
// ("DotShader") and relayout, the one way a plane frame reaches the screen.
//
// The quad arithmetic (corners, filter ids, shifts, stretch, marker quads and
// angle) is the same for both engines; it is exposed here as plain functions
// so that tests and the other engine can check it without a GL context.
#pragma once

#include "gpu/gles/GlesScreen.h"
#include "gpu/gles/GlesViewState.h"
#include "gpu/gles/ShaderManager.h"

#include <GLES2/gl2.h>

#include <array>
#include <functional>
#include <vector>

namespace rodozidi {

struct GlesLayoutQuad {
    std::array<float, 8> quad {}; // corners (x, y) in clip space, texture (0,0), (1,0), (0,1), (1,1)
    int filter { 1 };
    float ff { 1 };
    float shift { 0 };
};

struct GlesMarkerQuad {
    std::array<float, 8> quad {};
    float angle { 0 };
    float radius { 1 };
};

class GlesScreenLayout {
public:
    // The quads of a layout, in the order of the translate list.
    static std::vector<GlesLayoutQuad> layoutQuads(const GlesViewState& state);
    // The export tile's quad: the whole clip square.
    static GlesLayoutQuad exportTileQuad(const GlesViewState& state);
    // The marker of a handle at a canvas point.
    static GlesMarkerQuad markerQuad(const GlesViewState& state, Point point, int mirrorCode);
    // Stretch of every screen cell of the group.
    static float stretchFor(int group);

    GlesScreenLayout(GlesScreen& screen, ShaderManager& shaders, GlesViewState& state);
    ~GlesScreenLayout();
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
    void bindFilterTextures(GLuint program);
    void setReliefUniforms(GLuint program, bool all);
    void drawFilterQuad(GLuint program, const GlesLayoutQuad& q);

    GlesScreen& m_screen;
    ShaderManager& m_shaders;
    GlesViewState& m_state;
    GLuint m_white { 0 };
};

} // namespace rodozidi
