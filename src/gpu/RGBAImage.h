// A bitmap handed to the Metal view: premultiplied R, G, B, A bytes, top row
// first, width * 4 bytes per row. The engine makes these from bundle images or
// composed brushes; the Metal view never touches an image codec itself.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace rodozidi {

struct RGBAImage {
    int width { 0 };
    int height { 0 };
    std::vector<uint8_t> pixels;

    bool valid() const
    {
        return width > 0 && height > 0 && pixels.size() == static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    }
};

// The image with its rows in the opposite order (bottom row first becomes top
// row first and back); an invalid image comes back as it is.
inline RGBAImage flippedRows(RGBAImage image)
{
    if (!image.valid())
        return image;
    const size_t row = static_cast<size_t>(image.width) * 4;
    for (size_t top = 0, bottom = static_cast<size_t>(image.height) - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(image.pixels.begin() + static_cast<std::ptrdiff_t>(top * row),
            image.pixels.begin() + static_cast<std::ptrdiff_t>((top + 1) * row),
            image.pixels.begin() + static_cast<std::ptrdiff_t>(bottom * row));
    return image;
}

// Looks a bundle image up by name; nothing when there is none.
using ImageProvider = std::function<std::optional<RGBAImage>(const std::string& name)>;

} // namespace rodozidi
