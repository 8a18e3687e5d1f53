// The colour menu: the wheel's slots and class dots where the drawing puts
// them, slot and class drags, spread and reset, range arcs, the degrees
// label, the gestures that slots past the wheel must ignore, and the
// dynamic-hue row.
#include "pen/ColourWheel.h"
#include "pen/DynamicPen.h"
#include "pen/HueShift.h"
#include "pen/MyControls.h"
#include "pen/pages/DynamicPenControl.h"
#include "pen/pages/MyColorControl.h"
#include "pen/pages/PenPagesTestKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace rodozidi::test {
namespace {

// Plays touches, button taps and direct calls against one MyColorControl and reads the outcome
// from where it lands: slot colours and class shifts in MyControls, hue settings in DynamicPen,
// and positions or pixels from a rendering. The fixture joins menu, pen page and fake master to
// the same model objects, so a change made on one side can be checked on the other. Tests that
// alter the model draw again before they use positions or arcs. Hues are fractions of a turn from
// 0 to 1, and kTurn converts them to radians.
constexpr double kTurn = 2 * std::numbers::pi;

class ColourMenu : public PagesTest {
protected:
    void SetUp() override
    {
        // The override hides the base version, so the shared set-up has to be called by hand
        // before its defaults and root are used.
        PagesTest::SetUp();
        defaults->setBool("tilt", true);
        controls.changeSat(1);
        controls.changeDark(1);
        controls.numberSymColors = 1;
        dyn = View::make<DynamicPenControl>(pen);
        dyn->setup(root, &controls, root, &master);
        menu = View::make<MyColorControl>();
        // A bare pointer goes in here, so the fixture's dyn has to keep the page alive as long as
        // the menu may use it.
        menu->dynamicPen = dyn.get();
        menu->setColorMaster(&controls);
        menu->initialize();
        root->addSubview(menu);
        settle();
        // One rendering up front lets a test read slot positions at once, without drawing first.
        draw();
    }
    QImage draw() { return renderToImage(*menu); }
    double hueOf(int slot) const { return toHSBA(controls.getColAt(slot)).h; }
    // A quarter turn lies above the centre, not below it: hue 0.25 becomes pi/2, and the pixel
    // test finds that hue at y 175 - 120.
    Point slotPoint(double hue) const { return menu->geometry().at(hue * kTurn, menu->geometry().slotRadius); }

