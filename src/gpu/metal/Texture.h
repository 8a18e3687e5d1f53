// A 2-D texture of the Metal-like API with an optional full mip chain. Level
// storage is tightly packed (4 bytes per texel, row 0 first; see MetalTypes.h
// for the row and channel order).
#pragma once

#include "gpu/metal/DeviceUse.h"
#include "gpu/metal/MetalTypes.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace rodozidi::mtl {

class WorkerPool;
struct GreyQuads;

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

// Which 64 x 64 cells of a texture's level 0 were written.
class CellMask {
public:
    static constexpr int kCell = 64;
    CellMask() = default;
    CellMask(int width, int height);

    int width() const { return m_width; }
    int height() const { return m_height; }
    void mark(const PixelBox& box);
    void markAll() { mark({ 0, 0, m_width, m_height }); }
    // Of a mask of the same size; a mask of another size counts as all.
    void unite(const CellMask& other);
    bool empty() const { return m_marked == 0; }
    bool all() const { return m_marked == static_cast<int>(m_cells.size()); }
    // Runs of marked cells along each row of cells, as pixel boxes.
    std::vector<PixelBox> boxes() const;

private:
    int m_width { 0 }, m_height { 0 }, m_columns { 0 }, m_rows { 0 };
    std::vector<uint8_t> m_cells;
    int m_marked { 0 };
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
    // Unchecked: level must exist. The texels are read or written once no
    // committed command buffer uses the texture any more (DeviceUse.h).
    const Level& level(int index) const
    {
        m_use.awaitUnused();
        return m_levels[static_cast<size_t>(index)];
    }
    size_t levelBytesPerRow(int level) const { return static_cast<size_t>(levelWidth(level)) * 4; }
    // Writable texels: whatever was made from the old ones is made again.
    uint8_t* levelData(int level)
    {
        m_version.fetch_add(1, std::memory_order_acq_rel);
        return this->level(level).data;
    }
    const uint8_t* levelData(int level) const { return this->level(level).data; }
    DeviceUse& deviceUse() const { return m_use; }

    // Both refuse (and log) a region outside the level or a bad level.
    bool replaceRegion(const Region& region, int level, const void* bytes, size_t bytesPerRow);
    bool getBytes(void* out, size_t bytesPerRow, const Region& region, int level) const;

    // Each level from the one above by a 2x2 box filter (edge texels repeat on
    // odd sizes), rounded to nearest. pool may be null.
    void generateMipmaps(WorkerPool* pool);
    // The same, only for the texels that depend on `changed` of level 0: the
    // bytes equal a full generateMipmaps whenever the rest of level 0 is as it
    // was at the last one.
    void generateMipmaps(WorkerPool* pool, const PixelBox& changed);
    // The same for several changed boxes at once, level by level.
    void generateMipmaps(WorkerPool* pool, const std::vector<PixelBox>& changed);

    // What was written to the texture since the last take, as cells of level
    // 0 (a write to a mip level counts as all of level 0; mip generation
    // counts as nothing). A new texture counts as written all over. Whoever
    // keeps something made from the texture up to date takes it.
    void noteWritten(const PixelBox& box);
    void noteWrittenAll() { noteWritten({ 0, 0, m_width, m_height }); }
    void noteWrittenLevel(int level, const PixelBox& box);
    CellMask takeWritten();
    // Changes whenever the texels may have changed (a writable levelData,
    // a noted write, a clear): what is derived from them and kept with the
    // number it was made at holds while the number stays.
    uint64_t contentVersion() const
    {
        return m_version.load(std::memory_order_acquire) + m_notedWrites.load(std::memory_order_acquire);
    }

    // Level 0 holds nothing but zeros: as made, or since clearToZero.
    bool knownZero() const { return m_level0Zero.load(std::memory_order_acquire); }
    // Sets every texel of the level to zero without touching its memory: a
    // large level gives its pages back and reads as zeros until it is next
    // written. False (nothing done) for a level too small for that.
    bool clearToZero(int level);
    // Maps level 0's pages on a background thread, leaving its texels as
    // they are, so that the next copy into a cleared texture does not fault
    // them in page by page on the copying thread.
    static void prefault(const std::shared_ptr<Texture>& texture);
    // Blocks until the prefaults asked for so far are done (tests).
    static void finishPrefaults();
    // Backs the large levels with huge pages where the system lends them:
    // for textures drawn on all over, where a stamp that reads and then
    // writes a fresh part would otherwise fault once per 4 KB page (a copy
    // of the zero page and a TLB shootdown each), and whose whole-texture
    // passes miss the TLB far less. Memory is then taken 2 MB at a time.
    void useHugePages();

    // The texture's grey quads (GreyQuads.h), made once per content; null
    // when it has none.
    std::shared_ptr<const GreyQuads> greyQuads() const;

    float4 readTexel(int level, int x, int y) const;
    void writeTexel(int level, int x, int y, float4 c);

    std::string label;

private:
    bool regionValid(const Region& region, int level) const;

    int m_width { 0 }, m_height { 0 };
    PixelFormat m_format { PixelFormat::Invalid };
    uint32_t m_usage { 0 };
    std::vector<Level> m_levels;
    // Levels mapped on their own pages (large ones), which can drop them.
    std::vector<bool> m_mapped;
    std::atomic<bool> m_level0Zero { true };
    std::mutex m_writtenMutex;
    CellMask m_written;
    mutable DeviceUse m_use;
    std::atomic<uint64_t> m_version { 0 };
    std::atomic<uint64_t> m_notedWrites { 0 };
    mutable std::mutex m_derivedMutex;
    mutable std::shared_ptr<const GreyQuads> m_greyQuads;
    mutable uint64_t m_greyQuadsVersion { 0 };
    mutable bool m_greyQuadsMade { false };
};

} // namespace rodozidi::mtl
