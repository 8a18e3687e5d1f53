// The dynamic pen panel and its input row, on a virtual clock: what a tap
// writes and when, what merely showing settings writes (nothing), the
// indicators beside the pen sliders and the reset.
#include "pen/DynamicPen.h"
#include "pen/MyControls.h"
#include "pen/pages/DynamicPenControl.h"
#include "pen/pages/PenPagesTestKit.h"

#include <gtest/gtest.h>

namespace rodozidi::test {
namespace {

// Tests set defaults first and then call build, because the panel reads them while it is set up.
// Time moves only through advance and settle, which makes the 0.3 s delay between a tap and its
// write testable to the hundredth.
class DynamicPenPanel : public PagesTest {
protected:
    void SetUp() override
    {
        PagesTest::SetUp();
        // Force and tilt are on unless a test switches them off before build, so the row offers
        // its full set of inputs by default.
        defaults->setBool("force", true);
        defaults->setBool("tilt", true);
    }
    void build()
    {
        controlsView = View::make(Rect { 0, 0, 600, 640 });
        root->addSubview(controlsView);
        panel = View::make<DynamicPenControl>(pen);
        root->addSubview(panel);
        // The panel has to be in the view tree before setup, which connects it to the root view,
        // the pen state, the slider view and the master. The flags that follow say that the panel
        // is out and its tab showing, as the arrow needs.
        panel->setup(root, &controls, controlsView, &master);
        controls.on = true;
        panel->active = true;
        // Runs the start animations to their end, so that a test begins with nothing pending.
        settle();
    }
    // The handlers are called directly with the button as sender, as a real tap would do.
    // inputButton returns null for an input the device does not offer, so this helper is only for
    // inputs present in the row.
    void tapInput(int input) { panel->toggleActive(panel->row().inputButton(input).get()); }
    void tapProperty(int property) { panel->toggleSelector(panel->propertyButton(property).get()); }

