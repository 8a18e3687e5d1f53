// Brush stamps take their own way through the rasterizer (set up and binned
// as quads, shaded with one-channel lookups for a grey brush). Wherever that
// way can part from the triangle path, it must store the bytes the generic
// per-pixel path stores: turned, mirrored and sheared stamps, stamps across
// tile and target edges, tiny and huge ones, trilinear sizes, and stamps of
// every blend mode piled on one spot, where the order shows.
#include "MetalTestKit.h"

#include "gpu/metal/GreyQuads.h"
#include "gpu/metal/Lanes16.h"
#include "gpu/metal/Lanes8.h"
#include "gpu/metal/Rasterizer.h"
#include "gpu/metal/RenderPipelineState.h"
#include "gpu/metal/SamplerState.h"
#include "gpu/metal/Texture.h"
#include "gpu/metal/WorkerPool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <vector>

namespace rodozidi::test {
namespace {

using namespace mtl;

constexpr int kW = 200, kH = 150; // not whole 64-pixel tiles

// A stamp about (cx, cy) in clip space: half side r, turned by t, sheared
// by `dense` as the stroke renderer shears it; mirrored swaps corners B and
// C, which turns both triangles clockwise and the brush over.
void addStamp(std::vector<BrushVertex>& out, float cx, float cy, float r, float t, float dense, bool mirrored,
    const float col[4], int modif)
{
    const float ux = r * std::cos(t), uy = r * std::sin(t), wx = uy, wy = -ux;
    const float dx = dense * (ux - wx), dy = dense * (uy - wy);
    float corners[4][2] = { { cx + ux + dx, cy + uy + dy }, { cx + wx - dx, cy + wy - dy },
        { cx - wx + dx, cy - wy + dy }, { cx - ux - dx, cy - uy - dy } };
    if (mirrored) std::swap(corners[1], corners[2]);
    const float uv[4][2] = { { 0, 0 }, { 1, 0 }, { 0, 1 }, { 1, 1 } };
    for (int k : { 0, 1, 2, 2, 1, 3 }) {
        BrushVertex v {};
        v.position[0] = corners[k][0];
        v.position[1] = corners[k][1];
        v.position[3] = 1;
        v.texCoord[0] = uv[k][0];
        v.texCoord[1] = uv[k][1];
        std::memcpy(v.color, col, sizeof v.color);
        v.modif = modif;
        out.push_back(v);
    }
}

struct Case {
    const char* name;
    std::function<void(std::vector<BrushVertex>&, std::mt19937&)> stamps;
    bool stampPath { true }; // false: the whole draw must fall back to triangles
};

void colour(std::mt19937& rng, float col[4])
{
    std::uniform_real_distribution<float> unit(0, 1);
    const float a = 0.1f + 0.9f * unit(rng);
    for (int c = 0; c < 3; ++c) col[c] = unit(rng) * a;
    col[3] = a;
}

// Random stamps: centres in [-reach, reach], half sides in [r0, r1].
std::function<void(std::vector<BrushVertex>&, std::mt19937&)> scatter(int n, float reach, float r0, float r1,
    float dense = 0, bool mirror = false)
{
    return [=](std::vector<BrushVertex>& out, std::mt19937& rng) {
        std::uniform_real_distribution<float> pos(-reach, reach), size(r0, r1), angle(0, 6.2831853f);
        for (int i = 0; i < n; ++i) {
            float col[4];
            colour(rng, col);
            addStamp(out, pos(rng), pos(rng), size(rng), angle(rng), dense, mirror && i % 2 == 1, col, i % 4);
        }
    };
}

const std::vector<Case>& cases()
{
    static const std::vector<Case> table = {
        { "turned", scatter(120, 0.9f, 0.05f, 0.2f) },
        { "mirrored", scatter(120, 0.9f, 0.05f, 0.2f, 0, true) },
        { "sheared", scatter(120, 0.9f, 0.05f, 0.2f, 0.3f) },
        { "tiny", scatter(400, 1.0f, 0.0005f, 0.01f) },
        { "huge", scatter(6, 1.0f, 2.0f, 12.0f) },
        { "trilinear sizes", scatter(120, 0.9f, 0.03f, 0.4f, 0.1f) },
        { "across tiles and target edges",
            [](std::vector<BrushVertex>& out, std::mt19937& rng) {
                // Centres on tile corners (64-pixel steps) and on the target's edges.
                for (int tx = 0; tx <= kW; tx += 64)
                    for (int ty = 0; ty <= kH; ty += 64) {
                        float col[4];
                        colour(rng, col);
                        addStamp(out, 2.0f * tx / kW - 1, 2.0f * ty / kH - 1, 0.12f, 0.3f * float(tx + ty), 0, false,
                            col, 0);
                    }
                for (float e : { -1.0f, 1.0f }) {
                    float col[4];
                    colour(rng, col);
                    addStamp(out, e, 0.1f, 0.15f, 0.7f, 0, false, col, 1);
                    addStamp(out, -0.2f, e, 0.15f, 1.1f, 0, true, col, 0);
                    addStamp(out, 1.6f * e, -0.3f, 0.2f, 0.2f, 0, false, col, 0); // wholly outside
                }
            } },
        { "blend order on one spot",
            [](std::vector<BrushVertex>& out, std::mt19937& rng) {
                for (int i = 0; i < 40; ++i) {
                    float col[4];
                    colour(rng, col);
                    addStamp(out, 0.05f * float(i % 3), -0.04f * float(i % 5), 0.3f, 0.4f * float(i), 0, i % 7 == 3,
                        col, i % 4);
                }
            } },
        { "first stamp outside the guard band",
            [](std::vector<BrushVertex>& out, std::mt19937& rng) {
                float col[4];
                colour(rng, col);
                addStamp(out, 0, 0, 1e6f, 0.3f, 0, false, col, 0);
                scatter(30, 0.9f, 0.05f, 0.2f)(out, rng);
            },
            false },
        { "a stamp amid others outside the guard band",
            [](std::vector<BrushVertex>& out, std::mt19937& rng) {
                scatter(30, 0.9f, 0.05f, 0.2f)(out, rng);
                float col[4];
                colour(rng, col);
                addStamp(out, 0, 0, 1e6f, 0.3f, 0, false, col, 0);
                scatter(30, 0.9f, 0.05f, 0.2f)(out, rng);
            } },
        { "more stamps than a wave", scatter(5000, 1.0f, 0.004f, 0.03f) },
        { "far texture coordinates",
            [](std::vector<BrushVertex>& out, std::mt19937& rng) {
                // Lookups beyond the lanes' direct way: far out, across the
                // way's edge within a row, or not finite.
                scatter(40, 0.9f, 0.1f, 0.3f)(out, rng);
                for (size_t i = 0; i < out.size(); ++i) {
                    const size_t stamp = i / 6;
                    float* uv = out[i].texCoord;
                    if (stamp % 3 == 0) {
                        uv[0] += 3e6f;
                        uv[1] -= 2e6f;
                    } else if (stamp % 3 == 1) {
                        uv[0] += 4095.4f;
                        uv[1] -= 4095.6f;
                    } else if (i % 6 == 5) {
                        uv[stamp % 2] = stamp % 4 == 0 ? std::numeric_limits<float>::infinity()
                                                       : std::numeric_limits<float>::quiet_NaN();
                    }
                }
            } },
        { "a corner not finite",
            [](std::vector<BrushVertex>& out, std::mt19937& rng) {
                scatter(30, 0.9f, 0.05f, 0.2f)(out, rng);
                out[4].position[0] = std::numeric_limits<float>::quiet_NaN();
            } },
    };
    return table;
}

// GreyPadded is a dot clear well inside its edges, as the bundle's brushes
// are: the lanes of a stamp's clear margin load nothing.
enum class Brush { GreySquare, GreyOdd, Coloured, GreyPadded };

std::shared_ptr<Texture> brushTexture(MetalKit& kit, Brush kind)
{
    const int side = kind == Brush::GreyOdd ? 50 : 64;
    auto t = kit.texture(side, side, PixelFormat::BGRA8Unorm, true);
    std::vector<uint8_t> texels(static_cast<size_t>(side * side * 4));
    std::mt19937 rng(5);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const double dx = (x + 0.5) / side * 2 - 1, dy = (y + 0.5) / side * 2 - 1;
            // A soft dot with a grain, so neighbouring texels differ.
            const double d = std::hypot(dx, dy) * (kind == Brush::GreyPadded ? 1.6 : 1.0);
            const int grain = kind == Brush::GreyPadded && d >= 1 ? 0 : int(rng() % 16);
            const int a = static_cast<int>(std::lround(std::clamp(1 - d, 0.0, 1.0) * 240)) + grain;
            uint8_t* p = texels.data() + (y * side + x) * 4;
            const uint8_t g = static_cast<uint8_t>(std::min(a, 255) * (x + y > 0 ? 1 : 0));
            p[0] = p[1] = p[2] = p[3] = g;
            if (kind == Brush::Coloured) p[1] = static_cast<uint8_t>(g / 2);
        }
    t->replaceRegion(Region::make2D(0, 0, side, side), 0, texels.data(), static_cast<size_t>(side) * 4);
    t->generateMipmaps(nullptr);
    return t;
}

struct Result {
    std::vector<uint8_t> bytes;
    DrawStats stats;
};

Result draw(Brush kind, const std::vector<BrushVertex>& stamps, bool fast, int threads, bool lanes, bool lanes16 = true)
{
    wide::setEnabled(lanes);
    wide16::setEnabled(lanes16);
    MetalKit kit({ 1, fast });
    auto brush = brushTexture(kit, kind);
    auto layer = kit.texture(kW, kH);
    std::mt19937 rng(99);
    fillRandom(*layer, rng);
    auto pipeline = kit.pipeline("vertex_brush", "fragment_brush");
    auto sampler = kit.sampler(SamplerAddressMode::Repeat, SamplerMinMagFilter::Linear, SamplerMipFilter::Linear);
    auto vertices = kit.device->newBuffer(stamps.data(), stamps.size() * sizeof(BrushVertex));
    DrawRequest request;
    request.target = layer.get();
    request.pipeline = pipeline.get();
    request.vertex.buffers[0] = { vertices.get(), 0 };
    request.fragment.textures[0] = brush.get();
    request.fragment.samplers[0] = sampler.get();
    request.vertexCount = static_cast<uint32_t>(stamps.size());
    WorkerPool pool(threads);
    Result r;
    r.stats = rasterize(pool, fast, request, nullptr);
    wide::setEnabled(true);
    wide16::setEnabled(true);
    r.bytes = bytesOf(*layer);
    return r;
}

TEST(StampPath, GivesTheBytesOfTheGenericPath)
{
    for (Brush kind : { Brush::GreySquare, Brush::GreyOdd, Brush::Coloured, Brush::GreyPadded })
        for (const Case& c : cases()) {
            SCOPED_TRACE(testing::Message() << c.name << ", brush " << static_cast<int>(kind));
            std::mt19937 rng(7);
            std::vector<BrushVertex> stamps;
            c.stamps(stamps, rng);
            const Result generic = draw(kind, stamps, false, 1, true);
            const Result wideLanes = draw(kind, stamps, true, 3, true);
            const Result eightLanes = draw(kind, stamps, true, 2, true, false);
            const Result onePixel = draw(kind, stamps, true, 1, false);
            EXPECT_EQ(wideLanes.stats.stamps, c.stampPath);
            EXPECT_EQ(onePixel.stats.stamps, c.stampPath);
            EXPECT_EQ(wideLanes.stats.triangles, generic.stats.triangles);
            EXPECT_TRUE(wideLanes.bytes == generic.bytes);
            EXPECT_TRUE(eightLanes.bytes == generic.bytes);
            EXPECT_TRUE(onePixel.bytes == generic.bytes);
            EXPECT_FALSE(generic.bytes == draw(kind, {}, false, 1, true).bytes) << "the stamps drew nothing";
        }
}

// A draw that is not whole quads of six is no stamp draw.
TEST(StampPath, OnlyWholeQuadsAreStamps)
{
    std::mt19937 rng(3);
    std::vector<BrushVertex> stamps;
    scatter(10, 0.8f, 0.1f, 0.2f)(stamps, rng);
    stamps.resize(stamps.size() - 3);
    const Result generic = draw(Brush::GreySquare, stamps, false, 1, true);
    const Result fast = draw(Brush::GreySquare, stamps, true, 2, true);
    EXPECT_FALSE(fast.stats.stamps);
    EXPECT_TRUE(fast.bytes == generic.bytes);
}

// The brush's vertex function over a run gives, vertex for vertex, the
// floats of the one-vertex function, also for vertices past the buffer's end.
TEST(StampPath, VertexBatchGivesTheFloatsOfTheVertexFunction)
{
    MetalKit kit({ 1, true });
    const VertexFunctionInfo info = kit.library->newFunction("vertex_brush")->vertex();
    ASSERT_TRUE(info.batch);
    std::mt19937 rng(8);
    std::vector<BrushVertex> stamps;
    scatter(3, 0.8f, 0.1f, 0.2f)(stamps, rng);
    stamps[4].modif = 7; // only the low two bits count
    auto buffer = kit.device->newBuffer(stamps.data(), stamps.size() * sizeof(BrushVertex));
    StageBindings b;
    b.buffers[0] = { buffer.get(), 0 };
    const int stride = 4 + info.varyingCount + info.flatCount;
    const uint32_t first = 2, count = static_cast<uint32_t>(stamps.size()) + 2; // runs past the end
    std::vector<float> batch(static_cast<size_t>(count) * static_cast<size_t>(stride), -1.0f);
    info.batch(first, count, b, batch.data());
    for (uint32_t i = 0; i < count; ++i) {
        VertexOut one;
        info.function(first + i, b, one);
        const float* got = batch.data() + static_cast<size_t>(i) * static_cast<size_t>(stride);
        const float position[4] = { one.position.x, one.position.y, one.position.z, one.position.w };
        for (int k = 0; k < 4; ++k) EXPECT_EQ(got[k], position[k]) << "vertex " << i;
        for (int k = 0; k < info.varyingCount; ++k) EXPECT_EQ(got[4 + k], one.varyings[k]) << "vertex " << i;
        for (int k = 0; k < info.flatCount; ++k) EXPECT_EQ(got[4 + info.varyingCount + k], one.flat[k]) << "vertex " << i;
    }
}

// Grey quads: one word per texel with its right, lower and lower-right
// neighbours wrapped; made again when the texels change; none for a colour
// or a side that is not a power of two.
TEST(StampPath, GreyQuadsFollowTheTexels)
{
    MetalKit kit({ 1, true });
    auto grey = brushTexture(kit, Brush::GreySquare);
    const auto quads = grey->greyQuads();
    ASSERT_TRUE(quads);
    ASSERT_EQ(quads->levels.size(), size_t(grey->mipmapLevelCount()));
    for (int level : { 0, 3, 6 }) {
        const auto& q = quads->levels[size_t(level)];
        const int w = grey->levelWidth(level), h = grey->levelHeight(level);
        auto texel = [&](int x, int y) { return uint32_t { grey->levelData(level)[((y % h) * w + (x % w)) * 4 + 3] }; };
        for (auto [x, y] : { std::pair { 0, 0 }, std::pair { w - 1, 0 }, std::pair { 0, h - 1 }, std::pair { w - 1, h - 1 },
                 std::pair { w / 2, h / 3 } }) {
            const uint32_t word = q.words[size_t(y * w + x)];
            EXPECT_EQ(word, texel(x, y) | texel(x + 1, y) << 8 | texel(x, y + 1) << 16 | texel(x + 1, y + 1) << 24)
                << "level " << level << " at " << x << ", " << y;
        }
    }
    EXPECT_EQ(grey->greyQuads(), grey->greyQuads()) << "made once per content";
    // The box of the words not zero, which the lookups skip outside of:
    // every word outside it is zero, and each of its sides holds one that is not.
    auto padded = brushTexture(kit, Brush::GreyPadded);
    const auto paddedQuads = padded->greyQuads();
    ASSERT_TRUE(paddedQuads);
    for (const GreyQuads* qs : { quads.get(), paddedQuads.get() })
        for (const GreyQuads::Level& q : qs->levels) {
            SCOPED_TRACE(testing::Message() << q.width << " x " << q.height);
            ASSERT_LE(q.left, q.right);
            ASSERT_LE(q.top, q.bottom);
            bool sides[4] = {};
            for (int y = 0; y < q.height; ++y)
                for (int x = 0; x < q.width; ++x) {
                    const bool clear = q.words[size_t(y * q.width + x)] == 0;
                    const bool inside = x >= q.left && x <= q.right && y >= q.top && y <= q.bottom;
                    EXPECT_TRUE(inside || clear) << x << ", " << y;
                    sides[0] |= !clear && x == q.left;
                    sides[1] |= !clear && x == q.right;
                    sides[2] |= !clear && y == q.top;
                    sides[3] |= !clear && y == q.bottom;
                }
            EXPECT_TRUE(sides[0] && sides[1] && sides[2] && sides[3]);
        }
    const auto& top = paddedQuads->levels[0];
    EXPECT_GT(top.left, 8);
    EXPECT_LT(top.right, 64 - 8);
    // A clear level has an empty box.
    auto clear = kit.texture(16, 16, PixelFormat::BGRA8Unorm, false);
    const std::vector<uint8_t> zeros(16 * 16 * 4, 0);
    clear->replaceRegion(Region::make2D(0, 0, 16, 16), 0, zeros.data(), 16 * 4);
    const auto clearQuads = clear->greyQuads();
    ASSERT_TRUE(clearQuads);
    EXPECT_GT(clearQuads->levels[0].left, clearQuads->levels[0].right);
    const uint8_t red[4] = { 255, 0, 0, 255 };
    grey->replaceRegion(Region::make2D(1, 1, 1, 1), 0, red, 4);
    EXPECT_FALSE(grey->greyQuads());
    EXPECT_FALSE(brushTexture(kit, Brush::GreyOdd)->greyQuads());
    EXPECT_FALSE(brushTexture(kit, Brush::Coloured)->greyQuads());
}

} // namespace
} // namespace rodozidi::test
