/*
 * Builds the samples of an ideal shape from two handle points and appends them to a stroke in
 * drawing order. The uniform shapes compute positions and store them with one pen setting, holding
 * the start and end points for extra samples. The freestyle variants instead read the source
 * stroke's points, smooth them, then move them with the similarity that mapPoints derives from the
 * old and new handle positions. No state is kept between calls, so a shape depends on the
 * arguments alone.
 */
#include "paint/geometry/ShapeGeneration.h"

#include "paint/geometry/ShapeRecognition.h"

#include <cmath>
#include <numbers>

namespace rodozidi {

namespace {

void repeat(StrokeRecord& stroke, Point p, int times, const UniformPen& pen)
{
    for (int i = 0; i < times; ++i)
        stroke.storeNewSample(p, pen.force, pen.angle, pen.manual);
}

Point lerp(Point a, Point b, double t) { return a * (1 - t) + b * t; }

// Radius and start angle of a handle around a centre, in single precision.
struct Polar {
    float r;
    float theta0;
};

// When centre and rim coincide, the radius and the angle are both 0, so a circle or polygon
// shrinks to samples stacked on the centre.
Polar polarOf(Point centre, Point rim)
{
    const float dx = static_cast<float>(rim.x - centre.x);
    const float dy = static_cast<float>(rim.y - centre.y);
    return { std::sqrt(dx * dx + dy * dy), std::atan2(dy, dx) };
}

Point onCircle(Point centre, const Polar& p, double angle)
{
    return { centre.x + p.r * std::cos(p.theta0 + angle), centre.y + p.r * std::sin(p.theta0 + angle) };
}

// Gives exactly one point per source sample, in the same order; addFreeStyleToStroke relies on
// this to pair points with samples by index. A null or legacy source gives no points, so nothing
// is appended.
std::vector<Point> carriedPoints(Point from, Point to, const FreestyleSource& source)
{
    std::vector<Point> pts = source.stroke ? ShapeRecognition::documentPoints(*source.stroke) : std::vector<Point> {};
    pts = ShapeGeneration::smoothed(pts, source.passes);
    const AffineTransform T = ShapeGeneration::mapPoints(source.oldpt1, source.oldpt2, from, to);
    for (Point& p : pts)
        p = T.apply(p);
    return pts;
}

} // namespace

void ShapeGeneration::addLineToStroke(StrokeRecord& stroke, Point a, Point b, const UniformPen& pen)
{
    repeat(stroke, a, kLeadIn, pen);
    // Stops one step short of b, which the lead-out supplies. From (0,0) to (100,0) the steps run
    // 0, 2, ... 98, and the stroke holds 3 + 50 + 5 = 58 samples.
    for (int i = 0; i < kLineSteps; ++i)
        repeat(stroke, lerp(a, b, static_cast<double>(i) / kLineSteps), 1, pen);
    repeat(stroke, b, kLeadOut, pen);
}

void ShapeGeneration::addCircleToStroke(StrokeRecord& stroke, Point a, Point b, const UniformPen& pen)
{
    const Polar polar = polarOf(a, b);
    repeat(stroke, b, kLeadIn, pen);
    // Starts at 1 because angle 0 is the rim point already stored by the lead-in; the lead-out
    // returns to it and closes the circle.
    for (int i = 1; i < kCircleSteps; ++i)
        repeat(stroke, onCircle(a, polar, 2 * std::numbers::pi * i / kCircleSteps), 1, pen);
    repeat(stroke, b, kLeadOut, pen);
}

void ShapeGeneration::addPolygonToStroke(StrokeRecord& stroke, Point a, Point b, int n, const UniformPen& pen)
{
    const Polar polar = polarOf(a, b);
    auto vertex = [&](int k) { return onCircle(a, polar, 2 * std::numbers::pi * k / n); };
    repeat(stroke, b, kLeadIn, pen);
    for (int k = 1; k <= n; ++k) {
        const Point from = vertex(k - 1), to = vertex(k);
        // Each side leaves out its end corner, since the next side starts there and the lead-out
        // closes the last one. A triangle gets 3 + 3 x 20 + 5 = 68 samples.
        for (int j = 0; j < kSideSteps; ++j)
            repeat(stroke, lerp(from, to, static_cast<double>(j) / kSideSteps), 1, pen);
    }
    repeat(stroke, b, kLeadOut, pen);
}

void ShapeGeneration::addFreeStyleToStroke(StrokeRecord& stroke, Point from, Point to, const FreestyleSource& source)
{
    const std::vector<Point> pts = carriedPoints(from, to, source);
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const StrokeSample& s = source.stroke->samples[i];
        stroke.storeNewSample(pts[i], s.force / 100, s.angle / 100, s.manual / 100);
    }
}

void ShapeGeneration::addFreeStyleToStrokeUni(StrokeRecord& stroke, Point from, Point to,
    const FreestyleSource& source, const UniformPen& pen)
{
    for (const Point& p : carriedPoints(from, to, source))
        repeat(stroke, p, 1, pen);
}

AffineTransform ShapeGeneration::mapPoints(Point p1, Point p2, Point q1, Point q2)
{
    const float lp = static_cast<float>((p1 - p2).length());
    const float lq = static_cast<float>((q1 - q2).length());
    const AffineTransform toOrigin = AffineTransform::makeTranslation(-p1.x, -p1.y);
    const AffineTransform toQ1 = AffineTransform::makeTranslation(q1.x, q1.y);
    // Guards the division by lp below. Coinciding q1 and q2 need no guard: the scale becomes 0 and
    // the whole stroke collapses onto q1.
    if (lp == 0)
        return toOrigin.concat(toQ1);
    const double s = static_cast<double>(lq) / static_cast<double>(lp);
    // With x passed first, atan2 measures from the y axis, in the opposite sense to the usual
    // angle, hence the turn is a1 - a2 and not a2 - a1. For p (0,0), (1,0) and q (0,0), (0,2), a1
    // is -90 and a2 is 180 degrees; -270 equals the expected +90, with scale 2.
    const double a1 = std::atan2(p1.x - p2.x, p1.y - p2.y);
    const double a2 = std::atan2(q1.x - q2.x, q1.y - q2.y);
    return toOrigin.concat(AffineTransform::makeScale(s, s))
        .concat(AffineTransform::makeRotation(a1 - a2))
        .concat(toQ1);
}

std::vector<Point> ShapeGeneration::smoothed(const std::vector<Point>& points, int passes)
{
    const std::size_t m = points.size();
    if (m < 3 || passes <= 0)
        return points;
    std::vector<float> cur(2 * m), next(2 * m);
    for (std::size_t j = 0; j < m; ++j) {
        cur[2 * j] = static_cast<float>(points[j].x);
        cur[2 * j + 1] = static_cast<float>(points[j].y);
    }
    // Both buffers need the end points, because the passes write only inner points and the swap
    // makes each buffer current in turn.
    next = cur;
    for (int pass = 0; pass < passes; ++pass) {
        // Reads only cur and writes only next, so a point never sees a neighbour already smoothed
        // in this pass. Values 0, 4, 0 become 0, 2, 0 and then 0, 1, 0.
        for (std::size_t j = 1; j + 1 < m; ++j)
            for (std::size_t c = 0; c < 2; ++c)
                next[2 * j + c] = (2 * cur[2 * j + c] + cur[2 * (j - 1) + c] + cur[2 * (j + 1) + c]) / 4;
        std::swap(cur, next);
    }
    std::vector<Point> out(m);
    for (std::size_t j = 0; j < m; ++j)
        out[j] = { cur[2 * j], cur[2 * j + 1] };
    return out;
}

} // namespace rodozidi
