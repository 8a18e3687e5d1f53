// The tools page: lattice sliders and apply, the overlay buttons' state
// machine, grid, names, film and design switches, the help page, update.
#include "MenuPagesTestKit.h"

#include "pen/MyControls.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/LocalizedStrings.h"
#include "platform/Slider.h"
#include "platform/Switch.h"
#include "platform/WebView.h"

namespace rodozidi::test {
namespace {

class ToolPage : public MenuPagesTest {
protected:
    // The phone flag is set before the page is made and set up, so it is in place when the
    // controls are laid out. Defaults a test wants the page to open with must be stored before
    // this call. Calling it again replaces the page.
    void build(bool phone = false)
    {
        master.phone = phone;
        page = View::make<ToolController>(Rect { 0, 50, 450, 490 }, &paint, *defaults);
        page->setup(&master);
    }
    // What a finger does: the slider moves, then its action runs.
    static void drag(Slider& slider, float to)
    {
        // Setting the value runs no action by itself; the event on the next line is what reaches
        // the controller. The value has to come first because the handler works from it.
        slider.setValue(to);
        slider.sendActionsForControlEvents(ControlEvent::ValueChanged);
    }
    // The same two steps as for a slider: the new state first, then the action that reads it.
    static void flip(Switch& sw, bool on)
    {
        sw.setOn(on);
        sw.sendActionsForControlEvents(ControlEvent::ValueChanged);
    }
    static void tap(Button& b) { b.sendActionsForControlEvents(ControlEvent::TouchUpInside); }

