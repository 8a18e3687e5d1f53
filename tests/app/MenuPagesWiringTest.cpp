// The tool menu's tools, background and effects pages and the presets panel
// on the running main screen: each tab shows its page, the quick-access
// button opens the presets, and a pen preset reaches the pen and its
// sliders. Screenshots of each go to screenshots/main.
#include "MainScreenFixture.h"

#include "app/MainCommands.h"
#include "app/MainMenuPages.h"
#include "app/QuickAccess.h"
#include "menus/BackgroundController.h"
#include "menus/EffectsController.h"
#include "menus/MyMenuContainer.h"
#include "menus/PresetView.h"
#include "menus/PresetViewTables.h"
#include "menus/StrokeButton.h"
#include "paint/render/PaintViewEngine.h"
#include "paint/replay/PaintDocumentStore.h"
#include "menus/ToolController.h"
#include "modes/ToolColumn.h"
#include "pen/DynamicPen.h"
#include "pen/MyControls.h"
#include "pen/pages/DynamicPenControl.h"
#include "pen/pages/PenColourPanel.h"
#include "platform/Button.h"
#include "platform/MotionManager.h"
#include "platform/MotionSource.h"
#include "platform/Slider.h"
#include "platform/Switch.h"
#include "platform/Window.h"
#include "support/PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace rodozidi::test {
namespace {

// Mean difference of the grey values of two frames inside r.
double meanGreyDifference(const QImage& a, const QImage& b, const QRect& r)
{
    double sum = 0;
    int n = 0;
    // QRect counts its last row and column as inside, so both loops run up to and including
    // bottom() and right(). The absolute value keeps lighter and darker pixels from cancelling
    // each other out.
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            sum += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
            ++n;
        }
    // An empty rectangle gives 0, not a division by zero. That 0 would read as "no difference", so
    // the tests assert a non-empty area before they compare.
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
        // A pointer to the menu's switch method lets one loop body drive all three tabs.
        void (MyMenuContainer::*show)();
    };
    // This opens the menu on the tools tab, so the first round of the loop switches to a tab that
    // is already current and must leave it showing.
    c().commands->configure();
    advance(0.7);
    ASSERT_EQ(menu.currentActive, MenuTabTools);
    for (const Tab& tab : { Tab { "tools", MenuTabTools, &MyMenuContainer::switchToTools },
                            Tab { "background", MenuTabBack, &MyMenuContainer::switchToBack },
                            Tab { "effects", MenuTabEffects, &MyMenuContainer::switchToEffects } }) {
        SCOPED_TRACE(tab.name);
        (menu.*tab.show)();
        // The exact alpha checks below hold only once the change of page is over.
        advance(0.5);
        EXPECT_EQ(menu.currentActive, tab.tab);
        const std::shared_ptr<View> page = menu.page(tab.tab).view;
        ASSERT_TRUE(page);
        EXPECT_EQ(page->superview(), &menu);
        EXPECT_EQ(page->frame(), MyMenuContainer::kPageFrame);
        EXPECT_DOUBLE_EQ(page->alpha(), 1);
        // A tab may have no page view, and those are skipped. The pages that do exist must be
        // fully faded out, or two pages would show on top of each other.
        for (int other : { MenuTabPen, MenuTabColor, MenuTabBack, MenuTabTools, MenuTabBrush, MenuTabEffects })
            if (other != tab.tab && menu.page(other).view) {
                EXPECT_DOUBLE_EQ(menu.page(other).view->alpha(), 0) << other;
            }

        const QImage shown = a.window().renderFrame();
        EXPECT_TRUE(shown.save(QString::fromStdString(mainScreenshot(std::string("menu-page-") + tab.name + ".png"))));
        // The same frame is rendered once more with just this page faded out, so any difference
        // comes from the page itself and not from the menu or the canvas. The alpha goes back to 1
        // before the next tab is shown.
        page->setAlpha(0);
        const QImage empty = a.window().renderFrame();
        page->setAlpha(1);
        const QRect area = windowRect(menu, MyMenuContainer::kPageFrame, shown);
        ASSERT_FALSE(area.isEmpty());
        EXPECT_GT(meanGreyDifference(shown, empty, area), 4) << "the page draws into the page area";
    }
    // The controller's own pointer and the menu pages must name the same background page, not two
    // separate ones.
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
    // Taken before the button is pressed, as the frame the open panel is compared with.
    const QImage closed = a.window().renderFrame();

    // This fires the button's actions directly, without a touch on the window, so it does not show
    // that the button can be reached. The tests based on MenuLinksTest tap on the screen instead.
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
    // Tags without a preset are skipped, and so are widths within 0.05 of the start size: 0.52
    // would be passed over, 0.3 taken. Without that gap the size could stay nearly the same and
    // the comparison of direction below would mean little.
    for (const auto& b : presets->penbutarr)
        if (const PenPreset* p = penPresetForTag(b->tag); p && std::abs(p->width - 0.5) > 0.05) {
            chosen = b;
            preset = p;
            break;
        }
    ASSERT_TRUE(chosen && preset);
    MyControls& pen = *c().myControls;
    // Must be read before the preset is fired, since the check afterwards only asks whether the
    // size went up or down.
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
    // Unlike the pen's size, the sliders take the preset's numbers unchanged, so they are compared
    // with the values themselves.
    for (const SliderCase& s : { SliderCase { "size", &RodozidiViewController::sizeSlider, preset->width },
                                 SliderCase { "blur", &RodozidiViewController::blurSlider, preset->blur },
                                 SliderCase { "alpha", &RodozidiViewController::alphaSLider, preset->alpha } }) {
        SCOPED_TRACE(s.name);
        auto slider = (c().*s.outlet).lock();
        ASSERT_TRUE(slider);
        EXPECT_NEAR(slider->value(), s.value, 1e-5);
    }
    EXPECT_TRUE(a.window().renderFrame().save(QString::fromStdString(mainScreenshot("presets-pen-chosen.png"))));

    // The same button closes the panel again, and the panel must go back to being hidden.
    c().presetViewButton->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    advance(0.8);
    EXPECT_FALSE(c().presetViewShowing);
    EXPECT_TRUE(presets->isHidden());
}

