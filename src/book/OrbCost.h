// The orbifold count: what each symbol of an orbifold symbol costs, the sum
// of a row as the cost strip writes it out, and the 17 wallpaper groups that
// the rows of cost 2 name.
#pragma once

#include "platform/core/Color.h"
#include "platform/core/Geometry.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rodozidi {

// -2 handle, -1 cross-cap, 0 mirror, 2 to 8 a cone point (before the first
// mirror) or corner point (after it) of that order.
using OrbSymbolTag = int32_t;
inline constexpr OrbSymbolTag kOrbHandle = -2;
inline constexpr OrbSymbolTag kOrbCrossCap = -1;
inline constexpr OrbSymbolTag kOrbMirror = 0;
// The ten tags of the palette, in its order.
inline constexpr std::array<OrbSymbolTag, 10> kOrbTags { -2, -1, 0, 2, 3, 4, 5, 6, 7, 8 };

// Sum over a row's symbols of (tag + 5)^3: the same for every order of them.
using OrbGroupKey = int32_t;

// Greatest common divisor by Euclid (ggt::).
int ggt(int a, int b);

// One piece of text of the strip: what, where (strip coordinates), how big.
struct OrbText {
    std::string text;
    Rect rect;
    double fontSize { 30 };
    Color color;
    bool operator==(const OrbText&) const = default;
};

// A row's sum as the strip shows it.
struct OrbSum {
    // The total, built term by term and never reduced (N / D).
    int32_t numerator { 0 };
    int32_t denominator { 1 };
    bool isTwo { false };
    std::vector<OrbText> texts;
};

// A row's total N / D as the strip builds it, term by term, never reduced.
struct OrbTotal {
    int32_t numerator { 0 };
    int32_t denominator { 1 };
    bool isTwo() const { return numerator == 2 * denominator; }
};
OrbTotal orbTotal(const std::vector<OrbSymbolTag>& row);

// The sum of `row` (none for an empty row, which shows and reports nothing).
std::optional<OrbSum> orbSum(const std::vector<OrbSymbolTag>& row);
OrbGroupKey orbGroupKey(const std::vector<OrbSymbolTag>& row);

struct OrbGroup {
    OrbGroupKey key;
    const char* name;
    // As shown: the star is U+2731, the cross U+00D7.
    const char* symbol;
    const char* picture;
};
const std::array<OrbGroup, 17>& orbGroupTable();
const OrbGroup* orbGroupForKey(OrbGroupKey key);
// The tags a shown symbol is made of, in its order.
std::vector<OrbSymbolTag> orbTagsOf(const std::string& symbol);

} // namespace rodozidi
