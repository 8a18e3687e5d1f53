// Snapping of the local-symmetry centre: every group's table of special
// points and lines, the snap radius and its zoom dependence, rosettes, and
// the angle snap.
#include "paint/input/SymmetrySnapper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace rodozidi {
namespace {

// These tests build a SymmetrySnapper by hand and compare the point it returns with the candidate
// tables or with values worked out from the cell basis. snapForGroups takes a centre in cell
// coordinates, while snap takes one in the plane of the basis vectors. Both also leave their
// finding in localSymLineAng: -1 for no snap, 0 for a special point, otherwise the direction of
// the line that was hit. snapAngle reads that field, so an angle check needs either an earlier
// snap on the same object or a value set directly.
constexpr float t = 0.333333f, T = 0.666666f;

// A lattice of 100-point cells seen at zoom 1: the snap radius is about 0.077 cells.
SymmetrySnapper squareSnapper(int group)
{
    SymmetrySnapper s;
    s.localSymSnap = true;
    s.group = group;
    s.bas1 = { 100, 0 };
    s.bas2 = { 0, 100 };
    // gitterdet has to match the basis: 100 * 100 - 0 * 0 = 10000. Change one without the other
    // and the snap radius no longer fits the cell.
    s.gitterdet = 10000;
    return s;
}

SymmetrySnapper hexSnapper(int group)
{
    SymmetrySnapper s = squareSnapper(group);
    s.bas2 = { 50, 86.6 };
    // bas1 stays (100, 0) from the square snapper, so the determinant is 100 * 86.6 - 0 * 50 =
    // 8660.
    s.gitterdet = 8660;
    return s;
}

// Cross product divided by length, so this measures to the endless line through the two ends, not
// to the segment. The ends must differ, or len is 0.
double distanceToLine(Point p, const SymmetrySnapper::Candidate& c)
{
    const double dx = c.x2 - c.x1, dy = c.y2 - c.y1, len = std::hypot(dx, dy);
    return std::fabs((p.x - c.x1) * dy - (p.y - c.y1) * dx) / len;
}

TEST(Snapping, EveryGroupsPointsAttractNearbyCentres)
{
    const int counts[17] = { 0, 9, 0, 0, 0, 6, 9, 9, 9, 9, 9, 9, 6, 6, 6, 11, 11 };
    for (int g = 0; g <= 16; ++g) {
        int n = 0;
        const auto* points = SymmetrySnapper::pointCandidates(g, n);
        EXPECT_EQ(n, counts[g]) << g;
        for (int i = 0; i < n; ++i) {
            SymmetrySnapper s = g >= 12 ? hexSnapper(g) : squareSnapper(g);
            const Point c { points[i].x1, points[i].y1 };
            // The nudge points towards the middle of the cell, so a point on an edge at 0 or 1 is
            // approached from inside. Its squared length, 0.03^2 + 0.02^2 = 0.0013, is well below
            // the 0.006 of the square cell.
            const Point near { c.x + (c.x < 0.5 ? 0.03 : -0.03), c.y + (c.y < 0.5 ? 0.02 : -0.02) };
            const Point r = s.snapForGroups(near);
            EXPECT_NEAR(r.x, c.x, 1e-5) << "group " << g << " point " << i;
            EXPECT_NEAR(r.y, c.y, 1e-5) << "group " << g << " point " << i;
            EXPECT_NE(s.localSymLineAng, -1);
        }
    }
}

TEST(Snapping, EveryGroupsLinesAttractNearbyCentresAndGiveTheirDirection)
{
    const int counts[17] = { 0, 0, 3, 0, 1, 3, 6, 0, 2, 0, 8, 4, 0, 5, 5, 0, 10 };
    for (int g = 0; g <= 16; ++g) {
        int n = 0;
        const auto* lines = SymmetrySnapper::lineCandidates(g, n);
        EXPECT_EQ(n, counts[g]) << g;
        for (int i = 0; i < n; ++i) {
            SymmetrySnapper s = g >= 12 ? hexSnapper(g) : squareSnapper(g);
            const auto& c = lines[i];
            // A third of the way along the line, nudged off it.
            const double dx = c.x2 - c.x1, dy = c.y2 - c.y1, len = std::hypot(dx, dy);
            const Point on { c.x1 + dx * 0.37, c.y1 + dy * 0.37 };
            // (-dy, dx) / len is the unit normal. A line from (0, 0.5) to (1, 0.5) would give on =
            // (0.37, 0.5) and off = (0.37, 0.52).
            const Point off { on.x - dy / len * 0.02, on.y + dx / len * 0.02 };
            const Point r = s.snapForGroups(off);
            // On a mirror or glide line of the group (near crossings another
            // line of the table may take it).
            double best = 1e9;
            bool onOther = false;
            for (int j = 0; j < n; ++j) {
                best = std::min(best, distanceToLine(r, lines[j]));
                onOther = onOther || (j != i && distanceToLine(r, lines[j]) < 1e-5);
            }
            EXPECT_LT(best, 1e-5) << "group " << g << " line " << i;
            EXPECT_NE(s.localSymLineAng, -1) << "group " << g << " line " << i;
            // The direction is compared only if the result lies on line i alone, because at a
            // crossing another line may have set it. An angle of 0 is skipped too, since a snap to
            // a special point leaves the same value.
            if (distanceToLine(r, c) < 1e-5 && !onOther && s.localSymLineAng != 0) {
                const double ex = dx / len, ey = dy / len;
                // The basis carries the direction from cell coordinates into the plane. atan2 gets
                // the x part first, so the angle counts from the y axis: along bas1 of the square
                // cell it is atan2(100, 0), a quarter turn.
                const double angle = std::atan2(s.bas1.x * ex + s.bas2.x * ey, s.bas1.y * ex + s.bas2.y * ey);
                EXPECT_NEAR(s.localSymLineAng, angle, 1e-5) << "group " << g << " line " << i;
            }
        }
    }
}

TEST(Snapping, P4CentreNearACellEdgeMiddleLandsOnIt)
{
    SymmetrySnapper s = squareSnapper(9);
    // In cells this is (2.52, -2.99), and the edge middle (2.5, -3) is 0.02 and 0.01 away. The
    // result has to come back in the same distant cell, not in the first one.
    EXPECT_EQ(s.snap({ 252, -299 }), (Point { 250, -300 }));
    EXPECT_EQ(s.localSymLineAng, 0);
    // Far from every candidate nothing moves.
    EXPECT_EQ(s.snap({ 225, -270 }), (Point { 225, -270 }));
    // The miss must also clear the 0 left by the snap before it, or snapAngle would go on using
    // it.
    EXPECT_EQ(s.localSymLineAng, -1);
}

TEST(Snapping, P1AndPgNeverSnap)
{
    for (int g : { 0, 3 }) {
        SymmetrySnapper s = squareSnapper(g);
        for (Point p : { Point { 0.5, 0.5 }, Point { 200, 300 }, Point { 250.5, 0.2 } })
            EXPECT_EQ(s.snap(p), p) << g;
        // 0.01 is close to a multiple of the step, so it stays only because no snap has set a line
        // angle.
        EXPECT_EQ(s.snapAngle(0.01, 16), 0.01);
    }
}

TEST(Snapping, PmCentreLandsOnTheMirrorAndTheAngleFollowsTheMirror)
{
    SymmetrySnapper s = squareSnapper(2);
    // Group 2 has lines but no points in its tables, so only x moves: 1.52 cells goes to 1.5 and y
    // keeps its 37.
    const Point r = s.snap({ 152, 37 });
    EXPECT_NEAR(r.x, 150, 1e-4);
    EXPECT_NEAR(r.y, 37, 1e-4);
    // The mirror runs along bas2, at angle 0 from the y axis.
    EXPECT_NEAR(s.localSymLineAng, 0, 1e-9);
    EXPECT_NEAR(s.snapAngle(2 * std::numbers::pi / 24 + 0.05, 24), 2 * std::numbers::pi / 24, 1e-9);
    // With a turned basis the mirror's direction turns with it.
    SymmetrySnapper turned = squareSnapper(2);
    turned.bas1 = { 0, 100 };
    turned.bas2 = { -100, 0 };
    // Called for its side effect: it sets the angle that the next two checks read. In the turned
    // basis the point is 1.52 along bas1, again beside the mirror.
    turned.snap({ 37, 152 });
    EXPECT_NEAR(turned.localSymLineAng, std::atan2(-100.0, 0.0), 1e-6);
    EXPECT_NEAR(turned.snapAngle(-std::numbers::pi / 2 + 0.04, 8), -std::numbers::pi / 2, 1e-6);
}

TEST(Snapping, ThirdPointsOfTheTriangularGroups)
{
    // tT and tt tell whether the group has (t, T) and (t, t) as snap points. Where a flag is false
    // the centre may still move to another candidate, just not to that point.
    struct Case {
        int group;
        bool tT, tt;
    } cases[] = { { 12, true, false }, { 13, false, true }, { 14, false, true } };
    for (const Case& k : cases) {
        SymmetrySnapper a = hexSnapper(k.group);
        const Point r1 = a.snapForGroups({ t + 0.02, T - 0.02 });
        EXPECT_EQ(std::fabs(r1.x - t) < 1e-6 && std::fabs(r1.y - T) < 1e-6, k.tT) << k.group;
        SymmetrySnapper b = hexSnapper(k.group);
        const Point r2 = b.snapForGroups({ t + 0.02, t - 0.02 });
        EXPECT_EQ(std::fabs(r2.x - t) < 1e-6 && std::fabs(r2.y - t) < 1e-6, k.tt) << k.group;
    }
}

TEST(Snapping, ZoomingInShrinksTheRadius)
{
    SymmetrySnapper s = squareSnapper(9);
    const float r1 = s.snapRadius();
    s.globalTrafo = AffineTransform::makeScale(2, 2);
    // The radius is compared with squared distances, so doubling the scale quarters it, from about
    // 0.006 to 0.0015. An offset of 0.06 (squared 0.0036) lies between the two.
    EXPECT_FLOAT_EQ(s.snapRadius(), r1 / 4);
    // 0.06 cells away snaps at zoom 1 (0.06^2 < 0.006) but not at zoom 2.
    SymmetrySnapper near = squareSnapper(9);
    EXPECT_EQ(near.snapForGroups({ 0.56, 0.5 }), (Point { 0.5, 0.5 }));
    EXPECT_EQ(s.snapForGroups({ 0.56, 0.5 }), (Point { 0.56, 0.5 }));
}

TEST(Snapping, RosettesSnapToTheCentreAndWithMirrorsToTheirLines)
{
    SymmetrySnapper s = squareSnapper(20);
    s.rosetteN = 6;
    s.rosetteMir = false;
    EXPECT_EQ(s.snap({ 5, -4 }), (Point { 0, 0 }));
    EXPECT_EQ(s.localSymLineAng, 0);
    const double a15 = std::numbers::pi / 12;
    // 100 points out along the 15 degree direction, then 2 points sideways along its normal. The
    // same point is tried without and with mirrors, so rosetteMir alone makes the difference.
    const Point nearLine { 100 * std::cos(a15) - 2 * std::sin(a15), 100 * std::sin(a15) + 2 * std::cos(a15) };
    EXPECT_EQ(s.snap(nearLine), nearLine);
    EXPECT_EQ(s.localSymLineAng, -1);
    s.rosetteMir = true;
    const Point r = s.snap(nearLine);
    EXPECT_NEAR(r.x, 100 * std::cos(a15), 1e-4);
    EXPECT_NEAR(r.y, 100 * std::sin(a15), 1e-4);
    // Lines 1 and 13 of the 24 are one line; the last that snaps names it.
    const float a195 = 2 * std::numbers::pi_v<float> * 13 / 24;
    // Opposite rays of one line give angles half a turn apart, here 75 and -105 degrees, so this
    // check depends on the order in which the lines are tried.
    EXPECT_NEAR(s.localSymLineAng, std::atan2(std::cos(a195), std::sin(a195)), 1e-6);
    EXPECT_EQ(s.gitterdet, 10000); // restored after the line tests
    // Between two lines (7.5 degrees off each) nothing snaps.
    const double a7 = std::numbers::pi / 24;
    // At this distance from the centre the point is 100 * sin(7.5 degrees), about 13 points, from
    // either line.
    const Point between { 100 * std::cos(a7), 100 * std::sin(a7) };
    EXPECT_EQ(s.snap(between), between);
}

TEST(Snapping, AngleSnapsWithinAbout5Degrees)
{
    SymmetrySnapper s = squareSnapper(9);
    // Set directly, without a snap. The steps count from this angle, not from 0: with 16 to the
    // turn the target is 0.3 + 2 * 0.3927 = 1.0854. An excess of 0.05 is 2.9 degrees and snaps,
    // 0.1 is 5.7 degrees and does not.
    s.localSymLineAng = 0.3;
    const double step = 2 * std::numbers::pi / 16;
    EXPECT_NEAR(s.snapAngle(0.3 + 2 * step + 0.05, 16), 0.3 + 2 * step, 1e-9);
    EXPECT_NEAR(s.snapAngle(0.3 + 2 * step - 0.05, 16), 0.3 + 2 * step, 1e-9);
    EXPECT_EQ(s.snapAngle(0.3 + 2 * step + 0.1, 16), 0.3 + 2 * step + 0.1);
    s.localSymLineAng = -1;
    EXPECT_EQ(s.snapAngle(0.3 + 2 * step + 0.05, 16), 0.3 + 2 * step + 0.05);
    s.localSymLineAng = 0;
    // The line angle of 0 is valid here, so the switch alone must stop both the angle snap and the
    // point snap.
    s.localSymSnap = false;
    EXPECT_EQ(s.snapAngle(step + 0.01, 16), step + 0.01);
    EXPECT_EQ(s.snap({ 252, -299 }), (Point { 252, -299 }));
}

} // namespace
} // namespace rodozidi
