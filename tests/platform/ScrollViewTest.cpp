// The scroll view on the virtual clock: drag, glide and its resting place,
// the rubber band at the edges, the delegate moving the resting place,
// paging, buttons and sliders inside, the mouse wheel and the touchpad.
#include "support/PlatformTestSupport.h"

#include "platform/Button.h"
#include "platform/core/ScrollPhysics.h"
#include "platform/ScrollView.h"
#include "platform/Slider.h"
#include "platform/ViewRenderer.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace rodozidi;

namespace {

// The colour scroller's rule: rest on multiples of 170, never below 0.
struct PageSnapper : ScrollViewDelegate {
    std::vector<Point> proposed;
    int began = 0, decelerated = 0, animated = 0, scrolled = 0;
    bool snap = true;
    void scrollViewWillBeginDragging(ScrollView&) override { ++began; }
    void scrollViewWillEndDragging(ScrollView&, Point, Point& target) override
    {
        proposed.push_back(target);
        if (snap)
            target.x = std::max(0.0, std::round(target.x / 170) * 170);
    }
    void scrollViewDidEndDecelerating(ScrollView&) override { ++decelerated; }
    void scrollViewDidEndScrollingAnimation(ScrollView&) override { ++animated; }
    void scrollViewDidScroll(ScrollView&) override { ++scrolled; }
};

class Scrolling : public test::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // A vertical list 300 wide, 400 high, content 1200 high.
        list = std::make_shared<ScrollView>(Rect { 100, 100, 300, 400 });
        list->setContentSize({ 300, 1200 });
        window->rootView()->addSubview(list);
        // The colour strip: 330 wide, content 2890 wide.
        strip = std::make_shared<ScrollView>(Rect { 500, 100, 330, 80 });
        strip->setContentSize({ 2890, 80 });
        strip->setDelegate(snapper);
        window->rootView()->addSubview(strip);
    }
    // A mouse drag by `by` in `steps` steps of `dt`, then a rest of `rest` before letting go.
    void drag(Point from, Point by, int steps, double dt, double rest = 0)
    {
        script->mouseDown(from);
        for (int i = 1; i <= steps; ++i) {
            advance(dt);
            script->mouseMove(from + by * (static_cast<double>(i) / steps));
        }
        advance(rest);
        script->mouseUp(from + by);
    }

    std::shared_ptr<ScrollView> list;
    std::shared_ptr<ScrollView> strip;
    std::shared_ptr<PageSnapper> snapper = std::make_shared<PageSnapper>();
};

} // namespace

TEST(ScrollArithmetic, GlideRubberBandAndPages)
{
    const double tau = ScrollPhysics::timeConstant(ScrollPhysics::kNormalDecelerationRate);
    EXPECT_NEAR(tau, 0.4995, 1e-3);
    EXPECT_NEAR(ScrollPhysics::restingOffset(100, 1000, ScrollPhysics::kNormalDecelerationRate), 100 + 1000 * tau, 1e-9);
    EXPECT_NEAR(ScrollPhysics::glide(0, 100, tau, tau * std::log(2.0)), 50, 1e-9);
    // The band gives less and less and never more than the view's length.
    EXPECT_NEAR(ScrollPhysics::rubberBand(0, 400), 0, 1e-12);
    EXPECT_LT(ScrollPhysics::rubberBand(100, 400), 100);
    EXPECT_LT(ScrollPhysics::rubberBand(10000, 400), 400);
    EXPECT_LT(ScrollPhysics::rubberBand(200, 400) - ScrollPhysics::rubberBand(100, 400), ScrollPhysics::rubberBand(100, 400));
    EXPECT_NEAR(ScrollPhysics::rubberBand(-100, 400), -ScrollPhysics::rubberBand(100, 400), 1e-12);
    struct Case {
        double offset, velocity, expected;
    };
    const Case pages[] = { { 60, 0, 0 }, { 120, 0, 200 }, { 60, 1000, 200 }, { 140, -1000, 0 }, { 390, 1000, 400 }, { -30, -1000, 0 } };
    for (const Case& c : pages)
        EXPECT_EQ(ScrollPhysics::pageOffset(c.offset, c.velocity, 200, 400), c.expected) << c.offset << " at " << c.velocity;
}

TEST_F(Scrolling, AReleasedDragGlidesToWhereItsSpeedCarriesIt)
{
    // Up by 200 points in 0.2 s: 1000 points per second when let go.
    drag({ 250, 450 }, { 0, -200 }, 10, 0.02);
    const double after = list->contentOffset().y;
    EXPECT_NEAR(after, 180, 1e-6) << "the content follows the pointer from where the drag began (the first step)";
    EXPECT_TRUE(list->isDecelerating());
    const double tau = ScrollPhysics::timeConstant(list->decelerationRate);
    const double rest = after + 1000 * tau;
    double last = after;
    for (int i = 0; i < 40; ++i) {
        advance(0.1);
        EXPECT_GE(list->contentOffset().y, last);
        last = list->contentOffset().y;
    }
    EXPECT_NEAR(list->contentOffset().y, rest, 1e-6);
    EXPECT_FALSE(list->isDecelerating());
    // A drag that rests before it is let go stays where it is.
    drag({ 250, 450 }, { 0, -100 }, 5, 0.02, 0.3);
    EXPECT_NEAR(list->contentOffset().y, rest + 80, 1e-6);
    EXPECT_FALSE(list->isDecelerating());
}

