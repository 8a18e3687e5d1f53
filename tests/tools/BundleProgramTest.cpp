// The program started as a new user starts it finds everything it asks the
// bundle for: in German on a tablet and in English on a phone, the first
// screen after the intro leaves the script's list of missing resources
// empty. One start a layout; a screenshot of each under the build folder.
// Named as the other walks through the program, which run in the release
// build only.
#include "BundleScan.h"

#include "app/ProgramProcess.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

struct Start {
    const char* name;
    const char* language;
    QStringList arguments;
};

TEST(BundleInTheProgram, FirstScreenMissesNothingInEitherLanguage)
{
    const Start starts[] = { { "tablet_de", "de", {} }, { "phone_en", "en", { "--phone" } } };
    const fs::path shots = bundlescan::screenshotFolder("bundle");
    for (const Start& start : starts) {
        SCOPED_TRACE(start.name);
        const fs::path home = fs::temp_directory_path() / (std::string("rodozidi_bundle_") + start.name);
        fs::remove_all(home);
        fs::create_directories(home);
        const std::string missing = (home / "missing.txt").string();
        const std::string shot = (shots / (std::string("first_screen_") + start.name + ".png")).string();
        const std::string script = "speed 20\nwait\nsettle\nscreenshot " + shot + "\nmissing " + missing + "\nquit\n";
        qputenv("RODOZIDI_LANGUAGE", start.language);
        auto program = rodozidi::test::startProgram(home.string(), start.arguments, script, (home / "script.txt").string());
        qunsetenv("RODOZIDI_LANGUAGE");
        ASSERT_TRUE(rodozidi::test::waitForFile(missing, *program));
        program->waitForFinished(20000);
        const std::string list = bundlescan::readText(missing);
        EXPECT_EQ(list, "") << "the program asked for resources the bundle lacks";
        const QImage screen(QString::fromStdString(shot));
        ASSERT_FALSE(screen.isNull());
        EXPECT_GT(screen.width(), 300);
        fs::remove_all(home);
    }
}

} // namespace
