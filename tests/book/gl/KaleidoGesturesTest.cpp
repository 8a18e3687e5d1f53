// The kaleidoscope's gestures without a screen: the slot table, a drag, two
// fingers that scale, turn and move, the scale bounds, fingers on top of each
// other, third fingers, lifted and cancelled gestures.
#include "book/gl/KaleidoGestures.h"

#include "platform/View.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace rodozidi;

namespace {

// Plays finger gestures into KaleidoGestures with hand-made touches and checks the transforms that
// come out. began puts touches into the shared slot table, moved turns their steps into a new
// trafo and inverse, and ended or cancelled frees the slots. One finger drags; two make a pinch
// that is worked out from its start positions and from the transform held in old. The slot table
// outlives a test, so it is cleared before and after each one, or fingers left by one test would
// take slots in the next.
class KaleidoGesturesTest : public ::testing::Test {
protected:
    void SetUp() override { KaleidoTouchSlots::shared().clear(); }
    void TearDown() override { KaleidoTouchSlots::shared().clear(); }

    // Previous and current position start out equal, so a finger that has just gone down carries
    // no step.
    std::shared_ptr<Touch> finger(Point at)
    {
        auto t = std::make_shared<Touch>();
        t->windowLocation = t->previousWindowLocation = at;
        return t;
    }
    static void moveTo(const std::shared_ptr<Touch>& t, Point to)
    {
        // The old position has to be saved before it is overwritten, because a drag moves by the
        // difference between the two.
        t->previousWindowLocation = t->windowLocation;
        t->windowLocation = to;
    }

    // The view lies at the origin and in no window, so window positions and view positions are the
    // same numbers.
    std::shared_ptr<View> view = View::make(Rect(0, 0, 450, 450));
    // The two numbers are the smallest and largest total scale that a pinch may reach.
    MovedTransform picture { AffineTransform::identity(), 0.3, 3.0 };
    MovedTransform triangle { AffineTransform::makeScale(1.2, 1.2), 0.6, 4.0 };
    KaleidoGestures g;
};

void expectNear(const AffineTransform& got, const AffineTransform& want, double eps = 1e-4)
{
    EXPECT_NEAR(got.a, want.a, eps);
    EXPECT_NEAR(got.b, want.b, eps);
    EXPECT_NEAR(got.c, want.c, eps);
    EXPECT_NEAR(got.d, want.d, eps);
    // Translations are in points and get a hundred times the tolerance: a tiny error in the scale
    // or turn grows when it is multiplied by coordinates in the hundreds.
    EXPECT_NEAR(got.tx, want.tx, eps * 100);
    EXPECT_NEAR(got.ty, want.ty, eps * 100);
}

void expectInverse(const MovedTransform& m)
{
    expectNear(m.trafo.concat(m.inverse), AffineTransform::identity());
}

} // namespace

TEST_F(KaleidoGesturesTest, SlotsTakeTheLowestFreeAndIgnoreAFourthFinger)
{
    KaleidoTouchSlots& slots = KaleidoTouchSlots::shared();
    auto a = finger({}), b = finger({}), c = finger({}), d = finger({});
    EXPECT_EQ(slots.add(a), 0);
    EXPECT_EQ(slots.add(b), 1);
    EXPECT_EQ(slots.add(c), 2);
    // A full table answers -1 and stores nothing, so the finger cannot be found afterwards either.
    EXPECT_EQ(slots.add(d), -1);
    EXPECT_EQ(slots.count(), 3);
    EXPECT_EQ(slots.find(d.get()), -1);
    slots.remove(0);
    EXPECT_EQ(slots.add(d), 0);
    EXPECT_EQ(slots.find(d.get()), 0);
    EXPECT_EQ(slots.find(nullptr), -1);

    // A finger the platform let go of without an end frees its slot.
    b.reset();
    EXPECT_EQ(slots.count(), 2);
    auto e = finger({});
    EXPECT_EQ(slots.add(e), 1);
}

TEST_F(KaleidoGesturesTest, DragMovesByTheFingersStepWhateverTheScaleOrTurn)
{
    // A scale and a turn that would distort the step if it were applied before them: 30 points
    // across would become 75 and point in another direction.
    picture.set(AffineTransform::makeScale(2.5, 2.5).concat(AffineTransform::makeRotation(0.7)));
    picture.old = picture.trafo;
    auto f = finger({ 100, 100 });
    EXPECT_FALSE(g.began({ f }, view.get()));
    const Point probe { 10, 20 };
    const Point before = picture.trafo.apply(probe);
    moveTo(f, { 130, 90 });
    EXPECT_TRUE(g.moved({ f }, view.get(), picture));
    const Point after = picture.trafo.apply(probe);
    EXPECT_NEAR(after.x - before.x, 30, 1e-9);
    EXPECT_NEAR(after.y - before.y, -10, 1e-9);
    // A drag takes each step over into old at once, unlike a pinch, which leaves old alone until
    // it ends.
    EXPECT_EQ(picture.old, picture.trafo);
    expectInverse(picture);
    // The start position follows the dragging finger.
    EXPECT_EQ(g.firstPosStart, Point(130, 90));
    g.ended({ f }, picture);
    EXPECT_EQ(KaleidoTouchSlots::shared().count(), 0);
}

