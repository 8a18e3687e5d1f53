// The main screen used through taps on both layouts: the replay from the
// tools page, the glow and symmetry toggles' look, the egg's one state, the
// phone's tool panel at start, the colour menu's dynamic-hue captions, the
// film's speed panel, the presets panel over the pen's dots and the buttons
// of pages still to come.
#include "MainScreenFixture.h"

#include "app/MainHelp.h"
#include "app/MainMenuPages.h"
#include "app/MainToolColumn.h"
#include "app/MainViewStartup.h"
#include "app/SideBoxes.h"
#include "menus/MyMenuContainer.h"
#include "menus/PresetView.h"
#include "modes/ModeControls.h"
#include "modes/SphereMode.h"
#include "paint/render/PaintViewEngine.h"
#include "paint/replay/FullRedraw.h"
#include "paint/replay/PaintDocumentStore.h"
#include "paint/replay/RedrawProgress.h"
#include "pen/MyControls.h"
#include "pen/pages/DynamicPenControl.h"
#include "pen/pages/PenColourPanel.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/Slider.h"
#include "platform/Window.h"

#include <QImage>

#include <functional>

namespace rodozidi::test {
namespace {

Rect screenRect(const View& v) { return v.convertRect(v.bounds(), nullptr); }

bool visible(const View* v)
{
    for (; v; v = v->superview())
        if (v->isHidden() || v->alpha() < 0.01)
            return false;
    return true;
}

void walk(View& view, const std::function<void(View&)>& f)
{
    f(view);
    for (const auto& child : view.subviews())
        walk(*child, f);
}

bool within(const Rect& outer, const Rect& inner)
{
    return inner.minX() >= outer.minX() - 1 && inner.minY() >= outer.minY() - 1 && inner.maxX() <= outer.maxX() + 1
        && inner.maxY() <= outer.maxY() + 1;
}

std::shared_ptr<Button> titled(const View& root, const std::string& title)
{
    for (const auto& v : root.subviews()) {
        if (auto b = std::dynamic_pointer_cast<Button>(v); b && b->title(ControlState::Normal) == title)
            return b;
        if (auto found = titled(*v, title))
            return found;
    }
    return nullptr;
}

// Pixels that differ between two frames inside an area of the screen.
int differing(const QImage& a, const QImage& b, const Rect& area)
{
    int n = 0;
    for (int y = std::max(0, int(area.minY())); y < std::min(a.height(), int(area.maxY())); ++y)
        for (int x = std::max(0, int(area.minX())); x < std::min(a.width(), int(area.maxX())); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

struct LayoutCase {
    const char* name;
    AppLauncher::Layout layout;
    bool portrait;
};
constexpr LayoutCase kTabletLandscape { "tablet-landscape", AppLauncher::Layout::Tablet, false };
constexpr LayoutCase kTabletPortrait { "tablet-portrait", AppLauncher::Layout::Tablet, true };
constexpr LayoutCase kPhone { "phone", AppLauncher::Layout::Phone, false };

class MainScreenUse : public MainScreenTest {
protected:
    bool phone() const { return app->controller()->iPhone; }
    void start(const LayoutCase& k)
    {
        // Each start in a home of its own: no drawing of an earlier case.
        leaveScratchHome();
        enterScratchHome(home.path() + "/" + k.name + std::to_string(++m_starts), 1);
        launchAndSettle(AppLauncher::canvasFor(k.layout), k.layout);
        advance(6.5); // the welcome texts are gone
        if (k.portrait) {
            app->window().resize(768, 1024);
            advance(1.5);
            ASSERT_TRUE(c().portrait);
        }
    }
    void tap(const View& v, double settle = 0.8)
    {
        TouchScript script(app->window());
        script.tap(screenRect(v).center());
        app->store().waitUntilIdle();
        advance(settle);
    }
    // The control a tap at its centre reaches is the control itself.
    bool reachable(const View& v)
    {
        auto hit = app->window().rootView()->hitTest(screenRect(v).center(), nullptr);
        for (const View* h = hit.get(); h; h = h->superview())
            if (h == &v)
                return true;
        return false;
    }
    QImage frame() { return app->window().renderFrame().convertToFormat(QImage::Format_RGB32); }
    void shot(const std::string& name) { EXPECT_TRUE(frame().save(QString::fromStdString(mainScreenshot(name)))); }
    void draw()
    {
        TouchScript script(app->window());
        const Point from = phone() ? Point { 100, 150 } : Point { 200, 200 };
        fingerStroke(script, from, from + Point { 120, 90 });
        app->store().waitUntilIdle();
    }
    // Opens the tool menu on a tab through its buttons.
    void openMenu(int tab)
    {
        MyMenuContainer& menu = *c().menuContainer;
        if (!menuShowing())
            tap(*(phone() ? c().colorBut : c().GearButton).lock());
        if (menu.currentActive != tab)
            tap(*menu.tabButton(tab));
        ASSERT_EQ(menu.currentActive, tab);
    }
    bool menuShowing()
    {
        MyMenuContainer* menu = c().menuContainer.get();
        return menu && menu->isDescendantOf(app->window().rootView().get()) && visible(menu) && menu->currentActive != 0;
    }
    void waitForRedraw()
    {
        for (int i = 0; i < 60 && app->store().fullRedraw().inProcess(); ++i) {
            app->store().waitUntilIdle();
            advance(0.5);
        }
        ASSERT_FALSE(app->store().fullRedraw().inProcess());
        advance(1.0); // the progress views fade
    }
    int m_starts { 0 };
};

// The tools page's replay closes the menu once, clears the canvas and draws
// every stroke again; the menu does not come back. On the phone the replay
// row lies on the visible page, where a tap reaches it.
TEST_F(MainScreenUse, ReplayFromTheToolsPageClosesTheMenuAndRedraws)
{
    for (const LayoutCase& k : { kTabletLandscape, kTabletPortrait, kPhone }) {
        SCOPED_TRACE(k.name);
        start(k);
        draw();
        const std::size_t drawn = litPixels(app->paintView().layerImage(0));
        ASSERT_GT(drawn, 0u);
        openMenu(MenuTabTools);
        const std::shared_ptr<Button> replay = titled(*c().menuPages->tools(), "replay");
        ASSERT_TRUE(replay);
        const Rect screen { { 0, 0 }, app->window().size() };
        EXPECT_TRUE(within(screenRect(*c().menuContainer), screenRect(*replay))) << "on the menu";
        EXPECT_TRUE(within(screen, screenRect(*replay))) << "on the screen";
        EXPECT_TRUE(reachable(*replay)) << "a tap reaches it";
        shot(std::string("replay-row-") + k.name + ".png");
        tap(*replay, 0.5);
        EXPECT_FALSE(menuShowing()) << "the menu makes way for the film";
        EXPECT_EQ(litPixels(app->paintView().layerImage(0)), 0u) << "the canvas is cleared first";
        advance(3.5);
        waitForRedraw();
        // The phone's stroke comes back within a few edge pixels.
        EXPECT_NEAR(double(litPixels(app->paintView().layerImage(0))), double(drawn), drawn * 0.005)
            << "every stroke is drawn again";
        EXPECT_FALSE(menuShowing()) << "the menu stays closed";
        app.reset();
    }
}

// Glow and the symmetry marks show on their buttons whether they are on.
TEST_F(MainScreenUse, GlowAndSymmetryTogglesLookOnAndOff)
{
    for (const LayoutCase& k : { kTabletLandscape, kTabletPortrait }) {
        SCOPED_TRACE(k.name);
        start(k);
        for (const auto* outlet : { &c().glowButton, &c().symmetriesButton }) {
            const auto button = outlet->lock();
            ASSERT_TRUE(button && visible(button.get()));
            const Rect area = screenRect(*button);
            const QImage off = frame();
            tap(*button);
            waitForRedraw();
            ASSERT_TRUE(button->isSelected());
            const QImage on = frame();
            EXPECT_GT(differing(off, on, area), 100) << "on looks different from off";
            on.copy(QRect(int(area.minX()) - 4, int(area.minY()) - 4, int(area.width()) + 8, int(area.height()) + 8))
                .scaled(int(area.width() + 8) * 4, int(area.height() + 8) * 4)
                .save(QString::fromStdString(
                    mainScreenshot(std::string("toggle-on-") + (outlet == &c().glowButton ? "glow-" : "marks-") + k.name + ".png")));
            tap(*button);
            waitForRedraw();
            ASSERT_FALSE(button->isSelected());
            EXPECT_EQ(differing(off, frame(), area), 0) << "off again looks as before";
        }
        app.reset();
    }
}

// The egg's state is the one the whole screen reads: the screen, the
// engine's master and the sphere mode agree after each press of the egg's
// tool (its button exists only in the egg's season), in both orientations.
TEST_F(MainScreenUse, TheEggToolIsTheEggStateEverywhere)
{
    for (const LayoutCase& k : { kTabletLandscape, kTabletPortrait }) {
        SCOPED_TRACE(k.name);
        start(k);
        tap(*c().proButton.lock());
        ASSERT_TRUE(c().proActive);
        ASSERT_FALSE(c().reallyEgg());
        c().toolColumn->toolAction(ToolAction::Egg);
        app->store().waitUntilIdle();
        advance(1);
        EXPECT_TRUE(c().modeControls->sphereMode().reallyEgg());
        EXPECT_TRUE(c().reallyEgg()) << "the screen reads the sphere mode";
        EXPECT_TRUE(app->paintView().properties().showSphere) << "the engine shows the egg";
        EXPECT_EQ(app->paintView().properties().sphereType, 4);
        // Turned, the screen lays the egg out again and keeps it.
        app->window().resize(k.portrait ? 1024 : 768, k.portrait ? 768 : 1024);
        advance(1.5);
        EXPECT_TRUE(c().reallyEgg());
        shot(std::string("egg-on-") + k.name + ".png");
        app.reset();
    }
}

// The phone starts with its tool panel: the tools button is selected and
// the settings box holds the tool row at once.
TEST_F(MainScreenUse, ThePhoneStartsWithItsToolPanel)
{
    start(kPhone);
    EXPECT_TRUE(c().proActive);
    ASSERT_TRUE(c().bulbBut.lock());
    EXPECT_TRUE(c().bulbBut.lock()->isSelected());
    EXPECT_TRUE(c().toolColumn->column().phonePanel().buttonsAdded());
    tap(*c().controlsBut.lock(), 1.5);
    const auto eraser = c().toolColumn->buttons().eraser;
    ASSERT_TRUE(eraser);
    EXPECT_EQ(eraser->superview(), c().uiBox.lock().get());
    EXPECT_TRUE(visible(eraser.get()) && reachable(*eraser)) << "the tool row shows in the open box";
    shot("phone-start-tool-panel.png");
    // The tools button then hides the panel, as it toggles it.
    tap(*c().controlsBut.lock(), 1.5);
    tap(*c().bulbBut.lock(), 1.5);
    EXPECT_FALSE(c().proActive);
}

// A dynamic hue shows its extent and speed under the colour menu's two
// sliders, on the phone as on the tablet.
TEST_F(MainScreenUse, ColourMenuCaptionsStandUnderTheirSliders)
{
    for (const LayoutCase& k : { kTabletLandscape, kTabletPortrait, kPhone }) {
        SCOPED_TRACE(k.name);
        start(k);
        // A colour of the wheel is the pen's, so its hue can move.
        c().myControls->setSelectedCol(0);
        openMenu(MenuTabColor);
        View& page = *c().menuContainer->page(MenuTabColor).view;
        std::vector<std::shared_ptr<Slider>> sliders;
        Rect timeCaption;
        walk(page, [&](View& v) {
            if (auto* s = dynamic_cast<Slider*>(&v); s && visible(s))
                sliders.push_back(std::static_pointer_cast<Slider>(s->shared_from_this()));
            if (auto* l = dynamic_cast<Label*>(&v); l && l->text() == "Time")
                timeCaption = screenRect(*l);
        });
        // The time input's button stands over its caption.
        std::shared_ptr<Button> time;
        walk(page, [&](View& v) {
            auto* b = dynamic_cast<Button*>(&v);
            const Rect r = b ? screenRect(*b) : Rect {};
            if (b && !time && r.maxY() <= timeCaption.minY() + 2 && r.maxY() > timeCaption.minY() - 30
                && std::abs(r.center().x - timeCaption.center().x) < 10)
                time = std::static_pointer_cast<Button>(b->shared_from_this());
        });
        ASSERT_EQ(sliders.size(), 2u) << "sensitivity and speed";
        ASSERT_TRUE(time) << "the first input button";
        std::sort(sliders.begin(), sliders.end(), [](const auto& a, const auto& b) { return a->frame().minY() < b->frame().minY(); });
        // Under each slider, as wide as it, down to the next one (or as far again).
        const Rect s0 = sliders[0]->frame(), s1 = sliders[1]->frame();
        const Rect underFirst = page.convertRect({ s0.minX(), s0.maxY(), s0.width(), s1.minY() - s0.maxY() }, nullptr);
        const Rect underSecond = page.convertRect({ s1.minX(), s1.maxY(), s1.width(), s1.minY() - s0.maxY() }, nullptr);
        const Rect menuArea = screenRect(*c().menuContainer);
        EXPECT_TRUE(within(menuArea, underSecond)) << "on the menu";
        const QImage before = frame();
        tap(*time);
        ASSERT_TRUE(time->isSelected());
        const QImage after = frame();
        const double scale = screenRect(page).width() / page.bounds().width();
        const int text = int(20 * scale * scale);
        EXPECT_GT(differing(before, after, underFirst), text) << "the extent's number and caption";
        EXPECT_GT(differing(before, after, underSecond), text) << "the speed's number and caption";
        shot(std::string("colour-menu-captions-") + k.name + ".png");
        app.reset();
    }
}

// A group change replays the drawing as a film with its speed panel: the
// panel leaves no control a person needs covered, and goes when the film
// ends.
TEST_F(MainScreenUse, TheFilmPanelCoversNoControlAndGoesWithTheFilm)
{
    struct Case {
        LayoutCase layout;
        bool tools;
    };
    for (const Case& d : { Case { kTabletLandscape, false }, Case { kTabletLandscape, true }, Case { kTabletPortrait, false },
                           Case { kTabletPortrait, true }, Case { kPhone, true } }) {
        const LayoutCase& k = d.layout;
        SCOPED_TRACE(std::string(k.name) + (d.tools ? " with the tools" : ""));
        start(k);
        draw();
        if (d.tools != c().proActive)
            tap(*(phone() ? c().bulbBut : c().proButton).lock());
        if (phone())
            tap(*c().symBut.lock());
        // The film runs on while the tap settles.
        TouchScript(app->window()).tap(screenRect(*c().modeControls->groupButton(3)).center());
        advance(0.3);
        RedrawProgress& progress = app->store().fullRedraw().progress();
        ASSERT_TRUE(progress.filmSpeedSlider()) << "a film, with its speed slider";
        const auto& views = progress.activeViewPopovers();
        ASSERT_FALSE(views.empty());
        Rect panel = screenRect(*views.front());
        for (const auto& v : views)
            EXPECT_TRUE(v->superview()) << "shown while the film runs";
        shot(std::string("film-panel-") + k.name + (d.tools ? "-tools" : "") + ".png");
        std::vector<std::string> covered;
        walk(*app->window().rootView(), [&](View& v) {
            auto* control = dynamic_cast<Control*>(&v);
            if (!control || !visible(control) || !control->isEnabled() || !control->userInteractionEnabled
                || control == progress.filmSpeedSlider().get())
                return;
            const Rect r = screenRect(v);
            if (r.intersects(panel) && r.width() > 0 && r.height() > 0)
                covered.push_back(typeid(v).name() + std::string(" at ") + std::to_string(int(r.minX())) + ","
                                  + std::to_string(int(r.minY())));
        });
        if (!phone()) {
            EXPECT_FALSE(panel.intersects(screenRect(*c().controlsPanel.lock()))) << "clear of the pen panel";
        }
        EXPECT_TRUE(covered.empty()) << "covers " << covered.size() << " controls, first " << (covered.empty() ? "" : covered[0]);
        std::vector<std::weak_ptr<View>> shown(views.begin(), views.end());
        waitForRedraw();
        for (const auto& weak : shown) {
            const auto v = weak.lock();
            EXPECT_TRUE(!v || !v->isDescendantOf(app->window().rootView().get())) << "gone with the film";
        }
        app.reset();
    }
}

// In both orientations the open presets panel leaves none of the pen
// panel's colour dots peeking out, and its button stays on top to close it.
TEST_F(MainScreenUse, OpenPresetsLeaveNoColourDotPeekingOut)
{
    for (const LayoutCase& k : { kTabletLandscape, kTabletPortrait }) {
        SCOPED_TRACE(k.name);
        start(k);
        auto* pen = dynamic_cast<PenColourPanel*>(c().controlsPanel.lock().get());
        ASSERT_TRUE(pen && c().presetView && c().presetViewButton);
        frame(); // the dots' places are known once drawn
        std::vector<Point> dots;
        for (const Point& p : pen->colsPos())
            dots.push_back(pen->convertPoint(p, nullptr));
        const auto coloured = [](QRgb c) { return std::max({ qRed(c), qGreen(c), qBlue(c) }) > 90; };
        const QImage closed = frame();
        int shownBefore = 0;
        for (const Point& p : dots)
            shownBefore += coloured(closed.pixel(int(p.x), int(p.y)));
        EXPECT_GE(shownBefore, 10) << "the dots show with the panel closed";
        tap(*c().presetViewButton);
        ASSERT_TRUE(c().presetViewShowing);
        const Rect presets = screenRect(*c().presetView);
        const QImage open = frame();
        for (const Point& p : dots) {
            if (presets.contains(p))
                continue;
            EXPECT_FALSE(coloured(open.pixel(int(p.x), int(p.y)))) << "a dot at " << p.x << "," << p.y << " peeks out";
        }
        shot(std::string("presets-over-dots-") + k.name + ".png");
        EXPECT_TRUE(reachable(*c().presetViewButton)) << "the panel's button closes it";
        tap(*c().presetViewButton);
        ASSERT_FALSE(c().presetViewShowing);
        int shownAfter = 0;
        const QImage again = frame();
        for (const Point& p : dots)
            shownAfter += coloured(again.pixel(int(p.x), int(p.y)));
        EXPECT_EQ(shownAfter, shownBefore) << "closed, the dots are back";
        app.reset();
    }
}

// Buttons of pages still to come show as dimmed and take no taps; the tip
// button opens the tips; nothing at start-up is left unanswered.
TEST_F(MainScreenUse, ButtonsOfPagesToComeAreDimmedAndNothingIsUnanswered)
{
    for (const LayoutCase& k : { kTabletLandscape, kTabletPortrait, kPhone }) {
        SCOPED_TRACE(k.name);
        log.clear();
        start(k);
        const auto help = (phone() ? c().tipBut : c().tipButton).lock();
        ASSERT_TRUE(help);
        EXPECT_GT(help->alpha(), MainViewStartup::kUnavailableAlpha);
        EXPECT_TRUE(help->isEnabled());
        if (const auto q = c().questionmark.lock(); q && q->superview()) {
            EXPECT_GT(q->alpha(), MainViewStartup::kUnavailableAlpha) << "the help pages are built";
            EXPECT_TRUE(q->isEnabled());
        }
        tap(*help);
        EXPECT_TRUE(c().help->carousel().exists()) << "the tips open";
        EXPECT_EQ(log.count("which nothing answers"), 0);
        app.reset();
    }
}

// A size-dynamics preset writes the dynamic pen behind the pen page's back:
// the small icon over the size slider shows the input it chose, and none
// once the preset is taken back.
TEST_F(MainScreenUse, ASizeDynamicsPresetShowsItsInputOverTheSizeSlider)
{
    start(kTabletLandscape);
    ASSERT_TRUE(c().presetView && c().dynamicPenControl);
    const auto icon = [&] {
        const auto view = c().dynamicPenControl->inputIcon(DynamicPropertySize);
        return view ? Image::bundleNameOf(view->image()) : std::string("(no icon)");
    };
    c().presetView->control2selX();
    advance(0.5);
    EXPECT_EQ(icon(), "DynSpeedB.png") << "Speed";
    c().presetView->control1selX();
    advance(0.5);
    EXPECT_EQ(icon(), "DynPressureB.png") << "Pressure";
    c().presetView->control1selX();
    advance(0.5);
    EXPECT_EQ(icon(), "") << "taken back";
}

// The phone's colour bar stays hidden while the hyperbolic disc is on,
// whether the group box closes over it or not, and comes back with the
// box closed once the disc is off.
TEST_F(MainScreenUse, TheHyperbolicDiscKeepsThePhonesColourBarHidden)
{
    start(kPhone);
    auto bar = c().controlsPanel.lock();
    auto boxButton = c().switchBoxButton.lock();
    ASSERT_TRUE(bar && boxButton && c().sideBoxes && c().modeControls && c().modeControls->hyperbolicButton());
    const auto barShown = [&] { return bar->alpha() > 0.5 && bar->userInteractionEnabled; };
    EXPECT_TRUE(barShown());
    c().sideBoxes->showGroupSwitches(boxButton.get());
    advance(0.5);
    EXPECT_FALSE(barShown()) << "under the open box";
    c().modeControls->hyperbolic();
    advance(0.5);
    ASSERT_TRUE(c().modeControls->hyperbolicButton()->isSelected());
    c().sideBoxes->showGroupSwitches(boxButton.get());
    advance(0.5);
    EXPECT_FALSE(barShown()) << "the box closed, the disc still on";
    c().sideBoxes->showGroupSwitches(boxButton.get());
    advance(0.5);
    c().modeControls->hyperbolic();
    advance(0.5);
    ASSERT_FALSE(c().modeControls->hyperbolicButton()->isSelected());
    EXPECT_FALSE(barShown()) << "the disc off, the box still open";
    c().sideBoxes->hideiPhoneUIs();
    advance(0.5);
    EXPECT_TRUE(barShown()) << "both closed";
}

} // namespace
} // namespace rodozidi::test
