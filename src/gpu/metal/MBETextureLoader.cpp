/*
 * Puts image pixels into new GPU textures and fills their smaller levels. A named image is looked
 * up first and then takes the same upload path as one passed in directly: rows reversed, level 0
 * written, mipmaps made from it by a blit. Empty textures skip all of that. Failure to get an
 * image, queue or texture comes back as null.
 */
#include "gpu/metal/MBETextureLoader.h"

#include "gpu/metal/Device.h"


namespace rodozidi {

using namespace mtl;

std::shared_ptr<Texture> MBETextureLoader::texture2DWithImageNamed(const std::string& name, bool mipmapped,
    const std::shared_ptr<CommandQueue>& queue)
{
    if (!m_images) return nullptr;
    const std::optional<RGBAImage> image = m_images(name);
    if (!image) return nullptr;
    auto texture = texture2DWithUIImage(*image, mipmapped, queue);
    if (texture) texture->label = name;
    return texture;
}

std::shared_ptr<Texture> MBETextureLoader::texture2DWithUIImage(const RGBAImage& image, bool mipmapped,
    const std::shared_ptr<CommandQueue>& queue)
{
    if (!image.valid() || !queue) return nullptr;
    TextureDescriptor d = TextureDescriptor::texture2D(PixelFormat::BGRA8Unorm, image.width, image.height, mipmapped);
    d.usage = TextureUsageShaderRead | TextureUsageShaderWrite | TextureUsageRenderTarget;
    auto texture = queue->device()->newTexture(d);
    if (!texture) return nullptr;
    // With a 2 by 3 image, rows 0, 1, 2 are uploaded as 2, 1, 0, each 2 * 4 = 8 bytes long.
    const std::vector<uint8_t> data = dataForImage(image);
    texture->replaceRegion(Region::make2D(0, 0, image.width, image.height), 0, data.data(),
        static_cast<size_t>(image.width) * 4);
    // Must follow the upload, since the smaller levels are computed from level 0.
    if (mipmapped) generateMipmapsForTexture(texture, queue);
    return texture;
}

std::shared_ptr<Texture> MBETextureLoader::textureWithWidth(int width, int height, bool mipmapped,
    const std::shared_ptr<CommandQueue>& queue)
{
    return textureWithRGBWidth(width, height, mipmapped, queue, PixelFormat::BGRA8Unorm);
}

std::shared_ptr<Texture> MBETextureLoader::textureWithRGBWidth(int width, int height, bool mipmapped,
    const std::shared_ptr<CommandQueue>& queue, PixelFormat format)
{
    if (!queue) return nullptr;
    TextureDescriptor d = TextureDescriptor::texture2D(format, width, height, mipmapped);
    d.usage = TextureUsageShaderRead | TextureUsageRenderTarget;
    auto texture = queue->device()->newTexture(d);
    // The levels start zeroed, which is what generating them from a zeroed
    // level 0 would give, so no pass is spent on it.
    if (texture) texture->label = "Texture";
    return texture;
}

std::vector<uint8_t> MBETextureLoader::dataForImage(const RGBAImage& image)
{
    // An invalid image yields zeros, as many as it has pixel bytes, instead of being flipped.
    if (!image.valid()) return std::vector<uint8_t>(image.pixels.size());
    return flippedRows(image).pixels;
}

void MBETextureLoader::generateMipmapsForTexture(const std::shared_ptr<Texture>& texture,
    const std::shared_ptr<CommandQueue>& queue)
{
    if (!texture || !queue) return;
    auto commands = queue->commandBuffer();
    auto blit = commands->blitCommandEncoder();
    if (blit) {
        blit->generateMipmapsForTexture(texture);
        blit->endEncoding();
    }
    // Blocks until the blit has finished, so the levels are complete when the caller gets the
    // texture.
    commands->commitAndWait();
}

} // namespace rodozidi
