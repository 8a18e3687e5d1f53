// The tool menu's tools, background and effects pages and the presets panel
// on the running main screen: each tab shows its page, the quick-access
// button opens the presets, and a pen preset reaches the pen and its
// sliders. Screenshots of each go to screenshots/main.
#include "MainScreenFixture.h"

#include "app/MainCommands.h"
#include "app/MainMenuPages.h"
#include "app/QuickAccess.h"
#include "menus/MyMenuContainer.h"
#include "menus/PresetView.h"
#include "menus/PresetViewTables.h"
#include "pen/MyControls.h"
#include "platform/Button.h"
#include "platform/Slider.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

#include <cmath>

namespace rodozidi::test {
namespace {

// Mean difference of the grey values of two frames inside r.
double meanGreyDifference(const QImage& a, const QImage& b, const QRect& r)
{
    double sum = 0;
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            sum += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
            ++n;
        }
    return n ? sum / n : 0;
}

QRect windowRect(const View& view, const Rect& local, const QImage& frame)
{
    const Rect r = view.convertRect(local, nullptr);
    return QRectF(r.minX(), r.minY(), r.width(), r.height()).toAlignedRect().intersected(frame.rect());
}

TEST_F(MainScreenTest, TheToolsBackgroundAndEffectsTabsShowTheirPages)
{
    AppLauncher& a = launchAndSettle();
    MyMenuContainer& menu = *c().menuContainer;
    ASSERT_TRUE(c().menuPages);
    struct Tab {
        const char* name;
        int tab;
        void (MyMenuContainer::*show)();
    };
    c().commands->configure();
    advance(0.7);
    ASSERT_EQ(menu.currentActive, MenuTabTools);
    for (const Tab& tab : { Tab { "tools", MenuTabTools, &MyMenuContainer::switchToTools },
                            Tab { "background", MenuTabBack, &MyMenuContainer::switchToBack },
                            Tab { "effects", MenuTabEffects, &MyMenuContainer::switchToEffects } }) {
        SCOPED_TRACE(tab.name);
        (menu.*tab.show)();
        advance(0.5);
        EXPECT_EQ(menu.currentActive, tab.tab);
        const std::shared_ptr<View> page = menu.page(tab.tab).view;
        ASSERT_TRUE(page);
        EXPECT_EQ(page->superview(), &menu);
        EXPECT_EQ(page->frame(), MyMenuContainer::kPageFrame);
        EXPECT_DOUBLE_EQ(page->alpha(), 1);
        for (int other : { MenuTabPen, MenuTabColor, MenuTabBack, MenuTabTools, MenuTabBrush, MenuTabEffects })
            if (other != tab.tab && menu.page(other).view) {
                EXPECT_DOUBLE_EQ(menu.page(other).view->alpha(), 0) << other;
            }

        const QImage shown = a.window().renderFrame();
        EXPECT_TRUE(shown.save(QString::fromStdString(mainScreenshot(std::string("menu-page-") + tab.name + ".png"))));
        page->setAlpha(0);
        const QImage empty = a.window().renderFrame();
        page->setAlpha(1);
        const QRect area = windowRect(menu, MyMenuContainer::kPageFrame, shown);
        ASSERT_FALSE(area.isEmpty());
        EXPECT_GT(meanGreyDifference(shown, empty, area), 4) << "the page draws into the page area";
    }
    EXPECT_EQ(c().backControl.get(), c().menuPages->background());
}

TEST_F(MainScreenTest, TheQuickAccessButtonOpensThePresetsAndAPenPresetChangesThePen)
{
    AppLauncher& a = launchAndSettle();
    ASSERT_TRUE(c().presetViewButton);
    const std::shared_ptr<PresetView> presets = c().presetView;
    ASSERT_TRUE(presets);
    EXPECT_EQ(c().quickAccess->panel, presets);
    EXPECT_EQ(presets->master, c().menuPages.get());
    EXPECT_TRUE(presets->isHidden()) << "closed, its clipped buttons take no touches";
    const QImage closed = a.window().renderFrame();

    c().presetViewButton->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    advance(0.8);
    ASSERT_TRUE(c().presetViewShowing);
    EXPECT_EQ(presets->frame().height(), PresetView::openHeight(false));
    EXPECT_EQ(presets->colbutarr.size(), 162u);
    const QImage open = a.window().renderFrame();
    EXPECT_TRUE(open.save(QString::fromStdString(mainScreenshot("presets-open.png"))));
    const QRect area = windowRect(*presets, { 0, 0, presets->frame().width(), presets->frame().height() }, open);
    ASSERT_FALSE(area.isEmpty());
    EXPECT_GT(meanGreyDifference(open, closed, area), 4) << "the panel draws its sections";

    // A preset whose size is not the start size of 0.5.
    std::shared_ptr<Button> chosen;
    const PenPreset* preset = nullptr;
    for (const auto& b : presets->penbutarr)
        if (const PenPreset* p = penPresetForTag(b->tag); p && std::abs(p->width - 0.5) > 0.05) {
            chosen = b;
            preset = p;
            break;
        }
    ASSERT_TRUE(chosen && preset);
    MyControls& pen = *c().myControls;
    const float before = pen.size;
    chosen->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    advance(0.1);
    // The pen state keeps its own scale of the slider value; the direction shows it arrived.
    if (preset->width < 0.5)
        EXPECT_LT(pen.size, before);
    else
        EXPECT_GT(pen.size, before);
    struct SliderCase {
        const char* name;
        std::weak_ptr<Slider> RodozidiViewController::*outlet;
        double value;
    };
    for (const SliderCase& s : { SliderCase { "size", &RodozidiViewController::sizeSlider, preset->width },
                                 SliderCase { "blur", &RodozidiViewController::blurSlider, preset->blur },
                                 SliderCase { "alpha", &RodozidiViewController::alphaSLider, preset->alpha } }) {
        SCOPED_TRACE(s.name);
        auto slider = (c().*s.outlet).lock();
        ASSERT_TRUE(slider);
        EXPECT_NEAR(slider->value(), s.value, 1e-5);
    }
    EXPECT_TRUE(a.window().renderFrame().save(QString::fromStdString(mainScreenshot("presets-pen-chosen.png"))));

    c().presetViewButton->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    advance(0.8);
    EXPECT_FALSE(c().presetViewShowing);
    EXPECT_TRUE(presets->isHidden());
}

} // namespace
} // namespace rodozidi::test
