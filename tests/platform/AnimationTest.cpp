/*
 * Checks view animations on a virtual clock, from the bare timing curves to chains of animations.
 * A change made inside animate reaches the view's model value at once, while the presented value
 * travels there over the duration. The tests move time with advance, which also runs the
 * completions that fall due, and compare what is presented with values worked out by hand.
 * Completions that come from a cut or an empty animation are posted to the run loop, so
 * drainPosted delivers them without moving the clock. A completion receives true for a full run
 * and false for one cut short.
 */
#include "support/PlatformTestSupport.h"

#include "platform/Animation.h"
#include "platform/core/RunLoop.h"
#include "platform/View.h"

#include <gtest/gtest.h>

#include <numbers>
#include <optional>
#include <vector>

using namespace rodozidi;

namespace {

class Animation : public test::VirtualTimeTest {
protected:
    // Starts with its centre at (50, 50) and alpha 1; the expected values below are reckoned from
    // these.
    std::shared_ptr<View> view = View::make(Rect { 0, 0, 100, 100 });
};

// Records each call of a completion with its flag, so a test can check how often it came as well
// as how it ended. The function from fn() holds a pointer to this object, which must therefore
// stay in place until the animation is over.
struct Completion {
    std::vector<bool> calls;
    AnimationCompletion fn()
    {
        return [this](bool finished) { calls.push_back(finished); };
    }
};

} // namespace

TEST(AnimationCurves, EndpointsAndShapes)
{
    for (auto curve : { AnimationCurve::EaseInOut, AnimationCurve::EaseIn, AnimationCurve::EaseOut, AnimationCurve::Linear }) {
        EXPECT_NEAR(animationCurveValue(curve, 0), 0, 1e-9);
        EXPECT_NEAR(animationCurveValue(curve, 1), 1, 1e-9);
        // Monotonic.
        double last = 0;
        for (int i = 1; i <= 100; ++i) {
            const double v = animationCurveValue(curve, i / 100.0);
            // The tiny slack allows for rounding in the curve's solver, not for a real step
            // backwards.
            EXPECT_GE(v, last - 1e-12);
            last = v;
        }
    }
    EXPECT_NEAR(animationCurveValue(AnimationCurve::Linear, 0.25), 0.25, 1e-12);
    // Ease in starts slowly, ease out ends slowly, ease in-out is symmetric.
    EXPECT_LT(animationCurveValue(AnimationCurve::EaseIn, 0.25), 0.15);
    EXPECT_GT(animationCurveValue(AnimationCurve::EaseOut, 0.25), 0.35);
    EXPECT_NEAR(animationCurveValue(AnimationCurve::EaseInOut, 0.5), 0.5, 1e-6);
    // Symmetry about the middle means that the values at t and 1 - t add up to 1.
    EXPECT_NEAR(animationCurveValue(AnimationCurve::EaseInOut, 0.2) + animationCurveValue(AnimationCurve::EaseInOut, 0.8), 1,
                1e-6);
    // Known point of the (0.42, 0, 0.58, 1) curve.
    EXPECT_NEAR(animationCurveValue(AnimationCurve::EaseInOut, 0.25), 0.1291, 2e-3);
}

TEST_F(Animation, ModelChangesAtOncePresentedFollowsTheCurve)
{
    Completion done;
    // Alpha runs from 1 to 0 in one second, so the presented alpha is 1 minus the elapsed time:
    // 0.75 after 0.25 s and 0.25 after 0.75 s.
    animate(1.0, 0, AnimationCurve::Linear, [&] { view->setAlpha(0); }, done.fn());
    EXPECT_EQ(view->alpha(), 0);
    EXPECT_DOUBLE_EQ(view->presentedAlpha(), 1);
    EXPECT_TRUE(animationsRunning());
    advance(0.25);
    EXPECT_NEAR(view->presentedAlpha(), 0.75, 1e-9);
    advance(0.5);
    EXPECT_NEAR(view->presentedAlpha(), 0.25, 1e-9);
    EXPECT_TRUE(done.calls.empty());
    advance(0.25);
    EXPECT_DOUBLE_EQ(view->presentedAlpha(), 0);
    // The completion arrives within the advance that reaches the end, so no extra drain is needed
    // here.
    EXPECT_EQ(done.calls, (std::vector<bool> { true }));
    EXPECT_FALSE(animationsRunning());
    EXPECT_FALSE(view->isAnimating());
}

