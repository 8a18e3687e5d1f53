// Conformance of the Metal-like API and its rasterizer: copies, fill rule,
// samplers, mips, formats, row order, clipping and thread-count independence.
#include "MetalTestKit.h"

#include "gpu/metal/MetalRecords.h"
#include "gpu/metal/SamplerState.h"
#include "gpu/metal/ShaderLibrary.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <sched.h>

namespace rodozidi::test {
namespace {

using namespace mtl;

// Source and target have the same size, so pixel centre (x + 0.5) / side falls on a texel centre.
// Nearest and linear filtering must then both return that texel, even where rounding shifts the
// coordinate slightly.
TEST(MetalCopy, FullQuadCopiesTexelForTexelOnFastAndGenericPaths)
{
    // A fixed seed gives the same texels in each run, so a failure can be repeated.
    std::mt19937 rng(7);
    for (bool fast : { true, false }) {
        for (int side : { 64, 100, 257 }) { // a power of two, and sizes whose 1/side is inexact
            SCOPED_TRACE(testing::Message() << "fast " << fast << " side " << side);
            MetalKit kit({ 2, fast });
            auto src = kit.texture(side, side);
            fillRandom(*src, rng);
            auto dst = kit.texture(side, side);
            // One texel per pixel is level of detail 0, so the linear mip filter has no smaller
            // level to mix in.
            for (auto filter : { SamplerMinMagFilter::Nearest, SamplerMinMagFilter::Linear }) {
                kit.draw(dst, kit.pipeline("test_vertex", "fragment_tile"), fullQuad(), src,
                    kit.sampler(SamplerAddressMode::Repeat, filter, SamplerMipFilter::Linear));
                EXPECT_EQ(bytesOf(*dst), bytesOf(*src));
            }
        }
    }
}

// The shader passes colours by channel, not by byte. Source bytes 10, 20, 30, 40 in RGBA order are
// therefore stored as 30, 20, 10, 40 in BGRA order.
TEST(MetalCopy, CopyBetweenFormatsExchangesRedAndBlueBytes)
{
    MetalKit kit;
    auto src = kit.texture(8, 8, PixelFormat::RGBA8Unorm);
    std::mt19937 rng(3);
    fillRandom(*src, rng);
    auto dst = kit.texture(8, 8, PixelFormat::BGRA8Unorm);
    kit.draw(dst, kit.pipeline("test_vertex", "fragment_tile", PixelFormat::BGRA8Unorm), fullQuad(), src,
        kit.sampler(SamplerAddressMode::ClampToEdge, SamplerMinMagFilter::Nearest, SamplerMipFilter::NotMipmapped));
    const auto s = bytesOf(*src), d = bytesOf(*dst);
    for (size_t i = 0; i < s.size(); i += 4) {
        ASSERT_EQ(d[i], s[i + 2]);
        ASSERT_EQ(d[i + 1], s[i + 1]);
        ASSERT_EQ(d[i + 2], s[i]);
        ASSERT_EQ(d[i + 3], s[i + 3]);
    }
}

// Every pixel of the target is covered by a triangulation of the whole target;
// each must be drawn exactly once, whatever the triangles' orientation.
TEST(MetalRasterizer, SharedEdgesAreDrawnOnce)
{
    const int W = 96, H = 80;
    struct Case {
        const char* name;
        // Edges that run exactly through pixel centres are the ties which the fill rule must give
        // to one of the two triangles.
        bool onPixelCentres;
    };
    for (Case c : { Case { "jittered grid", false }, Case { "vertices on pixel centres", true } }) {
        SCOPED_TRACE(c.name);
        MetalKit kit({ 4, true });
        std::mt19937 rng(11);
        // A vertex moves by at most 0.4 / N, while cells are 2 / N wide. Neighbours thus stay at
        // least 1.2 / N apart along their axis and no triangle turns over, which would cover
        // pixels twice.
        std::uniform_real_distribution<float> jitter(-0.4f, 0.4f);
        const int N = 7;
        std::vector<std::vector<std::pair<float, float>>> grid(N + 1, std::vector<std::pair<float, float>>(N + 1));
        for (int j = 0; j <= N; ++j)
            for (int i = 0; i <= N; ++i) {
                float x = -1 + 2.0f * static_cast<float>(i) / N, y = -1 + 2.0f * static_cast<float>(j) / N;
                // Only inner vertices move. The outer ones stay at -1 and 1, so the grid keeps
                // covering the whole target.
                if (i > 0 && i < N) x += jitter(rng) / N;
                if (j > 0 && j < N) y += jitter(rng) / N;
                if (c.onPixelCentres) {
                    // Moves the vertex to the centre of the pixel it lies in. With W = 96, x =
                    // -0.7 is pixel position 14.4, becomes 14.5, and returns as about -0.698.
                    if (i > 0 && i < N) x = (std::floor((x + 1) / 2 * W) + 0.5f) / W * 2 - 1;
                    if (j > 0 && j < N) y = (std::floor((y + 1) / 2 * H) + 0.5f) / H * 2 - 1;
                }
                grid[static_cast<size_t>(j)][static_cast<size_t>(i)] = { x, y };
            }
        std::vector<TestVertex> tris;
        auto vtx = [&](int i, int j) {
            auto [x, y] = grid[static_cast<size_t>(j)][static_cast<size_t>(i)];
            return TestVertex { x, y, 0, 1, 0, 0 };
        };
        for (int j = 0; j < N; ++j)
            for (int i = 0; i < N; ++i) {
                const bool flip = (i + j) % 2 == 0; // both diagonals, both windings
                // In both branches one triangle runs counter-clockwise and the other clockwise,
                // and they share the cell's diagonal.
                if (flip) {
                    tris.insert(tris.end(), { vtx(i, j), vtx(i + 1, j), vtx(i + 1, j + 1) });
                    tris.insert(tris.end(), { vtx(i, j), vtx(i, j + 1), vtx(i + 1, j + 1) });
                } else {
                    tris.insert(tris.end(), { vtx(i + 1, j), vtx(i, j), vtx(i, j + 1) });
                    tris.insert(tris.end(), { vtx(i + 1, j), vtx(i + 1, j + 1), vtx(i, j + 1) });
                }
            }
        // A fan around an inner point as well, drawn into a second target.
        auto target = kit.texture(W, H);
        // The first byte of a pixel ends up as the number of times it was drawn: 0 is a gap and 2
        // an overlap, and either counts as wrong below.
        kit.draw(target, kit.pipeline("test_vertex", "test_count"), tris);
        const auto bytes = bytesOf(*target);
        int wrong = 0;
        for (size_t i = 0; i < bytes.size(); i += 4) wrong += bytes[i] != 1;
        EXPECT_EQ(wrong, 0);

        std::vector<TestVertex> fan;
        // All 13 triangles meet here. The vertex lies at about (54.58, 31.56) in pixels, very near
        // the centre of pixel (54, 31), where a hole or a double hit would show.
        const TestVertex centre { 0.137f, -0.211f, 0, 1, 0, 0 };
        const int K = 13;
        for (int k = 0; k < K; ++k) {
            auto at = [&](int m) {
                // The last triangle ends at m = 13, a full turn. Its sine is about -2e-16 instead
                // of 0, far too small to move the corner away from that of m = 0.
                const double t = 2 * M_PI * m / K;
                return TestVertex { static_cast<float>(0.8 * std::cos(t)), static_cast<float>(0.8 * std::sin(t)), 0, 1, 0, 0 };
            };
            fan.insert(fan.end(), { centre, at(k), at(k + 1) });
        }
        auto fanTarget = kit.texture(W, H);
        kit.draw(fanTarget, kit.pipeline("test_vertex", "test_count"), fan);
        const auto fanBytes = bytesOf(*fanTarget);
        // Pixels outside the fan rightly stay 0, so unlike for the grid only double hits are
        // errors. The inner count makes sure that the fan was drawn at all.
        int twice = 0, inner = 0;
        for (size_t i = 0; i < fanBytes.size(); i += 4) {
            twice += fanBytes[i] > 1;
            inner += fanBytes[i] == 1;
        }
        EXPECT_EQ(twice, 0);
        EXPECT_GT(inner, W * H * 2 / 5); // the 13-gon of radius 0.8 covers about 47 %
        // The centre pixel of the fan is inside, so it is drawn (no hole at the shared vertex).
        const int cx = static_cast<int>((centre.x + 1) / 2 * W), cy = static_cast<int>((centre.y + 1) / 2 * H);
        EXPECT_EQ(fanBytes[(static_cast<size_t>(cy) * W + static_cast<size_t>(cx)) * 4], 1);
    }
}

// Row 0 is the bottom of clip space here, whereas Metal itself puts clip y = 1 in row 0. Code that
// reads textures back depends on this order.
TEST(MetalRasterizer, RowZeroLiesAtClipMinusOneAndVAtZero)
{
    MetalKit kit;
    auto target = kit.texture(8, 8);
    // Lower-left clip quadrant.
    kit.draw(target, kit.pipeline("test_vertex", "test_count"),
        { { -1, -1, 0, 1, 0, 0 }, { 0, -1, 0, 1, 0, 0 }, { -1, 0, 0, 1, 0, 0 }, { 0, -1, 0, 1, 0, 0 }, { 0, 0, 0, 1, 0, 0 },
            { -1, 0, 0, 1, 0, 0 } });
    const auto b = bytesOf(*target);
    // Clip 0 is pixel position 4, between the centres 3.5 and 4.5, so the expected quadrant does
    // not depend on the fill rule.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(b[(static_cast<size_t>(y) * 8 + static_cast<size_t>(x)) * 4], (x < 4 && y < 4) ? 1 : 0) << x << "," << y;

    // Interpolated (u, v) at pixel centres of a full quad: ((x + 0.5) / W, (y + 0.5) / H).
    auto uv = kit.texture(8, 8);
    kit.draw(uv, kit.pipeline("test_vertex", "test_uv"), fullQuad());
    const auto c = bytesOf(*uv);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const size_t i = (static_cast<size_t>(y) * 8 + static_cast<size_t>(x)) * 4;
            // The expected value goes through the same float-to-byte conversion, so the comparison
            // can be exact; for x = 0, u is 0.5 / 8 = 0.0625.
            EXPECT_EQ(c[i], unormFromFloat((x + 0.5f) / 8));
            EXPECT_EQ(c[i + 1], unormFromFloat((y + 0.5f) / 8));
        }
}

// Corners snap to the sub-pixel grid by rounding halves away from zero;
// the inline rounding must agree with llround on the halves, on the doubles
// next to them, and out to the guard band's reach.
TEST(MetalRasterizer, CornerRoundingAgreesWithLlround)
{
    // Halves show the direction of rounding: 2.5 must give 3 and -0.5 must give -1, where rounding
    // to even would give 2 and 0. The value just below 0.5 must give 0, although adding 0.5 to it
    // in double arithmetic yields 1.
    std::vector<double> xs = { 0.0, -0.0, 0.5, -0.5, 1.5, -1.5, 2.5, -2.5, 0.49999999999999994, -0.49999999999999994,
        1e-300, -1e-300, 536870911.5, -536870911.5, 4503599627370495.0, -4503599627370495.0 };
    // Adds the doubles directly below and above each half, with both signs, where an error of a
    // single step changes the result.
    for (double x : { 0.5, 1.5, 255.5, 65535.5, 1048575.5 })
        for (double y : { std::nextafter(x, 0.0), std::nextafter(x, 1e300) }) {
            xs.push_back(y);
            xs.push_back(-y);
        }
    for (double x : xs) EXPECT_EQ(roundHalfAway(x), std::llround(x)) << x;
}

TEST(MetalRasterizer, CullingUsesClipSpaceWinding)
{
    MetalKit kit;
    const std::vector<TestVertex> ccw = { { -1, -1, 0, 1, 0, 0 }, { 1, -1, 0, 1, 0, 0 }, { -1, 1, 0, 1, 0, 0 } };
    // Swapping the last two corners reverses the winding and keeps the covered area, so a
    // difference between the draws can come only from culling.
    const std::vector<TestVertex> cw = { ccw[0], ccw[2], ccw[1] };
    struct Case {
        CullMode cull;
        bool ccwDrawn, cwDrawn;
    };
    // Back culling keeps the counter-clockwise triangle, so that winding is the front face, judged
    // in clip space with y pointing up.
    for (Case c : { Case { CullMode::None, true, true }, Case { CullMode::Back, true, false }, Case { CullMode::Front, false, true } }) {
        auto a = kit.texture(4, 4), b = kit.texture(4, 4);
        kit.draw(a, kit.pipeline("test_vertex", "test_count"), ccw, nullptr, nullptr, c.cull);
        kit.draw(b, kit.pipeline("test_vertex", "test_count"), cw, nullptr, nullptr, c.cull);
        // Byte 0 belongs to the pixel centred at clip (-0.75, -0.75), well inside the triangle, so
        // it tells whether the triangle was drawn.
        EXPECT_EQ(bytesOf(*a)[0], c.ccwDrawn ? 1 : 0);
        EXPECT_EQ(bytesOf(*b)[0], c.cwDrawn ? 1 : 0);
    }
}

TEST(MetalRasterizer, HugeAndBehindTheViewerTrianglesAreClippedNotLost)
{
    MetalKit kit;
    // One triangle far larger than the target covers every pixel once.
    auto target = kit.texture(16, 16);
    // All edges pass far from the target: at y = 0 the triangle still spans x from -5e6 to 5e6. A
    // missing or repeated pixel can thus come only from clipping or from the seams between clipped
    // pieces.
    kit.draw(target, kit.pipeline("test_vertex", "test_count"),
        { { -1e7f, -1e7f, 0, 1, 0, 0 }, { 1e7f, -1e7f, 0, 1, 0, 0 }, { 0, 1e7f, 0, 1, 0, 0 } });
    for (uint8_t v : bytesOf(*target)) ASSERT_EQ(v, 1);

    // A vertex behind the viewer (w < 0): exactly the pixels whose rays meet
    // the triangle in front of the viewer are drawn.
    const TestVertex tri[3] = { { -0.9f, -0.8f, 0, 1, 0, 0 }, { 0.7f, -0.6f, 0, 1, 0, 0 }, { 0.3f, 0.9f, 0, -0.5f, 0, 0 } };
    auto partial = kit.texture(16, 16);
    kit.draw(partial, kit.pipeline("test_vertex", "test_count"), { tri[0], tri[1], tri[2] });
    const auto b = bytesOf(*partial);
    // Inverse of the matrix with columns (x, y, w) of the three vertices.
    const double m[3][3] = { { tri[0].x, tri[1].x, tri[2].x }, { tri[0].y, tri[1].y, tri[2].y }, { tri[0].w, tri[1].w, tri[2].w } };
    // The determinant is 0.83 for these vertices, well away from 0, so the division below is
    // sound.
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0])
        + m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    int drawn = 0, wrong = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Pixel centre in clip space: column 0 gives -0.9375 and column 15 gives 0.9375.
            const double X = (x + 0.5) / 8 - 1, Y = (y + 0.5) / 8 - 1;
            // Weights with c0 v0 + c1 v1 + c2 v2 = (X, Y, 1) in (x, y, w). The pixel is covered
            // when all three are positive. The clip origin gets about (0.98, 0.69, 1.33), so it is
            // inside, and its w is 0.98 + 0.69 - 0.66, about 1.
            double c[3];
            for (int i = 0; i < 3; ++i) {
                // Cramer's rule: replace column i by (X, Y, 1).
                double n[3][3];
                for (int r = 0; r < 3; ++r)
                    for (int k = 0; k < 3; ++k) n[r][k] = k == i ? (r == 0 ? X : r == 1 ? Y : 1.0) : m[r][k];
                c[i] = (n[0][0] * (n[1][1] * n[2][2] - n[1][2] * n[2][1]) - n[0][1] * (n[1][0] * n[2][2] - n[1][2] * n[2][0])
                           + n[0][2] * (n[1][0] * n[2][1] - n[1][1] * n[2][0])) / det;
            }
            const bool inside = c[0] > 1e-6 && c[1] > 1e-6 && c[2] > 1e-6; // w = 1 > 0 on the ray
            // Centres practically on an edge are left out, because there rounding could decide
            // either way.
            const bool onEdge = std::fabs(c[0]) <= 1e-6 || std::fabs(c[1]) <= 1e-6 || std::fabs(c[2]) <= 1e-6;
            const uint8_t got = b[(static_cast<size_t>(y) * 16 + static_cast<size_t>(x)) * 4];
            drawn += got;
            if (!onEdge && got != (inside ? 1 : 0)) ++wrong;
        }
    // The draw must be partial: an empty or a completely filled target would mean that the vertex
    // with negative w was not handled by clipping.
    EXPECT_GT(drawn, 10);
    EXPECT_LT(drawn, 256);
    EXPECT_EQ(wrong, 0);

    // NaN positions are dropped.
    auto nan = kit.texture(4, 4);
    // A single NaN coordinate is enough to drop the whole triangle, and the target keeps its
    // zeros.
    kit.draw(nan, kit.pipeline("test_vertex", "test_count"),
        { { NAN, -1, 0, 1, 0, 0 }, { 1, -1, 0, 1, 0, 0 }, { 0, 1, 0, 1, 0, 0 } });
    for (uint8_t v : bytesOf(*nan)) ASSERT_EQ(v, 0);
}