TEST_F(Scrolling, PastTheEdgeTheContentStretchesAndComesBack)
{
    script->mouseDown({ 250, 150 });
    advance(0.02);
    script->mouseMove({ 250, 160 }); // begins
    advance(0.02);
    script->mouseMove({ 250, 260 }); // 100 points down past the top
    EXPECT_LT(list->contentOffset().y, 0);
    EXPECT_GT(list->contentOffset().y, -100);
    EXPECT_NEAR(list->contentOffset().y, ScrollPhysics::rubberBand(-100, 400), 1e-9);
    advance(0.3);
    script->mouseUp({ 250, 260 });
    advance(2);
    EXPECT_EQ(list->contentOffset().y, 0);

    // Without bouncing it stops at the edge.
    list->bounces = false;
    drag({ 250, 150 }, { 0, 120 }, 4, 0.02, 0.3);
    EXPECT_EQ(list->contentOffset().y, 0);
    // Nor does a view whose content fits scroll at all.
    list->setContentSize({ 300, 300 });
    drag({ 250, 450 }, { 0, -200 }, 4, 0.02, 0.3);
    EXPECT_EQ(list->contentOffset().y, 0);
}

TEST_F(Scrolling, TheDelegateMovesTheRestingPlace)
{
    struct Case {
        double drag, rest;
    };
    // Let go without speed: the proposal is where the drag ended.
    const Case cases[] = { { 84.9, 0 }, { 85, 170 }, { 260, 340 }, { 3000, 2550 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drag);
        strip->setContentOffset({ 0, 0 }, false);
        snapper->proposed.clear();
        // 10 points of slack before the drag begins, then c.drag more.
        script->mouseDown({ 800, 140 });
        advance(0.02);
        script->mouseMove({ 790, 140 });
        advance(0.02);
        script->mouseMove({ 790 - c.drag, 140 });
        advance(0.3);
        script->mouseUp({ 790 - c.drag, 140 });
        ASSERT_EQ(snapper->proposed.size(), 1u);
        EXPECT_NEAR(snapper->proposed[0].x, std::min(c.drag, 2560.0), 1e-6);
        advance(3);
        EXPECT_NEAR(strip->contentOffset().x, c.rest, 1e-9);
    }
    EXPECT_EQ(snapper->decelerated, 4);
    // A drag that ends on a page does not glide.
    script->mouseDown({ 800, 140 });
    advance(0.02);
    script->mouseMove({ 790, 140 });
    advance(0.02);
    script->mouseMove({ 790 + 170, 140 });
    advance(0.3);
    script->mouseUp({ 790 + 170, 140 });
    EXPECT_EQ(strip->contentOffset().x, 2550 - 170);
    EXPECT_FALSE(strip->isDecelerating());
}

TEST_F(Scrolling, PagingRestsOnWholePages)
{
    list->pagingEnabled = true; // pages of 400
    drag({ 250, 450 }, { 0, -150 }, 5, 0.02, 0.3);
    advance(1);
    EXPECT_EQ(list->contentOffset().y, 0);
    drag({ 250, 450 }, { 0, -250 }, 5, 0.02, 0.3);
    advance(1);
    EXPECT_EQ(list->contentOffset().y, 400);
    // A quick flick turns the page even when short.
    drag({ 250, 450 }, { 0, -80 }, 4, 0.01);
    advance(1);
    EXPECT_EQ(list->contentOffset().y, 800);
    drag({ 250, 450 }, { 0, -80 }, 4, 0.01);
    advance(1);
    EXPECT_EQ(list->contentOffset().y, 800) << "the last page";
}

TEST_F(Scrolling, ADragFromAButtonScrollsASliderKeepsItsDrag)
{
    int taps = 0, cancels = 0;
    auto button = std::make_shared<Button>(Rect { 10, 10, 100, 60 });
    button->addAction([&](Control&) { ++taps; }, ControlEvent::TouchUpInside);
    button->addAction([&](Control&) { ++cancels; }, ControlEvent::TouchCancel);
    list->addSubview(button);
    auto slider = std::make_shared<Slider>(Rect { 10, 100, 280, 30 });
    list->addSubview(slider);

    script->tap({ 160, 140 });
    EXPECT_EQ(taps, 1);
    drag({ 160, 140 }, { 0, -100 }, 5, 0.02, 0.3);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(cancels, 1);
    EXPECT_NEAR(list->contentOffset().y, 80, 1e-9);

    list->setContentOffset({ 0, 0 }, false);
    const float before = slider->value();
    drag({ 124, 215 }, { 150, -60 }, 5, 0.02, 0.3); // on the thumb, sideways and up
    EXPECT_GT(slider->value(), before);
    EXPECT_EQ(list->contentOffset().y, 0);
}

