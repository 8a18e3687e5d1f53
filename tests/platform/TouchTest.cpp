/*
 * Turns pen, mouse and finger input into touches and checks what the views receive. Some tests
 * pass Qt events straight to a TouchTranslator, which remembers what is down between calls, so the
 * order of events matters. The others drive a Window through a script, which exercises hit
 * testing, dispatch and the conversion to view coordinates as well. Recorder views log each
 * delivery as a letter with a copy of the touch, and the tests compare the resulting strings.
 * Held-back moves depend on the virtual clock: they are delivered at the next frame, on a flush or
 * before a lift-off.
 */
#include "support/PlatformTestSupport.h"

#include "platform/Event.h"
#include "platform/TouchTranslator.h"
#include "platform/View.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QTabletEvent>
#include <QTouchEvent>

#include <numbers>

using namespace rodozidi;

namespace {


// Records what reaches it, with locations in its own coordinates.
struct Recorder : View {
    using View::View;
    // One touch as it was on delivery. The snapshot is a copy, so later changes to the live touch
    // do not alter what was recorded.
    struct Entry {
        char phase;
        Point location;
        Point previous;
        Touch snapshot;
        std::size_t coalesced;
    };
    std::vector<Entry> entries;
    // Adds one entry per touch, not per call: two fingers reported together give two letters in
    // phases().
    void add(char phase, const TouchSet& touches, const Event& event)
    {
        for (const auto& t : touches)
            entries.push_back({ phase, t->locationInView(this), t->previousLocationInView(this), *t,
                                event.coalescedTouchesForTouch(t).size() });
    }
    void touchesBegan(const TouchSet& t, const Event& e) override { add('b', t, e); }
    void touchesMoved(const TouchSet& t, const Event& e) override { add('m', t, e); }
    void touchesEnded(const TouchSet& t, const Event& e) override { add('e', t, e); }
    void touchesCancelled(const TouchSet& t, const Event& e) override { add('c', t, e); }
    std::string phases() const
    {
        std::string s;
        for (const auto& e : entries)
            s += e.phase;
        return s;
    }
};

class Touches : public test::VirtualTimeTest {
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        window = std::make_unique<Window>(Size { 1024, 768 });
        window->resize(2048, 1536); // twice the canvas: Qt pixels are half points
        // Script positions are canvas points: (200, 150) lands on a view centred there although
        // the window is twice as large.
        script = std::make_unique<test::TouchScript>(*window);
    }
    void TearDown() override
    {
        // Built on *window, so it is destroyed first.
        script.reset();
        window.reset();
        VirtualTimeTest::TearDown();
    }
    std::unique_ptr<Window> window;
    std::unique_ptr<test::TouchScript> script;
};

} // namespace

TEST(TouchTranslation, TiltBecomesAltitudeAndAzimuth)
{
    // Tilts are in degrees, the expected angles in radians. Altitude is measured up from the
    // surface, so a tilt of 60 leaves 30 degrees, or pi / 6. Azimuth is 0 to the right and grows
    // towards the bottom of the screen, which makes leaning up the screen -pi / 2.
    struct Case {
        double xTilt, yTilt, altitude, azimuth;
    };
    // An upright pen leans nowhere, and its azimuth is fixed at 0. Leaning left has to give +pi,
    // not the equivalent -pi. With 45 on both axes the lean has length sqrt(2) for a height of 1,
    // so the altitude is about 35.3 degrees, not 45.
    const Case cases[] = {
        { 0, 0, std::numbers::pi / 2, 0 },
        { 45, 0, std::numbers::pi / 4, 0 },          // leaning right
        { -45, 0, std::numbers::pi / 4, std::numbers::pi },       // leaning left
        { 0, 45, std::numbers::pi / 4, std::numbers::pi / 2 },    // leaning towards the user (down the screen)
        { 0, -60, std::numbers::pi / 6, -std::numbers::pi / 2 },
        { 45, 45, std::atan2(1.0, std::sqrt(2.0)), std::numbers::pi / 4 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "tilt " << c.xTilt << ", " << c.yTilt);
        EXPECT_NEAR(TouchTranslator::altitudeFromTilt(c.xTilt, c.yTilt), c.altitude, 1e-6);
        EXPECT_NEAR(TouchTranslator::azimuthFromTilt(c.xTilt, c.yTilt), c.azimuth, 1e-6);
    }
}

