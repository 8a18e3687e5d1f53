// The rasterizer's fast paths (span functions of the tile layout and the
// brush, eight-lane and one-pixel forms, row-wise composition, mip levels)
// against the generic per-pixel path: a random drawing, laid out turned and
// zoomed in and out, with and without relief, on square and hexagonal
// lattices, must give the same bytes on screen and in the exports whatever
// the path and thread count.
#include "MetalTestKit.h"

#include "gpu/ScreenLayout.h"
#include "gpu/metal/Lanes8.h"
#include "gpu/metal/MBEMetalView.h"
#include "gpu/metal/MetalRecords.h"
#include "gpu/metal/Texture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace rodozidi::test {
namespace {

using namespace mtl;

void fillRandomBytes(Texture& t, std::mt19937& rng, bool opaque)
{
    const int w = t.width(), h = t.height();
    std::vector<uint8_t> data(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    // Smooth blobs plus noise, so relief slopes of every size occur.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = data.data() + (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
            const double s = 0.5 + 0.5 * std::sin(x * 0.21) * std::cos(y * 0.13);
            const uint8_t a = opaque ? 255 : static_cast<uint8_t>(std::lround(255 * s));
            for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(std::min<unsigned>(a, (rng() % 64) + a * (c + 1) / 4));
            p[3] = a;
        }
    t.replaceRegion(Region::make2D(0, 0, w, h), 0, data.data(), static_cast<size_t>(w) * 4);
}

struct Scene {
    int group;
    double scale, angle;
    bool relief;
};

struct Frames {
    std::vector<uint8_t> screen, export1, tile, hexTile;
};

std::vector<uint8_t> bytes(const Texture& t)
{
    std::vector<uint8_t> out(static_cast<size_t>(t.width()) * static_cast<size_t>(t.height()) * 4);
    t.getBytes(out.data(), static_cast<size_t>(t.width()) * 4, Region::make2D(0, 0, t.width(), t.height()), 0);
    return out;
}

Frames render(const Scene& scene, int threads, bool fast)
{
    MBEMetalViewSettings s;
    s.layerSide = 128;
    s.screenScale = 0.375f; // 384 x 288 drawable
    s.device = Device::create({ threads, fast });
    MBEMetalView view(Rect(0, 0, 1024, 768), s);
    std::mt19937 rng(11);
    for (int layer = 0; layer < 4; ++layer) fillRandomBytes(*view.layerTexture(layer), rng, layer == 3);
    // A paper with a mip chain, so its lookups use a level of detail too.
    auto paper = view.device->newTexture(TextureDescriptor::texture2D(PixelFormat::BGRA8Unorm, 64, 48, true));
    fillRandomBytes(*paper, rng, true);
    paper->generateMipmaps(nullptr);
    view.backgroundTexture = paper;

    const bool hex = layout::isHexagonalGroup(scene.group);
    const Point bas1 { 256, 0 }, bas2 = hex ? Point { 128, 221.70250336881628 } : Point { 0, 256 };
    const AffineTransform g = AffineTransform::makeScale(scene.scale, scene.scale)
                                  .concat(AffineTransform::makeRotation(scene.angle))
                                  .concat(AffineTransform::makeTranslation(200, 100));
    std::vector<Point> cells, index;
    for (int i = -12; i < 12; ++i)
        for (int j = -12; j < 12; ++j) {
            cells.push_back({ bas1.x * j + bas2.x * i, bas1.y * j + bas2.y * i });
            index.push_back({ double(j), double(i) });
        }
    const layout::Relief r = layout::reliefFromEngine(scene.relief, 0.7, 0.3, 0.8, 0.4, -0.6, 0.8);
    view.resetLayout();
    for (const auto& q : layout::layoutQuads(cells, index, g, 2.0, scene.group)) {
        view.setFilter(q.filter, q.ff, q.shift, r.emboss, r.sensitivity, r.depth, r.source, r.phong, r.x, r.y);
        view.pushQuad(q.corners.data());
    }
    view.exitDraw();
    view.setMode(0);
    view.present();
    Frames f;
    f.screen = bytes(*view.metalLayer().lastPresentedTexture());
    f.export1 = view.fullImageThmb().pixels;
    view.stageExportTile(scene.group, r);
    f.tile = view.fullTile(1, 77.5f, 50).pixels;
    f.hexTile = view.fullTile(2, 64, 111).pixels;
    return f;
}

TEST(MetalFastPaths, TileLayoutGivesTheGenericBytes)
{
    const Scene scenes[] = {
        { 9, 0.9, 0.1, true },    // zoomed out: two mip levels
        { 9, 0.9, 0.1, false },
        { 9, 3.5, -0.4, true },   // zoomed in: magnified
        { 15, 0.6, 0.7, true },   // hexagonal
        { 15, 1.3, 0.0, false },
        { 12, 0.25, 2.0, true },  // far out
    };
    for (const Scene& scene : scenes) {
        SCOPED_TRACE(testing::Message() << "group " << scene.group << " scale " << scene.scale << " relief " << scene.relief);
        const Frames generic = render(scene, 1, false);
        for (auto [threads, wideLanes] : { std::pair { 1, true }, std::pair { 4, true }, std::pair { 3, false } }) {
            SCOPED_TRACE(testing::Message() << threads << " threads, eight lanes " << wideLanes);
            wide::setEnabled(wideLanes);
            const Frames fast = render(scene, threads, true);
            wide::setEnabled(true);
            EXPECT_TRUE(fast.screen == generic.screen);
            EXPECT_TRUE(fast.export1 == generic.export1);
            EXPECT_TRUE(fast.tile == generic.tile);
            EXPECT_TRUE(fast.hexTile == generic.hexTile);
        }
        // The scene shows something.
        size_t lit = 0;
        for (size_t i = 0; i < generic.screen.size(); i += 4) lit += generic.screen[i] > 40 ? 1 : 0;
        EXPECT_GT(lit, generic.screen.size() / 16);
    }
}

// Brush stamps of every size and blend mode, from brush textures whose sides
// are and are not powers of two, on the span path (eight lanes and one) and
// the per-pixel path.
TEST(MetalFastPaths, BrushStampsGiveTheGenericBytes)
{
    auto render = [](int brushSide, int threads, bool fast, bool wideLanes) {
        wide::setEnabled(wideLanes);
        MetalKit kit({ threads, fast });
        std::mt19937 rng(99);
        auto brush = kit.texture(brushSide, brushSide, PixelFormat::BGRA8Unorm, true);
        fillRandomBytes(*brush, rng, false);
        brush->generateMipmaps(nullptr);
        auto layer = kit.texture(200, 150);
        fillRandomBytes(*layer, rng, false);
        std::uniform_real_distribution<float> pos(-1.1f, 1.1f), size(0.005f, 0.5f), angle(0, 6.3f), colour(0, 1);
        std::vector<BrushVertex> stamps;
        for (int i = 0; i < 600; ++i) {
            const float cx = pos(rng), cy = pos(rng), r = size(rng), t = angle(rng), a = colour(rng);
            const float col[4] = { colour(rng) * a, colour(rng) * a, colour(rng) * a, a };
            appendBrushStamp(stamps, cx, cy, r, t, col, i % 4);
        }
        kit.drawBrushStamps(layer, brush, stamps);
        wide::setEnabled(true);
        return bytesOf(*layer);
    };
    for (int side : { 50, 64 }) {
        SCOPED_TRACE(testing::Message() << "brush side " << side);
        const auto generic = render(side, 1, false, true);
        EXPECT_TRUE(render(side, 1, true, true) == generic);
        EXPECT_TRUE(render(side, 4, true, true) == generic);
        EXPECT_TRUE(render(side, 2, true, false) == generic);
    }
}

// Each level from the one above: the rounded mean of its 2 x 2 block, edge
// texels repeating where the level above has an odd or single row or column.
TEST(MetalFastPaths, MipChainIsTheBoxFilter)
{
    std::mt19937 rng(21);
    for (auto [w, h] : { std::pair { 75, 33 }, std::pair { 64, 64 }, std::pair { 1, 40 }, std::pair { 300, 2 } }) {
        SCOPED_TRACE(testing::Message() << w << " x " << h);
        Texture t(TextureDescriptor::texture2D(PixelFormat::RGBA8Unorm, w, h, true));
        fillRandomBytes(t, rng, false);
        t.generateMipmaps(nullptr);
        for (int level = 1; level < t.mipmapLevelCount(); ++level) {
            const int sw = t.levelWidth(level - 1), sh = t.levelHeight(level - 1);
            const uint8_t* above = t.levelData(level - 1);
            const uint8_t* here = t.levelData(level);
            int wrong = 0;
            for (int y = 0; y < t.levelHeight(level); ++y)
                for (int x = 0; x < t.levelWidth(level); ++x)
                    for (int c = 0; c < 4; ++c) {
                        int sum = 2;
                        for (int dy = 0; dy < 2; ++dy)
                            for (int dx = 0; dx < 2; ++dx)
                                sum += above[(std::min(2 * y + dy, sh - 1) * sw + std::min(2 * x + dx, sw - 1)) * 4 + c];
                        wrong += here[(y * t.levelWidth(level) + x) * 4 + c] != sum / 4;
                    }
            EXPECT_EQ(wrong, 0) << "level " << level;
        }
    }
}

} // namespace
} // namespace rodozidi::test
