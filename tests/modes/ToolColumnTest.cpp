// The tool column and the phone tool panel: what each device builds, the end
// states (transforms, alphas) after show and hide for every device-flag
// combination, the order in time of the slides, the bulb flashes, and the
// phone panel's show, hide and re-show.
#include "ModeFakes.h"
#include "support/ViewTouches.h"

#include "modes/ToolColumn.h"
#include "platform/ImageView.h"
#include "platform/ViewRenderer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <numbers>

namespace rodozidi::test {
namespace {

AffineTransform T(double x, double y) { return AffineTransform::makeTranslation(x, y); }
AffineTransform S(double s) { return AffineTransform::makeScale(s, s); }

::testing::AssertionResult near(const AffineTransform& a, const AffineTransform& b)
{
    // Compares all six matrix entries one by one, each within 1e-9, so results of chained
    // concatenations need not match to the last bit. On failure both matrices are printed whole,
    // because one differing entry says little about which slide went wrong.
    const double d[6] = { a.a - b.a, a.b - b.b, a.c - b.c, a.d - b.d, a.tx - b.tx, a.ty - b.ty };
    for (double x : d)
        if (std::abs(x) > 1e-9)
            return ::testing::AssertionFailure()
                   << "(" << a.a << " " << a.b << " " << a.c << " " << a.d << " " << a.tx << " " << a.ty << ") vs ("
                   << b.a << " " << b.b << " " << b.c << " " << b.d << " " << b.tx << " " << b.ty << ")";
    return ::testing::AssertionSuccess();
}

// The main screen as the column sees it, recording the commands it gets.
class RecordingToolHost : public ToolColumnHost {
public:
    // Builds the small view tree the column works on: root holds the controls, arrows, tip, ui and
    // switch box, while the colour switch, hue mark and question mark sit inside the controls. The
    // brush tab gets no parent here. The views have default member initializers, so they exist
    // before this body runs.
    explicit RecordingToolHost(Log& log) : m_log(log)
    {
        root->setBackgroundColor(Color::grey(0.3f));
        root->addSubview(controls);
        controls->setBackgroundColor(Color::grey(0.12f));
        colorSwitchView->setFrame({ 230, 590, 45, 45 });
        colorSwitchView->setImage(Image::named("ColorSwitch.png"), ControlState::Normal);
        controls->addSubview(colorSwitchView);
        // The hue mark goes in before the question mark, so it is not the front view at the start.
        // The check that a show leaves it in front would otherwise pass without any reordering.
        controls->addSubview(hue);
        controls->addSubview(questionmarkView);
        root->addSubview(arrows);
        root->addSubview(tip);
        // Starts the tip holder off identity, so a show has to add its shift to what is there and
        // a hide has to give back (5, 7) rather than reset the transform.
        tip->setTransform(T(5, 7));
        root->addSubview(ui);
        root->addSubview(sw);
    }

    View* controlsView() override { return controls.get(); }
    View* rootView() override { return root.get(); }
    View* colorSwitch() override { return colorSwitchView.get(); }
    View* questionmark() override { return questionmarkView.get(); }
    View* menuBrushTab() override { return brushTab.get(); }
    View* dynArrowContainer() override { return arrows.get(); }
    View* hueMark() override { return hue.get(); }
    View* tipArrowHolder() override { return withTip ? tip.get() : nullptr; }
    View* uiBox() override { return ui.get(); }
    View* switchBox() override { return sw.get(); }
    Rect uiBoxFrame() override { return { 5, 20, 260, 260 }; }
    Rect switchBoxFrame() override { return { 5, 300, 270, 270 }; }
    ModeControls* modeControls() override { return modes; }
    bool portrait() const override { return isPortrait; }
    bool presetViewShowing() const override { return presets; }
    bool inStroke() const override { return stroke; }
    int brushType() const override { return brush; }
    int nibType() const override { return nib; }
    int group { 11 };
    int paintViewGroup() const override { return group; }
    void adaptMenuContainer() override { say("adaptMenuContainer"); }
    void addGeometryButton() override { say("addGeometryButton"); }
    void removeGeometryButton() override { say("removeGeometryButton"); }
    void turnOffGeo() override { say("turnOffGeo"); }
    // Records the matrix as well as the call, since the portrait test checks both how often it
    // comes and which rotation it carries.
    void setProOri(const AffineTransform& t) override
    {
        say("setProOri");
        proOri = t;
    }
    void clearBlockTipMove() override { say("clearBlockTipMove"); }
    void enableSphere() override { say("enableSphere"); }
    void toolAction(ToolAction a) override { say("action " + std::to_string(int(a))); }
    void nibDrag(NibDrag phase, NibButton&, Point p) override
    {
        // Indexed by the enum's value, so NibDrag must keep counting began, moving, ended from 0.
        // Coordinates are cut to whole numbers, and the nib test builds its expected text in the
        // same way.
        static const char* const names[] = { "began", "moving", "ended" };
        say(std::string("nib ") + names[int(phase)] + " " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)));
    }