TEST_F(Touches, TabletPressureAndTiltReachTheTouch)
{
    TouchTranslator translator;
    QTabletEvent press(QEvent::TabletPress, test::TouchScript::stylus(), QPointF(20, 30), QPointF(20, 30), 0.5, 45.0f,
                       0.0f, 0.0f, 0.0, 0.0f, Qt::NoModifier, Qt::LeftButton, Qt::LeftButton);
    const auto in = translator.translate(press);
    ASSERT_EQ(in.size(), 1u);
    EXPECT_EQ(in[0].type, TouchType::Pencil);
    EXPECT_EQ(in[0].phase, TouchPhase::Began);
    // The translator leaves positions as the event has them; scaling to the canvas is not its
    // task.
    EXPECT_EQ(in[0].position, (Point { 20, 30 }));
    // Qt reports pressure from 0 to 1 and the touch carries force on its own scale, so tests
    // compare the ratio to the maximum.
    EXPECT_DOUBLE_EQ(in[0].force / in[0].maximumPossibleForce, 0.5);
    EXPECT_DOUBLE_EQ(in[0].maximumPossibleForce, TouchTranslator::kPencilMaximumForce);
    EXPECT_NEAR(in[0].altitudeAngle, std::numbers::pi / 4, 1e-6);
    // The event was given no time of its own, so the timestamp has to come from elsewhere than the
    // event.
    EXPECT_DOUBLE_EQ(in[0].timestamp, 100);

    // Hovering pens and out-of-range pressure.
    TouchTranslator other;
    QTabletEvent hover(QEvent::TabletMove, test::TouchScript::stylus(), QPointF(1, 1), QPointF(1, 1), 0, 0.0f, 0.0f,
                       0.0f, 0.0, 0.0f, Qt::NoModifier, Qt::NoButton, Qt::NoButton);
    // A move without a press before it is a hover and starts no touch. The separate translator
    // keeps the pen still down in the first one out of this.
    EXPECT_TRUE(other.translate(hover).empty());
    QTabletEvent hard(QEvent::TabletPress, test::TouchScript::stylus(), QPointF(1, 1), QPointF(1, 1), 1.7, 0.0f, 0.0f,
                      0.0f, 0.0, 0.0f, Qt::NoModifier, Qt::LeftButton, Qt::LeftButton);
    // Pressure 1.7 is limited to 1, so the force does not exceed its maximum.
    EXPECT_DOUBLE_EQ(other.translate(hard).at(0).force, TouchTranslator::kPencilMaximumForce);
}

TEST_F(Touches, MouseIsOneFingerAndMadeUpMouseEventsAreIgnored)
{
    TouchTranslator translator;
    // In Qt, button is the one that changed and buttons are those held afterwards. A drag
    // therefore has no changed button but the left one held, and a release has the left one
    // changed and none held.
    const auto mouse = [](QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons,
                          const QPointingDevice* device = QPointingDevice::primaryPointingDevice()) {
        return QMouseEvent(type, QPointF(5, 6), QPointF(5, 6), button, buttons, Qt::NoModifier, device);
    };
    EXPECT_TRUE(translator.translate(mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton)).empty()); // hover
    // The right button gives no touch and leaves nothing behind: the left press that follows still
    // begins one.
    EXPECT_TRUE(translator.translate(mouse(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton)).empty());
    const auto down = translator.translate(mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton));
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(down[0].type, TouchType::Direct);
    // A mouse has no pressure or tilt to report, so it counts as a fully pressed, upright touch.
    EXPECT_DOUBLE_EQ(down[0].force / down[0].maximumPossibleForce, 1);
    EXPECT_DOUBLE_EQ(down[0].altitudeAngle, std::numbers::pi / 2);
    // Moved depends on the press above having been translated first. at(0) throws on an empty
    // result, so a lost touch fails the test instead of reading past the end.
    EXPECT_EQ(translator.translate(mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton)).at(0).phase, TouchPhase::Moved);
    EXPECT_EQ(translator.translate(mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton)).at(0).phase,
              TouchPhase::Ended);
    // Qt repeats touch input as mouse input from the touch screen: not twice.
    EXPECT_TRUE(translator.translate(mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton,
                                           test::TouchScript::touchScreen())).empty());
}

