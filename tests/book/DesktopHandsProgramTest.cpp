// The book and the canvas with only a mouse, a touchpad and keys, in the
// running program: keys turn the book's pages one at a time and close it; the
// wheel and a touchpad pinch or turn zoom and turn the small canvas, the
// kaleidoscope and the drawing, and the opposite gesture brings back the
// picture it changed.
#include "BookProgram.h"

namespace rodozidi::test {
namespace {

using namespace book_program;

// Pixels (of those in a rectangle given in fractions of the picture) whose
// colour differs clearly between the two pictures.
double changedShare(const QImage& a, const QImage& b, double x0, double y0, double x1, double y1)
{
    if (a.size() != b.size())
        return 1;
    int changed = 0, all = 0;
    for (int y = int(y0 * a.height()); y < int(y1 * a.height()); ++y)
        for (int x = int(x0 * a.width()); x < int(x1 * a.width()); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            changed += std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) + std::abs(p.blue() - q.blue()) > 60;
            ++all;
        }
    return all ? double(changed) / all : 0;
}

TEST(DesktopHandsInTheProgram, TabletBookKeysWheelAndTouchpad)
{
    BookProgram program("desktop-hands-tablet", false);
    ASSERT_TRUE(program.tap("Pro.png"));
    ASSERT_TRUE(program.tap("Home.png"));
    // From here the program's clock is held: each step lets one second of
    // animation time pass (a page's slide, the book's fade, the wheel's
    // gesture end), whatever the machine's load.
    ASSERT_TRUE(program.run("clock hold\nkey Right\nadvance 1\nsettle\nkey PgDown\nadvance 1\nsettle\nkey Right\nadvance 1\nsettle"));
    EXPECT_FALSE(program.shows("tag 16")) << "three keys, three pages";
    ASSERT_TRUE(program.run("key Space\nadvance 1\nsettle"));
    ASSERT_TRUE(program.shows("tag 16")) << "the fourth key: the seventeen groups";

    // The small canvas: four notches double about the pointer, a pinch to a
    // half brings the drawing back; six notches with Shift turn a quarter,
    // a touchpad turn back undoes it.
    const double canvas[] = { 0.55, 0.08, 0.97, 0.64 };
    const auto [cx0, cy0, cx1, cy1] = canvas;
    ASSERT_TRUE(program.run("drag 620 120 720 200 6\nadvance 1\nsettle"));
    const QImage drawn = program.screenshot("desktop-tablet-page4.png");
    ASSERT_TRUE(program.run("wheel 760 300 0 4\nadvance 1\nsettle"));
    const QImage zoomed = program.screenshot("desktop-tablet-page4-wheel.png");
    EXPECT_GT(changedShare(drawn, zoomed, cx0, cy0, cx1, cy1), 0.02) << "the pattern zoomed";
    ASSERT_TRUE(program.run("pinch 760 300 0.5\nadvance 1\nsettle"));
    EXPECT_LT(changedShare(drawn, program.screenshot("desktop-tablet-page4-back.png"), cx0, cy0, cx1, cy1), 0.005)
        << "the pinch to a half undid the wheel's zoom about the same point";
    ASSERT_TRUE(program.run("wheel 760 300 0 6 Shift\nadvance 1\nsettle"));
    const QImage turned = program.screenshot("desktop-tablet-page4-turned.png");
    EXPECT_GT(changedShare(drawn, turned, cx0, cy0, cx1, cy1), 0.02) << "the pattern turned";
    ASSERT_TRUE(program.run("rotate 760 300 -90\nadvance 1\nsettle"));
    EXPECT_LT(changedShare(drawn, program.screenshot("desktop-tablet-page4-unturned.png"), cx0, cy0, cx1, cy1), 0.005)
        << "the touchpad's turn back undid it";

    // The kaleidoscope, two pages on.
    ASSERT_TRUE(program.run("key PgDown\nadvance 1\nsettle\nkey Right\nadvance 1\nsettle"));
    const double kaleido[] = { 560.0 / 1024, 40.0 / 768, 990.0 / 1024, 470.0 / 768 };
    const auto [kx0, ky0, kx1, ky1] = kaleido;
    const QImage still = program.screenshot("desktop-tablet-page6.png");
    ASSERT_TRUE(program.run("wheel 775 255 0 2\nadvance 1\nsettle"));
    EXPECT_GT(changedShare(still, program.screenshot("desktop-tablet-page6-wheel.png"), kx0, ky0, kx1, ky1), 0.02);
    ASSERT_TRUE(program.run("pinch 775 255 0.70710678\nadvance 1\nsettle"));
    EXPECT_LT(changedShare(still, program.screenshot("desktop-tablet-page6-back.png"), kx0, ky0, kx1, ky1), 0.005);

    // Escape closes the book: the main screen's canvas takes the wheel.
    ASSERT_TRUE(program.run("key Escape\nadvance 1.5\nsettle"));
    EXPECT_FALSE(program.shows("Next.png")) << "the book has gone";
    ASSERT_TRUE(program.run("drag 300 300 420 380 6\nadvance 1\nsettle"));
    const QImage main = program.screenshot("desktop-tablet-main.png");
    const double screen[] = { 0.05, 0.1, 0.6, 0.9 };
    const auto [mx0, my0, mx1, my1] = screen;
    ASSERT_TRUE(program.run("wheel 360 340 0 4\nadvance 1\nsettle"));
    EXPECT_GT(changedShare(main, program.screenshot("desktop-tablet-main-wheel.png"), mx0, my0, mx1, my1), 0.005)
        << "the drawing zoomed";
    ASSERT_TRUE(program.run("pinch 360 340 0.5\nadvance 1\nsettle"));
    EXPECT_LT(changedShare(main, program.screenshot("desktop-tablet-main-back.png"), mx0, my0, mx1, my1), 0.005);
}

} // namespace
} // namespace rodozidi::test
