// The sphere button, the panel of solids and the egg: which solid and group
// the sphere opens on, the panel commands, the cold paths of a loaded
// drawing, the phone's switching and layout, and the egg's density.
#include "ModeFakes.h"

#include "modes/GeometryButtons.h"
#include "modes/SphereMode.h"
#include "platform/LocalizedStrings.h"

#include <gtest/gtest.h>

namespace rodozidi::test {
namespace {

// Adds the sphere, egg, density and geometry buttons and the panel of solids to the mode controls.
// Tests with several cases call buildSphere once per case, so that no case starts from the solid
// or egg of the one before.
class SphereModeTest : public ModeControlsTest {
protected:
    // build comes first because the sphere part is reached through the controls it makes. The log
    // is cleared last, so it holds only what the test itself causes. The phone has no separate
    // panel: its solid buttons go into the group view.
    void buildSphere(bool phone = false)
    {
        build(phone);
        host->eggs = true;
        SphereMode& s = sphere();
        s.makeSphereButton(tools.get(), { 270, 8, 44, 44 });
        s.makeEggButton(tools.get(), { 320, 8, 44, 44 });
        s.makeEggGridButton(tools.get(), { 370, 8, 44, 44 });
        s.buildSphereGroupButtons(phone ? host->groupView.get() : panel.get());
        controls->geometryButtons().makeGeoButton({ 5, 340, 40, 40 });
        log.clear();
    }
    SphereMode& sphere() { return controls->sphereMode(); }
    // Rows run from 0 to 7 and match the indices of SphereMode::kRows. The button is dereferenced
    // unchecked, so buildSphere must have run.
    Button& row(int r) { return *sphere().sphereGroupButton(r); }
    // The row shown highlighted now (alpha 1); -1 for none.
    int highlightedRow()
    {
        // The comparison with 1 is exact, so a dimmed or half-faded row does not count. The lowest
        // such row wins.
        for (int r = 0; r < 8; ++r)
            if (row(r).alpha() == 1.0)
                return r;
        return -1;
    }

