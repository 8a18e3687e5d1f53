// Stroke input's view of either paint engine (MyPaintView or MyPaintViewLegacy).
#pragma once

#include "paint/input/StrokeInputPorts.h"

namespace rodozidi {

class PaintViewEngine;

class PaintViewInputEngine final : public StrokeInputEngine {
public:
    explicit PaintViewInputEngine(PaintViewEngine& engine) : m_engine(engine) {}

    PaintViewProperties& properties() override;
    SymmetryEngine& symmetry() override;
    bool metalEngine() const override;
    bool lowperf() const override;
    ZoomLimits zoomLimits() const override;
    void resetStrokeRenderState() override;
    float penAlpha() const override;
    void setPenAlpha(float alpha) override;
    void setRendererIsPen(bool isPen) override;
    void createBrush() override;
    void renderLineFromPointCoalExp(Point p1, Point p2, Point p3, Point p4, bool first, bool singleton) override;
    int layerNumber() const override;
    void createBackup() override;
    void relayout() override;
    void smrelayout() override;
    void setActiveTouchCount(int count) override;

private:
    PaintViewEngine& m_engine;
};

} // namespace rodozidi
