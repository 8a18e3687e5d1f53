// The swipe overlay under real input: the pages follow a moving finger, the
// end of a touch sends one message by its travel and time, and a touch that
// began while the pages were blocked sends nothing at all.
#include "TipTestKit.h"

#include "help/SwipeOverlay.h"
#include "platform/Window.h"

namespace rodozidi::test {
namespace {

class RecordingNavigation final : public TipNavigation {
public:
    bool blocked { false };
    std::vector<double> shifts;
    std::vector<std::string> messages;
    std::vector<Point> taps;

    bool blockTipMove() const override { return blocked; }
    void setTipShift(double shift) override { shifts.push_back(shift); }
    void tipForward() override { messages.push_back("forward"); }
    void tipBack() override { messages.push_back("back"); }
    void tipStay() override { messages.push_back("stay"); }
    void tipTap(Point point) override
    {
        messages.push_back("tap");
        taps.push_back(point);
    }
};

class SwipeOverlayTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // Where the tablet's panel puts it.
        holder = View::make<View>(Rect { 50, 80, 600, 600 });
        overlay = View::make<SwipeOverlay>(Rect { 0, 0, 600, 600 });
        overlay->master = &navigation;
        holder->addSubview(overlay);
        window->rootView()->addSubview(holder);
    }
    Point at(double x, double y) const { return { 50 + x, 80 + y }; }
    // Down, moves spread over `seconds`, up.
    void stroke(Point from, Point to, double seconds)
    {
        script->mouseDown(from);
        for (int i = 1; i <= 4; ++i) {
            advance(seconds / 4);
            script->mouseMove({ from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4 });
        }
        script->mouseUp(to);
    }

    RecordingNavigation navigation;
    std::shared_ptr<View> holder;
    std::shared_ptr<SwipeOverlay> overlay;
};

TEST_F(SwipeOverlayTest, EachTouchEndsInOneMessage)
{
    struct Case {
        const char* what;
        Point from, to;
        double seconds;
        const char* message;
    };
    const Case cases[] = {
        { "quick 30-point flick left", { 300, 300 }, { 270, 300 }, 0.1, "forward" },
        { "the same, slowly", { 300, 300 }, { 270, 300 }, 0.4, "stay" },
        { "slow 250-point drag right", { 100, 300 }, { 350, 300 }, 2.0, "back" },
        { "quick tap at x 30", { 30, 300 }, { 30, 300 }, 0.05, "back" },
        { "quick tap at x 570", { 570, 300 }, { 570, 300 }, 0.05, "forward" },
        { "quick tap in the middle", { 300, 300 }, { 304, 302 }, 0.05, "tap" },
        { "quick 15-point touch", { 300, 300 }, { 315, 300 }, 0.05, "stay" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        navigation.messages.clear();
        navigation.shifts.clear();
        stroke(at(c.from.x, c.from.y), at(c.to.x, c.to.y), c.seconds);
        EXPECT_EQ(navigation.messages, (std::vector<std::string> { c.message }));
        // The pages followed the finger, positive to the right.
        ASSERT_FALSE(navigation.shifts.empty());
        EXPECT_NEAR(navigation.shifts.back(), c.to.x - c.from.x, 1e-6);
    }
    // The tap went on with its end point in the overlay's coordinates.
    ASSERT_EQ(navigation.taps.size(), 1u);
    EXPECT_NEAR(navigation.taps[0].x, 304, 1e-6);
    EXPECT_NEAR(navigation.taps[0].y, 302, 1e-6);
}

TEST_F(SwipeOverlayTest, ATouchBegunWhileBlockedSendsNothingEvenAfterTheBlockEnds)
{
    navigation.blocked = true;
    script->mouseDown(at(400, 300));
    navigation.blocked = false;
    advance(0.05);
    script->mouseMove(at(200, 300));
    script->mouseUp(at(100, 300));
    EXPECT_TRUE(navigation.messages.empty());
    EXPECT_TRUE(navigation.shifts.empty());
    // A touch that begins unblocked is heard through a block that starts during it.
    script->mouseDown(at(400, 300));
    navigation.blocked = true;
    script->mouseMove(at(100, 300));
    script->mouseUp(at(100, 300));
    EXPECT_EQ(navigation.messages, (std::vector<std::string> { "forward" }));
}

} // namespace
} // namespace rodozidi::test
