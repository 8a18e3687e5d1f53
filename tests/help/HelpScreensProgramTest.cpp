// The help screens through the running program, as a person meets them, on
// the tablet and the phone layout (one start each): the help button opens
// the usage figure with its labels over the intro's welcome, a tap closes
// it; the art button opens the pattern book, a plate opens large with its
// toggles, its cross closes it and Home the screen; the tip button opens the
// tips, Next turns them and the cross closes them. The tablet also opens the
// local symmetry's explanation and, turned to portrait, the turned usage
// layout. Screenshots of each step under the build folder.
#include "HelpProgram.h"
#include "help/ArtScreen.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace rodozidi::test {
namespace {

using help_program::findControl;
using help_program::HelpProgram;
using help_program::ShownControl;

// The figure's pen column is filled with its dark slate; the drawing there is not.
bool penColumnShows(const QImage& shot, Point at, double canvasWidth)
{
    const double k = shot.width() / canvasWidth;
    const Rgba c = pixelAt(shot, at.x * k, at.y * k);
    return std::abs(c.r - 22) < 8 && std::abs(c.g - 24) < 8 && std::abs(c.b - 30) < 8;
}

// Pixels of a rectangle (canvas points) that are lighter than `level` in every channel.
int lightPixels(const QImage& shot, const Rect& r, int level, double canvasWidth)
{
    const double k = shot.width() / canvasWidth;
    int light = 0;
    for (int y = int(r.minY() * k); y < int(r.maxY() * k); ++y)
        for (int x = int(r.minX() * k); x < int(r.maxX() * k); ++x) {
            const Rgba p = pixelAt(shot, x, y);
            light += p.r > level && p.g > level && p.b > level;
        }
    return light;
}

// The fill green of a 4-fold centre's disc.
int discGreen(const QImage& shot)
{
    int green = 0;
    for (int y = 0; y < shot.height(); y += 2)
        for (int x = 0; x < shot.width(); x += 2) {
            const Rgba p = pixelAt(shot, x, y);
            green += p.r < 40 && p.g > 130 && p.g < 175 && p.b < 40;
        }
    return green;
}

// The tip panel's grey border crosses row y near x (the screenshots are one pixel a point).
bool greyBorderNear(const QImage& shot, int x, int y)
{
    for (int dx = -2; dx <= 2; ++dx) {
        const QColor c = shot.pixelColor(x + dx, y);
        if (c.red() > 120 && c.red() < 190 && std::abs(c.red() - c.green()) < 10 && std::abs(c.green() - c.blue()) < 10)
            return true;
    }
    return false;
}

// Labels of the toggles a person sees on an open plate: the titled buttons
// that were not there before it opened.
std::vector<const ShownControl*> newTitles(const std::vector<ShownControl>& before, const std::vector<ShownControl>& now)
{
    std::set<std::string> old;
    for (const auto& c : before)
        old.insert(c.label);
    std::vector<const ShownControl*> titles;
    for (const auto& c : now)
        if (c.tap && !c.label.empty() && c.label.find(".png") == std::string::npos && !old.count(c.label)
            && c.state.rfind("selected:", 0) == 0)
            titles.push_back(&c);
    return titles;
}

struct Layout {
    bool phone;
    const char* name;
    double width;   // canvas points across the window
    Point column;   // a point of the usage figure's pen column
    Rect welcome;   // where the intro's "Welcome!" stands, inside the open figure
    Point closeTap; // a tap on the open usage screen beside every label
    Point p4g;      // the P4g plate of the art screen's grid, on screen
};

// The art view on the phone: its centre at the screen's, turned a quarter and scaled to 320 / 768.
Point phoneArtPoint(Point art)
{
    const double s = 320.0 / 768;
    return { 160 - (art.y - 384) * s, 333.5 + (art.x - 512) * s };
}

class HelpScreensProgram : public ::testing::TestWithParam<Layout> {};

TEST_P(HelpScreensProgram, UsageArtAndTipsOpenFromTheirButtonsAndClose)
{
    ensureGuiApp();
    const Layout& l = GetParam();
    const std::string prefix = std::string("program-") + l.name + "-";
    QTemporaryDir home;
    HelpProgram program(home.path().toStdString(), l.phone);

    // --- the usage screen, opened while the intro's welcome still shows
    const QImage before = program.screenshot(prefix + "usage-0-start.png");
    EXPECT_FALSE(penColumnShows(before, l.column, l.width));
    EXPECT_GT(lightPixels(before, l.welcome, 120, l.width), 20) << "the welcome shows at the start";
    ASSERT_TRUE(program.tap("Question.png", 1.2));
    const QImage open = program.screenshot(prefix + "usage-1-open.png");
    EXPECT_TRUE(penColumnShows(open, l.column, l.width)) << "the figure lies under the labels";
    EXPECT_EQ(lightPixels(open, l.welcome, 60, l.width), 0) << "nothing of the welcome shows through";
    if (!l.phone) {
        // The gesture box stands clear of the symmetry box above it: a band of the figure's ground between.
        int ground = 0;
        for (int y = 378; y <= 383; ++y)
            for (int x = 370; x <= 530; x += 4)
                ground += colorNear(open, x, y, { 8, 9, 14, 255 }, 6);
        EXPECT_EQ(ground, 6 * 41);
    } else {
        // Black above and below the figure, over the drawing's controls.
        for (const Point p : { Point { 160, 20 }, Point { 160, 640 } })
            EXPECT_LT(pixelAt(open, p.x, p.y).g, 20) << p.y;
    }
    EXPECT_FALSE(program.shows("Question.png")) << "the screen covers the main screen's controls";
    ASSERT_TRUE(program.tapAt(l.closeTap, 1.2));
    const QImage closed = program.screenshot(prefix + "usage-2-closed.png");
    EXPECT_FALSE(penColumnShows(closed, l.column, l.width)) << "a tap closed it";

    // --- the art screen: on a tablet its button stands in the tool column
    if (!l.phone) {
        ASSERT_TRUE(program.tap("Pro.png", 1.0));
    }
    ASSERT_TRUE(program.tap("ArtButton.png", 1.2));
    const QImage art = program.screenshot(prefix + "art-1-open.png");
    const auto sheet = program.controls();
    ASSERT_TRUE(findControl(sheet, "Home.png")) << "the sheet's Home";
    EXPECT_FALSE(findControl(sheet, "ArtButton.png")) << "the screen covers the main screen's controls";
    // The thumbnails light the grid; the empty slot 13 stays black.
    const Rect thumb0 = ArtLayout::thumbnailFrame(0, 0).insetBy(30, 30);
    const Rect empty13 = ArtLayout::thumbnailFrame(3, 2).insetBy(30, 30);
    const auto onScreen = [&](const Rect& r) {
        if (!l.phone)
            return r;
        const Point a = phoneArtPoint(r.origin), b = phoneArtPoint({ r.maxX(), r.maxY() });
        return Rect { std::min(a.x, b.x), std::min(a.y, b.y), std::abs(a.x - b.x), std::abs(a.y - b.y) };
    };
    EXPECT_GT(lightPixels(art, onScreen(thumb0), 100, l.width), 10) << "a plate thumbnail shows";
    EXPECT_EQ(lightPixels(art, onScreen(empty13), 30, l.width), 0) << "slot 13 is empty";

    ASSERT_TRUE(program.tapAt(l.p4g, 1.6));
    const auto plate = program.controls();
    const QImage opened = program.screenshot(prefix + "art-2-plate.png");
    ASSERT_TRUE(findControl(plate, "CrossX.png")) << "the open plate's close button";
    const auto toggles = newTitles(sheet, plate);
    ASSERT_EQ(toggles.size(), 5u) << "P4g's five classes";
    EXPECT_EQ(toggles.front()->state, "selected:0");
    ASSERT_TRUE(program.tap(toggles.front(), 0.3));
    const QImage marked = program.screenshot(prefix + "art-3-marked.png");
    EXPECT_GT(discGreen(marked), discGreen(opened) + 50) << "the quarter-turn centres are drawn";
    EXPECT_EQ(findControl(program.controls(), toggles.front()->label)->state, "selected:1");

    ASSERT_TRUE(program.tap("CrossX.png", 1.6));
    EXPECT_FALSE(program.shows("CrossX.png")) << "the plate went back into the grid";
    ASSERT_TRUE(program.tap("Home.png", 1.2));
    program.screenshot(prefix + "art-4-home.png");
    const auto back = program.controls();
    EXPECT_FALSE(findControl(back, "CrossX.png"));
    EXPECT_TRUE(findControl(back, "ArtButton.png")) << "back on the main screen";

    if (!l.phone) {
        // The local symmetry's explanation: local symmetry, its explanation
        // button; the pop-up's cross closes it.
        ASSERT_TRUE(program.tap("Local.png", 1.2));
        ASSERT_TRUE(program.tap("Explain.png", 1.2));
        const QImage popup = program.screenshot("program-explain-tablet-local.png");
        // The orange heading in the panel's top left.
        int orange = 0;
        for (int y = 35; y < 85; ++y)
            for (int x = 30; x < 330; ++x) {
                const Rgba p = pixelAt(popup, x * popup.width() / 1024.0, y * popup.width() / 1024.0);
                orange += p.r > 180 && p.g > 100 && p.g < 190 && p.b < 100;
            }
        EXPECT_GT(orange, 50) << "the pop-up's heading shows";
        ASSERT_TRUE(program.tap("CrossX.png", 1.2));
        program.screenshot("program-explain-tablet-closed.png");
        EXPECT_FALSE(program.shows("CrossX.png")) << "the pop-up has gone";
        ASSERT_TRUE(program.tap("CrossY.png", 1.2));
        ASSERT_TRUE(program.tap("Pro.png", 1.2));
    }

    // --- the tips: the first page loads, the panel fades in over a second
    const auto start = program.controls();
    const ShownControl* tip = findControl(start, "Tip.png");
    ASSERT_TRUE(tip) << "the tip button is on screen and reachable";
    EXPECT_TRUE(tip->enabled);
    const QImage beforeTips = program.screenshot(prefix + "tips-0-start.png");
    ASSERT_TRUE(program.tap(tip, 2.0));
    const auto tips = program.controls();
    const QImage tipsOpen = program.screenshot(prefix + "tips-1-open.png");
    for (const char* label : { "Next.png", "Back.png", "CrossZ.png" })
        EXPECT_TRUE(findControl(tips, label)) << label << " is on screen and reachable";
    if (const ShownControl* t = findControl(tips, "Tip.png")) {
        EXPECT_EQ(t->state, "selected:1");
    }
    // The panel's left edge: on a tablet at x 50, on a phone scaled to the screen's edge.
    const int edgeX = l.phone ? 4 : 51, edgeY = l.phone ? 300 : 400;
    EXPECT_FALSE(greyBorderNear(beforeTips, edgeX, edgeY));
    EXPECT_TRUE(greyBorderNear(tipsOpen, edgeX, edgeY)) << "the panel is on screen";
    ASSERT_TRUE(program.tap(findControl(tips, "Next.png"), 0.8));
    EXPECT_FALSE(program.screenshot(prefix + "tips-2-next.png").isNull());
    ASSERT_TRUE(program.tap(findControl(program.controls(), "CrossZ.png"), 0.8));
    const auto tipsClosed = program.controls();
    EXPECT_FALSE(findControl(tipsClosed, "Next.png")) << "closed";
    if (const ShownControl* t = findControl(tipsClosed, "Tip.png")) {
        EXPECT_EQ(t->state, "selected:0");
    }
    const QImage afterTips = program.screenshot(prefix + "tips-3-closed.png");
    EXPECT_FALSE(greyBorderNear(afterTips, edgeX, edgeY)) << "the panel has gone";

    if (!l.phone) {
        // Portrait: the help button opens the turned layout.
        ASSERT_TRUE(program.run("clock hold\nresize 768 1024\nadvance 0.5\nclock release\nsettle"));
        ASSERT_TRUE(program.tap("Question.png", 1.2));
        const QImage portrait = program.screenshot(prefix + "usage-3-portrait.png");
        EXPECT_FALSE(portrait.isNull());
        ASSERT_TRUE(program.tapAt({ 400, 300 }, 1.2));
        program.screenshot(prefix + "usage-4-portrait-closed.png");
        EXPECT_TRUE(program.shows("Question.png")) << "closed again";
    }
    program.quit();
    EXPECT_NE(program.settings().find("tipNumber=1"), std::string::npos) << "Next turned to tip 1 and kept it";
    EXPECT_EQ(program.log().find("nothing answers"), std::string::npos) << program.log();
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, HelpScreensProgram,
    ::testing::Values(Layout { false, "tablet", 1024, { 44, 500 }, { 320, 312, 80, 26 }, { 700, 700 }, { 432, 497 } },
                      Layout { true, "phone", 320, { 15, 329 }, { 100, 104, 90, 14 }, { 160, 600 },
                               phoneArtPoint({ 432, 497 }) }),
    [](const auto& info) { return std::string(info.param.phone ? "Phone" : "Tablet"); });

} // namespace
} // namespace rodozidi::test
