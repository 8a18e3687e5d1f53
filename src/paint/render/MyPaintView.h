// The Metal-like paint engine: draws through its own MBEMetalView over the
// CPU rasterizer.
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

protected:
    std::unique_ptr<RenderBackend> makeBackend(double resolution) override;
    std::unique_ptr<ImageGrabPort> makeGrabPort() override;
};

} // namespace rodozidi
