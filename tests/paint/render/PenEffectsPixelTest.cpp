// Glow, eraser, the opacity chain, layers and local symmetry as they show on
// a layer read back from each engine.
#include "RenderTestKit.h"

#include "paint/render/BrushTextures.h"

#include <cmath>
#include <numbers>

using namespace rodozidi;
using namespace rodozidi::test;

namespace {

class PenEffectsPixels : public ::testing::TestWithParam<EngineKind> {};

INSTANTIATE_TEST_SUITE_P(Engines, PenEffectsPixels, ::testing::Values(EngineKind::Metal, EngineKind::Legacy),
    engineName);

// Neighbouring points are 30 apart, so the pixels tested at x = 115 lie midway between two of
// them, in the middle of the stroke.
const std::vector<Point> kLine { { 40, 128 }, { 70, 128 }, { 100, 128 }, { 130, 128 }, { 160, 128 }, { 190, 128 } };

TEST_P(PenEffectsPixels, GlowAddsWhereNormalPaintCovers)
{
    EngineRig rig(GetParam());
    ASSERT_TRUE(rig.ok);
    rig.group(0);
    rig.ctrs.setColorR(0, 0, 1);
    rig.stroke(kLine);
    const Picture blue = rig.layer(0);
    ASSERT_GT(blue.at(115, 128, 2), 150);

    rig.ctrs.setColorR(1, 0, 0);
    // At 0.6 normal paint leaves some of the blue showing, so the last check asks for a drop of 20
    // and not for blue to vanish.
    rig.ctrs.changeAlpha(0.6f);
    rig.view->properties().glow = true;
    rig.stroke(kLine);
    const Picture glowed = rig.layer(0);
    EXPECT_NEAR(glowed.at(115, 128, 2), blue.at(115, 128, 2), 3) << "glow keeps what is below";
    EXPECT_GT(glowed.at(115, 128, 0), 30) << "and adds its own colour";

    rig.view->properties().glow = false;
    // The same pen draws the same line on top of the glowed layer; only the glow switch sets this
    // pass apart from the one before.
    rig.stroke(kLine);
    const Picture covered = rig.layer(0);
    EXPECT_LT(covered.at(115, 128, 2), blue.at(115, 128, 2) - 20) << "normal paint covers what is below";
}

TEST_P(PenEffectsPixels, EraserClearsTheStroke)
{
    EngineRig rig(GetParam());
    ASSERT_TRUE(rig.ok);
    rig.group(0);
    rig.stroke(kLine);
    // A second line, 72 pixels further down, serves as the control that the eraser must not reach.
    std::vector<Point> other = kLine;
    for (Point& q : other)
        q.y = 200;
    rig.stroke(other);
    ASSERT_GT(rig.layer(0).alpha(115, 128), 200);
    // A hard nib: its centre takes the whole pen opacity off.
    rig.ctrs.changeBlur(0);
    rig.view->properties().eraseMode = true;
    rig.stroke(kLine);
    const Picture erased = rig.layer(0);
    EXPECT_LT(erased.alpha(115, 128), 3);
    EXPECT_LT(erased.at(115, 128, 0), 3);
    EXPECT_GT(erased.alpha(115, 200), 200) << "beyond the eraser nothing changed";
}

// One stamp of the particle brush: its centre carries the pen opacity as
// the spacing and the opacity correction turn it into the stamp's alpha.
TEST_P(PenEffectsPixels, OpacityChainGivesTheCentreAlpha)
{
    EngineRig rig(GetParam());
    ASSERT_TRUE(rig.ok);
    rig.group(0);
    rig.ctrs.changeBlur(0);
    rig.ctrs.changeAlpha(0.5f);
    rig.dot({ 128.3, 128.3 });
    const Picture layer = rig.layer(0);

    const double size = rig.ctrs.size;
    const double s = size * 1.1 / 1.5;
    const double dyn = std::min<double>(rig.master.pen.dynamicSize(), 20);
    const double A = std::sqrt(static_cast<float>(s * dyn * 5)) / 3;
    const double a = rig.master.pen.mixDynamicAlpha(rig.ctrs.alp);
    // This maps 0 to 0.0002 and 1 to 1 and lowers what lies between: a = 0.25 gives 0.125 * 0.9998
    // + 0.0002, about 0.1252.
    const double a1 = std::sqrt(a * a * a) * 0.9998 + 0.0002;
    // With s = 2 and dyn = 10, A is 10 / 3 and the factor (A / s) * 0.7 is about 1.167, so a1 =
    // 0.1252 ends at 0.146, while a1 = 1 is cut to 1.
    const double expected = std::min(a1 * (A / s) * 0.7, 1.0);
    const auto brush = composeBrush(brushRow(0, 0), 0, bundleBrushImages());
    ASSERT_TRUE(brush);
    const int W = brush->image.width;
    // Offset 3 picks the alpha of the RGBA pixel in the middle of the brush, which scales the
    // expected opacity of the stamp below.
    const double centre = brush->image.pixels[(static_cast<size_t>(W / 2) * W + W / 2) * 4 + 3] / 255.0;
    ASSERT_GT(centre, 0.9);
    EXPECT_NEAR(layer.alpha(128, 128), 255 * expected * centre, 3);
    EXPECT_NEAR(layer.at(128, 128, 0), layer.alpha(128, 128), 1) << "premultiplied red";
    EXPECT_EQ(layer.at(128, 128, 1), 0);
}

TEST_P(PenEffectsPixels, AStrokeOnLayerOneLeavesTheOthersEmpty)
{
    EngineRig rig(GetParam());
    ASSERT_TRUE(rig.ok);
    rig.group(9);
    rig.master.selectedLayer = 1;
    rig.stroke(kLine);
    // The layer is chosen on the master, and this shows that the stroke carried the choice over to
    // the view.
    EXPECT_EQ(rig.view->layerNumber(), 1);
    EXPECT_FALSE(rig.layer(1).empty());
    EXPECT_TRUE(rig.layer(0).empty());
    EXPECT_TRUE(rig.layer(2).empty());
}

TEST_P(PenEffectsPixels, LocalSymmetryOfOrderThreeGivesThreeCopiesAndSixWithMirror)
{
    EngineRig rig(GetParam());
    ASSERT_TRUE(rig.ok);
    rig.group(0);
    rig.ctrs.changeBlur(0);
    auto& p = rig.view->properties();
    p.localSymMode = true;
    p.localSymN = 3;
    p.localSymSubN = 1;
    p.localSymPos = { 128, 128 };
    p.localSymPosSub = { 128, 128 };
    rig.dot({ 150, 70 });
    // blobs() does not wrap, so a copy cut by the edge would count twice. The dot lies about 62
    // from the centre, which keeps the centres of the copies between 66 and 190 on a side of 256.
    EXPECT_EQ(rig.layer(0).blobs(20), 3);

    // Without clearing, the earlier dots would be counted again.
    rig.clearPaint();
    p.localSymMir = true;
    rig.dot({ 150, 70 });
    EXPECT_EQ(rig.layer(0).blobs(20), 6);

    rig.clearPaint();
    p.localSymN = 1;
    p.localSymMir = false;
    rig.dot({ 150, 70 });
    EXPECT_EQ(rig.layer(0).blobs(20), 1);
}

} // namespace
