/*
 * Pure functions over small matrices: apart from a constant table nothing is stored. keeps joins a
 * deformation with iconSymmetry and isRigid, while motifTransform chains snapped, deadZone and a
 * power of two. A transform maps x' = a·x + c·y and y' = b·x + d·y, and concat applies the left
 * transform first.
 */
#include "book/LatticeDeformation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rodozidi::LatticeDeformation {

const std::array<AffineTransform, 6>& squeezeTransforms()
{
    // The diagonal squeezes have determinant 0.85² − 0.15² = 0.7, the same area factor as the
    // squeezes along an axis.
    static const std::array<AffineTransform, 6> table = {
        AffineTransform { 1, 0, 0, 1, 0, 0 },
        AffineTransform { 1, 0, 0, 0.7, 0, 0 },
        AffineTransform { 0.7, 0, 0, 1, 0, 0 },
        AffineTransform { 0.85, 0.15, 0.15, 0.85, 0, 0 },
        AffineTransform { 0.85, -0.15, -0.15, 0.85, 0, 0 },
        AffineTransform { 1, 0, 0.5, 1, 0, 0 },
    };
    return table;
}

AffineTransform squeezeTransform(int index)
{
    if (index < 0 || index >= int(squeezeTransforms().size()))
        return {};
    return squeezeTransforms()[size_t(index)];
}

double tilt(const AffineTransform& t) { return std::atan2(t.c, t.a); }

AffineTransform iconSymmetry(Icon icon)
{
    switch (icon) {
    case Icon::TwoFold:
        return AffineTransform::makeRotation(std::numbers::pi);
    case Icon::ThreeFold:
        return AffineTransform::makeRotation(2 * std::numbers::pi / 3);
    case Icon::FourFold:
        return AffineTransform::makeRotation(std::numbers::pi / 2);
    case Icon::Mirror:
        return AffineTransform::makeScale(-1, 1);
    case Icon::Glide:
        return AffineTransform::makeScale(1, -1);
    }
    return {};
}

bool isRigid(const AffineTransform& t, double tolerance)
{
    // Columns of unit length and at right angles.
    return std::abs(t.a * t.a + t.b * t.b - 1) < tolerance && std::abs(t.c * t.c + t.d * t.d - 1) < tolerance
        && std::abs(t.a * t.c + t.b * t.d) < tolerance;
}

// For the shear by 0.5 and the mirror, (x, y) ends at (−x + y, y); the second column (1, 1) has
// squared length 2, so the mirror is lost. The half turn commutes with a linear map and survives.
// The deformation must be invertible.
bool keeps(const AffineTransform& deformation, Icon icon)
{
    const AffineTransform conjugated = deformation.inverted().concat(iconSymmetry(icon)).concat(deformation);
    return isRigid(conjugated, 1e-9);
}

// Exactly 0.1 does not snap, but deadZone then takes it to 0, so the value does not jump at that
// edge.
double snapped(double value) { return value * value < 0.1 * 0.1 ? 0.0 : value; }

// Needs a snapped value: −0.05 would become 0.05 in the first step and −0.05 again in the second,
// while −0.3 gives −0.2.
double deadZone(double value)
{
    if (value < 0)
        value += 0.1;
    if (value > 0)
        value -= 0.1;
    return value;
}

AffineTransform motifTransform(double squeeze, double shear, double factor)
{
    const double s = deadZone(snapped(squeeze));
    const double h = deadZone(snapped(shear));
    // A squeeze of 1.1 gives s = 1 and g = 2, so with factor 1 the scales are 1 and 0.25. Their
    // product is 0.25 · factor² whatever g is, so squeezing keeps the motif's area.
    const double g = std::exp(s * std::log(2.0));
    const double sx = 0.5 * g * factor;
    const double sy = 0.5 * factor / g;
    return AffineTransform::makeScale(sx, sy).concat(AffineTransform { 1, 0, h, 1, 0, 0 });
}

double clampShift(double shift) { return std::clamp(shift, kShiftMin, kShiftMax); }

// Shift 0 gives 0.5 and 350 gives about 2.88; below about −322 the lower bound of 0.1 takes over.
double tileScale(double shift) { return std::clamp(0.5 * std::exp(shift / 200), kScaleMin, kScaleMax); }

int tileSide(double pictureSide, double scale) { return int(std::lround(pictureSide * scale)); }

} // namespace rodozidi::LatticeDeformation