    // Holds the tablet's solid buttons. As a member it outlives each buildSphere call and is still
    // there for the next one.
    std::shared_ptr<View> panel = View::make(Rect { 15, 430, 270, 140 });
};

// A group with a row of its own opens that row's solid and keeps the group. The other groups fall
// back to row 5: group 0, for example, opens solid type 0 and the engine moves to group 10.
TEST_F(SphereModeTest, TheGroupChoosesTheSolidTheSphereOpensOn)
{
    const struct {
        int group;
        int row;
        bool matched;
    } cases[] = { { 11, 3, true }, { 9, 4, true }, { 10, 5, true }, { 15, 6, true }, { 16, 7, true },
                  { 13, 0, true }, { 0, 5, false }, { 5, 5, false }, { 12, 5, false }, { 14, 5, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.group);
        buildSphere();
        // Set directly in the engine, without tapping a group button, so the choice of solid must
        // come from the engine's current group.
        engine.currentGroup = c.group;
        engine.strokes = 3;
        sphere().sphere();
        const SphereMode::SolidRow& r = SphereMode::kRows[size_t(c.row)];
        EXPECT_TRUE(sphere().sphereActive());
        EXPECT_TRUE(engine.showingSphere);
        EXPECT_TRUE(sphere().sphereButton()->isSelected());
        EXPECT_EQ(engine.solid, r.sphereType);
        EXPECT_EQ(engine.currentGroup, r.group);
        EXPECT_EQ(host->pen.selectedGroup, r.group);
        EXPECT_EQ(highlightedRow(), c.row);
        EXPECT_TRUE(groupAt(positionOfGroup(r.group)).isSelected());
        // A group of its own is drawn by one frame; another is redrawn in the row's group.
        EXPECT_EQ(countOf(log, "startRendering"), c.matched ? 1 : 0);
        EXPECT_EQ(countOf(log, "redrawIfNotDesignMode"), c.matched ? 0 : 1);
        // The highlight is checked at the tap and again once the fades are over, because an
        // animation that ends late could overwrite the alpha set at the tap.
        advance(1);
        EXPECT_EQ(row(c.row).alpha(), 1.0);
        EXPECT_EQ(groupAt(0).alpha(), 0.0) << "the group buttons give way to the panel";
    }
}

// The cases form a chain on one open solid, so the expected drawing depends on their order. From
// row 4, group 9 on type 0, row 1 keeps the group and changes the type, which needs only a
// relayout; row 2 then changes the group to 10, which needs a redraw.
TEST_F(SphereModeTest, PanelCommandsMoveTheHighlightAndRedrawOnlyWhatChanged)
{
    buildSphere();
    engine.currentGroup = 9;
    sphere().sphere(); // the cube in P4, row 4
    const struct {
        // The number in a command's name is not its row: setSphere4 to setSphere10 choose rows 1
        // to 7, and setSphere2 chooses row 0.
        void (SphereMode::*command)();
        int row;
        const char* expect; // what the engine is asked to draw
    } cases[] = { { &SphereMode::setSphere7, 4, "" },           // same solid, same group
                  { &SphereMode::setSphere4, 1, "relayout" },   // same group, the tetrahedron
                  { &SphereMode::setSphere5, 2, "redrawIfNotDesignMode" },
                  { &SphereMode::setSphere2, 0, "redrawIfNotDesignMode" },
                  { &SphereMode::setSphere10, 7, "redrawIfNotDesignMode" },
                  { &SphereMode::setSphere9, 6, "redrawIfNotDesignMode" },
                  { &SphereMode::setSphere8, 5, "redrawIfNotDesignMode" },
                  { &SphereMode::setSphere6, 3, "redrawIfNotDesignMode" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        log.clear();
        (sphere().*c.command)();
        const SphereMode::SolidRow& r = SphereMode::kRows[size_t(c.row)];
        EXPECT_EQ(highlightedRow(), c.row);
        EXPECT_EQ(row(c.row).alpha(), 1.0);
        EXPECT_EQ(engine.solid, r.sphereType);
        EXPECT_EQ(engine.currentGroup, r.group);
        // The geometry is set up once for every command, even for the first case, where neither
        // solid nor group changes.
        EXPECT_EQ(countOf(log, "initGeometry"), 1);
        const int redraws = countOf(log, "redrawIfNotDesignMode"), relayouts = countOf(log, "relayout");
        // The two counts are added so that a command doing both a redraw and a relayout fails, as
        // does one that draws when nothing changed.
        EXPECT_EQ(redraws + relayouts, std::string(c.expect).empty() ? 0 : 1);
        if (!std::string(c.expect).empty()) {
            EXPECT_EQ(countOf(log, c.expect), 1);
        }
    }
    // The egg twins highlight no panel button.
    sphere().setEgg10();
    // setEgg10 ends in group 16, the group of row 7, but an egg command must leave that row dark.
    EXPECT_EQ(highlightedRow(), -1);
    EXPECT_EQ(engine.currentGroup, 16);
}

// The group stays 11 while its variant goes from 2 to 0. The single frame that suffices for a
// matching group would still show the old colours, so one forced group change and one redraw are
// expected instead.
TEST_F(SphereModeTest, AColourVariantIsAnnouncedAndRebuiltWithoutAPassingMinusOne)
{
    buildSphere();
    engine.variant = 2;
    host->pen.numberSymColors = 3;
    engine.strokes = 5;
    sphere().sphere();
    ASSERT_EQ(host->alerts.size(), 1u);
    // Compared through the same lookup as the alert, so the test holds in any language.
    EXPECT_EQ(host->alerts[0], localized("NoSphereTitle"));
    EXPECT_EQ(countOf(log, "setGroupForced 11"), 1);
    EXPECT_EQ(countOf(log, "setGroup -1"), 0);
    EXPECT_EQ(engine.variant, 0);
    EXPECT_EQ(countOf(log, "redrawIfNotDesignMode"), 1);
    EXPECT_EQ(countOf(log, "startRendering"), 0);
}

// The egg and the geometry button are switched on beforehand so that a refused tap has something
// to spoil. The sphere button must look at the block before it clears either of them.
TEST_F(SphereModeTest, TheSphereButtonChangesNothingWhileTheEngineIsBlocked)
{
    buildSphere();
    sphere().egg();
    controls->geometryButtons().geoButton()->setSelected(true);
    engine.isBlocked = true;
    log.clear();
    sphere().sphere();
    EXPECT_TRUE(sphere().eggSelected());
    EXPECT_TRUE(sphere().eggActive());
    EXPECT_TRUE(sphere().reallyEgg());
    EXPECT_TRUE(controls->geometryButtons().geoButton()->isSelected());
    EXPECT_FALSE(sphere().sphereActive());
    EXPECT_TRUE(log.empty());

    // Unblocked, the tap ends the egg and geometry mode, then opens the solid.
    engine.isBlocked = false;
    sphere().sphere();
    EXPECT_FALSE(sphere().eggSelected());
    EXPECT_FALSE(sphere().reallyEgg());
    EXPECT_FALSE(controls->geometryButtons().geoButton()->isSelected());
    EXPECT_TRUE(sphere().sphereActive());
    // A rosette has no solid: the buttons are cleared, nothing is shown.
    sphere().sphere();
    // The tap just above closed the solid. Without it the next tap would merely switch the solid
    // off, and the check would pass without trying to open one for group 20, the rosette.
    engine.currentGroup = 20;
    sphere().sphere();
    EXPECT_FALSE(sphere().sphereActive());
}

// Covers both halves of loading: finding the panel row for a group and solid type, then setting up
// the controls from a document's code.
TEST_F(SphereModeTest, ALoadedDrawingOpensItsSolidOrEggCold)
{
    // The group alone does not settle the row: group 9 is row 1 with type 1 and row 4 with type 0.
    // A pair that no row has, such as group 11 with type 0, gives -1.
    const struct {
        int group, type;
        int row;
    } pairs[] = { { 13, 3, 0 }, { 9, 1, 1 }, { 10, 1, 2 }, { 11, 1, 3 }, { 9, 0, 4 },
                  { 10, 0, 5 }, { 15, 2, 6 }, { 16, 2, 7 }, { 11, 0, -1 }, { 1, 2, -1 } };
    for (const auto& p : pairs)
        EXPECT_EQ(SphereMode::rowForGroupAndType(p.group, p.type), p.row) << p.group << " " << p.type;

    // In these cases a code below 200 is the solid type itself, and 200 or more adds the egg. So
    // 203 is the egg on type 3, with group 13 in row 0, while 204 is the egg without a solid: type
    // 4 and the sphere button not selected.
    const struct {
        int code, group;
        bool solid, egg, eggGrid, sphereSelected;
        int type;
    } docs[] = { { 0, 9, true, false, false, true, 0 },  { 2, 16, true, false, false, true, 2 },
                 { 200, 9, true, true, true, true, 0 }, { 203, 13, true, true, true, true, 3 },
                 { 204, 11, false, true, true, false, 4 } };
    for (const auto& d : docs) {
        SCOPED_TRACE(d.code);
        buildSphere();
        engine.isBlocked = true; // a load blocks input; the cold path goes on
        controls->setGroupColorSphere(d.group, 0, d.code, false, 6, false, 0);
        EXPECT_EQ(sphere().reallyEgg(), d.egg);
        EXPECT_EQ(sphere().eggSelected(), d.egg);
        EXPECT_EQ(sphere().sphereActive(), d.solid);
        EXPECT_EQ(sphere().sphereButton()->isSelected(), d.sphereSelected);
        EXPECT_EQ(sphere().eggGridButton()->alpha(), d.eggGrid ? 1.0 : 0.0);
        EXPECT_EQ(engine.solid, d.type);
        EXPECT_TRUE(engine.showingSphere);
        EXPECT_FALSE(controls->hyperbolicButton()->isSelected()) << "the egg on the cube is no disc";
        EXPECT_FALSE(engine.disc);
        // The expected row comes from the mapping checked at the top of this test, so a loaded
        // drawing highlights the same row as a tap would.
        EXPECT_EQ(highlightedRow(), SphereMode::rowForGroupAndType(d.group, d.type));
    }
}

// Nearly every check comes right after a tap, with the clock standing still, so the state and the
// layout must not wait for the black fade.
TEST_F(SphereModeTest, ThePhoneFlipsTheStateAtTheTapAndFadesOnlyTheScreen)
{
    buildSphere(true);
    // The frame of the plane layout. Showing a solid moves the group view down by 150 points, and
    // each return to the plane must restore exactly this frame.
    const Rect box = host->groupView->frame();
    sphere().sphere();
    EXPECT_TRUE(sphere().sphereActive()) << "at the tap, not after the fade";
    EXPECT_TRUE(engine.showingSphere);
    EXPECT_EQ(host->groupView->frame().minY(), box.minY() + 150);
    // The phone takes the group buttons out of the view, where the tablet leaves them in place at
    // alpha 0.
    EXPECT_EQ(groupAt(0).superview(), nullptr);
    EXPECT_EQ(host->penPanelTransform, host->phoneSphereTransform(false));
    EXPECT_EQ(host->root->subviews().size(), 1u) << "the black fade";

    // A second tap during the fade switches the solid off again, once.
    advance(0.1);
    sphere().sphere();
    EXPECT_FALSE(sphere().sphereActive());
    EXPECT_FALSE(engine.showingSphere);
    EXPECT_EQ(host->groupView->frame(), box);
    EXPECT_EQ(groupAt(0).superview(), host->groupView.get());
    // The plane layout may be asked for when it is already in place. Taking off 150 points each
    // time would push the group view above its box.
    sphere().prepareiPhoneForSphereOff();
    EXPECT_EQ(host->groupView->frame(), box) << "a second plane layout keeps the box";
    advance(1);
    EXPECT_TRUE(host->root->subviews().empty()) << "the fades are gone";

    // The egg switched off while a solid is shown keeps the solid's layout.
    sphere().sphere();
    advance(1);
    // egg is a toggle: the first call puts the egg on the solid and the second takes it off, which
    // must not be mistaken for leaving the solid.
    sphere().egg();
    sphere().egg();
    EXPECT_TRUE(sphere().sphereActive());
    EXPECT_EQ(host->groupView->frame().minY(), box.minY() + 150);
    EXPECT_EQ(groupAt(0).superview(), nullptr);
    // Without a solid it brings the plane back.
    sphere().sphere();
    // The solid was still shown, so the tap above switched it off. The same two egg calls now
    // start from the plane and must end there.
    advance(1);
    sphere().egg();
    sphere().egg();
    EXPECT_EQ(host->groupView->frame(), box);
    EXPECT_EQ(host->penPanelTransform, AffineTransform());
}

// Within the cycle the density grows by one and wraps from 12 to 4. The values tried outside it,
// 3, 13, 14 and -1, all go to 9.
TEST_F(SphereModeTest, TheEggDensityCyclesAndTheSolidsPatternDoubles)
{
    const struct {
        int from, to;
    } steps[] = { { 10, 11 }, { 11, 12 }, { 12, 4 }, { 4, 5 }, { 3, 9 }, { 13, 9 }, { 14, 9 }, { -1, 9 } };
    for (const auto& s : steps)
        EXPECT_EQ(SphereMode::nextEggDensity(s.from), s.to) << s.from;

    buildSphere();
    sphere().egg();
    EXPECT_TRUE(sphere().reallyEgg());
    EXPECT_EQ(engine.solid, 4);
    EXPECT_TRUE(engine.showingSphere);
    EXPECT_EQ(sphere().eggGridButton()->alpha(), 1.0);
    // The first step gives 11, so a new egg starts at 10. Four steps take it past the wrap and
    // leave it at 5, which the checks on the solid rely on below.
    int expected[] = { 11, 12, 4, 5 };
    for (int n : expected) {
        sphere().eggGrid();
        EXPECT_EQ(sphere().eggRodureN(), n);
        EXPECT_FALSE(sphere().eggDoubleDense());
    }
    // Off without a solid: the plane again.
    sphere().egg();
    EXPECT_EQ(engine.solid, 0);
    EXPECT_FALSE(engine.showingSphere);
    EXPECT_EQ(sphere().eggGridButton()->alpha(), 0.0);

    // On a solid the density button doubles the pattern and keeps the density.
    engine.currentGroup = 16;
    sphere().sphere();
    // Group 16 opens row 7 with solid type 2. All three values are kept for comparison, because
    // putting the egg on a solid must change none of them.
    const int type = engine.solid, group = engine.currentGroup, highlight = highlightedRow();
    sphere().egg();
    EXPECT_EQ(engine.solid, type);
    EXPECT_EQ(engine.currentGroup, group);
    EXPECT_EQ(highlightedRow(), highlight);
    sphere().eggGrid();
    EXPECT_TRUE(sphere().eggDoubleDense());
    sphere().eggGrid();
    EXPECT_FALSE(sphere().eggDoubleDense());
    // Still the 5 that the cycle ended on: the two presses in between only turned the doubling on
    // and off.
    EXPECT_EQ(sphere().eggRodureN(), 5);
    // A loaded density of 13 or 14 stays; the cycle starts again from 9 after it.
    sphere().setEggRodureN(14);
    EXPECT_EQ(sphere().eggRodureN(), 14);
    sphere().setEggRodureN(40);
    // 40 is out of range and is ignored, not clamped or reset, so the 14 set before it remains.
    EXPECT_EQ(sphere().eggRodureN(), 14);
}

// The log is not cleared in between, so the counts add up: the second YES comes from the egg on
// the solid.
TEST_F(SphereModeTest, TheEggsDensityAndFlagAreTheEnginesAndTheScreensToRead)
{
    buildSphere();
    sphere().egg();
    EXPECT_EQ(countOf(log, "reallyEgg YES"), 1) << "the screen, which the renderer asks, follows the egg";
    sphere().eggGrid();
    EXPECT_EQ(engine.rodureN, 11) << "the engine builds the mesh and writes the group file with it";
    // A loaded drawing's density, set in the engine, is where the cycle goes on from.
    engine.rodureN = 6;
    sphere().eggGrid();
    // 7 follows the 6 written straight into the engine. A copy held by the controls would have
    // gone on from 11 to 12.
    EXPECT_EQ(engine.rodureN, 7);
    sphere().egg();
    EXPECT_EQ(countOf(log, "reallyEgg NO"), 1);
    engine.currentGroup = 16;
    sphere().sphere();
    sphere().egg();
    EXPECT_EQ(countOf(log, "reallyEgg YES"), 2) << "the egg on a solid";
    sphere().eggGrid();
    EXPECT_TRUE(engine.doubleDense);
    // On the solid the button turns on the doubling in the engine and leaves the density at 7.
    EXPECT_EQ(engine.rodureN, 7);
}

// One device of the egg choice test, with the number of buttons it should get.
struct EggChoiceCase {
    const char* name;
    bool phone;
    int count;
};

TEST_F(SphereModeTest, TheEggChoiceButtonsAreMadeAndKeptOutOfTheView)
{
    for (const EggChoiceCase& t : { EggChoiceCase { "tablet", false, 9 }, EggChoiceCase { "phone", true, 8 } }) {
        SCOPED_TRACE(t.name);
        log.clear();
        buildSphere(t.phone);
        sphere().buildEggChoiceButtons(t.phone ? host->groupView.get() : panel.get());
        ASSERT_EQ(sphere().eggChoiceCount(), t.count);
        // The index just past the last button gives an empty pointer, so a caller can ask without
        // knowing the count.
        EXPECT_FALSE(sphere().eggChoiceButton(t.count));
        for (int i = 0; i < t.count; ++i)
            EXPECT_EQ(sphere().eggChoiceButton(i)->superview(), nullptr) << i << ": the egg list is never the shown one";
        const Rect sixth = sphere().eggChoiceButton(5)->frame();
        EXPECT_EQ(sixth, t.phone ? Rect(60, 55, 45, 45) : Rect(60, 70, 55, 55));
        // Each is the egg twin of its row: the row's solid and group, no row highlighted.
        for (int i = 0; i < t.count; ++i) {
            // kRows ends at index 7, so the tablet's ninth button, index 8, is expected to act
            // like the eighth.
            const SphereMode::SolidRow& r = SphereMode::kRows[size_t(std::min(i, 7))];
            // The action is sent to the button directly, so it works although the button is in no
            // view.
            sphere().eggChoiceButton(i)->sendActionsForControlEvents(ControlEvent::TouchUpInside);
            EXPECT_EQ(engine.solid, r.sphereType) << i;
            EXPECT_EQ(engine.currentGroup, r.group) << i;
            EXPECT_EQ(highlightedRow(), -1) << i;
        }
    }
}

// The modes exclude one another but not in the same way: a rosette is refused while a solid is
// shown, whereas the disc and the solid each replace the other in one tap.
TEST_F(SphereModeTest, TheDiscAndTheRosetteReachTheSpherePart)
{
    buildSphere();
    // The group is chosen by a tap and not set in the engine, so the controls know it too. Group 9
    // suits both modes, as it has a solid of its own and can be shown on the disc.
    groupAt(positionOfGroup(9)).sendActionsForControlEvents(ControlEvent::TouchUpInside);
    sphere().sphere();
    ASSERT_TRUE(sphere().sphereActive());
    controls->switchRosette();
    EXPECT_FALSE(controls->rosetteOn()) << "no rosette on a solid";
    controls->hyperbolic();
    EXPECT_FALSE(sphere().sphereActive()) << "the disc ends the solid";
    EXPECT_TRUE(controls->hyperbolicButton()->isSelected());
    // The sphere button leaves the disc and opens the solid in one tap.
    sphere().sphere();
    EXPECT_FALSE(controls->hyperbolicButton()->isSelected());
    EXPECT_TRUE(sphere().sphereActive());
    // Design mode takes the sphere button away.
    UserDefaults::standard().setBool("design", true);
    // Despite its name, enableSphere decides from the design setting, so with design mode on it
    // leaves the button disabled and dimmed to 0.3.
    sphere().enableSphere();
    EXPECT_FALSE(sphere().sphereButton()->isEnabled());
    EXPECT_EQ(sphere().sphereButton()->alpha(), 0.3);
}

} // namespace
} // namespace rodozidi::test
