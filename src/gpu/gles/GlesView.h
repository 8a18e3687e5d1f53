// The OpenGL ES engine's GPU side in one piece: layers, screen, layout,
// projections and read-back over one context and registry, wired together
// as the engine uses them. The engine fills `state` and calls the parts.
#pragma once

#include "gpu/gles/GlesLayers.h"
#include "gpu/gles/GlesProjection.h"
#include "gpu/gles/GlesReadBack.h"
#include "gpu/gles/GlesScreen.h"
#include "gpu/gles/GlesScreenLayout.h"
#include "gpu/gles/GlesViewState.h"
#include "symmetry/HyperbolicTiling.h"
#include "symmetry/SphereView.h"

#include <memory>

namespace rodozidi {

class GlesView {
public:
    // The registry must hold the engine's programs (registerEnginePrograms).
    // `points` and `contentScaleFactor` size the on-screen framebuffer, which
    // the first layoutSubviews() creates.
    GlesView(std::shared_ptr<GlesContext> context, ShaderManager& shaders, double resolution,
             Size points = { 1024, 768 }, double contentScaleFactor = 1.0,
             GlesImageReader imageReader = readBundleImage);

    // createBack and the first layout; false when the context is dead.
    bool start();
    // relayout with the projection frame of the solid or disc view.
    void relayout();
    // The background paper (setTexture:) for the screen and the solids.
    void setBackTexture(GLuint texture);

    GlesViewState state;
    GlesLayers layers;
    GlesScreen screen;
    GlesScreenLayout layout;
    SphereView sphere;
    HyperbolicTiling disc;
    GlesProjection projection;
    GlesReadBack readBack;
};

} // namespace rodozidi
