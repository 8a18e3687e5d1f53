/*
 * Builds the rendering parts over one shared context and copies later changes of view state and
 * paper into the parts that hold their own fields for them.
 */
#include "gpu/gles/GlesView.h"

namespace rodozidi {

GlesView::GlesView(std::shared_ptr<GlesContext> context, ShaderManager& shaders, double resolution, Size points,
                   double contentScaleFactor, GlesImageReader imageReader)
    : layers(context, shaders, resolution, std::move(imageReader))
    , screen(context, shaders, layers)
    , layout(screen, shaders, state)
    , sphere(MeshEngine::Legacy)
    , disc(MeshEngine::Legacy)
    , projection(screen, shaders, state, sphere, disc)
    , readBack(screen, layout, projection, state, sphere)
{
    screen.setViewSize(points, contentScaleFactor);
    // The meshes are built before projection, which takes them as arguments, so its address can
    // only reach them here.
    sphere.setHost(&projection);
    disc.setHost(&projection);
}

bool GlesView::start()
{
    if (!layers.createBack())
        return false;
    screen.layoutSubviews();
    projection.explicitInitSphereGeometry(screen.contentScaleFactor());
    return true;
}

void GlesView::relayout()
{
    // screen has its own flag, so it is brought up to date before the layout runs.
    screen.showHyperbolic = state.showHyperbolic;
    layout.relayout([this] { return projection.drawFrameMesh(true); });
}

void GlesView::setBackTexture(GLuint texture)
{
    layout.backtexture = texture;
    projection.backtexture = texture;
}

} // namespace rodozidi
