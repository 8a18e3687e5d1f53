// Start colours of the pen palettes: the 13 tablet slots and the phone bars
// of 10, 12 and 14 dots. Every launch starts from these values.
#pragma once

#include <array>
#include <span>

namespace rodozidi {

struct PaletteEntry {
    double red { 0 }, green { 0 }, blue { 0 };
    constexpr bool operator==(const PaletteEntry&) const = default;
};

inline constexpr int kPenPaletteSlots = 13;
inline constexpr int kWhiteSlot = 10;
inline constexpr int kBlackSlot = 11; // always black, whatever the table holds
inline constexpr int kCustomSlot = 12; // set by setColorRGB

const std::array<PaletteEntry, kPenPaletteSlots>& penPaletteStart();

// The phone bar's dot count: 14 with "faceID", else 12 with "iPhone5", else 10.
int phoneDotCount(bool faceID, bool iPhone5);
// Start table of a phone bar of 10, 12 or 14 dots (the last dot is black);
// any other count gives the 10-dot table.
std::span<const PaletteEntry> phonePaletteStart(int dotCount);

} // namespace rodozidi
