// The OpenGL ES 2.0 paint engine: draws into its own layer framebuffers on
// the thread that owns its context.
#pragma once

#include "paint/render/PaintViewEngine.h"

#include <memory>

namespace rodozidi {

class MyPaintViewLegacy final : public PaintViewEngine {
public:
    explicit MyPaintViewLegacy(PaintViewOptions options = {});
    ~MyPaintViewLegacy() override;

    std::uint32_t spriteHandle() const override;

protected:
    std::unique_ptr<RenderBackend> makeBackend(double resolution) override;
    void layerSelected(int layer) override;
};

// The engine of startMode (1 Metal-like, 2 OpenGL ES, 0 or absent: OpenGL ES
// only on a legacy device), set up. When OpenGL ES cannot start, a line says
// why and the Metal-like engine is used.
std::unique_ptr<PaintViewEngine> makePaintView(int startMode, bool legacyDevice, PaintViewOptions options = {});

} // namespace rodozidi