// --- through real input: taps and drags on the window

Point thumbOnScreen(const Slider& s)
{
    // The thumb's place follows from the slider's current value, so this has to be asked again
    // after each change of value.
    const Rect thumb = s.thumbRectForBounds(s.bounds(), s.trackRectForBounds(s.bounds()), s.value());
    return s.convertPoint(thumb.center(), nullptr);
}

// Drags the slider's thumb along its track by `fraction` of the track.
void dragThumb(TouchScript& script, const Slider& s, double fraction)
{
    const Point from = thumbOnScreen(s);
    // The difference of two converted points keeps only direction and length, without the slider's
    // position, so a turned slider is still dragged along its own track. With a width of 200 and a
    // fraction of 0.3 the drag is 60 points long. A negative fraction drags the other way.
    const Point along = s.convertPoint({ s.bounds().width() * fraction, 0 }, nullptr) - s.convertPoint({ 0, 0 }, nullptr);
    script.drag(from, from + along, 6);
}

// Searches the tree depth first and returns the first button whose normal title matches exactly,
// or null if there is none, so callers assert the result before tapping it.
std::shared_ptr<Button> buttonTitled(const View& root, const std::string& title)
{
    for (const auto& v : root.subviews()) {
        if (auto b = std::dynamic_pointer_cast<Button>(v); b && b->title(ControlState::Normal) == title)
            return b;
        // A button with another title is searched too, as buttons can have subviews of their own.
        if (auto found = buttonTitled(*v, title))
            return found;
    }
    return nullptr;
}

