// Design-mode commands and the hyperbolic disc button: call orders, the
// button's availability, and a loaded drawing's controls.
#include "ModeFakes.h"

#include "platform/Label.h"

#include <gtest/gtest.h>

namespace rodozidi::test {
namespace {

using DesignMode = ModeControlsTest;
using Hyperbolic = ModeControlsTest;

// The design switch, the design default, a lattice filter and the blocked engine are all set
// first, so that each reset of likeADaisy has something to undo.
TEST_F(DesignMode, LikeADaisyResetsInItsOrder)
{
    build();
    controls->switchToDesignMode();
    controls->hideNonTriangleGroups();
    UserDefaults::standard().setBool("design", true);
    // A load blocks input, and group taps are ignored in that state; the reset has to go through
    // all the same, or settings of the previous drawing would survive into the new one.
    engine.isBlocked = true; // loading
    // Entering design mode and filtering have written entries of their own; without the clear the
    // exact comparison below would include them.
    log.clear();
    controls->likeADaisy();
    EXPECT_FALSE(controls->designMode());
    EXPECT_FALSE(UserDefaults::standard().boolForKey("design"));
    EXPECT_EQ(log, (Log { "designSwitch off", "tools.enableDesignMode", "enableSphere", "removeLocalSymmetryPanel",
                          "setLocalSymMode NO" }));
    // showAllGroups has no entry in the log above, so its place in the order is checked through
    // this host flag instead. The triangle filter had dimmed Pm and P4 among others, so the flag
    // would be false if the filter were still in force.
    EXPECT_TRUE(host->groupsAllUsableAtEnableSphere) << "showAllGroups comes before enableSphere";
    EXPECT_TRUE(controls->hyperbolicButton()->isEnabled()) << "enableHyperbolic ran";
    EXPECT_FALSE(engine.localSym) << "local symmetry goes although the load blocks input";
}

TEST_F(DesignMode, EnteringRestampsAndLeavingReturnsToTheLastStroke)
{
    build();
    controls->switchToDesignMode();
    // The log is compared whole without a clear, which relies on build() leaving it empty.
    EXPECT_EQ(log, (Log { "designSwitch on", "readjustSymmetries", "writeFullData", "tools.enableDesignMode",
                          "setColorMode 0", "disableSphere" }));
    EXPECT_FALSE(controls->hyperbolicButton()->isEnabled());
    log.clear();
    controls->switchToDesignMode();
    EXPECT_TRUE(log.empty()) << "twice changes nothing";

    controls->switchFromDesignMode();
    // Leaving is pinned by its first and last entries and by a single enableSphere; the steps
    // between may change without failing here. setToPreviousGroup has to stay last, after design
    // mode has been left.
    EXPECT_EQ(log.front(), "designSwitch off");
    EXPECT_EQ(log.back(), "setToPreviousGroup");
    EXPECT_EQ(countOf(log, "enableSphere"), 1);
    log.clear();
    controls->switchFromDesignMode();
    EXPECT_TRUE(log.empty());
}

// Runs all 32 combinations of the five conditions, then the border of the group number.
TEST(HyperbolicAvailability, TruthTable)
{
    // selected, design default, plain variant, pen group >= 9, rosette on -> available
    for (int bits = 0; bits < 32; ++bits) {
        // Each bit is one condition. Bits 12 (plain and square) give available; 28 adds the
        // rosette and gives unavailable; 29 adds selected and gives available again, since
        // selected alone is enough.
        const bool selected = bits & 1, design = bits & 2, plain = bits & 4, square = bits & 8, rosette = bits & 16;
        const bool expected = selected || (!design && plain && square && !rosette);
        EXPECT_EQ(ModeControls::hyperbolicAvailable(selected, design, plain, square ? 12 : 5, rosette), expected) << bits;
    }
    // The loop tries only groups 5 and 12, so these two lines fix the limit itself: 9 is the first
    // group that qualifies, 8 the last that does not.
    EXPECT_TRUE(ModeControls::hyperbolicAvailable(false, false, true, 9, false));
    EXPECT_FALSE(ModeControls::hyperbolicAvailable(false, false, true, 8, false));
}

TEST_F(Hyperbolic, OnAndOffCallSequences)
{
    build(true);
    // Set before the tap because the tiling comes from the engine on the way in: it shows up as
    // setHypMode 2 in the log and as variant 2 in the selection.
    engine.hyp = 2;
    controls->hyperbolic();
    // The comparison includes repeats: createThmb runs twice here but once on the way out, and the
    // design tools are switched both early and as the last step.
    EXPECT_EQ(log, (Log { "penPanelAlpha 0", "showDisc YES", "tools.disableDesignMode", "setColorMode 0",
                          "setHypMode 2", "relayout", "createThmb", "createThmb", "triggerHypExplanation",
                          "pen.setNeedsDisplay", "tools.disableDesignMode" }));
    EXPECT_TRUE(controls->hyperbolicButton()->isSelected());
    EXPECT_EQ(controls->hyperbolicButton()->alpha(), 0.7);
    EXPECT_EQ(controls->selectedVariant(), 2);
    // Positions 0 to 8 are the groups below the square and hexagonal ones; the disc has no tilings
    // for them, so they stay disabled until it closes.
    for (int p = 0; p < 9; ++p)
        EXPECT_FALSE(groupAt(p).isEnabled());
    for (int v = 0; v < 4; ++v)
        EXPECT_TRUE(controls->variantButton(v)->isEnabled());

    // A variant button now chooses the tiling.
    log.clear();
    // The same buttons choose colour variants in the plane. Here the tap must end in setHypMode
    // with the button's index, and neither rebuild the thumbnails nor show the disc again.
    controls->variantButton(1)->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    EXPECT_EQ(log, (Log { "tools.disableDesignMode", "setColorMode 0", "setHypMode 1", "relayout" }));

    log.clear();
    controls->hyperbolic();
    EXPECT_EQ(log, (Log { "penPanelAlpha 1", "showDisc NO", "tools.enableDesignMode", "setColorMode 0", "createThmb",
                          "pen.setNeedsDisplay", "tools.enableDesignMode" }));
    EXPECT_FALSE(controls->hyperbolicButton()->isSelected());
    // Variant 1 was the last one chosen on the disc, so 0 shows that a tiling number is not
    // carried back as a colour variant.
    EXPECT_EQ(controls->selectedVariant(), 0);
    for (int p = 0; p < kGroupButtonCount; ++p)
        EXPECT_TRUE(groupAt(p).isEnabled());
    EXPECT_FALSE(engine.disc);
}

TEST_F(Hyperbolic, ASolidIsLeftFirstAndABlockedTapChangesNothing)
{
    build();
    host->sphereButton = true;
    controls->hyperbolic();
    // The solid has to go before the disc comes, so the sphere call must precede every other
    // entry.
    EXPECT_EQ(log.front(), "sphere");
    EXPECT_TRUE(engine.disc);

    // This second tap closes the disc, so the blocked tap below starts from the closed state and
    // would open it if it were let through.
    controls->hyperbolic();
    engine.isBlocked = true;
    log.clear();
    controls->hyperbolic();
    EXPECT_TRUE(log.empty());
    // Called directly, past the check in hyperbolic(). The disc is closed, so the one step that
    // runs enables the design tools rather than disabling them.
    controls->showHyperbolicView();
    EXPECT_EQ(log, (Log { "tools.enableDesignMode" })) << "only the design step runs";
}

TEST_F(Hyperbolic, UnavailableOutsideTheSquareAndHexagonalGroups)
{
    build();
    // Position 7 is group number 5, below the limit of 9, so the group alone rules the disc out.
    groupAt(7).sendActionsForControlEvents(ControlEvent::TouchUpInside); // Pmg
    EXPECT_FALSE(controls->hyperbolicButton()->isEnabled());
    EXPECT_EQ(controls->hyperbolicButton()->alpha(), 0.3);
    groupAt(12).sendActionsForControlEvents(ControlEvent::TouchUpInside); // P3
    EXPECT_TRUE(controls->hyperbolicButton()->isEnabled());
    // P3 stays the underlying group, so the rosette is the only reason for the refusal, and
    // switching it off again must bring the button back.
    controls->switchRosette();
    EXPECT_FALSE(controls->hyperbolicButton()->isEnabled());
    controls->switchRosette();
    UserDefaults::standard().setBool("design", true);
    // Writing the default does not update the button; enableHyperbolic works the availability out
    // again and, despite its name, may leave the button disabled.
    controls->enableHyperbolic();
    EXPECT_FALSE(controls->hyperbolicButton()->isEnabled());
}

// A disc drawing loads while the load blocks input: the variant and the
// disc still reach the controls, and a colour variant the buttons do not
// offer stays the engine's.
TEST_F(Hyperbolic, ALoadedDiscKeepsItsVariantWhileBlocked)
{
    build();
    engine.isBlocked = true;
    // A value other than the document's, so the 2 expected below can only have come from the load.
    engine.hyp = 1;
    log.clear();
    controls->showDocumentSymmetry({ 16, 0, 103, false, 6, false, 0 });
    EXPECT_TRUE(controls->hyperbolicButton()->isSelected());
    EXPECT_EQ(controls->selectedVariant(), 2);
    EXPECT_EQ(engine.hyp, 2);
    EXPECT_TRUE(engine.disc);
    EXPECT_EQ(countOf(log, "relayout"), 0) << "the load composes the screen itself";
    EXPECT_TRUE(groupAt(16).isSelected());
    for (int p = 0; p < 9; ++p)
        EXPECT_FALSE(groupAt(p).isEnabled());

    // A Cm drawing with variant 2 (no button for it): the selection shows it.
    controls->showDocumentSymmetry({ 4, 2, -1, false, 6, false, 0 });
    // The second load closes the disc although the engine is still blocked, and groups 0 to 8
    // become usable again with it.
    EXPECT_FALSE(controls->hyperbolicButton()->isSelected());
    EXPECT_EQ(controls->selectedVariant(), 2);
    // The log has not been cleared since before the first load, so this count covers both
    // documents.
    EXPECT_EQ(countOf(log, "setColorMode 1"), 0) << "a blocked load does not recolour";
    for (int p = 0; p < 9; ++p)
        EXPECT_TRUE(groupAt(p).isEnabled());
}

TEST_F(Hyperbolic, ARosetteDocumentShowsThePanel)
{
    build();
    host->pro = false;
    // The document's rosette values must reach the panel: order 9 becomes the label text, and both
    // of its switches end up selected. Group 20 has no button of its own.
    controls->showDocumentSymmetry({ 20, 0, -1, true, 9, true, 0 });
    EXPECT_TRUE(controls->rosetteOn());
    EXPECT_EQ(controls->rosetteOrderLabel()->text(), "# = 9");
    EXPECT_TRUE(controls->rosetteMirrorButton()->isSelected());
    EXPECT_TRUE(controls->rosetteSquareButton()->isSelected());
    EXPECT_TRUE(groupAt(11).isSelected()) << "P4g stands for the rosette";
    EXPECT_EQ(countOf(log, "showToolColumn"), 0) << "plain plane drawing";

    controls->showDocumentSymmetry({ 9, 2, -1, false, 6, false, 0 });
    EXPECT_FALSE(controls->rosetteOn());
    // The count was 0 after the first document, so this one call belongs to the second, which has
    // colour variant 2 instead of the plain one.
    EXPECT_EQ(countOf(log, "showToolColumn"), 1);
    EXPECT_EQ(controls->selectedVariant(), 2);
    EXPECT_EQ(controls->variantButton(0)->alpha(), 0.5);
}

TEST_F(Hyperbolic, TheEnginesReturnToThePreviousGroupAppliesThenShows)
{
    build();
    controls->setGroupColorSphere(13, 0, -1, false, 6, false, 0);
    // The engine must have the symmetry before the controls show it, so applying is the first
    // entry. From 9 to 16 positions and group numbers agree, so group 13 is button 13.
    EXPECT_EQ(log.front(), "applyDocumentSymmetry 13");
    EXPECT_TRUE(groupAt(13).isSelected());
}

} // namespace
} // namespace rodozidi::test
