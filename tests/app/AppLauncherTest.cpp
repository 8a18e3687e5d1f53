// The launched program end to end: a mouse stroke through Qt's event path
// lands in the journal in the documents folder and shows on the screen as
// symmetric copies, on either engine.
#include "app/AppLauncher.h"
#include "paint/document/DocumentJournal.h"
#include "paint/render/ImageGrabbing.h"
#include "paint/render/PaintViewEngine.h"
#include "paint/replay/PaintDocumentStore.h"
#include "paint/replay/RecoveryOffer.h"
#include "platform/Paths.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"
#include "ScratchHome.h"
#include "support/DocumentFakes.h"
#include "support/LogCapture.h"
#include "support/PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace rodozidi::test {
namespace {

std::vector<std::string> linesOf(const std::string& path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            lines.push_back(line);
    return lines;
}

// The launcher in a scratch home with the given start mode.
class Launched : public VirtualTimeTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        enterScratchHome(home.path(), GetParam());
    }
    void TearDown() override
    {
        leaveScratchHome();
        VirtualTimeTest::TearDown();
    }

    // Down, `steps` moves, then `whileDown` (if any), then up.
    void stroke(TouchScript& script, Point from, Point to, int steps, const std::function<void()>& whileDown = {})
    {
        script.mouseDown(from);
        for (int i = 1; i <= steps; ++i) {
            advance(0.016);
            script.mouseMove(from + (to - from) * (double(i) / steps));
        }
        if (whileDown)
            whileDown();
        advance(0.016);
        script.mouseUp(to);
        advance(0.1);
    }

    LogCapture log;
    DocumentTempFolder home;
};

INSTANTIATE_TEST_SUITE_P(StartModes, Launched, ::testing::Values(1, 2),
    [](const auto& info) { return info.param == 1 ? std::string("Metal") : std::string("OpenGLES"); });

// Pixels that changed by more than a little, per window quadrant.
std::vector<int> changedPerQuadrant(const QImage& a, const QImage& b)
{
    std::vector<int> n(4, 0);
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int d = std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
            if (d > 48)
                ++n[(y >= a.height() / 2) * 2 + (x >= a.width() / 2)];
        }
    return n;
}

TEST_P(Launched, MouseStrokeIsJournalledAndShownInSymmetricCopies)
{
    AppLauncher app;
    Window& window = app.window();
    window.resize(1024, 768);
    EXPECT_EQ(app.paintView().isMetal(), GetParam() == 1) << "the start mode picks the engine";
    const std::string journal = Paths::documentsFolder() + "/" + DocumentJournal::kStrokeFile;
    EXPECT_EQ(app.journal().filePath(), journal) << "the journal lives in the documents folder";
    ASSERT_EQ(linesOf(journal).size(), 1u) << "a new document holds the header only";

    const QImage before = window.renderFrame().convertToFormat(QImage::Format_RGB32);
    TouchScript script(window);
    // A short stroke in the left upper quadrant only.
    QImage during;
    stroke(script, { 150, 150 }, { 260, 200 }, 8, [&] { during = window.renderFrame(); });
    EXPECT_NE(during.convertToFormat(QImage::Format_RGB32), before) << "the stroke shows while it is drawn";

    const auto lines = linesOf(journal);
    std::string all;
    for (const auto& l : lines)
        all += l.substr(0, 120) + "\n";
    // A stroke's entry is its number line and its data line.
    ASSERT_EQ(lines.size(), 3u) << "one journal entry for the stroke:\n" << all;
    EXPECT_EQ(lines[1], "Stroke!0");
    EXPECT_EQ(lines[2].rfind("strokeData!", 0), 0u) << lines[2].substr(0, 80);
    EXPECT_GT(lines[2].size(), 200u) << "with the samples of eight moves";

    const QImage after = window.renderFrame().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(after.size(), QSize(1024, 768));
    if (const char* shot = std::getenv("RODOZIDI_APP_SCREENSHOT"))
        after.save(QString::fromLocal8Bit(shot));
    // The stroke shows under the pointer: its middle, and not its mirror image.
    auto changedNear = [&](int cx, int cy) {
        int n = 0;
        for (int y = cy - 6; y <= cy + 6; ++y)
            for (int x = cx - 6; x <= cx + 6; ++x)
                n += before.pixel(x, y) != after.pixel(x, y);
        return n;
    };
    EXPECT_GT(changedNear(205, 175), 20) << "the stroke under the pointer";
    EXPECT_EQ(changedNear(205, 768 - 175), 0) << "not mirrored about the canvas middle";
    const auto changed = changedPerQuadrant(before, after);
    for (int q = 0; q < 4; ++q)
        EXPECT_GT(changed[q], 200) << "copies of the stroke in quadrant " << q;
}

// The phone layout: a 320 x 667 canvas whose strokes show under the pointer.
TEST_P(Launched, PhoneCanvasDrawsUnderThePointer)
{
    AppLauncher app(AppLauncher::Layout::Phone);
    Window& window = app.window();
    window.resize(320, 667);
    EXPECT_EQ(window.rootView()->bounds().size.width, 320);
    EXPECT_EQ(window.rootView()->bounds().size.height, 667);
    const QImage before = window.renderFrame().convertToFormat(QImage::Format_RGB32);
    TouchScript script(window);
    stroke(script, { 100, 200 }, { 200, 260 }, 8);
    EXPECT_EQ(linesOf(app.journal().filePath()).size(), 3u);
    const QImage after = window.renderFrame().convertToFormat(QImage::Format_RGB32);
    if (const char* shot = std::getenv("RODOZIDI_APP_PHONE_SCREENSHOT"))
        after.save(QString::fromLocal8Bit(shot));
    int near = 0;
    for (int y = 224; y <= 236; ++y)
        for (int x = 144; x <= 156; ++x)
            near += before.pixel(x, y) != after.pixel(x, y);
    int changed = 0;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            changed += before.pixel(x, y) != after.pixel(x, y);
    EXPECT_GT(changed, 1000) << "the stroke shows";
    EXPECT_GT(near, 20) << "the stroke's middle under the pointer";
}

