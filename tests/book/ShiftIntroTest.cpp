/*
 * Checks how a finger's shift becomes the offset of a repeating wallpaper, and how the wallpaper
 * glides on after a release. The LatticeReduction tests call latticeReducedOffset directly: it
 * brings a shift into one lattice cell, or gives nothing for a degenerate basis. The ShiftDemoTest
 * cases send touches to a demo view, whose shift gathers the movement while its image's transform
 * carries the reduced offset. Time passes only through advance, so a glide is examined between
 * steps of the clock. Touches have to come in the order begin, drag, then end or cancel.
 */
#include "BookTestKit.h"

#include "book/ShiftIntro.h"
#include "platform/ImageView.h"
#include "support/ViewTouches.h"

#include <cmath>

namespace rodozidi::test {
namespace {

// The coefficients of v in the basis (b1, b2).
Point coefficients(Point v, Point b1, Point b2)
{
    // Cramer's rule. The determinant must not be zero, but it may be negative, as for a
    // left-handed basis. With b1 (280, 0) and b2 (0, 210), the vector (-140, -210) gives (-0.5,
    // -1).
    const double det = b1.x * b2.y - b1.y * b2.x;
    return { (b2.y * v.x - b2.x * v.y) / det, (b1.x * v.y - b1.y * v.x) / det };
}

TEST(LatticeReduction, RosetteLatticeFirstStepAndLatticeSteps)
{
    const Point b1 { 248, 71 }, b2 { 186, -180 };
    const auto first = latticeReducedOffset({ 1, 0 }, b1, b2);
    ASSERT_TRUE(first);
    // The shift (1, 0) has small positive coefficients, about 0.003 and 0.001, so one of each
    // basis vector is taken off: 1 - 248 - 186 = -433 and 0 - 71 + 180 = 109.
    EXPECT_NEAR(first->x, -433, 1e-9);
    EXPECT_NEAR(first->y, 109, 1e-9);
    // Adding whole lattice steps, backwards or several at once, must not change the offset. The
    // tolerance is wider than above because larger numbers are subtracted.
    for (Point step : { b1, b2, Point { -b1.x, -b1.y }, Point { b1.x + 3 * b2.x, b1.y + 3 * b2.y } }) {
        const auto moved = latticeReducedOffset({ 1 + step.x, step.y }, b1, b2);
        ASSERT_TRUE(moved);
        EXPECT_NEAR(moved->x, first->x, 1e-6);
        EXPECT_NEAR(moved->y, first->y, 1e-6);
    }
}

TEST(LatticeReduction, OffsetStaysInOneCellAndDiffersFromTheShiftByALatticeVector)
{
    struct Basis {
        Point b1, b2;
        const char* name;
    };
    const Basis bases[] = {
        { { 248, 71 }, { 186, -180 }, "the rosette's oblique lattice" },
        { { 280, 0 }, { 0, 210 }, "a rectangular tile" },
        { { 200, 0 }, { -190, 40 }, "obtuse: the second vector leans back" },
        { { 300, 1 }, { 299, 2 }, "long and thin: almost parallel vectors" },
        { { 0, -150 }, { 130, 75 }, "left-handed basis (negative determinant)" },
    };
    // These include the awkward places: zero, a hair below zero, far away, and (600, 2), which is
    // exactly twice the first vector of the thin basis and so falls on a cell edge.
    const Point shifts[] = { { 0, 0 }, { 1e4, -3e3 }, { -7777.5, 123.25 }, { 0.5, 0.5 }, { -1e-9, 0 }, { 600, 2 } };
    for (const Basis& b : bases)
        for (Point s : shifts) {
            const auto t = latticeReducedOffset(s, b.b1, b.b2);
            ASSERT_TRUE(t) << b.name;
            const Point c = coefficients(*t, b.b1, b.b2);
            // Both coefficients lie from -1 up to 0. The slack of 1e-9 lets rounding put a shift
            // on a cell edge at either end.
            EXPECT_GE(c.x, -1 - 1e-9) << b.name;
            EXPECT_LT(c.x, 1e-9) << b.name;
            EXPECT_GE(c.y, -1 - 1e-9) << b.name;
            EXPECT_LT(c.y, 1e-9) << b.name;
            // Being inside the cell is not enough; the part removed must be a whole lattice
            // vector. On the rectangular tile (0.5, 0.5) becomes (-279.5, -209.5), and the
            // difference (280, 210) gives k = (1, 1).
            const Point k = coefficients({ s.x - t->x, s.y - t->y }, b.b1, b.b2);
            EXPECT_NEAR(k.x, std::round(k.x), 1e-6) << b.name << ": whole lattice steps only";
            EXPECT_NEAR(k.y, std::round(k.y), 1e-6) << b.name;
        }
}

TEST(LatticeReduction, DegenerateBasesGiveNoOffset)
{
    EXPECT_FALSE(latticeReducedOffset({ 5, 5 }, { 0, 0 }, { 0, 0 })) << "a picture of no size";
    // The determinant is 100 * 100 - 50 * 200 = 0, though neither vector is zero.
    EXPECT_FALSE(latticeReducedOffset({ 5, 5 }, { 100, 50 }, { 200, 100 })) << "parallel vectors";
    EXPECT_FALSE(latticeReducedOffset({ 5, 5 }, { 100, 0 }, { 0, 0 })) << "one vector";
    // The determinant is only 1e-6 here, so a small lattice must not be taken for a degenerate
    // one.
    EXPECT_TRUE(latticeReducedOffset({ 5, 5 }, { 1e-3, 0 }, { 0, 1e-3 })) << "tiny but sound";
}

class ShiftDemoTest : public BookTest {
protected:
    // A finger that moved from `from` to `to` since the last event.
    static void drag(View& view, Point from, Point to)
    {
        auto t = ViewTouches::touchAt(view, to, TouchPhase::Moved);
        // The previous place is kept in window coordinates, so it is converted from the view's own
        // before it is stored.
        t->previousWindowLocation = view.convertPoint(from, nullptr);
        view.touchesMoved({ t }, ViewTouches::eventOf(t));
    }
};

TEST_F(ShiftDemoTest, DragMovesThePictureAndReleaseGlidesOnAndStops)
{
    auto demo = View::make<ShiftIntro>(Rect { 0, 0, 544, 768 });
    ASSERT_TRUE(demo->img->image()) << "the wallpaper is composed from the bundle's rosette";
    ViewTouches::begin(*demo, { 100, 100 });
    drag(*demo, { 100, 100 }, { 101, 100 });
    // The same numbers as in the first reduction test: a drag of one point has to reach the
    // picture through the same lattice.
    EXPECT_NEAR(demo->img->transform().tx, -433, 1e-9);
    EXPECT_NEAR(demo->img->transform().ty, 109, 1e-9);
    ViewTouches::end(*demo, { 101, 100 });
    EXPECT_TRUE(demo->gliding());
    advance(3.0);
    EXPECT_TRUE(demo->gliding());
    advance(1.0);
    EXPECT_FALSE(demo->gliding()) << "a glide lasts about 3.8 s";
    // The drag itself gave 1 and its last step was one point, so the glide adds about 49.5 to it.
    EXPECT_NEAR(demo->shift.x, 1 + 49.5, 0.6) << "and travels about 49.5 drag steps";
}

TEST_F(ShiftDemoTest, TapsCancelsAndTouchDownsDoNotGlide)
{
    auto demo = View::make<ShiftIntro>(Rect { 0, 0, 544, 768 });
    // Down and up with no move between them leaves no last step to glide with.
    ViewTouches::begin(*demo, { 100, 100 });
    ViewTouches::end(*demo, { 100, 100 });
    EXPECT_FALSE(demo->gliding()) << "a tap";
    EXPECT_EQ(demo->shift, (Point { 0, 0 }));

    ViewTouches::begin(*demo, { 100, 100 });
    drag(*demo, { 100, 100 }, { 110, 100 });
    auto t = ViewTouches::touchAt(*demo, { 110, 100 }, TouchPhase::Cancelled);
    demo->touchesCancelled({ t }, ViewTouches::eventOf(t));
    EXPECT_FALSE(demo->gliding()) << "a cancelled drag";

    ViewTouches::begin(*demo, { 100, 100 });
    drag(*demo, { 100, 100 }, { 110, 100 });
    ViewTouches::end(*demo, { 110, 100 });
    ASSERT_TRUE(demo->gliding());
    advance(0.5);
    ViewTouches::begin(*demo, { 100, 100 });
    EXPECT_FALSE(demo->gliding()) << "a touch-down stops a glide at once";
    // The shift is compared after another second, since gliding() alone would not show that the
    // picture stands still.
    const Point held = demo->shift;
    advance(1);
    EXPECT_EQ(demo->shift, held);
}

TEST_F(ShiftDemoTest, HiddenBookHoldsTheGlideAndGoesOnWhenShown)
{
    auto demo = View::make<ShiftIntro>(Rect { 0, 0, 544, 768 });
    ViewTouches::begin(*demo, { 100, 100 });
    drag(*demo, { 100, 100 }, { 120, 100 });
    ViewTouches::end(*demo, { 120, 100 });
    advance(0.5);
    demo->setPaused(true);
    const Point held = demo->shift;
    // Ten seconds is longer than a whole glide, so a glide that used up its time while hidden
    // would be over when the book is shown again.
    advance(10);
    EXPECT_EQ(demo->shift, held);
    demo->setPaused(false);
    EXPECT_TRUE(demo->gliding());
    advance(0.2);
    EXPECT_GT(demo->shift.x, held.x);
}

TEST_F(ShiftDemoTest, TileWallpaperRepeatsOnItsRectangularLattice)
{
    auto demo = View::make<ShiftIntro2>(Rect { 0, 0, 544, 768 });
    const Image tile = Image::named("ColorQilaKachel7a.jpg");
    ASSERT_TRUE(tile);
    EXPECT_DOUBLE_EQ(demo->bas1.x, 0.7 * tile.size().width);
    EXPECT_DOUBLE_EQ(demo->bas2.y, 0.7 * tile.size().height);
    // Moves off the lattice point first. Exactly on a cell edge, rounding could put the two
    // offsets at opposite ends of the cell.
    demo->moveMe(3, 4);
    const AffineTransform before = demo->img->transform();
    demo->moveMe(demo->bas1.x, 0);
    EXPECT_NEAR(demo->img->transform().tx, before.tx, 1e-9) << "a drag by one tile changes nothing visible";
    EXPECT_NEAR(demo->img->transform().ty, before.ty, 1e-9);
}

} // namespace
} // namespace rodozidi::test
