// The kaleidoscope and counting pages in the running program, reached as a
// person reaches them: open the book, turn to the page, use its controls.
// One start of the program per layout; the pictures go to screenshots/book/.
#include "app/ProgramProcess.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <filesystem>
#include <string>

namespace rodozidi::test {
namespace {

namespace fs = std::filesystem;

struct KaleidoRun {
    fs::path home;
    fs::path shots;
};

KaleidoRun prepare(const std::string& name)
{
    KaleidoRun run;
    run.home = fs::path(RODOZIDI_TEST_BUNDLE).parent_path() / "book-program" / name;
    fs::remove_all(run.home);
    fs::create_directories(run.home);
    run.shots = fs::path(RODOZIDI_TEST_BUNDLE).parent_path() / "screenshots" / "book";
    fs::create_directories(run.shots);
    return run;
}

std::string repeat(const std::string& line, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += line;
    return out;
}

QImage shot(const KaleidoRun& run, const std::string& name)
{
    return QImage(QString::fromStdString((run.shots / name).string()));
}

// Share of clearly coloured pixels in a rectangle given in canvas points
// (the screenshots have one pixel a point).
double colourShare(const QImage& image, int x0, int y0, int x1, int y1)
{
    int n = 0, all = 0;
    for (int y = y0; y < y1 && y < image.height(); y += 3)
        for (int x = x0; x < x1 && x < image.width(); x += 3) {
            const QColor c = image.pixelColor(x, y);
            n += std::max({ c.red(), c.green(), c.blue() }) - std::min({ c.red(), c.green(), c.blue() }) > 60;
            ++all;
        }
    return all ? double(n) / all : 0;
}

bool differs(const QImage& a, const QImage& b, int x0, int y0, int x1, int y1)
{
    for (int y = y0; y < y1; y += 2)
        for (int x = x0; x < x1; x += 2)
            if (a.pixel(x, y) != b.pixel(x, y))
                return true;
    return false;
}

} // namespace

TEST(KaleidoInTheProgram, TabletReflectionAndCountingPages)
{
    const KaleidoRun run = prepare("kaleido-tablet");
    const std::string s = run.shots.string() + "/";
    const std::string script = "wait\nsettle\n"
                               "tap 973.5 672.5\nsettle\n"  // the tool column's book button
                               "tap 989 45\nsettle\n"       // opens the book
        + repeat("tap 215 743\nsettle\n", 6)                // Next to the kaleidoscope
        + "screenshot " + s + "program-tablet-page6.png\n"
        + "tap 900 550\nsettle\n"                           // move the triangle
        + "drag 775 255 745 235 4\nsettle\n"
        + "tap 970 615\nsettle\n"                           // the square triangle
        + "tap 650 610\nsettle\n"                           // the second picture
        + "drag 617 503 800 503 5\nsettle\n"                // a wider window
        + "screenshot " + s + "program-tablet-page6-played.png\n"
        + repeat("tap 215 743\nsettle\n", 4)                // on to the counting page
        + "clock hold\ndrag 585 485 585 385 5\nadvance 2\n" // the handle into the row, at rest
        + "screenshot " + s + "program-tablet-page10.png\n"
        + "mark " + (run.home / "done").string() + "\nquit\n";
    auto program = startProgram(run.home.string(), {}, script, (run.home / "script.txt").string());
    ASSERT_TRUE(waitForFile((run.home / "done").string(), *program)) << "the script did not finish";
    program->waitForFinished(20000);

    const QImage page6 = shot(run, "program-tablet-page6.png");
    const QImage played = shot(run, "program-tablet-page6-played.png");
    const QImage page10 = shot(run, "program-tablet-page10.png");
    ASSERT_FALSE(page6.isNull());
    ASSERT_FALSE(played.isNull());
    ASSERT_FALSE(page10.isNull());
    EXPECT_GT(colourShare(page6, 600, 80, 950, 430), 0.5) << "the kaleidoscope is on screen";
    EXPECT_TRUE(differs(page6, played, 560, 40, 990, 470)) << "the controls changed the kaleidoscope";
    EXPECT_GT(colourShare(page10, 560, 110, 750, 300), 0.015) << "the handle alone names P1 and shows its picture";
}

TEST(KaleidoInTheProgram, PhoneReflectionAndCountingPages)
{
    const KaleidoRun run = prepare("kaleido-phone");
    const std::string s = run.shots.string() + "/";
    const std::string script = "wait\nsettle\n"
                               "tap 296 24\nsettle\n"            // the book button
        + repeat("tap 130 646.5\nsettle\n", 6)                   // NextSM to the kaleidoscope
        + "clock hold\ntap 272.5 645.5\nadvance 2\nclock release\nsettle\n" // its demo side
        + "screenshot " + s + "program-phone-page6.png\n"
        + "tap 240 362\nsettle\n"                                // move the triangle
        + "drag 170 190 140 170 4\nsettle\n"
        + "tap 287 407\nsettle\n"                                // the square triangle
        + "tap 82 412\nsettle\n"                                 // the second picture
        + "screenshot " + s + "program-phone-page6-played.png\n"
        + "tap 130 646.5\nsettle\n"                              // on to the counting page
        + "clock hold\ntap 272.5 645.5\nadvance 2\nclock release\nsettle\n"
        + "clock hold\ndrag 36.5 327.75 36.5 262.75 5\nadvance 2\n" // the handle into the row, at rest
        + "screenshot " + s + "program-phone-page7.png\n"
        + "mark " + (run.home / "done").string() + "\nquit\n";
    auto program = startProgram(run.home.string(), { "--phone" }, script, (run.home / "script.txt").string());
    ASSERT_TRUE(waitForFile((run.home / "done").string(), *program)) << "the script did not finish";
    program->waitForFinished(20000);

    const QImage page6 = shot(run, "program-phone-page6.png");
    const QImage played = shot(run, "program-phone-page6-played.png");
    const QImage page7 = shot(run, "program-phone-page7.png");
    ASSERT_FALSE(page6.isNull());
    ASSERT_FALSE(played.isNull());
    ASSERT_FALSE(page7.isNull());
    EXPECT_GT(colourShare(page6, 40, 60, 280, 300), 0.5) << "the kaleidoscope is on screen";
    EXPECT_TRUE(differs(page6, played, 10, 30, 310, 330)) << "the controls changed the kaleidoscope";
    EXPECT_GT(colourShare(page7, 30, 60, 150, 170), 0.015) << "the handle alone names P1 and shows its picture";
}

} // namespace rodozidi::test
