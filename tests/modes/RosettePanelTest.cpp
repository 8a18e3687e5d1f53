// The rosette switch and panel on the virtual clock.
#include "ModeFakes.h"

#include "platform/Label.h"

#include <gtest/gtest.h>

namespace rodozidi::test {
namespace {

using RosettePanel = ModeControlsTest;

// The tablet controls are built first, then the phone's on the same fixture. Mirrors, round and
// order 7 are the starting state for the later tests.
TEST_F(RosettePanel, BuiltHiddenWithOrderSevenMirrorsAndRound)
{
    build();
    EXPECT_EQ(controls->rosetteOrderLabel()->text(), "# = 7");
    EXPECT_EQ(controls->rosetteOrderSlider()->maximumValue(), 64);
    EXPECT_TRUE(controls->rosetteMirrorButton()->isSelected());
    EXPECT_TRUE(controls->rosetteRoundButton()->isSelected());
    EXPECT_EQ(controls->rosetteButtons()->alpha(), 0.0);
    EXPECT_EQ(controls->rosetteMirrorButton()->frame(), Rect(10, 20, 100, 60));

    build(true);
    EXPECT_EQ(controls->rosetteOrderSlider()->maximumValue(), 64) << "a received order above 32 keeps its place";
    EXPECT_EQ(controls->rosetteMirrorButton()->alpha(), 0.0);
    EXPECT_FALSE(controls->rosettePlusButton()) << "no plus and minus on the phone";
    controls->rosPlus(); // a button never made: nothing happens to it
}

// The switch has two halves. The engine, the pen and the call order are checked before the clock
// moves, the alphas partway through the animation and again after it. Undoing the switch follows
// the same pattern.
TEST_F(RosettePanel, TheEngineChangesAtTheTapAndTheControlsAnimate)
{
    build();
    controls->switchRosette();
    // At once: the rosette is drawn, whatever the animation does meanwhile.
    EXPECT_EQ(engine.currentGroup, 20);
    EXPECT_TRUE(engine.rosette);
    const Log expectedStart { "setRosetteMode YES", "adjustUI", "setGroup 20", "redrawIfNotDesignMode" };
    // Only the first four calls are compared: their order is fixed, while whatever the switch logs
    // after them stays free.
    EXPECT_EQ(Log(log.begin(), log.begin() + 4), expectedStart);
    // The pen size is the square of the slider's value. Dividing 0.6 by 1.5 gives the slider 0.4,
    // so the pen gets 0.16.
    EXPECT_NEAR(host->pen.size, (0.6f / 1.5f) * (0.6f / 1.5f), 1e-6) << "the pen takes the smaller size at once";
    EXPECT_EQ(host->pen.selectedGroup, 20) << "the panel names no plane group beside a rosette";

    // A block that comes during the animation changes nothing any more.
    engine.isBlocked = true;
    advance(0.25);
    // Alphas strictly between 0 and 1 show that the block set just before did not stop the running
    // fade. At 0.25 + 0.3 = 0.55 seconds it has to be finished.
    EXPECT_GT(groupAt(0).presentedAlpha(), 0.0);
    EXPECT_LT(groupAt(0).presentedAlpha(), 1.0);
    advance(0.3);
    engine.isBlocked = false;

    // The swap's end state.
    for (int p = 0; p < kGroupButtonCount; ++p)
        EXPECT_EQ(groupAt(p).presentedAlpha(), 0.0) << p;
    // A chosen option rests at 0.8 and its opposite at 0.2. Mirrors and round are chosen here
    // because nothing has changed the defaults.
    EXPECT_EQ(controls->rosetteMirrorButton()->presentedAlpha(), 0.8);
    EXPECT_EQ(controls->rosetteRotateButton()->presentedAlpha(), 0.2);
    EXPECT_EQ(controls->rosetteRoundButton()->presentedAlpha(), 0.8);
    EXPECT_EQ(controls->rosetteSquareButton()->presentedAlpha(), 0.2);
    EXPECT_EQ(controls->rosetteOrderSlider()->presentedAlpha(), 1.0);
    EXPECT_EQ(controls->rosetteButtons()->presentedAlpha(), 1.0);
    EXPECT_TRUE(host->groupView->isHidden());
    EXPECT_EQ(countOf(log, "bringRosetteSwitchToFront"), 1);
    EXPECT_NEAR(host->sizeSliderWidget->value(), 0.4f, 1e-6);

    // And back: the remembered group returns and the pen size with it.
    log.clear();
    controls->switchRosette();
    // Read before the clock advances, so the group and the pen size return at the tap and not when
    // the buttons have faded back.
    EXPECT_EQ(engine.currentGroup, 11);
    EXPECT_NEAR(host->sizeSliderWidget->value(), 0.6f, 1e-6);
    advance(0.6);
    EXPECT_EQ(groupAt(11).presentedAlpha(), 1.0);
    EXPECT_EQ(controls->rosetteButtons()->presentedAlpha(), 0.0);
    EXPECT_FALSE(host->groupView->isHidden());
    EXPECT_EQ(host->pen.selectedGroup, 11) << "the group's name comes back with it";
}

// Each pass raises one of the three conditions and clears the other two, so each must refuse the
// switch by itself. An empty log means that the engine was not even asked.
TEST_F(RosettePanel, TheSwitchIsRefusedWhileBlockedOrASolidOrTheEggIsShown)
{
    build();
    for (int which = 0; which < 3; ++which) {
        engine.isBlocked = which == 0;
        host->sphereOn = which == 1;
        host->eggButton = which == 2;
        log.clear();
        controls->switchRosette();
        EXPECT_TRUE(log.empty()) << which;
        EXPECT_FALSE(controls->rosetteOn());
    }
}

// A drag rounds the slider to a whole order, 11.6 becoming 12 in both the label and the slider,
// but the engine gets the order only when the finger lifts. Submitting during the drag would
// change the rosette at every step.
TEST_F(RosettePanel, DraggingShowsTheOrderAndReleasingSubmitsIt)
{
    build();
    controls->switchRosette();
    advance(0.6);
    log.clear();
    auto slider = controls->rosetteOrderSlider();
    slider->setValue(11.6f);
    slider->sendActionsForControlEvents(ControlEvent::TouchDragInside);
    EXPECT_EQ(controls->rosetteOrderLabel()->text(), "# = 12");
    EXPECT_EQ(slider->value(), 12.0f);
    EXPECT_TRUE(log.empty()) << "no rosette change while dragging";
    slider->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    EXPECT_EQ(log.back(), "annotationsIfDesignMode");
    EXPECT_EQ(engine.order, 12);
}

// Plus and minus submit straight away, so the engine's order follows each step. From 63 the order
// goes to 64 and stays there; from 2 it goes to 1 and stays there.
TEST_F(RosettePanel, PlusAndMinusStopAtTheSlidersLimits)
{
    build();
    auto slider = controls->rosetteOrderSlider();
    slider->setValue(63);
    controls->rosPlus();
    EXPECT_EQ(engine.order, 64);
    controls->rosPlus();
    EXPECT_EQ(controls->rosetteOrderLabel()->text(), "# = 64");
    EXPECT_EQ(engine.order, 64);
    slider->setValue(2);
    controls->rosMinus();
    controls->rosMinus();
    EXPECT_EQ(controls->rosetteOrderLabel()->text(), "# = 1");
    EXPECT_EQ(engine.order, 1);
}

// Choosing rotation would deselect the mirror button. As the block refuses the change, the buttons
// are set again from the engine's own mirrors flag, so the panel cannot show a rosette that is not
// drawn.
TEST_F(RosettePanel, ABlockedSubmitPutsTheButtonsBackToTheEngine)
{
    build();
    engine.isBlocked = true;
    engine.mirrors = true;
    log.clear();
    controls->rosRotate();
    EXPECT_TRUE(controls->rosetteMirrorButton()->isSelected());
    EXPECT_EQ(controls->rosetteRotateButton()->alpha(), 0.2);
    EXPECT_TRUE(log.empty());
}

// The block stays on for the whole test, yet both shapes reach the engine, unlike the choice
// between mirrors and rotation.
TEST_F(RosettePanel, SquareAndRoundAreUnguarded)
{
    build();
    engine.isBlocked = true;
    controls->rosSquare();
    EXPECT_TRUE(engine.square);
    EXPECT_TRUE(controls->rosetteSquareButton()->isSelected());
    controls->rosRound();
    EXPECT_FALSE(engine.square);
}

// The cold switch has to be repeatable, since documents with a rosette can be loaded one after
// another. Scaling twice would take the slider from 0.4 to about 0.27, and the single return would
// then end at 0.4 and not at 0.6.
TEST_F(RosettePanel, ADocumentRosetteWhileOnDoesNotScaleThePenAgain)
{
    build();
    controls->coldSwitchRosette(true);
    EXPECT_NEAR(host->sizeSliderWidget->value(), 0.4f, 1e-6);
    controls->coldSwitchRosette(true);
    EXPECT_NEAR(host->sizeSliderWidget->value(), 0.4f, 1e-6);
    controls->coldSwitchRosette(false);
    EXPECT_NEAR(host->sizeSliderWidget->value(), 0.6f, 1e-6);
    EXPECT_EQ(countOf(log, "setGroup 20"), 0) << "the caller sets the group";
}

// The whole log is compared before the clock moves, so the phone's order of calls is exact and no
// call waits for the animation. The design filters come last, after the group is set.
TEST_F(RosettePanel, ThePhoneSetsTheDesignFiltersAtTheTap)
{
    build(true);
    controls->switchRosette();
    EXPECT_EQ(log, (Log { "setRosetteMode YES", "disableSphere", "setGroup 20", "redrawIfNotDesignMode",
                          "pen.setNeedsDisplay", "setDesignMode" }));
    EXPECT_EQ(host->pen.selectedGroup, 20);
    advance(0.6);
    EXPECT_EQ(controls->rosetteMirrorButton()->presentedAlpha(), 0.8);
    EXPECT_EQ(controls->rosetteOrderSlider()->presentedAlpha(), 1.0);
    EXPECT_NEAR(host->sizeSliderWidget->value(), 0.6f, 1e-6) << "no pen scaling on the phone";
}

} // namespace
} // namespace rodozidi::test
