// The refining slider driven by mouse drags through the window: one-to-one
// along the track, slower in bands further up or down, and catching up with
// the one-to-one position on the way back.
#include "app/RefiningSlider.h"
#include "platform/Window.h"
#include "support/LogCapture.h"
#include "support/PlatformTestSupport.h"

#include <gtest/gtest.h>

namespace rodozidi {
namespace {

class Refining : public test::VirtualTimeTest {
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        window = std::make_unique<Window>(Size { 1024, 768 });
        script = std::make_unique<test::TouchScript>(*window);
        // 0 to 1 over a track 200 wide; the thumb starts at 0.25.
        slider = std::make_shared<RefiningSlider>(Rect { 300, 400, 200, 30 });
        slider->setValue(0.25f);
        slider->addAction([this](Control&) { ++valueChanges; }, ControlEvent::ValueChanged);
        window->rootView()->addSubview(slider);
    }
    void TearDown() override
    {
        script.reset();
        window.reset();
        VirtualTimeTest::TearDown();
    }
    // The thumb's centre in window points, where drags start.
    Point thumb() const
    {
        const Rect t = slider->thumbRectForBounds(slider->bounds(), slider->trackRectForBounds(slider->bounds()),
                                                  slider->value());
        return slider->convertPoint(t.center(), nullptr);
    }
    void moveBy(double dx, double dy)
    {
        at = at + Point { dx, dy };
        script->mouseMove(at);
    }

