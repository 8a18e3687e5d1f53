// A bitmap handed to the Metal view: premultiplied R, G, B, A bytes, top row
// first, width * 4 bytes per row. The engine makes these from bundle images or
// composed brushes; the Metal view never touches an image codec itself.
#pragma once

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

// Looks a bundle image up by name; nothing when there is none.
using ImageProvider = std::function<std::optional<RGBAImage>(const std::string& name)>;

} // namespace rodozidi
