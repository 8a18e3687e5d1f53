/*
 * Keeps the start colours in constant tables and hands them out without copying. The tables last
 * as long as the program, so the returned reference and spans stay valid, and a caller that
 * changes colours needs its own copy. For a phone bar, phoneDotCount gives the count that
 * phonePaletteStart turns into a table.
 */
#include "pen/PenPalette.h"

namespace rodozidi {

namespace {

// Row positions are the slot numbers: rows 10, 11 and 12 match kWhiteSlot, kBlackSlot and
// kCustomSlot, so reordering rows means changing those constants too.
constexpr std::array<PaletteEntry, kPenPaletteSlots> kPenPalette { {
    { 1.0, 0.0, 0.0 }, // red
    { 1.0, 0.5, 0.0 }, // orange
    { 1.0, 0.9, 0.0 }, // yellow
    { 0.0, 1.0, 0.0 }, // green
    { 0.0, 1.0, 1.0 }, // cyan
    { 0.0, 0.5, 1.0 }, // sky blue
    { 0.0, 0.0, 1.0 }, // blue
    { 0.5, 0.0, 1.0 }, // violet
    { 1.0, 0.0, 1.0 }, // magenta
    { 1.0, 0.0, 0.5 }, // pink
    { 1.0, 1.0, 1.0 }, // white
    { 0.0, 0.0, 0.0 }, // black
    { 0.0, 0.0, 0.0 }, // custom
} };

constexpr std::array<PaletteEntry, 10> kPhone10 { {
    { 1, 0, 0 }, { 1, 0.5, 0 }, { 1, 0.9, 0 }, { 0, 1, 0 }, { 0, 0.65, 1 },
    { 0, 0, 1 }, { 0.5, 0, 1 }, { 1, 0, 1 }, { 1, 1, 1 }, { 0, 0, 0 },
} };

constexpr std::array<PaletteEntry, 12> kPhone12 { {
    { 1, 0, 0 }, { 1, 0.5, 0 }, { 1, 0.9, 0 }, { 0, 1, 0 }, { 0, 1, 1 }, { 0, 0.5, 1 },
    { 0, 0, 1 }, { 0.5, 0, 1 }, { 1, 0, 1 }, { 1, 0, 0.5 }, { 1, 1, 1 }, { 0, 0, 0 },
} };

constexpr std::array<PaletteEntry, 14> kPhone14 { {
    { 1, 0, 0 }, { 1, 0.5, 0 }, { 1, 0.9, 0 }, { 0.7, 1, 0 }, { 0, 1, 0 }, { 0, 1, 0.5 }, { 0, 1, 1 },
    { 0, 0.5, 1 }, { 0, 0, 1 }, { 0.5, 0, 1 }, { 1, 0, 1 }, { 1, 0, 0.5 }, { 1, 1, 1 }, { 0, 0, 0 },
} };

} // namespace

const std::array<PaletteEntry, kPenPaletteSlots>& penPaletteStart()
{
    return kPenPalette;
}

int phoneDotCount(bool faceID, bool iPhone5)
{
    if (faceID)
        return 14;
    return iPhone5 ? 12 : 10;
}

std::span<const PaletteEntry> phonePaletteStart(int dotCount)
{
    // The span carries the table's own length, so a count of 11 yields ten entries.
    switch (dotCount) {
    case 14: return kPhone14;
    case 12: return kPhone12;
    default: return kPhone10;
    }
}

} // namespace rodozidi
