#include "modes/ColorVariationTable.h"

#include <cmath>

namespace rodozidi {

namespace {

constexpr const char* Z = kBlankVariantImage;
constexpr unsigned V1 = 1u << 1, V2 = 1u << 2, V3 = 1u << 3;

constexpr ColorVariationRow kPlaneRows[17] = {
    { { "CS2.png", "CS3.png", Z }, V3, 1 },                 // P1
    { { "CS2_1.png", "CS2_2.png", "CS3.png" }, 0, 0 },      // P2
    { { "CS2_1.png", "CS2_2.png", "CS2_3.png" }, 0, 0 },    // Pm
    { { "CS2.png", Z, Z }, V2 | V3, 1 },                    // Pg
    { { "CS2.png", Z, Z }, V2 | V3, 1 },                    // Cm
    { { "CS2_1.png", "CS2_2.png", "CS2_3.png" }, 0, 0 },    // Pmg
    { { "CS2_1.png", "CS2_2.png", Z }, V3, 1 },             // Pmm
    { { "CS2_1.png", "CS2_2.png", Z }, V3, 1 },             // Pgg
    { { "CS2_1.png", "CS2_2.png", Z }, V3, 1 },             // Cmm
    { { "CS2_1.png", "CS2_2.png", "CS3.png" }, 0, 0 },      // P4
    { { "CS2_1.png", "CS2_2.png", "CS2_3.png" }, 0, 0 },    // P4m
    { { "CS2_1.png", "CS2_2.png", Z }, V3, 1 },             // P4g
    { { "CS3_1.png", "CS3_2.png", Z }, V3, 1 },             // P3
    { { "CS2.png", "CS3_1.png", "CS3_2.png" }, 0, 0 },      // P3m1
    { { "CS3_1.png", "CS3_2.png", Z }, V3, 1 },             // P31m
    { { "CS2.png", "CS3_1.png", "CS3_2.png" }, 0, 0 },      // P6
    { { "CS2_1.png", "CS2_2.png", "CS3.png" }, 0, 0 },      // P6m
};

// Index: mirrors * 4 + even * 1 + byThree * 2.
constexpr ColorVariationRow kRosetteRows[8] = {
    { { Z, Z, Z }, V1 | V2 | V3, 0 },                       // rotations, odd, not by 3
    { { "CS2.png", Z, Z }, V2 | V3, 1 },                    // rotations, even, not by 3
    { { "CS3.png", Z, Z }, V2 | V3, 1 },                    // rotations, odd, by 3
    { { "CS2.png", "CS3.png", Z }, V3, 1 },                 // rotations, even, by 3
    { { "CS2.png", Z, Z }, V2 | V3, 1 },                    // mirrors, odd, not by 3
    { { "CS2_1.png", "CS2_2.png", Z }, V3, 1 },             // mirrors, even, not by 3
    { { "CS2.png", "CS3.png", Z }, V3, 1 },                 // mirrors, odd, by 3
    { { "CS2_1.png", "CS2_2.png", "CS3.png" }, 0, 0 },      // mirrors, even, by 3
};

} // namespace

ColorVariationRow colorVariationRow(int group, int rosetteN, bool rosetteMirrors)
{
    if (group >= 0 && group <= 16)
        return kPlaneRows[group];
    if (group == 20) {
        const int index = (rosetteMirrors ? 4 : 0) + (rosetteN % 2 == 0 ? 1 : 0) + (rosetteN % 3 == 0 ? 2 : 0);
        return kRosetteRows[index];
    }
    return kRosetteRows[0];
}

int rosetteOrderOf(float sliderValue) { return static_cast<int>(std::lround(sliderValue)); }

} // namespace rodozidi