// A journal with a drawing from an earlier run is kept aside, not written over.
TEST_P(Launched, EarlierDrawingIsOfferedBackUntouched)
{
    const std::string folder = Paths::documentsFolder();
    const std::string earlier = std::string(DocumentJournal::kStrokeFile) + "-header\n" + std::string(200, 'x') + "\n";
    {
        std::ofstream(folder + "/" + DocumentJournal::kStrokeFile) << earlier;
    }
    AppLauncher app;
    EXPECT_TRUE(app.store().recoveryOffer().isOpen());
    std::ifstream found(folder + "/" + DocumentJournal::kStrokeFile);
    std::stringstream text;
    text << found.rdbuf();
    EXPECT_EQ(text.str(), earlier) << "nothing is written before the answer";
    EXPECT_FALSE(std::filesystem::exists(folder + "/previousData-1.txt"));
}

} // namespace
// The picture a person saves shows the drawing as the screen does: the stroke
// where it was drawn, not mirrored.
TEST_P(Launched, PictureShowsWhatTheScreenShows)
{
    AppLauncher app;
    Window& window = app.window();
    window.resize(1024, 768);
    TouchScript script(window);
    stroke(script, { 150, 150 }, { 260, 200 }, 8);
    const GrabResult picture = app.paintView().glToUIImage();
    ASSERT_TRUE(picture.ok()) << picture.error;
    const RGBAImage& img = picture.image;
    // The picture may have more pixels than the screen has points.
    const double k = img.width / 1024.0;
    EXPECT_NEAR(img.height / k, 768, 1) << "the screen's shape";
    auto brightNear = [&](int cx, int cy) {
        int n = 0;
        for (int y = int((cy - 6) * k); y <= int((cy + 6) * k); ++y)
            for (int x = int((cx - 6) * k); x <= int((cx + 6) * k); ++x)
                n += img.pixels[(size_t(y) * size_t(img.width) + size_t(x)) * 4] > 128;
        return n;
    };
    EXPECT_GT(brightNear(205, 175), 0) << "the stroke where it was drawn";
    EXPECT_EQ(brightNear(205, 768 - 175), 0) << "not mirrored top to bottom";
}

} // namespace rodozidi::test

namespace rodozidi::test {
namespace {

// The program as a person starts it with Qt's own options: their values are
// not documents, a document given beside them still is, and the window
// takes the geometry Qt was given (taller than wide: portrait).
TEST(CommandLine, QtOptionsAreNotOpenedAsDocuments)
{
    ensureGuiApp();
    DocumentTempFolder home;
    const std::string shot = home.file("shot.png");
    const std::string scriptFile = home.file("script.txt");
    std::ofstream(scriptFile) << "wait\nscreenshot " << shot << "\nquit\n";
    const std::string drawing = home.file("given-drawing.txt");
    std::ofstream(drawing) << "not a drawing\n";
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("RODOZIDI_HOME", QString::fromStdString(home.path()));
    env.insert("RODOZIDI_SCRIPT", QString::fromStdString(scriptFile));
    env.insert("RODOZIDI_LOG", "debug");
    env.insert("EGL_PLATFORM", "surfaceless");
    env.insert("LIBGL_ALWAYS_SOFTWARE", "1");
    env.remove("QT_QPA_PLATFORM");
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(QString::fromStdString(home.path()));
    process.start(QStringLiteral(RODOZIDI_PROGRAM),
                  { "-platform", "offscreen", "-qwindowgeometry", "768x1024+0+0", QString::fromStdString(drawing) });
    ASSERT_TRUE(process.waitForStarted(20000));
    ASSERT_TRUE(process.waitForFinished(120000)) << "the program did not end";
    const std::string err = process.readAllStandardError().toStdString();
    // Every document the program is handed is logged with its path.
    const std::string handed = "CALLED FROM OUTSIDE";
    EXPECT_NE(err.find(handed + "!!!!!!!!!!\n" + drawing), std::string::npos) << err;
    for (const char* option : { "offscreen", "768x1024+0+0", "-platform", "-qwindowgeometry" })
        EXPECT_EQ(err.find(handed + "!!!!!!!!!!\n" + option), std::string::npos) << option << " opened as a document";
    std::size_t documents = 0;
    for (std::size_t at = err.find(handed); at != std::string::npos; at = err.find(handed, at + 1))
        ++documents;
    EXPECT_EQ(documents, 1u) << err;
    const QImage image(QString::fromStdString(shot));
    ASSERT_FALSE(image.isNull()) << "no screenshot";
    EXPECT_GT(image.height(), image.width()) << "the window took Qt's geometry";
}

TEST(CommandLine, ProgramOptionsAndDocumentsAreTold)
{
    const auto line = AppLauncher::readCommandLine({ "rodozidi", "--phone", "a.txt", "", "--nonsense", "b.rodo" });
    EXPECT_TRUE(line.phone);
    EXPECT_FALSE(line.version);
    EXPECT_EQ(line.documents, (std::vector<std::string> { "a.txt", "b.rodo" }));
    EXPECT_TRUE(AppLauncher::readCommandLine({ "rodozidi", "--version" }).version);
    EXPECT_TRUE(AppLauncher::readCommandLine({ "rodozidi" }).documents.empty());
}

} // namespace
} // namespace rodozidi::test