TEST_F(Animation, CurvesShapePresentedValues)
{
    struct Case {
        AnimationCurve curve;
        double atQuarter;
    };
    for (const Case c : { Case { AnimationCurve::Linear, 25 }, Case { AnimationCurve::EaseIn, 100 * animationCurveValue(AnimationCurve::EaseIn, 0.25) },
                          Case { AnimationCurve::EaseOut, 100 * animationCurveValue(AnimationCurve::EaseOut, 0.25) } }) {
        auto v = View::make(Rect { 0, 0, 10, 10 });
        // The centre travels 100 points, from 5 to 105, so the curve's value times 100 can be
        // added straight to 5. After 0.5 of 2 s a linear move stands at 30.
        animate(2.0, 0, c.curve, [&] { v->setCenter({ 105, 5 }); });
        advance(0.5);
        EXPECT_NEAR(v->presentedCenter().x, 5 + c.atQuarter, 1e-6);
        // Lets this animation finish before the next case starts its own.
        advance(1.5);
    }
}

TEST_F(Animation, DelayHoldsTheOldValue)
{
    Completion done;
    animate(1.0, 0.5, AnimationCurve::Linear, [&] { view->setCenter({ 150, 50 }); }, done.fn());
    // The delay holds back only what is presented; the model value has changed already.
    EXPECT_EQ(view->center(), (Point { 150, 50 }));
    advance(0.4);
    EXPECT_EQ(view->presentedCenter(), (Point { 50, 50 }));
    advance(0.6); // 0.5 s into the motion
    // One second has passed, half of it delay, so the move from 50 to 150 is halfway.
    EXPECT_NEAR(view->presentedCenter().x, 100, 1e-9);
    advance(0.49);
    // At 1.49 s the completion is still due: it waits for the delay plus the duration, 1.5 s in
    // all.
    EXPECT_TRUE(done.calls.empty());
    advance(0.01);
    EXPECT_EQ(done.calls, (std::vector<bool> { true }));
}

TEST_F(Animation, InterruptedAnimationRestartsFromWhatIsShown)
{
    Completion first, second;
    animate(1.0, 0, AnimationCurve::Linear, [&] { view->setCenter({ 150, 50 }); }, first.fn());
    advance(0.5);
    ASSERT_NEAR(view->presentedCenter().x, 100, 1e-9);
    // Starts while the first move stands at 100. It therefore runs from 100 to 0, not from the
    // first move's target of 150, and is at 50 after half its time.
    animate(1.0, 0, AnimationCurve::Linear, [&] { view->setCenter({ 0, 50 }); }, second.fn());
    // No jump: the new motion starts where the old one was.
    EXPECT_NEAR(view->presentedCenter().x, 100, 1e-9);
    RunLoop::main().drainPosted();
    // Being replaced ends the first animation as unfinished. Its completion is posted, so the loop
    // has to be drained before it can be seen.
    EXPECT_EQ(first.calls, (std::vector<bool> { false }));
    advance(0.5);
    EXPECT_NEAR(view->presentedCenter().x, 50, 1e-9);
    advance(0.5);
    EXPECT_EQ(view->presentedCenter().x, 0);
    EXPECT_EQ(second.calls, (std::vector<bool> { true }));
    // The time at which the first animation would have ended has passed by now, and its completion
    // must not have come a second time.
    EXPECT_EQ(first.calls.size(), 1u);
}

TEST_F(Animation, PartlyInterruptedBlockCompletesUnfinishedAtItsEnd)
{
    Completion block;
    animate(1.0, 0, AnimationCurve::Linear, [&] {
        view->setAlpha(0);
        view->setCenter({ 0, 0 });
    }, block.fn());
    advance(0.2);
    view->setAlpha(1); // no animation: the alpha jumps, its animation is over
    EXPECT_DOUBLE_EQ(view->presentedAlpha(), 1);
    RunLoop::main().drainPosted();
    EXPECT_TRUE(block.calls.empty()); // the centre still moves
    advance(0.8);
    // The block reports once, when its last property comes to rest at 1.0 s. One property cut
    // short is enough to make the flag false, although the centre ran its full course.
    EXPECT_EQ(block.calls, (std::vector<bool> { false }));
}