    std::shared_ptr<View> root = View::make(Rect { 0, 0, 1024, 768 });
    std::shared_ptr<View> controls = View::make(Rect { 700, 0, 324, 768 });
    std::shared_ptr<Button> colorSwitchView = Button::create();
    std::shared_ptr<View> questionmarkView = View::make(Rect { 10, 10, 30, 30 });
    std::shared_ptr<View> brushTab = View::make(Rect { 0, 0, 40, 40 });
    std::shared_ptr<View> arrows = View::make(Rect { 650, 100, 30, 200 });
    std::shared_ptr<View> hue = View::make(Rect { 20, 300, 10, 10 });
    std::shared_ptr<View> tip = View::make(Rect { 400, 400, 30, 30 });
    // Both boxes start left of the root: this one ends at x = -300 + 260 = -40 and the switch box
    // at -30. They must slide to reach the frames given by uiBoxFrame and switchBoxFrame.
    std::shared_ptr<View> ui = View::make(Rect { -300, 20, 260, 260 });
    std::shared_ptr<View> sw = View::make(Rect { -300, 300, 270, 270 });
    ModeControls* modes { nullptr };
    bool withTip { true }, isPortrait { false }, presets { false }, stroke { false };
    int brush { 1 }, nib { 1 };
    AffineTransform proOri;

private:
    void say(const std::string& line) { m_log.push_back(line); }
    // Held by reference and shared with the mode host, so calls from both land in one list in the
    // order they came. The log must outlive this host.
    Log& m_log;
};

class ToolColumnTest : public ModeControlsTest {
protected:
    // A column for the device, with mode controls that make its variant
    // and hyperbolic buttons.
    void make(const ToolColumnDevice& device)
    {
        // Tests call make several times in a loop. The old column goes first because it was built
        // on the tool host that is replaced further down.
        column.reset();
        modeHost = std::make_unique<RecordingModeHost>(log, device.phone);
        controls = std::make_unique<ModeControls>(engine, *modeHost);
        // The engine, the mode host and the tool host each keep a raw pointer to the mode
        // controls. All three must be set again after every rebuild, or they would point at the
        // destroyed object.
        engine.controls = controls.get();
        modeHost->controls = controls.get();
        toolHost = std::make_unique<RecordingToolHost>(log);
        toolHost->modes = controls.get();
        column = std::make_unique<ToolColumn>(*toolHost, device);
        // Drops whatever the construction logged, so a test counts only the calls its own steps
        // cause.
        log.clear();
    }
    ToolButtons& b() { return column->buttons(); }
    int bulbs() const
    {
        // Counts the image views directly under the root. The fixture puts only plain views there,
        // so each hit is a bulb; the colour switch does not count, as it sits one level deeper.
        int n = 0;
        for (const auto& v : toolHost->root->subviews())
            n += dynamic_cast<ImageView*>(v.get()) != nullptr;
        return n;
    }

    // Members are destroyed in reverse order, so the column goes before the tool host it refers
    // to. Keep the column last.
    std::unique_ptr<RecordingModeHost> modeHost;
    std::unique_ptr<RecordingToolHost> toolHost;
    std::unique_ptr<ToolColumn> column;
};

// The first two flags go into the ToolColumnDevice; portrait is a state of the host and is set
// there after make.
struct DeviceCase {
    const char* name;
    bool noHomeButton, zoll11, portrait;
};

// The last row sets zoll11 without noHomeButton, which separates the effects of the two flags:
// that column is 50 wide like other home button devices, yet is built 7 points higher like the
// 11-inch ones.
const DeviceCase kDevices[] = {
    { "home button, landscape", false, false, false },
    { "home button, portrait", false, false, true },
    { "no home button, landscape", true, false, false },
    { "no home button, portrait", true, false, true },
    { "11-inch, landscape", true, true, false },
    { "11-inch, portrait", true, true, true },
    { "zoll11 with home button", false, true, false },
};

// --- building --------------------------------------------------------------

