// The effects page: relief controls, the light wheel, the light following a
// scripted tilt in each orientation, and the display link's stop time on
// the virtual clock.
#include "MenuPagesTestKit.h"

#include "platform/Label.h"
#include "platform/MotionManager.h"
#include "platform/ScriptedMotionSource.h"
#include "platform/Slider.h"
#include "platform/Switch.h"

#include <cmath>

namespace rodozidi::test {
namespace {

// Drives an effects page through its controls, through touches on the light wheel and through
// scripted accelerometer samples, then reads the result from the paint view's properties and its
// record of re-renders. Samples are put on a source shared with the page, the gravity switch
// starts the sensor and the display link, and both run only as advance() moves the virtual clock.
// Wheel positions are points from the wheel centre with y pointing down. Engine directions are
// fractions of the 80 point radius, and the orientation decides how a drag or a tilt maps between
// the two.
class EffectsPage : public MenuPagesTest {
protected:
    // The phone flag and the orientation must be in place before the page is made and set up. A
    // second call replaces the page and its motion source but keeps paint, defaults and master, so
    // a test that needs the starting light reads it after this call.
    void build(bool phone = false, int orientation = 3)
    {
        defaults->setBool("iPhone", phone);
        master.orientation = orientation;
        motion = std::make_shared<ScriptedMotionSource>();
        page = View::make<EffectsController>(Rect { 0, 50, 450, 490 }, &paint, *defaults, *clock, motion);
        page->setup(&master);
    }
    // Sets the state before sending the action, so a handler that reads the switch sees the new
    // value.
    static void flip(Switch& sw, bool on)
    {
        sw.setOn(on);
        sw.sendActionsForControlEvents(ControlEvent::ValueChanged);
    }
    // Turns an offset from the wheel centre into a page point. Since y points down, wheel(0, -179)
    // lies above the centre and gives an engine y of +1.
    Point wheel(double dx, double dy) const { return page->wheelCentre() + Point { dx, dy }; }

