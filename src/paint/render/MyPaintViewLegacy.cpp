/*
 * Ties the shared paint view engine to an OpenGL ES back end: it builds that back end, picks the
 * matching grab port and replaces the few operations that differ. Code that needs Gles details
 * casts the current back end first, since the options can put another kind in its place.
 */
#include "paint/render/MyPaintViewLegacy.h"

#include "gpu/gles/GlesLayers.h"
#include "paint/render/GlesRenderBackend.h"
#include "paint/render/ImageGrabbing.h"
#include "paint/render/PaintViewCanvas.h"
#include "platform/core/Log.h"

namespace rodozidi {

MyPaintViewLegacy::MyPaintViewLegacy(PaintViewOptions options)
    : PaintViewEngine(SymmetryEngine::Kind::Legacy, std::move(options))
{
}

MyPaintViewLegacy::~MyPaintViewLegacy() = default;

std::uint32_t MyPaintViewLegacy::spriteHandle() const
{
    // A back end of another type, or one without layers, gives handle 0.
    auto* own = dynamic_cast<const GlesRenderBackend*>(backend());
    return own && own->layers ? own->layers->spriteTextureLBuffer : 0;
}

std::unique_ptr<RenderBackend> MyPaintViewLegacy::makeBackend(double resolution)
{
    auto backend = std::make_unique<GlesRenderBackend>(resolution, options().frame.size);
    // Taken before the usable check, because returning null destroys the back end that holds the
    // reason.
    m_failure = backend->failureReason();
    if (!backend->usable())
        return nullptr;
    return backend;
}

std::unique_ptr<ImageGrabPort> MyPaintViewLegacy::makeGrabPort()
{
    // A replaced back end (tests) has no framebuffers to read pictures from.
    if (auto* own = dynamic_cast<GlesRenderBackend*>(backend()))
        return std::make_unique<GlesViewGrabPort>(*this, *own);
    return PaintViewEngine::makeGrabPort();
}

void MyPaintViewLegacy::recoverFromSleep()
{
    PaintViewEngine::recoverFromSleep();
    auto* own = dynamic_cast<GlesRenderBackend*>(backend());
    logDebug("BR %i", own && own->layers ? static_cast<int>(own->layers->brushTexture) : 0);
}

void MyPaintViewLegacy::erase()
{
    // The full clear: the backup that a clear command has just taken goes too.
    clearBackFull();
    // Runs after the clear, so the overlays and the screen are drawn again over emptied layers.
    canvas().finishErase();
}

void MyPaintViewLegacy::layerSelected(int layer) { logDebug("LAYER %d", layer); }

} // namespace rodozidi
