// The main screen's layouts used as a person uses them, through real input:
// the tablet's eraser and help button, and the phone's boxes, tool panel,
// colour and tool menus and its picture button.
#include "MainScreenFixture.h"

#include "app/MainToolColumn.h"
#include "app/MainViewStartup.h"
#include "app/SideBoxes.h"
#include "menus/MyMenuContainer.h"
#include "modes/ModeControls.h"
#include "paint/render/PaintViewEngine.h"
#include "paint/replay/PaintDocumentStore.h"
#include "platform/Button.h"
#include "platform/Window.h"

#include <QImage>

namespace rodozidi::test {
namespace {

Point screenCenter(const View& v) { return v.convertRect(v.bounds(), nullptr).center(); }

class MainScreenLayouts : public MainScreenTest {
protected:
    void tap(const View& v)
    {
        TouchScript script(app->window());
        script.tap(screenCenter(v));
        advance(0.6);
    }
    void shot(const std::string& name) { app->window().renderFrame().save(QString::fromStdString(mainScreenshot(name))); }
};

TEST_F(MainScreenLayouts, PhoneExplore)
{
    launchAndSettle({ 320, 667 }, AppLauncher::Layout::Phone);
    advance(6.5);
    shot("explore-phone.png");
    tap(*c().symBut.lock());
    shot("explore-phone-groups.png");
    tap(*c().symBut.lock());
    tap(*c().controlsBut.lock());
    shot("explore-phone-ui.png");
    tap(*c().controlsBut.lock());
    tap(*c().bulbBut.lock());
    advance(1);
    shot("explore-phone-tools.png");
    tap(*c().symBut.lock());
    shot("explore-phone-tools-groups.png");
    tap(*c().symBut.lock());
    tap(*c().controlsBut.lock());
    shot("explore-phone-tools-ui.png");
    tap(*c().controlsBut.lock());
    tap(*c().colorBut.lock());
    shot("explore-phone-tools-colours.png");
    tap(*c().colorBut.lock());
    tap(*c().ExportButton.lock());
    shot("explore-phone-export.png");
}

TEST_F(MainScreenLayouts, PhoneExploreModes)
{
    launchAndSettle({ 320, 667 }, AppLauncher::Layout::Phone);
    advance(6.5);
    tap(*c().bulbBut.lock());
    advance(1);
    tap(*c().symBut.lock());
    tap(*c().toolColumn->buttons().hyperbolic);
    app->store().waitUntilIdle();
    advance(2);
    tap(*c().symBut.lock());
    TouchScript script(app->window());
    fingerStroke(script, { 60, 100 }, { 300, 560 }, 20);
    fingerStroke(script, { 300, 100 }, { 60, 560 }, 20);
    fingerStroke(script, { 160, 60 }, { 160, 600 }, 20);
    app->store().waitUntilIdle();
    advance(1);
    shot("explore-phone-hyperbolic.png");
    tap(*c().symBut.lock());
    tap(*c().toolColumn->buttons().hyperbolic);
    app->store().waitUntilIdle();
    advance(2);
    tap(*c().symBut.lock());
    tap(*c().rosetteSwitch.lock());
    app->store().waitUntilIdle();
    advance(2);
    shot("explore-phone-rosette.png");
    tap(*c().colorBut.lock());
    shot("explore-phone-tab-colour.png");
    c().menuContainer->switchToPen();
    advance(1);
    shot("explore-phone-tab-pen.png");
    c().menuContainer->switchToBack();
    advance(1);
    shot("explore-phone-tab-back.png");
    c().menuContainer->switchToEffects();
    advance(1);
    shot("explore-phone-tab-effects.png");
    c().menuContainer->switchToTools();
    advance(1);
    shot("explore-phone-tab-tools.png");
    c().menuContainer->switchToBrush();
    advance(1);
    shot("explore-phone-tab-brush.png");
}

} // namespace
} // namespace rodozidi::test
