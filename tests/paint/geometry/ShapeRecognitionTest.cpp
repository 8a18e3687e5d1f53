// Shape recognition on stroke records: the line, closed-shape and freestyle
// tests at their thresholds, the least-squares centre, and the table that
// turns corners and roundness into a shape.
#include "paint/geometry/ShapeRecognition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace rodozidi;

namespace {

// These tests build stroke records from computed point lists and pass them to the static functions
// of ShapeRecognition, mostly with values just either side of a threshold. The helpers generate
// straight lines and almost closed arcs, and through() turns such a list into a record. Later
// tests classify corner counts and roundness directly, then run whole outlines through the
// closed-shape check to see that measured values fall on the right side of the same limits. Since
// this mapping returns points unchanged, distances in the tables read directly as view points.
const ShapeRecognition::ToView identity = [](Point p) { return p; };

StrokeRecord through(const std::vector<Point>& points, bool pen = true)
{
    StrokeRecord r;
    r[StrokeField::FormatVersion] = 3;
    r[StrokeField::PenFlag] = pen ? 1.0f : 0.0f;
    for (Point p : points)
        r.storeNewSample(p, 0.5f, 0.5f, 0);
    return r;
}

// Dividing by n - 1 puts both a and b in the list, so n must be at least 2; n = 1 would divide
// zero by zero.
std::vector<Point> straight(Point a, Point b, int n = 11)
{
    std::vector<Point> out;
    for (int i = 0; i < n; ++i)
        out.push_back(a + (b - a) * (static_cast<double>(i) / (n - 1)));
    return out;
}

// An arc around the origin from (x, -h) the long way round to (x, h).
std::vector<Point> arcWithEnds(double x, double h, int n = 60)
{
    const double r = std::hypot(x, h);
    // The added full turn makes the angle fall from a0 through pi to a1. For x = 48, h = 10 it
    // runs from about 6.08 to 0.21; without the turn the arc would only bridge the gap.
    const double a0 = std::atan2(-h, x) + 2 * std::numbers::pi, a1 = std::atan2(h, x);
    // Both ends are stored as given instead of through cos and sin, so the gap is exactly 2h and a
    // case on the 20 point limit cannot tip over by rounding.
    std::vector<Point> out { { x, -h } };
    for (int i = 1; i < n - 1; ++i) {
        const double a = a0 + (a1 - a0) * i / (n - 1);
        out.push_back({ r * std::cos(a), r * std::sin(a) });
    }
    out.push_back({ x, h });
    return out;
}

TEST(ShapeRecognition, LineLengthAndDetourThresholds)
{
    struct Case {
        const char* what;
        std::vector<Point> points;
        ShapeRecognition::ToView toView;
        bool line;
    };
    const auto zoom2 = [](Point p) { return p * 2; };
    // Only the middle sample is lifted. The detour named in the table is the way from start to
    // that sample to end, over the chord: 2 * hypot(50, 7) / 100 = 1.0098. Summing all segments
    // would give about 1.044, yet that stroke must still count as a line.
    auto bent = [](double h) {
        std::vector<Point> pts = straight({ 0, 0 }, { 100, 0 }, 11);
        pts[5].y = h;
        return pts;
    };
    const std::vector<Case> cases = {
        { "19 points long", straight({ 0, 0 }, { 19, 0 }), identity, false },
        { "20 points long", straight({ 0, 0 }, { 20, 0 }), identity, true },
        { "a diagonal 20 points long", straight({ 0, 0 }, { 12, 16 }), identity, true },
        { "10 long, zoomed in twice", straight({ 0, 0 }, { 10, 0 }), zoom2, true },
        { "detour 1.0098", bent(7.0), identity, true },
        { "detour 1.0103", bent(7.2), identity, false },
        { "back over its start", { { 0, 0 }, { -5, 0 }, { 50, 0 } }, identity, false },
        { "a single sample", { { 3, 3 } }, identity, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ShapeRecognition::checkForLine(through(c.points), c.toView), c.line);
    }
}

TEST(ShapeRecognition, ClosedShapeEndGapSizeAndDegenerateStrokes)
{
    struct Case {
        const char* what;
        std::vector<Point> points;
        bool closed;
    };
    std::vector<Point> sameEnds = arcWithEnds(48, 10);
    // This makes the gap exactly zero, which is rejected although it is far below the 20 point
    // limit.
    sameEnds.back() = sameEnds.front();
    const std::vector<Case> cases = {
        { "ends 20 apart", arcWithEnds(48, 10), true },
        { "ends 21 apart", arcWithEnds(48, 10.5), false },
        { "first and last point identical", sameEnds, false },
        { "largest radius 15", arcWithEnds(14, 5), false },
        { "largest radius 25", arcWithEnds(24, 7), true },
        { "three samples", { { 40, -5 }, { -40, 0 }, { 40, 5 } }, false },
        { "a tap", { { 1, 1 }, { 1, 1 }, { 1, 1 }, { 1, 1 } }, false },
        { "collinear, out and back", { { 0, 0 }, { 30, 0 }, { 60, 0 }, { 30, 0 }, { 5, 0 } }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ShapeRecognition::checkForCircle(through(c.points), identity).has_value(), c.closed);
    }
    // The size gate is in view points: the small ring passes zoomed in.
    EXPECT_TRUE(ShapeRecognition::checkForCircle(through(arcWithEnds(14, 5)), [](Point p) { return p * 2; }));
}

TEST(ShapeRecognition, CircleCentreOfSamplesAndNoneForCollinear)
{
    std::vector<Point> ring;
    // Forty steps of 0.15 stop at 5.85 radians, short of a full turn. The plain mean of the
    // samples would therefore miss the centre by about 1.4, far outside the tolerance, so only a
    // real circle fit passes.
    for (int i = 0; i < 40; ++i) {
        const double a = 0.15 * i;
        ring.push_back({ 10 + 30 * std::cos(a), -5 + 30 * std::sin(a) });
    }
    const auto c = ShapeRecognition::calccirclecenter(through(ring));
    ASSERT_TRUE(c);
    EXPECT_NEAR(c->x, 10, 0.01);
    EXPECT_NEAR(c->y, -5, 0.01);
    EXPECT_FALSE(ShapeRecognition::calccirclecenter(through(straight({ 0, 0 }, { 40, 30 }))));
    EXPECT_FALSE(ShapeRecognition::calccirclecenter(through({ { 1, 1 }, { 2, 2 } })));
    EXPECT_FALSE(ShapeRecognition::calccirclecenter(StrokeRecord {}));
}

TEST(ShapeRecognition, OpenFreestyleNeedsTwentySixSamples)
{
    EXPECT_FALSE(ShapeRecognition::checkForFreestlye(through(straight({ 0, 0 }, { 50, 9 }, 25))));
    EXPECT_EQ(through(straight({ 0, 0 }, { 50, 9 }, 25)).fieldCount(), 119u);
    EXPECT_TRUE(ShapeRecognition::checkForFreestlye(through(straight({ 0, 0 }, { 50, 9 }, 26))));
}

TEST(ShapeRecognition, CornersAndRoundnessGiveTheShape)
{
    struct Case {
        int corners;
        float d;
        bool pen;
        GeoShapeType shape;
    };
    // Roundness is decided before corners: 0.85 gives a circle even with 3 or 4 of them. Below
    // that, three corners need d under 0.6 and four need d under 0.73. The pen flag only chooses
    // between the two freestyle results.
    const Case cases[] = {
        { 3, 0.59f, true, GeoShapeType::Triangle },
        { 3, 0.6f, true, GeoShapeType::Freestyle },
        { 3, 0.6f, false, GeoShapeType::FreestyleUni },
        { 4, 0.72f, true, GeoShapeType::Square },
        { 4, 0.73f, true, GeoShapeType::Freestyle },
        { 4, 0.5f, false, GeoShapeType::Square },
        { 5, 0.5f, true, GeoShapeType::Freestyle },
        { 5, 0.5f, false, GeoShapeType::FreestyleUni },
        { 3, 0.85f, true, GeoShapeType::Circle },
        { 4, 0.85f, false, GeoShapeType::Circle },
        { 0, 0.81f, true, GeoShapeType::Circle },
        { 9, 0.79f, true, GeoShapeType::Freestyle },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.corners << " corners, d = " << c.d << ", pen " << c.pen);
        EXPECT_EQ(ShapeRecognition::classifyClosed({ c.corners, c.d }, c.pen), c.shape);
    }
}

