#include "symmetry/LatticeMap.h"

#include <cmath>

namespace rodozidi {

AffineTransform LatticeMap::toDocument(Point bas1, Point bas2) const
{
    // B = [[b1x, b2x], [b1y, b2y]]; adj(B) = [[b2y, -b2x], [-b1y, b1x]].
    const double det = bas1.x * bas2.y - bas1.y * bas2.x;
    const double p = m[0], q = m[1], r = m[2], s = m[3];
    // BL = B·L
    const double bl00 = bas1.x * p + bas2.x * r, bl01 = bas1.x * q + bas2.x * s;
    const double bl10 = bas1.y * p + bas2.y * r, bl11 = bas1.y * q + bas2.y * s;
    // BL·adj(B) / det
    const double a = (bl00 * bas2.y - bl01 * bas1.y) / det;
    const double c = (bl01 * bas1.x - bl00 * bas2.x) / det;
    const double b = (bl10 * bas2.y - bl11 * bas1.y) / det;
    const double d = (bl11 * bas1.x - bl10 * bas2.x) / det;
    const double ev = e.value(), fv = f.value();
    return { a, b, c, d, ev * bas1.x + fv * bas2.x, ev * bas1.y + fv * bas2.y };
}

std::optional<LatticeMap> LatticeMap::fromDocument(const AffineTransform& map, Point bas1, Point bas2,
                                                   int denominator, double tolerance)
{
    const double det = bas1.x * bas2.y - bas1.y * bas2.x;
    // Parallel or zero basis vectors leave B without an inverse. NaN does not compare equal to 0,
    // hence the second test.
    if (det == 0 || !std::isfinite(det))
        return std::nullopt;
    // B⁻¹ = adj(B) / det
    const double i00 = bas2.y / det, i01 = -bas2.x / det, i10 = -bas1.y / det, i11 = bas1.x / det;
    // L = B⁻¹·M·B with M = [[a, c], [b, d]]
    const double mb00 = map.a * bas1.x + map.c * bas1.y, mb01 = map.a * bas2.x + map.c * bas2.y;
    const double mb10 = map.b * bas1.x + map.d * bas1.y, mb11 = map.b * bas2.x + map.d * bas2.y;
    const double l[4] = { i00 * mb00 + i01 * mb10, i00 * mb01 + i01 * mb11,
                          i10 * mb00 + i11 * mb10, i10 * mb01 + i11 * mb11 };
    const double t[2] = { i00 * map.tx + i01 * map.ty, i10 * map.tx + i11 * map.ty };

    LatticeMap result;
    for (int k = 0; k < 4; ++k) {
        const double rounded = std::round(l[k]);
        // The negated comparison also rejects NaN, for which <= is false.
        if (!(std::abs(l[k] - rounded) <= tolerance))
            return std::nullopt;
        result.m[k] = int(rounded);
    }
    Fraction parts[2];
    for (int k = 0; k < 2; ++k) {
        // With denominator 12, t = 0.3333334 scales to 4.0000008, rounds to 4 and is stored as
        // 4/12 = 1/3. The tolerance is scaled as well, so it stays in lattice units.
        const double scaled = t[k] * denominator;
        const double rounded = std::round(scaled);
        if (!(std::abs(scaled - rounded) <= tolerance * denominator))
            return std::nullopt;
        parts[k] = Fraction(static_cast<long long>(rounded), denominator);
    }
    result.e = parts[0];
    result.f = parts[1];
    return result;
}

} // namespace rodozidi
