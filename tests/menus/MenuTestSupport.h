// Shared by the menu tests: a virtual-time fixture with the built bundle, the
// screenshot folder, and a recording stand-in for the main screen.
#pragma once

#include "menus/PresetHost.h"
#include "paint/PaintViewProperties.h"
#include "pen/DynamicPen.h"
#include "pen/MyControls.h"
#include "platform/Bundle.h"
#include "platform/Paths.h"
#include "platform/Slider.h"
#include "support/PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace rodozidi::test {

// Gives menu tests a fixture over the built bundle and a preset host that needs no main screen.
// RecordingPresetHost returns pointers to its own pen, dynamic pen, sliders and view, so code
// under test changes real state that the test reads back, while commands with no state here leave
// a line in the log. Those pointers are valid as long as the host lives.
inline std::filesystem::path menuScreenshotFolder()
{
    const auto dir = std::filesystem::path(RODOZIDI_TEST_BUNDLE).parent_path() / "screenshots" / "menus";
    std::filesystem::create_directories(dir);
    return dir;
}

inline void saveMenuScreenshot(const QImage& image, const std::string& name)
{
    // An assertion in a helper leaves the helper, not the test: the test fails but runs on.
    ASSERT_TRUE(image.save(QString::fromStdString((menuScreenshotFolder() / name).string()))) << name;
}

class MenuTest : public VirtualTimeTest {
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        Paths::setBundleFolder(RODOZIDI_TEST_BUNDLE);
        Bundle::reset();
    }
};

// The main screen as the presets panel sees it: real pen state, dynamic pen,
// sliders and relief values; every command is written to `log`.
class RecordingPresetHost : public PresetHost {
public:
    RecordingPresetHost()
    {
        // penSlider() looks kinds up with operator[], which would add an empty entry and return
        // null for a kind left out here.
        for (PenSliderKind kind : { PenSliderKind::Saturation, PenSliderKind::Darkness, PenSliderKind::Blur,
                                    PenSliderKind::Alpha, PenSliderKind::Size })
            sliders[kind] = std::make_shared<Slider>(Rect { 0, 0, 100, 20 });
    }

    MyControls* penState() override { return &pen; }
    DynamicPen* dynamicPen() override { return &dynamic; }
    Slider* penSlider(PenSliderKind kind) override { return sliders[kind].get(); }
    void movePenSlider(PenSliderKind kind, float value) override
    {
        // The line is written before the move, so it precedes anything the move logs. The value is
        // cut to four characters: 0.25 becomes 0.250000 and is logged as "blur 0.25", 12.5 as
        // "size 12.5".
        log.push_back(std::string(name(kind)) + " " + std::to_string(value).substr(0, 4));
        setPenSliderAndPen(*this, kind, value);
    }
    void penSlidersMoved() override { log.push_back("sliders shown"); }
    void eraseModeOff() override { log.push_back("erase off"); }
    void colorChanged() override { log.push_back("colour changed"); }
    void noBrush() override { log.push_back("noBrush"); }
    void hardbrush1() override { log.push_back("hardbrush1"); }
    void hardbrush2() override { log.push_back("hardbrush2"); }
    void hardbrush3() override { log.push_back("hardbrush3"); }
    // Set by a test to play a blocked paint view.
    bool paintViewBlocked() const override { return blocked; }
    PaintViewProperties* paintViewProperties() override { return &view; }
    void effectsAdaptToData() override { log.push_back("effects shown"); }
    void setBackTexture(int paper) override { log.push_back("paper " + std::to_string(paper)); }
    void showDynamicProperty(int property) override { log.push_back("show property " + std::to_string(property)); }
    void pressDynamicProperty(int property) override { log.push_back("press property " + std::to_string(property)); }
    void refreshColorMenuPenControls() override { log.push_back("colour menu read"); }

    float slider(PenSliderKind kind) { return sliders[kind]->value(); }

    static const char* name(PenSliderKind kind)
    {
        switch (kind) {
        case PenSliderKind::Saturation: return "sat";
        case PenSliderKind::Darkness: return "dark";
        case PenSliderKind::Blur: return "blur";
        case PenSliderKind::Alpha: return "alpha";
        case PenSliderKind::Size: return "size";
        }
        // Reached only by a value outside the enumerators; with no default label in the switch, a
        // compiler can warn when a kind is added.
        return "?";
    }

    MyControls pen;
    DynamicPen dynamic;
    PaintViewProperties view;
    std::map<PenSliderKind, std::shared_ptr<Slider>> sliders;
    bool blocked { false };
    // Commands in call order, all kinds in one list, so a test can compare the whole sequence.
    std::vector<std::string> log;
};

} // namespace rodozidi::test
