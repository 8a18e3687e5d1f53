// An export as a person sees it on the running main screen: the picture
// entry shows a spinner at once, the screen goes on drawing while the file
// is made, the options menu follows, and saving a copy says where it went,
// the second copy's numbered name included.
#include "MainScreenFixture.h"

#include "app/MainExport.h"
#include "export/ExportCommands.h"
#include "export/PhotoShareHelper.h"
#include "platform/ActivityIndicatorView.h"
#include "platform/AlertController.h"
#include "platform/Button.h"
#include "platform/DocumentInteractionController.h"
#include "platform/Label.h"
#include "platform/LocalizedStrings.h"
#include "platform/PresentationOverlay.h"
#include "platform/Window.h"

#include <QImage>

#include <chrono>
#include <functional>
#include <thread>

namespace rodozidi::test {
namespace {

std::string overlayTexts(View& root)
{
    std::string all;
    for (const auto& top : root.subviews()) {
        if (!dynamic_cast<PresentationOverlay*>(top.get()) || top->isHidden())
            continue;
        visit(*top, [&](View& v) {
            if (auto* l = dynamic_cast<Label*>(&v))
                all += l->text() + "\n";
        });
    }
    return all;
}

// Pixels that differ between two frames.
long changedPixels(const QImage& a, const QImage& b)
{
    long n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

class ExportFeedbackTest : public MainScreenTest {
protected:
    View& root() { return *app->window().rootView(); }
    ExportCommands& commands() { return c().exportParts->commands(); }

    void tap(TouchScript& script, const std::shared_ptr<View>& view)
    {
        ASSERT_TRUE(view);
        script.tap(view->convertRect(view->bounds(), nullptr).center());
        advance(0.5);
    }

    // Opens the export menu and chooses the picture entry.
    void exportPicture(TouchScript& script)
    {
        tap(script, c().ExportButton.lock());
        auto entry = overlayButton(root(), localized("Otherpublish"));
        ASSERT_TRUE(entry) << "no picture entry in the export menu";
        script.tap(entry->convertRect(entry->bounds(), nullptr).center());
        // The menu closes (animated) before its entry runs.
        for (int i = 0; i < 50 && !commands().exporting(); ++i)
            advance(0.02);
    }

    // Steps the main loop, as the program's would run, until the export has
    // ended (a minute at most); the first and the last frame drawn meanwhile.
    std::vector<QImage> waitForExport()
    {
        std::vector<QImage> frames;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (commands().exporting() && std::chrono::steady_clock::now() < deadline) {
            advance(0.1);
            if (frames.size() == 2)
                frames.pop_back();
            frames.push_back(app->window().renderFrame());
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        advance(0.5);
        return frames;
    }
};

TEST_F(ExportFeedbackTest, APictureExportShowsItsProgressThenSaysWhereTheCopyWent)
{
    launchAndSettle();
    TouchScript script(app->window());
    fingerStroke(script, { 420, 300 }, { 600, 420 });
    const QImage before = app->window().renderFrame();

    exportPicture(script);
    ASSERT_TRUE(commands().exporting()) << "the export started";
    const auto cover = commands().progressView();
    ASSERT_TRUE(cover);
    std::shared_ptr<ActivityIndicatorView> spinner;
    visit(*cover, [&](View& v) {
        if (auto* s = dynamic_cast<ActivityIndicatorView*>(&v))
            spinner = std::static_pointer_cast<ActivityIndicatorView>(s->shared_from_this());
    });
    ASSERT_TRUE(spinner);
    EXPECT_TRUE(spinner->isAnimating());
    // On screen: the middle of the window is dimmed and holds the spinner's box.
    const QImage working = app->window().renderFrame();
    EXPECT_TRUE(working.save(QString::fromStdString(mainScreenshot("export-progress.png"))));
    const QPoint middle(working.width() / 2, working.height() / 2 + 50);
    EXPECT_LT(qGray(working.pixel(middle)), 80) << "the dark box under the spinner";
    // Black stays black under the dimming; the lines, the colours and the controls darken.
    EXPECT_GT(changedPixels(before, working), working.width() * working.height() / 4) << "the screen is dimmed";

    const std::vector<QImage> frames = waitForExport();
    ASSERT_FALSE(commands().exporting()) << "the export ended";
    EXPECT_FALSE(cover->superview()) << "the spinner is gone";
    // The spinner turns while the file is made: the frames differ.
    if (frames.size() == 2) {
        EXPECT_GT(changedPixels(frames.front(), frames.back()), 0);
    }

    auto offer = overlayButton(root(), "Save to Pictures");
    ASSERT_TRUE(offer) << "the options menu followed the export";
    tap(script, offer);
    const std::string pictures = home.path() + "/Pictures";
    EXPECT_TRUE(std::filesystem::exists(pictures + "/rodozidi.png"));
    std::string said = overlayTexts(root());
    EXPECT_NE(said.find("Saved"), std::string::npos) << said;
    EXPECT_NE(said.find("\u201Crodozidi.png\u201D"), std::string::npos) << said;
    EXPECT_NE(said.find(pictures), std::string::npos) << said;
    EXPECT_TRUE(app->window().renderFrame().save(QString::fromStdString(mainScreenshot("export-saved.png"))));
    tap(script, overlayButton(root(), "OK"));
    EXPECT_EQ(overlayTexts(root()).find("Saved"), std::string::npos) << "OK closes the notice";

    // The same picture again: the copy is numbered, and the notice says so.
    exportPicture(script);
    waitForExport();
    offer = overlayButton(root(), "Save to Pictures");
    ASSERT_TRUE(offer);
    tap(script, offer);
    EXPECT_TRUE(std::filesystem::exists(pictures + "/rodozidi 2.png"));
    said = overlayTexts(root());
    EXPECT_NE(said.find("\u201Crodozidi 2.png\u201D"), std::string::npos) << said;
    EXPECT_NE(said.find("(a file named \u201Crodozidi.png\u201D was there already)"), std::string::npos) << said;
    EXPECT_TRUE(app->window().renderFrame().save(QString::fromStdString(mainScreenshot("export-saved-again.png"))));
}

TEST_F(ExportFeedbackTest, ThePhoneShowsTheSpinnerWithinItsScreen)
{
    launchAndSettle({ 320, 667 }, AppLauncher::Layout::Phone);
    c().exportParts->takePictureiPhone(c().iPhoneToolbar.lock());
    advance(0.5);
    TouchScript script(app->window());
    auto entry = overlayButton(root(), localized("Otherpublish"));
    ASSERT_TRUE(entry);
    script.tap(entry->convertRect(entry->bounds(), nullptr).center());
    for (int i = 0; i < 50 && !commands().exporting(); ++i)
        advance(0.02);
    ASSERT_TRUE(commands().exporting());
    const auto cover = commands().progressView();
    ASSERT_TRUE(cover && !cover->subviews().empty());
    const Rect box = cover->subviews().front()->convertRect(cover->subviews().front()->bounds(), nullptr);
    const Rect screen = root().convertRect(root().bounds(), nullptr);
    EXPECT_TRUE(screen.contains(box.origin) && screen.contains({ box.maxX() - 1, box.maxY() - 1 }))
        << "the box lies within the phone's screen";
    EXPECT_TRUE(app->window().renderFrame().save(QString::fromStdString(mainScreenshot("export-progress-phone.png"))));
    waitForExport();
    EXPECT_FALSE(commands().exporting());
    EXPECT_TRUE(overlayButton(root(), "Save to Pictures")) << "the options menu followed";
}

} // namespace
} // namespace rodozidi::test