TEST_F(Animation, NestedCallsAnimateWithTheirOwnTiming)
{
    Completion outer, inner;
    auto other = View::make(Rect { 0, 0, 10, 10 });
    animate(1.0, 0, AnimationCurve::Linear, [&] {
        view->setAlpha(0);
        // The inner call keeps its own two seconds and its own completion; the outer block neither
        // shortens it nor waits for it.
        animate(2.0, 0, AnimationCurve::Linear, [&] { other->setTransform(AffineTransform::makeScale(3, 3)); }, inner.fn());
    }, outer.fn());
    advance(1.0);
    EXPECT_EQ(outer.calls, (std::vector<bool> { true }));
    EXPECT_TRUE(inner.calls.empty());
    // After one of two seconds the scale is halfway from 1 to 3.
    EXPECT_NEAR(other->presentedTransform().a, 2, 1e-9);
    advance(1.0);
    EXPECT_EQ(inner.calls, (std::vector<bool> { true }));
    EXPECT_EQ(other->presentedTransform(), AffineTransform::makeScale(3, 3));
}

TEST_F(Animation, SettingTwiceInOneBlockAnimatesFromTheFirstStart)
{
    animate(1.0, 0, AnimationCurve::Linear, [&] {
        view->setAlpha(0.5);
        view->setAlpha(0);
    });
    advance(0.5);
    // Halfway from 1 to 0. Had the second call started from the first one's target of 0.5, the
    // alpha would be 0.25 here.
    EXPECT_NEAR(view->presentedAlpha(), 0.5, 1e-9);
}

TEST_F(Animation, NoChangesOrNoDurationCompleteFinishedOnTheNextTurn)
{
    Completion empty, instant;
    // The block changes nothing, so the 0.5 s are not waited for: the completion comes from the
    // drain below while the clock stands still.
    animate(0.5, [] {}, empty.fn());
    animate(0, [&] { view->setAlpha(0.3); }, instant.fn());
    EXPECT_DOUBLE_EQ(view->presentedAlpha(), 0.3);
    EXPECT_TRUE(empty.calls.empty()); // never inside the call itself
    RunLoop::main().drainPosted();
    EXPECT_EQ(empty.calls, (std::vector<bool> { true }));
    EXPECT_EQ(instant.calls, (std::vector<bool> { true }));
}

TEST_F(Animation, AnAnimationToTheSameValueStillTakesItsTime)
{
    Completion done;
    // The alpha is 1 already. Setting it still counts as an animation, unlike an empty block, so
    // the completion waits the full 1.5 s.
    animate(1.5, [&] { view->setAlpha(1); }, done.fn());
    advance(1.4);
    EXPECT_TRUE(done.calls.empty());
    advance(0.1);
    EXPECT_EQ(done.calls.size(), 1u);
}

TEST_F(Animation, FrameAnimatesCenterAndSize)
{
    animate(1.0, 0, AnimationCurve::Linear, [&] { view->setFrame({ 100, 0, 200, 50 }); });
    advance(0.5);
    const Rect f = view->presentedFrame();
    // The centre moves from 50 to 200 and the width from 100 to 200. Halfway that is 125 and 150,
    // which puts the left edge at 125 - 75 = 50.
    EXPECT_NEAR(f.minX(), 50, 1e-9);
    EXPECT_NEAR(f.width(), 150, 1e-9);
    EXPECT_NEAR(f.height(), 75, 1e-9);
    EXPECT_EQ(view->frame(), (Rect { 100, 0, 200, 50 }));
}

TEST_F(Animation, TransformTurnsThroughTheAngleKeepingItsSize)
{
    animate(1.0, 0, AnimationCurve::Linear, [&] { view->setTransform(AffineTransform::makeRotation(std::numbers::pi / 2)); });
    advance(0.5);
    const AffineTransform t = view->presentedTransform();
    EXPECT_NEAR(std::atan2(t.b, t.a), std::numbers::pi / 4, 1e-9);
    // Blending the matrix entries one by one would give a = b = 0.5 here and a length of about
    // 0.71, a view that shrinks while turning. The angle must be blended instead.
    EXPECT_NEAR(std::hypot(t.a, t.b), 1, 1e-9); // no shrinking on the way
    // A mirror animates through its scale.
    animate(1.0, 0, AnimationCurve::Linear, [&] { view->setTransform(AffineTransform::makeScale(1, -1)); });
    advance(1.0);
    EXPECT_NEAR(view->presentedTransform().d, -1, 1e-9);
}