class MenuLinksTest : public MainScreenTest {
protected:
    void SetUp() override
    {
        MainScreenTest::SetUp();
        // phone() is virtual and SetUp runs after construction, so the override of a derived
        // fixture decides the layout here. The script is made last because it needs the window of
        // the launched app.
        AppLauncher& a = phone() ? launchAndSettle({ 320, 667 }, AppLauncher::Layout::Phone) : launchAndSettle();
        script = std::make_unique<TouchScript>(a.window());
    }
    virtual bool phone() const { return false; }
    // Taps the middle of the view on the window and then lets time pass. The touch goes to
    // whatever lies at that point, so the view must be on the screen and uncovered.
    void tap(const View& view, double settle = 0.8)
    {
        script->tap(centreOnScreen(view));
        advance(settle);
    }
    // The gear (the colours button on the phone) opens the tool menu; a tab
    // button shows another page.
    void openMenu(int tab)
    {
        MyMenuContainer& menu = *c().menuContainer;
        // The button is tapped only when the menu is closed or has no current tab, because a
        // second tap on an open menu could close it.
        if (menu.alpha() < 1 || menu.currentActive == 0)
            tap(*(phone() ? c().colorBut : c().GearButton).lock());
        // The opening button chooses its own tab, so any other page takes a second tap, on the tab
        // button.
        if (menu.currentActive != tab)
            tap(*menu.tabButton(tab));
        // A failed ASSERT leaves only this helper, not the calling test, which goes on with the
        // menu on the wrong tab.
        ASSERT_EQ(menu.currentActive, tab);
    }
    DynamicPenControl& penPage() { return *c().dynamicPenControl; }

    // Manual input chosen: the vertical slider shows in front of the canvas and takes a drag.
    void expectManualSliderTakesDrags(const std::string& shot)
    {
        DynamicPenControl& page = penPage();
        ASSERT_EQ(page.settings().sizetype, DynamicInputManual);
        const std::shared_ptr<View> container = page.manualSliderContainer();
        // The slider's container hangs in the wrapper and not in the tool menu, so it can stay on
        // the screen after the menu has closed.
        EXPECT_EQ(container->superview(), c().noRotateWrapper.lock().get());
        EXPECT_DOUBLE_EQ(container->alpha(), 1);
        const std::shared_ptr<Slider> manual = page.manualSlider();
        const float before = manual->value();
        // The drag goes up the track by 0.3 of its length and has to raise the value by more than
        // 0.1. The slider must therefore start with that much room above its value.
        dragThumb(*script, *manual, 0.3);
        EXPECT_GT(manual->value(), before + 0.1f) << "the canvas does not take the drag";
        EXPECT_NEAR(page.manualSliderValue(), manual->value(), 1e-6);
        EXPECT_TRUE(app->window().renderFrame().save(QString::fromStdString(mainScreenshot(shot))));
    }

    std::unique_ptr<TouchScript> script;
};

TEST_F(MenuLinksTest, ReplayOnTheToolsPageClearsTheCanvasAndDrawsTheStrokesAgain)
{
    AppLauncher& a = *app;
    fingerStroke(*script, { 200, 200 }, { 330, 300 });
    // The store has to finish the stroke first, or the pixel count taken as the measure for the
    // replay could be too low.
    a.store().waitUntilIdle();
    const std::size_t drawn = litPixels(a.paintView().layerImage(0));
    ASSERT_GT(drawn, 0u);
    openMenu(MenuTabTools);
    const std::shared_ptr<Button> replay = buttonTitled(*c().menuPages->tools(), "replay");
    ASSERT_TRUE(replay);
    // The short wait matters: the checks that follow must fall after the canvas is cleared and
    // before the film has drawn the stroke again.
    tap(*replay, 0.5);
    EXPECT_NE(c().menuContainer->currentActive, MenuTabTools) << "the tools page makes way for the film";
    EXPECT_EQ(litPixels(a.paintView().layerImage(0)), 0u) << "the canvas is cleared first";
    // Time runs on for the film, then the store catches up, and the last half second lets the
    // result reach the layer. Only then is the pixel count compared.
    advance(3.5);
    a.store().waitUntilIdle();
    advance(0.5);
    EXPECT_EQ(litPixels(a.paintView().layerImage(0)), drawn) << "every stroke is drawn again";
    // The replay draws the stored stroke again and must not record it as a second one.
    EXPECT_EQ(a.store().strokeCount(), 1);
}

