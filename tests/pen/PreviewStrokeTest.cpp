/*
 * Checks the calculations behind the small preview stroke of the brush. A fixed table of points is
 * walked segment by segment; size and density decide how many stamps a segment gets, and further
 * functions give texture size, colour, angle and corners of each stamp.
 */
#include "pen/PreviewStroke.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace rodozidi {
namespace {

using namespace PreviewStroke;

TEST(PreviewStrokeTable, HasOneZeroLengthSegment)
{
    ASSERT_EQ(table().size(), 122u);
    int zero = 0;
    for (int k = 0; k < kSegmentCount; ++k)
        zero += point(k) == point(k + 1);
    // The repeated point has no length or direction of its own, so code that divides by segment
    // length must allow for it.
    EXPECT_EQ(zero, 1);
    EXPECT_EQ(point(70), point(71));
    EXPECT_NEAR(point(0).x, 30.8, 1e-12);
    EXPECT_NEAR(point(0).y, 68, 1e-12);
    EXPECT_NEAR(backBufferPoint(point(0)).x, 91.6, 1e-12);
    EXPECT_NEAR(backBufferPoint(point(121)).y, 146.8, 1e-12);
}

TEST(PreviewStrokeTable, StampCountsFollowLengthSizeAndDensity)
{
    struct Case {
        Point a, b;
        float mysize, density;
        int expected;
    };
    // Spacing is three times the size, and density multiplies the rounded count: ceil(5 / 0.75) =
    // 7, times 4 is 28. For 300 / 0.06 = 5000 the cap of 100 applies.
    const Case cases[] = {
        { { 0, 0 }, { 3, 4 }, 0.25f, 1, 7 }, // ceil(5 / 0.75)
        { { 0, 0 }, { 3, 4 }, 0.25f, 4, 28 },
        { { 0, 0 }, { 0, 0 }, 0.25f, 1, 1 }, // a zero-length segment still stamps
        { { 0, 0 }, { 0, 0 }, 0.25f, 5, 5 },
        { { 0, 0 }, { 300, 0 }, 0.02f, 1, 100 }, // at most 100
        { { 0, 0 }, { 300, 0 }, 0.02f, 5, 100 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(stampCount(c.a, c.b, c.mysize, c.density), c.expected);
}

TEST(PreviewStrokeTable, TextureHalvesForSmallBrushes)
{
    struct Case {
        float mysize;
        int width, factor;
    };
    // Width times factor stays 256 in each row, so what the smaller texture loses is made up by
    // the factor.
    const Case cases[] = { { 1.44f, 256, 1 }, { 0.5f, 256, 1 }, { 0.25f, 128, 2 }, { 0.2f, 64, 4 },
                           { 0.05f, 16, 16 }, { 0.02f, 8, 32 } };
    for (const Case& c : cases) {
        const TextureSize t = textureSize(128, 128, c.mysize);
        EXPECT_EQ(t.width, c.width) << c.mysize;
        EXPECT_EQ(t.factor, c.factor) << c.mysize;
        EXPECT_EQ(t.pointSize(), c.width / 2);
    }
    // Below 0.02 of the pattern scale the brush is drawn at 0.02.
    EXPECT_EQ(brushScale(0.01f, 1), 0.02f);
    EXPECT_EQ(brushScale(0.5f, 2), 0.25f);
}

TEST(PreviewStrokeTable, BlackIsGreyAndGlowLiftsTheOpacity)
{
    // The channels are already multiplied by alpha: 0.05 is a grey of 0.1 at opacity 0.5.
    const StampColour black = stampColour(0, 0, 0, 0.5f, false);
    EXPECT_FLOAT_EQ(black.r, 0.05f);
    EXPECT_FLOAT_EQ(black.a, 0.5f);
    const StampColour glow = stampColour(1, 0, 0, 0.5f, true);
    EXPECT_NEAR(glow.a, 0.565f, 1e-6);
    EXPECT_NEAR(glow.r, 0.565f, 1e-6);
    EXPECT_FLOAT_EQ(glow.g, 0);
}

TEST(PreviewStrokeTable, RateLimitDropsRequestsCloseToTheLast)
{
    EXPECT_TRUE(rateLimited(10.0, 10.03));
    EXPECT_FALSE(rateLimited(10.0, 10.06));
    EXPECT_TRUE(rateLimited(10.03, 10.0)); // either direction
}

TEST(PreviewStrokeTable, StampQuadIsASquareWithItsDiagonalThePointSize)
{
    // The point size is the diagonal, so a 64 point stamp has sides of about 45.3. Corners 1 and 2
    // span the other diagonal.
    const auto q = stampQuad(100, 50, 64, std::numbers::pi / 4);
    // Corner (0,0) lies in direction theta, corner (1,1) opposite.
    EXPECT_NEAR(q[0].x - 100, 32 * std::cos(std::numbers::pi / 4), 1e-4);
    EXPECT_NEAR(q[5].y - 50, -32 * std::sin(std::numbers::pi / 4), 1e-4);
    EXPECT_NEAR(std::hypot(q[0].x - q[5].x, q[0].y - q[5].y), 64, 1e-4);
    EXPECT_NEAR(std::hypot(q[1].x - q[2].x, q[1].y - q[2].y), 64, 1e-4);
    // Brushes 1 and 2 turn with the segment; the nibs keep theirs.
    EXPECT_NEAR(stampAngle(1.0, brush(1)), 1.0 - std::numbers::pi / 4, 1e-9);
    EXPECT_NEAR(stampAngle(1.0, brush(4)), std::numbers::pi / 4 + 0.61086524, 1e-6);
    EXPECT_TRUE(brush(0).pointSprite);
    EXPECT_FALSE(brush(11).pointSprite);
    EXPECT_EQ(brush(11).soft, "qParticle2.png");
}

} // namespace
} // namespace rodozidi
