// The program on its main screen, in a scratch home with a virtual clock.
#pragma once

#include "app/AppLauncher.h"
#include "app/RodozidiViewController.h"
#include "gpu/RGBAImage.h"
#include "platform/Button.h"
#include "platform/PresentationOverlay.h"
#include "platform/View.h"
#include "ScratchHome.h"
#include "support/DocumentFakes.h"
#include "support/LogCapture.h"
#include "support/PlatformTestSupport.h"

#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

namespace rodozidi::test {

// Screenshots of the main screen go to screenshots/main in the build folder.
inline std::string mainScreenshot(const std::string& name)
{
    const auto dir = std::filesystem::path(RODOZIDI_TEST_BUNDLE).parent_path() / "screenshots" / "main";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

// The middle of a view in window points: where a person taps it.
inline Point centreOnScreen(const View& view) { return view.convertRect(view.bounds(), nullptr).center(); }

// Calls f on view and every view below it, depth first.
inline void visit(View& view, const std::function<void(View&)>& f)
{
    f(view);
    for (const auto& child : view.subviews())
        visit(*child, f);
}

// The button titled `title` in an overlay on screen (an open menu or alert), or null.
inline std::shared_ptr<Button> overlayButton(View& root, const std::string& title)
{
    std::shared_ptr<Button> found;
    for (const auto& top : root.subviews()) {
        if (!dynamic_cast<PresentationOverlay*>(top.get()) || top->isHidden())
            continue;
        visit(*top, [&](View& v) {
            if (auto* b = dynamic_cast<Button*>(&v); b && b->currentTitle() == title)
                found = std::static_pointer_cast<Button>(b->shared_from_this());
        });
    }
    return found;
}

// Whether a person can see the view: neither it nor a view above it is hidden or clear.
inline bool showing(const View* v)
{
    for (; v; v = v->superview())
        if (v->isHidden() || v->alpha() < 0.01)
            return false;
    return true;
}

// The pixels of a layer that hold any paint.
inline std::size_t litPixels(const RGBAImage& layer)
{
    std::size_t n = 0;
    for (std::size_t i = 3; i < layer.pixels.size(); i += 4)
        n += layer.pixels[i] != 0;
    return n;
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
