/*
 * Pulls a dragged centre onto nearby special points and lines of the current symmetry group, then
 * lets an angle catch on directions tied to what was hit. snap turns the document position into
 * fractions of one unit cell, snapForGroups runs them through fixed candidate tables, and the
 * result is mapped back into the cell it came from. Rosettes skip the lattice and are handled in
 * document units. localSymLineAng carries the outcome to snapAngle, so the position has to be
 * snapped first.
 */
#include "paint/input/SymmetrySnapper.h"

#include <cmath>
#include <numbers>

namespace rodozidi {

namespace {

// Not exactly one and two thirds: the stored candidates are these numbers.
constexpr float t = 0.333333f;
constexpr float T = 0.666666f;

using C = SymmetrySnapper::Candidate;

// Opposite borders of the cell are both listed, since fractions stop short of 1 and distances do
// not wrap: (0.99, 0.01) is near { 1, 0 } but far from { 0, 0 }.
constexpr C kSquarePoints[] = { { 0, 0, 0, 0 }, { 1, 0, 0, 0 }, { 0, 1, 0, 0 }, { 1, 1, 0, 0 }, { 0, 0.5f, 0, 0 },
    { 1, 0.5f, 0, 0 }, { 0.5f, 0, 0, 0 }, { 0.5f, 1, 0, 0 }, { 0.5f, 0.5f, 0, 0 } };
constexpr C kPmgPoints[] = { { 0, 0.25f, 0, 0 }, { 1, 0.25f, 0, 0 }, { 0, 0.75f, 0, 0 }, { 1, 0.75f, 0, 0 },
    { 0.5f, 0.25f, 0, 0 }, { 0.5f, 0.75f, 0, 0 } };
// The inner points mix t and T here but lie on the diagonal for groups 13 to 16, as (2a + b) / 3
// and (a + b) / 3 do in the region outlines.
constexpr C kP3Points[] = { { 0, 0, 0, 0 }, { 1, 0, 0, 0 }, { 0, 1, 0, 0 }, { 1, 1, 0, 0 }, { t, T, 0, 0 },
    { T, t, 0, 0 } };
constexpr C kP3m1Points[] = { { 0, 0, 0, 0 }, { 1, 0, 0, 0 }, { 0, 1, 0, 0 }, { 1, 1, 0, 0 }, { t, t, 0, 0 },
    { T, T, 0, 0 } };
constexpr C kP6Points[] = { { 0, 0, 0, 0 }, { 1, 0, 0, 0 }, { 0, 1, 0, 0 }, { 1, 1, 0, 0 }, { t, t, 0, 0 },
    { T, T, 0, 0 }, { 0, 0.5f, 0, 0 }, { 1, 0.5f, 0, 0 }, { 0.5f, 0, 0, 0 }, { 0.5f, 1, 0, 0 },
    { 0.5f, 0.5f, 0, 0 } };

constexpr C kPmLines[] = { { 0, 0, 0, 1 }, { 1, 0, 1, 1 }, { 0.5f, 0, 0.5f, 1 } };
constexpr C kCmLines[] = { { 0, 0, 1, 1 } };
constexpr C kCmmLines[] = { { 0, 0, 1, 1 }, { 0, 1, 1, 0 } };
constexpr C kPmmLines[] = { { 0, 0, 0, 1 }, { 1, 0, 1, 1 }, { 0.5f, 0, 0.5f, 1 }, { 0, 0, 1, 0 }, { 0, 1, 1, 1 },
    { 0, 0.5f, 1, 0.5f } };
constexpr C kPmgLines[] = { { 0, 0, 1, 0 }, { 0, 1, 1, 1 }, { 0, 0.5f, 1, 0.5f } };
constexpr C kP4mLines[] = { { 0, 0, 0, 1 }, { 1, 0, 1, 1 }, { 0.5f, 0, 0.5f, 1 }, { 0, 0, 1, 0 }, { 0, 1, 1, 1 },
    { 0, 0.5f, 1, 0.5f }, { 0, 0, 1, 1 }, { 0, 1, 1, 0 } };
constexpr C kP4gLines[] = { { 0.5f, 0, 1, 0.5f }, { 0.5f, 0, 0, 0.5f }, { 0.5f, 1, 1, 0.5f }, { 0.5f, 1, 0, 0.5f } };
constexpr C kP3m1Lines[] = { { 0, 0, 1, 1 }, { t, t, 0, 1 }, { 1, 0, T, T }, { t, t, 1, 0 }, { 0, 1, T, T } };
constexpr C kP31mLines[] = { { 0, 0, 0, 1 }, { 1, 0, 1, 1 }, { 0, 0, 1, 0 }, { 0, 1, 1, 1 }, { 0, 1, 1, 0 } };
constexpr C kP6mLines[] = { { 0, 0, 0, 1 }, { 1, 0, 1, 1 }, { 0, 0, 1, 0 }, { 0, 1, 1, 1 }, { 0, 1, 1, 0 },
    { 0, 0, 1, 1 }, { t, t, 0, 1 }, { 1, 0, T, T }, { t, t, 1, 0 }, { 0, 1, T, T } };

template<std::size_t N>
const C* table(const C (&rows)[N], int& count)
{
    // N is deduced from the array, so a row added to a table is counted without a second number to
    // keep in step.
    count = static_cast<int>(N);
    return rows;
}

} // namespace

const SymmetrySnapper::Candidate* SymmetrySnapper::pointCandidates(int group, int& count)
{
    // Groups 0 and 3 appear in neither switch, so nothing snaps for them; groups 2 and 4 have
    // lines but no points.
    switch (group) {
    case 1: case 6: case 7: case 8: case 9: case 10: case 11:
        return table(kSquarePoints, count);
    case 5:
        return table(kPmgPoints, count);
    case 12:
        return table(kP3Points, count);
    case 13: case 14:
        return table(kP3m1Points, count);
    case 15: case 16:
        return table(kP6Points, count);
    default:
        count = 0;
        return nullptr;
    }
}

const SymmetrySnapper::Candidate* SymmetrySnapper::lineCandidates(int group, int& count)
{
    switch (group) {
    case 2: return table(kPmLines, count);
    case 4: return table(kCmLines, count);
    case 8: return table(kCmmLines, count);
    case 6: return table(kPmmLines, count);
    case 5: return table(kPmgLines, count);
    case 10: return table(kP4mLines, count);
    case 11: return table(kP4gLines, count);
    case 13: return table(kP3m1Lines, count);
    case 14: return table(kP31mLines, count);
    case 16: return table(kP6mLines, count);
    default:
        count = 0;
        return nullptr;
    }
}

float SymmetrySnapper::viewDeterminant() const
{
    const AffineTransform& m = globalTrafo;
    return static_cast<float>(m.a * m.d - m.b * m.c);
}

float SymmetrySnapper::snapRadius() const
{
    // With a cell of 256 by 256 and an unscaled view this is 60 / 65536, about 0.0009, a reach of
    // 0.03 cell or 7.7 document units. Zooming in raises the view determinant and shrinks the
    // reach in document units.
    return (1.0f / gitterdet) * 60.0f / viewDeterminant();
}

Point SymmetrySnapper::snap(Point p)
{
    if (!localSymSnap)
        return p;
    if (group == 20)
        return snapRosette(p);
    // Without a lattice or a view there is nothing to measure against.
    if (gitterdet == 0 || !std::isfinite(gitterdet) || viewDeterminant() == 0)
        return p;
    const float ig = 1.0f / gitterdet;
    // Inverts p = u * bas1 + v * bas2, which holds only while gitterdet is the determinant bas1.x
    // * bas2.y - bas2.x * bas1.y.
    const double u = ig * (bas2.y * p.x - bas2.x * p.y);
    const double v = ig * (-bas1.y * p.x + bas1.x * p.y);
    // Rounding down keeps the fraction non-negative left of the origin as well: u = -0.25 gives U
    // = -1 and the fraction 0.75.
    const float U = std::floor(static_cast<float>(u));
    const float V = std::floor(static_cast<float>(v));
    const Point s = snapForGroups({ u - U, v - V });
    // Nothing near: the centre stays exactly where it was put (the way back
    // from lattice fractions would move it by rounding).
    if (localSymLineAng == -1)
        return p;
    return bas1 * (U + s.x) + bas2 * (V + s.y);
}

Point SymmetrySnapper::snapForGroups(Point p)
{
    localSymLineAng = -1;
    int n = 0;
    // Points go first and lines then work on the moved p. A line through a snapped point is at
    // distance 0, so it leaves the position but replaces the angle 0 with its own; the last line
    // that matches decides.
    const Candidate* points = pointCandidates(group, n);
    for (int i = 0; i < n; ++i)
        p = pointSnap(p, points[i].x1, points[i].y1);
    const Candidate* lines = lineCandidates(group, n);
    for (int i = 0; i < n; ++i)
        p = lineSnap(p, lines[i].x1, lines[i].y1, lines[i].x2, lines[i].y2);
    return p;
}

Point SymmetrySnapper::pointSnap(Point p, float x, float y)
{
    if ((p.x - x) * (p.x - x) + (p.y - y) * (p.y - y) < snapRadius()) {
        localSymLineAng = 0;
        return { x, y };
    }
    return p;
}

Point SymmetrySnapper::lineSnap(Point p, float x1, float y1, float x2, float y2)
{
    const float dx = x2 - x1, dy = y2 - y1;
    const float len = std::sqrt(dx * dx + dy * dy);
    if (len == 0)
        return p;
    const float ex = dx / len, ey = dy / len;
    // The foot of the perpendicular is not clamped to the end points, so a candidate acts as an
    // endless line and its two points only fix the direction.
    const float s = ex * static_cast<float>(p.x - x1) + ey * static_cast<float>(p.y - y1);
    const Point q { x1 + s * ex, y1 + s * ey };
    const Point d = p - q;
    if (d.x * d.x + d.y * d.y < snapRadius()) {
        // The lattice direction is turned into document space, and x comes first, so the angle
        // counts from the y axis: with an upright square basis a horizontal line gives pi / 2 and
        // a vertical one 0.
        localSymLineAng = std::atan2(bas1.x * ex + bas2.x * ey, bas1.y * ex + bas2.y * ey);
        return q;
    }
    return p;
}

Point SymmetrySnapper::snapRosette(Point p)
{
    localSymLineAng = -1;
    const float det = viewDeterminant();
    if (det == 0)
        return p;
    if (static_cast<float>(p.x * p.x + p.y * p.y) < 60.0f / det) {
        localSymLineAng = 0;
        return { 0, 0 };
    }
    Point result = p;
    if (rosetteMir) {
        // lineSnap takes its radius from gitterdet. A value of 1 makes that 60 / det, the same
        // reach as for the centre above; the lattice value must be put back afterwards.
        const float keep = gitterdet;
        gitterdet = 1;
        const int lines = 4 * rosetteN;
        for (int i = 0; i < lines; ++i) {
            const float alpha = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(lines);
            const float c = std::cos(alpha), s = std::sin(alpha);
            // Each test starts from p, not from result, so matches do not add up and the last one
            // wins. For rosetteN = 3 the 12 directions are 30 degrees apart and cover 6 lines,
            // each met twice.
            const Point q = lineSnap(p, 0, 0, c, s);
            if (!(q == p)) {
                localSymLineAng = std::atan2(c, s);
                result = q;
            }
        }
        gitterdet = keep;
    }
    return result;
}

double SymmetrySnapper::snapAngle(double a, double n)
{
    if (!localSymSnap || localSymLineAng == -1 || n == 0)
        return a;
    const double L = localSymLineAng;
    const double twoPi = 2 * std::numbers::pi;
    // Rounds to the nearest of n steps per turn counted from L. With n = 6, L = 0 and a = 1.0 the
    // step is 1.047, and the squared gap 0.002 is under 0.008, so it snaps; the reach is about 5
    // degrees.
    const double snapped = std::round((a - L) / twoPi * n) / n * twoPi + L;
    if ((a - snapped) * (a - snapped) < 0.008)
        return snapped;
    return a;
}

} // namespace rodozidi
