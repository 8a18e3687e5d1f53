// Which colour variants the four variant buttons offer for a group, and with
// which icons: one row per plane group and eight for the rosette (by its
// order's parity and divisibility by 3, with or without mirrors).
#pragma once

#include <array>
#include <string>

namespace rodozidi {

struct ColorVariationRow {
    // Icons of var1 to var3 ("AlphaZero.png", the blank, for a variant that
    // does not exist: the button shows no picture); var0 always shows "CS1.png".
    std::array<const char*, 3> images;
    // Bit v: button v is disabled.
    unsigned disabled { 0 };
    // Where the selection goes when the selected button is disabled.
    int moveTo { 0 };
};

inline constexpr const char* kPlainVariantImage = "CS1.png";
inline constexpr const char* kBlankVariantImage = "AlphaZero.png";
// The four hyperbolic variants' icons.
inline constexpr std::array<const char*, 4> kHyperbolicVariantImages { "digit1.png", "digit2.png", "digit3.png",
                                                                       "digit4.png" };

// GroupNumber 0 to 16, or 20 with the rosette's order and mirrors. Another
// group number reads as the plain row (nothing but var0).
ColorVariationRow colorVariationRow(int group, int rosetteN = 7, bool rosetteMirrors = true);

// The rosette order a slider value stands for: rounded, halves away from zero.
int rosetteOrderOf(float sliderValue);

} // namespace rodozidi
