// Pinch zoom and rotation: the transform that pins the drawing under the
// fingers, its zoom clamps and the 15 degree snap, and how the routing feeds it.
#include "InputTestRig.h"

#include "paint/input/PinchTransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace rodozidi::test {
namespace {

// The first tests call pinchTransform() directly with start and current finger positions; the
// later ones send two-finger scripts through the input rig and check what the routing does with
// the result. During a pinch the routing updates the current transform and its inverse but leaves
// the old transform as the fixed reference, and the last lift commits the new one. Zoom is
// measured as the root of the determinant, which a rotation does not change.
double zoomOf(const AffineTransform& t) { return std::sqrt(std::fabs(t.determinant())); }

// Two fingers about the midpoint m, at distance d apart, turned by angle (view, y down).
void fingers(PinchInput& in, Point m, double d, double angle, bool start)
{
    // The angle points from the first finger to the second. One call fills either the start pair
    // or the current pair, so a test needs two calls for a complete input.
    const Point half { std::cos(angle) * d / 2, std::sin(angle) * d / 2 };
    (start ? in.firstStart : in.firstAct) = m - half;
    (start ? in.secondStart : in.secondAct) = m + half;
}

TEST(PinchTransform, SpreadingDoublesTheDrawingAboutTheMidpoint)
{
    PinchInput in;
    fingers(in, { 500, 400 }, 100, 0, true);
    fingers(in, { 500, 400 }, 200, 0, false);
    const auto t = pinchTransform(in);
    ASSERT_TRUE(t);
    EXPECT_NEAR(t->a, 2, 1e-12);
    EXPECT_NEAR(t->d, 2, 1e-12);
    EXPECT_NEAR(t->b, 0, 1e-12);
    // The midpoint (y up) stays where it is.
    const Point m = t->apply(Point { 500, 768 - 400 });
    EXPECT_NEAR(m.x, 500, 1e-9);
    EXPECT_NEAR(m.y, 368, 1e-9);
}

TEST(PinchTransform, DrawingFollowsMovedAndTurnedFingers)
{
    PinchInput in;
    // A reference that already scales and shifts shows that the pinch builds on the existing view
    // instead of replacing it.
    in.reference = AffineTransform::makeScale(1.5, 1.5).concat(AffineTransform::makeTranslation(30, -20));
    fingers(in, { 300, 300 }, 120, 0.2, true);
    fingers(in, { 420, 250 }, 180, 0.7, false);
    const auto t = pinchTransform(in);
    ASSERT_TRUE(t);
    // The drawing point under each finger at the start lies under it now (y up).
    auto yUp = [](Point p) { return Point { p.x, 768 - p.y }; };
    // The inverse of the reference finds the drawing point that lay under a finger when the pinch
    // began.
    const AffineTransform inv = in.reference.inverted();
    for (auto [start, now] : { std::pair { in.firstStart, in.firstAct }, std::pair { in.secondStart, in.secondAct } }) {
        const Point drawn = inv.apply(yUp(start));
        const Point shown = t->apply(drawn);
        EXPECT_NEAR(shown.x, yUp(now).x, 1e-4);
        EXPECT_NEAR(shown.y, yUp(now).y, 1e-4);
    }
}

TEST(PinchTransform, ZoomClamps)
{
    // The limits apply to the resulting zoom, not to the finger ratio: 20 * 200 / 100 = 40 is cut
    // to maxscale, and 1 * 20 / 200 = 0.1 is raised to 0.3.
    struct Case {
        double reference, from, to, maxscale, zoom;
    } cases[] = {
        { 20, 100, 200, 20, 20 },  // rosette limit
        { 20, 100, 200, 30, 30 },  // plane limit
        { 10, 100, 200, 30, 20 },  // within the limits
        { 0.3, 200, 100, 30, 0.3 }, // lower limit
        { 1, 200, 20, 30, 0.3 },
    };
    for (const Case& k : cases) {
        PinchInput in;
        in.reference = AffineTransform::makeScale(k.reference, k.reference);
        in.maxscale = k.maxscale;
        fingers(in, { 500, 400 }, k.from, 0, true);
        fingers(in, { 500, 400 }, k.to, 0, false);
        const auto t = pinchTransform(in);
        ASSERT_TRUE(t);
        EXPECT_NEAR(zoomOf(*t), k.zoom, 1e-5) << k.reference << " " << k.from << " " << k.to;
    }
}

TEST(PinchTransform, RotationSnapsToMultiplesOf15Degrees)
{
    const double deg = std::numbers::pi / 180;
    struct Case {
        double turn, snapped;
    } cases[] = { { 20, 15 }, { 23, 30 }, { -20, -15 }, { 7.4, 0 }, { 7.6, 15 } };
    // Snapping goes to the nearest multiple, with the change halfway: 23 is past 22.5 and becomes
    // 30, while 7.4 is short of 7.5 and becomes 0.
    for (const Case& k : cases) {
        PinchInput in;
        in.snap = true;
        in.reference = AffineTransform::makeScale(1.3, 1.3);
        fingers(in, { 500, 400 }, 100, 0, true);
        fingers(in, { 500, 400 }, 150, k.turn * deg, false);
        const auto t = pinchTransform(in);
        ASSERT_TRUE(t);
        const double angle = std::atan2(t->c, t->a);
        // Only the size of the angle is compared, because the fingers turn in y-down view
        // coordinates and the transform works with y up.
        EXPECT_NEAR(std::fabs(angle), std::fabs(k.snapped) * deg, 1e-6) << k.turn;
        // No shear, equal scale on both axes.
        EXPECT_NEAR(t->a, t->d, 1e-6);
        EXPECT_NEAR(t->b, -t->c, 1e-6);
        // Snapping changes the angle alone; the zoom still follows the finger distance, 1.3 * 150
        // / 100.
        EXPECT_NEAR(zoomOf(*t), 1.3 * 1.5, 1e-5);
    }
}

// Coinciding start points leave no distance to divide by, and coinciding current points would
// shrink the drawing to nothing. Both give an empty result instead of a transform.
TEST(PinchTransform, FingersOnOnePointLeaveTheViewAlone)
{
    PinchInput in;
    in.firstStart = in.secondStart = { 300, 300 };
    in.firstAct = { 250, 300 };
    in.secondAct = { 350, 300 };
    EXPECT_FALSE(pinchTransform(in));
    in.firstStart = { 250, 300 };
    in.secondStart = { 350, 300 };
    in.firstAct = in.secondAct = { 300, 300 };
    EXPECT_FALSE(pinchTransform(in));
}

class PinchRouting : public ::testing::Test {
protected:
    void start(Point a = { 450, 400 }, Point b = { 550, 400 }) { rig.run({ down(1, a), down(2, b) }); }
    InputRig rig;
};

TEST_F(PinchRouting, SecondFingerMovesDriveThePinchAndLiftCommitsIt)
{
    start();
    rig.run({ move(2, { 650, 400 }) });
    // First finger (450) to second (650): the distance doubled about a midpoint that moved by 50.
    EXPECT_NEAR(rig.engine.sym.globalTrafo.a, 2, 1e-9);
    EXPECT_EQ(rig.engine.smrelayouts, 1);
    EXPECT_TRUE(UserDefaults::standard().boolForKey("didPinch"));
    // The old transform must not move with the fingers, or each further move would apply the zoom
    // again on top of itself.
    EXPECT_EQ(rig.engine.sym.oldglobalTrafo, AffineTransform());
    EXPECT_EQ(rig.engine.sym.iglobalTrafo, rig.engine.sym.globalTrafo.inverted());
    rig.run({ up(2) });
    // One finger is still down, so the pinch is not over and no thumbnail is made yet.
    EXPECT_TRUE(rig.input.inPinch);
    EXPECT_EQ(rig.document.count("createThmb"), 0);
    rig.run({ up(1) });
    EXPECT_FALSE(rig.input.inPinch);
    EXPECT_EQ(rig.engine.sym.oldglobalTrafo, rig.engine.sym.globalTrafo);
    EXPECT_EQ(rig.document.count("createThmb"), 1);
}

TEST_F(PinchRouting, BothFingersInOneEventRecomputeOnce)
{
    start();
    // Events that leave both fingers in place must not cause a relayout, so the count after the
    // next event belongs to that event alone.
    for (int i = 0; i < 4; ++i)
        rig.run({ move(1, { 450, 400 }), moveWith(2, { 550, 400 }) });
    ASSERT_EQ(rig.engine.smrelayouts, 0);
    rig.run({ move(1, { 400, 400 }), moveWith(2, { 600, 400 }) });
    EXPECT_EQ(rig.engine.smrelayouts, 1);
    EXPECT_NEAR(rig.engine.sym.globalTrafo.a, 2, 1e-9);
    // The first finger alone drives it too.
    rig.run({ move(1, { 300, 400 }) });
    // The second finger is still at 600, so the distance is now 300 against 100 at the start, a
    // zoom of 3.
    EXPECT_EQ(rig.engine.smrelayouts, 2);
    EXPECT_NEAR(rig.engine.sym.globalTrafo.a, 3, 1e-9);
}

TEST_F(PinchRouting, RotationSnapFollowsTheUserDefault)
{
    // The setting is in place before the pinch begins. The second finger then circles the first at
    // an unchanged distance, so only the angle varies.
    UserDefaults::standard().setBool("snapper", true);
    start();
    const double a = 20 * std::numbers::pi / 180;
    rig.run({ move(2, { 450 + 100 * std::cos(a), 400 + 100 * std::sin(a) }) });
    EXPECT_NEAR(std::fabs(std::atan2(rig.engine.sym.globalTrafo.c, rig.engine.sym.globalTrafo.a)),
        15 * std::numbers::pi / 180, 1e-6);
}

TEST_F(PinchRouting, RosetteModeLimitsTheZoomTo20)
{
    rig.engine.sym.rosetteMode = true;
    // The old transform is the reference for the pinch and is set along with the current one. The
    // fingers spread from 100 to 500, which would give 15 * 5 = 75 without the limit.
    rig.engine.sym.oldglobalTrafo = rig.engine.sym.globalTrafo = AffineTransform::makeScale(15, 15);
    start();
    rig.run({ move(2, { 950, 400 }) });
    EXPECT_NEAR(zoomOf(rig.engine.sym.globalTrafo), 20, 1e-5);
}

TEST_F(PinchRouting, BlockedEngineChangesTheViewButDoesNotRedraw)
{
    rig.engine.props.fullBlock = true;
    start();
    rig.run({ move(2, { 650, 400 }), up(2), up(1) });
    // The zoom is taken over even though neither a relayout nor a thumbnail follows.
    EXPECT_NEAR(rig.engine.sym.globalTrafo.a, 2, 1e-9);
    EXPECT_EQ(rig.engine.smrelayouts, 0);
    EXPECT_EQ(rig.document.count("createThmb"), 0);
}

TEST_F(PinchRouting, LockedRelayoutWritesNoThumbnail)
{
    rig.engine.relayoutLocked = true;
    start();
    rig.run({ move(2, { 650, 400 }), up(2), up(1) });
    // The lock does not hold back the commit on the last lift, only the thumbnail that normally
    // goes with it.
    EXPECT_EQ(rig.engine.sym.oldglobalTrafo, rig.engine.sym.globalTrafo);
    EXPECT_EQ(rig.document.count("createThmb"), 0);
}

TEST_F(PinchRouting, SphereTakesPinchesThatStartLeftOf768)
{
    rig.engine.props.showSphere = true;
    start();
    rig.run({ move(2, { 650, 400 }) });
    EXPECT_EQ(rig.engine.count("pinchSphere"), 1);
    EXPECT_EQ(rig.engine.sym.globalTrafo, AffineTransform());
    EXPECT_FALSE(UserDefaults::standard().boolForKey("didPinch"));
    // Both fingers lift first, so the next pair starts a new pinch and the side is chosen again.
    rig.run({ up(2), up(1) });
    start({ 800, 400 }, { 900, 400 });
    rig.run({ move(2, { 1000, 400 }) });
    // The count still includes the first pinch, so staying at 1 means the second, begun right of
    // 768, went to the plane.
    EXPECT_EQ(rig.engine.count("pinchSphere"), 1);
    EXPECT_TRUE(UserDefaults::standard().boolForKey("didPinch"));
}

} // namespace
} // namespace rodozidi::test
