// The one place where Qt's mouse, touch and tablet events become our touches:
// pressure becomes force, the pen's x/y tilt becomes altitude and azimuth, a
// tablet tool is a pencil. Synthetic touches in tests take the same road.
#pragma once

#include "platform/TouchInput.h"

#include <set>
#include <vector>

class QEvent;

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

private:
    std::set<std::uint64_t> m_down;
};

} // namespace rodozidi