    // Members are destroyed in reverse order, so the pen, controls and master declared here
    // outlive the two views that were given them.
    DynamicPen pen;
    MyControls controls;
    PagesFakeMaster master;
    std::shared_ptr<DynamicPenControl> dyn;
    std::shared_ptr<MyColorControl> menu;
};

TEST_F(ColourMenu, SlotsSitAtTheirHues)
{
    // ASSERT stops the test here on a wrong count, because the loop below indexes ten entries.
    ASSERT_EQ(menu->colsrPos().size(), 10u);
    for (int i = 0; i < 10; ++i) {
        const Point expected = slotPoint(hueOf(i));
        EXPECT_NEAR(menu->colsrPos()[static_cast<std::size_t>(i)].x, expected.x, 1e-9);
        EXPECT_NEAR(menu->colsrPos()[static_cast<std::size_t>(i)].y, expected.y, 1e-9);
    }
    EXPECT_TRUE(menu->innerPos().empty()) << "one class: no class dots";
    EXPECT_EQ(menu->spreadButton(1)->alpha(), 0);
    // Red at the right of the centre; the ring of hues around.
    const QImage image = draw();
    EXPECT_TRUE(colorNear(image, 225 + 135, 175, { 255, 0, 0, 255 }, 3));
    // Full colour at hue 0.25 is about (128, 255, 0), and half of that is (64, 128, 0).
    EXPECT_TRUE(colorNear(image, 225, 175 - 120, { 64, 128, 0, 255 }, 20)) << "the ring at a quarter turn, half bright";
}

TEST_F(ColourMenu, DraggingASlotRehuesItAndPushesTheOthers)
{
    const Point start = menu->colsrPos()[0];
    begin(*menu, start);
    EXPECT_EQ(menu->touchedSlot(), 0);
    EXPECT_EQ(controls.selectedCol(), 0);
    moveTo(*menu, slotPoint(0.1)); // past orange
    EXPECT_NEAR(hueOf(0), 0.1, 1e-6);
    // The pushed neighbour stays 0.03 of a turn ahead of the dragged slot: 0.1 + 0.03 = 0.13.
    EXPECT_NEAR(hueOf(1), 0.13, 1e-6);
    // All ten come out fully saturated and bright.
    for (int i = 0; i < 10; ++i) {
        const HSBA hsb = toHSBA(controls.getColAt(i));
        EXPECT_NEAR(hsb.s, 1, 1e-9);
        EXPECT_NEAR(hsb.b, 1, 1e-9);
    }
    // One fast move far round keeps the order.
    moveTo(*menu, slotPoint(0.45));
    // Gaps between neighbours, each wrapped into one turn, add up to 1 only while the slots keep
    // their order. Hues 0.1, 0.5, 0.8 give 0.4 + 0.3 + 0.3 = 1, but 0.1, 0.8, 0.5 give 0.7 + 0.7 +
    // 0.6 = 2.
    double total = 0;
    for (int i = 0; i < 10; ++i)
        total += wrapHue(hueOf((i + 1) % 10) - hueOf(i));
    EXPECT_NEAR(total, 1.0, 1e-6);
    end(*menu, slotPoint(0.45));
    EXPECT_EQ(menu->touchedSlot(), -1);
}

TEST_F(ColourMenu, ATouchNearTwoSlotsTakesTheHigher)
{
    // Slot 5 gets slot 0's red, so both sit on the same point and only the tie rule decides. The
    // draw that follows brings the stored positions up to date before the touch.
    controls.setColAt(5, fromHSBA({ 0.0, 1, 1, 1 }));
    draw();
    begin(*menu, menu->colsrPos()[0]);
    EXPECT_EQ(menu->touchedSlot(), 5);
    EXPECT_EQ(controls.selectedCol(), 5);
}

TEST_F(ColourMenu, ClassDotsSpreadAndFollowTheFinger)
{
    controls.numberSymColors = 4;
    controls.setSelectedCol(0);
    menu->setSpread1();
    draw();
    ASSERT_EQ(menu->innerPos().size(), 4u);
    EXPECT_EQ(menu->spreadButton(1)->alpha(), 0.8);
    // Class u sits at u * factor / n of a turn from the slot's hue. The small spread has factor
    // 0.15, so with four classes class 1 is at 0.15 / 4 = 0.0375 and class 3 at 0.1125.
    const double offsets[4] = { 0, 0.0375, 0.075, 0.1125 };
    for (int u = 0; u < 4; ++u) {
        const Point expected = menu->geometry().at(offsets[u] * kTurn, menu->geometry().classRadius);
        EXPECT_NEAR(menu->innerPos()[static_cast<std::size_t>(u)].x, expected.x, 1e-6) << u;
        EXPECT_NEAR(menu->innerPos()[static_cast<std::size_t>(u)].y, expected.y, 1e-6) << u;
    }
    menu->setSpread2();
    draw();
    // With factor 1, class 2 is at 2 * 1 / 4 = 0.5 of a turn, straight left of the centre at x 225
    // by the class radius of 105.
    EXPECT_NEAR(menu->innerPos()[2].x, 225 - 105, 1e-6) << "large spread: half a turn for class 2";

    // Tapping class dot 2 makes it the pen's starting class, and it stays lit.
    begin(*menu, menu->innerPos()[2]);
    EXPECT_EQ(controls.shiftindex, 2);
    EXPECT_EQ(menu->touchedCopy(), 2);
    // Dragging it to a quarter turn from red sets its factor to 0.5.
    moveTo(*menu, menu->geometry().at(0.25 * kTurn, menu->geometry().classRadius));
    // The same formula backwards: 0.25 = 2 * factor / 4 gives factor 0.5.
    EXPECT_NEAR(controls.getCurrentShiftAt(2), 0.5, 1e-9);
    end(*menu, {});
    EXPECT_EQ(menu->touchedCopy(), 2) << "lit until the next touch begins";
}

TEST_F(ColourMenu, SlotsPastTheWheelIgnoreClassDragsAndArcs)
{
    controls.numberSymColors = 3;
    // Time input with a direction gives a wheel slot an arc, as RangeArcsAndDegrees shows, so the
    // zeros below come from the slot and not from idle settings.
    pen.settings.huetype = DynamicInputTime;
    pen.settings.hueIncDec = 1;
    for (int slot : { 10, 11, 12 }) {
        SCOPED_TRACE(slot);
        controls.setSelectedCol(slot);
        controls.initialize();
        draw();
        EXPECT_EQ(menu->left, 0);
        EXPECT_EQ(menu->right, 0);
        EXPECT_EQ(menu->degreesLabel(), "0\u00B0");
        // Three wheel hues are kept as a sample, since a drag ending on the slot ring could
        // otherwise rehue a wheel slot unnoticed.
        const std::vector<double> before { hueOf(0), hueOf(5), hueOf(9) };
        for (int j : { 1, 0 }) {
            begin(*menu, menu->innerPos()[static_cast<std::size_t>(j)]);
            moveTo(*menu, slotPoint(0.3));
            end(*menu, slotPoint(0.3));
        }
        EXPECT_EQ(controls.getCurrentShiftAt(1), 1.0);
        EXPECT_EQ((std::vector<double> { hueOf(0), hueOf(5), hueOf(9) }), before);
        EXPECT_EQ(controls.selectedCol(), slot);
    }
}

TEST_F(ColourMenu, RangeArcsAndDegrees)
{
    // Hue 0.5 is what the label turns into degrees: 0.5 * 360 = 180.
    controls.setColAt(3, fromHSBA({ 0.5, 1, 1, 1 }));
    controls.setSelectedCol(3);
    pen.settings.huetype = DynamicInputTime;
    pen.settings.hueIncDec = 1;
    pen.settings.huecontrol = 0.5f;
    draw();
    EXPECT_EQ(menu->degreesLabel(), "180\u00B0");
    EXPECT_FLOAT_EQ(menu->left, 2);
    EXPECT_FLOAT_EQ(menu->right, 0);
    // Only the input changes, yet the arc that time put wholly on the left, 2 and 0, is now split
    // evenly, 1 and 1.
    pen.settings.huetype = DynamicInputPressure;
    draw();
    EXPECT_FLOAT_EQ(menu->left, 1);
    EXPECT_FLOAT_EQ(menu->right, 1);
}

TEST_F(ColourMenu, ResetRestoresTheWheelOnly)
{
    controls.setColAt(4, fromHSBA({ 0.9, 1, 1, 1 }));
    controls.setColorR(0.2, 0.4, 0.6);
    controls.setSpread(0.15);
    // Sending the button's own event checks its wiring as well as the reset itself.
    menu->resetButton()->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    EXPECT_EQ(controls.getColAt(4), RGBA(0, 1, 1, 1));
    EXPECT_EQ(controls.getColAt(12), RGBA(0.2, 0.4, 0.6, 1));
    EXPECT_EQ(controls.getColAt(10), RGBA(1, 1, 1, 1));
    EXPECT_EQ(controls.selectedCol(), 12);
    EXPECT_EQ(controls.shifts(), ColorShiftTable());
}

TEST_F(ColourMenu, HueRowWritesTheHueAndShowsItsSettings)
{
    menu->toggleActive(menu->row().inputButton(DynamicInputLength).get());
    // A tap on the row reaches the settings only after its animation, so each tap is settled
    // before its result is read.
    settle();
    EXPECT_EQ(pen.settings.huetype, DynamicInputLength);
    EXPECT_EQ(dyn->dot(DynamicPropertyHue)->alpha(), 1);
    menu->toggleIncDec(menu->row().increaseButton().get());
    settle();
    EXPECT_EQ(pen.settings.hueIncDec, 1);
    menu->sensitivitySlider()->setValue(0.3f);
    menu->effectSpeedSlider()->setValue(0.8f);
    // One call, made with the sensitivity slider, writes both values, so the strength slider needs
    // no call of its own.
    menu->sliderVal(menu->sensitivitySlider().get());
    EXPECT_FLOAT_EQ(pen.settings.huecontrol, 0.3f);
    EXPECT_FLOAT_EQ(pen.settings.huestrength, 0.8f);

    // Showing settings from the model writes nothing.
    pen.settings.huetype = DynamicInputManual;
    pen.settings.hueIncDec = -1;
    const DynamicPenSettings before = pen.settings;
    menu->setPenControls();
    // A second of waiting gives any delayed write time to land, so the comparison would catch it.
    advance(1);
    EXPECT_EQ(pen.settings, before);
    EXPECT_EQ(menu->row().shownInput(), DynamicInputManual);
    EXPECT_EQ(menu->row().activeIncDec(), menu->row().decreaseButton());
    pen.settings.huetype = DynamicInputNone;
    menu->setPenControls();
    EXPECT_EQ(menu->row().inputButton(DynamicInputTime)->alpha(), 0.3);
}

TEST_F(ColourMenu, HiddenMenuRedrawsWhenShown)
{
    // Rendering clears the redraw mark, which makes the marks checked below the work of the later
    // calls.
    draw();
    EXPECT_FALSE(menu->needsDisplay());
    controls.triggerRedraw();
    EXPECT_FALSE(menu->needsDisplay()) << "hidden: the pen panel does not redraw it";
    menu->setActive(true);
    EXPECT_TRUE(menu->needsDisplay());
    draw();
    controls.colorMenuDisplay()->setNeedsDisplay();
    EXPECT_TRUE(menu->needsDisplay());
}

} // namespace
} // namespace rodozidi::test
