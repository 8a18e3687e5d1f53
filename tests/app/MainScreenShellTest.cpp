// The main screen's shell around its parts: the presets panel and the
// effects page follow the screen's turns, the alternative side bar and its
// symmetry menu wait transparent and untouchable, the colour-variant buttons
// the sphere panel moved aside stay aside through a turn, and the outside
// links reach the rating prompt.
#include "MainScreenFixture.h"

#include "app/AlternativeInterface.h"
#include "app/MainExport.h"
#include "app/MainMenuPages.h"
#include "app/MainToolColumn.h"
#include "app/OrientationLayout.h"
#include "export/OutsideLinks.h"
#include "menus/MenuSymmetry.h"
#include "menus/PresetView.h"
#include "modes/LocalSymmetryPanel.h"
#include "modes/ModeControls.h"
#include "modes/SphereMode.h"
#include "paint/render/PaintViewEngine.h"
#include "paint/replay/PaintDocumentStore.h"
#include "platform/Button.h"
#include "platform/UrlOpener.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "platform/core/NotificationCenter.h"
#include "support/PlatformFakes.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>

namespace rodozidi::test {
namespace {

// The screen counts as portrait only when its window is taller than wide, so these two sizes are
// all a test needs to tell the stands apart.
constexpr Size kLandscape { 1024, 768 };
constexpr Size kPortrait { 768, 1024 };

// Used only in failure messages: a rect at 10, 20 that is 300 wide and 40 high reads "10,20
// 300x40".
std::string show(const Rect& r)
{
    std::ostringstream out;
    out << r.minX() << "," << r.minY() << " " << r.width() << "x" << r.height();
    return out.str();
}

// What a person sees of the presets panel: its frame, each section's frame
// and transform, and where the whole stands on the screen.
struct PanelLook {
    // The panel's own numbering: 2 in portrait, 1 in landscape. The effects page counts
    // differently, from 1 to 4.
    int orientation { 0 };
    Rect frame;
    Rect onScreen;
    // The three vectors run in parallel: index i means the same section in each, in the order
    // lookOf visits them.
    std::vector<Rect> sectionFrames;
    std::vector<AffineTransform> sectionTransforms;
    std::vector<Rect> sectionsOnScreen;
};

// Copies plain values out of the views, so a look can still be compared after the app it came from
// is gone.
PanelLook lookOf(const PresetView& panel)
{
    PanelLook look;
    look.orientation = panel.orientation;
    look.frame = panel.frame();
    look.onScreen = panel.convertRect(panel.bounds(), nullptr);
    // This order gives the numbers in the failure messages: section 0 is the theme, section 4 the
    // specials.
    for (const auto& section : { panel.theme, panel.pens, panel.colors, panel.gradients, panel.specials }) {
        look.sectionFrames.push_back(section->frame());
        look.sectionTransforms.push_back(section->transform());
        look.sectionsOnScreen.push_back(section->convertRect(section->bounds(), nullptr));
    }
    return look;
}

// Position and size must each differ by less than 0.01, since rects carried through transforms
// pick up rounding. 100.004 matches 100, 100.02 does not.
bool near(const Rect& a, const Rect& b)
{
    return std::abs(a.minX() - b.minX()) < 0.01 && std::abs(a.minY() - b.minY()) < 0.01
        && std::abs(a.width() - b.width()) < 0.01 && std::abs(a.height() - b.height()) < 0.01;
}

class MainScreenShellTest : public MainScreenTest {
protected:
    // A turn is a resize of the window, with no orientation notification posted. The wait lets the
    // turn's animations end, so that the values read afterwards are the final ones.
    void turn(Size window)
    {
        app->window().resize(int(window.width), int(window.height));
        advance(1.5);
    }
    // One call opens a closed panel, a second would close it. The event goes straight to the
    // button without a hit test, so nothing lying over it can swallow the press.
    void togglePresets()
    {
        c().presetViewButton->sendActionsForControlEvents(ControlEvent::TouchUpInside);
        advance(0.7);
    }
    // Waits for the store's pending canvas work. Tests that also need an animation to finish call
    // advance after it.
    void idle() { app->store().waitUntilIdle(); }
    // The view a touch at this screen point reaches.
    std::shared_ptr<View> touched(Point onScreen)
    {
        View& root = *app->window().rootView();
        // hitTest wants the point in the root's own coordinates, and the root is scaled to the
        // window, by 1.171875 on a phone 375 wide. An unconverted screen point would land on the
        // wrong view. The result may be null.
        return root.hitTest(root.convertPointFrom(onScreen, nullptr));
    }
};

struct TurnCase {
    // Goes into the test's name, where GoogleTest takes only letters, digits and underscores and
    // wants each name once, and into the screenshot's file name.
    const char* name;
    Size from;
    Size to;
};

class PresetPanelTurns : public MainScreenShellTest, public ::testing::WithParamInterface<TurnCase> {};

// Compares two ways to the same end: opened in one stand and then turned, or started in the other
// stand and opened there. No layout numbers are written down, so a deliberate change of layout
// passes as long as both ways agree.
TEST_P(PresetPanelTurns, AnOpenPanelTakesTheLayoutOfOneOpenedAfterTheTurn)
{
    const TurnCase& t = GetParam();
    launchAndSettle(t.from);
    advance(6.5);
    togglePresets();
    // With the panel still closed, the rest would compare the wrong state, so the test stops here.
    ASSERT_TRUE(c().presetViewShowing);
    turn(t.to);
    ASSERT_EQ(c().portrait, t.to.height > t.to.width);
    const PanelLook turned = lookOf(*c().presetView);
    EXPECT_TRUE(app->window().renderFrame().save(
        QString::fromStdString(mainScreenshot(std::string("presets-open-turned-") + t.name + ".png"))));

    // The first app must go before the second starts; from the next launch on, c() means the new
    // screen. The look taken above is a copy and survives.
    app.reset();
    launchAndSettle(t.to);
    advance(6.5);
    togglePresets();
    const PanelLook fresh = lookOf(*c().presetView);

    EXPECT_EQ(turned.orientation, fresh.orientation);
    // Agreement alone would let both ways be wrong together, so the number itself is pinned: 768
    // by 1024 must give 2.
    EXPECT_EQ(turned.orientation, t.to.height > t.to.width ? 2 : 1);
    EXPECT_TRUE(near(turned.frame, fresh.frame)) << show(turned.frame) << " vs " << show(fresh.frame);
    EXPECT_TRUE(near(turned.onScreen, fresh.onScreen)) << show(turned.onScreen) << " vs " << show(fresh.onScreen);
    for (std::size_t i = 0; i < fresh.sectionFrames.size(); ++i) {
        EXPECT_TRUE(near(turned.sectionFrames[i], fresh.sectionFrames[i])) << "section " << i;
        // Transforms are compared exactly, without the tolerance the rects get.
        EXPECT_EQ(turned.sectionTransforms[i], fresh.sectionTransforms[i]) << "section " << i;
        EXPECT_TRUE(near(turned.sectionsOnScreen[i], fresh.sectionsOnScreen[i]))
            << "section " << i << ": " << show(turned.sectionsOnScreen[i]) << " vs " << show(fresh.sectionsOnScreen[i]);
    }
}

INSTANTIATE_TEST_SUITE_P(Turns, PresetPanelTurns,
                         ::testing::Values(TurnCase { "portrait", kLandscape, kPortrait },
                                           TurnCase { "landscape", kPortrait, kLandscape }),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainScreenShellTest, AClosedPanelStaysClosedAndHiddenThroughTurns)
{
    launchAndSettle();
    turn(kPortrait);
    const PresetView& panel = *c().presetView;
    // The closed panel still takes the new orientation; only its zero height and hidden flag must
    // not change.
    EXPECT_EQ(panel.orientation, 2);
    EXPECT_EQ(panel.frame().size.height, 0);
    EXPECT_TRUE(panel.isHidden());
    turn(kLandscape);
    EXPECT_EQ(panel.orientation, 1);
    EXPECT_EQ(panel.frame().size.height, 0);
    EXPECT_TRUE(panel.isHidden());
}

TEST_F(MainScreenShellTest, TheEffectsPageReadsHowTheScreenStands)
{
    launchAndSettle();
    MainMenuPages& pages = *c().menuPages;
    // The numbers are 1 for portrait, 2 for upside down, 3 for the device's landscape left and 4
    // for its landscape right.
    EXPECT_EQ(pages.interfaceOrientation(), 3) << "landscape at start";
    struct Step {
        DeviceOrientation device;
        // The steps run in order on one app and lean on each other: FaceUp expects the 1 that
        // Portrait left, FaceDown the 4 of LandscapeRight. Reordering them changes the right
        // answers.
        int expected;
    };
    // Face up or down leaves the last upright answer.
    for (const Step& s : { Step { DeviceOrientation::Portrait, 1 }, Step { DeviceOrientation::FaceUp, 1 },
                           Step { DeviceOrientation::PortraitUpsideDown, 2 },
                           Step { DeviceOrientation::LandscapeRight, 4 }, Step { DeviceOrientation::FaceDown, 4 },
                           Step { DeviceOrientation::LandscapeLeft, 3 } }) {
        // Here the notification alone drives the page; the window keeps its size throughout.
        NotificationCenter::defaultCenter().post(kOrientationDidChangeNotification, s.device);
        advance(1.1);
        EXPECT_EQ(pages.interfaceOrientation(), s.expected) << int(s.device);
    }
    app.reset();
    launchAndSettle(kPortrait);
    // No notification has been posted to this app, so the answer has to come from the start
    // itself.
    EXPECT_EQ(c().menuPages->interfaceOrientation(), 1) << "portrait at start";
}

struct DeviceCase {
    const char* name;
    Size window;
    AppLauncher::Layout layout;
};

class AlternativeInterfaceAtStart : public MainScreenShellTest, public ::testing::WithParamInterface<DeviceCase> {};

TEST_P(AlternativeInterfaceAtStart, BuiltTransparentAndUntouchable)
{
    const DeviceCase& d = GetParam();
    launchAndSettle(d.window, d.layout);
    ASSERT_TRUE(c().alternative);
    AlternativeInterface& alt = *c().alternative;
    View& root = *app->window().rootView();
    ASSERT_TRUE(alt.sideBar() && alt.symmetryMenu());
    EXPECT_EQ(alt.sideBar()->superview(), &root);
    EXPECT_EQ(static_cast<View*>(alt.symmetryMenu())->superview(), &root);
    // Both devices expect the same constants, because frames are in the root's coordinates and the
    // root carries the scale.
    EXPECT_EQ(alt.sideBar()->frame(), AlternativeInterface::kSideBarFrame);
    EXPECT_EQ(alt.symmetryMenu()->frame(), MenuSymmetry::kFrame);
    EXPECT_EQ(alt.sideBar()->alpha(), 0);
    EXPECT_EQ(alt.symmetryMenu()->alpha(), 0);
    EXPECT_EQ(alt.symmetryMenu()->master, &c());
    // The show button is on no view.
    ASSERT_TRUE(alt.showButton());
    EXPECT_EQ(alt.showButton()->superview(), nullptr);
    for (const auto& button : alt.buttons()) {
        ASSERT_TRUE(button);
        EXPECT_EQ(button->superview(), alt.sideBar());
        EXPECT_FALSE(button->image(ControlState::Normal).isNull());
        // A touch there reaches whatever lies below, never the side bar.
        const auto hit = touched(button->convertRect(button->bounds(), nullptr).center());
        // No view at all under the touch passes too, hence the null check before asking for its
        // ancestors.
        EXPECT_FALSE(hit && hit->isDescendantOf(alt.sideBar()));
    }
    const auto hit = touched(static_cast<View*>(alt.symmetryMenu())->convertRect(alt.symmetryMenu()->bounds(), nullptr).center());
    EXPECT_FALSE(hit && hit->isDescendantOf(alt.symmetryMenu()));
}

INSTANTIATE_TEST_SUITE_P(Devices, AlternativeInterfaceAtStart,
                         ::testing::Values(DeviceCase { "tablet", kLandscape, AppLauncher::Layout::Tablet },
                                           DeviceCase { "phone", { 375, 667 }, AppLauncher::Layout::Phone }),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainScreenShellTest, TheShowButtonBringsTheSideBarAndItsButtonTheSymmetryMenu)
{
    AppLauncher& a = launchAndSettle();
    advance(6.5);
    AlternativeInterface& alt = *c().alternative;
    TouchScript script(a.window());
    // The show button has no superview, so no tap could reach it; its event is sent by hand.
    alt.showButton()->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    advance(0.7);
    EXPECT_TRUE(alt.showButton()->isSelected());
    EXPECT_EQ(alt.sideBar()->alpha(), 1);
    EXPECT_EQ(alt.symmetryMenu()->alpha(), 0) << "the side bar alone";

    Button& symmetries = *alt.buttons()[AlternativeInterface::kSymmetryMenuButton];
    const Point at = symmetries.convertRect(symmetries.bounds(), nullptr).center();
    // Checked before the tap, so a covered button is told apart from one that is hit but does
    // nothing.
    EXPECT_EQ(touched(at).get(), &symmetries);
    script.tap(at);
    advance(0.7);
    EXPECT_TRUE(symmetries.isSelected());
    EXPECT_EQ(symmetries.alpha(), 1.0);
    EXPECT_EQ(alt.symmetryMenu()->alpha(), 1);
    // Its group buttons now take touches.
    Button& p4g = *alt.symmetryMenu()->groupButtons[11];
    const Point groupAt = p4g.convertRect(p4g.bounds(), nullptr).center();
    EXPECT_EQ(touched(groupAt).get(), &p4g);
    script.tap(groupAt);
    EXPECT_TRUE(p4g.isSelected());
    EXPECT_EQ(c().myPaintView->symmetry().group, 11) << "the menu's choice reaches nothing";
    EXPECT_TRUE(a.window().renderFrame().save(QString::fromStdString(mainScreenshot("alternative-interface.png"))));

    // Another button toggles only itself.
    Button& pen = *alt.buttons()[1];
    pen.sendActionsForControlEvents(ControlEvent::TouchUpInside);
    EXPECT_TRUE(pen.isSelected());
    EXPECT_EQ(alt.symmetryMenu()->alpha(), 1);

    // Hiding the side bar takes the menu along.
    alt.showButton()->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    advance(0.7);
    EXPECT_EQ(alt.sideBar()->alpha(), 0);
    EXPECT_EQ(alt.symmetryMenu()->alpha(), 0);
    // The button's selection has to go with the menu, or it would stay marked for a menu no longer
    // on screen.
    EXPECT_FALSE(symmetries.isSelected());
    // The same point reached the group button while the menu was shown, so a miss now is due to
    // the hiding.
    const auto hit = touched(groupAt);
    EXPECT_FALSE(hit && hit->isDescendantOf(alt.symmetryMenu()));
}

TEST_F(MainScreenShellTest, VariantButtonsFollowTheVariantAndStayAsideThroughATurn)
{
    launchAndSettle();
    MainToolColumn& column = *c().toolColumn;
    const auto& variants = column.variantButtons();
    ASSERT_EQ(variants.size(), 4u);
    ModeControls& modes = *c().modeControls;
    for (int v = 0; v < 4; ++v) {
        // The column and the mode controls must share the same button objects in the same order,
        // or a selection made by one would not show in the other.
        EXPECT_EQ(variants[std::size_t(v)], modes.variantButton(v));
        EXPECT_EQ(variants[std::size_t(v)]->superview(), column.columnView());
    }
    column.showPro(c().proButton.lock().get());
    // showPro is called directly rather than through a press, so the test sets the button's
    // selected state itself.
    c().proButton.lock()->setSelected(true);
    advance(1);
    // P4g offers variant 2.
    modes.var(2);
    idle();
    for (int v = 0; v < 4; ++v) {
        EXPECT_EQ(variants[std::size_t(v)]->isSelected(), v == 2) << v;
        // The chosen variant stands at full strength and the other three at half.
        EXPECT_EQ(variants[std::size_t(v)]->alpha(), v == 2 ? 1.0 : 0.5) << v;
    }

    // The sphere panel moves them aside; a turn keeps them there, upright.
    modes.var(0);
    idle();
    // The same action opens the sphere panel here and closes it further down; sphereActive tells
    // which state was reached.
    column.toolAction(ToolAction::Sphere);
    idle();
    advance(1);
    ASSERT_TRUE(modes.sphereMode().sphereActive());
    const auto aside = AffineTransform::makeTranslation(MainToolColumn::kVariantsAside.x, MainToolColumn::kVariantsAside.y);
    for (const auto& v : variants)
        EXPECT_EQ(v->transform(), aside);
    turn(kPortrait);
    const AffineTransform upright = AffineTransform::makeRotation(-std::numbers::pi / 2);
    // The turn must add the upright rotation to the shift, not replace it. The order of the two
    // matters: if the shift were rotated as well, one of (10, 0) would become (0, -10).
    for (const auto& v : variants)
        EXPECT_EQ(v->transform(), upright.concat(aside));
    // Other column buttons just turn upright.
    EXPECT_EQ(column.buttons().brushes[0]->transform(), upright);

    // The panel closed, a turn back stands them in the column again.
    column.toolAction(ToolAction::Sphere);
    idle();
    advance(1);
    ASSERT_FALSE(modes.sphereMode().sphereActive());
    // The panel was closed in portrait, so reaching identity here takes both steps undone, the
    // shift and the rotation.
    turn(kLandscape);
    for (const auto& v : variants)
        EXPECT_EQ(v->transform(), AffineTransform::identity());
}

TEST_F(MainScreenShellTest, TheLocalSymmetryPanelTurnsWithTheScreenUntilClosed)
{
    launchAndSettle();
    advance(6.5);
    ModeControls& modes = *c().modeControls;
    // The column's button opens it.
    Button& button = *c().toolColumn->buttons().localSymmetry;
    button.sendActionsForControlEvents(ControlEvent::TouchUpInside);
    idle();
    EXPECT_TRUE(button.isSelected());
    // This shared pointer keeps the panel alive after it closes, which lets the test read its
    // transform once the mode controls have let go of it.
    const std::shared_ptr<View> panel = modes.localSymmetry().localSymView();
    ASSERT_TRUE(panel);
    // Counts the screen's entries for this very panel by address: 1 while open, 0 once closed, and
    // 2 would show a double registration.
    const auto registered = [&] {
        return std::count_if(c().plViews.begin(), c().plViews.end(),
                             [&](const auto& w) { return &w->plView() == panel.get(); });
    };
    EXPECT_EQ(registered(), 1);
    turn(kPortrait);
    // A quarter turn back, upright in the turned container.
    const AffineTransform p = panel->transform();
    // A rotation by minus 90 degrees has a = cos = 0, b = sin = -1 and c = -sin = 1. The tolerance
    // is there because a computed cosine of a right angle is not exactly zero.
    EXPECT_NEAR(p.a, 0, 1e-9);
    EXPECT_NEAR(p.b, -1, 1e-9);
    EXPECT_NEAR(p.c, 1, 1e-9);
    // The offsets are only bounded here; their exact values are compared at the end, against a
    // panel opened in portrait.
    EXPECT_LT(p.tx, -200);
    EXPECT_LT(p.ty, -200);
    turn(kLandscape);
    EXPECT_EQ(panel->transform(), AffineTransform::identity());

    button.sendActionsForControlEvents(ControlEvent::TouchUpInside);
    idle();
    EXPECT_FALSE(button.isSelected());
    EXPECT_FALSE(modes.localSymmetry().localSymView());
    // Closing must also drop the entry, and the turn that follows shows that the old panel is no
    // longer reached.
    EXPECT_EQ(registered(), 0);
    turn(kPortrait);
    EXPECT_EQ(panel->transform(), AffineTransform::identity()) << "a closed panel no longer turns";

    // Opened in portrait, it stands as one opened in landscape and turned.
    button.sendActionsForControlEvents(ControlEvent::TouchUpInside);
    idle();
    const std::shared_ptr<View> again = modes.localSymmetry().localSymView();
    ASSERT_TRUE(again);
    // Exact equality, offsets included: opening in portrait and turning into portrait must give
    // the same transform.
    EXPECT_EQ(again->transform(), p);
}

TEST_F(MainScreenShellTest, TheOutsideLinksRateThroughTheLaunchersPrompt)
{
    // Stands in for the platform's opener and records each address, so the test can read what
    // would have been opened.
    auto opener = std::make_shared<RecordingUrlOpener>();
    UrlOpener::install(opener);
    launchAndSettle();
    ASSERT_TRUE(c().exportParts);
    c().exportParts->links().gotoWebAppStore();
    ASSERT_EQ(opener->opened.size(), 1u);
    EXPECT_NE(opener->opened[0].find("review"), std::string::npos) << opener->opened[0];
    // This version counts as rated, in the program's settings.
    EXPECT_TRUE(UserDefaults::standard().boolForKey("rating.rated"));
    // The app goes first, while the recording opener is still installed; then the opener is
    // cleared so that it does not stay in place for later tests.
    app.reset();
    UrlOpener::install(nullptr);
}

} // namespace
} // namespace rodozidi::test
