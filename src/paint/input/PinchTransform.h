// The view transform that a two-finger pinch makes: the drawing follows the
// fingers as if pinned under them, within the zoom limits, optionally with the
// rotation held to multiples of 15 degrees. All positions are plain view
// positions (points, y down).
#pragma once

#include "platform/core/Geometry.h"

#include <optional>

namespace rodozidi {

struct PinchInput {
    AffineTransform reference; // oldglobalTrafo
    Point firstStart, secondStart;
    Point firstAct, secondAct;
    double viewHeight { 768 };
    double minscale { 0.3 };
    double maxscale { 30 };
    bool snap { false };
};

// The new globalTrafo; none when the fingers give no direction (they meet,
// or started on one point).
std::optional<AffineTransform> pinchTransform(const PinchInput& in);

// The rotation of t held to the nearest multiple of pi/12 (halves away from
// zero), same scale, no shear; the translation stays.
AffineTransform snapRotation(const AffineTransform& t);

} // namespace rodozidi
