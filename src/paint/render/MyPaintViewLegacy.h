// The OpenGL ES 2.0 paint engine: draws into its own layer framebuffers on
// the thread that owns its context. What it does unlike the Metal-like
// engine: it composes the brush at every call, names the layer it selects,
// and its erase is a full clear that empties the undo backups too.
#pragma once

#include "paint/render/PaintViewEngine.h"

#include <memory>
#include <string>

namespace rodozidi {

class MyPaintViewLegacy final : public PaintViewEngine {
public:
    explicit MyPaintViewLegacy(PaintViewOptions options = {});
    ~MyPaintViewLegacy() override;

    bool isMetal() const override { return false; }
    // Draws at the view's own size.
    float viewCorrection(double /*viewHeight*/) const override { return 1.0f; }
    // A pinch in progress outlives a disc drag.
    bool discDragEndsPinch() const override { return false; }
    std::uint32_t spriteHandle() const override;
    void recoverFromSleep() override;
    void erase() override;
    // Why the set-up could not make the OpenGL ES back end; empty otherwise.
    const std::string& failureReason() const { return m_failure; }

protected:
    std::unique_ptr<RenderBackend> makeBackend(double resolution) override;
    std::unique_ptr<ImageGrabPort> makeGrabPort() override;
    void layerSelected(int layer) override;
    bool runsOnFirstTablet() const override { return true; }

private:
    std::string m_failure;
};

} // namespace rodozidi
