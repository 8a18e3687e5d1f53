/*
 * Checks how one-finger gestures in the book become page turns, first as a bare rule and then
 * through the view. The rule test feeds swipeRule distances, durations and start points. The touch
 * tests send begin, move and end touches to an ExplanationSwiper whose master is a recorder, then
 * read the recorder's two lists: shifts reported during the move and messages sent at the end.
 * Time passes through advance() between touches, which gives a gesture its duration.
 */
#include "BookTestKit.h"

#include "book/BookNavigation.h"
#include "book/ExplanationSwiper.h"
#include "support/ViewTouches.h"
#include "platform/core/Clock.h"

#include <vector>

namespace rodozidi::test {
namespace {

TEST(SwipeRule, FirstMatchingRuleDecides)
{
    struct Case {
        double dx, duration, startX;
        SwipeMessage expected;
        const char* why;
    };
    // Rows with 200, 20, 50, 500 and 0.5 s sit exactly on a limit, and those limits are strict.
    // With a width of 550 the edge zones are x below 50 and x above 500. A move of 20 points or
    // less is a tap, so {15, 0.1, 520} is judged by its start at the right edge and not by its
    // direction.
    const Case cases[] = {
        { 201, 3.0, 275, SwipeMessage::Back, "a long swipe right turns back however slow" },
        { 200, 0.1, 275, SwipeMessage::Back, "200 is not long: the short rule turns back" },
        { -201, 3.0, 275, SwipeMessage::Forward, "a long swipe left turns forward however slow" },
        { -100, 0.49, 275, SwipeMessage::Forward, "a quick short swipe left" },
        { -100, 0.5, 275, SwipeMessage::Stay, "a short swipe of half a second stays" },
        { 21, 0.2, 275, SwipeMessage::Back, "a quick short swipe right" },
        { 20, 0.2, 275, SwipeMessage::Stay, "20 points is a tap" },
        { 0, 0.1, 30, SwipeMessage::Back, "a tap near the left edge" },
        { 0, 0.1, 50, SwipeMessage::Stay, "the left edge is strict" },
        { 0, 0.1, 520, SwipeMessage::Forward, "a tap near the right edge" },
        { 0, 0.1, 500, SwipeMessage::Stay, "the right edge is strict" },
        { 0, 0.1, 275, SwipeMessage::Stay, "a tap in the middle" },
        { 0, 0.5, 30, SwipeMessage::Stay, "a long press at the edge stays" },
        { 15, 0.1, 520, SwipeMessage::Forward, "a small move near the right edge is a tap there" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(swipeRule(c.dx, c.duration, c.startX, 550), c.expected) << c.why;
}

class RecordingNavigation : public BookNavigation {
public:
    // Stands for the master's veto: while it is set, the swiper is expected to send nothing.
    bool blockTipMove() const override { return blocked; }
    void setTipShift(double shift) override { shifts.push_back(shift); }
    void tipBack() override { messages.push_back("back"); }
    void tipForward() override { messages.push_back("forward"); }
    void tipStay() override { messages.push_back("stay"); }
    bool blocked { false };
    std::vector<double> shifts;
    std::vector<std::string> messages;
};

class SwiperTouchTest : public BookTest {
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        strip = View::make<ExplanationSwiper>(Rect { 0, 0, 550, 768 });
        strip->setMaster(master);
    }
    // A one-finger gesture from x0 to x1 that takes `seconds`.
    void gesture(double x0, double x1, double seconds)
    {
        ViewTouches::begin(*strip, { x0, 300 });
        advance(seconds / 2);
        // The midpoint move yields half the distance as a shift: from 100 to 400 it touches 250,
        // so 150 is reported.
        ViewTouches::moveTo(*strip, { (x0 + x1) / 2, 300 });
        advance(seconds / 2);
        ViewTouches::end(*strip, { x1, 300 });
    }
    std::shared_ptr<RecordingNavigation> master = std::make_shared<RecordingNavigation>();
    std::shared_ptr<ExplanationSwiper> strip;
};

TEST_F(SwiperTouchTest, GesturesSendTheirMessagesToTheMaster)
{
    gesture(100, 400, 5);
    gesture(400, 300, 0.2);
    gesture(400, 300, 0.8);
    gesture(30, 30, 0.1);
    gesture(520, 520, 0.1);
    gesture(275, 275, 0.1);
    gesture(30, 30, 0.6);
    EXPECT_EQ(master->messages,
              (std::vector<std::string> { "back", "forward", "stay", "back", "forward", "stay", "stay" }));
    EXPECT_DOUBLE_EQ(master->shifts.front(), 150) << "the move reports the distance so far";
}

TEST_F(SwiperTouchTest, BlockedOrCancelledGesturesSendNothing)
{
    master->blocked = true;
    gesture(100, 400, 0.1);
    // Lifted before the next touch, so that only the cancellation can explain the silence of the
    // second gesture.
    master->blocked = false;
    ViewTouches::begin(*strip, { 100, 300 });
    auto t = ViewTouches::touchAt(*strip, { 400, 300 }, TouchPhase::Cancelled);
    strip->touchesCancelled({ t }, ViewTouches::eventOf(t));
    EXPECT_TRUE(master->messages.empty());
    EXPECT_TRUE(master->shifts.empty());
}

} // namespace
} // namespace rodozidi::test