// Doubling x, y and w describes the same points after the division by w. The perspective path must
// therefore give the very bytes of the affine one, not merely close ones.
TEST(MetalRasterizer, ConstantWInterpolatesLikeAffine)
{
    MetalKit kit;
    auto affine = kit.texture(16, 16), projective = kit.texture(16, 16);
    auto quad = fullQuad();
    kit.draw(affine, kit.pipeline("test_vertex", "test_uv"), quad);
    for (auto& v : quad) {
        v.x *= 2;
        v.y *= 2;
        v.w = 2;
    }
    kit.draw(projective, kit.pipeline("test_vertex", "test_uv"), quad);
    EXPECT_EQ(bytesOf(*affine), bytesOf(*projective));
}

// --- samplers

std::shared_ptr<Texture> patternTexture(MetalKit& kit, int w, int h, bool mipmapped)
{
    auto t = kit.texture(w, h, PixelFormat::RGBA8Unorm, mipmapped);
    std::vector<uint8_t> data(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &data[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
            // Red tells the column and green the row in steps of 40, so a sampled colour shows
            // which texels were mixed. The product fits a byte for sides up to 7, since 6 * 40 =
            // 240 and 7 * 40 would wrap.
            p[0] = static_cast<uint8_t>(x * 40);
            p[1] = static_cast<uint8_t>(y * 40);
            p[2] = static_cast<uint8_t>(((x + y) % 2) * 255);
            p[3] = 255;
        }
    // Fills level 0 only; a caller that asks for mips has to generate the smaller levels itself.
    t->replaceRegion(Region::make2D(0, 0, w, h), 0, data.data(), static_cast<size_t>(w) * 4);
    return t;
}

TEST(MetalSampler, AddressModesAndFilters)
{
    MetalKit kit;
    auto t = patternTexture(kit, 4, 4, false);
    // Zero gradients stand for a coordinate that does not change from pixel to pixel, so level 0
    // is sampled.
    const float2 none {};
    struct Case {
        const char* name;
        SamplerAddressMode address;
        SamplerMinMagFilter filter;
        float2 uv;
        float red, green; // expected, in bytes
    };
    // Nearest takes floor(4u): 0.3 gives 1.2, column 1, red 40, and -0.1 repeats as 0.9, giving
    // column 3, red 120. Linear mixes around 4u - 0.5: 0.25 gives 0.5, half way between columns 0
    // and 1, red 20.
    const Case cases[] = {
        { "nearest inside", SamplerAddressMode::Repeat, SamplerMinMagFilter::Nearest, { 0.3f, 0.6f }, 40, 80 },
        { "nearest repeat right", SamplerAddressMode::Repeat, SamplerMinMagFilter::Nearest, { 1.3f, 0.6f }, 40, 80 },
        { "nearest repeat negative", SamplerAddressMode::Repeat, SamplerMinMagFilter::Nearest, { -0.1f, -0.1f }, 120, 120 },
        { "nearest clamp right", SamplerAddressMode::ClampToEdge, SamplerMinMagFilter::Nearest, { 1.3f, 0.6f }, 120, 80 },
        { "nearest clamp negative", SamplerAddressMode::ClampToEdge, SamplerMinMagFilter::Nearest, { -5.0f, -0.1f }, 0, 0 },
        { "linear half way", SamplerAddressMode::Repeat, SamplerMinMagFilter::Linear, { 0.25f, 0.125f }, 20, 0 },
        { "linear texel centre", SamplerAddressMode::Repeat, SamplerMinMagFilter::Linear, { 0.625f, 0.375f }, 80, 40 },
        // Between the last and first column: repeat mixes 120 and 0, clamp keeps 120.
        { "linear repeat seam", SamplerAddressMode::Repeat, SamplerMinMagFilter::Linear, { 1.0f, 0.125f }, 60, 0 },
        { "linear clamp seam", SamplerAddressMode::ClampToEdge, SamplerMinMagFilter::Linear, { 1.0f, 0.125f }, 120, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = kit.sampler(c.address, c.filter, SamplerMipFilter::NotMipmapped);
        // Calls the sampler directly, without a draw, so rasterization and interpolation add no
        // error of their own.
        const float4 v = sampleTexture(t.get(), s.get(), c.uv, none, none);
        // Texels carry 11 significant bits, cut toward zero: up to 1/8 byte low.
        EXPECT_NEAR(v.x * 255, c.red, 0.125);
        EXPECT_NEAR(v.y * 255, c.green, 0.125);
        // The tolerance above works both ways, but texels are cut toward zero, so red may fall
        // short and must never exceed the exact value.
        EXPECT_LE(v.x * 255, c.red);
    }
    // Without a texture the result is zero in all four channels, alpha included, instead of a
    // crash.
    EXPECT_EQ(sampleTexture(nullptr, kit.sampler(SamplerAddressMode::Repeat, SamplerMinMagFilter::Linear,
                                          SamplerMipFilter::Linear).get(), { 0.5f, 0.5f }, none, none),
        float4 {});
    // A NaN coordinate cannot select a texel and also gives zero, so it must be caught before it
    // is turned into an index.
    EXPECT_EQ(sampleTexture(t.get(), kit.sampler(SamplerAddressMode::Repeat, SamplerMinMagFilter::Linear,
                                          SamplerMipFilter::Linear).get(), { NAN, 0.5f }, none, none),
        float4 {});
}

TEST(MetalSampler, MipFilterFollowsLevelOfDetail)
{
    MetalKit kit;
    // Level 0 red 0/255 checker; level 1 is then 128 everywhere, level 2 too.
    auto t = kit.texture(4, 4, PixelFormat::RGBA8Unorm, true);
    std::vector<uint8_t> data(64);
    for (int i = 0; i < 16; ++i) {
        const int x = i % 4, y = i / 4;
        data[static_cast<size_t>(i) * 4] = ((x + y) % 2) ? 255 : 0;
        data[static_cast<size_t>(i) * 4 + 3] = 255;
    }
    t->replaceRegion(Region::make2D(0, 0, 4, 4), 0, data.data(), 16);
    // Each 2x2 block holds two 0s and two 255s: (510 + 2) / 4 = 128. Level 2 averages four 128s
    // and stays 128. Null means that no worker pool is passed.
    t->generateMipmaps(nullptr);
    const float2 uv { 0.375f, 0.375f }; // centre of texel (1, 1), red 0
    auto red = [&](SamplerMipFilter mip, float texelsPerPixel) {
        auto s = kit.sampler(SamplerAddressMode::Repeat, SamplerMinMagFilter::Linear, mip);
        // Gradients are in texture coordinates, so the texel count is divided by the side of 4.
        // Two texels per pixel give d = 0.5 and level log2(2) = 1.
        const float d = texelsPerPixel / 4;
        return std::lround(sampleTexture(t.get(), s.get(), uv, { d, 0 }, { 0, d }).x * 255);
    };
    EXPECT_EQ(red(SamplerMipFilter::Linear, 1), 0);           // level 0
    EXPECT_EQ(red(SamplerMipFilter::Linear, 2), 128);         // level 1
    // log2 of the square root of 2 is 0.5, so both levels count equally: (0 + 128) / 2 = 64.
    EXPECT_EQ(red(SamplerMipFilter::Linear, std::sqrt(2.0f)), 64); // half way between 0 and 1
    // The level is log2(1.556), about 0.64, and rounds to 1. The next check has log2(1.3), about
    // 0.38, and rounds to 0.
    EXPECT_EQ(red(SamplerMipFilter::Nearest, std::sqrt(2.0f) * 1.1f), 128);
    EXPECT_EQ(red(SamplerMipFilter::Nearest, 1.3f), 0);
    EXPECT_EQ(red(SamplerMipFilter::NotMipmapped, 2), 0);     // level 0 only
    // log2(1000) is nearly 10, but the chain ends at level 2.
    EXPECT_EQ(red(SamplerMipFilter::Linear, 1000), 128);      // clamped to the last level
    EXPECT_NEAR(levelOfDetail(*t, { 0.5f, 0 }, { 0, 0.5f }), 1.0f, 1e-6);
}

TEST(MetalSampler, LevelOfDetailComesFromTheTrianglesTextureGradients)
{
    MetalKit kit;
    // 8x8 texture drawn onto 4x4 pixels: two texels per pixel, so level 1.
    auto t = kit.texture(8, 8, PixelFormat::RGBA8Unorm, true);
    std::mt19937 rng(5);
    fillRandom(*t, rng);
    t->generateMipmaps(&kit.device->workers());
    auto target = kit.texture(4, 4);
    kit.draw(target, kit.pipeline("test_vertex", "test_sample"), fullQuad(), t,
        kit.sampler(SamplerAddressMode::Repeat, SamplerMinMagFilter::Linear, SamplerMipFilter::Linear));
    // On level 1 the pixel centres coincide with the texel centres, so the draw reproduces that
    // level byte for byte.
    EXPECT_EQ(bytesOf(*target), bytesOf(*t, 1));
    // Without mips the same draw shows level-0 texels.
    auto nomip = kit.texture(4, 4);
    kit.draw(nomip, kit.pipeline("test_vertex", "test_sample"), fullQuad(), t,
        kit.sampler(SamplerAddressMode::Repeat, SamplerMinMagFilter::Nearest, SamplerMipFilter::NotMipmapped));
    // Pixel x samples at 8(x + 0.5) / 4 = 2x + 1, exactly on the border between two texels.
    // Nearest takes the upper one, hence column 2x + 1 and row 2y + 1 below.
    const auto level0 = bytesOf(*t), got = bytesOf(*nomip);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            for (int c = 0; c < 4; ++c)
                EXPECT_EQ(got[static_cast<size_t>((y * 4 + x) * 4 + c)], level0[static_cast<size_t>(((2 * y + 1) * 8 + 2 * x + 1) * 4 + c)]);
}

// --- textures

TEST(MetalTexture, MipChainSizesAndBoxFilter)
{
    MetalKit kit;
    auto brush = kit.texture(800, 800, PixelFormat::BGRA8Unorm, true);
    ASSERT_EQ(brush->mipmapLevelCount(), 10);
    // Odd sides are halved downwards: 25 gives 12 and 3 gives 1. The chain ends once the side is
    // 1.
    const int sides[] = { 800, 400, 200, 100, 50, 25, 12, 6, 3, 1 };
    for (int l = 0; l < 10; ++l) EXPECT_EQ(brush->levelWidth(l), sides[l]);
    auto wide = kit.texture(4096, 3072, PixelFormat::BGRA8Unorm, true);
    // The longer side sets the number of levels: 4096 is 2^12, which makes 13 levels.
    EXPECT_EQ(wide->mipmapLevelCount(), 13);
    EXPECT_EQ(wide->levelWidth(12), 1);
    // The height reaches 1 one level before the width: 3072 / 2^11 is 1.5, cut to 1, where the
    // width is still 2. From there on it must stay at 1 and not become 0.
    EXPECT_EQ(wide->levelHeight(11), 1);

    auto t = kit.texture(4, 4, PixelFormat::RGBA8Unorm, true);
    std::mt19937 rng(9);
    fillRandom(*t, rng);
    // Goes through the command buffer and blit encoder rather than calling the texture directly.
    // The levels are read right after commit without a wait, so the work must be done by then.
    auto commands = kit.queue->commandBuffer();
    auto blit = commands->blitCommandEncoder();
    blit->generateMipmapsForTexture(t);
    blit->endEncoding();
    commands->commit();
    for (int level = 1; level < 3; ++level) {
        const auto above = bytesOf(*t, level - 1), here = bytesOf(*t, level);
        const int w = t->levelWidth(level), wa = t->levelWidth(level - 1);
        for (int y = 0; y < w; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 4; ++c) {
                    auto at = [&](int xx, int yy) { return above[static_cast<size_t>((yy * wa + xx) * 4 + c)]; };
                    const int sum = at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) + at(2 * x + 1, 2 * y + 1);
                    // Adding 2 before the division rounds halves up: texels 1, 2, 2, 1 sum to 6
                    // and give 2, where plain division would give 1.
                    EXPECT_EQ(here[static_cast<size_t>((y * w + x) * 4 + c)], (sum + 2) / 4);
                }
    }
}

TEST(MetalTexture, FormatsStoreTheirByteOrder)
{
    MetalKit kit;
    std::vector<std::string> lines;
    // Collects log lines in a local vector, so that refused calls can be counted.
    setLogSink([&](const std::string& l) { lines.push_back(l); });
    for (PixelFormat f : { PixelFormat::RGBA8Unorm, PixelFormat::BGRA8Unorm }) {
        SCOPED_TRACE(pixelFormatName(f));
        auto t = kit.texture(4, 2, f);
        // A red fill through a pipeline of the texture's format.
        auto commands = kit.queue->commandBuffer();
        RenderPassDescriptor pass;
        pass.colorAttachments[0].texture = t;
        // The previous content does not matter, because the quad overwrites every pixel.
        pass.colorAttachments[0].loadAction = LoadAction::DontCare;
        auto encoder = commands->renderCommandEncoder(pass);
        ColorUniforms u {};
        u.color[0] = 1;
        u.color[3] = 1;
        auto quad = fullQuad();
        encoder->setRenderPipelineState(kit.pipeline("test_vertex", "fragment_clear", f));
        encoder->setVertexBytes(quad.data(), quad.size() * sizeof(TestVertex), 0);
        encoder->setFragmentBytes(&u, sizeof u, 0);
        encoder->drawPrimitives(PrimitiveType::Triangle, 0, 6);
        encoder->endEncoding();
        commands->commit();
        const auto b = bytesOf(*t);
        // Opaque red is stored as 255, 0, 0, 255 in RGBA order and as 0, 0, 255, 255 in BGRA
        // order.
        const uint8_t expected[4] = { uint8_t(f == PixelFormat::BGRA8Unorm ? 0 : 255), 0,
            uint8_t(f == PixelFormat::BGRA8Unorm ? 255 : 0), 255 };
        for (size_t i = 0; i < b.size(); ++i) ASSERT_EQ(b[i], expected[i % 4]);
        // readTexel answers by channel, so the result is the same red for both formats.
        EXPECT_EQ(t->readTexel(0, 3, 1), (float4 { 1, 0, 0, 1 }));

        // Sub-region replace and read-back.
        const uint8_t patch[8] = { 1, 2, 3, 4, 5, 6, 7, 8 };
        // Region copies move raw bytes without exchanging channels, so the same patch must come
        // back unchanged in either format.
        EXPECT_TRUE(t->replaceRegion(Region::make2D(1, 1, 2, 1), 0, patch, 8));
        uint8_t back[8] {};
        EXPECT_TRUE(t->getBytes(back, 8, Region::make2D(1, 1, 2, 1), 0));
        EXPECT_EQ(0, std::memcmp(back, patch, 8));
        // Outside the texture: refused with a log line, nothing written.
        lines.clear();
        // Columns 3 and 4 are asked for, but the last column is 3. The read below fails for
        // another reason: level 1 does not exist in a texture without mips.
        EXPECT_FALSE(t->replaceRegion(Region::make2D(3, 1, 2, 1), 0, patch, 8));
        EXPECT_FALSE(t->getBytes(back, 8, Region::make2D(0, 0, 2, 1), 1));
        EXPECT_EQ(lines.size(), 2u);
    }
    // A pipeline of the other format is not drawn with.
    auto rgba = kit.texture(2, 2, PixelFormat::RGBA8Unorm);
    lines.clear();
    // The draw is refused as a whole and reported once, and the texture keeps the zeros it started
    // with.
    kit.draw(rgba, kit.pipeline("test_vertex", "test_count", PixelFormat::BGRA8Unorm), fullQuad());
    for (uint8_t v : bytesOf(*rgba)) EXPECT_EQ(v, 0);
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_EQ(kit.device->newTexture(TextureDescriptor::texture2D(PixelFormat::RGBA8Unorm, 0, 5, false)), nullptr);
    // The sink refers to the local vector, so it must be removed before the vector goes out of
    // scope.
    setLogSink(nullptr);
}

TEST(MetalPass, LoadActionsAndPipelineErrors)
{
    MetalKit kit;
    auto t = kit.texture(4, 4);
    std::mt19937 rng(2);
    fillRandom(*t, rng);
    const auto before = bytesOf(*t);
    // Runs a pass without any draw, so what the texture holds afterwards is the effect of the load
    // action alone.
    auto run = [&](LoadAction load) {
        auto commands = kit.queue->commandBuffer();
        RenderPassDescriptor pass;
        pass.colorAttachments[0].texture = t;
        pass.colorAttachments[0].loadAction = load;
        pass.colorAttachments[0].clearColor = { 0.2, 0.4, 0.6, 1.0 };
        commands->renderCommandEncoder(pass)->endEncoding();
        bool completed = false;
        // The handler refers to a local variable, so the wait below has to come before the lambda
        // returns.
        commands->addCompletedHandler([&](CommandBuffer&) { completed = true; });
        commands->commit();
        commands->waitUntilCompleted();
        EXPECT_TRUE(completed);
        EXPECT_EQ(commands->status(), CommandBufferStatus::Completed);
    };
    run(LoadAction::Load);
    EXPECT_EQ(bytesOf(*t), before);
    run(LoadAction::Clear);
    for (size_t i = 0; i < 64; i += 4) {
        // The clear colour 0.2 gives 0.2 * 255 = 51 for red, and 0.6 gives 153 for blue.
        EXPECT_EQ(bytesOf(*t)[i], 51);
        EXPECT_EQ(bytesOf(*t)[i + 2], 153);
    }

    struct Case {
        const char* vertex;
        const char* fragment;
        PixelFormat format;
    };
    // In turn: an unknown vertex function, a fragment function used as vertex function, the
    // reverse, and an invalid target format.
    for (Case c : { Case { "no_such_function", "fragment_clear", PixelFormat::RGBA8Unorm },
             Case { "fragment_clear", "fragment_clear", PixelFormat::RGBA8Unorm },
             Case { "vertex_tile", "vertex_tile", PixelFormat::RGBA8Unorm },
             Case { "vertex_tile", "fragment_clear", PixelFormat::Invalid } }) {
        RenderPipelineDescriptor d;
        // An unknown name is not reported here; the failure has to show when the pipeline is
        // created, with a null result and a message.
        d.vertexFunction = kit.library->newFunction(c.vertex);
        d.fragmentFunction = kit.library->newFunction(c.fragment);
        d.colorAttachments[0].pixelFormat = c.format;
        std::string error;
        EXPECT_EQ(kit.device->newRenderPipelineState(d, &error), nullptr);
        EXPECT_FALSE(error.empty());
    }
}

// The same scene of blended brush stamps, composition and mips on 1, 2 and 8
// threads gives the same bytes; the fast paths give the bytes of the shaders.
TEST(MetalRasterizer, OutputDoesNotDependOnThreadsOrFastPaths)
{
    struct Output {
        std::vector<uint8_t> layer, composite, mip;
    };
    // Builds the whole scene anew with its own device and seed. Random numbers are drawn on the
    // calling thread alone, so the thread count cannot change the scene itself.
    auto render = [](int threads, bool fast) {
        MetalKit kit({ threads, fast });
        const int S = 256;
        std::mt19937 rng(1234);
        auto brush = kit.texture(32, 32, PixelFormat::BGRA8Unorm, true);
        fillRandom(*brush, rng);
        brush->generateMipmaps(&kit.device->workers());
        auto layer = kit.texture(S, S);
        fillRandom(*layer, rng);
        // Centres reach beyond -1 and 1, so some stamps are cut by the border of the layer.
        std::uniform_real_distribution<float> pos(-1.1f, 1.1f), size(0.02f, 0.3f), angle(0, 6.3f), colour(0, 1);
        std::vector<BrushVertex> stamps;
        // Many stamps overlap and blending depends on their order, so the threads must keep the
        // order of submission at each pixel.
        for (int i = 0; i < 1500; ++i) {
            const float cx = pos(rng), cy = pos(rng), r = size(rng), t = angle(rng);
            const float a = colour(rng);
            // The colours are multiplied by their alpha, so no channel exceeds it. The order of
            // the random draws is part of the scene: an added or moved one changes all later
            // stamps.
            const float col[4] = { colour(rng) * a, colour(rng) * a, colour(rng) * a, a };
            const int modif = static_cast<int>(rng() % 4);
            appendBrushStamp(stamps, cx, cy, r, t, col, modif);
        }
        kit.drawBrushStamps(layer, brush, stamps);

        auto others = std::array { kit.texture(S, S), kit.texture(S, S), kit.texture(S, S) };
        for (auto& o : others) fillRandom(*o, rng);
        auto composite = kit.texture(S, S, PixelFormat::BGRA8Unorm, true);
        auto c2 = kit.queue->commandBuffer();
        RenderPassDescriptor cp;
        cp.colorAttachments[0].texture = composite;
        auto enc = c2->renderCommandEncoder(cp);
        auto quad = fullQuad();
        enc->setRenderPipelineState(kit.pipeline("test_vertex", "fragment_compose", PixelFormat::BGRA8Unorm));
        enc->setVertexBytes(quad.data(), quad.size() * sizeof(TestVertex), 0);
        enc->setFragmentTexture(layer, 0);
        for (int i = 0; i < 3; ++i) enc->setFragmentTexture(others[static_cast<size_t>(i)], i + 1);
        enc->setFragmentSamplerState(kit.sampler(SamplerAddressMode::Repeat, SamplerMinMagFilter::Linear, SamplerMipFilter::Linear), 0);
        enc->drawPrimitives(PrimitiveType::Triangle, 0, 6);
        enc->endEncoding();
        // The mips are made in the same command buffer after the render pass, so they must see the
        // finished composite.
        auto blit = c2->blitCommandEncoder();
        blit->generateMipmapsForTexture(composite);
        blit->endEncoding();
        c2->commit();
        // Level 3 is 32 pixels wide and depends on all the levels above it, so an error in an
        // earlier one is likely to carry through to it.
        return Output { bytesOf(*layer), bytesOf(*composite), bytesOf(*composite, 3) };
    };
    const Output one = render(1, true);
    // The last pair differs from the reference in both respects, with more threads and without the
    // fast paths.
    for (auto [threads, fast] : { std::pair { 2, true }, std::pair { 8, true }, std::pair { 8, false } }) {
        SCOPED_TRACE(testing::Message() << threads << " threads, fast paths " << fast);
        const Output other = render(threads, fast);
        EXPECT_TRUE(one.layer == other.layer);
        EXPECT_TRUE(one.composite == other.composite);
        EXPECT_TRUE(one.mip == other.mip);
    }
    // The stamps changed the layer (the scene is not trivially empty).
    MetalKit kit;
    std::mt19937 rng(1234);
    auto fresh = kit.texture(32, 32, PixelFormat::BGRA8Unorm, true);
    // Repeats the fills of the scene in the same order, brush first, so the layer gets its exact
    // starting bytes. Without this fill the layer would differ anyway, and the check below would
    // prove nothing.
    fillRandom(*fresh, rng);
    auto layer = kit.texture(256, 256);
    fillRandom(*layer, rng);
    EXPECT_FALSE(bytesOf(*layer) == one.layer);
}

// A thread held to one core gets one raster thread by default (taskset and
// cpusets, not the machine's core count); the variable still wins.
TEST(MetalDevice, DefaultThreadCountFollowsCpuAffinity)
{
    const char* saved = std::getenv("RODOZIDI_RASTER_THREADS");
    // Copied at once, because changing the environment may invalidate the pointer. Later the
    // pointer only tells whether the variable was set.
    const std::string savedValue = saved ? saved : "";
    unsetenv("RODOZIDI_RASTER_THREADS");
    int cores = 0, threads = 0, deviceThreads = 0;
    // sched_setaffinity with 0 changes the calling thread only, so a thread of its own leaves the
    // test runner's affinity as it was.
    std::thread pinned([&] {
        cpu_set_t set;
        CPU_ZERO(&set);
        ASSERT_EQ(sched_getaffinity(0, sizeof set, &set), 0);
        // Looks for the first core in the current mask, since core 0 may be excluded by a cpuset
        // and pinning to it would then fail.
        int first = 0;
        while (!CPU_ISSET(first, &set)) ++first;
        CPU_ZERO(&set);
        CPU_SET(first, &set);
        ASSERT_EQ(sched_setaffinity(0, sizeof set, &set), 0);
        cores = allowedCores();
        threads = defaultRasterThreads();
        deviceThreads = Device::create()->threadCount();
    });
    // Joining makes the thread's results visible here. If an assertion inside it fails, just the
    // lambda is left, and the counts still at 0 fail the checks below.
    pinned.join();
    EXPECT_EQ(cores, 1);
    EXPECT_EQ(threads, 1);
    EXPECT_EQ(deviceThreads, 1);
    setenv("RODOZIDI_RASTER_THREADS", "3", 1);
    EXPECT_EQ(defaultRasterThreads(), 3);
    // Puts the variable back as it was, and keeps unset apart from set but empty, so later tests
    // see the same environment.
    if (saved) setenv("RODOZIDI_RASTER_THREADS", savedValue.c_str(), 1);
    else unsetenv("RODOZIDI_RASTER_THREADS");
    EXPECT_GE(allowedCores(), 1);
}

} // namespace
} // namespace rodozidi::test
