// Rosettes on a layer read back from each engine: the copies turn about the
// layer centre, and nothing lies beyond the rosette's disc unless square
// rosettes are on.
#include "RenderTestKit.h"

#include "symmetry/PlaneGroupLists.h"

#include <cmath>
#include <numbers>

using namespace rodozidi;
using namespace rodozidi::test;

namespace {


// Each test runs once per engine kind: it draws a stroke through an EngineRig, reads layer 0 back
// as a Picture and counts the pixels that break the expected symmetry or extent. rosette() must
// run before each stroke, as it switches the engine to the wanted rosette and empties the paint.
// Both tests measure from the point (256, 256) and convert between units and pixels with
// unitsPerPixel().
class RosettePixels : public ::testing::TestWithParam<EngineKind> {};

INSTANTIATE_TEST_SUITE_P(Engines, RosettePixels, ::testing::Values(EngineKind::Metal, EngineKind::Legacy),
    engineName);

// The order and mirror fields are set before setGroup, and group is no longer kGroupRosette when
// that call comes, even if the previous case left a rosette behind.
void rosette(EngineRig& rig, int n, bool mirrors)
{
    SymmetryEngine& sym = rig.sym();
    sym.rosetteMode = true;
    sym.rosetteN = n;
    sym.rosetteMir = mirrors;
    sym.group = kGroupNone;
    sym.setGroup(kGroupRosette);
    rig.clearPaint();
}

TEST_P(RosettePixels, RosetteIsInvariantUnderItsTurnAboutTheLayerCentre)
{
    EngineRig rig(GetParam());
    ASSERT_TRUE(rig.ok);
    for (auto [n, mirrors] : { std::pair { 5, true }, std::pair { 3, false }, std::pair { 8, true } }) {
        SCOPED_TRACE(::testing::Message() << "order " << n << (mirrors ? " with" : " without") << " mirrors");
        rosette(rig, n, mirrors);
        ASSERT_EQ(rig.sym().expand, 1.0);
        // Mirrors double the list: order 5 with mirrors has 10 entries, order 3 without has 3.
        ASSERT_EQ(rig.sym().transformationCount(), mirrors ? 2 * n : n);
        // Rosette samples are taken about the centre.
        rig.stroke(randomStroke(30 + n, 10, -150, 150));
        const Picture smooth = rig.layer(0).smoothed();
        ASSERT_GT(smooth.maxAlpha(), 40);
        const double u = rig.unitsPerPixel();
        const Point centre { 256, 256 };
        // These stand in the place of the cell vectors. A rosette has no lattice, so the periods
        // are made far longer than the layer.
        const Point far1 { 1e6, 0 }, far2 { 0, 1e6 };
        for (int k = 1; k < n; ++k) {
            const AffineTransform R = AffineTransform::makeRotation(2 * std::numbers::pi * k / n);
            const Invariance inv = invariance(smooth, u, far1, far2, [&](Point q) { return centre + R.apply(q - centre); });
            EXPECT_LT(inv.badShare, 0.03) << "turn " << k;
            // Without enough covered samples a nearly empty layer would pass the share test.
            EXPECT_GT(inv.covered, 200);
        }
        // Not by half of it: the check sees a turn that is no symmetry.
        const AffineTransform half = AffineTransform::makeRotation(std::numbers::pi / n);
        const Invariance wrong = invariance(smooth, u, far1, far2, [&](Point q) { return centre + half.apply(q - centre); });
        EXPECT_GT(wrong.badShare, 0.3);
    }
}

TEST_P(RosettePixels, NothingBeyondTheDiscUnlessSquareRosettes)
{
    EngineRig rig(GetParam());
    ASSERT_TRUE(rig.ok);
    rig.ctrs.changeBlur(0);
    const std::vector<Point> outward { { 0, 0 }, { 60, 50 }, { 120, 100 }, { 180, 150 }, { 240, 200 }, { 250, 250 } };
    // About 223.6 units. The stroke's fourth point (180, 150) is already 234 out, so the stroke
    // does cross the rim.
    const double radius = std::sqrt(50000.0);
    for (bool square : { false, true }) {
        SCOPED_TRACE(square ? "square rosettes" : "disc");
        rig.sym().squareRosettes = square;
        rosette(rig, 6, true);
        rig.stroke(outward);
        const Picture layer = rig.layer(0);
        const double u = rig.unitsPerPixel();
        const double margin = 12; // pixels: half a stamp and the filter
        int outside = 0;
        for (int y = 0; y < layer.side; ++y)
            for (int x = 0; x < layer.side; ++x) {
                // The distance from the centre to the middle of the pixel, in pixels. With 2 units
                // per pixel the limit below is 223.6 / 2 + 12, about 124.
                const double r = std::hypot((x + 0.5) * u - 256, (y + 0.5) * u - 256) / u;
                if (r > radius / u + margin && layer.alpha(x, y) > 0)
                    ++outside;
            }
        if (square)
            EXPECT_GT(outside, 100);
        else
            EXPECT_EQ(outside, 0);
        EXPECT_GT(layer.alpha(128 + 20, 128 + 17), 0) << "inside the disc the stroke shows";
    }
}

} // namespace
