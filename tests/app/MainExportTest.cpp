// The export button on the running main screen: a tap opens the export menu
// (the phone's without the layer entry), the layer entry opens the layer
// panel, and a stroke under way keeps the menu shut.
#include "MainScreenFixture.h"

#include "app/MainExport.h"
#include "export/ExportPanels.h"
#include "export/LayerExportPanel.h"
#include "paint/render/PaintViewEngine.h"
#include "platform/Button.h"
#include "platform/LocalizedStrings.h"
#include "platform/PresentationOverlay.h"
#include "platform/Window.h"

#include <QImage>

#include <functional>

namespace rodozidi::test {
namespace {

// The buttons of the overlays on screen (the open menus), by title.
std::vector<std::shared_ptr<Button>> menuButtons(View& root)
{
    std::vector<std::shared_ptr<Button>> buttons;
    for (const auto& top : root.subviews()) {
        // A hidden overlay counts as closed even while it is still a subview of the root, so the
        // tests can check for an empty result without caring whether a closed menu is removed or
        // just hidden.
        if (!dynamic_cast<PresentationOverlay*>(top.get()) || top->isHidden())
            continue;
        visit(*top, [&](View& v) {
            // Buttons without a title are left out, since the tests tell menu entries apart by
            // title alone. The static cast on the next line is sound because the dynamic cast has
            // already proved the type.
            if (auto* b = dynamic_cast<Button*>(&v); b && !b->currentTitle().empty())
                buttons.push_back(std::static_pointer_cast<Button>(b->shared_from_this()));
        });
    }
    return buttons;
}

// Keeps the order of the buttons, so a comparison with an expected list checks the sequence of
// entries as well as their presence.
std::vector<std::string> titles(const std::vector<std::shared_ptr<Button>>& buttons)
{
    std::vector<std::string> out;
    for (const auto& b : buttons)
        out.push_back(b->currentTitle());
    return out;
}

class MainExportTest : public MainScreenTest {
protected:
    // Dereferences the running app, so a test has to launch before it calls this or tapExport.
    View& root() { return *app->window().rootView(); }
    void tapExport(TouchScript& script)
    {
        // The assertion below leaves just this helper when the button is gone; the calling test
        // runs on and fails at its own checks.
        auto button = c().ExportButton.lock();
        ASSERT_TRUE(button) << "no export button";
        script.tap(centreOnScreen(*button));
        // The menu is read right after this helper returns, so the clock is moved on here to give
        // it time to appear.
        advance(0.5);
    }
};

TEST_F(MainExportTest, TheExportButtonOpensTheMenuOfTheLayout)
{
    struct Case {
        const char* name;
        Size window;
        AppLauncher::Layout layout;
        // The tablet's popover shows no cancel button: a tap outside cancels.
        std::vector<const char*> keys;
    };
    // The keys stand in the order in which the buttons are met on screen. The two lists differ in
    // two places: the phone lacks ExportLayers and ends with cancel.
    const Case cases[] = {
        { "tablet",
          { 1024, 768 },
          AppLauncher::Layout::Tablet,
          { "Otherpublish", "OtherpublishTile", "ExportTileRawAir", "ExportLayers", "ExportPrefs", "ExportTileMorvane",
            "SaveLoad" } },
        { "phone",
          { 320, 667 },
          AppLauncher::Layout::Phone,
          { "Otherpublish", "OtherpublishTile", "ExportTileRawAir", "ExportPrefs", "ExportTileMorvane", "SaveLoad",
            "cancel" } },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        launchAndSettle(k.window, k.layout);
        ASSERT_TRUE(c().exportParts);
        // Without this check a menu already open after the launch could pass for one opened by the
        // tap.
        EXPECT_TRUE(menuButtons(root()).empty());
        TouchScript script(app->window());
        if (c().ExportButton.lock()) {
            tapExport(script);
        } else {
            // The phone layout has no export button of its own; its tool bar's hook opens the sheet.
            EXPECT_EQ(k.layout, AppLauncher::Layout::Phone);
            c().exportParts->takePictureiPhone(c().iPhoneToolbar.lock());
            advance(0.5);
        }
        // Expected titles go through the same localization as the buttons, so the test holds in
        // whatever language the strings are loaded.
        std::vector<std::string> expected;
        for (const char* key : k.keys)
            expected.push_back(localized(key));
        EXPECT_EQ(titles(menuButtons(root())), expected);
        const QImage shot = app->window().renderFrame();
        const std::string name = std::string("main-export-menu-") + k.name + ".png";
        EXPECT_TRUE(shot.save(QString::fromStdString(mainScreenshot(name))));
        // Ends this layout's app before the next round launches another; the script made in this
        // round refers to its window and is not used again.
        app.reset();
    }
}

TEST_F(MainExportTest, TheLayerEntryOpensTheLayerPanel)
{
    launchAndSettle();
    TouchScript script(app->window());
    tapExport(script);
    std::shared_ptr<Button> layers;
    // The pointer stays null when no title matches, which the assertion after the loop turns into
    // a clear failure instead of a null dereference at the tap.
    for (const auto& b : menuButtons(root()))
        if (b->currentTitle() == localized("ExportLayers"))
            layers = b;
    ASSERT_TRUE(layers);
    script.tap(centreOnScreen(*layers));
    advance(1.0);
    // Other overlays may have titled buttons of their own now, so the check looks for one entry of
    // the export menu instead of asking for an empty list.
    for (const std::string& title : titles(menuButtons(root())))
        EXPECT_NE(title, localized("ExportTileRawAir")) << "the menu has closed";
    const auto& panel = c().exportParts->panels().expLayers();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->isOpen());
    EXPECT_TRUE(app->window().renderFrame().save(QString::fromStdString(mainScreenshot("main-export-layers.png"))));
}

TEST_F(MainExportTest, AStrokeUnderWayKeepsTheMenuShut)
{
    AppLauncher& a = launchAndSettle();
    TouchScript script(a.window());
    script.fingerDown(1, { 500, 380 });
    // Four moves lead from 520,390 to 580,420, the point where the finger is lifted later, so the
    // stroke ends without a jump.
    for (int i = 1; i <= 4; ++i) {
        advance(0.016);
        script.fingerMove(1, { 500.0 + 20 * i, 380.0 + 10 * i });
    }
    // The test proves nothing unless a stroke is really running when the button fires, so it stops
    // here otherwise.
    ASSERT_TRUE(a.paintView().properties().inStroke);
    // A second finger on the button while the first still draws.
    auto button = c().ExportButton.lock();
    ASSERT_TRUE(button);
    // Fires the button's action directly, which leaves finger 1 down and the stroke unbroken.
    button->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    advance(0.5);
    EXPECT_TRUE(menuButtons(root()).empty());
    script.fingerUp(1, { 580, 420 });
    advance(0.2);
    ASSERT_FALSE(a.paintView().properties().inStroke);
    // The same button now has to work, which shows that the stroke was what held the menu back and
    // not a dead button.
    tapExport(script);
    EXPECT_FALSE(menuButtons(root()).empty()) << "the stroke's end lets the menu open";
}

} // namespace
} // namespace rodozidi::test
