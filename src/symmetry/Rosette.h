// Rosettes: N rotations about one centre and, with mirrors, N reflections in
// lines through it. Two list layouts carry the colour classes.
#pragma once

#include "platform/core/Geometry.h"

#include <vector>

namespace rodozidi {

enum class RosetteLayout {
    Interleaved, // R0, M0, R1, M1, ... (personalInitRosette)
    Grouped,     // R0 .. R(N-1), then M0 .. M(N-1) (personalInitRosetteV2)
};

inline constexpr Point kRosetteBas1 { 100, 100 };
inline constexpr Point kRosetteBas2 { 100, -100 };

// The phone's paint view in points; its rosette stands in the middle.
inline constexpr Size kPhoneCanvas { 320, 667 };

// The list for an order already in range (1 or more).
std::vector<AffineTransform> rosetteTransformations(int order, bool mirrors, RosetteLayout layout);

// The colour count a layout's builder sets. It always divides the list length,
// so the renderer draws every copy; a colouring that does not fit is 1.
int rosetteColorCount(int order, bool mirrors, RosetteLayout layout);

} // namespace rodozidi