// Drawn outlines: the corners are the strict minima of the radius profile.
TEST(ShapeRecognition, DrawnTriangleSquareAndRingAreCounted)
{
    auto polygon = [](int n) {
        std::vector<Point> out;
        auto corner = [n](int k) {
            const double a = 2 * std::numbers::pi * k / n;
            return Point { 100 * std::cos(a), 100 * std::sin(a) };
        };
        for (int k = 0; k < n; ++k)
            for (int j = 0; j < 40; ++j)
                out.push_back(corner(k) + (corner(k + 1) - corner(k)) * (j / 40.0));
        // The stroke ends a hundredth of a side away from its start, because identical first and
        // last points are rejected as a closed shape.
        out.push_back(corner(0) + (corner(1) - corner(0)) * (-0.01));
        return out;
    };
    const auto triangle = ShapeRecognition::checkForCircle(through(polygon(3)), identity);
    ASSERT_TRUE(triangle);
    EXPECT_EQ(triangle->vertexCount, 3);
    // The radius runs from 100 at a corner to 50 in the middle of a side, a ratio of 0.5; for the
    // square below it is about 0.71, just under its limit.
    EXPECT_LT(triangle->discrepancy, 0.6f);
    const auto square = ShapeRecognition::checkForCircle(through(polygon(4)), identity);
    ASSERT_TRUE(square);
    EXPECT_EQ(square->vertexCount, 4);
    EXPECT_LT(square->discrepancy, 0.73f);
    const auto ring = ShapeRecognition::checkForCircle(through(arcWithEnds(98, 10)), identity);
    ASSERT_TRUE(ring);
    EXPECT_GT(ring->discrepancy, 0.99f);
}

TEST(ShapeRecognition, LegacyStrokesCarryNoSamplesToFit)
{
    StrokeRecord r;
    r.legacyPoints = { { 0, 0 }, { 100, 0 }, { 200, 0 } };
    EXPECT_TRUE(ShapeRecognition::documentPoints(r).empty());
    EXPECT_FALSE(ShapeRecognition::checkForLine(r, identity));
    EXPECT_FALSE(ShapeRecognition::checkForCircle(r, identity));
}

} // namespace