TEST_F(Animation, ContentOffsetAndBackgroundColourAnimate)
{
    view->setBackgroundColor(Color::black());
    animate(1.0, 0, AnimationCurve::Linear, [&] {
        view->setContentOffset({ 0, 200 });
        view->setBackgroundColor(Color::white());
    });
    advance(0.25);
    // The content offset is presented as the origin of the bounds, a quarter of the way to 200.
    EXPECT_NEAR(view->presentedBounds().origin.y, 50, 1e-9);
    EXPECT_NEAR(view->presentedBackgroundColor()->r, 0.25, 1e-6);
}

TEST_F(Animation, PerformWithoutAnimationInsideABlockJumps)
{
    animate(1.0, [&] { performWithoutAnimation([&] { view->setAlpha(0.2); }); });
    // The inner call wins over the block around it, so the new alpha shows at once.
    EXPECT_DOUBLE_EQ(view->presentedAlpha(), 0.2);
}

TEST_F(Animation, RemovingAnimationsCompletesUnfinished)
{
    Completion done;
    animate(1.0, [&] { view->setAlpha(0); }, done.fn());
    advance(0.3);
    view->removeAllAnimations();
    // Removal does not freeze the view where it was, at 0.7; it jumps to the model value.
    EXPECT_DOUBLE_EQ(view->presentedAlpha(), 0);
    RunLoop::main().drainPosted();
    EXPECT_EQ(done.calls, (std::vector<bool> { false }));
}

TEST_F(Animation, CompletionMayStartTheNextAnimation)
{
    std::vector<double> ends;
    animate(0.5, [&] { view->setAlpha(0); }, [&](bool) {
        ends.push_back(now());
        animate(0.5, [&] { view->setAlpha(1); }, [&](bool) { ends.push_back(now()); });
    });
    // One long advance covers both animations. The recorded times are 100.5 and 101.0, not 102, so
    // each completion sees the clock at its own due time and the second animation starts right
    // there.
    advance(2);
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_NEAR(ends[0], 100.5, 1e-9);
    EXPECT_NEAR(ends[1], 101.0, 1e-9);
}

TEST_F(Animation, AViewDroppedMidAnimationStillCompletes)
{
    Completion done;
    animate(1.0, [&] { view->setAlpha(0); }, done.fn());
    // Gives up the test's own hold on the view in the middle of the motion. The completion must
    // still come, on time and as finished.
    view.reset();
    advance(1.0);
    EXPECT_EQ(done.calls, (std::vector<bool> { true }));
}

// A script that waits for the screen to settle looks between any two turns
// of the loop: from the end of one animation to the start of the one its
// completion begins, something must still count as running.
TEST_F(Animation, AChainCountsAsRunningUntilItsLastCompletion)
{
    std::vector<bool> seen;
    const auto look = [&] { seen.push_back(animationsRunning()); };
    animate(0.5, [&] { view->setAlpha(0); }, [&](bool) { animate(0.5, [&] { view->setAlpha(1); }, nullptr); });
    // Scheduled after the animation's own end, so it runs right behind it.
    RunLoop::main().schedule(now() + 0.5, look);
    advance(0.5);
    look();
    advance(1);
    look();
    // The looks fall right behind the first end, after the advance to 0.5 s, and 0.5 s past the
    // second end.
    EXPECT_EQ(seen, (std::vector<bool> { true, true, false }));

    // A completion with nothing to animate still comes on a later turn.
    seen.clear();
    // With no duration the value is set at once, but the completion is still owed. The look after
    // the call and the one inside the completion must both see something running; only the last
    // one may not.
    animate(0, [&] { view->setAlpha(0); }, [&](bool) { look(); });
    look();
    advance(0.1);
    look();
    EXPECT_EQ(seen, (std::vector<bool> { true, true, false }));
}