TEST_F(Scrolling, AnAnimatedOffsetArrivesAndSaysSo)
{
    strip->setContentOffset({ 340, 0 }, true);
    advance(ScrollView::kAnimationDuration / 2);
    EXPECT_GT(strip->contentOffset().x, 0);
    EXPECT_LT(strip->contentOffset().x, 340);
    advance(ScrollView::kAnimationDuration);
    EXPECT_EQ(strip->contentOffset().x, 340);
    EXPECT_EQ(snapper->animated, 1);
    // A view animation of the offset (the arrows of the colour strip) shows on the way.
    animate(1.0, 0, AnimationCurve::Linear, [&] { strip->setContentOffset(Point { 170, 0 }); });
    advance(0.5);
    EXPECT_NEAR(strip->presentedBounds().origin.x, 255, 1e-6);
    // Grabbing it in flight holds it where it is shown.
    script->mouseDown({ 600, 140 });
    advance(0.02);
    const double shown = strip->presentedBounds().origin.x;
    script->mouseMove({ 611, 140 });
    EXPECT_NEAR(strip->contentOffset().x, shown, 1e-6);
    EXPECT_EQ(strip->presentedBounds().origin.x, strip->contentOffset().x);
    script->mouseUp({ 611, 140 });
}

// The window redraws while animations run: a motion replaced in flight, or a
// list that goes while it glides, must not leave it redrawing for ever.
TEST_F(Scrolling, NoAnimationOutlivesAReplacedMotionOrItsView)
{
    strip->setContentOffset({ 340, 0 }, true);
    advance(ScrollView::kAnimationDuration / 2);
    strip->setContentOffset({ 680, 0 }, true);
    EXPECT_TRUE(animationsRunning());
    advance(ScrollView::kAnimationDuration * 2);
    EXPECT_EQ(strip->contentOffset().x, 680);
    EXPECT_FALSE(animationsRunning());

    list->setContentOffset({ 0, 300 }, true);
    advance(ScrollView::kAnimationDuration / 2);
    EXPECT_TRUE(animationsRunning());
    list->removeFromSuperview();
    list.reset();
    EXPECT_FALSE(animationsRunning());
}

TEST_F(Scrolling, TheWheelAndTheTouchpadScroll)
{
    // Turning the wheel towards the user scrolls down, 40 points a notch.
    script->wheel({ 250, 300 }, 0, -2);
    EXPECT_EQ(list->contentOffset().y, 80);
    script->wheel({ 250, 300 }, 0, 5);
    EXPECT_EQ(list->contentOffset().y, 0) << "not past the top";
    EXPECT_EQ(snapper->began, 0) << "the strip was not under the pointer";

    // The sideways strip takes the vertical wheel sideways; when the wheel
    // pauses the delegate snaps it like a drag.
    script->wheel({ 600, 140 }, 0, -3);
    EXPECT_EQ(strip->contentOffset().x, 120);
    EXPECT_EQ(snapper->began, 1);
    EXPECT_TRUE(snapper->proposed.empty());
    advance(ScrollView::kWheelIdle + 0.01);
    ASSERT_EQ(snapper->proposed.size(), 1u);
    advance(3);
    EXPECT_EQ(strip->contentOffset().x, 170);

    // A touchpad moves by its pixels and glides on after the fingers lift.
    list->setContentOffset({ 0, 400 }, false);
    script->touchpadScroll({ 250, 300 }, { 0, 0 }, Qt::ScrollBegin);
    for (int i = 0; i < 5; ++i) {
        advance(0.016);
        script->touchpadScroll({ 250, 300 }, { 0, -16 }, Qt::ScrollUpdate);
    }
    EXPECT_EQ(list->contentOffset().y, 480);
    script->touchpadScroll({ 250, 300 }, { 0, 0 }, Qt::ScrollEnd);
    script->touchpadScroll({ 250, 300 }, { 0, -40 }, Qt::ScrollMomentum); // the system's glide: ours instead
    EXPECT_EQ(list->contentOffset().y, 480);
    advance(1);
    EXPECT_GT(list->contentOffset().y, 700);
    advance(3);
    EXPECT_EQ(list->contentOffset().y, 800) << "the glide stops at the end";
}

TEST_F(Scrolling, IndicatorsShowWhileItMovesAndThenGo)
{
    list->setBackgroundColor(Color::black());
    list->setContentOffset({ 0, 400 }, false);
    const auto indicatorAt = [&](const QImage& image) {
        // The vertical bar runs down the right edge, a third of the way down.
        const int x = 300 - 3 - 1;
        for (int y = 0; y < 400; ++y)
            if (test::pixelAt(image, x, y).r > 90)
                return y;
        return -1;
    };
    EXPECT_EQ(indicatorAt(renderToImage(*list)), -1);
    list->flashScrollIndicators();
    const QImage shown = renderToImage(*list);
    const int top = indicatorAt(shown);
    // Track 394 long, bar 394 / 3 long, a half of the way: (394 - 131.3) / 2 = 131.
    EXPECT_NEAR(top, 3 + 131, 2);
    advance(1);
    EXPECT_EQ(indicatorAt(renderToImage(*list)), -1);
}
