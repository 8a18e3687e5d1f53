// A 2-D texture of the Metal-like API with an optional full mip chain. Level
// storage is tightly packed (4 bytes per texel, row 0 first; see MetalTypes.h
// for the row and channel order).
#pragma once

#include "gpu/metal/MetalTypes.h"

#include <memory>
#include <string>
#include <vector>

namespace rodozidi::mtl {

class WorkerPool;

struct TextureDescriptor {
    PixelFormat pixelFormat { PixelFormat::RGBA8Unorm };
    int width { 1 };
    int height { 1 };
    bool mipmapped { false };
    uint32_t usage { TextureUsageShaderRead };

    static TextureDescriptor texture2D(PixelFormat format, int width, int height, bool mipmapped)
    {
        return { format, width, height, mipmapped, TextureUsageShaderRead };
    }
    // 1 without mips, else floor(log2(max(width, height))) + 1.
    int mipmapLevelCount() const;
};

class Texture {
public:
    explicit Texture(const TextureDescriptor& descriptor);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return m_width; }
    int height() const { return m_height; }
    PixelFormat pixelFormat() const { return m_format; }
    int mipmapLevelCount() const { return static_cast<int>(m_levels.size()); }
    uint32_t usage() const { return m_usage; }

    // 0 for a level the texture does not have.
    int levelWidth(int level) const;
    int levelHeight(int level) const;

    struct Level {
        int width { 0 }, height { 0 };
        uint8_t* data { nullptr };
    };
    // Unchecked: level must exist.
    const Level& level(int index) const { return m_levels[static_cast<size_t>(index)]; }
    size_t levelBytesPerRow(int level) const { return static_cast<size_t>(levelWidth(level)) * 4; }
    uint8_t* levelData(int level) { return m_levels[static_cast<size_t>(level)].data; }
    const uint8_t* levelData(int level) const { return m_levels[static_cast<size_t>(level)].data; }

    // Both refuse (and log) a region outside the level or a bad level.
    bool replaceRegion(const Region& region, int level, const void* bytes, size_t bytesPerRow);
    bool getBytes(void* out, size_t bytesPerRow, const Region& region, int level) const;

    // Each level from the one above by a 2x2 box filter (edge texels repeat on
    // odd sizes), rounded to nearest. pool may be null.
    void generateMipmaps(WorkerPool* pool);

    float4 readTexel(int level, int x, int y) const;
    void writeTexel(int level, int x, int y, float4 c);

    std::string label;

private:
    bool regionValid(const Region& region, int level) const;

    int m_width { 0 }, m_height { 0 };
    PixelFormat m_format { PixelFormat::Invalid };
    uint32_t m_usage { 0 };
    std::vector<Level> m_levels;
};

} // namespace rodozidi::mtl