TEST_F(ToolColumnTest, TabletColumnHoldsItsButtonsAtTheirPlaces)
{
    for (const bool eggs : { false, true }) {
        SCOPED_TRACE(eggs ? "eggs" : "no eggs");
        make({ .phone = false, .noHomeButton = false, .zoll11 = false, .eggs = eggs });
        // Any brush but the default 1 would not do: 5 is the type that must light the nib button.
        // It is set before the build, and the selection is checked after it.
        toolHost->brush = 5;
        column->prepareProMenu();
        View* col = b().column.get();
        ASSERT_TRUE(col);
        EXPECT_EQ(col->superview(), toolHost->controls.get());
        EXPECT_EQ(col->frame().size, (Size { 50, 748 }));
        // A shift of 60 to the right is the hidden position the column is built in; a show later
        // brings it to 3.
        EXPECT_TRUE(near(col->transform(), T(60, 0)));
        // A negative alpha means the alpha is not checked. A null parent means the button must
        // exist but be in no view, as with the layer buttons and the hyperbolic one after a plain
        // build.
        struct Place {
            const char* name;
            std::shared_ptr<Button> button;
            Rect frame;
            double alpha;
            View* parent;
        };
        // Brushes and variants step by 45 points, so variant 3 lies at 555 + 3 * 45 = 690; layers
        // step by 40. The layer and variant frames overlap, which does no harm here because the
        // layers have no parent. The selected layer and variant have alpha 1, while the nib stays
        // at 0.5 even though it is selected.
        const Place places[] = {
            { "sphere", b().sphere, { 5, 455, 40, 40 }, 0.5, col },
            { "eraser", b().eraser, { 5, 65, 40, 40 }, 0.5, col },
            { "local", b().localSymmetry, { 5, 390, 40, 40 }, 0.5, col },
            { "grid", b().grid, { 5, 290, 40, 40 }, 0.5, col },
            { "brush 1", b().brushes[0], { 5, 120, 40, 40 }, 0.5, col },
            { "brush 2", b().brushes[1], { 5, 165, 40, 40 }, 0.5, col },
            { "nib", b().brushes[2], { 5, 210, 40, 40 }, 0.5, col },
            { "layer 1", b().layers[0], { 5, 620, 40, 40 }, 0.5, nullptr },
            { "layer 2", b().layers[1], { 5, 660, 40, 40 }, 1.0, nullptr },
            { "layer 3", b().layers[2], { 5, 700, 40, 40 }, 0.5, nullptr },
            { "variant 0", b().variants[0], { 5, 555, 40, 40 }, 1.0, col },
            { "variant 3", b().variants[3], { 5, 690, 40, 40 }, 0.5, col },
            { "hyperbolic", b().hyperbolic, { 5, 510, 40, 40 }, -1, nullptr },
        };
        for (const Place& p : places) {
            SCOPED_TRACE(p.name);
            // Leaves the whole test when a button was not made, since the lines below dereference
            // it.
            ASSERT_TRUE(p.button);
            EXPECT_EQ(p.button->frame(), p.frame);
            if (p.alpha >= 0) {
                EXPECT_DOUBLE_EQ(p.button->alpha(), p.alpha);
            }
            EXPECT_EQ(p.button->superview(), p.parent);
        }
        EXPECT_TRUE(b().layers[1]->isSelected());
        EXPECT_TRUE(b().variants[0]->isSelected());
        EXPECT_TRUE(b().brushes[2]->isSelected()) << "a nib brush selects the nib button";
        EXPECT_EQ(bool(b().egg), eggs);
        EXPECT_EQ(bool(b().eggGrid), eggs);
        if (eggs) {
            // The egg button belongs to the controls, not the column. It ends at x = 180 + 45 =
            // 225, which leaves 5 points to the colour switch at 230 in the same row.
            EXPECT_EQ(b().egg->superview(), toolHost->controls.get());
            EXPECT_EQ(b().egg->frame(), (Rect { 180, 590, 45, 45 }));
            EXPECT_DOUBLE_EQ(b().eggGrid->alpha(), 0);
        }
        EXPECT_EQ(b().variantList.size(), 4u);
        EXPECT_EQ(countOf(log, "setProOri"), 0) << "landscape";
        // Building again changes nothing.
        column->prepareProMenu();
        // The same pointer shows that a second call keeps the existing column instead of replacing
        // it, which would leave the host's view tree and the button states behind.
        EXPECT_EQ(b().column.get(), col);
    }
}

TEST_F(ToolColumnTest, DeviceFlagsShapeTheColumn)
{
    for (const DeviceCase& d : kDevices) {
        SCOPED_TRACE(d.name);
        make({ .phone = false, .noHomeButton = d.noHomeButton, .zoll11 = d.zoll11 });
        toolHost->isPortrait = d.portrait;
        column->prepareProMenu();
        // Each property follows one input alone: the width follows noHomeButton, the 7 point lift
        // follows zoll11, and the call to setProOri follows portrait.
        EXPECT_DOUBLE_EQ(b().column->frame().width(), d.noHomeButton ? 90 : 50);
        EXPECT_TRUE(near(b().column->transform(), d.zoll11 ? T(60, -7) : T(60, 0)));
        EXPECT_EQ(countOf(log, "setProOri"), d.portrait ? 1 : 0);
        if (d.portrait) {
            EXPECT_TRUE(near(toolHost->proOri, AffineTransform::makeRotation(-std::numbers::pi / 2)));
        }
    }
}