TEST_F(MenuLinksTest, OpeningThePresetsShowsTheGradientSamplesInThePenColour)
{
    const std::shared_ptr<PresetView> presets = c().presetView;
    ASSERT_TRUE(presets && c().controlsPanel.lock());
    MyControls& pen = *c().myControls;
    auto* panel = dynamic_cast<PenColourPanel*>(c().controlsPanel.lock().get());
    ASSERT_TRUE(panel);
    // The red dot, not the start slot; its place is known once the panel is drawn.
    app->window().renderFrame();
    script->tap(panel->convertPoint(panel->colsPos()[0], nullptr));
    advance(0.3);
    ASSERT_EQ(pen.selectedCol(), 0);
    tap(*c().presetViewButton);
    ASSERT_TRUE(c().presetViewShowing);
    // The colour is read from the pen after the dot was chosen, so the samples are compared with
    // what the pen really holds and not with a fixed red.
    const RGBA colour = pen.getColAt(0);
    // With no samples the loop below would pass without checking anything.
    ASSERT_FALSE(presets->strokebutarr.empty());
    for (const auto& sample : presets->strokebutarr) {
        EXPECT_NEAR(sample->r, colour.r, 1e-6);
        EXPECT_NEAR(sample->g, colour.g, 1e-6);
        EXPECT_NEAR(sample->b, colour.b, 1e-6);
    }
    const QImage open = app->window().renderFrame();
    EXPECT_TRUE(open.save(QString::fromStdString(mainScreenshot("presets-red-pen.png"))));
    // Nothing of the covered pen sliders shows beside the panel's left edge.
    const Rect edge = presets->convertRect({ -4, 10, 3, presets->bounds().height() - 20 }, nullptr);
    // The strip is 3 points wide, starts 4 points left of the panel and leaves out 10 points at
    // the top and bottom. For a panel 300 high it covers 280 points of height. A single pixel with
    // a grey value above 80 fails the test.
    int bright = 0;
    for (int y = int(edge.minY()); y < int(edge.maxY()); ++y)
        for (int x = int(edge.minX()); x < int(edge.maxX()); ++x)
            bright += qGray(open.pixel(x, y)) > 80;
    EXPECT_EQ(bright, 0);
    tap(*c().presetViewButton);
    EXPECT_DOUBLE_EQ(c().SliderGroup.lock()->alpha(), 1) << "closed, the sliders are back";
}

TEST_F(MenuLinksTest, MovingTheSizeOrBlurSliderClearsThePenPresetHighlight)
{
    const std::shared_ptr<PresetView> presets = c().presetView;
    // clears says whether moving the slider must take the mark off the chosen preset. Opacity is
    // the counter-case that leaves it on.
    struct Case {
        const char* name;
        std::weak_ptr<Slider> RodozidiViewController::*slider;
        bool clears;
    };
    const std::shared_ptr<Button> first = presets->penbutarr.front();
    const Color highlight { 0.3f, 0.8f, 1.0f };
    for (const Case& k : { Case { "opacity", &RodozidiViewController::alphaSLider, false },
                           Case { "size", &RodozidiViewController::sizeSlider, true },
                           Case { "blur", &RodozidiViewController::blurSlider, true } }) {
        SCOPED_TRACE(k.name);
        // Each round opens the panel and chooses the first pen again, which puts back the mark
        // that the round before may have cleared.
        tap(*c().presetViewButton);
        tap(*first, 0.3);
        ASSERT_EQ(first->borderColor(), highlight) << "the chosen pen is marked";
        // The open panel lies over the sliders.
        tap(*c().presetViewButton);
        const std::shared_ptr<Slider> slider = (c().*k.slider).lock();
        ASSERT_TRUE(slider);
        const float before = slider->value();
        // The thumb moves away from the nearer end so that the drag has room: from 0.7 it goes
        // down, from 0.5 or less it goes up.
        dragThumb(*script, *slider, slider->value() > 0.5 ? -0.2 : 0.2);
        advance(0.4);
        // If the drag missed the slider, the opacity case would pass for the wrong reason, because
        // nothing would have changed.
        ASSERT_NE(slider->value(), before) << "the drag reaches the slider";
        tap(*c().presetViewButton);
        // Compares two truths: for size and blur the border must differ from the highlight, for
        // opacity it must still equal it.
        EXPECT_EQ(first->borderColor() != highlight, k.clears);
        // The button toggles, so the panel has to be closed here for the next round's first tap to
        // open it.
        tap(*c().presetViewButton);
    }
}

