#include "paint/render/MyPaintViewLegacy.h"

#include "gpu/gles/GlesLayers.h"
#include "paint/render/GlesRenderBackend.h"
#include "paint/render/ImageGrabbing.h"
#include "platform/core/Log.h"

namespace rodozidi {

MyPaintViewLegacy::MyPaintViewLegacy(PaintViewOptions options)
    : PaintViewEngine(false, std::move(options))
{
}

MyPaintViewLegacy::~MyPaintViewLegacy() = default;

std::uint32_t MyPaintViewLegacy::spriteHandle() const
{
    auto* backend = dynamic_cast<GlesRenderBackend*>(m_backend.get());
    return backend && backend->layers ? backend->layers->spriteTextureLBuffer : 0;
}

std::unique_ptr<RenderBackend> MyPaintViewLegacy::makeBackend(double resolution)
{
    auto backend = std::make_unique<GlesRenderBackend>(resolution, m_options.frame.size);
    m_failure = backend->failureReason();
    if (!backend->usable())
        return nullptr;
    return backend;
}

std::unique_ptr<ImageGrabPort> MyPaintViewLegacy::makeGrabPort()
{
    // A replaced back end (tests) has no framebuffers to read pictures from.
    if (auto* backend = dynamic_cast<GlesRenderBackend*>(m_backend.get()))
        return std::make_unique<GlesViewGrabPort>(*this, *backend);
    return PaintViewEngine::makeGrabPort();
}

void MyPaintViewLegacy::recoverFromSleep()
{
    PaintViewEngine::recoverFromSleep();
    auto* backend = dynamic_cast<GlesRenderBackend*>(m_backend.get());
    logDebug("BR %i", backend && backend->layers ? static_cast<int>(backend->layers->brushTexture) : 0);
}

void MyPaintViewLegacy::layerSelected(int layer) { logDebug("LAYER %d", layer); }

} // namespace rodozidi
