// The pattern-book plates in the grid of the art screen and the sampler:
// five columns, four rows, slot = column + 5 row; three slots stay empty.
#pragma once

#include "platform/core/Geometry.h"

#include <array>

namespace rodozidi {

inline constexpr std::array<const char*, 20> SamplerPlateTable = {
    "01_P1.jpg",  "02_P2.jpg",   "03_PM.jpg",   "04_PG.jpg",  "05_CM.jpg",
    "06_PMM.jpg", "07_PMG.jpg",  "08_PGG.jpg",  "09_CMM.jpg", " ",
    "10_P4.jpg",  "11_P4M.jpg",  "12_P4G.jpg",  " ",          " ",
    "13_P3.jpg",  "14_P3M1.jpg", "15_P31M.jpg", "16_P6.jpg",  "17_P6M.jpg",
};

inline constexpr bool samplerSlotEmpty(int slot) { return slot == 9 || slot == 13 || slot == 14; }

// The plate number (0 to 16, in the order of the groups' data) of a slot, or -1.
inline constexpr int samplerPlateOfSlot(int slot)
{
    if (slot < 0 || slot >= 20 || samplerSlotEmpty(slot))
        return -1;
    return slot < 9 ? slot : slot < 13 ? slot - 1 : slot - 3;
}

inline Rect samplerSlotRect(int slot)
{
    return { 37.0 + 161 * (slot % 5), 102.0 + 161 * (slot / 5), 146, 146 };
}

} // namespace rodozidi