// --- show and hide ----------------------------------------------------------

TEST_F(ToolColumnTest, ShowAndHideEndStatesForEachDevice)
{
    for (const DeviceCase& d : kDevices)
        for (const bool presets : { false, true }) {
            SCOPED_TRACE(std::string(d.name) + (presets ? ", presets open" : ""));
            make({ .phone = false, .noHomeButton = d.noHomeButton, .zoll11 = d.zoll11 });
            toolHost->isPortrait = d.portrait;
            toolHost->presets = presets;
            // Gives the controls a scale before the show, so the test can see whether the slide is
            // added to it or takes its place.
            toolHost->controls->setTransform(d.zoll11 ? S(0.93) : AffineTransform::identity());
            column->prepareProMenu();
            const AffineTransform tipBefore = toolHost->tip->transform();

            column->showProMenu(false);
            EXPECT_TRUE(column->proActive());
            // Long enough for the 0.2 s wait and the slide after it, so the presented values read
            // below are the end values and not a point on the way.
            advance(0.8);
            // The controls move 70 points only when there is no home button and the screen is
            // portrait; the other cases move 40.
            const AffineTransform slide = d.noHomeButton && d.portrait ? T(-70, 0) : T(-40, 0);
            // The scale stays under the slide only when both flags are set. With zoll11 and a home
            // button the shown transform is the bare slide, although the hide below still ends at
            // the 0.93 scale.
            const AffineTransform controlsShown = d.noHomeButton && d.zoll11 ? S(0.93).concat(slide) : slide;
            EXPECT_TRUE(near(toolHost->controls->presentedTransform(), controlsShown));
            EXPECT_TRUE(near(b().column->presentedTransform(), d.zoll11 ? T(3, -7) : T(3, 0)));
            EXPECT_TRUE(near(toolHost->colorSwitchView->presentedTransform(), AffineTransform::identity()));
            EXPECT_DOUBLE_EQ(toolHost->colorSwitchView->presentedAlpha(), 1);
            EXPECT_EQ(toolHost->controls->subviews().back(), toolHost->hue) << "the hue mark in front";
            EXPECT_TRUE(near(toolHost->arrows->presentedTransform(), T(-40, 0)));
            EXPECT_TRUE(near(toolHost->hue->presentedTransform(), T(31, 14)));
            // The shift is added to the holder's own transform: (5, 7) becomes (-35, 7).
            EXPECT_TRUE(near(toolHost->tip->presentedTransform(), tipBefore.concat(T(-40, 0))));
            EXPECT_DOUBLE_EQ(toolHost->questionmarkView->alpha(), 0);
            EXPECT_DOUBLE_EQ(toolHost->brushTab->alpha(), 0.8);
            EXPECT_EQ(countOf(log, "addGeometryButton"), 1);
            EXPECT_EQ(countOf(log, "adaptMenuContainer"), 1);

            // Empties the log between the two halves, because the hide's calls are compared below
            // as one exact sequence.
            log.clear();
            column->hidePro();
            EXPECT_FALSE(column->proActive());
            advance(0.8);
            EXPECT_TRUE(near(toolHost->controls->presentedTransform(), d.zoll11 ? S(0.93) : AffineTransform::identity()));
            // The 90 wide column goes 80 to the right and the 50 wide one goes 60. The lift of 7
            // is kept only for zoll11 without a home button; with a home button the hide ends at
            // (60, 0) whatever zoll11 says.
            const AffineTransform hidden = !d.noHomeButton ? T(60, 0) : d.zoll11 ? T(80, -7) : T(80, 0);
            EXPECT_TRUE(near(b().column->presentedTransform(), hidden));
            EXPECT_TRUE(near(toolHost->colorSwitchView->presentedTransform(), AffineTransform::identity()));
            // With the preset view open the colour switch has to end faded out after the hide,
            // though the show had brought it to full alpha.
            EXPECT_DOUBLE_EQ(toolHost->colorSwitchView->presentedAlpha(), presets ? 0 : 1);
            EXPECT_TRUE(near(toolHost->arrows->presentedTransform(), AffineTransform::identity()));
            EXPECT_TRUE(near(toolHost->hue->presentedTransform(), AffineTransform::identity()));
            EXPECT_TRUE(near(toolHost->tip->presentedTransform(), tipBefore)) << "back where it was";
            EXPECT_DOUBLE_EQ(toolHost->questionmarkView->alpha(), 1) << "the help button does not look disabled";
            // The whole log is compared, so an extra call or a changed order fails. turnOffGeo
            // stands at both ends: once as the hide's first step and once more when the hide has
            // finished.
            EXPECT_EQ(log, (Log { "turnOffGeo", "removeGeometryButton", "adaptMenuContainer", "clearBlockTipMove",
                                  "clearBlockTipMove", "turnOffGeo" }));
        }
}

