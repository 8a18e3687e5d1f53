// Makes the Metal view's textures: empty ones, and ones holding an image
// (bottom row first, the image's R, G, B, A bytes unchanged in a BGRA8
// texture, as the shader functions expect).
#pragma once

#include "gpu/metal/MetalTypes.h"
#include "gpu/RGBAImage.h"

#include <memory>
#include <string>
#include <vector>

namespace rodozidi::mtl {
class CommandQueue;
class Texture;
}

namespace rodozidi {

class MBETextureLoader {
public:
    explicit MBETextureLoader(ImageProvider images = {}) : m_images(std::move(images)) {}

    // Null when the image cannot be had.
    std::shared_ptr<mtl::Texture> texture2DWithImageNamed(const std::string& name, bool mipmapped,
        const std::shared_ptr<mtl::CommandQueue>& queue);
    std::shared_ptr<mtl::Texture> texture2DWithUIImage(const RGBAImage& image, bool mipmapped,
        const std::shared_ptr<mtl::CommandQueue>& queue);
    // Empty BGRA8Unorm texture, or one of the given format; zero-filled.
    std::shared_ptr<mtl::Texture> textureWithWidth(int width, int height, bool mipmapped,
        const std::shared_ptr<mtl::CommandQueue>& queue);
    std::shared_ptr<mtl::Texture> textureWithRGBWidth(int width, int height, bool mipmapped,
        const std::shared_ptr<mtl::CommandQueue>& queue, mtl::PixelFormat format);
    // The image's rows in reverse order: the first row in memory is its bottom row.
    static std::vector<uint8_t> dataForImage(const RGBAImage& image);
    void generateMipmapsForTexture(const std::shared_ptr<mtl::Texture>& texture,
        const std::shared_ptr<mtl::CommandQueue>& queue);

private:
    ImageProvider m_images;
};

} // namespace rodozidi
