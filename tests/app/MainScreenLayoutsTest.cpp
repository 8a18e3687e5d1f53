// The main screen's layouts used as a person uses them, through real input:
// the tablet's eraser on the pen panel and the dimmed help button, and on
// the phone the group box, the tool panel, the colour menu after the panel
// and the tool bar's export button with the gallery behind it.
#include "MainScreenFixture.h"

#include "app/MainCommands.h"
#include "app/MainExport.h"
#include "app/MainHelp.h"
#include "app/MainToolColumn.h"
#include "app/IntroSequence.h"
#include "app/MainViewStartup.h"
#include "menus/MyMenuContainer.h"
#include "modes/GroupAvailability.h"
#include "modes/ModeControls.h"
#include "paint/gallery/GalleryController.h"
#include "paint/render/PaintViewEngine.h"
#include "paint/replay/PaintDocumentStore.h"
#include "pen/MyControls.h"
#include "pen/pages/WidgetFactory.h"
#include "platform/AlertController.h"
#include "platform/Button.h"
#include "platform/LocalizedStrings.h"
#include "platform/PresentationOverlay.h"
#include "platform/Slider.h"
#include "platform/Window.h"
#include "symmetry/HyperbolicTiling.h"
#include "symmetry/SphereView.h"
#include "symmetry/SymmetryEngine.h"

#include <QImage>

#include <functional>
#include <typeinfo>

