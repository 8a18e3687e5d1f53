// Shared pieces of the hint tests: a recording main screen in a window of
// the device's canvas, the built bundle, user defaults in memory, and where
// screenshots go.
#pragma once

#include "help/HintBubbles.h"
#include "help/HintHost.h"
#include "platform/Bundle.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/LocalizedStrings.h"
#include "platform/Paths.h"
#include "platform/UserDefaults.h"
#include "platform/View.h"
#include "platform/Window.h"
#include "support/PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rodozidi::test {

// Answers the bubbles as the main screen would and writes down what they asked.
class RecordingHintHost final : public HintHost {
public:
    View* root { nullptr };
    bool isPortrait { false }, pro { false };
    int strokes { 0 };
    std::vector<std::string> calls;

    View* rootView() override { return root; }
    bool portrait() const override { return isPortrait; }
    bool proActive() const override { return pro; }
    int numbStrokes() const override { return strokes; }
    void showPro() override { calls.push_back("showPro"); }
    void glow() override { calls.push_back("glow"); }
    void gotoVers2Tips() override { calls.push_back("gotoVers2Tips"); }
    void gotoZRQ() override { calls.push_back("gotoZRQ"); }
    void gotoWebZorbit() override { calls.push_back("gotoWebZorbit"); }
    void gotoWebInsta() override { calls.push_back("gotoWebInsta"); }
    // Controls placed by the test, in window points; the others are not on screen.
    std::map<HelpControl, Rect> frames;
    std::optional<Rect> controlFrame(HelpControl control) override
    {
        const auto it = frames.find(control);
        return it == frames.end() ? std::nullopt : std::optional<Rect>(it->second);
    }
    // The makers' grey button, as far as a tap needs it: 10 lower, 20 shorter.
    std::shared_ptr<Button> createButton(const std::string& title, const Rect& at, View& parent) override
    {
        auto button = Button::create(ButtonType::Custom);
        button->setTitle(title, ControlState::Normal);
        button->setFrame({ at.origin.x, at.origin.y + 10, at.size.width, at.size.height - 20 });
        button->setBackgroundColor(Color::grey(0.3f));
        parent.addSubview(button);
        return button;
    }
};

// A window of the device's canvas on a virtual clock, the built bundle, fresh
// user defaults, and the bubbles over the window's root view.
class HintTest : public VirtualTimeTest {
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        ensureGuiApp();
        Paths::setBundleFolder(RODOZIDI_TEST_BUNDLE);
        Bundle::reset();
        LocalizedStrings::setLanguage("en");
        UserDefaults::installStandard(defaults);
    }
    void TearDown() override
    {
        bubbles.reset();
        script.reset();
        window.reset();
        UserDefaults::installStandard(nullptr);
        VirtualTimeTest::TearDown();
    }
    void make(HintDevice device, bool portrait = false)
    {
        bubbles.reset();
        script.reset();
        const bool phone = !device.iPad;
        const Size canvas = phone ? Size { 320, 667 } : Size { 1024, 768 };
        window = std::make_unique<Window>(canvas, !phone);
        // A window taller than wide turns the tablet's root view to portrait.
        if (portrait)
            window->resize(static_cast<int>(canvas.height), static_cast<int>(canvas.width));
        else
            window->resize(static_cast<int>(canvas.width), static_cast<int>(canvas.height));
        // A mid-grey drawing beneath, so that the bubble's edge shows.
        window->rootView()->setBackgroundColor(Color::grey(0.55f));
        host.root = window->rootView().get();
        host.isPortrait = portrait;
        script = std::make_unique<TouchScript>(*window);
        bubbles = std::make_unique<HintBubbles>(host, device);
    }
    bool flag(const char* key) const { return defaults->boolForKey(key); }
    // Past the pop-in.
    void settle() { advance(HintBubbles::kPopIn + HintBubbles::kPopSettle + 0.05); }

    std::shared_ptr<MemoryUserDefaults> defaults = std::make_shared<MemoryUserDefaults>();
    RecordingHintHost host;
    std::unique_ptr<Window> window;
    std::unique_ptr<TouchScript> script;
    std::unique_ptr<HintBubbles> bubbles;
};

inline std::filesystem::path hintShotFolder()
{
    const auto dir = std::filesystem::path(RODOZIDI_TEST_BUNDLE).parent_path() / "screenshots" / "help";
    std::filesystem::create_directories(dir);
    return dir;
}

// How many of the keys any bubble may write are set.
inline int hintKeysWritten(const UserDefaults& defaults)
{
    static const char* const keys[] = { "showedSomething", "didPinch", "didGlow", "didShowDynamicHint",
                                        "didShowVers2TipHint", "didDesign", "didPreset", "didGeometry",
                                        "didGeometryLong", "didShowZRQHint", "didShowZorbitHint",
                                        "didShowInstagramHint", "didShowVers2Hint", "didRotate" };
    int n = 0;
    for (const char* key : keys)
        n += defaults.hasKey(key);
    return n;
}

inline HintDevice tabletHints(bool zrq = false, bool zorbit = false) { return { true, zrq, zorbit }; }
inline HintDevice phoneHints(bool zrq = false, bool zorbit = false) { return { false, zrq, zorbit }; }

} // namespace rodozidi::test
