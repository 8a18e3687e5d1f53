// The program on its main screen, in a scratch home with a virtual clock.
#pragma once

#include "app/AppLauncher.h"
#include "app/RodozidiViewController.h"
#include "ScratchHome.h"
#include "support/DocumentFakes.h"
#include "support/LogCapture.h"
#include "support/PlatformTestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace rodozidi::test {

// Screenshots of the main screen go to screenshots/main in the build folder.
inline std::string mainScreenshot(const std::string& name)
{
    const auto dir = std::filesystem::path(RODOZIDI_TEST_BUNDLE).parent_path() / "screenshots" / "main";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

class MainScreenTest : public VirtualTimeTest {
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        enterScratchHome(home.path(), 1);
        unsetenv("RODOZIDI_DEVICE_IDENTIFIER");
    }
    void TearDown() override
    {
        app.reset();
        unsetenv("RODOZIDI_DEVICE_IDENTIFIER");
        leaveScratchHome();
        VirtualTimeTest::TearDown();
    }

    AppLauncher& launch(Size window = { 1024, 768 }, AppLauncher::Layout layout = AppLauncher::Layout::Tablet)
    {
        app = std::make_unique<AppLauncher>(layout, AppLauncher::Shell::MainScreen, window);
        return *app;
    }
    // Through the intro: the paint view takes touches.
    AppLauncher& launchAndSettle(Size window = { 1024, 768 }, AppLauncher::Layout layout = AppLauncher::Layout::Tablet)
    {
        launch(window, layout);
        advance(2.6);
        return *app;
    }
    RodozidiViewController& c() { return *app->controller(); }

    void fingerStroke(TouchScript& script, Point from, Point to, int steps = 8)
    {
        script.fingerDown(1, from);
        for (int i = 1; i <= steps; ++i) {
            advance(0.016);
            script.fingerMove(1, from + (to - from) * (double(i) / steps));
        }
        advance(0.016);
        script.fingerUp(1, to);
        advance(0.1);
    }

    LogCapture log;
    DocumentTempFolder home;
    std::unique_ptr<AppLauncher> app;
};

} // namespace rodozidi::test
