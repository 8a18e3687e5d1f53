// The squeeze, surviving-symmetries and deformation pages in the running
// program, as a person reaches them on the tablet: Home in the tool column
// opens the book, Next turns to the pages, and their buttons, sliders and
// demos answer taps and drags. The three pages stand only in the tablet
// book, so the phone has no way to them.
#include "BookProgram.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace rodozidi::test::deformprogram {
namespace {

namespace fs = std::filesystem;

using book_program::BookProgram;
using book_program::Control;
using book_program::warmShare;

// Pixels that differ between two pictures in a rectangle given in canvas
// points (1024 x 768), as a share of the rectangle.
double changed(const QImage& a, const QImage& b, double x0, double y0, double x1, double y1)
{
    if (a.size() != b.size() || a.isNull())
        return 0;
    const double sx = a.width() / 1024.0, sy = a.height() / 768.0;
    int differ = 0, all = 0;
    for (int y = int(y0 * sy); y < int(y1 * sy); y += 2)
        for (int x = int(x0 * sx); x < int(x1 * sx); x += 2) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            differ += std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) + std::abs(p.blue() - q.blue()) > 60;
            ++all;
        }
    return all ? double(differ) / all : 0;
}

// Window points of a canvas point, from the frame of a control whose canvas
// frame is known.
struct Placement {
    double scale { 1 }, dx { 0 }, dy { 0 };
    std::string at(double x, double y) const
    {
        return std::to_string(x * scale + dx) + " " + std::to_string(y * scale + dy);
    }
};

std::optional<Placement> placementFrom(const std::vector<Control>& controls, const std::string& label, double canvasX,
                                       double canvasY, double canvasSide)
{
    for (const Control& c : controls) {
        if (!c.count("label") || c.at("label") != label || !c.count("frame"))
            continue;
        double x = 0, y = 0, w = 0, h = 0;
        std::string f = c.at("frame");
        for (char& ch : f)
            if (ch == ',')
                ch = ' ';
        std::istringstream(f) >> x >> y >> w >> h;
        if (w <= 0)
            continue;
        Placement p;
        p.scale = w / canvasSide;
        p.dx = x - canvasX * p.scale;
        p.dy = y - canvasY * p.scale;
        return p;
    }
    return std::nullopt;
}

TEST(DeformPagesInTheProgram, TabletTurnsToThePagesAndUsesThem)
{
    BookProgram program("deform-pages", false);
    ASSERT_TRUE(program.tap("Pro.png"));
    ASSERT_TRUE(program.tap("Home.png"));
    for (int page = 1; page <= 7; ++page)
        ASSERT_TRUE(program.tap("Next.png")) << page;

    // Squeeze and shear: a motif button, then both sliders.
    const QImage squeeze = program.screenshot("program-tablet-page7a.png");
    ASSERT_FALSE(squeeze.isNull());
    EXPECT_GT(warmShare(squeeze, 0.01, 0.04, 0.4, 0.1), 0.03) << "the headline";
    auto controls = program.controls();
    const auto place = placementFrom(controls, "tag 1", 626, 580, 68);
    ASSERT_TRUE(place) << "the butterfly's button";
    ASSERT_TRUE(program.tap("tag 1"));
    ASSERT_TRUE(program.run("drag " + place->at(650, 530) + " " + place->at(745, 530) + " 6\nsettle"));
    ASSERT_TRUE(program.run("drag " + place->at(900, 530) + " " + place->at(810, 530) + " 6\nsettle"));
    const QImage squeezed = program.screenshot("program-tablet-page7a-used.png");
    EXPECT_GT(changed(squeeze, squeezed, 560, 60, 1000, 490), 0.05) << "a squeezed, sheared butterfly";

    // Surviving symmetries: the shear, then a tap on the mirror icon.
    ASSERT_TRUE(program.tap("Next.png"));
    const QImage survive = program.screenshot("program-tablet-page7.png");
    EXPECT_GT(changed(squeezed, survive, 10, 20, 500, 80), 0.01) << "the next page's headline";
    ASSERT_TRUE(program.tap("tag 5"));
    const QImage sheared = program.screenshot("program-tablet-page7-sheared.png");
    EXPECT_GT(changed(survive, sheared, 560, 50, 1000, 430), 0.05) << "the icons sheared";
    ASSERT_TRUE(program.run("tap " + place->at(550 + 350, 50 + 290) + "\nsettle"));
    const QImage flipped = program.screenshot("program-tablet-page7-mirror.png");
    EXPECT_GT(changed(sheared, flipped, 560 + 250, 250, 1000, 430), 0.05) << "the mirror's overlay flipped beside its base";

    // Deformation: a drag stretches the wallpaper, a button brings another tile.
    ASSERT_TRUE(program.tap("Next.png"));
    const QImage deform = program.screenshot("program-tablet-page8.png");
    ASSERT_TRUE(program.run("drag " + place->at(700, 300) + " " + place->at(800, 250) + " 8\nsettle"));
    const QImage dragged = program.screenshot("program-tablet-page8-dragged.png");
    EXPECT_GT(changed(deform, dragged, 560, 60, 1000, 490), 0.05) << "the stretched wallpaper";
    ASSERT_TRUE(program.tap("tag 5"));
    const QImage other = program.screenshot("program-tablet-page8-tile6.png");
    EXPECT_GT(changed(dragged, other, 560, 60, 1000, 490), 0.05) << "another tile";
}

} // namespace
} // namespace rodozidi::test::deformprogram
