// The recovery dialog on the tablet and phone canvases and the film panel of
// the replay that follows, rendered headless and written as PNG under the
// build folder (screenshots/replay/), then checked where a person would look.
#include "app/AppLauncher.h"
#include "paint/document/AtomicFile.h"
#include "paint/document/DocumentJournal.h"
#include "paint/document/DocumentWriter.h"
#include "paint/replay/FullRedraw.h"
#include "paint/replay/PaintDocumentStore.h"
#include "paint/replay/RecoveryOffer.h"
#include "paint/replay/RedrawProgress.h"
#include "platform/Button.h"
#include "platform/Paths.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "platform/core/DispatchQueue.h"
#include "platform/core/RunLoop.h"
#include "ScratchHome.h"
#include "support/DocumentFakes.h"
#include "support/LogCapture.h"
#include "support/PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>

namespace rodozidi::test {
namespace {

std::filesystem::path screenshotFolder()
{
    const auto dir = std::filesystem::path(RODOZIDI_TEST_BUNDLE).parent_path() / "screenshots" / "replay";
    std::filesystem::create_directories(dir);
    return dir;
}

class RecoveryScreens : public VirtualTimeTest {
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        enterScratchHome(home.path(), 1);
        const std::string folder = Paths::documentsFolder();
        StrokeRecord a = documentSampleStroke(12, 0.9f);
        StrokeRecord b = documentSampleStroke(9, 0.2f);
        ASSERT_TRUE(AtomicFile::write(folder + "/" + DocumentJournal::kStrokeFile, DocumentWriter::strokeText({ a, b })));
        GroupSettings g;
        g.group = 16;
        ASSERT_TRUE(AtomicFile::write(folder + "/" + DocumentJournal::kGroupFile, DocumentWriter::groupText(g)));
        QImage thumb(512, 384, QImage::Format_ARGB32_Premultiplied);
        thumb.fill(QColor(40, 90, 200));
        ASSERT_TRUE(thumb.save(QString::fromStdString(folder + "/" + DocumentJournal::kThumbnailFile), "PNG"));
    }
    void TearDown() override
    {
        leaveScratchHome();
        VirtualTimeTest::TearDown();
    }
    QImage shoot(AppLauncher& app, const char* name)
    {
        const QImage image = app.window().renderFrame();
        EXPECT_TRUE(image.save(QString::fromStdString((screenshotFolder() / name).string())));
        return image;
    }

    LogCapture log;
    DocumentTempFolder home;
};

TEST_F(RecoveryScreens, TabletDialog)
{
    AppLauncher app;
    app.window().resize(1024, 768);
    advance(0.6);
    const QImage image = shoot(app, "recovery-tablet.png");
    ASSERT_EQ(image.width(), 1024);
    // The black dialog, the thumbnail centred in it, the light Yes and No bars.
    EXPECT_TRUE(colorNear(image, 160, 300, { 0, 0, 0, 255 }, 12));
    EXPECT_TRUE(colorNear(image, 375, 300, { 40, 90, 200, 255 }, 12));
    EXPECT_TRUE(colorNear(image, 375, 450, { 40, 90, 200, 255 }, 12));
    for (double x : { 190.0, 400.0 }) {
        const Rgba bar = pixelAt(image, x, 545);
        EXPECT_GT(bar.r, 50) << x;
        EXPECT_EQ(bar.r, bar.b) << x;
    }
}

TEST_F(RecoveryScreens, PhoneDialog)
{
    // The device profile names the phone; the Metal engine reads it.
    UserDefaults::standard().setBool("iPhone", true);
    AppLauncher app(AppLauncher::Layout::Phone);
    app.window().resize(320, 667);
    advance(0.6);
    const QImage image = shoot(app, "recovery-phone.png");
    ASSERT_EQ(image.width(), 320);
    EXPECT_TRUE(colorNear(image, 5, 30, { 0, 0, 0, 255 }, 12));
    // The picture is 200 high from y = 55 in the dialog at y = 20.
    EXPECT_TRUE(colorNear(image, 137, 175, { 40, 90, 200, 255 }, 12));
}

TEST_F(RecoveryScreens, FilmPanelOfTheRecoveredDrawing)
{
    UserDefaults::standard().setBool("createFilm", true);
    UserDefaults::standard().setDouble("filmSpeed", 0.6f);
    AppLauncher app;
    app.window().resize(1024, 768);
    app.store().recoveryOffer().but1()->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    advance(0.6);
    ASSERT_TRUE(app.store().fullRedraw().inProcess());
    ASSERT_EQ(app.store().fullRedraw().progress().activeViewPopovers().size(), 3u);
    // The film's frames and the finish; the panel stays until the next tick.
    app.store().fullRedraw().queue().waitUntilIdle();
    RunLoop::main().drainPosted();
    const QImage image = shoot(app, "film-panel.png");
    // The panel, white 0.2 at 0.7 over the canvas, and its label below the slider.
    const Rgba panel = pixelAt(image, 214, 672);
    EXPECT_NEAR(panel.r, 36, 12);
    EXPECT_EQ(panel.r, panel.g);
    app.store().waitUntilIdle();
    advance(0.8);
    EXPECT_TRUE(app.store().fullRedraw().progress().activeViewPopovers().empty());
}

} // namespace
} // namespace rodozidi::test
