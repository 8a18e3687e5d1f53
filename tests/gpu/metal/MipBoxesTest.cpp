// Mips made again for several changed boxes at once, level by level and
// shared among threads, are those of the whole chain made again: boxes that
// meet at a coarser level, boxes at odd edges and boxes too small to share.
#include "gpu/metal/Texture.h"
#include "gpu/metal/WorkerPool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace rodozidi::test {
namespace {

using namespace mtl;

void randomise(Texture& t, const PixelBox& box, std::mt19937& rng)
{
    uint8_t* texels = t.levelData(0);
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x)
            for (int c = 0; c < 4; ++c)
                texels[(static_cast<size_t>(y) * static_cast<size_t>(t.width()) + static_cast<size_t>(x)) * 4 + static_cast<size_t>(c)]
                    = static_cast<uint8_t>(rng());
    t.noteWritten(box);
}

std::vector<uint8_t> allLevels(const Texture& t)
{
    std::vector<uint8_t> out;
    for (int level = 0; level < t.mipmapLevelCount(); ++level) {
        const uint8_t* texels = t.levelData(level);
        out.insert(out.end(), texels, texels + t.levelBytesPerRow(level) * static_cast<size_t>(t.levelHeight(level)));
    }
    return out;
}

struct BoxesCase {
    const char* name;
    int width, height;
    std::vector<PixelBox> boxes;
};

TEST(MipBoxes, ChangedBoxesTogetherGiveTheWholeChain)
{
    WorkerPool pool(3);
    const std::vector<BoxesCase> cases {
        // Row runs of cells, as a composition's changes come: apart at level
        // 0, they meet a few levels down.
        { "CellRuns", 512, 512, { { 0, 0, 192, 64 }, { 256, 0, 320, 64 }, { 64, 64, 128, 128 }, { 384, 448, 512, 512 } } },
        // Overlapping, odd and outside the texture.
        { "OddEdges", 301, 77, { { 290, 0, 320, 9 }, { 3, 70, 40, 90 }, { 20, 60, 33, 77 }, { 150, 30, 151, 31 } } },
        // Enough texels to be shared among the threads.
        { "Large", 1024, 512, { { 0, 0, 1024, 128 }, { 128, 256, 640, 512 }, { 600, 200, 700, 300 } } },
    };
    for (const BoxesCase& c : cases)
        for (WorkerPool* threads : { static_cast<WorkerPool*>(nullptr), &pool }) {
            SCOPED_TRACE(testing::Message() << c.name << (threads ? ", shared" : ", one thread"));
            std::mt19937 rng(49);
            Texture byBoxes(TextureDescriptor::texture2D(PixelFormat::RGBA8Unorm, c.width, c.height, true));
            Texture whole(TextureDescriptor::texture2D(PixelFormat::RGBA8Unorm, c.width, c.height, true));
            randomise(byBoxes, { 0, 0, c.width, c.height }, rng);
            byBoxes.generateMipmaps(threads);
            for (const PixelBox& box : c.boxes) randomise(byBoxes, box.clipped(c.width, c.height), rng);
            std::memcpy(whole.levelData(0), byBoxes.levelData(0), byBoxes.levelBytesPerRow(0) * static_cast<size_t>(c.height));
            whole.generateMipmaps(nullptr);
            byBoxes.generateMipmaps(threads, c.boxes);
            EXPECT_TRUE(allLevels(byBoxes) == allLevels(whole));
        }
}

} // namespace
} // namespace rodozidi::test
