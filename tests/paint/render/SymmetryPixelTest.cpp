// What a person sees on a layer read back from each engine: the drawing
// repeats under every symmetry of the group, copies take their colour class,
// stamps wrap across the cell edge.
#include "RenderTestKit.h"

#include "pen/HueShift.h"
#include "platform/core/Color.h"

#include <cmath>
#include <numbers>

using namespace rodozidi;
using namespace rodozidi::test;

namespace {


// Every test runs on both engine kinds: it picks a group, draws a stroke or a dot, and reads layer
// 0 back. The picture is then compared with itself under the maps in the engine's own
// transformation list, or under a map known to fit or not to fit the group. The group must be set
// before drawing, since the list and the cell vectors bas1 and bas2 used in the checks belong to
// the current group. Maps work in drawing units, so unitsPerPixel() links them to pixels.
class SymmetryPixels : public ::testing::TestWithParam<EngineKind> {};

INSTANTIATE_TEST_SUITE_P(Engines, SymmetryPixels, ::testing::Values(EngineKind::Metal, EngineKind::Legacy),
    engineName);

TEST_P(SymmetryPixels, P4LayerEqualsItselfTurnedByAQuarter)
{
    EngineRig rig(GetParam());
    ASSERT_TRUE(rig.ok);
    rig.group(9);
    ASSERT_EQ(rig.sym().bas1.x, 256);
    rig.stroke(randomStroke(7, 12, 20, 200));
    const Picture layer = rig.layer(0);
    ASSERT_GT(layer.maxAlpha(), 100);
    const int S = layer.side;
    // With a cell of 256 units on 256 pixels a quarter turn takes pixels exactly onto pixels, so
    // no resampling or smoothing is needed.
    ASSERT_EQ(S, 256);
    // Pixel (x, y) turned by 90 degrees about the origin, modulo the cell.
    int bad = 0, total = 0;
    for (int y = 0; y < S; ++y)
        for (int x = 0; x < S; ++x) {
            // The turn takes (x, y) to (-y, x). Pixel middles lie at half steps, so -y - 0.5 plus
            // one cell falls in column S - 1 - y: pixel (0, 0) goes to (255, 0).
            const int tx = S - 1 - y, ty = x;
            for (int c = 0; c < 4; ++c) {
                bad += std::abs(layer.at(x, y, c) - layer.at(tx, ty, c)) > 8;
                ++total;
            }
        }
    // Of 256 * 256 * 4 = 262144 channel values at most 524 may differ by more than 8.
    EXPECT_LT(double(bad) / total, 0.002) << bad << " of " << total << " channel values differ";
}

// The list's reflections hold, and a map that is not a symmetry of the group
// is seen to fail, so the check can tell the two apart.
TEST_P(SymmetryPixels, PmAndP4mMirrorTheirStrokes)
{
    EngineRig rig(GetParam());
    ASSERT_TRUE(rig.ok);
    for (int g : { 2, 10 }) {
        SCOPED_TRACE(g);
        rig.group(g);
        rig.stroke(randomStroke(11, 10, 30, 180));
        const Picture smooth = rig.layer(0).smoothed();
        const double u = rig.unitsPerPixel();
        int mirrors = 0;
        for (const AffineTransform& T : rig.sym().transformations) {
            // A negative determinant marks the entries that reverse orientation; turns and the
            // identity are left to the test of all entries.
            if (T.determinant() > 0)
                continue;
            ++mirrors;
            const Invariance inv = invariance(smooth, u, rig.sym().bas1, rig.sym().bas2, [&](Point q) { return T.apply(q); });
            EXPECT_LT(inv.badShare, 0.03);
            EXPECT_GT(inv.covered, 300);
        }
        // The count also shows that the loop above checked something: a list without reflections
        // would otherwise pass.
        EXPECT_EQ(mirrors, g == 2 ? 1 : 4);
        // A quarter turn is no symmetry of Pm; a turn by 30 degrees none of P4m.
        const double angle = g == 2 ? std::numbers::pi / 2 : std::numbers::pi / 6;
        const AffineTransform R = AffineTransform::makeRotation(angle);
        const Invariance wrong = invariance(smooth, u, rig.sym().bas1, rig.sym().bas2, [&](Point q) { return R.apply(q); });
        EXPECT_GT(wrong.badShare, 0.3);
    }
}

TEST_P(SymmetryPixels, EveryGroupIsInvariantUnderEveryEntryOfItsList)
{
    EngineRig rig(GetParam());
    ASSERT_TRUE(rig.ok);
    for (int g = 0; g <= 16; ++g) {
        SCOPED_TRACE(::testing::Message() << "group " << g);
        rig.group(g);
        // An empty list would skip the inner loop and let the group pass unchecked.
        ASSERT_FALSE(rig.sym().transformations.empty());
        rig.stroke(randomStroke(100 + g, 9, 20, 220));
        const Picture smooth = rig.layer(0).smoothed();
        ASSERT_GT(smooth.maxAlpha(), 40);
        const double u = rig.unitsPerPixel();
        for (size_t i = 0; i < rig.sym().transformations.size(); ++i) {
            const AffineTransform T = rig.sym().transformations[i];
            const Invariance inv = invariance(smooth, u, rig.sym().bas1, rig.sym().bas2, [&](Point q) { return T.apply(q); });
            EXPECT_LT(inv.badShare, 0.03) << "entry " << i;
            EXPECT_GT(inv.covered, 200) << "entry " << i;
        }
    }
}

// The unpremultiplied hue of a pixel, in turns.
double hueAt(const Picture& p, int x, int y)
{
    // Alpha must not be zero here, or the division has no usable result. The caller asserts an
    // alpha above 20 first.
    const double a = p.alpha(x, y);
    const RGBA c { p.at(x, y, 0) / a, p.at(x, y, 1) / a, p.at(x, y, 2) / a, 1 };
    return toHSBA(c).h;
}

// Both hues are expected within 0 to 1. Going the short way round, 0.98 and 0.01 are 0.03 apart,
// not 0.97.
double turnDistance(double a, double b)
{
    const double d = std::abs(a - b);
    return std::min(d, 1 - d);
}

TEST_P(SymmetryPixels, ColourVariantCopiesTakeTheHueOfTheirClass)
{
    EngineRig rig(GetParam());
    ASSERT_TRUE(rig.ok);
    rig.ctrs.changeBlur(0);
    // Variants with two, three and four colour classes, as the list offers them.
    std::vector<std::pair<int, int>> cases;
    std::vector<int> seenCounts;
    // Keeps the first group and variant found for each class count above one. The limit of three
    // is tested between groups only, so the last group may still add more than one case.
    for (int g = 0; g <= 16 && cases.size() < 3; ++g)
        for (int v = 1; v <= 3; ++v) {
            // The variant goes back to 0 before the group changes, so the previous pass's variant
            // is not in force during setGroup. The drawing loop below repeats the same order to
            // reach the same state.
            rig.sym().colorVar = 0;
            rig.sym().setGroup(g);
            rig.sym().setColorMode(v);
            const int n = rig.sym().numberOfColors();
            if (n > 1 && std::find(seenCounts.begin(), seenCounts.end(), n) == seenCounts.end()) {
                seenCounts.push_back(n);
                cases.push_back({ g, v });
            }
        }
    ASSERT_GE(cases.size(), 2u);
    for (auto [g, v] : cases) {
        for (int shift : { 0, 1 }) {
            SCOPED_TRACE(::testing::Message() << "group " << g << " variant " << v << " shift " << shift);
            rig.sym().colorVar = 0;
            rig.sym().setGroup(g);
            rig.sym().setColorMode(v);
            rig.clearPaint();
            const int n = rig.sym().numberOfColors();
            rig.ctrs.shiftindex = shift;
            // A generic point in drawing units; stroke input hands canvas points.
            const Point q { 61.3, 97.7 };
            rig.dot(q * rig.sym().rodozidiScale);
            const Picture layer = rig.layer(0);
            const double u = rig.unitsPerPixel();
            const auto& list = rig.sym().transformations;
            const Point b1 = rig.sym().bas1, b2 = rig.sym().bas2;
            int checked = 0;
            // Integer division drops the entries after the last whole set of classes: 10 entries
            // with 4 classes leave 8 to check.
            for (size_t i = 0; i < list.size() / n * n; ++i) {
                Point t = list[i].apply(q);
                // Its representative inside the layer.
                bool found = false;
                for (int k = -6; k <= 6 && !found; ++k)
                    for (int l = -6; l <= 6 && !found; ++l) {
                        const Point c = t + b1 * k + b2 * l;
                        // The first lattice translate at least 6 pixels inside every edge is
                        // taken, so the pixel read later is clear of the border. An entry with no
                        // such translate is skipped.
                        if (c.x > 6 * u && c.y > 6 * u && c.x < (layer.side - 6) * u && c.y < (layer.side - 6) * u) {
                            t = c;
                            found = true;
                        }
                    }
                if (!found)
                    continue;
                // Copies that land close to another copy would mix.
                bool crowded = false;
                for (size_t j = 0; j < list.size() && !crowded; ++j) {
                    if (j == i)
                        continue;
                    const Point o = list[j].apply(q);
                    for (int k = -6; k <= 6 && !crowded; ++k)
                        for (int l = -6; l <= 6 && !crowded; ++l) {
                            const Point c = o + b1 * k + b2 * l;
                            // Only a copy of another class can spoil the hue; a close neighbour of
                            // the same class has the same colour and does no harm.
                            crowded = std::hypot(c.x - t.x, c.y - t.y) < 14 * u && (j % n) != (i % n);
                        }
                }
                if (crowded)
                    continue;
                const int x = static_cast<int>(t.x / u), y = static_cast<int>(t.y / u);
                ASSERT_GT(layer.alpha(x, y), 20) << "no copy of entry " << i << " at " << x << "," << y;
                // Entry 5 of a list with 3 classes and shift 1 gives 5 % 3 = 2, then (2 + 1) % 3 =
                // 0, so hue 0 is expected.
                const int cls = static_cast<int>((i % n + shift) % n);
                EXPECT_LT(turnDistance(hueAt(layer, x, y), double(cls) / n), 0.03)
                    << "entry " << i << " class " << cls << " of " << n;
                ++checked;
            }
            // Entries may be skipped above, so this keeps the test from passing with hardly any
            // copy looked at.
            EXPECT_GE(checked, n);
        }
    }
}

TEST_P(SymmetryPixels, AStampAtTheCellEdgeWrapsToTheOppositeEdge)
{
    EngineRig rig(GetParam());
    ASSERT_TRUE(rig.ok);
    rig.group(0);
    ASSERT_EQ(rig.sym().bas1.x, 256);
    ASSERT_EQ(rig.sym().bas2.y, 256);
    // The dot is centred one unit from the left edge, so part of it falls at negative x. One cell
    // further on, x = -2 becomes 254, the column read below.
    rig.dot({ 1, 128 });
    const Picture layer = rig.layer(0);
    EXPECT_GT(layer.alpha(1, 128), 100);
    EXPECT_GT(layer.alpha(254, 128), 50) << "the part beyond the left edge shows at the right edge";
    // The wrapped part must stay at the edges: the middle of the cell, and the same column far
    // above the dot, remain empty.
    EXPECT_EQ(layer.alpha(128, 128), 0);
    EXPECT_EQ(layer.alpha(1, 10), 0);
}

} // namespace