TEST_F(ToolColumnTest, ShowSlidesTheControlsFirstAndHideTheColumnFirst)
{
    make({});
    column->prepareProMenu();
    column->showProMenu(false);
    // Still inside the column's 0.2 s wait, so the controls must have left 0 while the column is
    // exactly at 60.
    advance(0.15);
    EXPECT_NE(toolHost->controls->presentedTransform().tx, 0) << "the controls are moving";
    EXPECT_DOUBLE_EQ(b().column->presentedTransform().tx, 60) << "the column waits 0.2 s";
    // Now 0.35 s after the start, so the column has been moving for about 0.15 s. Only the
    // direction is checked, which leaves the easing curve free to change.
    advance(0.2);
    EXPECT_LT(b().column->presentedTransform().tx, 60);
    advance(0.5);

    column->hidePro();
    // The mirror case: the column starts from 3 towards 60 at once, while the controls rest at
    // exactly -40 until their own wait is over.
    advance(0.15);
    EXPECT_GT(b().column->presentedTransform().tx, 3) << "the column leaves at once";
    EXPECT_DOUBLE_EQ(toolHost->controls->presentedTransform().tx, -40) << "the controls wait 0.2 s";
    advance(0.6);
    EXPECT_DOUBLE_EQ(toolHost->controls->presentedTransform().tx, 0);
}

TEST_F(ToolColumnTest, ShowingTwiceLeavesTheSameLayout)
{
    make({});
    column->showProMenu(false); // builds the column when it is missing
    ASSERT_TRUE(b().column);
    advance(0.8);
    // Keeps the layout after the first show. A second show that added its slide to the current
    // transform would put the controls at -80 instead of -40.
    const AffineTransform controls = toolHost->controls->transform(), col = b().column->transform();
    column->showProMenu(false);
    advance(0.8);
    EXPECT_TRUE(column->proActive());
    EXPECT_TRUE(near(toolHost->controls->transform(), controls));
    EXPECT_TRUE(near(b().column->transform(), col));
}

TEST_F(ToolColumnTest, AShowDuringTheHideKeepsGeometryModeAlive)
{
    make({});
    column->prepareProMenu();
    column->showProMenu(false);
    advance(0.8);
    log.clear();
    column->hidePro();
    // The hide is still running here. The show that follows must stop its completion from taking
    // effect, or geometry mode would be turned off under an open column.
    advance(0.3);
    column->showProMenu(false);
    // Waits past the time when the old hide would have ended, so a late completion would show up
    // in the log and in the transforms.
    advance(1.0);
    EXPECT_TRUE(column->proActive());
    EXPECT_EQ(countOf(log, "turnOffGeo"), 1) << "only the hide's own first step";
    EXPECT_TRUE(near(b().column->transform(), T(3, 0)));
    EXPECT_TRUE(near(toolHost->controls->transform(), T(-40, 0)));
}

TEST_F(ToolColumnTest, ToggleFollowsTheButtonAndIgnoresStrokes)
{
    make({});
    column->prepareProMenu();
    auto pro = Button::create();
    // During a stroke the press must change nothing at all: neither the button's selection, nor
    // the column, nor a bulb. The same press works once the stroke is over.
    toolHost->stroke = true;
    column->showPro(pro.get());
    EXPECT_FALSE(pro->isSelected());
    EXPECT_FALSE(column->proActive());
    EXPECT_EQ(bulbs(), 0);
    toolHost->stroke = false;
    column->showPro(pro.get());
    EXPECT_TRUE(pro->isSelected());
    EXPECT_TRUE(column->proActive());
    EXPECT_EQ(bulbs(), 0) << "tablets show no bulb";
    advance(0.8);
    // The next press finds the button selected and takes the hide path, so the button's state and
    // proActive must switch together.
    column->showPro(pro.get());
    EXPECT_FALSE(pro->isSelected());
    EXPECT_FALSE(column->proActive());
}

