// Helpers of the pen page tests: a recording main view controller and paint
// view, the device flags in memory, touches delivered to a view at points of
// its own, and screenshots under the build folder.
#pragma once

#include "platform/Event.h"
#include "platform/Image.h"
#include "platform/Paths.h"
#include "platform/Touch.h"
#include "platform/UserDefaults.h"
#include "platform/View.h"
#include "platform/ViewRenderer.h"
#include "support/PenFakeMaster.h"
#include "support/PlatformTestSupport.h"
#include "support/ViewTouches.h"

#include <QImage>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace rodozidi::test {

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