namespace rodozidi::test {
namespace {

Rect onScreen(const View& v) { return v.convertRect(v.bounds(), nullptr); }

bool inside(const Rect& outer, const Rect& inner)
{
    return inner.minX() >= outer.minX() - 1 && inner.minY() >= outer.minY() - 1 && inner.maxX() <= outer.maxX() + 1
        && inner.maxY() <= outer.maxY() + 1;
}

class MainScreenLayouts : public MainScreenTest {
protected:
    void tap(const std::shared_ptr<View>& v)
    {
        ASSERT_TRUE(v);
        TouchScript script(app->window());
        script.tap(onScreen(*v).center());
        app->store().waitUntilIdle();
        advance(0.8);
    }
    QImage frame() { return app->window().renderFrame().convertToFormat(QImage::Format_RGB32); }
    void shot(const std::string& name) { EXPECT_TRUE(frame().save(QString::fromStdString(mainScreenshot(name)))); }
    void turnToPortrait()
    {
        app->window().resize(768, 1024);
        advance(1.5);
        ASSERT_TRUE(c().portrait);
    }
    // A button of an open menu or sheet, by its title.
    std::shared_ptr<Button> sheetButton(const std::string& title)
    {
        std::shared_ptr<Button> found;
        for (const auto& top : app->window().rootView()->subviews())
            if (dynamic_cast<PresentationOverlay*>(top.get()) && !top->isHidden())
                visit(*top, [&](View& v) {
                    if (auto* b = dynamic_cast<Button*>(&v); b && b->currentTitle() == title)
                        found = std::static_pointer_cast<Button>(b->shared_from_this());
                });
        return found;
    }
};

// With the tool column closed the eraser stands on the pen panel and a tap
// turns erasing on and off, in both orientations.
TEST_F(MainScreenLayouts, TabletEraserIsOnThePanelAndTapsToggleIt)
{
    for (const bool portrait : { false, true }) {
        SCOPED_TRACE(portrait ? "portrait" : "landscape");
        launchAndSettle();
        advance(6.5);
        if (portrait)
            turnToPortrait();
        ASSERT_FALSE(c().proActive);
        const auto eraser = c().toolColumn->buttons().eraser;
        ASSERT_TRUE(eraser);
        EXPECT_EQ(eraser->superview(), c().controlsPanel.lock().get());
        ASSERT_TRUE(showing(eraser.get()));
        const Rect screen { { 0, 0 }, app->window().size() };
        EXPECT_TRUE(inside(screen, onScreen(*eraser))) << "on the screen";
        EXPECT_FALSE(c().commands->eraseMode());
        tap(eraser);
        EXPECT_TRUE(c().commands->eraseMode()) << "the tap turned erasing on";
        tap(eraser);
        EXPECT_FALSE(c().commands->eraseMode()) << "and off again";
        app.reset();
    }
}

// Home in the tool column opens the book, so it is not dimmed. The tip
// button opens the tips over the screen and closes them again.
TEST_F(MainScreenLayouts, TipButtonOpensTheTipsAndHomeIsNotDimmed)
{
    struct Case {
        const char* name;
        AppLauncher::Layout layout;
    };
    for (const Case& k : { Case { "tablet", AppLauncher::Layout::Tablet }, Case { "phone", AppLauncher::Layout::Phone } }) {
        SCOPED_TRACE(k.name);
        launchAndSettle(AppLauncher::canvasFor(k.layout), k.layout);
        advance(6.5);
        if (k.layout == AppLauncher::Layout::Tablet) {
            // Home, in the tool column, opens the book: it is not dimmed.
            const auto home = c().HomeButton.lock();
            ASSERT_TRUE(home);
            EXPECT_GT(home->alpha(), MainViewStartup::kUnavailableAlpha);
            EXPECT_TRUE(home->isEnabled());
        }
        const auto help = (k.layout == AppLauncher::Layout::Phone ? c().tipBut : c().tipButton).lock();
        ASSERT_TRUE(help);
        EXPECT_TRUE(showing(help.get())) << "seen";
        EXPECT_GT(help->alpha(), MainViewStartup::kUnavailableAlpha) << "not dimmed";
        EXPECT_TRUE(help->isEnabled());
        const QImage before = frame();
        tap(help);
        // Past the fade-in, also when a page never reports its load.
        advance(1.8);
        ASSERT_TRUE(c().help);
        EXPECT_TRUE(c().help->carousel().shown());
        EXPECT_TRUE(help->isSelected());
        EXPECT_FALSE(before == frame()) << "the tips are on screen";
        shot(std::string("tips-open-") + k.name + ".png");
        if (k.layout == AppLauncher::Layout::Tablet) {
            // Turned, the panel moves up and right to stay on the narrower screen.
            turnToPortrait();
            const AffineTransform moved = c().help->carousel().panel()->transform();
            EXPECT_EQ(moved, AffineTransform::makeTranslation(20, -60));
            shot("tips-open-tablet-portrait.png");
        }
        tap(help);
        EXPECT_FALSE(c().help->carousel().exists());
        EXPECT_FALSE(help->isSelected());
        app.reset();
    }
}

// The phone's group box holds the group buttons: a tap on one draws in its
// group; the rosette switch there turns the rosette on.
TEST_F(MainScreenLayouts, PhoneGroupBoxChoosesAGroupAndTheRosette)
{
    launchAndSettle({ 320, 667 }, AppLauncher::Layout::Phone);
    advance(6.5);
    tap(c().symBut.lock());
    const auto box = c().switchBox.lock();
    ASSERT_TRUE(box && showing(box.get()));
    const Rect boxArea = onScreen(*box);
    for (int position = 0; position < kGroupButtonCount; ++position) {
        const auto button = c().modeControls->groupButton(position);
        ASSERT_TRUE(button);
        EXPECT_TRUE(inside(boxArea, onScreen(*button))) << groupButtonTitle(position) << " in the open box";
    }
    shot("phone-group-box.png");
    tap(c().modeControls->groupButton(16));
    EXPECT_EQ(c().myPaintView->symmetry().group, kGroupAtPosition[16]) << "P6m chosen by a tap";
    if (!showing(box.get()))
        tap(c().symBut.lock());
    tap(c().rosetteSwitch.lock());
    advance(ModeControls::kRosetteSwapDuration + 0.2);
    EXPECT_TRUE(c().modeControls->rosetteOn()) << "the rosette chosen by a tap";
}

// The tool panel opened and closed on the phone leaves the colour menu where
// it belongs: whole on the screen, right of the colour bar.
TEST_F(MainScreenLayouts, PhoneColourMenuOpensOnScreenAfterTheToolPanel)
{
    launchAndSettle({ 320, 667 }, AppLauncher::Layout::Phone);
    advance(6.5);
    ASSERT_TRUE(c().proActive) << "shown from the start";
    for (int times = 0; times < 2; ++times) {
        tap(c().bulbBut.lock());
        EXPECT_EQ(c().proActive, times == 1);
    }
    ASSERT_TRUE(c().proActive);
    tap(c().colorBut.lock());
    auto* menu = c().menuContainer.get();
    ASSERT_TRUE(menu && menu->isDescendantOf(app->window().rootView().get()) && showing(menu)) << "the menu opened";
    const Rect area = onScreen(*menu);
    const Rect screen { { 0, 0 }, app->window().size() };
    EXPECT_TRUE(inside(screen, area)) << "menu at " << area.minX() << "," << area.minY() << " " << area.width() << "x"
                                       << area.height();
    EXPECT_GE(area.minX(), onScreen(*c().controlsPanel.lock()).maxX()) << "right of the colour bar";
    shot("phone-colour-menu-after-tools.png");
}

// A dynamic hue shows its extent and speed under the colour menu's sliders
// also while a colour off the wheel (white, as at the start) is the pen's:
// the selected slot has no arcs, but the numbers and names show.
TEST_F(MainScreenLayouts, ColourMenuCaptionsShowWithWhiteSelected)
{
    for (const auto layout : { AppLauncher::Layout::Phone, AppLauncher::Layout::Tablet }) {
        const bool phone = layout == AppLauncher::Layout::Phone;
        SCOPED_TRACE(phone ? "phone" : "tablet");
        launchAndSettle(AppLauncher::canvasFor(layout), layout);
        advance(6.5);
        c().myControls->setSelectedCol(10); // white, past the ten wheel slots
        MyMenuContainer& menu = *c().menuContainer;
        tap(phone ? c().colorBut.lock() : c().GearButton.lock());
        if (menu.currentActive != MenuTabColor)
            tap(menu.tabButton(MenuTabColor));
        ASSERT_EQ(menu.currentActive, MenuTabColor);
        View& page = *menu.page(MenuTabColor).view;
        std::shared_ptr<CaptionedButton> manual;
        std::vector<const Slider*> sliders;
        visit(page, [&](View& v) {
            if (auto* b = dynamic_cast<CaptionedButton*>(&v); b && b->caption.lock()
                && b->caption.lock()->text() == LocalizedStrings::localized("V2manual"))
                manual = std::static_pointer_cast<CaptionedButton>(b->shared_from_this());
            if (auto* sl = dynamic_cast<Slider*>(&v); sl && showing(sl))
                sliders.push_back(sl);
        });
        ASSERT_TRUE(manual);
        ASSERT_EQ(sliders.size(), 2u) << "sensitivity and speed";
        std::sort(sliders.begin(), sliders.end(), [](auto* a, auto* b) { return a->frame().minY() < b->frame().minY(); });
        const QImage before = frame();
        tap(manual);
        ASSERT_TRUE(manual->isSelected());
        const QImage after = frame();
        shot(std::string("colour-menu-white-manual-") + (phone ? "phone" : "tablet") + ".png");
        const Rect s0 = sliders[0]->frame(), s1 = sliders[1]->frame();
        const double gap = s1.minY() - s0.maxY();
        for (const Rect& under : { Rect { s0.minX(), s0.maxY(), s0.width(), gap }, Rect { s1.minX(), s1.maxY(), s1.width(), gap } }) {
            const Rect area = page.convertRect(under, nullptr);
            EXPECT_TRUE(inside(onScreen(menu), area)) << "on the menu";
            int changed = 0;
            for (int y = int(area.minY()); y < int(area.maxY()); ++y)
                for (int x = int(area.minX()); x < int(area.maxX()); ++x)
                    changed += before.pixel(x, y) != after.pixel(x, y);
            EXPECT_GT(changed, 20) << "a number and a name under the slider at " << under.minY();
        }
        app.reset();
    }
}

// The phone's tool bar has an export button: its sheet opens the gallery.
TEST_F(MainScreenLayouts, PhoneExportButtonReachesTheGallery)
{
    launchAndSettle({ 320, 667 }, AppLauncher::Layout::Phone);
    advance(6.5);
    const auto button = c().ExportButton.lock();
    ASSERT_TRUE(button);
    EXPECT_EQ(button->superview(), c().iPhoneToolbar.lock().get()) << "in the tool bar";
    tap(button);
    ASSERT_TRUE(c().exportParts->menu()) << "the export sheet opened";
    shot("phone-export-sheet.png");
    const auto gallery = sheetButton(LocalizedStrings::localized("SaveLoad"));
    ASSERT_TRUE(gallery) << "the sheet offers the gallery";
    tap(gallery);
    advance(1);
    EXPECT_TRUE(c().gallery->inSaveLoad()) << "the gallery opened";
    shot("phone-gallery.png");
}

// Every tab of the phone's tool menu, opened by a tap on its tab button,
// keeps its controls on the menu and on the screen.
TEST_F(MainScreenLayouts, PhoneMenuPagesKeepTheirControlsOnTheMenu)
{
    launchAndSettle({ 320, 667 }, AppLauncher::Layout::Phone);
    advance(6.5);
    tap(c().colorBut.lock());
    auto* menu = c().menuContainer.get();
    ASSERT_TRUE(menu && showing(menu));
    const Rect area = onScreen(*menu);
    const Rect screen { { 0, 0 }, app->window().size() };
    ASSERT_TRUE(inside(screen, area));
    const std::pair<int, const char*> tabs[] = { { MenuTabColor, "colour" }, { MenuTabPen, "pen" },
                                                 { MenuTabBack, "background" }, { MenuTabEffects, "effects" },
                                                 { MenuTabTools, "tools" }, { MenuTabBrush, "brush" } };
    for (const auto& [tab, name] : tabs) {
        SCOPED_TRACE(name);
        tap(menu->tabButton(tab));
        const View* page = menu->page(tab).view.get();
        ASSERT_TRUE(page && showing(page)) << "the tab's page shows";
        visit(const_cast<View&>(*page), [&](View& v) {
            if (dynamic_cast<Control*>(&v) && showing(&v) && v.userInteractionEnabled) {
                EXPECT_TRUE(inside(area, onScreen(v))) << typeid(v).name() << " at " << onScreen(v).minX() << ","
                                                       << onScreen(v).minY() << " off the menu";
            }
        });
        shot(std::string("phone-menu-") + name + ".png");
    }
}

// The engine is made knowing the layout, even at the very first start: its
// solids and disc take the phone's placing, not the tablet's.
TEST_F(MainScreenLayouts, TheEngineKnowsThePhoneAtTheFirstStart)
{
    for (const auto layout : { AppLauncher::Layout::Phone, AppLauncher::Layout::Tablet }) {
        const bool phone = layout == AppLauncher::Layout::Phone;
        SCOPED_TRACE(phone ? "phone" : "tablet");
        launchAndSettle(AppLauncher::canvasFor(layout), layout);
        HyperbolicTiling* disc = app->paintView().hyperbolicTiling();
        SphereView* solid = app->paintView().sphereView();
        ASSERT_TRUE(disc && solid);
        EXPECT_EQ(disc->iPhone, phone);
        EXPECT_EQ(solid->iPhone, phone);
        app.reset();
        // Each start in a home of its own: the first start of each layout.
        leaveScratchHome();
        enterScratchHome(home.path() + (phone ? "/tablet" : "/phone"), 1);
    }
}

// The splash covers the whole screen it starts on.
TEST_F(MainScreenLayouts, SplashCoversTheWholeScreen)
{
    struct Case {
        const char* name;
        AppLauncher::Layout layout;
        Size window;
    };
    for (const Case& k : { Case { "tablet", AppLauncher::Layout::Tablet, { 1024, 768 } },
                           Case { "tablet-portrait", AppLauncher::Layout::Tablet, { 768, 1024 } },
                           Case { "phone", AppLauncher::Layout::Phone, { 320, 667 } } }) {
        SCOPED_TRACE(k.name);
        launch(k.window, k.layout);
        advance(0.1);
        const auto splash = c().intro->splash().lock();
        ASSERT_TRUE(splash && splash->presentedAlpha() > 0.5) << "the splash shows";
        const Rect area = onScreen(*splash);
        const Rect screen { { 0, 0 }, app->window().size() };
        EXPECT_TRUE(inside(area, screen)) << "splash at " << area.minX() << "," << area.minY() << " " << area.width()
                                          << "x" << area.height();
        // No black band along any edge: the splash's dark blue reaches it.
        const QImage image = frame();
        for (const QPoint p : { QPoint(image.width() / 2, 1), QPoint(image.width() / 2, image.height() - 2),
                                QPoint(1, image.height() / 2), QPoint(image.width() - 2, image.height() / 2) })
            EXPECT_GT(qBlue(image.pixel(p)), 20) << "black at " << p.x() << "," << p.y();
        shot(std::string("splash-") + k.name + ".png");
        app.reset();
    }
}

} // namespace
} // namespace rodozidi::test