TEST_F(KaleidoGesturesTest, TwoFingerMapsScaleTurnAndMove)
{
    struct Case {
        const char* what;
        Point f0, s0, f1, s1;
        // The bounds apply to the old scale times the map's scale, so the map itself may scale by
        // at most maxScale / oldScale.
        double oldScale, minScale, maxScale;
        double scale, turnDegrees;
    };
    // The scale is the ratio of the finger distances, then bounded. Going from 50 to 150 points
    // apart gives 3, and 50 to 200 gives 4, cut to 3. From 250 to 20 gives 0.08, raised to 0.3.
    // With an old scale of 2, 50 to 250 asks for 5 but gets 3 / 2 = 1.5.
    const Case cases[] = {
        { "apart to three times, picture from 1", { 200, 225 }, { 250, 225 }, { 150, 225 }, { 300, 225 }, 1, 0.3, 3, 3, 0 },
        { "apart to four times stops at 3", { 200, 225 }, { 250, 225 }, { 125, 225 }, { 325, 225 }, 1, 0.3, 3, 3, 0 },
        { "together stops at 0.3", { 100, 225 }, { 350, 225 }, { 215, 225 }, { 235, 225 }, 1, 0.3, 3, 0.3, 0 },
        { "from 2, at most 1.5 more", { 200, 225 }, { 250, 225 }, { 100, 225 }, { 350, 225 }, 2, 0.3, 3, 1.5, 0 },
        { "triangle scales to its own bound", { 200, 225 }, { 250, 225 }, { 25, 225 }, { 425, 225 }, 1.2, 0.6, 4, 4 / 1.2, 0 },
        { "quarter turn about the midpoint", { 200, 225 }, { 250, 225 }, { 225, 200 }, { 225, 250 }, 1, 0.3, 3, 1, 90 },
        { "pure translation", { 200, 225 }, { 250, 225 }, { 240, 205 }, { 290, 205 }, 1, 0.3, 3, 1, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto map = twoFingerMap(c.f0, c.s0, c.f1, c.s1, c.oldScale, c.minScale, c.maxScale);
        ASSERT_TRUE(map);
        EXPECT_NEAR(MovedTransform::scaleOf(*map), c.scale, 1e-5);
        // For a scaled turn a is s * cos and b is s * sin, so the angle comes out the same
        // whatever the scale.
        EXPECT_NEAR(std::atan2(map->b, map->a) * 180 / std::numbers::pi, c.turnDegrees, 1e-4);
        // The start midpoint goes to the current one.
        const Point m0 = (c.f0 + c.s0) * 0.5, m1 = (c.f1 + c.s1) * 0.5;
        const Point image = map->apply(m0);
        EXPECT_NEAR(image.x, m1.x, 1e-4);
        EXPECT_NEAR(image.y, m1.y, 1e-4);
    }
    // Fingers less than a point from their midpoint give no map at all.
    EXPECT_FALSE(twoFingerMap({ 100, 100 }, { 101, 100 }, { 100, 100 }, { 150, 100 }, 1, 0.3, 3));
    // Either pair can be the one too close: above, the start fingers are 0.5 from their midpoint;
    // here the current ones are 0.25 from theirs.
    EXPECT_FALSE(twoFingerMap({ 100, 100 }, { 150, 100 }, { 120, 100 }, { 120.5, 100 }, 1, 0.3, 3));
    EXPECT_FALSE(twoFingerMap({ 100, 100 }, { 100, 100 }, { 100, 100 }, { 100, 100 }, 1, 0.3, 3));
}

TEST_F(KaleidoGesturesTest, PinchFollowsTheFingersAndEndsWhenAllAreLifted)
{
    auto a = finger({ 200, 225 }), b = finger({ 250, 225 });
    // Both down in one event: the gesture starts at once.
    g.began({ a, b }, view.get());
    EXPECT_TRUE(g.inPinch);
    // Both move in one event: one step, after the second finger.
    moveTo(a, { 225, 200 });
    moveTo(b, { 225, 250 });
    EXPECT_TRUE(g.moved({ a, b }, view.get(), picture));
    // concat applies the left transform first: the midpoint goes to the origin, the picture turns
    // there, and the midpoint goes back.
    expectNear(picture.trafo, AffineTransform::makeTranslation(-225, -225)
                                  .concat(AffineTransform::makeRotation(std::numbers::pi / 2))
                                  .concat(AffineTransform::makeTranslation(225, 225)));
    expectInverse(picture);
    // While the pinch lasts old stays at its start, and each step is worked out from there, so
    // steps do not add up their errors.
    EXPECT_EQ(picture.old, AffineTransform::identity());

    // A third finger is tracked, moves nothing, and lifting it ends nothing.
    auto c = finger({ 10, 10 });
    g.began({ c }, view.get());
    moveTo(c, { 60, 60 });
    const AffineTransform turned = picture.trafo;
    // The third finger sits in slot 2, and a move of that finger alone reports no change.
    EXPECT_FALSE(g.moved({ c }, view.get(), picture));
    g.ended({ c }, picture);
    EXPECT_TRUE(g.inPinch);
    EXPECT_EQ(picture.trafo, turned);

    // Lifting the first finger keeps the gesture; a new finger takes slot 0
    // without new start positions.
    g.ended({ a }, picture);
    EXPECT_TRUE(g.inPinch);
    auto d = finger({ 300, 300 });
    g.began({ d }, view.get());
    EXPECT_EQ(KaleidoTouchSlots::shared().find(d.get()), 0);
    // The start is still where the lifted finger went down, not the new finger's 300, 300.
    EXPECT_EQ(g.firstPosStart, Point(200, 225));
    g.ended({ b }, picture);
    g.ended({ d }, picture);
    EXPECT_FALSE(g.inPinch);
    // With the last finger gone the result becomes old, the base for the next gesture.
    EXPECT_EQ(picture.old, picture.trafo);
}

TEST_F(KaleidoGesturesTest, FingersOnTopOfEachOtherChangeNothing)
{
    // Half a point apart puts each finger 0.25 from the midpoint at the start. Moving one far away
    // later does not help, since the start pair still gives no direction or ratio to measure
    // against.
    auto a = finger({ 200, 200 }), b = finger({ 200.5, 200 });
    g.began({ a }, view.get());
    g.began({ b }, view.get());
    moveTo(b, { 300, 260 });
    EXPECT_FALSE(g.moved({ b }, view.get(), triangle));
    EXPECT_EQ(triangle.trafo, AffineTransform::makeScale(1.2, 1.2));
    EXPECT_TRUE(std::isfinite(triangle.inverse.a));
}

TEST_F(KaleidoGesturesTest, TriangleScaleIsBoundedToo)
{
    auto a = finger({ 220, 225 }), b = finger({ 230, 225 });
    g.began({ a, b }, view.get());
    moveTo(a, { 0, 225 });
    moveTo(b, { 450, 225 });
    EXPECT_TRUE(g.moved({ a, b }, view.get(), triangle));
    // From 10 to 450 points apart is a factor of 45, and 1.2 * 45 = 54 is cut to the bound of 4.
    EXPECT_NEAR(MovedTransform::scaleOf(triangle.trafo), 4.0, 1e-5);
    moveTo(a, { 224.9, 225 });
    moveTo(b, { 225.1, 225 });
    // Under a point from the midpoint: the last good step stands.
    EXPECT_FALSE(g.moved({ a, b }, view.get(), triangle));
    moveTo(a, { 223, 225 });
    moveTo(b, { 227, 225 });
    EXPECT_TRUE(g.moved({ a, b }, view.get(), triangle));
    // Now 4 points apart against 10 at the start gives 0.4, and 1.2 * 0.4 = 0.48 is raised to 0.6.
    // Counting from the current scale of 4 would give 1.6 instead, which shows that the start
    // scale is the base.
    EXPECT_NEAR(MovedTransform::scaleOf(triangle.trafo), 0.6, 1e-5);
}

TEST_F(KaleidoGesturesTest, CancelledPinchRestartsFromItsStart)
{
    auto a = finger({ 200, 225 }), b = finger({ 250, 225 });
    g.began({ a, b }, view.get());
    moveTo(b, { 300, 225 });
    EXPECT_TRUE(g.moved({ b }, view.get(), picture));
    const AffineTransform during = picture.trafo;
    EXPECT_NE(during, AffineTransform::identity());
    // Cancelling is given no transform, so it cannot take the step over into old; the picture
    // keeps its look until the next gesture moves it.
    g.cancelled({ a, b });
    EXPECT_FALSE(g.inPinch);
    EXPECT_EQ(KaleidoTouchSlots::shared().count(), 0);
    EXPECT_EQ(picture.trafo, during);
    EXPECT_EQ(picture.old, AffineTransform::identity());

    // A new two-finger gesture starts from the cancelled one's start.
    auto c = finger({ 100, 100 }), d = finger({ 200, 100 });
    g.began({ c, d }, view.get());
    // A move far too small to see, just enough to make a step. The result is built on old and so
    // lands near the identity; built on the cancelled transform it would keep that one's scale of
    // 2.
    moveTo(d, { 200, 100.0001 });
    EXPECT_TRUE(g.moved({ d }, view.get(), picture));
    expectNear(picture.trafo, AffineTransform::identity(), 1e-3);
}