    // Declared ahead of the page, so it is destroyed after the page that was set up with its
    // address.
    RecordingToolMaster master;
    std::shared_ptr<ToolController> page;
};

TEST_F(ToolPage, LatticeSlidersSnapNearTheMiddleAndWriteOnlyThePendingValue)
{
    // The first number is where the finger leaves the slider, the second what it shows once its
    // action has run. Values whose square is below 0.01 fall to 0: 0.0999 squared is about
    // 0.00998, and squaring makes the cut the same on both sides of the middle.
    struct Case {
        float moved;
        float held;
    };
    // 0.1 squared in single precision lies just above 0.01: it is kept.
    const Case cases[] = { { 0.05f, 0 }, { -0.09f, 0 }, { 0.0999f, 0 }, { 0.1f, 0.1f }, { -0.1f, -0.1f },
                           { 0.5f, 0.5f }, { -1, -1 }, { 1, 1 } };
    build();
    // One page serves all cases, so the later ones also show that a slider which snapped to 0 can
    // leave it again.
    for (const Case& c : cases) {
        drag(*page->slider1(), c.moved);
        EXPECT_FLOAT_EQ(page->slider1()->value(), c.held) << c.moved;
        // The first slider feeds the squeeze and the second the shear. The pending value must
        // equal the snapped one, not the raw position of the finger.
        EXPECT_FLOAT_EQ(static_cast<float>(master.pendingSqueeze), c.held) << c.moved;
        drag(*page->slider2(), c.moved);
        EXPECT_FLOAT_EQ(page->slider2()->value(), c.held) << c.moved;
        EXPECT_FLOAT_EQ(static_cast<float>(master.pendingShear), c.held) << c.moved;
    }
    // The drawing's lattice is untouched until "apply".
    EXPECT_EQ(paint.engineShear, 0);
    EXPECT_EQ(paint.engineSqueeze, 0);
    // Counts rebuilds of the geometry; sixteen drags must not have caused one.
    EXPECT_EQ(paint.geometryChanges, 0);
}

TEST_F(ToolPage, ApplyHandsTheSlidersToTheEngineAndRebuildsEvenWhenUnchanged)
{
    build();
    drag(*page->slider1(), 0.4f);
    drag(*page->slider2(), -0.6f);
    // Apply takes both sliders in one go, so two changes cost a single rebuild.
    page->applyGeometry();
    EXPECT_FLOAT_EQ(static_cast<float>(paint.engineSqueeze), 0.4f);
    EXPECT_FLOAT_EQ(static_cast<float>(paint.engineShear), -0.6f);
    EXPECT_EQ(paint.geometryChanges, 1);
    // Nothing has moved since the last apply, yet the count goes up: equal values are no reason to
    // skip the rebuild.
    page->applyGeometry();
    EXPECT_EQ(paint.geometryChanges, 2);
}

TEST_F(ToolPage, OverlayStateMachine)
{
    // One press: the state read beforehand, the button, the state that follows and which of the
    // two buttons ends up selected.
    struct Row {
        OverlayState read;
        OverlayPress press;
        OverlayState next;
        bool faint, full, changed;
    };
    // The pair is show, then dim. Faint needs both, full is shown without dimming, and odd is
    // dimmed but not shown, a combination neither button produces.
    const OverlayState off { false, false }, faint { true, true }, full { true, false }, odd { false, true };
    // Pressing the button of the current display switches the overlay off; pressing the other one
    // goes straight to its display. From faint, for example, Faint leads to off and Full to full.
    // Odd has no way out by a press.
    const Row table[] = {
        { off, OverlayPress::Faint, faint, true, false, true },
        { off, OverlayPress::Full, full, false, true, true },
        { faint, OverlayPress::Faint, off, false, false, true },
        { faint, OverlayPress::Full, full, false, true, true },
        { full, OverlayPress::Faint, faint, true, false, true },
        { full, OverlayPress::Full, off, false, false, true },
        { odd, OverlayPress::Faint, odd, false, false, false },
        { odd, OverlayPress::Full, odd, false, false, false },
    };
    for (const Row& r : table) {
        const OverlayStep s = overlayStep(r.read, r.press);
        EXPECT_EQ(s.changed, r.changed);
        // For an unchanged step only the flag counts, so its state and selection are not compared.
        if (!r.changed)
            continue;
        EXPECT_EQ(s.state, r.next);
        EXPECT_EQ(s.faintSelected, r.faint);
        EXPECT_EQ(s.fullSelected, r.full);
    }
}

TEST_F(ToolPage, OverlayButtonsDriveTheirOwnOverlayOnlyAndAlwaysRedrawWithoutFilm)
{
    build();
    // Film mode starts on so that the test can tell whether it is switched off for each redraw and
    // restored afterwards. Had it been off, the false entries checked at the end would prove
    // nothing.
    paint.props.createFilm = true;
    tap(*page->sym2()); // full
    EXPECT_TRUE(paint.props.showSymmetries);
    EXPECT_FALSE(paint.props.dimSymmetries);
    EXPECT_TRUE(page->sym2()->isSelected());
    EXPECT_FALSE(page->sym1()->isSelected());
    tap(*page->sym1()); // over to faint, not through off
    EXPECT_TRUE(paint.props.showSymmetries && paint.props.dimSymmetries);
    EXPECT_TRUE(page->sym1()->isSelected());
    EXPECT_FALSE(page->sym2()->isSelected());
    tap(*page->fund2());
    tap(*page->fund2()); // full twice: on and off
    EXPECT_FALSE(paint.props.showFunddamental || paint.props.dimFunddamental);
    EXPECT_FALSE(page->fund1()->isSelected() || page->fund2()->isSelected());
    // The other overlay kept its display.
    EXPECT_TRUE(paint.props.showSymmetries && paint.props.dimSymmetries);

    // The fourth combination is left as it is, buttons included, but redrawn.
    paint.props.showFunddamental = false;
    // Written straight into the engine's properties, behind the page's back. The press must start
    // from these and not from what the buttons show.
    paint.props.dimFunddamental = true;
    tap(*page->fund1());
    EXPECT_FALSE(paint.props.showFunddamental);
    EXPECT_TRUE(paint.props.dimFunddamental);

    // Five taps so far, two on the symmetry buttons and three on the fundamental ones, so five
    // entries. The last tap changed no state and still counts.
    EXPECT_EQ(paint.annotationFilm, std::vector<bool>(5, false)) << "every press redraws, never as a film";
    EXPECT_TRUE(paint.props.createFilm) << "film mode is back on afterwards";
}

TEST_F(ToolPage, GridSetsTheFundamentalRegionFaintOrOff)
{
    build();
    // Starts from full, so switching the grid on has to override a display that is already there,
    // not just turn one on.
    tap(*page->fund2());
    page->gridOn();
    EXPECT_TRUE(paint.props.showFunddamental && paint.props.dimFunddamental);
    EXPECT_TRUE(page->fund1()->isSelected());
    EXPECT_FALSE(page->fund2()->isSelected());
    // Turns on the other overlay first, so that there is something the grid could wrongly take
    // away.
    tap(*page->sym2());
    page->gridOff();
    EXPECT_FALSE(paint.props.showFunddamental || paint.props.dimFunddamental);
    EXPECT_FALSE(page->fund1()->isSelected() || page->fund2()->isSelected());
    EXPECT_TRUE(paint.props.showSymmetries) << "the symmetry elements are not the grid's";
    // Two taps, one grid on and one grid off: the grid calls redraw too.
    EXPECT_EQ(paint.annotationFilm.size(), 4u);
}

TEST_F(ToolPage, FilmSwitchSetsTheEngineAndTheLastingDefault)
{
    // Stored before the page is built, which is how the switch and the slider come to show them at
    // once.
    defaults->setBool("createFilm", true);
    defaults->setDouble("filmSpeed", 0.25);
    build();
    EXPECT_TRUE(page->filmSwitch()->isOn());
    EXPECT_FLOAT_EQ(page->slider3()->value(), 0.25f);
    EXPECT_EQ(page->slider3()->minimumValue(), 0.0f);
    flip(*page->filmSwitch(), false);
    EXPECT_FALSE(paint.props.createFilm);
    // Tells a stored false from a key that was removed.
    EXPECT_TRUE(defaults->hasKey("createFilm"));
    EXPECT_FALSE(defaults->boolForKey("createFilm"));
    flip(*page->filmSwitch(), true);
    EXPECT_TRUE(paint.props.createFilm);
    EXPECT_TRUE(defaults->boolForKey("createFilm"));
    // The film speed has no engine value checked here; the slider's action writes it to the
    // defaults.
    drag(*page->slider3(), 0.8f);
    EXPECT_FLOAT_EQ(static_cast<float>(defaults->doubleForKey("filmSpeed")), 0.8f);
}

TEST_F(ToolPage, UpdateShowsTheHomesOfEveryValue)
{
    build();
    // Changed after the build, so the controls still hold older values until the page is updated.
    master.pendingSqueeze = 0.3;
    master.pendingShear = -0.7;
    defaults->setDouble("filmSpeed", 0.6);
    defaults->setBool("design", true);
    // The first launch writes the film default after the page was built.
    defaults->setBool("createFilm", true);
    // Clears the mark left by building, so that a set flag below can only come from the update.
    page->preview()->clearNeedsDisplay();
    // The lattice sliders are refilled from the master's pending values; the film speed and both
    // switches come from the defaults.
    page->update();
    EXPECT_FLOAT_EQ(page->slider1()->value(), 0.3f);
    EXPECT_FLOAT_EQ(page->slider2()->value(), -0.7f);
    EXPECT_FLOAT_EQ(page->slider3()->value(), 0.6f);
    EXPECT_TRUE(page->designswitch()->isOn());
    EXPECT_TRUE(page->filmSwitch()->isOn());
    EXPECT_TRUE(page->preview()->needsDisplay()) << "a loaded lattice shows in the preview";
    // Had the design switch run its action, a mode change would be listed here.
    EXPECT_TRUE(master.calls.empty()) << "setting values fires no action";
}

TEST_F(ToolPage, DesignSwitchStoresTellsTheEngineAndSwitchesTheMode)
{
    build();
    EXPECT_FALSE(page->designswitch()->isOn());
    flip(*page->designswitch(), true);
    EXPECT_TRUE(defaults->boolForKey("design"));
    flip(*page->designswitch(), false);
    EXPECT_FALSE(defaults->boolForKey("design"));
    // One engine call for each flip, off as well as on.
    EXPECT_EQ(paint.designModeCalls, 2);
    EXPECT_EQ(master.calls, (std::vector<std::string> { "switchToDesignMode", "switchFromDesignMode" }));

    // Disabling dims and locks the switch but doesn't turn it, and enabling undoes just those two
    // things.
    page->disableDesignMode();
    EXPECT_DOUBLE_EQ(page->designswitch()->alpha(), 0.3);
    EXPECT_FALSE(page->designswitch()->isEnabled());
    EXPECT_FALSE(page->designswitch()->isOn()) << "its state is kept";
    page->enableDesignMode();
    EXPECT_DOUBLE_EQ(page->designswitch()->alpha(), 1.0);
    EXPECT_TRUE(page->designswitch()->isEnabled());
}

TEST_F(ToolPage, NamesSwitchAndReplayReachTheMaster)
{
    MyControls controls;
    // The names switch writes to the controls object that the master points to.
    master.controls = &controls;
    build();
    flip(*page->namesSwitch(), true);
    EXPECT_TRUE(controls.showNames);
    flip(*page->namesSwitch(), false);
    EXPECT_FALSE(controls.showNames);
    page->replay();
    // The list holds nothing else, so the two flips of the names switch made no recorded call on
    // the master.
    EXPECT_EQ(master.calls, std::vector<std::string> { "replay" });
}

TEST_F(ToolPage, HelpButtonTogglesTheLocalisedHelpPage)
{
    struct Case {
        const char* language;
        const char* page;
    };
    for (const Case c : { Case { "en", "DesignMode.html" }, Case { "de", "DesignModeDE.html" } }) {
        // The language is chosen before the page is built and the help opened, since the file to
        // load depends on it.
        LocalizedStrings::setLanguage(c.language);
        build();
        tap(*page->helpButton());
        ASSERT_TRUE(page->showingDesign());
        ASSERT_NE(page->designText(), nullptr);
        EXPECT_EQ(page->designText()->superview(), page.get());
        // The last subview is drawn above its siblings.
        EXPECT_EQ(page->subviews().back().get(), page->designText()) << "on top of the controls";
        // The panel wraps the web view as its first child; the cast fails if something else sits
        // there.
        auto* web = dynamic_cast<WebView*>(page->designText()->subviews().front().get());
        ASSERT_NE(web, nullptr);
        EXPECT_TRUE(web->currentPath().ends_with(c.page)) << web->currentPath();
        // Taken while the panel is open. Closing must bring the count down by one, which a merely
        // hidden panel would not.
        const size_t withPanel = page->subviews().size();
        tap(*page->helpButton());
        EXPECT_FALSE(page->showingDesign());
        EXPECT_EQ(page->designText(), nullptr);
        EXPECT_EQ(page->subviews().size(), withPanel - 1) << "the panel left the page";
    }
    // The language is shared by the whole process, so it is put back for the tests that follow.
    LocalizedStrings::setLanguage("en");
}

TEST_F(ToolPage, PhoneLayoutMovesDesignIntoTheRightColumn)
{
    build(true);
    // The right column starts at x 310, where the design switch and the overlay button line up.
    EXPECT_EQ(page->designswitch()->frame().origin, (Point { 310, 320 }));
    EXPECT_EQ(page->helpButton()->frame(), (Rect { 380, 315, 40, 40 }));
    EXPECT_EQ(page->fund1()->frame(), (Rect { 310, 160, 60, 30 }));
    tap(*page->helpButton());
    ASSERT_NE(page->designText(), nullptr);
    // The horizontal scale of the panel, so its frame is larger than its bounds and must be
    // checked as it appears on the page.
    EXPECT_DOUBLE_EQ(page->designText()->transform().a, 1.7);
    // Enlarged, the help stays inside the part of the page the phone's panel shows.
    const Rect shown = page->designText()->frame();
    EXPECT_GE(shown.minX(), 0);
    // This limit is 10 points short of the column at x 310.
    EXPECT_LE(shown.maxX(), 300) << "the right column's labels stay uncovered";
    EXPECT_GE(shown.minY(), 0);
    EXPECT_LE(shown.maxY(), 370);
}

// In German the buttons' titles are longer: each still fits inside its border.
TEST_F(ToolPage, GermanButtonTitlesFitTheirButtons)
{
    // Set before building, because the titles are given to the buttons as the page is made.
    LocalizedStrings::setLanguage("de");
    build();
    int titled = 0;
    for (const auto& view : page->subviews()) {
        auto* button = dynamic_cast<Button*>(view.get());
        // Labels, sliders and buttons without a title have no text to measure.
        if (!button || button->currentTitle().empty())
            continue;
        ++titled;
        EXPECT_NE(button->currentTitle(), "apply") << "translated";
        // The title is measured in the button's own font, and the border is taken off on both
        // sides.
        EXPECT_LE(button->titleFont().widthOfText(button->currentTitle()),
            button->bounds().width() - 2 * button->borderWidth())
            << button->currentTitle();
    }
    // Guards the loop: without this count it would also pass if no titled button were found.
    EXPECT_EQ(titled, 6) << "four overlay buttons, apply and replay";
    LocalizedStrings::setLanguage("en");
}

TEST_F(ToolPage, TabletHelpLeavesTheFilmSpeedSliderWhole)
{
    build();
    tap(*page->helpButton());
    ASSERT_NE(page->designText(), nullptr);
    ASSERT_NE(page->slider3(), nullptr);
    // The panel must begin to the right of the slider's end, so that the full track stays
    // reachable while help is open.
    EXPECT_GT(page->designText()->frame().minX(), page->slider3()->frame().maxX());
}

} // namespace
} // namespace rodozidi::test
