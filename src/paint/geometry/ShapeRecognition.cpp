/*
 * Tests a finished stroke for a straight line, a closed shape or a long freestyle curve. Each test
 * starts from the record alone; a legacy record yields no points and fails them all. The
 * closed-shape path fits a circle centre, follows the distance from it along the stroke, and hands
 * the count of minima and the radius ratio to classifyClosed. Lengths are judged on the screen
 * through toView, while the fit and the ratio stay in document units.
 */
#include "paint/geometry/ShapeRecognition.h"

#include "platform/core/Log.h"

#include <cmath>

namespace rodozidi {

namespace {

float distanceF(Point a, Point b)
{
    const float dx = static_cast<float>(a.x - b.x);
    const float dy = static_cast<float>(a.y - b.y);
    return std::sqrt(dx * dx + dy * dy);
}

} // namespace

std::vector<Point> ShapeRecognition::documentPoints(const StrokeRecord& stroke)
{
    std::vector<Point> out;
    if (stroke.isLegacy())
        return out;
    out.reserve(stroke.samples.size());
    for (const StrokeSample& s : stroke.samples)
        out.push_back({ s.x / 100.0, s.y / 100.0 });
    return out;
}

// Compares each sample's path through it with the direct distance between the ends, which catches
// sideways bulges as well as overshooting or doubling back. On a 100 point line a sample halfway
// may stray about 7 points, but one beyond an end only half a point.
bool ShapeRecognition::checkForLine(const StrokeRecord& stroke, const ToView& toView)
{
    const std::vector<Point> pts = documentPoints(stroke);
    if (pts.empty())
        return false;
    const Point S = toView(pts.front());
    const Point E = toView(pts.back());
    const float L = distanceF(S, E);
    // Besides rejecting short strokes, this keeps the division by L below away from zero.
    if (L < kMinLineLength)
        return false;
    for (const Point& p : pts) {
        const Point P = toView(p);
        if ((distanceF(P, E) + distanceF(S, P)) / L > kMaxDetour)
            return false;
    }
    return true;
}

std::optional<Point> ShapeRecognition::calccirclecenter(const StrokeRecord& stroke)
{
    // Minimise sum (x² + y² + D x + E y + F)²: the normal equations
    //   [sxx sxy sx] [D]   [-sxz]
    //   [sxy syy sy] [E] = [-syz]
    //   [sx  sy  n ] [F]   [-sz ]
    const std::vector<Point> pts = documentPoints(stroke);
    double sxx = 0, sxy = 0, syy = 0, sx = 0, sy = 0, sxz = 0, syz = 0, sz = 0;
    for (const Point& p : pts) {
        const double z = p.x * p.x + p.y * p.y;
        sxx += p.x * p.x;
        sxy += p.x * p.y;
        syy += p.y * p.y;
        sx += p.x;
        sy += p.y;
        sxz += p.x * z;
        syz += p.y * z;
        sz += z;
    }
    const double n = static_cast<double>(pts.size());
    auto det3 = [](double a, double b, double c, double d, double e, double f, double g, double h, double i) {
        return a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    };
    const double det = det3(sxx, sxy, sx, sxy, syy, sy, sx, sy, n);
    // Collinear samples make the system singular: there is no centre.
    if (det == 0 || !std::isfinite(det))
        return std::nullopt;
    // Cramer's rule: the right-hand side replaces the first column for D and the second for E. The
    // centre is (-D/2, -E/2); F affects only the radius and is not solved. The corners (0,0),
    // (2,0), (2,2), (0,2) give D = E = -2 and centre (1,1).
    const double dD = det3(-sxz, sxy, sx, -syz, syy, sy, -sz, sy, n);
    const double dE = det3(sxx, -sxz, sx, sxy, -syz, sy, sx, -sz, n);
    const Point centre { -dD / det / 2, -dE / det / 2 };
    if (!std::isfinite(centre.x) || !std::isfinite(centre.y))
        return std::nullopt;
    return centre;
}

std::optional<ClosedShapeFit> ShapeRecognition::checkForCircle(const StrokeRecord& stroke, const ToView& toView)
{
    const std::vector<Point> pts = documentPoints(stroke);
    // Fewer than four samples leave the corner scan empty: never closed.
    if (pts.size() < 4)
        return std::nullopt;
    // The end gap in document units, later the divisor of v / g. Ends that coincide exactly give
    // no such ratio, so that stroke gets no fit.
    const float g = static_cast<float>((pts.front() - pts.back()).length());
    if (g == 0)
        return std::nullopt;
    const float v = distanceF(toView(pts.front()), toView(pts.back()));
    if (v > kMaxEndGap)
        return std::nullopt;
    const std::optional<Point> centre = calccirclecenter(stroke);
    if (!centre)
        return std::nullopt;

    const std::size_t n = pts.size();
    std::vector<float> A;
    A.reserve(n);
    for (const Point& p : pts)
        A.push_back(distanceF(p, *centre));
    // The ends keep their radius; the second-to-last has no entry of its own.
    std::vector<float> B;
    B.reserve(n - 1);
    B.push_back(A.front());
    // The bound n - 2 is unsigned and would wrap for fewer than two samples; the size check at the
    // top prevents that. With n = 4, B holds A[0], the smoothed A[1] and A[3].
    for (std::size_t k = 1; k < n - 2; ++k)
        B.push_back(0.25f * A[k - 1] + 0.5f * A[k] + 0.25f * A[k + 1]);
    B.push_back(A.back());

    // The scan leaves out both ends of B, which serve only as neighbours, so their unsmoothed
    // radii cannot set the extremes.
    float max = 0, min = 100000;
    int corners = 0;
    for (std::size_t k = 1; k < n - 2; ++k) {
        const float b = B[k];
        if (b > max)
            max = b;
        if (b < min)
            min = b;
        // A side is nearest the centre at its middle, so each minimum stands for one side. Both
        // comparisons are strict: a flat run of equal radii counts as none.
        if (b < B[k - 1] && b < B[k + 1])
            ++corners;
    }
    // v / g turns document lengths near the ends into screen points.
    if (max * v / g < kMinRadius)
        return std::nullopt;
    // Having passed the radius test, max is above zero and the ratio is defined. A smallest radius
    // of 50 and a largest of 100 give 0.5.
    const ClosedShapeFit fit { corners, min / max };
    logDebug("MINIMA COUNT= %i\n", fit.vertexCount);
    logDebug("Discrepanz= %f\n", static_cast<double>(fit.discrepancy));
    return fit;
}

bool ShapeRecognition::checkForFreestlye(const StrokeRecord& stroke)
{
    return !stroke.isLegacy() && stroke.fieldCount() > kMinFreestyleFields;
}

// The order matters: the corner counts are tried before the circle. Ideal ratios are 0.5 for a
// triangle and about 0.707 for a square, just under the limits. Four minima with ratio 0.85 still
// make a circle, while three with 0.7 fall through to freestyle, where penFlag picks the variant.
GeoShapeType ShapeRecognition::classifyClosed(const ClosedShapeFit& fit, bool penFlag)
{
    const double d = fit.discrepancy;
    if (fit.vertexCount == 3 && d < 0.6)
        return GeoShapeType::Triangle;
    if (fit.vertexCount == 4 && d < 0.73)
        return GeoShapeType::Square;
    if (d > 0.8)
        return GeoShapeType::Circle;
    return penFlag ? GeoShapeType::Freestyle : GeoShapeType::FreestyleUni;
}

} // namespace rodozidi
