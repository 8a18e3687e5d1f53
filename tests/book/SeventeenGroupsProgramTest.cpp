// The seventeen-groups page in the running program: turned to as a person
// turns to it, drawn on with the mouse, its group buttons and its bin
// tapped, on the tablet and the phone; the phone's page text scrolls under
// a drag.
#include "BookProgram.h"

namespace rodozidi::test {
namespace {

using namespace book_program;

// Share of pixels in a rectangle (fractions of the picture) that are the
// canvas's red.
double redShare(const QImage& image, double x0, double y0, double x1, double y1)
{
    // Counts every second pixel in both directions, about a quarter of the rectangle. On a picture
    // 1000 wide, 0.55 to 0.97 covers x from 550 up to but not including 970.
    int red = 0, all = 0;
    for (int y = int(y0 * image.height()); y < int(y1 * image.height()); y += 2)
        for (int x = int(x0 * image.width()); x < int(x1 * image.width()); x += 2) {
            const QColor c = image.pixelColor(x, y);
            // Anti-aliased edges of a stroke may miss these limits, so the share is a low estimate
            // and is compared only with loose bounds.
            red += c.red() > 90 && c.green() < 60 && c.blue() < 60;
            ++all;
        }
    // A rectangle that rounds to no pixels gives 0 rather than a division by zero.
    return all ? double(red) / all : 0;
}

TEST(SeventeenGroupsInTheProgram, TabletDrawsSwitchesGroupsAndErases)
{
    // The tests share helpers but no program: each starts its own, under its own name, and reaches
    // page 4 by itself.
    BookProgram program("groups-tablet", false);
    ASSERT_TRUE(program.tap("Pro.png"));
    ASSERT_TRUE(program.tap("Home.png"));
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(program.tap("Next.png")) << "turn " << i;
    const QImage page = program.screenshot("program-tablet-page4.png");
    // A null picture has no pixels, so its red share of 0 would pass the empty-canvas check below.
    // The test has to stop here instead.
    ASSERT_FALSE(page.isNull());
    EXPECT_GT(warmShare(page, 0.01, 0.04, 0.3, 0.1), 0.03) << "the page's headline";
    EXPECT_LT(redShare(page, 0.55, 0.08, 0.97, 0.64), 0.001) << "an empty canvas";
    ASSERT_TRUE(program.shows("tag 16")) << "the P6m button";

    ASSERT_TRUE(program.run("drag 620 120 720 200 6\nsettle"));
    const QImage p1 = program.screenshot("program-tablet-page4-p1.png");
    const double drawnP1 = redShare(p1, 0.55, 0.08, 0.97, 0.64);
    EXPECT_GT(drawnP1, 0.01) << "the stroke, repeated over the lattice";
    // This corner lies to the right of and below the whole drag, so red in it can come only from
    // the copies.
    EXPECT_GT(redShare(p1, 0.8, 0.4, 0.97, 0.64), 0.005) << "far from the stroke";

    // No new drag is made: the stroke already drawn has to be repeated under the new group.
    ASSERT_TRUE(program.tap("tag 16"));
    const QImage p6m = program.screenshot("program-tablet-page4-p6m.png");
    // The bound is relative to the P1 share, so it does not depend on how thick the stroke is. A
    // P1 share of 0.02 asks for more than 0.06 here, well below twelvefold because copies may
    // overlap.
    EXPECT_GT(redShare(p6m, 0.55, 0.08, 0.97, 0.64), 3 * drawnP1) << "twelve copies of the stroke";

    // Tag 17, one past P6m, is the bin. The canvas must return to the same bound it met before the
    // drag.
    ASSERT_TRUE(program.tap("tag 17"));
    const QImage erased = program.screenshot("program-tablet-page4-erased.png");
    EXPECT_LT(redShare(erased, 0.55, 0.08, 0.97, 0.64), 0.001);
}

TEST(SeventeenGroupsInTheProgram, PhoneTextScrollsAndTheCanvasDraws)
{
    BookProgram program("groups-phone", true);
    ASSERT_TRUE(program.tap("BookButton.png"));
    const QImage first = program.screenshot("program-phone-page0.png");
    ASSERT_FALSE(first.isNull());
    EXPECT_GT(warmShare(first, 0, 0.01, 1, 0.06), 0.03) << "the headline, clear of the top edge";
    EXPECT_LT(warmShare(first, 0, 0, 1, 0.008), 0.01) << "nothing of it on the edge itself";

    // A drag up on the text scrolls it.
    ASSERT_TRUE(program.run("drag 160 500 160 200 8\nsettle"));
    const QImage scrolled = program.screenshot("program-phone-page0-scrolled.png");
    EXPECT_FALSE(sameRegion(first, scrolled, 0, 0.1, 1, 0.8)) << "the text moved";

    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(program.tap("NextSM.png")) << "turn " << i;
    const QImage text = program.screenshot("program-phone-page4.png");
    // Compares with the picture taken before the scroll, in the band that held the first page's
    // headline.
    EXPECT_FALSE(sameRegion(first, text, 0, 0.01, 1, 0.06)) << "another headline";

    // The phone shows text and canvas in turn, so the canvas has to be brought up before the drag;
    // on the text the same drag would scroll.
    ASSERT_TRUE(program.tap("MathButton.png"));
    ASSERT_TRUE(program.run("drag 60 80 180 160 6\nsettle"));
    const QImage drawn = program.screenshot("program-phone-page4-p1.png");
    const double p1 = redShare(drawn, 0.02, 0.04, 0.98, 0.4);
    EXPECT_GT(p1, 0.01);
    ASSERT_TRUE(program.tap("tag 9")) << "P4";
    const QImage p4 = program.screenshot("program-phone-page4-p4.png");
    EXPECT_GT(redShare(p4, 0.02, 0.04, 0.98, 0.4), 2 * p1) << "four copies of the stroke";
    ASSERT_TRUE(program.tap("tag 17"));
    EXPECT_LT(redShare(program.screenshot("program-phone-page4-erased.png"), 0.02, 0.04, 0.98, 0.4), 0.001);
}

} // namespace
} // namespace rodozidi::test