TEST_F(Touches, TouchPointsKeepTheirIdentity)
{
    TouchTranslator translator;
    // Places each point at x = 10 * id, so points 1 and 2 lie at 10 and 20 and can be told apart
    // by position.
    const auto event = [](QEvent::Type type, std::initializer_list<std::pair<int, QEventPoint::State>> points) {
        QList<QEventPoint> list;
        for (auto [id, state] : points)
            list.append(QEventPoint(id, state, QPointF(10 * id, 20), QPointF(10 * id, 20)));
        return QTouchEvent(type, test::TouchScript::touchScreen(), Qt::NoModifier, list);
    };
    auto began = translator.translate(event(QEvent::TouchBegin, { { 1, QEventPoint::State::Pressed }, { 2, QEventPoint::State::Pressed } }));
    ASSERT_EQ(began.size(), 2u);
    EXPECT_NE(began[0].id, began[1].id);
    EXPECT_EQ(began[1].position, (Point { 20, 20 }));
    auto moved = translator.translate(event(QEvent::TouchUpdate, { { 1, QEventPoint::State::Stationary }, { 2, QEventPoint::State::Updated } }));
    ASSERT_EQ(moved.size(), 1u); // the stationary finger did not change
    EXPECT_EQ(moved[0].id, began[1].id);
    EXPECT_EQ(moved[0].phase, TouchPhase::Moved);
    // The cancel event lists no points, so the translator has to produce both touches from what it
    // remembers, including the finger that last stood still.
    auto cancelled = translator.translate(QTouchEvent(QEvent::TouchCancel, test::TouchScript::touchScreen()));
    EXPECT_EQ(cancelled.size(), 2u);
    for (const auto& t : cancelled)
        EXPECT_EQ(t.phase, TouchPhase::Cancelled);
    // After the cancel, a stray release is not a touch.
    EXPECT_TRUE(translator.translate(event(QEvent::TouchEnd, { { 1, QEventPoint::State::Released } })).empty());
}

TEST_F(Touches, LocationsFollowTheRootTransformAndViewTransforms)
{
    auto view = std::make_shared<Recorder>(Rect { 100, 100, 200, 100 }); // centre (200, 150)
    // The view turns about its centre, so a pen at (200, 150) is at (100, 50) in the view, just as
    // before the turn.
    view->setTransform(AffineTransform::makeRotation(std::numbers::pi / 2));
    window->rootView()->addSubview(view);
    // The last two numbers are the tilts. A lean of 30 degrees towards the user leaves an altitude
    // of 60, the pi / 3 expected below.
    script->pencilDown({ 200, 150 }, 0.25, 0, 30);
    script->pencilMove({ 180, 150 }, 0.75, 0, 30);
    script->pencilUp({ 180, 150 });
    ASSERT_EQ(view->phases(), "bme");
    EXPECT_NEAR(view->entries[0].location.x, 100, 1e-9);
    EXPECT_NEAR(view->entries[0].location.y, 50, 1e-9);
    // 20 points to the left on screen is 20 points down the turned view's y.
    EXPECT_NEAR(view->entries[1].location.x, 100, 1e-9);
    EXPECT_NEAR(view->entries[1].location.y, 70, 1e-9);
    // The previous location goes through the view's transform too: it is the pen-down point in the
    // view's own coordinates.
    EXPECT_NEAR(view->entries[1].previous.y, 50, 1e-9);
    const Touch& moved = view->entries[1].snapshot;
    EXPECT_EQ(moved.type, TouchType::Pencil);
    // The pressure of the move, not the 0.25 of the pen-down.
    EXPECT_NEAR(moved.force / moved.maximumPossibleForce, 0.75, 1e-9);
    EXPECT_NEAR(moved.altitudeAngle, std::numbers::pi / 3, 1e-6);
    // The pen leans down the screen; the quarter-turned view's x axis points down there.
    EXPECT_NEAR(moved.azimuthAngle, std::numbers::pi / 2, 1e-6);
    // The view's own turn is taken off the direction: pi / 2 - pi / 2 = 0. The root view is not
    // turned, so there the angle stays as it is.
    EXPECT_NEAR(moved.azimuthAngleInView(view.get()), 0, 1e-6);
    EXPECT_NEAR(moved.azimuthAngleInView(window->rootView().get()), std::numbers::pi / 2, 1e-6);
    EXPECT_EQ(view->entries[1].coalesced, 1u); // at least the touch itself
}