TEST_F(ToolColumnTest, ButtonsSendTheirActions)
{
    // Eggs are on because the egg and egg grid buttons exist only then, and the table below uses
    // both.
    make({ .eggs = true });
    column->prepareProMenu();
    const std::pair<std::shared_ptr<Button>, ToolAction> wiring[] = {
        { b().sphere, ToolAction::Sphere },     { b().egg, ToolAction::Egg },       { b().eggGrid, ToolAction::EggGrid },
        { b().eraser, ToolAction::Eraser },     { b().localSymmetry, ToolAction::LocalSymmetry },
        { b().grid, ToolAction::Grid },         { b().brushes[0], ToolAction::Brush1 },
        { b().brushes[1], ToolAction::Brush2 }, { b().layers[0], ToolAction::Layer1 },
        { b().layers[1], ToolAction::Layer2 },  { b().layers[2], ToolAction::Layer3 },
    };
    for (const auto& [button, action] : wiring) {
        // Cleared for each button, and the whole log is compared, so a button that sends a second
        // action or calls the host in some other way fails too.
        log.clear();
        button->sendActionsForControlEvents(ControlEvent::TouchUpInside);
        EXPECT_EQ(log, (Log { "action " + std::to_string(int(action)) }));
    }
}

// The nib's drag reaches the host with the touch in the root view; a move
// beyond the button counts on the phone only (the tablet's drag stays inside
// the area the host grows while it runs).
TEST_F(ToolColumnTest, TheNibDragTellsTheHostWhereTheTouchIs)
{
    for (const bool phone : { false, true }) {
        SCOPED_TRACE(phone ? "phone" : "tablet");
        make({ .phone = phone });
        if (phone) {
            // The phone's nib button is made only once the boxes have slid in, hence the wait; on
            // the tablet building the column is enough.
            column->showProMenu(true);
            advance(0.6);
        } else {
            column->prepareProMenu();
        }
        ASSERT_TRUE(b().brushes[2]);
        View& nib = *b().brushes[2];
        // Taken after the layout is settled and converted from the button itself, so the expected
        // texts hold for the column and the panel alike, wherever the nib lies.
        const Point inRoot = nib.convertPoint({ 10, 10 }, toolHost->root.get());
        const auto at = [&](double dx, double dy) {
            return std::to_string(int(inRoot.x + dx)) + "," + std::to_string(int(inRoot.y + dy));
        };
        log.clear();
        // One finger: the button follows the touch it began with.
        auto touch = ViewTouches::touchAt(nib, { 10, 10 }, TouchPhase::Began);
        nib.touchesBegan({ touch }, ViewTouches::eventOf(touch));
        // From the start at (10, 10) the first point is a move of (5, 2) inside the button, and
        // the second a move of (0, 190), far below it.
        for (const Point p : { Point { 15, 12 }, Point { 10, 200 } }) {
            // The old location has to be saved before the new one is written, so that each event
            // carries a true step from one point to the next.
            touch->previousWindowLocation = touch->windowLocation;
            touch->windowLocation = nib.convertPoint(p, nullptr);
            touch->phase = TouchPhase::Moved;
            nib.touchesMoved({ touch }, ViewTouches::eventOf(touch));
        }
        touch->phase = TouchPhase::Ended;
        nib.touchesEnded({ touch }, ViewTouches::eventOf(touch));
        Log expected { "nib began " + at(0, 0), "nib moving " + at(5, 2) };
        if (phone)
            expected.push_back("nib moving " + at(0, 190));
        // The end is reported on both devices with the last location, even on the tablet, where
        // the far move before it was not reported.
        expected.push_back("nib ended " + at(0, 190));
        EXPECT_EQ(log, expected);
    }
}

// --- bulb flashes -------------------------------------------------------------

TEST_F(ToolColumnTest, BulbFlashesLastTheirTime)
{
    make({ .phone = true });
    // Holds the flash's method, the seconds until its view is removed, and the moment within that
    // time when it is brightest.
    struct Flash {
        const char* name;
        void (ToolColumn::*start)();
        double lasts;
        double peakAt;
    };
    for (const Flash& f : { Flash { "on", &ToolColumn::blinkProOn, 1.3, 0.4 }, Flash { "off", &ToolColumn::blinkProOff, 0.9, 0.3 } }) {
        SCOPED_TRACE(f.name);
        ((*column).*f.start)();
        // Exactly one also proves that the flash from the previous pass has been removed. The
        // assert protects the next line, which takes the root's front view to be the bulb.
        ASSERT_EQ(bulbs(), 1);
        auto bulb = toolHost->root->subviews().back();
        EXPECT_EQ(bulb->bounds().size, (Size { 280, 280 }));
        // A hair past the peak, so that rounding in the clock cannot leave the rise unfinished.
        advance(f.peakAt + 0.001);
        EXPECT_NEAR(bulb->presentedAlpha(), 0.7, 0.02);
        // Stops 0.05 s before the end. For the flash on that is 0.401 + 0.85 = 1.251 of 1.3 s; the
        // next 0.1 s leads to 1.351, when the bulb must be gone.
        advance(f.lasts - f.peakAt - 0.05);
        EXPECT_EQ(bulbs(), 1) << "still there just before the end";
        advance(0.1);
        EXPECT_EQ(bulbs(), 0);
    }
}