    DynamicPen pen;
    MyControls controls;
    PagesFakeMaster master;
    std::shared_ptr<View> controlsView;
    std::shared_ptr<DynamicPenControl> panel;
};

TEST_F(DynamicPenPanel, ATapWritesWhenTheAnimationEnds)
{
    build();
    tapProperty(DynamicPropertySize);
    // Lets the change of property finish first, so that the only timer still running below is the
    // one started by the input.
    settle();
    tapInput(DynamicInputTime);
    advance(0.29);
    EXPECT_EQ(pen.settings.sizetype, DynamicInputNone) << "a stroke within 0.3 s keeps the old setting";
    // 0.29 + 0.02 = 0.31 s, just past the end of the animation, so the two checks enclose the
    // moment of the write.
    advance(0.02);
    EXPECT_EQ(pen.settings.sizetype, DynamicInputTime);
    // Tapping the chosen input again clears it.
    tapInput(DynamicInputTime);
    settle();
    EXPECT_EQ(pen.settings.sizetype, DynamicInputNone);
    // Clearing has to reach both sides: the setting goes back to none and the row has no
    // highlighted button left.
    EXPECT_EQ(panel->row().activeButton(), nullptr);

    panel->toggleIncDec(panel->row().increaseButton().get());
    settle();
    EXPECT_EQ(pen.settings.sizeIncDec, 1);
    panel->toggleIncDec(panel->row().decreaseButton().get());
    settle();
    EXPECT_EQ(pen.settings.sizeIncDec, -1);
    // The sensitivity goes at once.
    panel->row().slider()->setValue(0.8f);
    // Setting the value from code does not tell the panel, so its handler is called by hand. There
    // is no settle after it, as a sensitivity does not wait for an animation.
    panel->sliderVal(panel->row().slider().get());
    EXPECT_FLOAT_EQ(pen.settings.sizecontrol, 0.8f);
}

TEST_F(DynamicPenPanel, AQuickSecondChoiceWritesIntoThePropertyTapped)
{
    build();
    tapProperty(DynamicPropertySize);
    settle();
    // Pressure for size, then at once another property: the pending write
    // still lands on size, and showing opacity's settings writes nothing.
    tapInput(DynamicInputPressure);
    panel->toggleIncDec(panel->row().increaseButton().get());
    // Only 0.1 s has passed, so the input and the direction are both still waiting when the
    // property changes. Each must remember the property it was tapped for instead of asking for
    // the current one when it fires.
    advance(0.1);
    tapProperty(DynamicPropertyAlpha);
    settle();
    EXPECT_EQ(pen.settings.sizetype, DynamicInputPressure);
    EXPECT_EQ(pen.settings.sizeIncDec, 1);
    // These two would change if the late write went to whichever property is showing, or if
    // filling the row with opacity's values counted as a tap.
    EXPECT_EQ(pen.settings.alphatype, DynamicInputNone);
    EXPECT_EQ(pen.settings.alphaIncDec, -1);
    EXPECT_EQ(panel->controlling(), DynamicPropertyAlpha);
    EXPECT_EQ(panel->row().activeButton(), nullptr) << "the row shows opacity's input";

    // Showing a property's settings (size) writes nothing, even after a while.
    const DynamicPenSettings before = pen.settings;
    tapProperty(DynamicPropertySize);
    // Well beyond the 0.3 s of a tap, so a write wrongly started by showing the settings would
    // have happened by now.
    advance(1.0);
    EXPECT_EQ(pen.settings, before);
    // The row is filled from the model, so coming back to size shows the pressure input and the
    // direction that were written after size had been left.
    EXPECT_EQ(panel->row().shownInput(), DynamicInputPressure);
    EXPECT_EQ(panel->row().activeIncDec(), panel->row().increaseButton());
}

TEST_F(DynamicPenPanel, WritesWithNoPropertyGoNowhere)
{
    build();
    // No property has been tapped since build, so the write has no target and the whole settings
    // struct must come out unchanged.
    const DynamicPenSettings before = pen.settings;
    tapInput(DynamicInputManual);
    settle();
    EXPECT_EQ(pen.settings, before);
    EXPECT_EQ(panel->row().shownInput(), DynamicInputManual) << "the buttons still show the choice";
}

TEST_F(DynamicPenPanel, IndicatorsFollowTheModel)
{
    build();
    tapProperty(DynamicPropertySat);
    settle();
    tapInput(DynamicInputManual);
    settle();
    EXPECT_EQ(panel->dot(DynamicPropertySat)->alpha(), 1);
    EXPECT_EQ(panel->numberLabel(DynamicPropertySat)->alpha(), 1);
    // The indicator has three parts, dot, number and icon, which appear together for a property
    // with an input. Size has none, so its dot stays hidden.
    EXPECT_FALSE(panel->inputIcon(DynamicPropertySat)->image().isNull());
    EXPECT_EQ(panel->dot(DynamicPropertySize)->alpha(), 0);
    EXPECT_EQ(panel->manualSliderContainer()->alpha(), 1) << "a manual input shows the manual slider";
    // The sensitivity is still at its 0.5 and goes through the padded number format, hence the
    // leading space.
    EXPECT_EQ(panel->numberLabel(DynamicPropertySat)->text(), " 50");
    EXPECT_GT(master.dynButtonAdjusts, 0);
    EXPECT_FALSE(master.sliderBars.empty());
    // The model reads the manual slider.
    panel->manualSlider()->setValue(0.9f);
    // Moving the slider alone does not reach the pen; the model fetches the value when this is
    // called.
    pen.setManualFromSlider();
    EXPECT_FLOAT_EQ(pen.manualValue(), 0.9f);

    // Clearing the last manual input hides it again.
    tapInput(DynamicInputManual);
    settle();
    EXPECT_EQ(panel->manualSliderContainer()->alpha(), 0);
    EXPECT_EQ(panel->dot(DynamicPropertySat)->alpha(), 0);
    EXPECT_TRUE(panel->inputIcon(DynamicPropertySat)->image().isNull());
    // The nib's manual input (from the brush page) shows it too.
    panel->setNibTypeFromBrushMenu(DynamicInputManual);
    panel->checkSliderVisibility();
    settle();
    EXPECT_EQ(panel->manualSliderContainer()->alpha(), 1);
}

TEST_F(DynamicPenPanel, ResetShowsTheResetValuesEverywhere)
{
    build();
    tapProperty(DynamicPropertyDark);
    settle();
    tapInput(DynamicInputManual);
    panel->toggleIncDec(panel->row().increaseButton().get());
    // Input, direction and sensitivity are all moved off their reset values, so that none of the
    // checks below can pass by chance.
    panel->row().slider()->setValue(0.9f);
    panel->sliderVal(panel->row().slider().get());
    settle();
    ASSERT_EQ(pen.settings.darktype, DynamicInputManual);

    // Sent as a control event, so the connection between the button and its action is tested along
    // with the reset itself.
    panel->resetButton()->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    settle();
    EXPECT_EQ(pen.settings, DynamicPenSettings::resetValues());
    EXPECT_EQ(panel->row().activeButton(), nullptr);
    // Direction and slider show the reset values, not the old ones.
    EXPECT_EQ(panel->row().activeIncDec(), panel->row().decreaseButton());
    // Opacity 1.0 marks the active direction and 0.3 the other one. Both are checked, because
    // updating only activeIncDec would leave the old highlight on the screen.
    EXPECT_EQ(panel->row().decreaseButton()->alpha(), 1.0);
    EXPECT_EQ(panel->row().increaseButton()->alpha(), 0.3);
    EXPECT_FLOAT_EQ(panel->row().slider()->value(), 0.5f);
    EXPECT_EQ(panel->dot(DynamicPropertyDark)->alpha(), 0);
    EXPECT_EQ(panel->manualSliderContainer()->alpha(), 0);
}

TEST_F(DynamicPenPanel, PressurePenStartsWithSizeOnPressure)
{
    // Must come before build, since it is during setup that this default gives size the pressure
    // input.
    defaults->setBool("pressurePen", true);
    build();
    EXPECT_EQ(pen.settings.sizetype, DynamicInputPressure);
    EXPECT_EQ(panel->row().shownInput(), DynamicInputPressure);
    // The indicators have to follow a setting made by the panel itself, without a tap on any
    // button.
    EXPECT_EQ(panel->dot(DynamicPropertySize)->alpha(), 1);
    EXPECT_EQ(panel->numberLabel(DynamicPropertySize)->alpha(), 1);
    EXPECT_FALSE(panel->inputIcon(DynamicPropertySize)->image().isNull());
}

TEST_F(DynamicPenPanel, ArrowShowsOnlyWhereItPointsAtASlider)
{
    build();
    tapProperty(DynamicPropertyDark);
    settle();
    EXPECT_EQ(panel->dynArrow()->alpha(), 1);
    EXPECT_EQ(panel->dynArrow()->transform(), DynamicPenControl::arrowTransform(3, false));
    // Darkness is controlled here, and the arrow is moved by a translation, so its place beside
    // the slider can be read from ty.
    EXPECT_DOUBLE_EQ(panel->dynArrow()->transform().ty, 115.5);

    struct Case {
        const char* why;
        std::function<void()> change;
    };
    // Each entry breaks one condition while the others hold, so every one of them has to hide the
    // arrow by itself.
    const Case cases[] = {
        { "portrait", [this] { master.portrait = true; } },
        { "presets", [this] { master.presets = true; } },
        { "panel slid out", [this] { controls.on = false; } },
        { "pen tab hidden", [this] { panel->active = false; } },
    };
    for (const Case& c : cases) {
        c.change();
        panel->refreshArrowSilent();
        EXPECT_EQ(panel->dynArrow()->alpha(), 0) << c.why;
        // Restores the conditions for the next case. The lambdas change shared objects, so a
        // leftover flag would hide the arrow for the wrong reason.
        master.portrait = master.presets = false;
        controls.on = panel->active = true;
    }
    // Hue is selected through the internal setter, because a touch on its button leads to the
    // colour tab instead, as the last test checks.
    panel->setControlleeInternal(DynamicPropertyHue);
    settle();
    EXPECT_EQ(panel->dynArrow()->alpha(), 0) << "hue has no slider";
}

TEST_F(DynamicPenPanel, TabletWithoutForceOrTiltSpreadsThreeInputs)
{
    // These override the values from SetUp and must be in place before build, when the row decides
    // which buttons to create.
    defaults->setBool("force", false);
    defaults->setBool("tilt", false);
    build();
    EXPECT_EQ(panel->row().inputButton(DynamicInputTilt), nullptr);
    EXPECT_EQ(panel->row().inputButton(DynamicInputPressure), nullptr);
    // The three remaining buttons stand 140 points apart, at 60, 200 and 340. Positions depend on
    // how many inputs exist, so they must not be treated as fixed per input.
    EXPECT_DOUBLE_EQ(panel->row().inputButton(DynamicInputTime)->frame().minX(), 60);
    EXPECT_DOUBLE_EQ(panel->row().inputButton(DynamicInputLength)->frame().minX(), 200);
    EXPECT_DOUBLE_EQ(panel->row().inputButton(DynamicInputManual)->frame().minX(), 340);
}

TEST_F(DynamicPenPanel, HueWritersFromTheColourMenuShowWhenHueIsControlled)
{
    build();
    // The row mirrors a change made from the colour menu only for the property it is showing, so
    // hue has to be the controlled one first.
    panel->setControlleeInternal(DynamicPropertyHue);
    settle();
    panel->setHueTypeFromColorMenu(DynamicInputTilt);
    panel->setHueSensitivityFromColorMenu(0.25f);
    // Checked without letting time pass: writes from the colour menu go straight into the
    // settings, unlike taps in the row.
    EXPECT_EQ(pen.settings.huetype, DynamicInputTilt);
    EXPECT_EQ(panel->row().shownInput(), DynamicInputTilt);
    EXPECT_FLOAT_EQ(panel->row().slider()->value(), 0.25f);
    panel->setHueStrengthFromColorMenu(0.7f);
    EXPECT_FLOAT_EQ(pen.settings.huestrength, 0.7f);
    // For hue the button's touch asks the master to switch to the colour tab, and the counter
    // shows that it does so once.
    panel->propertyButton(DynamicPropertyHue)->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    EXPECT_EQ(master.colourTabSwitches, 1);
}

} // namespace
} // namespace rodozidi::test
