// The stamp operation and the transformation pass in detail: spacing, the
// first stamp, colour classes, mirror handedness, incomplete class lists and
// the wrap of a point on the cell edge.
#include "RenderTestKit.h"

#include "pen/HueShift.h"

#include <cmath>

using namespace rodozidi;
using namespace rodozidi::test;

namespace {

// These tests feed single samples to the renderer and inspect what it hands to a recording
// backend: the number of draws, their colours and their clip vertices. SetUp fixes the brush
// properties, so the spacing is known, and starts with an empty list of draws. The renderer keeps
// the last dot and the first-dot flag from sample to sample, so the order of stamp() calls matters
// until resetStroke() begins a new stroke. The list of draws grows until a test clears it.
class Stamping : public ::testing::Test {
protected:
    void SetUp() override
    {
        rig = std::make_unique<Recorded>();
        // The renderer holds a plain pointer into the rig, so the pen lives just as long as the
        // rig does.
        rig->r().pen = &rig->master.pen;
        rig->r().dynscalefactor = 1;
        rig->view->properties().brushDensityAct = 1;
        rig->view->properties().brushAlphaCorrectAct = 1;
        rig->view->properties().brushAlphaDensityCorrect = 1;
        rig->view->properties().internalBrushType = 0;
        rig->view->createBrushSize(0.25, 0.5);
        rig->r().resetStroke();
        // Cleared last, so that draws made during the setup do not count in a test.
        rig->backend->draws.clear();
    }
    // One sample of a live stroke; size 1.8 gives the spacing A = 1.
    void stamp(float x, float y, double size = 1.8, int classes = 1)
    {
        std::uint64_t count = 0;
        rig->r().drawASingelColoredPointPrec(false, 0, 0, 1, 1, classes, 0, false, size, nullptr, x, y, 0, count,
            false, false);
    }
    std::unique_ptr<Recorded> rig;
};

TEST_F(Stamping, StampsAdvanceByTheSpacingAndAQuarterOfFarSamples)
{
    stamp(0, 0);
    EXPECT_EQ(rig->backend->draws.size(), 1u) << "the particle brush draws its first stamp on the sample";
    stamp(10, 0);
    EXPECT_FLOAT_EQ(rig->r().oldDotX, 2.5f) << "10 A away: a quarter of the way";
    EXPECT_EQ(rig->backend->draws.size(), 2u);
    // Distances run from the last stamp, not from the last sample. From 2.5 the sample at 3 is 0.5
    // away and is dropped without moving oldDotX, so 3.5 is then exactly 1 away.
    stamp(3.0f, 0);
    EXPECT_FLOAT_EQ(rig->r().oldDotX, 2.5f) << "closer than A: nothing";
    EXPECT_EQ(rig->backend->draws.size(), 2u);
    stamp(3.5f, 0);
    EXPECT_FLOAT_EQ(rig->r().oldDotX, 3.5f) << "exactly A away: on the sample";
    EXPECT_EQ(rig->backend->draws.size(), 3u);
}

TEST_F(Stamping, ImageBrushesSkipTheFirstStampAndTinySpacingsStopTheFirstFour)
{
    rig->view->properties().internalBrushType = 3;
    stamp(0, 0);
    EXPECT_TRUE(rig->backend->draws.empty());
    // The skipped stamp still uses up the first dot, which is why the next sample draws.
    EXPECT_FALSE(rig->r().firstDot);
    stamp(5, 0);
    EXPECT_EQ(rig->backend->draws.size(), 1u);

    // A < 0.01: brush 3 draws nothing at all, brush 4 still draws.
    rig->r().resetStroke();
    rig->backend->draws.clear();
    stamp(0, 0, 1e-5);
    stamp(5, 0, 1e-5);
    EXPECT_TRUE(rig->backend->draws.empty());
    EXPECT_TRUE(rig->r().firstDot);
    // No reset is needed here: brush 3 left firstDot set, so brush 4 skips its first sample and
    // draws on the second, one draw in all.
    rig->view->properties().internalBrushType = 4;
    stamp(0, 0, 1e-5);
    stamp(5, 0, 1e-5);
    EXPECT_EQ(rig->backend->draws.size(), 1u);
}

TEST_F(Stamping, LoopIndexAndShiftIndexPickTheClass)
{
    // Four identities put all copies on one spot, so only the loop index can tell the draws apart.
    rig->sym().transformations.assign(4, AffineTransform {});
    rig->ctrs.shiftindex = 1;
    stamp(50, 50, 1.8, 4);
    ASSERT_EQ(rig->backend->draws.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const float* c = rig->backend->draws[static_cast<size_t>(i)].colour;
        // The recorded colour is premultiplied; dividing by alpha restores the plain colour before
        // its hue is taken.
        const RGBA colour { c[0] / c[3], c[1] / c[3], c[2] / c[3], 1 };
        const int cls = (i + 1) % 4;
        const double hue = toHSBA(colour).h;
        // Hue is a circle: 0.99 against class 0 is 0.01 away, not 0.99.
        EXPECT_NEAR(std::min(std::abs(hue - cls / 4.0), 1 - std::abs(hue - cls / 4.0)), 0, 0.01) << "loop index " << i;
    }
    // A list that is no whole multiple of the class count draws its whole multiples only.
    rig->sym().transformations.assign(5, AffineTransform {});
    rig->backend->draws.clear();
    // The sample moves on by 10, because one repeated at (50, 50) would be closer than the spacing
    // and draw nothing whatever the list. Five entries hold one whole set of four; the three
    // entries below hold none.
    stamp(60, 50, 1.8, 4);
    EXPECT_EQ(rig->backend->draws.size(), 4u);
    rig->sym().transformations.assign(3, AffineTransform {});
    rig->backend->draws.clear();
    stamp(70, 50, 1.8, 4);
    EXPECT_TRUE(rig->backend->draws.empty());
}

double handedness(const std::vector<float>& v)
{
    // Corners (0, 0), (1, 0), (0, 1) are vertices 1, 2 and 3.
    const double ux = v[2] - v[0], uy = v[3] - v[1], wx = v[4] - v[0], wy = v[5] - v[1];
    // The cross product of two edges, whose sign tells the winding. The corners above give 1 * 1 -
    // 0 * 0 = 1; with x negated they give -1.
    return ux * wy - uy * wx;
}

TEST_F(Stamping, MirroredCopiesShowTheBrushWithTheOtherHand)
{
    rig->sym().transformations = { AffineTransform {}, AffineTransform { -1, 0, 0, 1, 0, 0 } };
    stamp(50, 60);
    ASSERT_EQ(rig->backend->draws.size(), 2u);
    const double identity = handedness(rig->backend->draws[0].clip);
    const double mirrored = handedness(rig->backend->draws[1].clip);
    // Only opposite signs make the product negative, so the test does not depend on which way up
    // clip space is.
    EXPECT_LT(identity * mirrored, 0);
}

TEST_F(Stamping, APointOnTheCellEdgeWrapsToTheOppositeEdge)
{
    // The quad centre (vertices 1 and 6 lie opposite it) of the first translate.
    auto centre = [&](float x) {
        // A fresh stroke puts the first stamp right on the sample; otherwise the second call would
        // be spaced from the first one's dot.
        rig->r().resetStroke();
        rig->backend->draws.clear();
        stamp(x, 100);
        const auto& v = rig->backend->draws.at(0).clip;
        return std::pair { (v[0] + v[10]) / 2, (v[1] + v[11]) / 2 };
    };
    const auto onEdge = centre(256), inside = centre(0);
    EXPECT_FLOAT_EQ(onEdge.first, inside.first);
    EXPECT_FLOAT_EQ(onEdge.second, inside.second);
}

TEST_F(Stamping, ASingleDotTriplesItsOpacity)
{
    rig->ctrs.changeAlpha(0.3f);
    rig->view->beginStroke(false);
    rig->backend->draws.clear();
    // Four equal points make the curve a single dot. The two calls differ only in the last
    // argument, which turns the tripling on.
    rig->view->renderLineFromPointCoalExp({ 50, 50 }, { 50, 50 }, { 50, 50 }, { 50, 50 }, true, false);
    ASSERT_FALSE(rig->backend->draws.empty());
    const float plain = rig->backend->draws.front().colour[3];
    rig->view->beginStroke(false);
    rig->backend->draws.clear();
    rig->view->renderLineFromPointCoalExp({ 50, 50 }, { 50, 50 }, { 50, 50 }, { 50, 50 }, true, true);
    ASSERT_FALSE(rig->backend->draws.empty());
    EXPECT_NEAR(rig->backend->draws.front().colour[3], 3 * plain, 1e-5);
    // The tripled value must stay below 1, or a limit at full opacity could hide the factor.
    EXPECT_LT(3 * plain, 1);
}

} // namespace