// --- phone panel ----------------------------------------------------------------

TEST_F(ToolColumnTest, PhoneShowFillsTheBoxesOnceTheyHaveSlid)
{
    for (const bool eggs : { false, true }) {
        SCOPED_TRACE(eggs ? "eggs" : "no eggs");
        make({ .phone = true, .eggs = eggs });
        // The test supplies this button before the show. The panel then has to take it into the
        // switch box with the others, which is checked below.
        b().localSymmetry = makeToolButton({ 178, 214, 42, 42 }, 0.5, "Local.png", "LocalB.png", nullptr);
        column->showProMenu(true);
        EXPECT_FALSE(column->proActive()) << "phones keep proActive NO";
        EXPECT_EQ(bulbs(), 1);
        EXPECT_FALSE(b().eraser) << "made when the boxes are in";
        // Just past the end of the boxes' slide, when the buttons have been made but have hardly
        // begun to grow.
        advance(0.51);
        ASSERT_TRUE(b().eraser);
        EXPECT_EQ(toolHost->ui->frame(), toolHost->uiBoxFrame());
        EXPECT_EQ(toolHost->sw->frame(), toolHost->switchBoxFrame());
        View* ui = toolHost->ui.get();
        View* sw = toolHost->sw.get();
        for (const auto& button : { b().eraser, b().brushes[0], b().brushes[1], b().brushes[2], b().layers[1] })
            EXPECT_EQ(button->superview(), ui);
        for (const auto& button : { b().variants[0], b().variants[1], b().variants[2], b().variants[3], b().sphere, b().localSymmetry })
            EXPECT_EQ(button->superview(), sw);
        // Both buttons exist in either case, but only one goes into the switch box: the egg button
        // with eggs, the hyperbolic one without.
        EXPECT_EQ(b().egg->superview() == sw, eggs);
        EXPECT_EQ(b().hyperbolic->superview() == sw, !eggs);
        EXPECT_FALSE(b().grid || b().layers[0] || b().layers[2] || b().eggGrid) << "not made on phones";
        EXPECT_EQ(b().sphere->frame(), PhoneToolPanel::kModeFrames[1]);
        EXPECT_DOUBLE_EQ(b().sphere->alpha(), 0.7);
        EXPECT_DOUBLE_EQ(b().sphere->borderWidth(), 2);
        EXPECT_EQ(countOf(log, "enableSphere"), 1);
        // The buttons grow from a tenth into place.
        EXPECT_NEAR(b().eraser->presentedTransform().a, 0.1, 0.05);
        // By now the growth is over, and each panel button must be at identity; a leftover scale
        // would draw it too small.
        advance(0.5);
        for (const auto& button : column->phonePanel().panelButtons())
            EXPECT_TRUE(near(button->presentedTransform(), AffineTransform::identity()));
    }
}

TEST_F(ToolColumnTest, PhoneShowHideShowReusesTheButtonsWithTheirStates)
{
    make({ .phone = true });
    column->showProMenu(false);
    advance(1.1);
    EXPECT_EQ(bulbs(), 0) << "no flash asked for";
    auto eraser = b().eraser;
    // Changes the button away from how it was made, so the second show can prove that it brings
    // back the same object with its state and does not build a new one.
    eraser->setSelected(true);
    eraser->setAlpha(1);
    const std::size_t listed = b().variantList.size();
    EXPECT_EQ(listed, 4u);

    column->showProMenu(true);
    // The show asked for a flash, but the panel is already filled, so the call ends before the
    // bulb as well.
    EXPECT_EQ(bulbs(), 0) << "a second show while filled does nothing";

    column->hidePro();
    EXPECT_EQ(bulbs(), 1) << "the bulb goes off";
    // Just past the shrink, at whose end the buttons leave their boxes. They stay alive in the
    // ToolButtons, which is what lets the next show reuse them.
    advance(0.31);
    EXPECT_FALSE(eraser->superview()) << "taken out of the box";
    advance(1.0);
    EXPECT_EQ(toolHost->ui->frame(), toolHost->uiBoxFrame());

    column->showProMenu(false);
    advance(1.1);
    EXPECT_EQ(b().eraser, eraser);
    EXPECT_EQ(eraser->superview(), toolHost->ui.get());
    EXPECT_TRUE(eraser->isSelected());
    EXPECT_DOUBLE_EQ(eraser->alpha(), 1);
    // Putting the variant buttons back must not add them to the list again; it would grow from 4
    // to 8.
    EXPECT_EQ(b().variantList.size(), listed) << "each variant button is listed once";
}