TEST_F(Touches, ASingleTouchViewTakesOneFingerAMultiTouchViewMore)
{
    auto single = std::make_shared<Recorder>(Rect { 0, 0, 500, 768 });
    auto multi = std::make_shared<Recorder>(Rect { 500, 0, 524, 768 });
    multi->multipleTouchEnabled = true;
    window->rootView()->addSubview(single);
    window->rootView()->addSubview(multi);
    script->fingerDown(1, { 100, 100 });
    script->fingerDown(2, { 200, 100 });
    script->fingerMove(2, { 210, 100 });
    script->fingerUp(2, { 210, 100 });
    script->fingerUp(1, { 100, 100 });
    // The second finger is refused at its start and stays refused: neither its move nor its lift
    // reaches the view, though the first finger is still down.
    EXPECT_EQ(single->phases(), "be");
    script->fingerDown(3, { 600, 100 });
    script->fingerDown(4, { 700, 100 });
    script->fingerUp(3, { 600, 100 });
    script->fingerUp(4, { 700, 100 });
    EXPECT_EQ(multi->phases(), "bbee");
    // Both touches go to the same view, so the identifier is what tells the fingers apart.
    EXPECT_NE(multi->entries[0].snapshot.identifier, multi->entries[1].snapshot.identifier);
}

TEST_F(Touches, AnExclusiveTouchViewKeepsTheScreenToItself)
{
    auto exclusive = std::make_shared<Recorder>(Rect { 0, 0, 500, 768 });
    exclusive->exclusiveTouch = true;
    auto other = std::make_shared<Recorder>(Rect { 500, 0, 524, 768 });
    window->rootView()->addSubview(exclusive);
    window->rootView()->addSubview(other);
    script->fingerDown(1, { 100, 100 });
    script->fingerDown(2, { 600, 100 }); // refused while the exclusive view is touched
    script->fingerUp(2, { 600, 100 });
    script->fingerUp(1, { 100, 100 });
    EXPECT_EQ(exclusive->phases(), "be");
    EXPECT_EQ(other->phases(), "");
    // Finger 2 was refused before, but that ended with its lift, so its new touch is accepted.
    // This time the ordinary view is touched first and the exclusive one has to stay out.
    script->fingerDown(2, { 600, 100 });
    script->fingerDown(1, { 100, 100 }); // and it does not join others
    script->fingerUp(1, { 100, 100 });
    script->fingerUp(2, { 600, 100 });
    EXPECT_EQ(other->phases(), "be");
    EXPECT_EQ(exclusive->phases(), "be");
}

TEST_F(Touches, UnhandledTouchesGoUpTheChainAndCancelReachesTheView)
{
    auto parent = std::make_shared<Recorder>(Rect { 0, 0, 400, 400 });
    // A plain view does not handle touches, so they pass to its superview.
    auto child = View::make(Rect { 50, 50, 100, 100 });
    parent->addSubview(child);
    window->rootView()->addSubview(parent);
    script->mouseDown({ 60, 60 });
    EXPECT_EQ(parent->phases(), "b");
    // The location is in the parent's coordinates; in the child, which was hit, the same point
    // would be (10, 10).
    EXPECT_EQ(parent->entries[0].location, (Point { 60, 60 }));
    window->dispatcher().cancelAll();
    EXPECT_EQ(parent->phases(), "bc");
    // No mouse release was sent: cancelling alone has to make the dispatcher forget the touch.
    EXPECT_TRUE(window->dispatcher().activeTouches().empty());
}

