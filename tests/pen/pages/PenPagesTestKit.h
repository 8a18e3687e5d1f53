// Helpers of the pen page tests: a recording main view controller and paint
// view, the device flags in memory, touches delivered to a view at points of
// its own, and screenshots under the build folder.
#pragma once

#include "pen/PenPaintView.h"
#include "pen/pages/PenPagesMaster.h"
#include "platform/Event.h"
#include "platform/Image.h"
#include "platform/Paths.h"
#include "platform/Touch.h"
#include "platform/UserDefaults.h"
#include "platform/View.h"
#include "platform/ViewRenderer.h"
#include "support/PlatformTestSupport.h"
#include "support/ViewTouches.h"

#include <QImage>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace rodozidi::test {

class PagesFakePaintView : public PenPaintView {
public:
    int colors { 1 };
    int brush { 0 };
    float nibAngle { 0 };
    bool blocked { false };
    double scale { 1 };
    double zoom { 1 };
    std::vector<float> nibAngles;

    int numberOfColors() const override { return colors; }
    int brushType() const override { return brush; }
    float kalialpha() const override { return nibAngle; }
    void setKalialpha(float a) override
    {
        nibAngle = a;
        nibAngles.push_back(a);
    }
    bool fullBlock() const override { return blocked; }
    double rodozidiScale() const override { return scale; }
    double scalefactor() const override { return zoom; }
};

class PagesFakeMaster : public PenPagesMaster {
public:
    bool eraser { false }, phone { false }, sphere { false }, egg { false };
    bool stroke { false }, portrait { false }, pro { false }, geo { false }, presets { false };
    int nib { 1 };
    int eraseModeOffs { 0 }, colorChanges { 0 }, colourTabSwitches { 0 }, dynButtonAdjusts { 0 };
    std::vector<int> brushTypes;
    std::vector<int> sliderBars;
    PagesFakePaintView paintView;
    std::shared_ptr<View> container;

    bool eraseMode() const override { return eraser; }
    bool iPhone() const override { return phone; }
    bool sphereActive() const override { return sphere; }
    bool eggActive() const override { return egg; }
    void eraseModeOff() override
    {
        ++eraseModeOffs;
        eraser = false;
    }
    void colorChanged() override { ++colorChanges; }
    bool inStroke() const override { return stroke; }
    bool isPortrait() const override { return portrait; }
    bool proActive() const override { return pro; }
    bool geoModeOn() const override { return geo; }
    bool presetViewShowing() const override { return presets; }
    void adjustSliderBarHighlight(int property) override { sliderBars.push_back(property); }
    void adjustDynButtons() override { ++dynButtonAdjusts; }
    void switchToColor() override { ++colourTabSwitches; }
    void setBrushType(int n) override
    {
        brushTypes.push_back(n);
        paintView.brush = n;
        if (n >= 3 && n <= 10)
            nib = n - 2;
    }
    int nibType() const override { return nib; }
    PenPaintView* penPaintView() override { return &paintView; }
    std::shared_ptr<View> menuContainer() override { return container; }
};

// A virtual clock, the bundle of the build, the device flags in memory.
class PagesTest : public VirtualTimeTest, protected ViewTouches {
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        Paths::setBundleFolder(RODOZIDI_TEST_BUNDLE);
        defaults = std::make_shared<MemoryUserDefaults>();
        UserDefaults::installStandard(defaults);
        root = View::make(Rect { 0, 0, 1024, 768 });
    }

    // Lets every 0.3 s animation and its completion run.
    void settle() { advance(0.31); }

    static void tap(View& view, Point local)
    {
        begin(view, local);
        end(view, local);
    }

    static std::filesystem::path screenshotFolder()
    {
        const auto dir = std::filesystem::path(RODOZIDI_TEST_BUNDLE).parent_path() / "screenshots" / "pen";
        std::filesystem::create_directories(dir);
        return dir;
    }
    static QImage shot(View& view, const std::string& name, double scale = 1)
    {
        const QImage image = renderToImage(view, scale);
        image.save(QString::fromStdString((screenshotFolder() / (name + ".png")).string()));
        return image;
    }

    std::shared_ptr<MemoryUserDefaults> defaults;
    std::shared_ptr<View> root;
};

} // namespace rodozidi::test
