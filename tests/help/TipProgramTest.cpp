// The tips through the running program, as a person reaches them: the real
// program is started (tablet, then phone layout), its tip button is tapped,
// Next and close are tapped on the open carousel, and each step is written
// as a screenshot under the build folder. One start per layout.
#include "HelpProgram.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include <cstdlib>
#include <string>

namespace rodozidi::test {
namespace {

using help_program::findControl;
using help_program::HelpProgram;
using help_program::ShownControl;

// The panel's grey border crosses row y near x (the screenshots are one pixel a point).
bool greyBorderNear(const QImage& shot, int x, int y)
{
    for (int dx = -2; dx <= 2; ++dx) {
        const QColor c = shot.pixelColor(x + dx, y);
        if (c.red() > 120 && c.red() < 190 && std::abs(c.red() - c.green()) < 10 && std::abs(c.green() - c.blue()) < 10)
            return true;
    }
    return false;
}

class TipProgram : public ::testing::TestWithParam<bool> {};

TEST_P(TipProgram, TheTipButtonOpensTurnsAndClosesTheTips)
{
    ensureGuiApp();
    const bool phone = GetParam();
    const std::string layout = phone ? "phone" : "tablet";
    QTemporaryDir home;
    HelpProgram program(home.path().toStdString(), phone);

    const auto start = program.controls();
    const ShownControl* tip = findControl(start, "Tip.png");
    ASSERT_TRUE(tip) << "the tip button is on screen and reachable";
    EXPECT_TRUE(tip->enabled);
    const QImage before = program.screenshot(("program-" + layout + "-0-start.png"));

    // Open: the first page loads, the panel fades in over a second.
    ASSERT_TRUE(program.tap(tip, 2.0));
    const auto open = program.controls();
    const QImage opened = program.screenshot(("program-" + layout + "-1-open.png"));
    for (const char* label : { "Next.png", "Back.png", "CrossZ.png" })
        EXPECT_TRUE(findControl(open, label)) << label << " is on screen and reachable";
    if (const ShownControl* t = findControl(open, "Tip.png")) {
        EXPECT_EQ(t->state, "selected:1");
    }
    // The panel's left edge: on a tablet at x 50, on a phone scaled to the screen's edge.
    const int edgeX = phone ? 4 : 51, edgeY = phone ? 300 : 400;
    EXPECT_FALSE(greyBorderNear(before, edgeX, edgeY));
    EXPECT_TRUE(greyBorderNear(opened, edgeX, edgeY)) << "the panel is on screen";

    ASSERT_TRUE(program.tap(findControl(open, "Next.png"), 0.8));
    const QImage turned = program.screenshot(("program-" + layout + "-2-next.png"));
    EXPECT_FALSE(turned.isNull());

    ASSERT_TRUE(program.tap(findControl(program.controls(), "CrossZ.png"), 0.8));
    const auto closed = program.controls();
    EXPECT_FALSE(findControl(closed, "Next.png")) << "closed";
    if (const ShownControl* t = findControl(closed, "Tip.png")) {
        EXPECT_EQ(t->state, "selected:0");
    }
    const QImage after = program.screenshot(("program-" + layout + "-3-closed.png"));
    EXPECT_FALSE(greyBorderNear(after, edgeX, edgeY)) << "the panel has gone";

    program.quit();
    EXPECT_NE(program.settings().find("tipNumber=1"), std::string::npos) << "Next turned to tip 1 and kept it";
    EXPECT_EQ(program.log().find("nothing answers"), std::string::npos) << program.log();
}

INSTANTIATE_TEST_SUITE_P(Layouts, TipProgram, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Phone" : "Tablet"; });

} // namespace
} // namespace rodozidi::test
