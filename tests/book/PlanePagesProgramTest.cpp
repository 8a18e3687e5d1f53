// The plane pages of the book in the running program: turned to as a
// person turns to them, their buttons tapped, their demos touched and
// dragged, on the tablet and the phone, with a screenshot of each page.
#include "BookProgram.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace rodozidi::test {
namespace {

namespace fs = std::filesystem;

// The book's own driver of the program, as the other book program tests use it.
using PlaneProgram = book_program::BookProgram;

// Pixels that differ between two shots inside a rectangle of window points.
int changed(const QImage& a, const QImage& b, double x, double y, double w, double h)
{
    if (a.size() != b.size() || a.isNull())
        return 0;
    int n = 0;
    for (int py = int(y); py < int(y + h); py += 2)
        for (int px = int(x); px < int(x + w); px += 2)
            if (a.rect().contains(px, py))
                n += a.pixel(px, py) != b.pixel(px, py);
    return n;
}

// Window points of a page point, from a control whose page frame is known.
struct PageMap {
    double scale { 1 }, ox { 0 }, oy { 0 };
    PageMap(const std::array<double, 4>& frame, double pageX, double pageY, double pageSide)
    {
        scale = frame[2] / pageSide;
        ox = frame[0] - pageX * scale;
        oy = frame[1] - pageY * scale;
    }
    std::string at(double x, double y) const
    {
        return std::to_string(int(ox + x * scale)) + " " + std::to_string(int(oy + y * scale));
    }
    double x(double px) const { return ox + px * scale; }
    double y(double py) const { return oy + py * scale; }
};

TEST(PlanePagesInTheProgram, TabletCollectionElementaryAndTiles)
{
    PlaneProgram program("plane-tablet", false);
    ASSERT_TRUE(program.tap("Pro.png"));
    ASSERT_TRUE(program.tap("Home.png"));
    ASSERT_TRUE(program.tap("Next.png"));
    // The collection: sample 1 sits at (700, 450), 80 wide, on the page.
    const auto sample1 = program.frameOf("tag 1");
    ASSERT_TRUE(sample1) << "the collection's sample buttons";
    const PageMap page(*sample1, 700, 450, 80);
    const QImage checker = program.screenshot("program-tablet-collection.png");
    ASSERT_TRUE(program.tap("tag 5"));
    ASSERT_TRUE(program.run("drag " + page.at(700, 200) + " " + page.at(760, 260) + " 6\nsettle"));
    const QImage hexagons = program.screenshot("program-tablet-collection-dragged.png");
    EXPECT_GT(changed(checker, hexagons, page.x(600), page.y(50), 380 * page.scale, 380 * page.scale), 2000)
        << "another sample, its copy dragged";

    ASSERT_TRUE(program.tap("Next.png"));
    const QImage still = program.screenshot("program-tablet-elementary.png");
    // Touch the translation, glide, reflection and rotation demos.
    ASSERT_TRUE(program.run("tap " + page.at(800, 120) + "\ntap " + page.at(800, 280) + "\ntap " + page.at(660, 490)
                            + "\ntap " + page.at(900, 490) + "\nsettle"));
    const QImage moved = program.screenshot("program-tablet-elementary-touched.png");
    EXPECT_GT(changed(still, moved, page.x(560), page.y(390), 440 * page.scale, 200 * page.scale), 200)
        << "the flipped hand and the turned hands";

    for (int k = 0; k < 3; ++k)
        ASSERT_TRUE(program.tap("Next.png"));
    ASSERT_TRUE(program.shows("Rotate.png")) << "the tiles page";
    const QImage plain = program.screenshot("program-tablet-tiles.png");
    ASSERT_TRUE(program.tap("Rotate.png"));
    ASSERT_TRUE(program.run("tap " + page.at(775, 255) + "\nsettle"));
    const QImage stepped = program.screenshot("program-tablet-tiles-stepped.png");
    EXPECT_GT(changed(plain, stepped, page.x(550), page.y(30), 450 * page.scale, 450 * page.scale), 2000)
        << "the tile turned and the next arrangement laid";
}

TEST(PlanePagesInTheProgram, PhoneCollectionElementaryAndTiles)
{
    PlaneProgram program("plane-phone", true);
    ASSERT_TRUE(program.tap("BookButton.png"));
    ASSERT_TRUE(program.tap("NextSM.png"));
    ASSERT_TRUE(program.tap("MathButton.png"));
    // Sample 1 sits at (54, 345), 47 wide, on the demo side of a tall phone.
    const auto sample1 = program.frameOf("tag 1");
    ASSERT_TRUE(sample1) << "the collection's sample buttons";
    const PageMap side(*sample1, 54, 345, 47);
    const QImage checker = program.screenshot("program-phone-collection.png");
    ASSERT_TRUE(program.tap("tag 4"));
    ASSERT_TRUE(program.run("drag " + side.at(100, 100) + " " + side.at(150, 160) + " 6\nsettle"));
    const QImage other = program.screenshot("program-phone-collection-dragged.png");
    EXPECT_GT(changed(checker, other, side.x(0), side.y(0), 320 * side.scale, 320 * side.scale), 2000);

    ASSERT_TRUE(program.tap("NextSM.png"));
    ASSERT_TRUE(program.tap("MathButton.png"));
    const QImage still = program.screenshot("program-phone-elementary.png");
    ASSERT_TRUE(program.run("tap " + side.at(160, 60) + "\ntap " + side.at(160, 170) + "\ntap " + side.at(70, 280)
                            + "\ntap " + side.at(240, 270) + "\nsettle"));
    const QImage moved = program.screenshot("program-phone-elementary-touched.png");
    EXPECT_GT(changed(still, moved, side.x(0), side.y(200), 320 * side.scale, 140 * side.scale), 100);

    for (int k = 0; k < 3; ++k)
        ASSERT_TRUE(program.tap("NextSM.png"));
    ASSERT_TRUE(program.tap("MathButton.png"));
    ASSERT_TRUE(program.shows("RightArr.png")) << "the tiles page's arrows";
    const QImage plain = program.screenshot("program-phone-tiles.png");
    ASSERT_TRUE(program.tap("RightArr.png"));
    ASSERT_TRUE(program.tap("LeftArr.png"));
    ASSERT_TRUE(program.tap("Rotate.png"));
    ASSERT_TRUE(program.run("tap " + side.at(160, 210) + "\nsettle"));
    const QImage stepped = program.screenshot("program-phone-tiles-stepped.png");
    EXPECT_GT(changed(plain, stepped, side.x(0), side.y(50), 320 * side.scale, 320 * side.scale), 2000);
    ASSERT_TRUE(program.tap("Home2.png"));
}

} // namespace
} // namespace rodozidi::test
