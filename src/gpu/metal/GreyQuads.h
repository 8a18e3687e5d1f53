// A grey texture (all four channels of every texel equal, as the brush
// images are) made ready for bilinear lookups under repeat addressing: per
// level one word per texel holding the texel and its right, lower and
// lower-right neighbours (wrapped), so one load fetches a lookup's four taps.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace rodozidi::mtl {

class Texture;

struct GreyQuads {
    struct Level {
        std::vector<uint32_t> words; // row 0 first; byte 0 (x, y), 1 (x + 1, y), 2 (x, y + 1), 3 (x + 1, y + 1)
        int width { 0 }, height { 0 };
        int widthShift { 0 };        // width = 1 << widthShift
        // The box of the words that are not zero (none: left > right):
        // a lookup outside it reads four clear taps.
        int left { 0 }, right { -1 }, top { 0 }, bottom { -1 };
    };
    std::vector<Level> levels;

    // Null when a texel is not grey or a level's sides are not powers of two.
    static std::shared_ptr<const GreyQuads> make(const Texture& texture);
};

} // namespace rodozidi::mtl
