// The symmetry-element overlay: rotation centres marked by a figure of their
// order (rhombus, triangle, square, hexagon), mirror lines solid and glide
// lines dotted, each drawn once as the fewest segments that the group's own
// transformations and the lattice complete into the whole pattern.
#pragma once

#include "paint/render/AnnotationPens.h"

namespace rodozidi {

// Colours of the overlay, passed to the pens as they stand (amber's red is 2).
struct OverlayColour {
    double r, g, b;
};
inline constexpr OverlayColour kOverlayRed { 1, 0.5, 0.5 };
inline constexpr OverlayColour kOverlayGreen { 0.5, 1, 0.5 };
inline constexpr OverlayColour kOverlayBlue { 0.5, 0.5, 1 };
inline constexpr OverlayColour kOverlayAmber { 2, 0.9, 0.5 };
inline constexpr OverlayColour kOverlayCyan { 0.5, 1, 1 };
inline constexpr OverlayColour kOverlayWhite { 1, 1, 1 };
inline constexpr OverlayColour kOverlayPeach { 1, 0.8, 0.5 };

// Draws the elements of the geometry's group (0 to 16, 20 a rosette); any
// other group draws nothing.
void symmetries(AnnotationSurface& surface, const OverlayGeometry& geometry);

} // namespace rodozidi