    std::unique_ptr<Window> window;
    std::unique_ptr<test::TouchScript> script;
    std::shared_ptr<RefiningSlider> slider;
    Point at;
    int valueChanges { 0 };
};

TEST_F(Refining, AlongTheTrackTheValueFollowsTheFinger)
{
    at = thumb();
    script->mouseDown(at);
    EXPECT_EQ(slider->beganTrackingLocation, (Point { 14 + 0.25 * 172, 15 }));
    moveBy(100, 0);
    EXPECT_FLOAT_EQ(slider->value(), 0.75f);
    EXPECT_FLOAT_EQ(slider->realPositionValue, 0.75f);
    EXPECT_EQ(slider->scrubbingSpeed, 1.0f);
    // 49 points off the track is still the first band.
    moveBy(0, -49);
    moveBy(-20, 0);
    EXPECT_FLOAT_EQ(slider->value(), 0.65f);
    script->mouseUp(at);
}

TEST_F(Refining, FurtherAwayTheSameMoveChangesLess)
{
    at = thumb();
    script->mouseDown(at);
    moveBy(0, -120);
    EXPECT_EQ(slider->scrubbingSpeed, 0.25f);
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    moveBy(100, 0);
    EXPECT_FLOAT_EQ(slider->value(), 0.375f);
    EXPECT_FLOAT_EQ(slider->realPositionValue, 0.75f);
    // Below the track counts alike.
    moveBy(0, 280);
    EXPECT_EQ(slider->scrubbingSpeed, 0.1f);
    script->mouseUp(at);
}

TEST_F(Refining, BandEdgesBelongToTheSlowerBand)
{
    struct Case {
        double distance;
        float speed;
    };
    const Case cases[] = { { 0, 1.0f }, { 49.9, 1.0f }, { 50, 0.5f }, { 99.5, 0.5f }, { 100, 0.25f },
                           { 149.9, 0.25f }, { 150, 0.1f }, { 600, 0.1f } };
    for (const Case& c : cases) {
        at = thumb();
        script->mouseDown(at);
        moveBy(0, -c.distance);
        EXPECT_EQ(slider->scrubbingSpeed, c.speed) << c.distance;
        script->mouseUp(at);
    }
    const auto positions = RefiningSlider::defaultScrubbingSpeedChangePositions();
    EXPECT_EQ(RefiningSlider::indexOfLowerScrubbingSpeed(positions, 50), 2);
    EXPECT_EQ(RefiningSlider::indexOfLowerScrubbingSpeed(positions, 49.99f), 1);
    EXPECT_EQ(RefiningSlider::indexOfLowerScrubbingSpeed(positions, 150), RefiningSlider::kNotFound);
    EXPECT_EQ(RefiningSlider::kNotFound, std::numeric_limits<std::ptrdiff_t>::max());
}

TEST_F(Refining, ComingBackPullsTheValueTowardsTheOneToOnePosition)
{
    at = thumb();
    script->mouseDown(at);
    moveBy(0, -120);
    moveBy(100, 0); // value 0.375, one-to-one 0.75
    float value = slider->value();
    const float real = slider->realPositionValue;
    // Each step back down pulls by (real - value) / (1 + distance left): more
    // strongly the closer the finger is to the start height.
    for (double distance : { 90.0, 60.0, 30.0, 10.0, 1.0 }) {
        moveBy(0, -distance - (at.y - thumb().y));
        const float pull = (real - value) / static_cast<float>(1 + distance);
        EXPECT_NEAR(slider->value(), value + pull, 1e-6) << distance;
        value = slider->value();
    }
    EXPECT_NEAR(real - value, (0.375f * 90 / 91 * 60 / 61 * 30 / 31 * 10 / 11 * 1 / 2), 1e-6);
    // Reaching the start height itself is no longer a move back towards it.
    moveBy(0, 1);
    EXPECT_EQ(at.y, thumb().y);
    EXPECT_EQ(slider->value(), value);
    script->mouseUp(at);
}

TEST_F(Refining, MovingAwayNeverCatchesUp)
{
    at = thumb();
    script->mouseDown(at);
    moveBy(0, -60);
    moveBy(100, 0); // speed 0.5: value 0.5, one-to-one 0.75
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
    moveBy(0, -30); // further away: no pull
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
    moveBy(0, 200);  // across the start height to 110 below: moving away again
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
    script->mouseUp(at);
}

TEST_F(Refining, TheValueStaysInRangeWhileTheOneToOnePositionDoesNot)
{
    at = thumb();
    script->mouseDown(at);
    moveBy(300, 0);
    EXPECT_EQ(slider->value(), 1.0f);
    EXPECT_FLOAT_EQ(slider->realPositionValue, 1.75f);
    script->mouseUp(at);
}

TEST_F(Refining, EndResetsTheSpeedAndAlwaysReports)
{
    at = thumb();
    script->mouseDown(at);
    moveBy(0, -200);
    moveBy(10, 0);
    EXPECT_EQ(valueChanges, 2);
    script->mouseUp(at);
    EXPECT_EQ(slider->scrubbingSpeed, 1.0f);
    EXPECT_EQ(valueChanges, 3);

    // Not continuous: nothing during the drag, one report at its end.
    slider->continuous = false;
    valueChanges = 0;
    at = thumb();
    script->mouseDown(at);
    moveBy(20, 0);
    moveBy(20, 0);
    EXPECT_EQ(valueChanges, 0);
    script->mouseUp(at);
    EXPECT_EQ(valueChanges, 1);

    // A press beside the thumb is declined: no drag, nothing changes.
    valueChanges = 0;
    const float before = slider->value();
    at = slider->convertPoint({ 195, 15 }, nullptr);
    script->mouseDown(at);
    moveBy(-50, 0);
    script->mouseUp(at);
    EXPECT_EQ(slider->value(), before);
    EXPECT_EQ(valueChanges, 0);
}

TEST_F(Refining, TablesThatBreakTheBandsAreRefused)
{
    test::LogCapture log;
    EXPECT_FALSE(slider->setScrubbingTables({ 1, 0.5f }, { 0 }));
    EXPECT_FALSE(slider->setScrubbingTables({}, {}));
    EXPECT_FALSE(slider->setScrubbingTables({ 1, 0.5f }, { 10, 50 }));
    EXPECT_FALSE(slider->setScrubbingTables({ 1, 0.5f, 0.2f }, { 0, 50, 50 }));
    EXPECT_EQ(log.count("refused"), 4);
    EXPECT_EQ(slider->scrubbingSpeeds(), RefiningSlider::defaultScrubbingSpeeds());

    ASSERT_TRUE(slider->setScrubbingTables({ 0.8f, 0.05f }, { 0, 20 }));
    EXPECT_EQ(slider->scrubbingSpeed, 0.8f);
    at = thumb();
    script->mouseDown(at);
    moveBy(0, 25);
    EXPECT_EQ(slider->scrubbingSpeed, 0.05f);
    moveBy(0, -25);
    moveBy(50, 0);
    EXPECT_FLOAT_EQ(slider->value(), 0.25f + 0.8f * 0.25f);
    script->mouseUp(at);
    EXPECT_EQ(slider->scrubbingSpeed, 0.8f);
}

} // namespace
} // namespace rodozidi
