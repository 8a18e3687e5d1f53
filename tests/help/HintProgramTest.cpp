// The hints through the running program, as a person meets them: strokes on
// the drawing make the due bubble pop in (the pinch bubble on a tablet's
// first run at three strokes; on a phone's second run the version-2 panel at
// four), and a touch closes it: a tap on the drawing on the tablet, the
// panel's button on the phone, which opens the tips. One start per layout;
// screenshots of each step under the build folder.
#include "HelpProgram.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include <optional>
#include <sstream>
#include <string>

namespace rodozidi::test {
namespace {

using help_program::HelpProgram;

// The share of columns x0..x1 in which rows y0..y1 hold a light pixel: a
// bubble's straight frame lights all of them, the drawing's strokes a few.
double lightColumns(const QImage& shot, int y0, int y1, int x0, int x1)
{
    int lit = 0;
    for (int x = x0; x <= x1; ++x) {
        bool light = false;
        for (int y = y0; y <= y1 && !light; ++y) {
            const QColor c = shot.pixelColor(x, y);
            light = (c.red() + c.green() + c.blue()) / 3 > 190;
        }
        lit += light;
    }
    return static_cast<double>(lit) / (x1 - x0 + 1);
}

std::string drag(double x0, double y0, double x1, double y1)
{
    std::ostringstream line;
    line << "drag " << x0 << " " << y0 << " " << x1 << " " << y1 << " 6\nsettle";
    return line.str();
}

TEST(HintProgram, TabletFirstRunThreeStrokesBringThePinchBubbleAndATapClosesIt)
{
    ensureGuiApp();
    QTemporaryDir home;
    HelpProgram program(home.path().toStdString(), false);
    // The pinch bubble's frame at rest: its top edge near y 45 from x 386 to 674.
    const auto frameShows = [](const QImage& shot) { return lightColumns(shot, 42, 48, 400, 660) > 0.9; };
    const QImage before = program.screenshot("program-hint-tablet-0-start.png");
    ASSERT_FALSE(before.isNull());
    ASSERT_TRUE(program.run(drag(300, 420, 420, 470) + "\n" + drag(320, 500, 460, 540)));
    const QImage two = program.screenshot("program-hint-tablet-1-two-strokes.png");
    EXPECT_FALSE(frameShows(two)) << "no bubble at two strokes";
    ASSERT_TRUE(program.run("clock hold\n" + drag(340, 560, 500, 600) + "\nadvance 0.7\nclock release\nsettle"));
    const QImage shown = program.screenshot("program-hint-tablet-2-bubble.png");
    EXPECT_TRUE(frameShows(shown)) << "the pinch bubble is up";

    // A touch on the drawing closes it.
    ASSERT_TRUE(program.run("clock hold\ntap 250 650\nadvance 0.6\nclock release\nsettle"));
    const QImage closed = program.screenshot("program-hint-tablet-3-closed.png");
    EXPECT_FALSE(frameShows(closed)) << "the bubble has gone";
    program.quit();
    EXPECT_NE(program.settings().find("didPinch=1"), std::string::npos);
}

TEST(HintProgram, PhoneSecondRunFourStrokesBringTheVersion2PanelWhoseButtonOpensTheTips)
{
    ensureGuiApp();
    QTemporaryDir home;
    HelpProgram program(home.path().toStdString(), true, "[General]\nlaunch=true\nnumberOfLaunches=1\n");
    // The panel's frame at rest: its top edge near y 55 from x 10 to 250.
    const auto frameShows = [](const QImage& shot) { return lightColumns(shot, 52, 58, 30, 230) > 0.9; };
    ASSERT_TRUE(program.run(drag(80, 380, 220, 420) + "\n" + drag(90, 440, 230, 470) + "\n"
                            + drag(100, 300, 240, 330)));
    EXPECT_FALSE(program.shows("Show me")) << "nothing at three strokes";
    ASSERT_TRUE(program.run("clock hold\n" + drag(110, 480, 250, 520) + "\nadvance 0.7\nclock release\nsettle"));
    const QImage shown = program.screenshot("program-hint-phone-1-bubble.png");
    EXPECT_TRUE(frameShows(shown)) << "the panel is up";
    ASSERT_TRUE(program.shows("Show me")) << "the panel's button is reachable";
    ASSERT_TRUE(program.tap("Show me", 2));
    const QImage tips = program.screenshot("program-hint-phone-2-tips.png");
    EXPECT_FALSE(tips.isNull());
    const auto after = program.controls();
    EXPECT_FALSE(help_program::findControl(after, "Show me")) << "the panel has closed";
    EXPECT_TRUE(help_program::findControl(after, "Next.png")) << "the tips are open";
    program.quit();
    EXPECT_NE(program.settings().find("didShowVers2Hint=1"), std::string::npos);
    EXPECT_NE(program.settings().find("tipNumber=28"), std::string::npos) << "at the first version-2 tip";
}

// Where the program lists a control now: its frame in canvas points.
std::optional<Rect> listedFrame(const std::string& controlsText, const std::string& label)
{
    std::istringstream lines(controlsText);
    for (std::string line; std::getline(lines, line);) {
        auto fields = controlFields(line);
        if (fields["label"] != label)
            continue;
        double x = 0, y = 0, w = 0, h = 0;
        char c1 = 0, c2 = 0, c3 = 0;
        if (std::istringstream(fields["frame"]) >> x >> c1 >> y >> c2 >> w >> c3 >> h)
            return Rect { x, y, w, h };
    }
    return std::nullopt;
}

// "Tap the glow button": on a tablet's first run with the pinch bubble seen,
// the fifth stroke brings the glow bubble; a tap on the glow button where the
// screen shows it closes the bubble and turns glow on.
TEST(HintProgram, TheGlowBubblesTapOnTheRealGlowButtonTurnsGlowOn)
{
    ensureGuiApp();
    QTemporaryDir home;
    HelpProgram program(home.path().toStdString(), false, "[General]\ndidPinch=1\n");
    ASSERT_TRUE(program.run(drag(300, 420, 420, 470) + "\n" + drag(320, 500, 460, 540) + "\n" + drag(340, 560, 500, 600)
                            + "\n" + drag(280, 300, 420, 340) + "\nclock hold\n" + drag(260, 200, 400, 260) + "\nadvance 0.7\nclock release\nsettle"));
    program.screenshot("program-hint-tablet-glow-1-bubble.png");
    const std::string file = home.path().toStdString() + "/glow-controls.txt";
    ASSERT_TRUE(program.run("controls " + file));
    const std::string listed = help_program::slurp(file);
    EXPECT_EQ(listed.find("label=GlowB.png"), std::string::npos) << "glow is off";
    // With the bubble up, its overlay takes every tap: the glow button is listed but not reachable.
    const std::optional<Rect> glow = listedFrame(listed, "Glow.png");
    ASSERT_TRUE(glow) << "the glow button is on screen";
    ASSERT_TRUE(program.tapAt(glow->center(), 1));
    program.screenshot("program-hint-tablet-glow-2-tapped.png");
    const auto after = program.controls();
    EXPECT_TRUE(help_program::findControl(after, "GlowB.png")) << "glow is on";
    program.quit();
    EXPECT_NE(program.settings().find("didGlow=1"), std::string::npos);
}

// The version-2 tips bubble on a second run: a tap on Export closes it and
// leaves glow off.
TEST(HintProgram, AtapOnExportWithTheVersion2BubbleUpLeavesGlowOff)
{
    ensureGuiApp();
    QTemporaryDir home;
    HelpProgram program(home.path().toStdString(), false, "[General]\nlaunch=true\nnumberOfLaunches=1\ndidPinch=1\n");
    ASSERT_TRUE(program.run(drag(300, 420, 420, 470) + "\n" + drag(320, 500, 460, 540) + "\n" + drag(340, 560, 500, 600)
                            + "\nclock hold\n" + drag(280, 300, 420, 340) + "\nadvance 0.7\nclock release\nsettle"));
    program.screenshot("program-hint-tablet-vers2-1-bubble.png");
    const std::string file = home.path().toStdString() + "/vers2-controls.txt";
    ASSERT_TRUE(program.run("controls " + file));
    const std::optional<Rect> exportButton = listedFrame(help_program::slurp(file), "Export.png");
    ASSERT_TRUE(exportButton);
    ASSERT_TRUE(program.tapAt(exportButton->center(), 1));
    const auto after = program.controls();
    EXPECT_FALSE(help_program::findControl(after, "GlowB.png")) << "glow stays off";
    EXPECT_TRUE(help_program::findControl(after, "Glow.png"));
    program.quit();
    EXPECT_NE(program.settings().find("didShowVers2TipHint=1"), std::string::npos) << "the bubble was up";
}

} // namespace
} // namespace rodozidi::test