TEST_F(Touches, MovesBetweenFramesArriveAsCoalescedSamples)
{
    auto view = std::make_shared<Recorder>(Rect { 0, 0, 500, 500 });
    window->rootView()->addSubview(view);
    window->setCoalescesMoves(true);
    script->pencilDown({ 10, 10 }, 0.1);
    script->pencilMove({ 20, 10 }, 0.2);
    script->pencilMove({ 30, 10 }, 0.3);
    script->pencilMove({ 40, 10 }, 0.4);
    EXPECT_EQ(view->phases(), "b"); // the moves wait for the frame
    // One frame at 60 per second, enough for the waiting moves to be delivered.
    advance(1.0 / 60);
    ASSERT_EQ(view->phases(), "bm");
    // Three moves become one call with the newest position. The previous position is the last one
    // delivered, (10, 10), not the skipped (30, 10), so a view that draws from previous to current
    // leaves no gap.
    EXPECT_EQ(view->entries[1].location, (Point { 40, 10 }));
    EXPECT_EQ(view->entries[1].previous, (Point { 10, 10 }));
    EXPECT_EQ(view->entries[1].coalesced, 3u);
    script->pencilMove({ 50, 10 }, 0.5);
    script->pencilUp({ 50, 10 }); // a lift-off delivers what waits first
    // The clock does not advance here, so the second "m" comes from the lift-off. Without it, the
    // last stretch of a stroke would be lost or arrive after its end.
    EXPECT_EQ(view->phases(), "bmme");
    window->setCoalescesMoves(false);
}

TEST_F(Touches, CoalescedSamplesKeepTheirOwnValues)
{
    struct Samples : View {
        using View::View;
        std::vector<std::pair<double, double>> seen; // x, pressure
        void touchesMoved(const TouchSet& touches, const Event& event) override
        {
            // One pen is down, so the first touch is the only one to look up.
            for (const auto& t : event.coalescedTouchesForTouch(touches.front()))
                seen.push_back({ t->locationInView(this).x, t->force / t->maximumPossibleForce });
        }
    };
    auto view = std::make_shared<Samples>(Rect { 0, 0, 500, 500 });
    window->rootView()->addSubview(view);
    window->setCoalescesMoves(true);
    script->pencilDown({ 10, 10 }, 0.1);
    script->pencilMove({ 20, 10 }, 0.2);
    script->pencilMove({ 30, 10 }, 0.3);
    // Delivers the waiting moves at once, without waiting for a frame.
    window->flushPendingMoves();
    // Oldest first, each with its own position and pressure. Sharing one live touch between the
    // samples would give 30 and 0.3 twice.
    EXPECT_EQ(view->seen, (std::vector<std::pair<double, double>> { { 20, 0.2 }, { 30, 0.3 } }));
    window->setCoalescesMoves(false);
}

TEST_F(Touches, FocusLossCancelsTouchesStillDown)
{
    auto view = std::make_shared<Recorder>(Rect { 0, 0, 1024, 768 });
    window->rootView()->addSubview(view);
    for (QEvent::Type lost : { QEvent::FocusOut, QEvent::WindowDeactivate }) {
        // Both rounds use the same view, so the entries of the first have to go before the second.
        view->entries.clear();
        script->mouseDown({ 200, 150 });
        script->mouseMove({ 220, 150 });
        const QEvent event(lost);
        // False means not consumed, so the window's ordinary handling of the event still takes
        // place.
        EXPECT_FALSE(window->handleEvent(event)) << "the window still sees the event";
        EXPECT_EQ(view->phases(), "bmc") << "the release would go to another window";
        const QEvent again(lost);
        window->handleEvent(again);
        EXPECT_EQ(view->phases(), "bmc") << "nothing is down any more";
        // Lets the script's button go, so the next round starts with a fresh press.
        script->mouseUp({ 220, 150 });
    }
}
