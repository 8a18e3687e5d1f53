// Gesture recognisers fed through the window like real input: swipes with
// their directions and finger counts, pinch scale, long press, taps, the
// key and pen-button stand-ins, and how a recogniser takes touches from its view.
#include "support/PlatformTestSupport.h"

#include "platform/Event.h"
#include "platform/LongPressGestureRecognizer.h"
#include "platform/PencilInteraction.h"
#include "platform/PinchGestureRecognizer.h"
#include "platform/SwipeGestureRecognizer.h"
#include "platform/TapGestureRecognizer.h"
#include "platform/View.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace rodozidi;

namespace {

// Records the touch phases that reach it.
struct Pad : View {
    using View::View;
    // One letter is added for each call, not for each finger in the set. Two fingers put down one
    // after the other give "bb". The string grows until a test clears it.
    std::string phases;
    void touchesBegan(const TouchSet&, const Event&) override { phases += 'b'; }
    void touchesMoved(const TouchSet&, const Event&) override { phases += 'm'; }
    void touchesEnded(const TouchSet&, const Event&) override { phases += 'e'; }
    void touchesCancelled(const TouchSet&, const Event&) override { phases += 'c'; }
};

// The states a recogniser reported to its action.
struct StateLog {
    std::vector<GestureState> states;
    // The returned action holds a pointer to this log, so the log must neither move nor go away
    // while the recogniser can still report to it.
    GestureRecognizer::Action action()
    {
        return [this](GestureRecognizer& r) { states.push_back(r.state()); };
    }
    int count(GestureState s) const { return static_cast<int>(std::count(states.begin(), states.end(), s)); }
};

// A window with one pad that fills it, so window points and pad points are the same and tests can
// use either without converting.
class Gestures : public test::VirtualTimeTest {
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        window = std::make_unique<Window>(Size { 1024, 768 });
        window->resize(1024, 768);
        script = std::make_unique<test::TouchScript>(*window);
        pad = std::make_shared<Pad>(Rect { 0, 0, 1024, 768 });
        // The pad has to accept more than one touch, or the tests with several fingers could not
        // bring their second finger to it.
        pad->multipleTouchEnabled = true;
        window->rootView()->addSubview(pad);
    }
    void TearDown() override
    {
        // The order matters: the script works on the window and goes first, and the window goes
        // before the base class ends virtual time.
        script.reset();
        window.reset();
        VirtualTimeTest::TearDown();
    }
    // Fingers 1..n down around `at`, moved together by `by` in `steps`, then up.
    void fingers(int n, Point at, Point by, int steps = 4, double secondsPerStep = 0.02)
    {
        // Fingers stand 30 points apart, the first one 30 to the right of `at`. Three fingers at
        // (300, 300) come down at x 330, 360 and 390.
        for (int f = 1; f <= n; ++f)
            script->fingerDown(f, at + Point { 30.0 * f, 0 });
        // Each step lets time pass and then moves every finger by an equal part. A move of -120 in
        // 4 steps is -30 a step, and at 0.02 seconds each it takes 0.08 seconds. The cast keeps s
        // / steps from being a whole-number division, which would give 0 until the last step.
        for (int s = 1; s <= steps; ++s) {
            advance(secondsPerStep);
            for (int f = 1; f <= n; ++f)
                script->fingerMove(f, at + Point { 30.0 * f, 0 } + by * (static_cast<double>(s) / steps));
        }
        // The fingers lift exactly where the last step left them, so lifting adds no movement of
        // its own.
        for (int f = 1; f <= n; ++f)
            script->fingerUp(f, at + Point { 30.0 * f, 0 } + by);
    }
    std::unique_ptr<Window> window;
    std::unique_ptr<test::TouchScript> script;
    std::shared_ptr<Pad> pad;
};

} // namespace

