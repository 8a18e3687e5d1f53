// The one place where Qt's mouse, touch and tablet events become our touches:
// pressure becomes force, the pen's x/y tilt becomes altitude and azimuth, a
// tablet tool is a pencil. Synthetic touches in tests take the same road.
#pragma once

#include "platform/TouchInput.h"

#include <QEvent>

#include <optional>
#include <set>
#include <vector>

class QMouseEvent;
class QTabletEvent;
class QTouchEvent;

namespace rodozidi {

class TouchTranslator {
public:
    // A pencil at full pressure reports this force.
    static constexpr double kPencilMaximumForce = 4.0;

    // Samples for one Qt event; empty for events that are not ours (hover,
    // mouse events that Qt made up from touch or tablet input).
    std::vector<TouchInput> translate(const QEvent& event);

    // Altitude (pi/2 upright) and azimuth from Qt's tilt angles in degrees.
    static double altitudeFromTilt(double xTiltDegrees, double yTiltDegrees);
    static double azimuthFromTilt(double xTiltDegrees, double yTiltDegrees);
    // A press or release of a side button of the pen (not of its tip).
    static bool isPenSideButton(const QTabletEvent& event);

private:
    std::vector<TouchInput> translateMouse(const QMouseEvent& event, double now);
    std::vector<TouchInput> translateTouch(const QTouchEvent& event, double now);
    std::vector<TouchInput> cancelTouches(const QTouchEvent& event, double now);
    std::vector<TouchInput> translateTablet(const QTabletEvent& event, double now);
    // The phase of a press, move or release of `id`, or nullopt when it is
    // not one (a second press, a hover, a release of nothing); keeps m_down.
    std::optional<TouchPhase> phaseOf(std::uint64_t id, QEvent::Type type);

    std::set<std::uint64_t> m_down;
};

} // namespace rodozidi
