// Big draws are set up and binned in slices on the worker threads and their
// tiles shaded slice after slice: blended stamps must come out byte for byte
// as on one thread, whatever the thread count, draw size or clipping.
#include "MetalTestKit.h"

#include "gpu/metal/MetalRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>

namespace rodozidi::test {
namespace {

using namespace mtl;

struct StampCase {
    const char* name;
    int stamps;
    float reach;                     // stamp centres in [-reach, reach] of clip space
    float minSize, maxSize;          // half sides in clip space
    std::optional<PixelBox> scissor; // the draw's scissor, if any
    std::vector<PixelBox> boxes;     // or several disjoint ones
};

std::vector<BrushVertex> stampsOf(const StampCase& c, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> pos(-c.reach, c.reach), size(c.minSize, c.maxSize), angle(0, 6.3f),
        unit(0, 1);
    std::vector<BrushVertex> stamps;
    for (int i = 0; i < c.stamps; ++i) {
        const float cx = pos(rng), cy = pos(rng), r = size(rng), t = angle(rng);
        const float a = 0.2f + 0.8f * unit(rng);
        const float col[4] = { unit(rng) * a, unit(rng) * a, unit(rng) * a, a };
        appendBrushStamp(stamps, cx, cy, r, t, col, static_cast<int>(rng() % 4));
    }
    return stamps;
}

// The stamps drawn in one draw onto a random 300 x 200 layer (not whole
// tiles), with the given thread count.
std::vector<uint8_t> render(int threads, const StampCase& c, const std::vector<BrushVertex>& stamps)
{
    MetalKit kit({ threads, true });
    std::mt19937 rng(99);
    auto brush = kit.texture(32, 32, PixelFormat::BGRA8Unorm, true);
    fillRandom(*brush, rng);
    brush->generateMipmaps(&kit.device->workers());
    auto layer = kit.texture(300, 200);
    fillRandom(*layer, rng);
    if (stamps.empty()) return bytesOf(*layer);
    auto commands = kit.queue->commandBuffer();
    RenderPassDescriptor pass;
    pass.colorAttachments[0].texture = layer;
    pass.colorAttachments[0].loadAction = LoadAction::Load;
    auto encoder = commands->renderCommandEncoder(pass);
    encoder->setRenderPipelineState(kit.pipeline("vertex_brush", "fragment_brush"));
    encoder->setVertexBuffer(kit.device->newBuffer(stamps.data(), stamps.size() * sizeof(BrushVertex)), 0, 0);
    encoder->setFragmentTexture(brush, 0);
    encoder->setFragmentSamplerState(
        kit.sampler(SamplerAddressMode::Repeat, SamplerMinMagFilter::Linear, SamplerMipFilter::Linear), 0);
    if (c.scissor) encoder->setScissorRect(*c.scissor);
    if (!c.boxes.empty()) encoder->setScissorRects(c.boxes);
    encoder->drawPrimitives(PrimitiveType::Triangle, 0, static_cast<uint32_t>(stamps.size()));
    encoder->endEncoding();
    commands->commit();
    return bytesOf(*layer);
}

TEST(MetalRasterizerThreads, BlendedStampsGiveTheSameBytesForAnyThreadCount)
{
    const StampCase cases[] = {
        { "a few stamps", 40, 1.0f, 0.05f, 0.4f, std::nullopt, {} },
        { "just over one slice", 129, 1.0f, 0.02f, 0.2f, std::nullopt, {} },
        { "many small stamps", 6000, 1.0f, 0.005f, 0.05f, std::nullopt, {} },
        { "large stamps over many tiles", 500, 1.0f, 0.1f, 0.6f, std::nullopt, {} },
        { "stamps far outside, clipped", 700, 4.0f, 0.05f, 3.0f, std::nullopt, {} },
        { "scissored", 4000, 1.1f, 0.01f, 0.3f, PixelBox { 37, 21, 251, 170 }, {} },
    };
    for (const StampCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto stamps = stampsOf(c, 7);
        const auto one = render(1, c, stamps);
        for (int threads : { 2, 3, 8 }) {
            SCOPED_TRACE(testing::Message() << threads << " threads");
            EXPECT_TRUE(render(threads, c, stamps) == one);
        }
        // The order of the stamps shows in the bytes, so a slice blended out
        // of turn would be caught above.
        auto reversed = stamps;
        for (size_t i = 0; i + 6 <= reversed.size() / 2; i += 6)
            std::swap_ranges(reversed.begin() + static_cast<std::ptrdiff_t>(i),
                reversed.begin() + static_cast<std::ptrdiff_t>(i + 6),
                reversed.end() - static_cast<std::ptrdiff_t>(i + 6));
        EXPECT_FALSE(render(8, c, reversed) == one);
    }
}

// One draw with several scissor boxes writes inside them what the draw
// without a scissor writes there, and nothing outside, for any thread count:
// boxes within one tile, across tile edges, touching, and off the layer.
TEST(MetalRasterizerThreads, ScissorBoxesWriteWhatTheWholeDrawWritesInsideThemOnly)
{
    StampCase whole { "whole", 3000, 1.1f, 0.01f, 0.3f, std::nullopt, {} };
    const auto stamps = stampsOf(whole, 5);
    const std::vector<uint8_t> untouched = render(1, { "none", 0, 1, 0, 0, std::nullopt, {} }, {});
    const std::vector<uint8_t> all = render(1, whole, stamps);
    StampCase boxed = whole;
    boxed.boxes = { { 3, 4, 20, 30 }, { 60, 50, 140, 70 }, { 140, 50, 141, 199 }, { 250, 120, 400, 260 },
        { 10, 100, 70, 164 } };
    for (int threads : { 1, 2, 8 }) {
        SCOPED_TRACE(testing::Message() << threads << " threads");
        const std::vector<uint8_t> got = render(threads, boxed, stamps);
        ASSERT_EQ(got.size(), all.size());
        int wrong = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 300; ++x) {
                const bool inside = std::any_of(boxed.boxes.begin(), boxed.boxes.end(),
                    [&](const PixelBox& b) { return x >= b.x0 && x < b.x1 && y >= b.y0 && y < b.y1; });
                const size_t at = (static_cast<size_t>(y) * 300 + static_cast<size_t>(x)) * 4;
                const std::vector<uint8_t>& want = inside ? all : untouched;
                if (!std::equal(got.begin() + static_cast<std::ptrdiff_t>(at), got.begin() + static_cast<std::ptrdiff_t>(at + 4),
                        want.begin() + static_cast<std::ptrdiff_t>(at)))
                    ++wrong;
            }
        EXPECT_EQ(wrong, 0);
    }
}

} // namespace
} // namespace rodozidi::test
