// Every control a person can touch on the main screen stands clear of the
// others and inside the screen: tablet in landscape and portrait, phone,
// with the group buttons or the rosette panel showing, the tool column, the
// presets panel, the tool menu or a side box open, each opened by a tap.
// Read from the real view tree after every transform.
#include "MainScreenFixture.h"

#include "menus/MyMenuContainer.h"
#include "menus/PresetView.h"
#include "app/MainToolColumn.h"
#include "pen/MyControls.h"
#include "pen/pages/DynamicInputRow.h"
#include "pen/pages/DynamicPenControl.h"
#include "pen/pages/PhoneColourBar.h"
#include "modes/ModeControls.h"
#include "paint/replay/PaintDocumentStore.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/Font.h"

#include <QFontMetricsF>
#include "platform/Window.h"

#include <QImage>
#include <algorithm>
#include <optional>
#include <typeinfo>
#include <sstream>

namespace rodozidi::test {
namespace {

struct Placed {
    std::string name;
    Rect onScreen;
    const View* view;
};

std::string describe(const View& v)
{
    std::ostringstream out;
    out << typeid(v).name() << " tag " << v.tag << " in " << (v.superview() ? typeid(*v.superview()).name() : "-");
    return out.str();
}

// Visible, touchable controls: hidden or faded ancestors hide them, as they
// do from touches; a clipping ancestor keeps only the part inside it, and
// a control clipped away entirely is out of sight and reach.
void collect(const View& view, bool visible, std::vector<Placed>& out, std::optional<Rect> clip = std::nullopt)
{
    const bool shown = visible && !view.isHidden() && view.alpha() >= 0.01 && view.userInteractionEnabled;
    if (!shown)
        return;
    const Rect onScreen = view.convertRect(view.bounds(), nullptr);
    // The phone's colour bar takes its touches itself, on each of its dots.
    if (const auto* bar = dynamic_cast<const PhoneColourBar*>(&view)) {
        for (int i = 0; i < bar->dotCount(); ++i) {
            const Point at = bar->colsPos()[size_t(i)];
            const Rect dot = view.convertRect({ at.x - 15, at.y - 15, 30, 30 }, nullptr);
            out.push_back({ describe(view) + " dot " + std::to_string(i), clip ? dot.intersection(*clip) : dot, &view });
        }
        return;
    }
    const auto* control = dynamic_cast<const Control*>(&view);
    if (control && control->isEnabled()) {
        const Rect seen = clip ? onScreen.intersection(*clip) : onScreen;
        if (seen.width() > 1 && seen.height() > 1)
            out.push_back({ describe(view), seen, &view });
        return;
    }
    if (view.clipsToBounds())
        clip = clip ? clip->intersection(onScreen) : onScreen;
    for (const auto& sub : view.subviews())
        collect(*sub, true, out, clip);
}

// Pictures a person sees (the pen sliders' icons and the like).
void collectPictures(const View& view, std::vector<Placed>& out)
{
    if (view.isHidden() || view.alpha() < 0.01)
        return;
    if (dynamic_cast<const ImageView*>(&view))
        out.push_back({ describe(view), view.convertRect(view.bounds(), nullptr), &view });
    for (const auto& sub : view.subviews())
        collectPictures(*sub, out);
}

// Texts a person reads on the pen panel (the group's name and orbifold).
void collectTexts(const View& view, std::vector<Placed>& out)
{
    if (view.isHidden() || view.alpha() < 0.01 || dynamic_cast<const Control*>(&view))
        return;
    if (const auto* label = dynamic_cast<const Label*>(&view); label && !label->text().empty()) {
        // Where the text itself stands, not the label's whole width.
        const Rect f = view.bounds();
        const double textWidth = QFontMetricsF(label->font().qfont()).horizontalAdvance(QString::fromStdString(label->text()));
        const Rect text { f.minX(), f.minY(), std::min(f.width(), textWidth), f.height() };
        out.push_back({ describe(view) + " \"" + label->text() + "\"", view.convertRect(text, nullptr), &view });
    }
    for (const auto& sub : view.subviews())
        collectTexts(*sub, out);
}

bool overlap(const Rect& a, const Rect& b)
{
    // Frames that only touch, or meet by less than a point, do not count.
    const double w = std::min(a.maxX(), b.maxX()) - std::max(a.minX(), b.minX());
    const double h = std::min(a.maxY(), b.maxY()) - std::max(a.minY(), b.minY());
    return w > 1 && h > 1;
}

bool covers(const Rect& outer, const Rect& inner)
{
    return inner.minX() >= outer.minX() - 1 && inner.minY() >= outer.minY() - 1 && inner.maxX() <= outer.maxX() + 1
        && inner.maxY() <= outer.maxY() + 1;
}

// An open panel lies over the controls below it: those wholly under it are
// out of reach until it closes and drop out; one it covers only in part
// would show a piece that does not answer, and is kept so that it fails.
void dropCovered(const View& panel, const char* what, std::vector<Placed>& controls)
{
    const Rect area = panel.convertRect(panel.bounds(), nullptr);
    std::erase_if(controls, [&](const Placed& p) { return !p.view->isDescendantOf(&panel) && covers(area, p.onScreen); });
    for (const Placed& p : controls) {
        if (!p.view->isDescendantOf(&panel) && !panel.isDescendantOf(p.view)) {
            EXPECT_FALSE(overlap(area, p.onScreen)) << p.name << " at " << p.onScreen.minX() << "," << p.onScreen.minY()
                                                    << " " << p.onScreen.width() << "x" << p.onScreen.height() << " is partly under the open " << what << " at "
                                                    << area.minX() << "," << area.minY() << " " << area.width() << "x" << area.height();
        }
    }
}

class MainScreenOverlapTest : public MainScreenTest {
protected:
    void expectClear(AppLauncher& a, const std::string& shotName)
    {
        // Drawn once: some texts are made when their panel first draws.
        a.window().renderFrame();
        std::vector<Placed> controls;
        collect(*a.window().rootView(), true, controls);
        ASSERT_GT(controls.size(), 8u);
        if (c().presetViewShowing) {
            dropCovered(*c().presetView, "presets panel", controls);
            // Nor does a picture peek out from under it.
            std::vector<Placed> pictures;
            collectPictures(*a.window().rootView(), pictures);
            dropCovered(*c().presetView, "presets panel", pictures);
        }
        if (auto* menu = c().menuContainer.get(); menu && menu->isDescendantOf(&*a.window().rootView()) && showing(menu))
            dropCovered(*menu, "tool menu", controls);
        if (View* column = c().toolColumn->columnView(); column && c().proActive && !c().iPhone) {
            dropCovered(*column, "tool column", controls);
            // Nor does a control touch the open column beside the panel: two
            // points apart at least. (The upright screen's row of 45-point
            // buttons stands on the column with its icons well clear.)
            const Rect edge = column->convertRect(column->bounds(), nullptr).insetBy(-3, -3);
            for (const Placed& p : controls) {
                if (!c().portrait && !p.view->isDescendantOf(column)) {
                    EXPECT_FALSE(overlap(edge, p.onScreen)) << p.name << " at " << p.onScreen.minX() << ","
                                                           << p.onScreen.minY() << " touches the tool column";
                }
            }
        }
        for (const auto* box : { &c().uiBox, &c().switchBox })
            if (auto b = box->lock(); b && showing(b.get()))
                dropCovered(*b, "side box", controls);
        if (auto panel = c().controlsPanel.lock()) {
            std::vector<Placed> texts;
            collectTexts(*panel, texts);
            for (const Placed& t : texts)
                for (const Placed& p : controls)
                    EXPECT_FALSE(overlap(t.onScreen, p.onScreen))
                        << t.name << " at " << t.onScreen.minX() << "," << t.onScreen.minY() << " lies under " << p.name
                        << " at " << p.onScreen.minX() << "," << p.onScreen.minY();
        }
        const Size screen = a.window().size();
        const Rect inside { -1, -1, screen.width + 2, screen.height + 2 };
        // A control moved wholly off the screen is put away, out of sight
        // and reach (the phone's solid rows beside the group box); one
        // partly off is a fault.
        std::erase_if(controls, [&](const Placed& p) { return !p.onScreen.intersects({ { 0, 0 }, screen }); });
        for (std::size_t i = 0; i < controls.size(); ++i) {
            const Rect& r = controls[i].onScreen;
            EXPECT_TRUE(r.minX() >= inside.minX() && r.minY() >= inside.minY() && r.maxX() <= inside.maxX() && r.maxY() <= inside.maxY()) << controls[i].name << " at " << r.minX() << "," << r.minY() << " "
                                            << r.width() << "x" << r.height();
            for (std::size_t j = i + 1; j < controls.size(); ++j)
                EXPECT_FALSE(overlap(r, controls[j].onScreen))
                    << controls[i].name << " at " << r.minX() << "," << r.minY() << " " << r.width() << "x" << r.height()
                    << " overlaps " << controls[j].name << " at " << controls[j].onScreen.minX() << ","
                    << controls[j].onScreen.minY() << " " << controls[j].onScreen.width() << "x"
                    << controls[j].onScreen.height();
        }
        EXPECT_TRUE(a.window().renderFrame().save(QString::fromStdString(mainScreenshot(shotName))));
    }

