// One input sample as the translator hands it on, in the Qt window's logical
// coordinates, before it is matched to views.
#pragma once

#include "platform/core/Geometry.h"
#include "platform/Touch.h"

#include <cstdint>
#include <vector>

namespace rodozidi {

struct TouchInput {
    std::uint64_t id { 0 };
    TouchPhase phase { TouchPhase::Began };
    TouchType type { TouchType::Direct };
    Point position;
    double timestamp { 0 };
    double force { 1 };
    double maximumPossibleForce { 1 };
    double altitudeAngle { 1.5707963267948966 };
    double azimuthAngle { 0 };
    // Earlier samples of the same move, oldest first (this one not included).
    std::vector<TouchInput> coalesced;
};

} // namespace rodozidi
