// Two fingers moving apart or together: scale is the fingers' distance over
// their distance at the start (times the scale last set). A touchpad pinch
// (the window's zoom gesture) drives the same recogniser.
#pragma once

#include "platform/GestureRecognizer.h"

namespace rodozidi {

class PinchGestureRecognizer : public GestureRecognizer {
public:
    // The distance must change this much before the pinch begins.
    static constexpr double kHysteresis = 8;

    using GestureRecognizer::GestureRecognizer;

    double scale() const { return m_scale; }
    // Later scales are relative to this one (set 1 to get steps).
    void setScale(double scale);
    // Change of scale per second.
    double velocity() const { return m_velocity; }

    // A touchpad pinch: begin at a window point, grow by factors, end.
    void beginZoom(Point windowLocation);
    void zoomBy(double factor);
    void endZoom();

protected:
    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void reset() override;

private:
    double distance() const;

    double m_startDistance { 0 };
    double m_referenceDistance { 0 };
    double m_referenceScale { 1 };
    double m_scale { 1 };
    double m_velocity { 0 };
    double m_lastTime { 0 };
    bool m_zooming { false };
};

} // namespace rodozidi