TEST_F(MenuLinksTest, PenPageInputsReachThePresetsSizeButtonsAndTheManualSlider)
{
    openMenu(MenuTabPen);
    DynamicPenControl& page = penPage();
    // The size property is chosen first, so that the input buttons tapped next set the input of
    // the size and not of another property.
    tap(*page.propertyButton(DynamicPropertySize), 0.5);
    const std::shared_ptr<PresetView> presets = c().presetView;

    // Time is the presets' second size button.
    tap(*page.row().inputButton(DynamicInputTime), 0.5);
    ASSERT_EQ(page.settings().sizetype, DynamicInputTime);
    EXPECT_TRUE(presets->control2->isSelected());
    EXPECT_FALSE(presets->control1->isSelected());
    EXPECT_FALSE(presets->control3->isSelected());

    tap(*page.row().inputButton(DynamicInputManual), 0.5);
    EXPECT_FALSE(presets->control2->isSelected()) << "no preset button stands for manual";
    expectManualSliderTakesDrags("manual-input-slider.png");

    // The dots beside the pen sliders live in the slider group.
    EXPECT_EQ(page.dot(DynamicPropertySize)->superview(), c().SliderGroup.lock().get());
    EXPECT_DOUBLE_EQ(page.dot(DynamicPropertySize)->alpha(), 1);
}

TEST_F(MenuLinksTest, TheHueButtonOnThePenPageShowsTheColourPage)
{
    openMenu(MenuTabPen);
    // Hue has its settings on the colour page, so this button leaves the pen tab and does not
    // change the pen page.
    tap(*penPage().propertyButton(DynamicPropertyHue));
    EXPECT_EQ(c().menuContainer->currentActive, MenuTabColor);
    EXPECT_DOUBLE_EQ(c().menuContainer->page(MenuTabColor).view->alpha(), 1);
}

TEST_F(MenuLinksTest, InGeometryModeThePanelShowsTheSliderNumbers)
{
    auto* panel = dynamic_cast<PenColourPanel*>(c().controlsPanel.lock().get());
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->numberTexts().empty());
    // The wait is made of the tool column's own slide times plus a margin, so the geometry button
    // has reached its place before it is tapped.
    tap(*c().proButton.lock(), ToolColumn::kSlideDuration + ToolColumn::kSlideDelay + 0.3);
    tap(*c().geo, 0.3);
    ASSERT_TRUE(c().geo->isSelected());
    // Taken with geometry mode already on, so the comparison shows what the drag brings and not
    // what the change of mode brings.
    const QImage before = app->window().renderFrame();
    const std::shared_ptr<Slider> size = c().sizeSlider.lock();
    dragThumb(*script, *size, 0.1);
    advance(0.4);
    const std::vector<std::string> numbers = panel->numberTexts();
    ASSERT_EQ(numbers.size(), 5u);
    const QImage after = app->window().renderFrame();
    EXPECT_TRUE(after.save(QString::fromStdString(mainScreenshot("geometry-numbers.png"))));
    // In the panel's coordinates the area runs from x 255 to 300 and from y 230 to 450: five rows
    // of 38 points make 190, and 30 more make 220.
    const QRect area = windowRect(*panel, { 255, 230, 45, 5 * 38.0 + 30 }, after);
    // Counts only pixels whose grey value moved by more than 30, so faint changes at the edges of
    // shapes do not pass for drawn numbers.
    int changed = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            changed += std::abs(qGray(after.pixel(x, y)) - qGray(before.pixel(x, y))) > 30;
    EXPECT_GT(changed, 20) << "the numbers are drawn";
}

