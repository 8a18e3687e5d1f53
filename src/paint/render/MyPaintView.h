// The Metal-like paint engine: draws through its own MBEMetalView over the
// CPU rasterizer. What it does unlike the OpenGL ES engine: it reads the
// phone flags itself at set-up, keeps an unchanged brush, never runs on a
// first-generation tablet, and its erase keeps the undo backups.
#pragma once

#include "paint/render/PaintViewEngine.h"

namespace rodozidi {

class MBEMetalView;

class MyPaintView final : public PaintViewEngine {
public:
    explicit MyPaintView(PaintViewOptions options = {});
    ~MyPaintView() override;

    // The Metal view; null until the set-up made the back end.
    MBEMetalView* mview() const;

    bool isMetal() const override { return true; }
    float viewCorrection(double viewHeight) const override;
    bool discDragEndsPinch() const override { return true; }

    bool explicitInit() override;
    void createBrushSize(double size, double blur) override;
    void erase() override;

protected:
    std::unique_ptr<RenderBackend> makeBackend(double resolution) override;
    std::unique_ptr<ImageGrabPort> makeGrabPort() override;
    bool runsOnFirstTablet() const override { return false; }
    // The back end's setLayer is all the Metal view needs.
    void layerSelected(int /*layer*/) override {}
};

} // namespace rodozidi
