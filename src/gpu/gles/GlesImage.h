// Bundle images for textures: decoded to premultiplied RGBA8, first row the
// image's top row (so texture coordinate (0, 0) is the top-left corner).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace rodozidi {

struct GlesImage {
    int width { 0 };
    int height { 0 };
    std::vector<uint8_t> pixels; // width * height * 4 bytes
};

using GlesImageReader = std::function<std::optional<GlesImage>(const std::string& name)>;

// Reads "name" (or "name.png" when the name has no extension) from the bundle.
std::optional<GlesImage> readBundleImage(const std::string& name);

} // namespace rodozidi
