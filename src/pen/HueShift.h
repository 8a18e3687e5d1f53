// Hue rotation of one colour-symmetry copy, in double precision.
// Pure functions: the renderer calls them for every colour class of every
// stamp, on the main thread and on the redraw queue alike.
#pragma once

#include "platform/core/Color.h"

namespace rodozidi {

// Rotates the hue by shift turns; saturation, brightness and alpha kept.
RGBA shiftRGBColor(const RGBA& color, double shift);

// Rotates the hue by shift + hue turns and scales saturation by sat and
// brightness by black. Scaled saturation and brightness are limited to
// [0, 1] so the result is always a valid colour (dynamic factors can
// exceed 1). The result keeps the input's alpha; alpha is not used.
RGBA shiftRGBColor(const RGBA& color, double shift, double sat, double black, double hue, double alpha);

} // namespace rodozidi