    void tap(const std::shared_ptr<View>& v)
    {
        ASSERT_TRUE(v);
        ASSERT_TRUE(showing(v.get())) << "tapped while not showing";
        TouchScript script(app->window());
        script.tap(v->convertRect(v->bounds(), nullptr).center());
        app->store().waitUntilIdle();
        advance(1);
    }
};

// Manual: the size follows the manual input, chosen on the menu's pen tab,
// which stays open with the manual slider shown.
// Solid: the solid button of the open group box tapped, turning it on or off.
enum class Open { Rosette, Presets, Tools, Menu, GroupBox, UiBox, Manual, Solid };

struct OrientationCase {
    const char* name;
    Size window;
    bool rosette;
    // The presets panel opened in landscape, before the turn.
    bool presetsOpen { false };
    bool phone { false };
    // Opened by taps after the turn, in order.
    std::vector<Open> open {};
    // The group's name and orbifold shown on the panel.
    bool names { false };
};

class ControlsStandClear : public MainScreenOverlapTest, public ::testing::WithParamInterface<OrientationCase> {};

TEST_P(ControlsStandClear, NoControlCoversAnother)
{
    const OrientationCase& d = GetParam();
    const auto layout = d.phone ? AppLauncher::Layout::Phone : AppLauncher::Layout::Tablet;
    AppLauncher& a = launchAndSettle(AppLauncher::canvasFor(layout), layout);
    advance(6.5); // the welcome texts are gone
    if (d.presetsOpen) {
        tap(c().presetViewButton);
        ASSERT_TRUE(c().presetViewShowing);
    }
    if (!d.phone && d.window.height > d.window.width) {
        a.window().resize(int(d.window.width), int(d.window.height));
        advance(1.5);
        ASSERT_TRUE(c().portrait);
    }
    if (d.rosette) {
        if (d.phone)
            tap(c().symBut.lock());
        tap(c().rosetteSwitch.lock());
        advance(ModeControls::kRosetteSwapDuration + 0.2);
        ASSERT_TRUE(c().modeControls->rosetteOn());
    }
    if (d.names) {
        c().myControls->showNames = true;
        c().myControls->triggerRedraw();
        advance(0.1);
    }
    for (Open step : d.open) {
        switch (step) {
        case Open::Tools:
            // The phone starts with its tool panel shown.
            if (!c().proActive)
                tap(d.phone ? c().bulbBut.lock() : c().proButton.lock());
            ASSERT_TRUE(c().proActive);
            break;
        case Open::Menu:
            tap(d.phone ? c().colorBut.lock() : c().colorSwitch.lock());
            ASSERT_TRUE(c().menuContainer->isDescendantOf(&*a.window().rootView()) && showing(c().menuContainer.get()))
                << "the colour menu opened";
            break;
        case Open::GroupBox: tap(c().symBut.lock()); break;
        case Open::UiBox: tap(c().controlsBut.lock()); break;
        case Open::Solid: {
            const bool was = c().sphereActive;
            tap(c().toolColumn->buttons().sphere);
            app->store().waitUntilIdle();
            advance(1);
            ASSERT_NE(c().sphereActive, was);
            break;
        }
        case Open::Manual: {
            MyMenuContainer& menu = *c().menuContainer;
            tap(menu.tabButton(MenuTabPen));
            ASSERT_EQ(menu.currentActive, MenuTabPen);
            DynamicPenControl& pen = *c().dynamicPenControl;
            tap(pen.propertyButton(DynamicPropertySize));
            tap(pen.row().inputButton(DynamicInputManual));
            ASSERT_EQ(pen.settings().sizetype, DynamicInputManual);
            ASSERT_TRUE(showing(pen.manualSliderContainer().get())) << "the manual slider shows";
            break;
        }
        default: break;
        }
    }
    expectClear(a, std::string("layout-") + d.name + ".png");
}

INSTANTIATE_TEST_SUITE_P(Orientations, ControlsStandClear,
    ::testing::Values(OrientationCase { "landscape", { 1024, 768 }, false },
                      OrientationCase { "landscape-rosette", { 1024, 768 }, true },
                      OrientationCase { "portrait", { 768, 1024 }, false },
                      OrientationCase { "portrait-rosette", { 768, 1024 }, true },
                      OrientationCase { "landscape-presets", { 1024, 768 }, false, true },
                      OrientationCase { "portrait-presets-turned", { 768, 1024 }, false, true },
                      OrientationCase { "landscape-tools", { 1024, 768 }, false, false, false, { Open::Tools } },
                      OrientationCase { "portrait-tools", { 768, 1024 }, false, false, false, { Open::Tools } },
                      OrientationCase { "landscape-menu", { 1024, 768 }, false, false, false, { Open::Menu } },
                      OrientationCase { "portrait-menu", { 768, 1024 }, false, false, false, { Open::Menu } },
                      OrientationCase { "landscape-tools-menu", { 1024, 768 }, false, false, false, { Open::Tools, Open::Menu } },
                      OrientationCase { "portrait-tools-menu", { 768, 1024 }, false, false, false, { Open::Tools, Open::Menu } },
                      OrientationCase { "landscape-names", { 1024, 768 }, false, false, false, {}, true },
                      OrientationCase { "portrait-names", { 768, 1024 }, false, false, false, {}, true },
                      OrientationCase { "landscape-tools-names", { 1024, 768 }, false, false, false, { Open::Tools }, true },
                      OrientationCase { "portrait-tools-names", { 768, 1024 }, false, false, false, { Open::Tools }, true },
                      OrientationCase { "phone", { 320, 667 }, false, false, true },
                      OrientationCase { "phone-groups", { 320, 667 }, false, false, true, { Open::GroupBox } },
                      OrientationCase { "phone-rosette", { 320, 667 }, true, false, true },
                      OrientationCase { "phone-settings", { 320, 667 }, false, false, true, { Open::UiBox } },
                      OrientationCase { "phone-menu", { 320, 667 }, false, false, true, { Open::Menu } },
                      OrientationCase { "phone-tools", { 320, 667 }, false, false, true, { Open::Tools } },
                      OrientationCase { "phone-tools-groups", { 320, 667 }, false, false, true, { Open::Tools, Open::GroupBox } },
                      OrientationCase { "phone-tools-settings", { 320, 667 }, false, false, true, { Open::Tools, Open::UiBox } },
                      OrientationCase { "phone-tools-menu", { 320, 667 }, false, false, true, { Open::Tools, Open::Menu } },
                      OrientationCase { "phone-menu-manual", { 320, 667 }, false, false, true, { Open::Menu, Open::Manual } },
                      OrientationCase { "phone-solid-groups", { 320, 667 }, false, false, true, { Open::GroupBox, Open::Solid } },
                      OrientationCase { "phone-solid", { 320, 667 }, false, false, true, { Open::GroupBox, Open::Solid, Open::GroupBox } },
                      OrientationCase { "phone-solid-off-groups", { 320, 667 }, false, false, true, { Open::GroupBox, Open::Solid, Open::Solid } },
                      OrientationCase { "landscape-menu-manual", { 1024, 768 }, false, false, false, { Open::Menu, Open::Manual } },
                      OrientationCase { "portrait-menu-manual", { 768, 1024 }, false, false, false, { Open::Menu, Open::Manual } }),
    [](const auto& info) {
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

} // namespace
} // namespace rodozidi::test
