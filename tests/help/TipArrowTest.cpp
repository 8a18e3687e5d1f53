// The tip arrow: where each row puts it by orientation and tool column,
// which rows open the column, the eased 25-tick glide, the pulse, and the
// fade on tips without an arrow. Phones point only at what their screen shows.
#include "TipTestKit.h"

#include "help/TipArrow.h"
#include "platform/ImageView.h"

#include <cmath>
#include <numbers>

namespace rodozidi::test {
namespace {

class TipArrowTest : public VirtualTimeTest {
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        ensureGuiApp();
    }
    // Where the container stands: its translation (the rotation leaves it alone).
    static Point placeOf(const View& container) { return { container.transform().tx, container.transform().ty }; }

    RecordingTipHost host;
    TipBundleScope scope { RODOZIDI_TEST_BUNDLE };
};

TEST_F(TipArrowTest, RowsPlaceTheArrowByOrientationAndToolColumn)
{
    struct Case {
        const char* what;
        int tip;
        bool portrait, proActive, proSelected;
        Point place;
        double angle;
        int columnOpenings;
    };
    constexpr double pi = std::numbers::pi;
    const Case cases[] = {
        { "landscape tip 0", 0, false, false, false, { 680, 90 }, 0, 0 },
        { "column shown: 640 is raised to 645", 0, false, true, true, { 645, 90 }, 0, 0 },
        { "portrait with the column: no limit", 0, true, true, true, { 640, 90 }, 0, 0 },
        { "Tip16 opens the column and heads left of it", 18, false, false, false, { 920, 60 }, 0, 1 },
        { "Tip16 with the column already open", 18, false, true, true, { 920, 60 }, 0, 0 },
        { "Tip04 opens the column", 6, false, false, false, { 920, 60 }, 0, 1 },
        { "portrait TipP01 opens it by its landscape row", 43, true, false, false, { 930, 470 }, -pi / 4, 1 },
        { "portrait Tip03 turns", 3, true, false, false, { 800, 460 }, -pi / 2, 0 },
        { "TipP11 at the far right", 53, false, false, false, { 860, 600 }, pi / 2, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingTipHost host;
        host.isPortrait = c.portrait;
        host.pro = c.proActive;
        host.proSelected = c.proSelected;
        TipArrow arrow(host, false);
        arrow.makeViews();
        ASSERT_NE(arrow.container(), nullptr);
        EXPECT_EQ(arrow.container()->superview(), host.wrapper.get());
        arrow.moveTipArrow(c.tip);
        EXPECT_EQ(host.proMenus, c.columnOpenings);
        const Point at = placeOf(*arrow.container());
        EXPECT_NEAR(at.x, c.place.x, 1e-9);
        EXPECT_NEAR(at.y, c.place.y, 1e-9);
        EXPECT_NEAR(std::atan2(arrow.container()->transform().b, arrow.container()->transform().a), c.angle, 1e-9);
        EXPECT_EQ(arrow.current(), arrow.target());
        // Direct placement fades in and then starts the pulse.
        advance(0.6);
        EXPECT_DOUBLE_EQ(arrow.container()->alpha(), 1);
        EXPECT_TRUE(arrow.timerRunning());
    }
}

TEST_F(TipArrowTest, AGlideTakesTwentyFiveTicksEasedInAndOut)
{
    TipArrow arrow(host, false);
    arrow.makeViews();
    arrow.moveTipArrow(0); // (680, 90), shown
    advance(0.6);
    arrow.stopAnimation(); // the ticks are stepped by hand below
    arrow.moveTipArrow(1); // (680, 490): a glide, as the arrow is visible
    EXPECT_EQ(arrow.target(), (TipArrow::Pose { 680, 490, 0 }));
    EXPECT_EQ(placeOf(*arrow.container()).y, 90) << "nothing moves before the first tick";
    std::vector<double> ys;
    for (int i = 0; i < 25; ++i) {
        arrow.moveBlinky();
        ys.push_back(placeOf(*arrow.container()).y);
    }
    // Eased: small first and last steps, the largest in the middle.
    EXPECT_LT(ys[0] - 90, 2.0);
    EXPECT_GT(ys[12] - ys[11], 20.0);
    EXPECT_LT(490 - ys[23], 2.0);
    for (std::size_t i = 1; i < ys.size(); ++i)
        EXPECT_GE(ys[i], ys[i - 1]);
    EXPECT_LT(ys[23], 490) << "not there after 24 ticks";
    EXPECT_NEAR(ys[24], 490, 1e-6) << "there after 25";
    EXPECT_GE(arrow.progress(), 1);
    EXPECT_EQ(arrow.current(), arrow.target());
    arrow.moveBlinky();
    EXPECT_NEAR(placeOf(*arrow.container()).y, 490, 1e-6);

    // The timer drives the same glide: 25 ticks of 1/30 s.
    arrow.startAnimation();
    arrow.moveTipArrow(3); // (700, 265)
    advance(24.5 / 30);
    EXPECT_LT(arrow.progress(), 1);
    advance(1.0 / 30);
    EXPECT_NEAR(placeOf(*arrow.container()).x, 700, 1e-6);
    EXPECT_NEAR(placeOf(*arrow.container()).y, 265, 1e-6);
}

TEST_F(TipArrowTest, ThePulseFollowsTheTimeSinceTheTimerStarted)
{
    TipArrow arrow(host, false);
    arrow.makeViews();
    arrow.startAnimation();
    const double start = clock->wallTime();
    advance(0.5);
    arrow.tick();
    const double t = clock->wallTime() - start;
    EXPECT_NEAR(arrow.icon()->alpha(), std::cos(3 * t) / 3 + 0.66, 1e-9);
}

TEST_F(TipArrowTest, TipsWithoutAnArrowFadeItOutAndStopTheTimer)
{
    TipArrow arrow(host, false);
    arrow.makeViews();
    arrow.moveTipArrow(0);
    advance(0.6);
    ASSERT_TRUE(arrow.timerRunning());
    arrow.moveTipArrow(2); // Tip02: no arrow
    advance(0.6);
    EXPECT_DOUBLE_EQ(arrow.container()->alpha(), 0);
    EXPECT_FALSE(arrow.timerRunning());
    // The next tip with an arrow places it directly, where its row says.
    arrow.moveTipArrow(3);
    EXPECT_EQ(placeOf(*arrow.container()), (Point { 700, 265 }));
    advance(0.6);
    EXPECT_DOUBLE_EQ(arrow.container()->alpha(), 1);
}

TEST_F(TipArrowTest, PhonesPointFromAboveAtAControlOnScreenAndLeaveTheirToolPanelAlone)
{
    TipArrow arrow(host, true);
    arrow.makeViews();
    ASSERT_NE(arrow.container(), nullptr);
    // Nothing the pages name is on screen: no arrow.
    for (int tip : { 0, 6, 18, 43 })
        arrow.moveTipArrow(tip);
    advance(1);
    EXPECT_EQ(host.proMenus, 0) << "the rows' column flag is the tablet's";
    EXPECT_DOUBLE_EQ(arrow.container()->alpha(), 0);
    EXPECT_FALSE(arrow.timerRunning());
    // The phone's tip 9 is "Tip08", about undo; its button in the toolbar.
    const Rect undo { 2, 624, 34, 34 };
    host.frames = { { HelpControl::UndoButton, undo } };
    arrow.moveTipArrow(9);
    advance(1);
    EXPECT_DOUBLE_EQ(arrow.container()->alpha(), 1);
    const Point head = arrow.container()->convertPoint({ 56, 30 }, nullptr);
    EXPECT_TRUE(undo.contains(head)) << head.x << "," << head.y;
    EXPECT_LT(arrow.container()->convertRect(arrow.container()->bounds(), nullptr).minY(), undo.minY())
        << "from above";
    EXPECT_EQ(host.proMenus, 0);
}

} // namespace
} // namespace rodozidi::test
