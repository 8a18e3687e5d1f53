// 4 x 4 layer transforms, laid out as the platform's layers keep them: row
// vectors, p' = p M, so m41, m42, m43 are the translation and "A followed by
// B" is A B. Layers are drawn without perspective: the affine projection
// keeps the x and y columns of the first, second and fourth rows.
#pragma once

#include "platform/core/Geometry.h"

#include <array>
#include <optional>
#include <string_view>

namespace rodozidi {

struct Transform3D {
    double m11 { 1 }, m12 { 0 }, m13 { 0 }, m14 { 0 };
    double m21 { 0 }, m22 { 1 }, m23 { 0 }, m24 { 0 };
    double m31 { 0 }, m32 { 0 }, m33 { 1 }, m34 { 0 };
    double m41 { 0 }, m42 { 0 }, m43 { 0 }, m44 { 1 };

    bool operator==(const Transform3D&) const = default;

    static Transform3D identity() { return {}; }
    static Transform3D makeTranslation(double x, double y, double z);
    static Transform3D makeScale(double sx, double sy, double sz);
    // About the axis (x, y, z), which need not be of unit length; a zero
    // axis gives the identity. Positive angles turn x towards y, which is
    // clockwise on a screen whose y points down.
    static Transform3D makeRotation(double angle, double x, double y, double z);
    static Transform3D makeAffine(const AffineTransform& t);

    bool isIdentity() const { return *this == Transform3D {}; }
    // "this followed by next".
    Transform3D concat(const Transform3D& next) const;
    // A singular transform is returned unchanged.
    Transform3D inverted() const;
    // The flat picture of the transform (z dropped, no perspective).
    AffineTransform affine() const { return { m11, m12, m21, m22, m41, m42 }; }

    std::array<double, 16> values() const;
    static Transform3D fromValues(const std::array<double, 16>& v);
};

// A transform taken apart into translation, scale, shear and a rotation
// quaternion (x, y, z, w); recompose() undoes decompose().
struct DecomposedTransform3D {
    double translation[3] { 0, 0, 0 };
    double scale[3] { 1, 1, 1 };
    // xy, xz, yz
    double shear[3] { 0, 0, 0 };
    double quaternion[4] { 0, 0, 0, 1 };
};

// nullopt for a transform that cannot be taken apart (a flat one, or one
// with perspective).
std::optional<DecomposedTransform3D> decompose(const Transform3D& t);
Transform3D recompose(const DecomposedTransform3D& d);

// From `from` at f = 0 to `to` at f = 1: translation, scale and shear
// linearly, the rotation along the shorter great arc. When either end cannot
// be taken apart the result jumps half-way, as the platform does.
Transform3D interpolate(const Transform3D& from, const Transform3D& to, double f);

// The scalar parts of a transform that layer key paths name
// ("rotation", "rotation.z", "scale", "scale.x", "scale.y", "scale.z",
// "translation.x", "translation.y", "translation.z"). Setting one keeps the
// other parts. Unknown names give nullopt / leave the transform as it is.
std::optional<double> transformComponent(const Transform3D& t, std::string_view name);
Transform3D withTransformComponent(const Transform3D& t, std::string_view name, double value);

} // namespace rodozidi
