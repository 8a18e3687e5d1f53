// Group buttons: their order, the lattice filters as one function of the
// design lock, hyperbolic and rosette mode and the device, and selection.
#include "ModeFakes.h"

#include <gtest/gtest.h>

#include <random>

namespace rodozidi::test {
namespace {

// Buttons are laid out in an order of their own: Cmm at position 5 is group 8, Pmg at 7 is group 5
// and Pgg at 8 is group 7. Code that takes a position for a group number is therefore right for
// most buttons and wrong for these three.
TEST(GroupButtons, PositionsMapToGroupNumbers)
{
    const struct {
        const char* title;
        int group;
    } rows[kGroupButtonCount] = {
        { "P1", 0 },  { "P2", 1 },   { "Pm", 2 },   { "Pg", 3 },   { "Cm", 4 },   { "Cmm", 8 },
        { "Pmm", 6 }, { "Pmg", 5 },  { "Pgg", 7 },  { "P4", 9 },   { "P4m", 10 }, { "P4g", 11 },
        { "P3", 12 }, { "P3m1", 13 }, { "P31m", 14 }, { "P6", 15 }, { "P6m", 16 },
    };
    for (int p = 0; p < kGroupButtonCount; ++p) {
        EXPECT_STREQ(groupButtonTitle(p), rows[p].title);
        EXPECT_EQ(kGroupAtPosition[size_t(p)], rows[p].group) << p;
        // The inverse is checked in the same loop, so the two mappings cannot drift apart.
        EXPECT_EQ(positionOfGroup(rows[p].group), p);
    }
    EXPECT_EQ(positionOfGroup(20), 11) << "a rosette shows P4g's button";
    // A number without a button gives -1, which must not be used as an index.
    EXPECT_EQ(positionOfGroup(17), -1);
}

// The filter table: per position (the last row is the rosette switch) what
// each filter does: d dims, s shows, k keeps the button as it was.
// Columns: square, triangle, squeezable P, shearable, squeezable C, showAllGroups, hyperbolic on, hyperbolic off.
const char* const kFilterTable[kGroupButtonCount + 1] = {
    "kkkkksds", "kkkkksds", "kdkddsds", "kdkddsds", "kkddksds", "kkddksds", "kdkddsds", "kdkddsds", "kdkddsds",
    "kddddskk", "kddddskk", "kddddskk", "dkdddskk", "dkdddskk", "dkdddskk", "dkdddskk", "dkdddskk", "kddddsds",
};

TEST(GroupFilters, EachFilterFromTheNeutralStateFollowsTheTable)
{
    const ButtonLook shown { true, 1.0 }, dimmed { false, 0.5 };
    for (int column = 0; column < 8; ++column) {
        // The first five columns are the lattice locks 1 to 5 in order. The last three use lock 0,
        // and of these only column 6 has the hyperbolic filter on, so showing all groups and
        // leaving hyperbolic mode both come down to the neutral input.
        const long grid = column < 5 ? column + 1 : 0;
        const bool hyperbolic = column == 6;
        const GroupAvailability a = groupAvailability(grid, hyperbolic, false, false);
        // The bound is inclusive: the extra step, one past the last group, stands for the rosette
        // switch.
        for (int p = 0; p <= kGroupButtonCount; ++p) {
            SCOPED_TRACE("position " + std::to_string(p) + " column " + std::to_string(column));
            const char cell = kFilterTable[p][column];
            const ButtonLook got = p < kGroupButtonCount ? a.groups[size_t(p)] : a.rosetteSwitch;
            // From the neutral state, "keep" leaves the button shown.
            EXPECT_EQ(got, cell == 'd' ? dimmed : shown);
            // A dimming cell is exactly what the filter's own predicate rejects.
            if (column < 5) {
                // The lock predicate also takes the rosette switch's position, so the last row
                // needs no special case here, unlike in the hyperbolic column, where the switch is
                // dimmed without asking hyperbolicKeeps.
                EXPECT_EQ(cell == 'd', !designLockKeeps(grid, p));
            } else if (column == 6) {
                EXPECT_EQ(cell == 'd', p == kGroupButtonCount || !hyperbolicKeeps(p));
            }
        }
    }
}

// Goes through all 48 inputs: six lock values and three flags.
TEST(GroupFilters, ActiveFiltersCombineAndRosetteModeHidesTheGroups)
{
    for (long grid = 0; grid <= 5; ++grid)
        for (bool hyperbolic : { false, true })
            for (bool rosette : { false, true })
                for (bool phone : { false, true }) {
                    const GroupAvailability a = groupAvailability(grid, hyperbolic, rosette, phone);
                    for (int p = 0; p < kGroupButtonCount; ++p) {
                        // A group has to pass both filters. With the square lock 1 in hyperbolic
                        // mode, positions 0 to 11 pass the first and 9 to 16 the second, which
                        // leaves P4, P4m and P4g.
                        const bool usable = designLockKeeps(grid, p) && (!hyperbolic || p >= 9);
                        EXPECT_EQ(a.groups[size_t(p)].enabled, usable);
                        // A rosette changes only the alpha. Whether a group is enabled is worked
                        // out as if there were no rosette, so a fully transparent button may still
                        // be enabled.
                        EXPECT_EQ(a.groups[size_t(p)].alpha, rosette ? 0.0 : usable ? 1.0 : 0.5);
                    }
                    // Rosette mode is not part of this condition, so the switch that leaves the
                    // mode remains usable.
                    EXPECT_EQ(a.rosetteSwitch.enabled, (grid == 0 || grid == 1) && !hyperbolic);
                    EXPECT_EQ(a.penPanelShown, !(phone && hyperbolic));
                }
}

// Filters in any order leave the buttons as the function of the final inputs says.
TEST_F(ModeControlsTest, FilterHistoryDoesNotMatter)
{
    build();
    // A fixed seed repeats the same 300 steps on each run, so a step number in a failure message
    // can be reproduced.
    std::mt19937 random(27);
    bool hyperbolic = false;
    long grid = 0;
    for (int step = 0; step < 300; ++step) {
        switch (random() % 9) {
        // The lock and the hyperbolic filter are tracked apart: showing all groups clears only the
        // lock, and leaving hyperbolic mode clears only the other. Each lattice filter replaces
        // the lock before it instead of adding to it.
        case 0: controls->showAllGroups(); grid = 0; break;
        case 1: controls->hideNonSquareGroups(); grid = 1; break;
        case 2: controls->hideNonTriangleGroups(); grid = 2; break;
        case 3: controls->hideNonSqueezablePGroups(); grid = 3; break;
        case 4: controls->hideNonShearableGroups(); grid = 4; break;
        case 5: controls->hideNonSqueezableCGroups(); grid = 5; break;
        case 6: controls->hideNonHyperbolicGroups(); hyperbolic = true; break;
        case 7: controls->showNonHyperbolicGroups(); hyperbolic = false; break;
        default:
            // hideButtons gets no argument and works from the engine's lock, so the engine needs
            // the tracked value first. The expected state then stays as it was.
            engine.grid = grid;
            controls->hideButtons();
            break;
        }
        const GroupAvailability expected = groupAvailability(grid, hyperbolic, false, false);
        for (int p = 0; p < kGroupButtonCount; ++p) {
            ASSERT_EQ(groupAt(p).isEnabled(), expected.groups[size_t(p)].enabled) << "step " << step << " position " << p;
            // The selected button's alpha is left out, since groupAvailability does not describe
            // how a selection looks; its enabled state is still compared above.
            if (!groupAt(p).isSelected()) {
                ASSERT_EQ(groupAt(p).alpha(), expected.groups[size_t(p)].alpha) << "step " << step;
            }
        }
        ASSERT_EQ(controls->rosetteSwitch()->isEnabled(), expected.rosetteSwitch.enabled);
    }
}

TEST_F(ModeControlsTest, StartSelectsP4gSilently)
{
    // Set up by hand so that start() is a visible step of the test. The group buttons are built
    // before it because it selects one of them.
    host = std::make_unique<RecordingModeHost>(log, false);
    controls = std::make_unique<ModeControls>(engine, *host);
    controls->buildGroupButtons();
    controls->start();
    EXPECT_TRUE(groupAt(11).isSelected());
    EXPECT_EQ(host->pen.selectedGroup, 11);
    // The engine gets the group exactly once, but nothing is redrawn, unlike after a tap on a
    // group button.
    EXPECT_EQ(countOf(log, "redrawIfNotDesignMode"), 0);
    EXPECT_EQ(countOf(log, "setGroup 11"), 1);
}

TEST_F(ModeControlsTest, SelectingAGroupRunsItsStepsInOrder)
{
    build();
    groupAt(5).sendActionsForControlEvents(ControlEvent::TouchUpInside); // Cmm
    EXPECT_EQ(host->pen.selectedGroup, 8);
    EXPECT_TRUE(groupAt(5).isSelected());
    EXPECT_FALSE(groupAt(11).isSelected());
    const Log expected { "pen.setNeedsDisplay", "setGroup 8", "redrawIfNotDesignMode" };
    Log steps;
    // Only the three steps whose order matters are picked out; other entries may lie between them.
    // The prefix test takes setGroup with any number, so a second or wrong group call would show
    // up too.
    for (const std::string& line : log)
        if (line == "pen.setNeedsDisplay" || line.rfind("setGroup", 0) == 0 || line == "redrawIfNotDesignMode")
            steps.push_back(line);
    EXPECT_EQ(steps, expected);
    EXPECT_EQ(engine.currentGroup, 8);

    // Blocked or in a stroke: nothing.
    log.clear();
    engine.isBlocked = true;
    groupAt(0).sendActionsForControlEvents(ControlEvent::TouchUpInside);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(groupAt(5).isSelected());
}

TEST_F(ModeControlsTest, SquareLockKeepsTheRosetteSwitchAndHyperbolicDimsAfterEverySelection)
{
    build();
    // The engine carries the same lock as the filter call, so the state after the tap must agree
    // with it whether it is kept or worked out again.
    engine.grid = 1;
    controls->hideNonSquareGroups();
    groupAt(9).sendActionsForControlEvents(ControlEvent::TouchUpInside); // P4
    EXPECT_TRUE(groupAt(9).isSelected());
    for (int p = 12; p <= 16; ++p) {
        EXPECT_FALSE(groupAt(p).isEnabled());
        EXPECT_EQ(groupAt(p).alpha(), 0.5);
    }
    EXPECT_TRUE(controls->rosetteSwitch()->isEnabled());

    engine.grid = 0;
    controls->showAllGroups();
    controls->hideNonHyperbolicGroups();
    // P4m is itself usable in hyperbolic mode, and selecting it must not bring back the nine
    // groups the filter has dimmed.
    groupAt(10).sendActionsForControlEvents(ControlEvent::TouchUpInside);
    for (int p = 0; p < 9; ++p) {
        EXPECT_FALSE(groupAt(p).isEnabled());
        EXPECT_EQ(groupAt(p).alpha(), 0.5);
    }
    EXPECT_FALSE(controls->rosetteSwitch()->isEnabled());
    controls->showNonHyperbolicGroups();
    for (int p = 0; p < 9; ++p)
        EXPECT_TRUE(groupAt(p).isEnabled());
    EXPECT_TRUE(controls->rosetteSwitch()->isEnabled());
}

TEST_F(ModeControlsTest, PhoneHidesItsPenPanelInHyperbolicModeAndItsGroupsUnderARosette)
{
    build(true);
    controls->hideNonHyperbolicGroups();
    EXPECT_EQ(host->penPanelAlpha, 0.0);
    controls->showNonHyperbolicGroups();
    EXPECT_EQ(host->penPanelAlpha, 1.0);

    controls->switchRosette();
    // Moves the virtual clock on, so that delayed steps of the switch have run before the alphas
    // are read.
    advance(0.6);
    for (const ButtonLook& look : controls->currentAvailability().groups)
        EXPECT_EQ(look.alpha, 0.0);
    // Without a rosette this pair would set the alphas to 0.5 or 1.0 and then to 1.0; under a
    // rosette they must stay at 0 through both calls.
    controls->hideNonSquareGroups();
    controls->showAllGroups();
    for (int p = 0; p < kGroupButtonCount; ++p)
        EXPECT_EQ(groupAt(p).alpha(), 0.0) << p;
}

TEST_F(ModeControlsTest, LeavingARosetteReappliesTheGroupWithoutTouchingTheButtons)
{
    build();
    // P3m1 is chosen because a rosette shares P4g's button at position 11; coming back to 13
    // cannot be mistaken for the rosette's own selection.
    groupAt(13).sendActionsForControlEvents(ControlEvent::TouchUpInside); // P3m1
    controls->switchRosette();
    advance(0.6);
    EXPECT_EQ(engine.currentGroup, 20);
    log.clear();
    controls->switchRosette();
    EXPECT_EQ(engine.currentGroup, 13) << "restoreFromRosette came back through selGroupNr";
    EXPECT_TRUE(groupAt(13).isSelected());
    EXPECT_EQ(host->pen.selectedGroup, 13);
    // The log was cleared just before leaving, so restoring the group must redraw exactly once.
    EXPECT_EQ(countOf(log, "redrawIfNotDesignMode"), 1);
}

} // namespace
} // namespace rodozidi::test
