// The geometry button's tap and long press on the virtual clock, and the
// grid button.
#include "ModeFakes.h"

#include "modes/GeometryButtons.h"
#include "modes/SphereMode.h"

#include <gtest/gtest.h>

namespace rodozidi::test {
namespace {

// Adds the geometry and grid buttons to the mode controls. The accessors go through controls on
// each call, so they stay valid when a test calls buildGeo again and the controls are rebuilt.
class GeometryButtonsTest : public ModeControlsTest {
protected:
    void buildGeo()
    {
        build();
        engine.geometry = false;
        // The button must exist before it can be put into the column, and button() dereferences it
        // without a check, so tests call buildGeo first.
        geo().makeGeoButton({ 900, 10, 40, 40 });
        geo().addGeometryButton(column.get());
        geo().makeGridButton(column.get(), { 5, 400, 40, 40 });
        log.clear();
    }
    GeometryButtons& geo() { return controls->geometryButtons(); }
    Button& button() { return *geo().geoButton(); }
    void press() { button().sendActionsForControlEvents(ControlEvent::TouchDown); }
    void release(bool inside)
    {
        button().sendActionsForControlEvents(inside ? ControlEvent::TouchUpInside : ControlEvent::TouchUpOutside);
    }

    // The buttons are given a raw pointer to this view; the fixture's shared pointer keeps it
    // alive during the test.
    std::shared_ptr<View> column = View::make(Rect { 0, 0, 50, 700 });
};

TEST_F(GeometryButtonsTest, TheLongPressTimeline)
{
    // One second is the limit, and it is inclusive: at 1.0 the conversion runs once, and the
    // release inside still switches geometry on. Releasing outside never toggles, but does not
    // undo a conversion either. With geometry already on, a long press converts nothing and its
    // release just switches the mode off.
    const struct {
        const char* name;
        bool geoOn;
        double held;
        bool inside;
        int conversions;
        bool geoAfter;
    } cases[] = {
        { "short tap", false, 0.4, true, 0, true },
        { "short tap, geometry on", true, 0.4, true, 0, false },
        { "exactly a second", false, 1.0, true, 1, true },
        { "long, released outside", false, 1.5, false, 1, false },
        { "long, geometry on", true, 1.5, true, 0, false },
        { "short, released outside", false, 0.5, false, 0, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        buildGeo();
        if (c.geoOn)
            geo().activateGeo();
        log.clear();
        press();
        // The timer starts on every touch-down, even with geometry on, where it will convert
        // nothing.
        EXPECT_TRUE(geo().longPressPending());
        advance(c.held);
        release(c.inside);
        EXPECT_FALSE(geo().longPressPending());
        // Runs well past the limit after the release. A timer left alive by the 0.4 second tap
        // would fire in this stretch and raise the count.
        advance(2);
        EXPECT_EQ(countOf(log, "modalGeoMode"), c.conversions);
        EXPECT_EQ(button().isSelected(), c.geoAfter);
        EXPECT_EQ(engine.geometry, c.geoAfter);
    }
}

TEST_F(GeometryButtonsTest, ASecondPressCancelsTheFirstsTimerAndACancelEndsIt)
{
    buildGeo();
    press();
    advance(0.6);
    press(); // a second touch-down before any release
    // The clock is now at 1.2. The first timer would have fired at 1.0, while the second, started
    // at 0.6, is due at 1.6; the next 0.5 seconds carry the clock past that.
    advance(0.6);
    EXPECT_EQ(countOf(log, "modalGeoMode"), 0) << "the first timer was cancelled";
    advance(0.5);
    EXPECT_EQ(countOf(log, "modalGeoMode"), 1);
    release(false);

    log.clear();
    press();
    button().sendActionsForControlEvents(ControlEvent::TouchCancel);
    EXPECT_FALSE(geo().longPressPending());
    advance(2);
    EXPECT_EQ(countOf(log, "modalGeoMode"), 0);
}

TEST_F(GeometryButtonsTest, ASolidOrTheEggKeepsGeometryModeOffByTapAndByLongPress)
{
    for (int which : { 0, 1 }) {
        buildGeo();
        if (which == 0)
            host->sphereOn = true;
        else
            controls->sphereMode().setReallyEgg(true);
        press();
        // Long enough for the conversion, and the release inside would normally toggle, so one
        // gesture tries both ways into geometry mode.
        advance(1.2);
        release(true);
        EXPECT_EQ(countOf(log, "modalGeoMode"), 0);
        EXPECT_FALSE(button().isSelected());
        EXPECT_FALSE(engine.geometry);
    }
    // Showing the tool column again adds no second set of actions.
    buildGeo();
    geo().removeGeometryButton();
    geo().addGeometryButton(column.get());
    // If adding the button again had registered its action twice, this tap would toggle twice and
    // leave the button unselected.
    button().sendActionsForControlEvents(ControlEvent::TouchUpInside);
    EXPECT_TRUE(button().isSelected());
    EXPECT_EQ(button().frame(), Rect(5, 340, 40, 40));
    EXPECT_EQ(button().alpha(), 0.5);
    // The sphere switches geometry mode off.
    host->eggs = true;
    controls->sphereMode().makeSphereButton(column.get(), { 0, 0, 40, 40 });
    // The tap above left geometry mode on, so the two checks below see a real change and not the
    // starting state.
    controls->sphereMode().sphere();
    EXPECT_FALSE(button().isSelected());
    EXPECT_FALSE(engine.geometry);
}

TEST_F(GeometryButtonsTest, TheGridButtonTogglesTheOverlay)
{
    buildGeo();
    Button& grid = *geo().gridButton();
    grid.sendActionsForControlEvents(ControlEvent::TouchUpInside);
    EXPECT_TRUE(grid.isSelected());
    grid.sendActionsForControlEvents(ControlEvent::TouchUpInside);
    EXPECT_FALSE(grid.isSelected());
    // The whole log is compared, so each tap must make exactly one overlay call and nothing else.
    EXPECT_EQ(log, (Log { "gridOn", "gridOff" }));
}

} // namespace
} // namespace rodozidi::test
