// The projection passes of the OpenGL ES engine: the sphere frame (backdrop
// "CoronaShader", then the solid's mesh "MapShader" textured with the layer
// composite and the paper) and the hyperbolic disc frame ("MapShaderHyp"
// through the disc map and the tiling's mask), both into the on-screen
// framebuffer, in a 768-point square placed by shift and shifty.
//
// This engine has no egg mesh: an egg document shows the plane view (one log
// line when it starts to), and drawFrameMesh answers false.
#pragma once

#include "gpu/HyperbolicDisc.h"
#include "gpu/gles/GlesScreen.h"
#include "gpu/gles/GlesViewState.h"
#include "gpu/gles/GlesWhiteTexture.h"
#include "gpu/gles/ShaderManager.h"
#include "symmetry/HyperbolicTiling.h"
#include "symmetry/SphereView.h"

#include <GLES2/gl2.h>

#include <functional>
#include <string>
#include <vector>

namespace rodozidi {

struct GlesPlacement {
    float shift { 0 };
    float shifty { 0 };
    float phoneAdjy { 0 };
    float sc { 1 };
};

class GlesProjection : public SphereViewHost, public HyperbolicHost {
public:
    // Placement of the square for a device, the screen or a read-back, and
    // the sphere or the disc frame; `viewHeight` is the screen's in points.
    static GlesPlacement placementFor(const GlesViewState& state, bool screen, bool disc, double viewHeight);
    // The disc's fundamental triangle of a tiling (family and variant).
    static hyp::Triangle foldFor(int hypType, int hypVar);
    // The mesh's texture coordinates in the form the solid pass samples:
    // (u, v) for the pattern point (256 u, 256 (1 - v)) that each vertex
    // stands for on its solid.
    static std::vector<float> patternTexCoords(const SolidMesh& mesh, int sphereType, int group);

    GlesProjection(GlesScreen& screen, ShaderManager& shaders, GlesViewState& state, SphereView& sphere,
                   HyperbolicTiling& disc);
    ~GlesProjection() override = default;

    // explicitInitSphereGeometry: the backdrop's "retina" from the main
    // screen's scale factor.
    void explicitInitSphereGeometry(double mainScreenScale);

    // drawFrameMesh:transp: — the disc frame in the disc view; false (nothing
    // drawn) for the egg. screen NO: read-back placement, no presentation.
    bool drawFrameMesh(bool screen, bool transparent = false);
    // drawFrameMeshHyp:transp:
    void drawFrameMeshHyp(bool screen, bool transparent = false);
    // initGeometry / initGeometryHyp: the mesh for sphereType 0 to 3, or the
    // disc's family and mask in the disc view.
    void initGeometry();

    // SphereViewHost
    void drawSphereFrame(const SphereFrame& frame) override;
    void drawHyperbolicFrame(bool screen, bool transparent) override { drawFrameMeshHyp(screen, transparent); }
    void startDisplayLink(std::int64_t frameInterval) override;
    void stopDisplayLink() override;
    void setDidRotate() override;
    void initGeometryHyp() override;
    void meshChanged(const SolidMesh&) override { m_meshDirty = true; }
    // The map program keeps the arrays bound until the mesh is rebuilt.
    void resendMesh() override {}
    // HyperbolicHost
    void hypMaskLoaded(const std::string& name) override;
    // drawFrameMeshHyp draws the disc pass itself; the frame's values are read there.
    void presentHypFrame(const HypFrame& /*frame*/) override {}
    void drawFrame() override;

    // Hooks of the engine (display link, user default); may stay empty.
    std::function<void(std::int64_t)> onStartDisplayLink;
    std::function<void()> onStopDisplayLink;
    std::function<void()> onDidRotate;

    // The paper texture (backtexture); white when 0.
    GLuint backtexture { 0 };
    // hypTumb: set while a thumbnail is read back.
    bool hypTumb { false };
    // Placement written by every frame.
    GlesPlacement placement;
    // Mask texture of the current tiling (hypmask) and its copy for the frame (tex1).
    GLuint hypmask { 0 };
    GLuint tex1 { 0 };
    GLuint mapShaderProg { 0 };
    GLuint corShaderProg { 0 };
    int framesDrawn { 0 };

private:
    bool ready();
    GLuint paperTexture();
    void applyPlacement(bool screen, bool disc);
    void setViewport();
    bool reportEgg();
    // The parts of one solid frame.
    void drawCorona(float scale);
    void drawSolid(const SphereFrame& frame, float scale);
    const std::vector<float>& solidTexCoords(const SolidMesh& mesh);
    void bindSolidTextures();

    GlesScreen& m_screen;
    ShaderManager& m_shaders;
    GlesViewState& m_state;
    SphereView& m_sphere;
    HyperbolicTiling& m_disc;
    int m_coronaRetina { 0 };
    bool m_eggReported { false };
    std::string m_maskName;
    GlesWhiteTexture m_white;
    std::vector<float> m_patternTexCoords;
    int m_texSphereType { -1 };
    int m_texGroup { -1 };
    bool m_meshDirty { true };
};

} // namespace rodozidi
