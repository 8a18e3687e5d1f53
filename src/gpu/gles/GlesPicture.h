// A picture read back from the OpenGL ES engine: RGBA8 with premultiplied
// alpha, row 0 first. Row 0 is the framebuffer's row 0, the bottom row of the
// window when the engine presents (the same row order as the Metal-like API);
// the grab ports turn pictures upright.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace rodozidi {

struct GlesPicture {
    // The platform's orientation tags that the read-back uses.
    static constexpr int kOrientationUp = 0;
    static constexpr int kOrientationUpMirrored = 4;

    int width { 0 }; // pixels
    int height { 0 };
    double scale { 1 }; // pixels per point
    int orientation { kOrientationUp };
    bool opaque { false };
    std::vector<uint8_t> pixels; // width * height * 4 bytes

    bool empty() const { return width <= 0 || height <= 0; }
    double pointWidth() const { return width / scale; }
    double pointHeight() const { return height / scale; }
    const uint8_t* at(int x, int y) const
    {
        return pixels.data() + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    }
};

} // namespace rodozidi
