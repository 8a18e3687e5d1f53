// The book in the running program, as a person reaches it: the tablet's
// home button in the tool column and the phone's book button open it; Next,
// a swipe and the Math button work on it; its Home button closes it.
#include "BookProgram.h"

namespace rodozidi::test {
namespace {

using namespace book_program;

TEST(BookInTheProgram, TabletOpensTurnsSwipesAndCloses)
{
    BookProgram program("tablet", false);
    ASSERT_TRUE(program.tap("Pro.png")) << "the tool column holds the book's button";
    ASSERT_TRUE(program.tap("Home.png"));
    const QImage first = program.screenshot("program-tablet-page0.png");
    ASSERT_FALSE(first.isNull());
    EXPECT_GT(warmShare(first, 0.01, 0.04, 0.5, 0.1), 0.05) << "the first page's headline";
    ASSERT_TRUE(program.shows("Next.png"));

    ASSERT_TRUE(program.tap("Next.png"));
    const QImage second = program.screenshot("program-tablet-page1.png");
    EXPECT_FALSE(sameRegion(first, second, 0.01, 0.03, 0.5, 0.12)) << "another headline";
    EXPECT_GT(warmShare(second, 0.01, 0.04, 0.5, 0.1), 0.02);

    // A quick swipe to the left over the text turns forward.
    ASSERT_TRUE(program.run("drag 420 400 120 400 4\nsettle"));
    const QImage third = program.screenshot("program-tablet-page2.png");
    EXPECT_FALSE(sameRegion(second, third, 0.01, 0.03, 0.5, 0.12)) << "the swipe turned the page";

    // The symmetry finder: another tile, a tap on a centre, a swipe along a glide axis.
    ASSERT_TRUE(program.tap("Next.png"));
    const QImage finder = program.screenshot("program-tablet-page3.png");
    ASSERT_TRUE(program.run("tap 866 560\nsettle"));
    const QImage tile4 = program.screenshot("program-tablet-page3-tile4.png");
    EXPECT_FALSE(sameRegion(finder, tile4, 0.55, 0.07, 0.97, 0.63)) << "the fourth tile";
    ASSERT_TRUE(program.run("clock hold\ntap 626 123\nadvance 0.9"));
    const QImage turning = program.screenshot("program-tablet-page3-turn.png");
    EXPECT_FALSE(sameRegion(tile4, turning, 0.55, 0.07, 0.97, 0.63)) << "the copy turns";
    ASSERT_TRUE(program.run("advance 2.4\ndrag 580 312 980 312 6\nadvance 0.9"));
    const QImage glide = program.screenshot("program-tablet-page3-glide.png");
    ASSERT_TRUE(program.run("clock release"));
    EXPECT_FALSE(sameRegion(tile4, glide, 0.55, 0.07, 0.97, 0.63)) << "the copy slides along the axis";

    // The part switch goes to the book's last page; back from there to the colour pages.
    ASSERT_TRUE(program.tap("ProMath.png")) << "the part switch";
    const QImage pro = program.screenshot("program-tablet-page16.png");
    EXPECT_GT(warmShare(pro, 0.01, 0.04, 0.5, 0.1), 0.02);
    ASSERT_TRUE(program.shows("ProMath2.png"));
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(program.tap("Back.png"));

    // The colour symmetry pages: a picture button and a tap on a centre on the first, the second's buttons.
    const QImage colours = program.screenshot("program-tablet-page12.png");
    ASSERT_TRUE(program.run("tap 682 560\nsettle\nclock hold\ntap 925 210\nadvance 0.8"));
    const QImage squares = program.screenshot("program-tablet-page12-turn.png");
    ASSERT_TRUE(program.run("clock release"));
    EXPECT_FALSE(sameRegion(colours, squares, 0.55, 0.07, 0.97, 0.63)) << "another picture, turning";
    ASSERT_TRUE(program.tap("Next.png"));
    const QImage page13 = program.screenshot("program-tablet-page13.png");
    ASSERT_TRUE(program.run("tap 866 560\nsettle"));
    const QImage wide = program.screenshot("program-tablet-page13-wide.png");
    EXPECT_FALSE(sameRegion(page13, wide, 0.55, 0.07, 0.97, 0.63)) << "the wide picture";
    ASSERT_TRUE(program.tap("Back.png"));
    ASSERT_TRUE(program.tap("Back.png"));
    const QImage contents = program.screenshot("program-tablet-page11.png");
    EXPECT_GT(warmShare(contents, 0.01, 0.04, 0.5, 0.1), 0.02);

    // The book's own Home button lies over the tool column's.
    ASSERT_TRUE(program.tap("Home.png"));
    EXPECT_FALSE(program.shows("Next.png")) << "the book is closed";
    const QImage closed = program.screenshot("program-tablet-closed.png");
    EXPECT_LT(warmShare(closed, 0.01, 0.04, 0.5, 0.1), 0.01);

    // Opened again, it shows the page it was closed on.
    ASSERT_TRUE(program.tap("Home.png"));
    const QImage again = program.screenshot("program-tablet-again.png");
    EXPECT_TRUE(sameRegion(contents, again, 0.01, 0.03, 0.5, 0.12));
}

TEST(BookInTheProgram, PhoneOpensTurnsFlipsAndCloses)
{
    BookProgram program("phone", true);
    ASSERT_TRUE(program.tap("BookButton.png"));
    const QImage first = program.screenshot("program-phone-page0.png");
    ASSERT_FALSE(first.isNull());
    EXPECT_GT(warmShare(first, 0, 0.005, 1, 0.05), 0.03) << "the first page's headline";

    ASSERT_TRUE(program.tap("NextSM.png"));
    const QImage second = program.screenshot("program-phone-page1.png");
    EXPECT_FALSE(sameRegion(first, second, 0, 0.005, 1, 0.05));

    ASSERT_TRUE(program.tap("BackSM.png"));
    ASSERT_TRUE(program.tap("MathButton.png"));
    const QImage demo = program.screenshot("program-phone-page0-demo.png");
    EXPECT_GT(warmShare(demo, 0.05, 0.1, 0.95, 0.6), 0.05) << "the wallpaper's rosettes";

    // The symmetry finder's demo side: another tile, then a tap on a centre.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(program.tap("NextSM.png"));
    ASSERT_TRUE(program.tap("MathButton.png"));
    const QImage finder = program.screenshot("program-phone-page3-demo.png");
    ASSERT_TRUE(program.run("tap 286 375\nsettle"));
    const QImage tile5 = program.screenshot("program-phone-page3-tile5.png");
    EXPECT_FALSE(sameRegion(finder, tile5, 0.05, 0.12, 0.95, 0.45)) << "the fifth tile";
    ASSERT_TRUE(program.run("clock hold\ntap 150 170\nadvance 0.9"));
    program.screenshot("program-phone-page3-turn.png");
    ASSERT_TRUE(program.run("clock release"));

    // The colour symmetry pages' demo sides.
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(program.tap("NextSM.png"));
    ASSERT_TRUE(program.tap("MathButton.png"));
    const QImage colours = program.screenshot("program-phone-page9-demo.png");
    ASSERT_TRUE(program.run("tap 222 375\nsettle"));
    const QImage other = program.screenshot("program-phone-page9-other.png");
    EXPECT_FALSE(sameRegion(colours, other, 0.05, 0.12, 0.95, 0.45)) << "another coloured picture";
    ASSERT_TRUE(program.tap("NextSM.png"));
    ASSERT_TRUE(program.tap("MathButton.png"));
    program.screenshot("program-phone-page10-demo.png");

    ASSERT_TRUE(program.tap("Home2.png"));
    EXPECT_FALSE(program.shows("NextSM.png")) << "the book is closed";
    program.screenshot("program-phone-closed.png");
}

} // namespace
} // namespace rodozidi::test