TEST_F(MenuLinksTest, AColourPickedWhileAShapeIsEditedRecoloursTheShapeAtOnce)
{
    auto* panel = dynamic_cast<PenColourPanel*>(c().controlsPanel.lock().get());
    ASSERT_TRUE(panel);
    tap(*c().proButton.lock(), ToolColumn::kSlideDuration + ToolColumn::kSlideDelay + 0.3);
    tap(*c().geo, 0.3);
    fingerStroke(*script, { 150, 300 }, { 450, 300 }, 12);
    app->store().waitUntilIdle();
    advance(0.3);
    ASSERT_TRUE(app->paintView().properties().geomode) << "the line is a shape being edited";
    // Counts red pixels around the line, which runs level at y 300 from x 150 to 450. It looks at
    // 21 columns, 10 apart, and 21 rows in each, which allows for a line up to 10 pixels off. A
    // line one pixel thick gives at most 21, so more than 15 means red along much of its length.
    const auto redness = [this] {
        const QImage frame = app->window().renderFrame();
        int red = 0;
        for (int x = 200; x <= 400; x += 10)
            for (int y = 290; y <= 310; ++y) {
                const QColor p = frame.pixelColor(x, y);
                red += p.red() > 150 && p.green() < 90 && p.blue() < 90;
            }
        return red;
    };
    // Nothing may count as red beforehand, or the check after the tap would prove nothing.
    ASSERT_EQ(redness(), 0) << "drawn in the start colour";
    // Only the colour dot is touched, not the canvas, so the shape has to change through the
    // choice of colour alone.
    script->tap(panel->convertPoint(panel->colsPos()[0], nullptr));
    advance(0.3);
    ASSERT_EQ(c().myControls->selectedCol(), 0);
    app->store().waitUntilIdle();
    advance(0.3);
    EXPECT_GT(redness(), 15) << "the shape takes the red at once";
    EXPECT_TRUE(app->window().renderFrame().save(QString::fromStdString(mainScreenshot("geometry-recoloured.png"))));
}

// The names switch of the tools page writes the group's name and orbifold
// symbol on the pen panel, clear of the buttons around them.
TEST_F(MenuLinksTest, TheNamesSwitchShowsTheGroupOnThePenPanel)
{
    auto* panel = dynamic_cast<PenColourPanel*>(c().controlsPanel.lock().get());
    ASSERT_TRUE(panel);
    openMenu(MenuTabTools);
    tap(*c().menuPages->tools()->namesSwitch());
    ASSERT_TRUE(c().menuPages->tools()->namesSwitch()->isOn());
    // The menu must be closed before the group buttons are tapped, and a frame is rendered before
    // the labels are asked for.
    tap(*c().menuContainer->closeButton());
    app->window().renderFrame();
    ASSERT_TRUE(panel->labc() && panel->lab1c());
    const std::shared_ptr<View> groups = c().SymmetryButtons.lock();
    ASSERT_TRUE(groups);
    // The groups with the longest orbifold symbols, and the start group.
    for (const char* group : { "Pmm", "Cmm", "P2", "P6m", "P4g" }) {
        SCOPED_TRACE(group);
        const std::shared_ptr<Button> button = buttonTitled(*groups, group);
        ASSERT_TRUE(button);
        tap(*button, 0.5);
        app->store().waitUntilIdle();
        advance(0.3);
        app->window().renderFrame();
        EXPECT_EQ(panel->labc()->text(), std::string("Name: ") + group);
        EXPECT_EQ(panel->lab1c()->text(), "Orbifold: " + std::string(c().myControls->orbifoldSymbol()));
        // Nothing the user taps lies under the labels' text.
        for (const auto& label : { panel->labc(), panel->lab1c() }) {
            // Uses the width the text needs, not the label's own width, because an empty part of a
            // label may lie over a button. The limit of 1000 is wide enough to keep the text on
            // one line.
            const Rect text = label->convertRect({ 0, 0, label->sizeThatFits({ 1000, 100 }).width, label->bounds().height() }, nullptr);
            // Tests the middle and a point 2 in from each end: for text from x 100 to 160 these
            // are 102, 130 and 158.
            for (const Point p : { text.center(), Point { text.minX() + 2, text.midY() }, Point { text.maxX() - 2, text.midY() } }) {
                // The points are in window coordinates and hitTest wants those of the root view.
                // Hitting nothing or a plain view is fine, and only a control counts as a clash.
                const auto hit = app->window().rootView()->hitTest(app->window().rootView()->convertPointFrom(p, nullptr));
                EXPECT_FALSE(hit && dynamic_cast<Control*>(hit.get()))
                    << label->text() << ": a control under the text at " << p.x << "," << p.y;
            }
        }
    }
    EXPECT_TRUE(app->window().renderFrame().save(QString::fromStdString(mainScreenshot("group-names-landscape-p6m.png"))));
}

