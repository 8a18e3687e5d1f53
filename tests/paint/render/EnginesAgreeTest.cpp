// Both engines draw the same drawing alike: one stroke, one dot and one
// eraser pass per engine, and the layers compared.
#include "RenderTestKit.h"

using namespace rodozidi;
using namespace rodozidi::test;

namespace {

// Paints one fixed drawing on the given engine and returns layer 0. The test runs it once per
// engine, smooths both pictures and compares them pixel by pixel. Group, blur, colour and eraser
// mode are set between the strokes, so their order is part of the drawing.
Picture draw(EngineKind kind)
{
    EngineRig rig(kind);
    if (!rig.ok)
        return {};
    rig.group(16);
    rig.ctrs.changeBlur(0.3f);
    rig.stroke(randomStroke(5, 10, 30, 220));
    rig.view->properties().brushType = 4;
    rig.ctrs.setColorR(0.2, 0.5, 1);
    rig.stroke(randomStroke(6, 8, 40, 200));
    rig.view->properties().eraseMode = true;
    rig.stroke({ { 20, 20 }, { 60, 60 }, { 100, 100 } });
    return rig.layer(0);
}

TEST(EnginesAgree, SameStrokesGiveTheSameLayer)
{
    const Picture metal = draw(EngineKind::Metal);
    const Picture gles = draw(EngineKind::Legacy);
    ASSERT_EQ(metal.side, 256);
    ASSERT_EQ(gles.side, 256);
    ASSERT_GT(metal.maxAlpha(), 100);
    const Picture a = metal.smoothed(), b = gles.smoothed();
    int bad = 0, covered = 0;
    double sum = 0;
    for (int y = 0; y < a.side; ++y)
        for (int x = 0; x < a.side; ++x) {
            // Pixels almost empty in both pictures are left out, as they would dilute the share
            // and the mean below.
            if (std::max(a.alpha(x, y), b.alpha(x, y)) < 8)
                continue;
            ++covered;
            float worst = 0;
            for (int c = 0; c < 4; ++c)
                worst = std::max(worst, std::abs(a.at(x, y, c) - b.at(x, y, c)));
            sum += worst;
            bad += worst > 24;
        }
    ASSERT_GT(covered, 1000);
    // Fewer than 1 in 100 covered pixels may differ by more than 24 in their worst channel.
    EXPECT_LT(double(bad) / covered, 0.01);
    EXPECT_LT(sum / covered, 4.0);
}

} // namespace
