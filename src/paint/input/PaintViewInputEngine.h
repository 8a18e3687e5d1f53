// Stroke input's view of either paint engine (MyPaintView or MyPaintViewLegacy).
#pragma once

#include "paint/input/StrokeInputPorts.h"

namespace rodozidi {

class HyperbolicTiling;
class PaintViewEngine;
class SphereView;

class PaintViewInputEngine final : public StrokeInputEngine {
public:
    explicit PaintViewInputEngine(PaintViewEngine& engine) : m_engine(engine) {}

    PaintViewProperties& properties() override;
    SymmetryEngine& symmetry() override;
    float viewCorrection(double frameHeight) const override;
    bool discDragEndsPinch() const override;
    void attachStrokeInput(SymmetryStrokeInput* input) override;
    void detachStrokeInput(const SymmetryStrokeInput* input) override;
    bool lowperf() const override;
    ZoomLimits zoomLimits() const override;
    // A composition runs to its end within one call (a full redraw holds
    // fullBlock instead), so a pinch never ends inside one.
    bool lockRelayout() const override { return false; }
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
    // Each back end runs its drawing on the thread that holds its context.
    void makeContextCurrent() override {}

    // Solid, egg and disc views: forwarded to the engine's back end while the
    // view is shown; otherwise the plane defaults.
    void setTouchView(const View* view) override { m_touchView = view; }
    Point localTrafoMT(Point viewPoint) override;
    Point findNextPos(Point documentPoint, Point previous) override;
    bool insphere(Point viewPoint) override;
    void setPinchFingers(const PinchFingers& fingers) override { m_fingers = fingers; }
    void handlePinchSphere(Point previousLocation, Point location) override;
    void beginSphereTouch() override;
    void setSphereDamping(double damp) override;
    void touchesBeganH(const TouchSet& touches, const Event& event) override;
    void touchesMovedH(const TouchSet& touches, const Event& event) override;
    void touchesEndedH(const TouchSet& touches, const Event& event) override;

private:
    // The sphere view while the solid or egg view is shown, else null.
    SphereView* shownSphere();
    // The disc while the disc view is shown, else null.
    HyperbolicTiling* shownDisc();

    PaintViewEngine& m_engine;
    const View* m_touchView { nullptr };
    PinchFingers m_fingers;
};

} // namespace rodozidi
