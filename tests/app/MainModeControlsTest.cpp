// The drawing-mode controls on the running main screen: taps on the group
// buttons reach the engine, and a loaded drawing's rosette or disc shows its
// controls, though the load blocks input.
#include "MainScreenFixture.h"

#include "app/MainMenuPages.h"
#include "app/MainToolColumn.h"
#include "menus/ToolController.h"
#include "modes/SphereMode.h"
#include "modes/GroupAvailability.h"
#include "modes/ModeControls.h"
#include "paint/input/PaintTouchView.h"
#include "paint/render/PaintViewEngine.h"
#include "paint/replay/PaintDocumentStore.h"
#include "pen/MyControls.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/Slider.h"
#include "platform/Switch.h"
#include "platform/Window.h"
#include "support/LogCapture.h"
#include "symmetry/SymmetryEngine.h"

#include <QImage>

namespace rodozidi::test {
namespace {

// The centre of a view in window points, where a finger would tap it.
class MainModeControlsTest : public MainScreenTest {};

TEST_F(MainModeControlsTest, TappingAGroupButtonChangesTheEngineGroup)
{
    AppLauncher& a = launchAndSettle();
    ModeControls& modes = *c().modeControls;
    TouchScript script(a.window());
    // Position 11 comes last on purpose: the blocked tap further down expects group 11 and button
    // 11 to be still selected.
    for (int position : { 0, 4, 5, 9, 13, 16, 11 }) {
        // Buttons are addressed by position while the engine stores a group number, so the table
        // gives the number to expect for each position.
        const int group = kGroupAtPosition[std::size_t(position)];
        SCOPED_TRACE(groupButtonTitle(position));
        script.tap(centreOnScreen(*modes.groupButton(position)));
        a.store().waitUntilIdle();
        advance(0.5);
        // The engine and the controls each hold the selected group, and both have to follow the
        // tap.
        EXPECT_EQ(a.paintView().symmetry().group, group);
        EXPECT_EQ(a.controls().selectedGroup, group);
        // Going through all the positions also catches an earlier button that stayed selected
        // after the new one was chosen.
        for (int p = 0; p < kGroupButtonCount; ++p)
            EXPECT_EQ(modes.groupButton(p)->isSelected(), p == position) << groupButtonTitle(p);
    }
    // While the engine is blocked a tap changes nothing.
    a.paintView().properties().fullBlock = true;
    // Position 0 differs from the current 11, so a tap that slipped through the block would show
    // in both checks below.
    script.tap(centreOnScreen(*modes.groupButton(0)));
    EXPECT_EQ(a.paintView().symmetry().group, 11);
    EXPECT_TRUE(modes.groupButton(11)->isSelected());
    a.paintView().properties().fullBlock = false;
}

TEST_F(MainModeControlsTest, TheRosetteSwitchTapSwapsGroupsForTheRosettePanel)
{
    AppLauncher& a = launchAndSettle();
    ModeControls& modes = *c().modeControls;
    TouchScript script(a.window());
    script.tap(centreOnScreen(*c().rosetteSwitch.lock()));
    // Checked before any wait or clock step, so the group must change within the tap itself and
    // not at the end of the panel swap.
    EXPECT_EQ(a.paintView().symmetry().group, 20) << "the engine changes at the tap";
    a.store().waitUntilIdle();
    // The panels trade places over kRosetteSwapDuration. The extra tenth of a second puts the
    // checks past the end of the animation, where the alpha is exactly 1.
    advance(ModeControls::kRosetteSwapDuration + 0.1);
    EXPECT_TRUE(modes.rosetteOn());
    EXPECT_EQ(c().rosetteButtons->alpha(), 1);
    // The group buttons may be taken away by hiding or by fading out; the test accepts either.
    EXPECT_TRUE(c().SymmetryButtons.lock()->isHidden() || c().SymmetryButtons.lock()->alpha() == 0);
    EXPECT_TRUE(a.window().renderFrame().save(QString::fromStdString(mainScreenshot("main-modes-rosette-tap.png"))));
    script.tap(centreOnScreen(*c().rosetteSwitch.lock()));
    a.store().waitUntilIdle();
    advance(ModeControls::kRosetteSwapDuration + 0.1);
    EXPECT_FALSE(modes.rosetteOn());
    // No group was picked before the first switch tap, so 11 is the group the screen had after
    // launch.
    EXPECT_EQ(a.paintView().symmetry().group, 11) << "back to the group before the rosette";
}

// One saved drawing and what the screen should show for it: groupText is the input, the fields
// from group on are expectations. They are written out by hand and not parsed from the text, so a
// change to a text needs a matching change here.
struct LoadedCase {
    const char* name;
    const char* groupText;
    int group;
    bool rosette, disc;
    int variant;
};

class LoadedDocument : public MainModeControlsTest, public ::testing::WithParamInterface<LoadedCase> {};

// Loads a drawing straight into the store, without a tap, so the controls have to follow the
// engine by themselves.
TEST_P(LoadedDocument, ShowsItsControls)
{
    const LoadedCase& d = GetParam();
    AppLauncher& a = launchAndSettle();
    ModeControls& modes = *c().modeControls;
    // A load runs with input blocked, as the recovery offer and the gallery do.
    a.paintView().properties().fullBlock = true;
    a.store().reconstructFromBothFiles(std::string(d.groupText), "WendeloData:\n");
    // The load has to finish before the block is lifted on the next line; otherwise part of it
    // would run with input open and the test would miss controls that ignore changes while
    // blocked.
    a.store().waitUntilIdle();
    a.paintView().properties().fullBlock = false;
    advance(1);
    EXPECT_EQ(a.paintView().symmetry().group, d.group);
    EXPECT_EQ(modes.rosetteOn(), d.rosette);
    // The panel is checked in both directions: fully opaque for the rosette case, fully
    // transparent for the disc and the plane.
    EXPECT_EQ(c().rosetteButtons->alpha(), d.rosette ? 1 : 0);
    EXPECT_EQ(modes.hyperbolicButton()->isSelected(), d.disc);
    EXPECT_EQ(a.paintView().properties().showHyperbolic, d.disc);
    EXPECT_EQ(modes.selectedVariant(), d.variant);
    if (d.rosette) {
        // The 9 and the mirror state are fixed here and match RosetteN!9 and RosetteMir!0 of the
        // one rosette case. Another rosette case with a different order would fail unless these
        // values move into LoadedCase.
        EXPECT_EQ(modes.rosetteOrderLabel()->text(), "# = 9");
        EXPECT_EQ(modes.rosetteOrderSlider()->value(), 9);
        EXPECT_FALSE(modes.rosetteMirrorButton()->isSelected());
    } else {
        // The disc case passes here too: its group 15 button is selected together with the
        // hyperbolic button.
        EXPECT_TRUE(modes.groupButton(positionOfGroup(d.group))->isSelected());
    }
    if (d.disc) {
        EXPECT_TRUE(c().proActive) << "the tool column with the disc's buttons opens";
        ToolColumn& column = c().toolColumn->column();
        EXPECT_EQ(c().toolColumn->columnView()->alpha(), 1);
        // An opaque column could still stand off screen, so its shift is compared with the one the
        // column gives for its shown state.
        EXPECT_NEAR(c().toolColumn->columnView()->transform().tx, column.columnShown().tx, 1e-9) << "slid in";
        // For the disc the expected variant is 1 although its text says Var!0. The same number is
        // checked on the selected button above and in the engine's properties here.
        EXPECT_EQ(a.paintView().properties().hypVar, d.variant);
    }
    const QImage shot = a.window().renderFrame();
    EXPECT_TRUE(shot.save(QString::fromStdString(mainScreenshot(std::string("main-modes-") + d.name + ".png"))));
}

// The case names become part of the test names and of the screenshot files, so they have to be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Documents, LoadedDocument,
    ::testing::Values(
        LoadedCase { "rosette", "StorageVersion!4\nGroup!20\nVar!0\nRosetteN!9\nRosetteMir!0\nSphere!-1\n", 20, true,
                     false, 0 },
        LoadedCase { "disc", "StorageVersion!4\nGroup!15\nVar!0\nRosetteN!6\nRosetteMir!0\nSphere!102\n", 15, false,
                     true, 1 },
        LoadedCase { "plane", "StorageVersion!4\nGroup!13\nVar!0\nRosetteN!6\nRosetteMir!0\nSphere!-1\n", 13, false,
                     false, 0 }),
    [](const auto& info) { return std::string(info.param.name); });

// --- every mode control, tapped where a person sees it, reaches the engine

struct WalkCase {
    const char* name;
    Size window;
    AppLauncher::Layout layout;
};

class ModeControlsWalk : public MainModeControlsTest, public ::testing::WithParamInterface<WalkCase> {
protected:
    bool phone() const { return GetParam().layout == AppLauncher::Layout::Phone; }
    // A finger on the control: it must be the view a touch there reaches.
    void tapControl(TouchScript& script, const View& control, const char* what)
    {
        const Point at = centreOnScreen(control);
        // Asks the root view which view a touch at this point would reach, before the tap is sent.
        // A covered control is thus reported as covered and not just as a later engine mismatch.
        auto hit = app->window().rootView()->hitTest(at, nullptr);
        bool reaches = false;
        // The hit may be a child of the control, such as its label, so the search climbs the
        // superviews until it meets the control. With no hit at all the loop does not run and the
        // check fails.
        for (const View* v = hit.get(); v; v = v->superview())
            reaches = reaches || v == &control;
        EXPECT_TRUE(reaches) << what << " at " << at.x << "," << at.y << " is covered by "
                             << (hit ? typeid(*hit).name() : "nothing");
        // The check above does not stop the test, so the tap goes out even to a covered control
        // and the walk continues with the next one.
        script.tap(at);
        // Work queued by the tap has to finish before the caller reads the engine; the clock step
        // after it lets animations settle, so the next control is hit at its resting place.
        app->store().waitUntilIdle();
        advance(0.8);
    }
    void openTools(TouchScript& script)
    {
        if (phone()) {
            tapControl(script, *c().bulbBut.lock(), "the tools bulb");
            advance(1);
        } else {
            tapControl(script, *c().proButton.lock(), "the tools button");
            advance(1);
        }
    }
    // The phone's boxes: the group box and the settings box, one at a time.
    void openBox(TouchScript& script, bool groups)
    {
        // The tablet layouts have no boxes to open, so the walk can call this before each group of
        // controls in any layout.
        if (!phone())
            return;
        auto button = (groups ? c().symBut : c().controlsBut).lock();
        // A box whose button is already selected is left alone, so calling this twice in a row for
        // the same box sends just one tap.
        if (!button->isSelected())
            tapControl(script, *button, groups ? "the group box button" : "the settings box button");
        advance(1);
    }
};

// The phone joins the table once its group box holds the group buttons and
// the tool buttons (today they lie outside the box, where no finger reaches).
TEST_P(ModeControlsWalk, EveryModeControlReachesTheEngine)
{
    AppLauncher& a = launchAndSettle(GetParam().window, GetParam().layout);
    if (phone())
        advance(2);
    TouchScript script(a.window());
    ModeControls& modes = *c().modeControls;
    // Both p and sym are references into the live engine, so each check below reads the state
    // after the latest tap, not a copy from the start.
    const PaintViewProperties& p = a.paintView().properties();
    SymmetryEngine& sym = a.paintView().symmetry();
    openTools(script);
    ToolButtons& tools = c().toolColumn->buttons();

    // Pen tools: eraser, brushes, layers.
    openBox(script, false);
    // Toggles are tapped twice throughout the walk. This tests both directions and leaves the mode
    // off for the controls that follow.
    tapControl(script, *tools.eraser, "eraser");
    EXPECT_TRUE(p.eraseMode);
    tapControl(script, *tools.eraser, "eraser");
    EXPECT_FALSE(p.eraseMode);
    // Each slot is compared with the type just before its tap, so the test needs no fixed type
    // numbers; it does need the slot to differ from the brush in use.
    for (int slot : { 0, 1 }) {
        const int before = p.brushType;
        tapControl(script, *tools.brushes[size_t(slot)], "brush");
        EXPECT_NE(p.brushType, before) << "brush slot " << slot + 1;
    }
    tapControl(script, *tools.brushes[2], "nib");
    EXPECT_GT(p.brushType, 2) << "the nib";
    if (!phone()) {
        // The tablet's one layer button on the pen panel cycles the layers.
        for (int i = 0; i < 3; ++i) {
            // The layers run 0, 1, 2 and back to 0. Starting from layer 0 the three taps give 1, 2
            // and 0, so the walk ends on the layer it began with.
            const int next = (a.paintView().layerNumber() + 1) % 3;
            tapControl(script, *c().layerButton, "layer");
            EXPECT_EQ(a.paintView().layerNumber(), next);
        }
        tapControl(script, *tools.grid, "grid");
        EXPECT_TRUE(p.showFunddamental);
        tapControl(script, *tools.grid, "grid");
        EXPECT_FALSE(p.showFunddamental);
        tapControl(script, *c().geo, "geometry");
        EXPECT_TRUE(p.geometryMode);
        tapControl(script, *c().geo, "geometry");
        EXPECT_FALSE(p.geometryMode);
    }

    // Groups and the lattice filters' effect: P6m, then back.
    openBox(script, true);
    EXPECT_TRUE(a.window().renderFrame().save(QString::fromStdString(mainScreenshot(std::string("walk-groups-") + GetParam().name + ".png"))));
    tapControl(script, *modes.groupButton(16), "P6m");
    EXPECT_EQ(sym.group, kGroupAtPosition[16]);
    // Colour variants the group offers.
    for (int v = 1; v < 4; ++v)
        if (auto variant = modes.variantButton(v); variant && variant->isEnabled() && variant->superview()) {
            tapControl(script, *variant, "colour variant");
            EXPECT_EQ(sym.colorVar, v) << "variant " << v;
        }
    if (auto v0 = modes.variantButton(0); v0 && v0->superview()) {
        tapControl(script, *v0, "colour variant 0");
        EXPECT_EQ(sym.colorVar, 0);
    }

    // The hyperbolic disc.
    if (auto hyp = modes.hyperbolicButton(); hyp && hyp->superview() && hyp->isEnabled()) {
        tapControl(script, *hyp, "hyperbolic");
        EXPECT_TRUE(p.showHyperbolic);
        tapControl(script, *hyp, "hyperbolic");
        EXPECT_FALSE(p.showHyperbolic);
    }
    // The tablet's column makes the hyperbolic button but does not show it:
    // there the disc comes only with a loaded drawing.

    // Solids: the sphere button, then every solid of its panel.
    tapControl(script, *tools.sphere, "sphere");
    // The solids' buttons are tapped next and make sense only in sphere mode, so the walk stops
    // here if the mode did not start.
    ASSERT_TRUE(p.showSphere);
    SphereMode& sphere = modes.sphereMode();
    // The row number picks both the button and the entry of kRows, so the two must stay in the
    // same order. Each solid sets a type and a symmetry group, and both are checked.
    for (int row = 0; row < 8; ++row) {
        tapControl(script, *sphere.sphereGroupButton(row), "solid");
        EXPECT_EQ(p.sphereType, SphereMode::kRows[size_t(row)].sphereType) << "row " << row;
        EXPECT_EQ(sym.group, SphereMode::kRows[size_t(row)].group) << "row " << row;
    }
    const QImage solids = a.window().renderFrame();
    EXPECT_TRUE(solids.save(QString::fromStdString(mainScreenshot(std::string("walk-solids-") + GetParam().name + ".png"))));
    // Leaves sphere mode again, so that the group box and the rosette switch are used from the
    // plane.
    tapControl(script, *tools.sphere, "sphere");
    EXPECT_FALSE(p.showSphere);

    // The rosette and its panel.
    openBox(script, true);
    tapControl(script, *modes.rosetteSwitch(), "rosette switch");
    // Comes on top of the 0.8 seconds inside tapControl, so the rosette panel has fully replaced
    // the group buttons before its own buttons are hit-tested.
    advance(ModeControls::kRosetteSwapDuration + 0.2);
    ASSERT_EQ(sym.group, 20);
    // Rotations go before mirrors and square before round, so each pair is driven to one state and
    // then to the other; the walk goes on with mirrors on and round rosettes.
    tapControl(script, *modes.rosetteRotateButton(), "rosette rotations");
    EXPECT_FALSE(sym.rosetteMir);
    tapControl(script, *modes.rosetteMirrorButton(), "rosette mirrors");
    EXPECT_TRUE(sym.rosetteMir);
    tapControl(script, *modes.rosetteSquareButton(), "square rosettes");
    EXPECT_TRUE(sym.squareRosettes);
    tapControl(script, *modes.rosetteRoundButton(), "round rosettes");
    EXPECT_FALSE(sym.squareRosettes);
    const int order = sym.rosetteN;
    // A layout may come without the plus and minus buttons; the order is then tested by the slider
    // alone.
    if (auto plus = modes.rosettePlusButton()) {
        tapControl(script, *plus, "rosette plus");
        EXPECT_EQ(sym.rosetteN, order + 1);
        tapControl(script, *modes.rosetteMinusButton(), "rosette minus");
        EXPECT_EQ(sym.rosetteN, order);
    }
    Slider& slider = *modes.rosetteOrderSlider();
    const Rect track = slider.convertRect(slider.bounds(), nullptr);
    // The thumb's place as a share of the track: a value halfway between minimum and maximum gives
    // 0.5. The drag has to start there to take hold of the thumb.
    const double at = (slider.value() - slider.minimumValue()) / (slider.maximumValue() - slider.minimumValue());
    // Ends 2 points inside the left end of the track, so the finger stays on the slider while the
    // value falls to its lowest order, 1.
    script.drag({ track.origin.x + track.size.width * at, track.center().y }, { track.origin.x + 2, track.center().y }, 6);
    a.store().waitUntilIdle();
    EXPECT_EQ(sym.rosetteN, 1) << "the order slider";
    const QImage rosette = a.window().renderFrame();
    EXPECT_TRUE(rosette.save(QString::fromStdString(mainScreenshot(std::string("walk-rosette-") + GetParam().name + ".png"))));
}

INSTANTIATE_TEST_SUITE_P(Layouts, ModeControlsWalk,
                         ::testing::Values(WalkCase { "tablet", { 1024, 768 }, AppLauncher::Layout::Tablet },
                                           WalkCase { "portrait", { 768, 1024 }, AppLauncher::Layout::Tablet }),
                         [](const auto& info) { return std::string(info.param.name); });

// The phone's settings box: its pen tools, tapped where a person sees them.
TEST_F(MainModeControlsTest, ThePhonesSettingsBoxToolsReachTheEngine)
{
    AppLauncher& a = launchAndSettle({ 320, 667 }, AppLauncher::Layout::Phone);
    TouchScript script(a.window());
    const PaintViewProperties& p = a.paintView().properties();
    // The same reach test as tapControl in the walk, repeated here because this test uses the
    // plain fixture: the hit view or one of its superviews has to be the control.
    const auto tap = [&](const View& control, const char* what) {
        const Point at = centreOnScreen(control);
        auto hit = a.window().rootView()->hitTest(at, nullptr);
        bool reaches = false;
        for (const View* v = hit.get(); v; v = v->superview())
            reaches = reaches || v == &control;
        EXPECT_TRUE(reaches) << what << " is covered";
        script.tap(at);
        a.store().waitUntilIdle();
        advance(0.8);
    };
    ASSERT_TRUE(c().proActive) << "the phone starts with its tool panel";
    tap(*c().controlsBut.lock(), "the settings box button");
    advance(1);
    ToolButtons& tools = c().toolColumn->buttons();
    // Checks that the eraser sits directly in the settings box. If it hung elsewhere, the taps
    // below would not test the box.
    ASSERT_TRUE(tools.eraser && tools.eraser->superview() == c().uiBox.lock().get());
    tap(*tools.eraser, "eraser");
    EXPECT_TRUE(p.eraseMode);
    tap(*tools.eraser, "eraser");
    EXPECT_FALSE(p.eraseMode);
    for (int slot : { 0, 1 }) {
        const int before = p.brushType;
        tap(*tools.brushes[size_t(slot)], "brush");
        EXPECT_NE(p.brushType, before) << "brush slot " << slot + 1;
    }
    tap(*tools.brushes[2], "nib");
    EXPECT_GT(p.brushType, 2) << "the nib";
    const int layer = a.paintView().layerNumber();
    // The check asks only for a change of layer, so it relies on the phone not starting on the
    // layer that this button selects.
    tap(*tools.layers[1], "layer");
    EXPECT_NE(a.paintView().layerNumber(), layer) << "the layer button";
}

// The tools page's design switch: the groups outside the drawing's lattice
// dim and take no taps; off again, all are there.
TEST_F(MainModeControlsTest, TheDesignSwitchFiltersTheGroupsByTheirLattice)
{
    AppLauncher& a = launchAndSettle();
    TouchScript script(a.window());
    ModeControls& modes = *c().modeControls;
    script.tap(centreOnScreen(*modes.groupButton(16)));
    a.store().waitUntilIdle();
    advance(0.5);
    ASSERT_EQ(a.paintView().symmetry().group, kGroupAtPosition[16]);
    // The design switch goes by the drawing's lattice, so a stroke is drawn in the chosen group
    // before the switch is turned on.
    fingerStroke(script, { 150, 200 }, { 400, 420 });
    a.store().waitUntilIdle();
    script.tap(centreOnScreen(*c().GearButton.lock()));
    advance(1);
    ToolController* tools = c().menuPages->tools();
    ASSERT_TRUE(tools);
    auto design = tools->designswitch();
    ASSERT_TRUE(design);
    // The point is kept and used again to turn the switch off, so the tools page has to stay open
    // and in place between the two taps.
    const Point at = centreOnScreen(*design);
    auto hit = a.window().rootView()->hitTest(at, nullptr);
    // Stricter than in the walk: the hit has to be the switch itself, not a child of it.
    ASSERT_EQ(hit.get(), design.get()) << "the design switch takes the tap";
    script.tap(at);
    a.store().waitUntilIdle();
    advance(1);
    ASSERT_TRUE(design->isOn());
    EXPECT_TRUE(modes.designModeOn());
    int usable = 0;
    // Each enabled button adds 1. The sum has to lie strictly between 0 and the full count, so
    // neither a filter that does nothing nor one that dims everything passes.
    for (int p = 0; p < kGroupButtonCount; ++p)
        usable += modes.groupButton(p)->isEnabled();
    EXPECT_GT(usable, 0);
    EXPECT_LT(usable, kGroupButtonCount) << "the hexagonal lattice keeps only its own groups";
    // A group of another lattice takes no tap.
    for (int p = 0; p < kGroupButtonCount; ++p)
        if (!modes.groupButton(p)->isEnabled()) {
            // The first dimmed button is enough, hence the break. The engine has to keep the group
            // chosen at the start, position 16.
            script.tap(centreOnScreen(*modes.groupButton(p)));
            a.store().waitUntilIdle();
            EXPECT_EQ(a.paintView().symmetry().group, kGroupAtPosition[16]) << groupButtonTitle(p);
            break;
        }
    script.tap(at);
    a.store().waitUntilIdle();
    advance(1);
    EXPECT_FALSE(design->isOn());
    // Goes through all the buttons, so a single one left dimmed after the switch is off fails
    // under its own title.
    for (int p = 0; p < kGroupButtonCount; ++p)
        EXPECT_TRUE(modes.groupButton(p)->isEnabled()) << groupButtonTitle(p);
}

// The phone's solid: the sphere button in the group box, then the solids'
// row in its place; the canvas keeps taking touches under the pen panel.
TEST_F(MainModeControlsTest, ThePhonesSphereButtonAndSolidsReachTheEngine)
{
    AppLauncher& a = launchAndSettle({ 320, 667 }, AppLauncher::Layout::Phone);
    TouchScript script(a.window());
    const PaintViewProperties& p = a.paintView().properties();
    ASSERT_TRUE(c().proActive) << "the phone starts with its tool panel";
    script.tap(centreOnScreen(*c().symBut.lock()));
    advance(1.5);
    Button& sphere = *c().toolColumn->buttons().sphere;
    // Looked up after the clock step, because the button can be hit only once the group box has
    // opened.
    auto hit = a.window().rootView()->hitTest(centreOnScreen(sphere), nullptr);
    EXPECT_EQ(hit.get(), &sphere) << "the sphere button takes the tap";
    script.tap(centreOnScreen(sphere));
    a.store().waitUntilIdle();
    advance(1.5);
    ASSERT_TRUE(p.showSphere);
    EXPECT_TRUE(c().sphereActive);
    const QImage shot = a.window().renderFrame();
    EXPECT_TRUE(shot.save(QString::fromStdString(mainScreenshot("phone-solid.png"))));
    SphereMode& solids = c().modeControls->sphereMode();
    // Two rows stand for the panel here, one at its start and one near its end; the walk taps all
    // eight.
    for (int row : { 0, 6 }) {
        Button& b = *solids.sphereGroupButton(row);
        auto under = a.window().rootView()->hitTest(centreOnScreen(b), nullptr);
        EXPECT_EQ(under.get(), &b) << "solid " << row;
        script.tap(centreOnScreen(b));
        a.store().waitUntilIdle();
        advance(0.5);
        EXPECT_EQ(p.sphereType, SphereMode::kRows[size_t(row)].sphereType) << "solid " << row;
    }
    // The canvas's touch view lies under the pen panel and over the canvas.
    View* canvas = &a.paintView();
    // Subviews are drawn in list order, later ones on top, so a place in this list tells what lies
    // over what.
    const auto& order = canvas->superview()->subviews();
    std::size_t canvasAt = 0, touchAt = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (order[i].get() == canvas)
            canvasAt = i;
        if (dynamic_cast<PaintTouchView*>(order[i].get()))
            touchAt = i;
    }
    // The touch view has to come directly after the canvas, with nothing between them. If there
    // were none, touchAt would stay 0, which canvasAt + 1 can't equal, so that case fails too.
    EXPECT_EQ(touchAt, canvasAt + 1);
}

} // namespace
} // namespace rodozidi::test
