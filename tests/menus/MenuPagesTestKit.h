// Helpers of the menu page tests: a recording paint view port, recording
// masters of the three pages, the user defaults in memory, touches delivered
// to a page at points of its own, and screenshots under the build folder.
#pragma once

#include "menus/BackgroundController.h"
#include "menus/EffectsController.h"
#include "menus/MenuPagesPaintPort.h"
#include "menus/ToolController.h"
#include "platform/Event.h"
#include "platform/Image.h"
#include "platform/LocalizedStrings.h"
#include "platform/Paths.h"
#include "platform/Touch.h"
#include "platform/UserDefaults.h"
#include "platform/View.h"
#include "platform/ViewRenderer.h"
#include "platform/core/Clock.h"
#include "support/PlatformTestSupport.h"
#include "support/ViewTouches.h"

#include <QImage>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace rodozidi::test {

// Stands in for the screens that own the menu pages, so a test can drive a page and read back what
// it asked for. The paint port and the masters hold plain public values: getters return what the
// test put in, setters overwrite or append, and commands are counted or listed. The fixture owns
// one paint port, and its SetUp points the bundle, the defaults and the caption language at known
// values before the test body runs.
class RecordingPagePaintPort : public MenuPagesPaintPort {
public:
    PaintViewProperties props;
    double engineShear { 0 }, engineSqueeze { 0 };
    int relayouts { 0 };
    int geometryChanges { 0 };
    int designModeCalls { 0 };
    // createFilm as each overlay redraw saw it.
    std::vector<bool> annotationFilm;
    // Clock::current() time of each relayout() call, appended in the same call that raises
    // relayouts, so a test can check when a relayout came as well as how many.
    std::vector<double> relayoutTimes;

    // Hands out props itself, so what a page writes through the port is what the test reads and
    // what redrawAnnotations() samples.
    PaintViewProperties& properties() override { return props; }
    void relayout() override
    {
        ++relayouts;
        relayoutTimes.push_back(Clock::current().now());
    }
    void redrawAnnotations() override { annotationFilm.push_back(props.createFilm); }
    double shear() const override { return engineShear; }
    double squeeze() const override { return engineSqueeze; }
    void setShear(double v) override { engineShear = v; }
    void setSqueeze(double v) override { engineSqueeze = v; }
    void geometryChanged() override { ++geometryChanges; }
    void setDesignMode() override { ++designModeCalls; }
};

class RecordingToolMaster : public ToolControllerMaster {
public:
    bool phone { false };
    double pendingShear { 0 }, pendingSqueeze { 0 };
    // One list for the three commands, so their order relative to each other can be checked.
    std::vector<std::string> calls;
    // Not owned; stays null until a test points it at its own controls.
    MyControls* controls { nullptr };

    bool iPhone() const override { return phone; }
    double shear() const override { return pendingShear; }
    double squeeze() const override { return pendingSqueeze; }
    void setShear(double v) override { pendingShear = v; }
    void setSqueeze(double v) override { pendingSqueeze = v; }
    MyControls* myControls() override { return controls; }
    void replay() override { calls.push_back("replay"); }
    void switchToDesignMode() override { calls.push_back("switchToDesignMode"); }
    void switchFromDesignMode() override { calls.push_back("switchFromDesignMode"); }
};

class RecordingEffectsMaster : public EffectsControllerMaster {
public:
    bool phone { false };
    int orientation { 3 };
    int themeResets { 0 };
    bool iPhone() const override { return phone; }
    int interfaceOrientation() const override { return orientation; }
    void resettheme() override { ++themeResets; }
};

class RecordingBackgroundMaster : public BackgroundControllerMaster {
public:
    std::vector<Color> backColors;
    std::vector<int> textures;
    int themeResets { 0 };
    void setBackColor(const Color& c) override { backColors.push_back(c); }
    void setBackTexture(int code) override { textures.push_back(code); }
    void resettheme() override { ++themeResets; }
};

class MenuPagesTest : public VirtualTimeTest, protected ViewTouches {
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        Paths::setBundleFolder(RODOZIDI_TEST_BUNDLE);
        // A new store per test, so nothing saved by one test is read by the next; the fixture
        // keeps a pointer to the same store that becomes the standard one.
        defaults = std::make_shared<MemoryUserDefaults>();
        UserDefaults::installStandard(defaults);
        LocalizedStrings::setLanguage("en");
    }

    static std::filesystem::path screenshotFolder()
    {
        // The folder lies beside the bundle: a bundle at build/app gives build/screenshots/menus.
        const auto dir = std::filesystem::path(RODOZIDI_TEST_BUNDLE).parent_path() / "screenshots" / "menus";
        std::filesystem::create_directories(dir);
        return dir;
    }
    static void saveShot(const QImage& image, const std::string& name)
    {
        // ASSERT returns from saveShot alone, so after a failed save the calling test is marked
        // failed but goes on.
        ASSERT_TRUE(image.save(QString::fromStdString((screenshotFolder() / name).string())));
    }

    std::shared_ptr<MemoryUserDefaults> defaults;
    RecordingPagePaintPort paint;
};

} // namespace rodozidi::test