    RecordingEffectsMaster master;
    // Held by the page as well, so samples added after build() still reach it.
    std::shared_ptr<ScriptedMotionSource> motion;
    std::shared_ptr<EffectsController> page;
};

// Without a motion sensor the orientation switch and its two captions are
// not offered and take no touch.
TEST_F(EffectsPage, TheOrientationSwitchShowsOnlyWithAMotionSensor)
{
    for (const bool sensor : { true, false }) {
        SCOPED_TRACE(sensor ? "sensor" : "no sensor");
        // The cast gives the conditional its common type, because pointers to the two source
        // classes do not convert to each other.
        std::shared_ptr<MotionSource> source = sensor ? std::shared_ptr<MotionSource>(std::make_shared<ScriptedMotionSource>())
                                                      : std::make_shared<NoMotionSource>();
        auto effects = View::make<EffectsController>(Rect { 0, 50, 450, 490 }, &paint, *defaults, *clock, source);
        effects->setup(&master);
        Switch& gravity = *effects->gravitySwitch();
        EXPECT_EQ(gravity.isHidden(), !sensor);
        // Finds the captions by their text among the page's direct subviews and counts just the
        // visible ones.
        int captions = 0;
        for (const auto& v : effects->subviews())
            if (auto label = std::dynamic_pointer_cast<Label>(v);
                label && (label->text() == "change light with" || label->text() == "iPad orientation"))
                captions += label->isHidden() ? 0 : 1;
        EXPECT_EQ(captions, sensor ? 2 : 0);
        // hitTest() takes a point in the page's coordinates, so the switch's own bounds are
        // converted first.
        const Point centre = gravity.convertRect(gravity.bounds(), effects.get()).center();
        EXPECT_EQ(effects->hitTest(centre).get() == &gravity, sensor) << "a hidden switch takes no touch";
    }
}

TEST_F(EffectsPage, SetupSendsTheSliderValuesButNotTheReliefSwitch)
{
    // Set before build(), so a setup that sent an off switch to the engine would turn this false.
    paint.props.emboss = true;
    build();
    EXPECT_DOUBLE_EQ(paint.props.embossSensivity, 0.5);
    EXPECT_DOUBLE_EQ(paint.props.embossDepth, 0);
    EXPECT_DOUBLE_EQ(paint.props.embossSource, 1.0);
    // The slider holds a float, and 0.2f widened to double is not 0.2. The values 0.5, 0 and 1 are
    // exact in both types and need no narrowing.
    EXPECT_FLOAT_EQ(static_cast<float>(paint.props.embossPhong), 0.2f);
    EXPECT_FALSE(paint.props.embossGravity);
    EXPECT_TRUE(paint.props.emboss);
    // The light starts up and to the left: (-1/sqrt 2, 1/sqrt 2).
    EXPECT_NEAR(paint.props.embossX, -std::sqrt(0.5), 1e-6);
    // On the wheel this is 80 / sqrt 2 = 56.57 points left of the centre and as many above it, so
    // the light starts on the rim.
    EXPECT_NEAR(paint.props.embossY, std::sqrt(0.5), 1e-6);
    // The disc's centre is (70 + 80, 320 + 80) = (150, 400), which the lamp marker's frame in a
    // later test relies on.
    EXPECT_EQ(page->wheelDisc()->frame(), (Rect { 70, 320, 160, 160 }));
}

TEST_F(EffectsPage, WheelDragClampsToTheRimAndIgnoresFarTouches)
{
    struct Case {
        double dx, dy;
        double ex, ey; // engine direction after the move
    };
    // The order matters: the page is built once, and the last two rows expect (0, 0) because the
    // centre row before them left the light there.
    const Case cases[] = {
        { 40, 0, 0.5, 0 },
        { 30, 40, 0.375, -0.5 },
        { 160, 0, 1, 0 },      // beyond the rim: on the rim
        { 0, -179, 0, 1 },     // still within 180 points
        { 0, 0, 0, 0 },        // the centre
        { 180, 0, 0, 0 },      // 180 points away: ignored, the light stays
        { -300, 300, 0, 0 },
    };
    build();
    for (const Case& c : cases) {
        moveTo(*page, wheel(c.dx, c.dy));
        EXPECT_NEAR(paint.props.embossX, c.ex, 1e-6) << c.dx << ", " << c.dy;
        EXPECT_NEAR(paint.props.embossY, c.ey, 1e-6) << c.dx << ", " << c.dy;
        const Point light = page->lightPoint();
        EXPECT_NEAR(page->lightMarker()->center().x, page->wheelCentre().x + light.x, 1e-4);
        // The slack covers rounding when a light is scaled back onto the rim.
        EXPECT_LE(std::hypot(light.x, light.y), page->wheelRadius() + 1e-4);
    }
}

// The plain rule gives (40 / 80, -20 / 80) = (0.5, -0.25). A tablet in orientation 1 or 2 turns
// that by a quarter, to (20 / 80, 40 / 80) = (0.25, 0.5), while the phone keeps the plain rule in
// orientation 1 too.
TEST_F(EffectsPage, LightDirectionFollowsTheOrientationRule)
{
    struct Case {
        bool phone;
        int orientation; // platform code
        double ex, ey;
    };
    // A light 40 right of and 20 below the centre.
    const Case cases[] = {
        { false, 3, 0.5, -0.25 }, { false, 4, 0.5, -0.25 }, { false, 1, 0.25, 0.5 },
        { false, 2, 0.25, 0.5 },  { true, 1, 0.5, -0.25 },  { true, 3, 0.5, -0.25 },
    };
    for (const Case& c : cases) {
        build(c.phone, c.orientation);
        moveTo(*page, wheel(40, 20));
        EXPECT_NEAR(paint.props.embossX, c.ex, 1e-6) << c.phone << " " << c.orientation;
        EXPECT_NEAR(paint.props.embossY, c.ey, 1e-6) << c.phone << " " << c.orientation;
    }
}

TEST_F(EffectsPage, ReliefChangesRerenderUnlessBlockedAndOnlyTheSwitchClearsTheTheme)
{
    build();
    // Taken after build(), so re-renders during setup do not count.
    const int before = paint.relayouts;
    page->depthSlider()->setValue(0.7f);
    page->depthSlider()->sendActionsForControlEvents(ControlEvent::ValueChanged);
    EXPECT_FLOAT_EQ(static_cast<float>(paint.props.embossDepth), 0.7f);
    EXPECT_EQ(paint.relayouts, before + 1);
    EXPECT_EQ(master.themeResets, 0);
    flip(*page->embossSwitch(), true);
    EXPECT_TRUE(paint.props.emboss);
    EXPECT_EQ(master.themeResets, 1);

    // The block holds back the re-render but not the new value, for a slider and for a wheel drag
    // alike.
    paint.props.fullBlock = true;
    const int blocked = paint.relayouts;
    page->phongSlider()->setValue(0.9f);
    page->phongSlider()->sendActionsForControlEvents(ControlEvent::ValueChanged);
    moveTo(*page, wheel(10, 10));
    EXPECT_FLOAT_EQ(static_cast<float>(paint.props.embossPhong), 0.9f) << "stored while blocked";
    EXPECT_EQ(paint.relayouts, blocked) << "nothing re-rendered while blocked";
}

// Each sample halves the distance to the target. In orientation 3 with gravity along x, the light
// goes from (-56.57, -56.57) towards (0, 80) and stands at (-28.28, 11.72) after the first sample.
TEST_F(EffectsPage, TiltMovesTheLightTowardsTheTargetOfEachOrientation)
{
    struct Case {
        int orientation; // platform code
        Acceleration a;
        Point target; // in wheel points
    };
    // Gravity along one device axis, the device on edge: the target lies on the rim.
    const Case cases[] = {
        { 3, { 1, 0, 0 }, { 0, 80 } },  { 4, { 1, 0, 0 }, { 0, -80 } },
        { 1, { 1, 0, 0 }, { -80, 0 } }, { 2, { 1, 0, 0 }, { 80, 0 } },
        { 3, { 0, 1, 0 }, { 80, 0 } },  { 4, { 0, 1, 0 }, { -80, 0 } },
        { 1, { 0, 1, 0 }, { 0, 80 } },  { 2, { 0, 1, 0 }, { 0, -80 } },
    };
    for (const Case& c : cases) {
        build(false, c.orientation);
        const Point start = page->lightPoint();
        // One entry is enough: the source goes on reporting it, which is what lets the light
        // converge below.
        motion->add(now(), c.a);
        flip(*page->gravitySwitch(), true);
        EXPECT_TRUE(paint.props.embossGravity);
        // The extra microsecond carries the clock just past the first sample at 1/30 s, still well
        // short of the second.
        advance(1.0 / 30 + 1e-6);
        // One sample moves the light halfway.
        EXPECT_NEAR(page->lightPoint().x, (start.x + c.target.x) / 2, 1e-3) << c.orientation;
        EXPECT_NEAR(page->lightPoint().y, (start.y + c.target.y) / 2, 1e-3) << c.orientation;
        // About 30 more halvings leave far less than the tolerance of 1e-3 points.
        advance(1.0);
        EXPECT_NEAR(page->lightPoint().x, c.target.x, 1e-3) << c.orientation;
        EXPECT_NEAR(page->lightPoint().y, c.target.y, 1e-3) << c.orientation;
        // Only about 1.03 s have passed since the switch went on, so the link would still be
        // running by its stop time. Switching off has to end it at once.
        flip(*page->gravitySwitch(), false);
        EXPECT_FALSE(page->motionManager().isAccelerometerActive());
        EXPECT_FALSE(page->isAnimating());
    }
}

TEST_F(EffectsPage, TiltPullsTheLightBackByTheLampAndAFlatDeviceTakesItsDirection)
{
    // The lamp is stored as a fraction of the radius: 0.5 * 80 = 40 points. It is set before
    // build() so the new page picks it up.
    defaults->setDouble("lampX", 0.5);
    defaults->setDouble("lampY", 0);
    build();
    EXPECT_EQ(page->lamp(), (Point { 40, 0 }));
    EXPECT_EQ(page->lampMarker()->frame(), (Rect { 150 + 40 - 5, 400 - 5, 10, 10 }));
    // Lying flat and still: the light goes towards the lamp, inside the rim.
    motion->add(now(), { 0, 0, -1 });
    flip(*page->gravitySwitch(), true);
    advance(2.0);
    const Point light = page->lightPoint();
    EXPECT_GT(light.x, 70) << "towards the lamp";
    EXPECT_NEAR(light.y, 0, 1e-3);
    // Strictly inside the rim, unlike a device on edge, whose target lies at the full 80 points.
    EXPECT_LT(std::hypot(light.x, light.y), 80);
    // Touches now move the lamp and store it, not the light.
    moveTo(*page, wheel(0, -200 + 30));
    // The touch is 170 points above the centre, under the limit of 180, so it is accepted and
    // shortened to the rim. The stored lampY is -80 / 80 = -1, with y down, unlike the engine's
    // direction.
    EXPECT_EQ(page->lamp(), (Point { 0, -80 }));
    EXPECT_FLOAT_EQ(static_cast<float>(defaults->doubleForKey("lampY")), -1.0f);
    EXPECT_FLOAT_EQ(static_cast<float>(defaults->doubleForKey("lampX")), 0.0f);
    EXPECT_DOUBLE_EQ(page->lampMarker()->alpha(), 1.0);
    EXPECT_DOUBLE_EQ(page->lightMarker()->alpha(), 0.3);
    EXPECT_DOUBLE_EQ(page->wheelDisc()->alpha(), 0.5);
}

TEST_F(EffectsPage, ASampleWithoutDirectionIsSkippedAndNothingNonFiniteIsStored)
{
    build(); // the lamp sits at the centre
    const Point before = page->lightPoint();
    const double ex = paint.props.embossX, ey = paint.props.embossY;
    // With the lamp at the centre and no gravity there is nothing to take a direction from, so the
    // light must stay put.
    motion->add(now(), { 0, 0, 0 });
    flip(*page->gravitySwitch(), true);
    advance(0.5);
    EXPECT_EQ(page->lightPoint(), before);
    EXPECT_DOUBLE_EQ(paint.props.embossX, ex);
    EXPECT_DOUBLE_EQ(paint.props.embossY, ey);

    struct Case {
        Acceleration a;
    };
    // Scaling such a vector to unit length would divide zero by zero or infinity by infinity, or
    // carry the NaN along, so no target may come back.
    for (const Case c : { Case { { NAN, 0, 0 } }, Case { { INFINITY, 0, 1 } }, Case { { 0, 0, 0 } } }) {
        EXPECT_FALSE(tiltTarget(LightOrientation::LandscapeRight, c.a, 0, 0, 80).has_value());
        // Feeds the sample straight to the page, without the clock or the source.
        page->outputAccelertionData(c.a);
        EXPECT_TRUE(std::isfinite(paint.props.embossX) && std::isfinite(paint.props.embossY));
    }
    // A document with a broken direction does not spread it.
    paint.props.embossX = NAN;
    // The page keeps its last good light instead of taking the NaN.
    page->adaptToData();
    EXPECT_EQ(page->lightPoint(), before);
}

TEST_F(EffectsPage, DisplayLinkStopsTwoSecondsAfterTheLastKick)
{
    build();
    // The light already points where this tilt sends it: no sample kicks.
    const double k = -std::sqrt(0.5);
    motion->add(0, { k, k, 0 });
    paint.relayoutTimes.clear();
    const double on = now();
    flip(*page->gravitySwitch(), true);
    EXPECT_TRUE(page->isAnimating());
    advance(3.0);
    EXPECT_FALSE(page->isAnimating());
    ASSERT_FALSE(paint.relayoutTimes.empty());
    const double last = paint.relayoutTimes.back();
    EXPECT_GT(last, on + EffectsController::kStopAfter - 1e-9);
    // The link stops on a refresh, so its last frame may come up to 1/60 s after the stop time.
    EXPECT_LE(last, on + EffectsController::kStopAfter + 1.0 / 60 + 1e-9);
    // One frame per refresh: no second link ran beside the first.
    for (size_t i = 1; i < paint.relayoutTimes.size(); ++i)
        EXPECT_GT(paint.relayoutTimes[i], paint.relayoutTimes[i - 1]) << i;

    // A tilt to the other side kicks again; the samples that still move the
    // light far enough keep it running.
    paint.relayoutTimes.clear();
    motion->add(now(), { -k, -k, 0 });
    double lastKick = now();
    Point previous = page->lightPoint();
    // Six seconds leave room for the kicks to die out and for the two seconds after the last one.
    for (int i = 0; i < 6 * 30; ++i) {
        advance(1.0 / 30);
        const Point p = page->lightPoint();
        // Measured as fractions of the radius, and compared squared. The first sample moves the
        // light 56.57 points on both axes, so the sum is 0.5 + 0.5 = 1, and each later sample
        // gives a quarter of the one before.
        const double dx = (p.x - previous.x) / 80, dy = (p.y - previous.y) / 80;
        if (dx * dx + dy * dy > EffectsController::kKickThreshold)
            lastKick = now();
        previous = p;
    }
    EXPECT_FALSE(page->isAnimating());
    ASSERT_FALSE(paint.relayoutTimes.empty());
    // Fails if no sample kicked, since lastKick started at the time of the new tilt.
    EXPECT_GT(lastKick, on + 3.0);
    // A kick is noticed only at the end of a 1/30 s step, so the real one may be that much
    // earlier.
    EXPECT_GT(paint.relayoutTimes.back(), lastKick + 2.0 - 1.0 / 30);
    EXPECT_LE(paint.relayoutTimes.back(), lastKick + 2.0 + 1.0 / 60 + 1e-9);
}

TEST_F(EffectsPage, SwitchingTiltOnWhileRunningKeepsOneLinkAndMovesItsEnd)
{
    build();
    const double k = -std::sqrt(0.5);
    motion->add(0, { k, k, 0 });
    paint.relayoutTimes.clear();
    flip(*page->gravitySwitch(), true);
    advance(1.5);
    const double again = now();
    // Calls gravity() directly, as the switch is already on.
    page->gravity(page->gravitySwitch()); // on again while running
    // Now 3.4 s after the first start, past its end, but only 1.9 s after the second. The next 0.2
    // s bring that to 2.1 s, beyond the stop time plus one refresh.
    advance(1.9);
    EXPECT_TRUE(page->isAnimating());
    advance(0.2);
    EXPECT_FALSE(page->isAnimating());
    EXPECT_LE(paint.relayoutTimes.back(), again + 2.0 + 1.0 / 60 + 1e-9);
    // Two links side by side would re-render twice at the same clock time, so strictly rising
    // times prove there is one.
    for (size_t i = 1; i < paint.relayoutTimes.size(); ++i)
        EXPECT_GT(paint.relayoutTimes[i], paint.relayoutTimes[i - 1]) << i;
}

TEST_F(EffectsPage, AdaptToDataShowsTheEngineValuesAndRestartsTilt)
{
    build();
    PaintViewProperties& p = paint.props;
    p.emboss = true;
    p.embossGravity = true;
    p.embossSensivity = 0.1;
    p.embossPhong = 0.3;
    p.embossDepth = 0.4;
    p.embossSource = 0.6;
    p.embossX = 0.5;
    p.embossY = 0.25;
    master.orientation = 1; // the landscape rule, whatever the orientation
    page->adaptToData();
    EXPECT_TRUE(page->embossSwitch()->isOn());
    EXPECT_TRUE(page->gravitySwitch()->isOn());
    EXPECT_FLOAT_EQ(page->sensitivitySlider()->value(), 0.1f);
    EXPECT_FLOAT_EQ(page->phongSlider()->value(), 0.3f);
    EXPECT_FLOAT_EQ(page->depthSlider()->value(), 0.4f);
    EXPECT_FLOAT_EQ(page->sourceSlider()->value(), 0.6f);
    // (0.5 * 80, -0.25 * 80) = (40, -20). The rule for a tablet drag in orientation 1 would have
    // given (20, 40).
    EXPECT_EQ(page->lightPoint(), (Point { 40, -20 }));
    // The engine's flag alone starts the sensor and the link here, without an action from the
    // switch.
    EXPECT_TRUE(page->motionManager().isAccelerometerActive());
    EXPECT_TRUE(page->isAnimating());

    p.embossGravity = false;
    page->adaptToData();
    EXPECT_FALSE(page->motionManager().isAccelerometerActive());
    EXPECT_FALSE(page->isAnimating());
    EXPECT_DOUBLE_EQ(page->lampMarker()->alpha(), 0);
}

} // namespace
} // namespace rodozidi::test