TEST_F(ToolColumnTest, PhoneButtonsPutBackDuringTheHideStay)
{
    make({ .phone = true });
    PhoneToolPanel& panel = column->phonePanel();
    panel.addProButtons();
    advance(0.6);
    panel.hideProiPhone();
    // The shrink is still running and the buttons are still in their boxes. Adding them now must
    // cancel the pending removal, which would otherwise empty a panel that counts as filled.
    advance(0.1);
    // A loaded drawing shows the panel again before the shrink ends.
    panel.addProButtons();
    // Runs well past the end of the old hide, so its completion would have had time to do damage.
    advance(1.0);
    EXPECT_TRUE(panel.buttonsAdded());
    for (const auto& button : panel.panelButtons())
        if (button != b().egg) { // the egg button shows only with the egg feature
            EXPECT_TRUE(button->superview()) << "removed by the old hide's completion";
        }
    const auto before = toolHost->ui->subviews().size();
    panel.addProButtons();
    EXPECT_EQ(toolHost->ui->subviews().size(), before) << "a filled panel takes nothing more";
}

// Bright pixels (icons) in a rectangle of an image.
int columnBrightPixels(const QImage& image, const Rect& r)
{
    // Counts pixels with a grey above 150 of 255. The 0.12 and 0.3 backgrounds come to about 31
    // and 77, so they do not count. The rectangle is used as pixel coordinates, which fits images
    // rendered at scale 1, and it must lie inside the image, because QImage::pixel gives no valid
    // result outside.
    int bright = 0;
    for (int y = int(r.minY()); y < int(r.maxY()); ++y)
        for (int x = int(r.minX()); x < int(r.maxX()); ++x)
            bright += qGray(image.pixel(x, y)) > 150;
    return bright;
}

void saveModesShot(const QImage& image, const std::string& name)
{
    // Writes to screenshots/modes beside the test bundle. The folder may already exist, and an
    // older picture of the same name is replaced.
    const auto dir = std::filesystem::path(RODOZIDI_TEST_BUNDLE).parent_path() / "screenshots" / "modes";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(image.save(QString::fromStdString((dir / name).string())));
}

TEST_F(ToolColumnTest, ScreenshotOfThePhonePanelOpen)
{
    make({ .phone = true });
    // Shrinks the root to a phone's size before rendering. Both boxes still fit: the switch box
    // ends at x = 275 and y = 570.
    toolHost->root->setFrame({ 0, 0, 320, 667 });
    // The dark fill stays far below the brightness limit, so the pixels counted later come from
    // what is drawn on the boxes.
    for (const auto& box : { toolHost->ui, toolHost->sw })
        box->setBackgroundColor(Color::grey(0.12f));
    b().localSymmetry = makeToolButton({ 178, 214, 42, 42 }, 0.5, "Local.png", "LocalB.png", nullptr);
    b().localSymmetry->setBorderWidth(2);
    b().localSymmetry->setBorderColor(Color::white());
    b().localSymmetry->setCornerRadius(5);
    column->showProMenu(true);
    // Past the slide, the growth and the 1.3 s of the bulb flash, whose light over the boxes could
    // otherwise be counted as icons.
    advance(1.5);
    const QImage image = renderToImage(*toolHost->root, 1);
    saveModesShot(image, "phone_tool_panel_open.png");
    EXPECT_GT(columnBrightPixels(image, toolHost->ui->frame()), 200);
    EXPECT_GT(columnBrightPixels(image, toolHost->sw->frame()), 200);
}

TEST_F(ToolColumnTest, ScreenshotOfTheColumnOpen)
{
    make({ .eggs = true });
    column->prepareProMenu();
    column->showProMenu(false);
    advance(1.0);
    const QImage image = renderToImage(*toolHost->root, 1);
    saveModesShot(image, "tool_column_open.png");
    // The column has its own transform inside the shifted controls, so its bounds are converted to
    // the root, whose coordinates match the image's pixels.
    const Rect c = b().column->convertRect(b().column->bounds(), toolHost->root.get());
    EXPECT_GT(columnBrightPixels(image, c), 300) << "icons are drawn in the column";
}

} // namespace
} // namespace rodozidi::test
