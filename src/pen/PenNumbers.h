// Texts of the numbers the pen pages show beside their controls.
#pragma once

#include <string>

namespace rodozidi {

// A sensitivity as a percentage padded to three characters: "  5", " 50",
// "100". The value is truncated, not rounded.
std::string formatNumber(float v);

// "%i" of v × 100 in single precision, truncated toward zero.
std::string percentText(float v);

// What the size row beside the pen sliders shows for the pen size (the
// square of the size slider): 1 for slider 0.15, 34 for 0.5, 100 for 1.2,
// as a value to go through percentText.
float sizeRowValue(float size);

// Degrees with the degree sign: "180°".
std::string degreesText(int degrees);

} // namespace rodozidi
