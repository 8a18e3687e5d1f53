// The tool menu on the running main screen: the commands open it on their
// tab, the pen pages are its pages, and screenshots of the main screen with
// the tool column open and the menu open on a tab (landscape, portrait,
// phone) go to screenshots/main.
#include "MainScreenFixture.h"

#include "app/MainCommands.h"
#include "app/PenSliders.h"
#include "menus/MyMenuContainer.h"
#include "pen/pages/DynamicPenControl.h"
#include "platform/Button.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

namespace rodozidi::test {
namespace {

double meanGrey(const QImage& image, const QRect& r)
{
    double sum = 0;
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            sum += qGray(image.pixel(x, y));
            ++n;
        }
    return n ? sum / n : 0;
}

TEST_F(MainScreenTest, CommandsOpenTheToolMenuOnTheirTab)
{
    launchAndSettle();
    MyMenuContainer* menu = c().menuContainer.get();
    ASSERT_TRUE(menu);
    EXPECT_FALSE(menu->superview()) << "closed at start";
    EXPECT_DOUBLE_EQ(menu->brush()->alpha(), 0.8);
    ASSERT_TRUE(menu->penMenu() && menu->colorMenu() && menu->brushMenu());
    EXPECT_EQ(menu->penMenu()->frame(), MyMenuContainer::kPageFrame);

    c().commands->colors();
    advance(0.6);
    EXPECT_EQ(menu->currentActive, MenuTabColor);
    EXPECT_TRUE(menu->superview());
    EXPECT_DOUBLE_EQ(menu->colorMenu()->alpha(), 1);
    c().commands->colors();
    advance(0.6);
    EXPECT_FALSE(menu->superview());

    // The dynamic-size button beside the pen sliders opens the pen tab.
    c().penSliders->controlDyn(1);
    advance(0.6);
    EXPECT_EQ(menu->currentActive, MenuTabPen);
    EXPECT_TRUE(c().dynamicPenControl->active);
    c().commands->configure();
    advance(0.6);
    EXPECT_EQ(menu->currentActive, MenuTabTools);
    EXPECT_FALSE(c().dynamicPenControl->active);
    c().commands->configure();
    advance(0.6);
    EXPECT_FALSE(menu->superview());
}

TEST_F(MainScreenTest, ScreenshotsWithTheToolColumnAndTheToolMenuOpen)
{
    struct Shot {
        const char* name;
        Size window;
        AppLauncher::Layout layout;
    };
    for (const Shot& shot : { Shot { "landscape", { 1024, 768 }, AppLauncher::Layout::Tablet },
                              Shot { "portrait", { 768, 1024 }, AppLauncher::Layout::Tablet },
                              Shot { "phone", { 320, 667 }, AppLauncher::Layout::Phone } }) {
        SCOPED_TRACE(shot.name);
        AppLauncher& a = launchAndSettle(shot.window, shot.layout);
        if (!c().proActive)
            if (auto pro = c().proButton.lock())
                pro->sendActionsForControlEvents(ControlEvent::TouchUpInside);
        advance(1.2);
        const QImage column = a.window().renderFrame();
        EXPECT_TRUE(column.save(QString::fromStdString(mainScreenshot(std::string("tool-column-") + shot.name + ".png"))));

        c().commands->colors();
        advance(0.7);
        MyMenuContainer& menu = *c().menuContainer;
        ASSERT_EQ(menu.currentActive, MenuTabColor);
        const QImage open = a.window().renderFrame();
        EXPECT_TRUE(open.save(QString::fromStdString(mainScreenshot(std::string("tool-menu-") + shot.name + ".png"))));
        // The tab row of the menu is on the screen and has changed it.
        const Rect row = menu.convertRect({ 0, 0, 450, 60 }, nullptr);
        // Window points are the frame's pixels.
        const QRect r = QRectF(row.minX(), row.minY(), row.width(), row.height()).toAlignedRect().intersected(open.rect());
        ASSERT_FALSE(r.isEmpty());
        EXPECT_GT(std::abs(meanGrey(open, r) - meanGrey(column, r)), 3);

        menu.switchToBrush();
        advance(0.4);
        EXPECT_TRUE(a.window().renderFrame().save(
            QString::fromStdString(mainScreenshot(std::string("tool-menu-brush-") + shot.name + ".png"))));
        app.reset();
    }
}

} // namespace
} // namespace rodozidi::test
