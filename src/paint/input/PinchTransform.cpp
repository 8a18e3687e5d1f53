/*
 * Computes the similarity transform that carries the start pair of fingers to the current pair,
 * then applies it after the reference transform. The two midpoints give the shift, the
 * half-distances the scale, and the directions from the midpoints the turn.
 */
#include "paint/input/PinchTransform.h"

#include <cmath>
#include <numbers>

namespace rodozidi {

AffineTransform snapRotation(const AffineTransform& t)
{
    const float r = std::sqrt(static_cast<float>(t.a * t.a + t.c * t.c));
    const float theta = std::atan2(static_cast<float>(t.c), static_cast<float>(t.a));
    const float pi = std::numbers::pi_v<float>;
    // Counts the angle in steps of pi/12: 20 degrees is 1.33 steps, rounds to 1 and becomes 15
    // degrees.
    const float snapped = std::round(theta / pi * 12) / 12 * pi;
    AffineTransform out = t;
    out.a = r * std::cos(snapped);
    out.b = -r * std::sin(snapped);
    out.c = r * std::sin(snapped);
    out.d = r * std::cos(snapped);
    return out;
}

std::optional<AffineTransform> pinchTransform(const PinchInput& in)
{
    const Point m0 = (in.firstStart + in.secondStart) * 0.5;
    const Point m1 = (in.firstAct + in.secondAct) * 0.5;
    const Point P = in.firstStart - m0;
    const Point Q = in.firstAct - m1;
    const float lp = std::sqrt(static_cast<float>(P.x * P.x + P.y * P.y));
    const float lq = std::sqrt(static_cast<float>(Q.x * Q.x + Q.y * Q.y));
    // Fingers on one point have no direction and no distance to scale by.
    if (!(lp > 0) || !(lq > 0) || !std::isfinite(lp) || !std::isfinite(lq))
        return std::nullopt;
    const double px = P.x / lp, py = P.y / lp, qx = Q.x / lq, qy = Q.y / lq;
    // The dot and cross products of the two unit directions are the cosine and sine of the turn,
    // so no angle has to be computed.
    const double cosA = px * qx + py * qy;
    const double sinA = px * qy - py * qx;
    const float k = std::sqrt(std::fabs(static_cast<float>(in.reference.determinant())));
    if (!(k > 0) || !std::isfinite(k))
        return std::nullopt;
    double s = static_cast<double>(lq) / lp;
    // The limits apply to the total scale k * s. With k = 2, lp = 100, lq = 10 and a minimum of
    // 0.3, s would be 0.1 and the total 0.2; s becomes 0.15, which gives 0.3.
    if (in.minscale * lp > lq * k)
        s = in.minscale / k;
    if (in.maxscale * lp < lq * k)
        s = in.maxscale / k;
    const double H = in.viewHeight;
    // View y runs down and the transform's y runs up, so a midpoint's y becomes H - y. The old
    // midpoint goes to the origin, is scaled and turned there, and then moves to the new midpoint.
    const AffineTransform T = AffineTransform::makeTranslation(-m0.x, m0.y - H)
                                  .concat(AffineTransform::makeScale(s, s))
                                  .concat(AffineTransform { cosA, -sinA, sinA, cosA, 0, 0 })
                                  .concat(AffineTransform::makeTranslation(m1.x, H - m1.y));
    AffineTransform result = in.reference.concat(T);
    if (in.snap)
        result = snapRotation(result);
    return result;
}

} // namespace rodozidi