// What a person sees on three pages: the film speed's track stands out from
// the page, the background wheel is found while its slider is at 0, and no
// orientation switch is offered on a machine without a motion sensor.
TEST_F(MenuLinksTest, TheToolsBackgroundAndEffectsPagesAreReadable)
{
    const auto grey = [](const QImage& frame, Point p) { return qGray(frame.pixel(int(p.x), int(p.y))); };

    openMenu(MenuTabTools);
    Slider& speed = *c().menuPages->tools()->slider3();
    QImage frame = app->window().renderFrame();
    // Both points have the same x, 8 in from the right end. One lies halfway down the slider on
    // its track, the other 12 above the slider on the page.
    const Point track = speed.convertPoint({ speed.bounds().width() - 8, speed.bounds().height() / 2 }, nullptr);
    const Point ground = speed.convertPoint({ speed.bounds().width() - 8, -12 }, nullptr);
    // The difference keeps its sign, so the track has to be lighter than the page by 20 or more,
    // not just different.
    EXPECT_GE(grey(frame, track) - grey(frame, ground), 20) << "the speed track is seen on the page";

    openMenu(MenuTabBack);
    BackgroundController& back = *c().menuPages->background();
    ASSERT_EQ(back.darkSli()->value(), 0) << "the wheel starts dark";
    frame = app->window().renderFrame();
    EXPECT_TRUE(frame.save(QString::fromStdString(mainScreenshot("background-start.png"))));
    const Rect wheel = back.wheelImage()->convertRect(back.wheelImage()->bounds(), nullptr);
    int ring = 0;
    // One point on each side of the wheel. The right and bottom ones sit a whole point inside,
    // since maxX and maxY lie just past the last pixel: a wheel from 100 to 200 is read at pixels
    // 100 and 199.
    for (const Point p : { Point { wheel.midX(), wheel.minY() + 0.5 }, Point { wheel.minX() + 0.5, wheel.midY() },
                           Point { wheel.maxX() - 1, wheel.midY() }, Point { wheel.midX(), wheel.maxY() - 1 } })
        ring += grey(frame, p) > 60;
    EXPECT_EQ(ring, 4) << "a ring shows the dark wheel's edge";

    openMenu(MenuTabEffects);
    // Compared with the real motion source, so the test holds on machines with a sensor and on
    // those without.
    EXPECT_EQ(c().menuPages->effects()->gravitySwitch()->isHidden(), !MotionManager::defaultSource()->isAvailable());
}

class MenuLinksPhoneTest : public MenuLinksTest {
protected:
    // Changes two things in the base fixture: the app starts in the phone layout at 320 by 667,
    // and openMenu uses the colours button in place of the gear.
    bool phone() const override { return true; }
};

TEST_F(MenuLinksPhoneTest, ThePenPagesManualInputSliderTakesDragsOnThePhone)
{
    openMenu(MenuTabPen);
    DynamicPenControl& page = penPage();
    tap(*page.propertyButton(DynamicPropertySize), 0.5);
    tap(*page.row().inputButton(DynamicInputManual), 0.5);
    // The tool menu covers the slider's place on the phone; closed, the slider is free.
    tap(*c().menuContainer->closeButton());
    expectManualSliderTakesDrags("manual-input-slider-phone.png");
}

} // namespace
} // namespace rodozidi::test
