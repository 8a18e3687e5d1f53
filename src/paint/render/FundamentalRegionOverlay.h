// The fundamental-region overlay: a few straight segments per group that the
// group's transformations and the lattice repeat into the outlines of all
// fundamental regions of the pattern, drawn with the big pen in light grey.
#pragma once

#include "paint/render/AnnotationPens.h"

namespace rodozidi {

inline constexpr double kFundamentalGrey = 0.8;

// Sets the pen for every group, then draws the geometry's outline (groups 0
// to 16 and 20 a rosette; any other group draws nothing).
void fundamental(AnnotationSurface& surface, const OverlayGeometry& geometry);

} // namespace rodozidi