TEST_F(Gestures, SwipesNeedTheirDirectionAndFingerCount)
{
    struct Case {
        const char* name;
        int required;
        SwipeDirections direction;
        // The number of fingers really put down, which may differ from the number the recogniser
        // requires. Both too few and too many must fail.
        int used;
        Point by;
        bool recognised;
    };
    // Among the one-finger rows, 70 points are enough and 30 are not. The diagonal moves 80 both
    // ways, so neither direction prevails and it fails although right and down are both allowed. A
    // drift of 10 beside 70 does no harm.
    const Case cases[] = {
        { "three fingers to the left (undo)", 3, SwipeDirection::Left, 3, { -120, 0 }, true },
        { "three fingers to the right (redo)", 3, SwipeDirection::Right, 3, { 120, 0 }, true },
        { "three fingers the wrong way", 3, SwipeDirection::Left, 3, { 120, 0 }, false },
        { "two fingers for three", 3, SwipeDirection::Left, 2, { -120, 0 }, false },
        { "four fingers for three", 3, SwipeDirection::Left, 4, { -120, 0 }, false },
        { "one finger up", 1, SwipeDirection::Up, 1, { 0, -90 }, true },
        { "one finger down for up", 1, SwipeDirection::Up, 1, { 0, 90 }, false },
        { "diagonal", 1, SwipeDirection::Right | SwipeDirection::Down, 1, { 80, 80 }, false },
        { "either way, leftwards", 1, SwipeDirection::Left | SwipeDirection::Right, 1, { -70, 10 }, true },
        { "too short", 1, SwipeDirection::Right, 1, { 30, 0 }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log and the recogniser are new for each case, so no state is carried from one row to
        // the next.
        StateLog log;
        auto swipe = std::make_shared<SwipeGestureRecognizer>(log.action());
        swipe->direction = c.direction;
        swipe->numberOfTouchesRequired = c.required;
        pad->addGestureRecognizer(swipe);
        pad->phases.clear();
        fingers(c.used, { 300, 300 }, c.by);
        // A swipe reports once, with Ended, and has no Began or Changed before it. A failed one
        // reports nothing at all.
        EXPECT_EQ(log.states, c.recognised ? std::vector<GestureState> { GestureState::Ended } : std::vector<GestureState> {});
        // A recognised swipe takes the touches: the view sees them cancelled, not ended.
        EXPECT_EQ(pad->phases.back(), c.recognised ? 'c' : 'e');
        EXPECT_EQ(swipe->state(), GestureState::Possible) << "ready for the next swipe";
        // The log dies at the end of this pass. A recogniser left on the pad would report to it
        // during the next case.
        pad->removeGestureRecognizer(swipe);
    }
}

TEST_F(Gestures, ASlowSwipeIsNoSwipe)
{
    StateLog log;
    auto swipe = std::make_shared<SwipeGestureRecognizer>(log.action());
    swipe->direction = SwipeDirection::Left;
    pad->addGestureRecognizer(swipe);
    // Four steps of 0.8 seconds make 3.2 seconds for 200 points. The second call covers the same
    // way in 0.2 seconds, so time alone decides.
    fingers(1, { 500, 300 }, { -200, 0 }, 4, 0.8);
    EXPECT_TRUE(log.states.empty());
    fingers(1, { 500, 300 }, { -200, 0 }, 4, 0.05);
    EXPECT_EQ(log.count(GestureState::Ended), 1);
}

TEST_F(Gestures, PinchScaleFollowsTheFingersDistance)
{
    StateLog log;
    std::vector<double> scales;
    auto pinch = std::make_shared<PinchGestureRecognizer>([&](GestureRecognizer& r) {
        log.states.push_back(r.state());
        // The cast is sound because this action is only ever attached to a pinch recogniser.
        scales.push_back(static_cast<PinchGestureRecognizer&>(r).scale());
    });
    pad->addGestureRecognizer(pinch);
    script->fingerDown(1, { 400, 300 });
    script->fingerDown(2, { 500, 300 });
    advance(0.05);
    // The distance grows from 100 to 105 points, too little to begin. The pad still receives this
    // move because nothing has been recognised yet.
    script->fingerMove(2, { 505, 300 }); // within the hysteresis
    EXPECT_TRUE(log.states.empty());
    EXPECT_EQ(pad->phases, "bbm");
    advance(0.05);
    script->fingerMove(2, { 600, 300 });
    advance(0.05);
    script->fingerMove(1, { 300, 300 });
    // The first finger to lift ends the pinch. The second lift reports nothing, hence three states
    // and not four.
    script->fingerUp(1, { 300, 300 });
    script->fingerUp(2, { 600, 300 });
    EXPECT_EQ(log.states, (std::vector<GestureState> { GestureState::Began, GestureState::Changed, GestureState::Ended }));
    // The lines below index the vector, so the test must stop if a report is missing.
    ASSERT_EQ(scales.size(), 3u);
    // Scale is measured from the distance at touch down, 100 points, and not from the 105 reached
    // within the hysteresis: 200 / 100 is 2 and 300 / 100 is 3. Lifting keeps the last value.
    EXPECT_DOUBLE_EQ(scales[0], 2.0);
    EXPECT_DOUBLE_EQ(scales[1], 3.0);
    EXPECT_DOUBLE_EQ(scales[2], 3.0);
    EXPECT_EQ(pad->phases, "bbmc") << "the pinch took the fingers from the view";

    // Setting the scale makes later ones relative to it.
    scales.clear();
    // The pinch begins with the fingers 200 points apart. Setting the scale to 1 there makes that
    // distance the new unit, so 400 points read as 2 and not as 4.
    pinch->addAction([](GestureRecognizer& r) {
        if (r.state() == GestureState::Began)
            static_cast<PinchGestureRecognizer&>(r).setScale(1);
    });
    script->fingerDown(1, { 400, 300 });
    script->fingerDown(2, { 500, 300 });
    advance(0.05);
    script->fingerMove(2, { 600, 300 });
    advance(0.05);
    script->fingerMove(2, { 800, 300 });
    script->fingerUp(1, { 400, 300 });
    script->fingerUp(2, { 800, 300 });
    EXPECT_NEAR(scales.at(1), 2.0, 1e-9);
}

TEST_F(Gestures, ATouchpadPinchDrivesThePinchUnderThePointer)
{
    StateLog log;
    double last = 0;
    auto pinch = std::make_shared<PinchGestureRecognizer>([&](GestureRecognizer& r) {
        log.states.push_back(r.state());
        last = static_cast<PinchGestureRecognizer&>(r).scale();
    });
    pad->addGestureRecognizer(pinch);
    script->touchpadZoom({ 200, 200 }, Qt::BeginNativeGesture);
    script->touchpadZoom({ 200, 200 }, Qt::ZoomNativeGesture, 0.5);
    script->touchpadZoom({ 200, 200 }, Qt::ZoomNativeGesture, 1.0);
    script->touchpadZoom({ 200, 200 }, Qt::EndNativeGesture);
    EXPECT_EQ(log.states, (std::vector<GestureState> { GestureState::Began, GestureState::Changed, GestureState::Ended }));
    // The amounts multiply: (1 + 0.5) times (1 + 1.0) is 3. Adding them up would give 2.5.
    EXPECT_DOUBLE_EQ(last, 3.0);
    EXPECT_EQ(pinch->locationInView(pad.get()), (Point { 200, 200 }));
}

TEST_F(Gestures, LongPressBeginsAfterItsDurationAndFailsWhenMoved)
{
    StateLog log;
    auto press = std::make_shared<LongPressGestureRecognizer>(log.action());
    press->minimumPressDuration = 1.0;
    pad->addGestureRecognizer(press);
    script->mouseDown({ 100, 100 });
    advance(0.9);
    EXPECT_TRUE(log.states.empty());
    // The press has now lasted 1.1 seconds, past the required 1.0. It begins because time passes,
    // with no new event from the mouse.
    advance(0.2);
    EXPECT_EQ(log.states, std::vector<GestureState> { GestureState::Began });
    EXPECT_EQ(pad->phases, "bc");
    // After it has begun, a press may wander: these 30 points are a change and not a failure.
    script->mouseMove({ 130, 100 });
    script->mouseUp({ 130, 100 });
    EXPECT_EQ(log.states, (std::vector<GestureState> { GestureState::Began, GestureState::Changed, GestureState::Ended }));
    EXPECT_EQ(pad->phases, "bc") << "nothing more reaches the view";

    log.states.clear();
    pad->phases.clear();
    script->mouseDown({ 100, 100 });
    advance(0.3);
    // Before it has begun, 15 points are enough to make the press fail. The wait after it takes
    // the total to 1.3 seconds, so only the move can be what prevented it.
    script->mouseMove({ 100, 115 });
    advance(1.0);
    script->mouseUp({ 100, 115 });
    EXPECT_TRUE(log.states.empty());
    // The failed press never took the touch, so the pad sees it through to its normal end.
    EXPECT_EQ(pad->phases, "bme");
}

TEST_F(Gestures, TapsCountAndWaitForEachOther)
{
    StateLog doubleLog, singleLog;
    auto doubleTap = std::make_shared<TapGestureRecognizer>(doubleLog.action());
    doubleTap->numberOfTapsRequired = 2;
    auto singleTap = std::make_shared<TapGestureRecognizer>(singleLog.action());
    auto other = std::make_shared<View>(Rect { 600, 0, 400, 400 });
    other->addGestureRecognizer(singleTap);
    // This view is a sibling of the pad and lies over its right part from x 600. Taps at x 700 go
    // to the single tap's view and those at x 100 to the double tap's.
    window->rootView()->addSubview(other);
    pad->addGestureRecognizer(doubleTap);

    script->tap({ 100, 100 });
    advance(0.2);
    // The second tap comes 0.2 seconds later and about 2 points away, near enough in both to
    // count. The recogniser then gives the place of this last tap.
    script->tap({ 102, 101 });
    EXPECT_EQ(doubleLog.states, std::vector<GestureState> { GestureState::Ended });
    EXPECT_EQ(doubleTap->locationInView(pad.get()), (Point { 102, 101 }));
    // Too slow for a double tap.
    script->tap({ 100, 100 });
    advance(0.5);
    script->tap({ 100, 100 });
    // This pause lets the second slow tap run out as well, so it cannot pair with a later one.
    advance(0.5);
    EXPECT_EQ(doubleLog.count(GestureState::Ended), 1);
    // A tap that strays is no tap.
    script->mouseDown({ 700, 100 });
    // The finger strays 20 points, which is too far for a tap even though it lifts at once.
    script->mouseMove({ 720, 100 });
    script->mouseUp({ 720, 100 });
    EXPECT_TRUE(singleLog.states.empty());
    script->tap({ 700, 100 });
    EXPECT_EQ(singleLog.states, std::vector<GestureState> { GestureState::Ended });
}

TEST_F(Gestures, KeysAndThePenButtonStandInForGesturesTheDesktopCannotMake)
{
    StateLog undo, pencil;
    auto swipe = std::make_shared<SwipeGestureRecognizer>(undo.action());
    swipe->direction = SwipeDirection::Left;
    swipe->numberOfTouchesRequired = 3;
    // The key fires the recogniser whatever number of fingers it requires, and its action sees the
    // same Ended state as after a real swipe.
    swipe->keyEquivalents = { QKeyCombination(Qt::ControlModifier, Qt::Key_Z) };
    pad->addGestureRecognizer(swipe);
    auto interaction = std::make_shared<PencilInteraction>(pencil.action());
    pad->addGestureRecognizer(interaction);

    script->key(QKeyCombination(Qt::ControlModifier, Qt::Key_Z));
    EXPECT_EQ(undo.states, std::vector<GestureState> { GestureState::Ended });
    script->key(QKeyCombination(Qt::ControlModifier, Qt::Key_Y));
    // Ctrl+Y is not among the swipe's keys, so the count stays at 1.
    EXPECT_EQ(undo.states.size(), 1u);

    script->penSideButton({ 300, 300 });
    EXPECT_EQ(pencil.states, std::vector<GestureState> { GestureState::Ended });
    EXPECT_EQ(pad->phases, "") << "the side button neither starts nor ends a stroke";
    script->key(QKeyCombination(Qt::ControlModifier, Qt::Key_G));
    // No key was set on the interaction in this test, yet Ctrl+G fires it: it answers to that key
    // by itself, as well as to the pen's button.
    EXPECT_EQ(pencil.states.size(), 2u);

    // A hidden view's stand-ins are not offered the key.
    pad->setHidden(true);
    script->key(QKeyCombination(Qt::ControlModifier, Qt::Key_Z));
    script->penSideButton({ 300, 300 });
    EXPECT_EQ(undo.states.size(), 1u);
    EXPECT_EQ(pencil.states.size(), 2u);
}

TEST_F(Gestures, ATurnedOffRecogniserLetsTheViewKeepItsTouches)
{
    StateLog log;
    auto swipe = std::make_shared<SwipeGestureRecognizer>(log.action());
    pad->addGestureRecognizer(swipe);
    // The movement below is one that this recogniser accepts once it is turned on again, so the
    // silence comes from the switch alone. Its default settings take one finger moving right.
    swipe->setEnabled(false);
    fingers(1, { 100, 100 }, { 200, 0 });
    EXPECT_TRUE(log.states.empty());
    EXPECT_EQ(pad->phases.back(), 'e');
    swipe->setEnabled(true);
    swipe->cancelsTouchesInView = false;
    pad->phases.clear();
    fingers(1, { 100, 100 }, { 200, 0 });
    EXPECT_EQ(log.states.size(), 1u);
    // One finger coming down, four steps and one lift: the pad has the whole stroke with no cancel
    // in it.
    EXPECT_EQ(pad->phases, "bmmmme") << "recognised, but the view keeps its touches";
}

TEST_F(Gestures, ARecogniserOnASuperviewSeesTouchesOfItsSubviews)
{
    StateLog log;
    auto child = std::make_shared<Pad>(Rect { 100, 100, 200, 200 });
    pad->addSubview(child);
    auto swipe = std::make_shared<SwipeGestureRecognizer>(log.action());
    pad->addGestureRecognizer(swipe);
    // The finger comes down at (150, 150), inside the child, and moves to x 250, still inside. The
    // recogniser belongs to the pad, yet the child is the view whose touches are cancelled.
    fingers(1, { 120, 150 }, { 100, 0 });
    EXPECT_EQ(log.states.size(), 1u);
    EXPECT_EQ(child->phases.back(), 'c');
    // Removing the view in the middle of a gesture does not crash.
    script->fingerDown(1, { 150, 150 });
    child->removeFromSuperview();
    // With the superview's hold gone, this gives up the test's own hold on the view while its
    // finger is still down. The move and the lift that follow must cope with a touch whose view
    // has left the window.
    child.reset();
    script->fingerMove(1, { 300, 150 });
    script->fingerUp(1, { 300, 150 });
}
