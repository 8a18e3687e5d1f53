/*
 * Builds, multiplies and inverts 4 x 4 row-vector matrices, and takes affine ones apart so that
 * they can be blended or edited one named part at a time. Matrix arithmetic goes from the sixteen
 * fields through values() to a nested array and back through fromValues(). Blending runs
 * decompose() on both ends, mixes the pieces and hands them to recompose(); the named getter and
 * setter rely on the same split, except for translation, which they take straight from the fourth
 * row. No state is kept between calls.
 */
#include "platform/core/Transform3D.h"

#include <algorithm>
#include <cmath>

namespace rodozidi {

namespace {

using Mat = std::array<std::array<double, 4>, 4>;

// Row-major: field m(i+1)(j+1) sits at v[i * 4 + j], so m41 is v[12] and lands in m[3][0].
// fromMat() must use the same formula.
Mat toMat(const Transform3D& t)
{
    const auto v = t.values();
    Mat m {};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            m[i][j] = v[i * 4 + j];
    return m;
}

Transform3D fromMat(const Mat& m)
{
    std::array<double, 16> v {};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            v[i * 4 + j] = m[i][j];
    return Transform3D::fromValues(v);
}

using Vec3 = std::array<double, 3>;

double dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
// The order of the operands matters: dot(r0, cross(r1, r2)) is the determinant of the rows, and
// its sign is what decompose() uses to detect a mirror.
Vec3 cross(const Vec3& a, const Vec3& b)
{
    return { a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0] };
}
double length(const Vec3& a) { return std::sqrt(dot(a, a)); }
void scaleBy(Vec3& a, double s)
{
    for (double& c : a)
        c *= s;
}
// With b of unit length and s = dot(a, b), this takes out the part of a that lies along b and
// leaves a perpendicular to it.
void subtract(Vec3& a, const Vec3& b, double s)
{
    for (int i = 0; i < 3; ++i)
        a[i] -= b[i] * s;
}

// Quaternion of an orthonormal rotation given by its rows (row-vector form:
// row i is the image of axis i). Shepperd's method, stable for half turns.
void quaternionFromRows(const Vec3 rows[3], double q[4])
{
    // R(i, j) is the column-vector form, the transpose of the rows.
    const auto R = [&](int i, int j) { return rows[j][i]; };
    const double trace = R(0, 0) + R(1, 1) + R(2, 2);
    double x, y, z, w;
    // Each branch divides by four times the component it takes from the square root, so the choice
    // keeps s well away from zero. The identity has trace 3, giving s = 4 and w = 1. A half turn
    // about z has trace -1 and ends in the last branch with s = 4, z = 1 and w = 0, where the
    // first branch would divide by zero.
    if (trace > 0) {
        const double s = std::sqrt(trace + 1) * 2;
        w = s / 4;
        x = (R(2, 1) - R(1, 2)) / s;
        y = (R(0, 2) - R(2, 0)) / s;
        z = (R(1, 0) - R(0, 1)) / s;
    } else if (R(0, 0) > R(1, 1) && R(0, 0) > R(2, 2)) {
        const double s = std::sqrt(1 + R(0, 0) - R(1, 1) - R(2, 2)) * 2;
        w = (R(2, 1) - R(1, 2)) / s;
        x = s / 4;
        y = (R(0, 1) + R(1, 0)) / s;
        z = (R(0, 2) + R(2, 0)) / s;
    } else if (R(1, 1) > R(2, 2)) {
        const double s = std::sqrt(1 + R(1, 1) - R(0, 0) - R(2, 2)) * 2;
        w = (R(0, 2) - R(2, 0)) / s;
        x = (R(0, 1) + R(1, 0)) / s;
        y = s / 4;
        z = (R(1, 2) + R(2, 1)) / s;
    } else {
        const double s = std::sqrt(1 + R(2, 2) - R(0, 0) - R(1, 1)) * 2;
        w = (R(1, 0) - R(0, 1)) / s;
        x = (R(0, 2) + R(2, 0)) / s;
        y = (R(1, 2) + R(2, 1)) / s;
        z = s / 4;
    }
    q[0] = x;
    q[1] = y;
    q[2] = z;
    q[3] = w;
}

// Rows of the rotation of a unit quaternion (row-vector form).
void rowsFromQuaternion(const double q[4], Vec3 rows[3])
{
    const double x = q[0], y = q[1], z = q[2], w = q[3];
    // Column-vector form R; rows[i][j] = R(j, i).
    const double R[3][3] = {
        { 1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w) },
        { 2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w) },
        { 2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y) },
    };
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            rows[i][j] = R[j][i];
}

// Both inputs must be unit quaternions, since their dot product is used directly as the cosine of
// the angle between them.
void slerp(const double a[4], const double b[4], double f, double out[4])
{
    double end[4] = { b[0], b[1], b[2], b[3] };
    double cosine = a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
    // q and -q are the same rotation, so negating one end changes the path but not the
    // destination.
    if (cosine < 0) { // the shorter way round
        for (double& c : end)
            c = -c;
        cosine = -cosine;
    }
    double wa, wb;
    // Near-equal ends have a sine close to zero, which the general formula divides by, so plain
    // linear weights stand in for it. For a quarter turn from the identity the cosine is 0.7071,
    // and at f = 0.5 both weights are 0.3827 / 0.7071 = 0.541.
    if (cosine > 0.9999) {
        wa = 1 - f;
        wb = f;
    } else {
        const double angle = std::acos(std::min(1.0, cosine));
        const double s = std::sin(angle);
        wa = std::sin((1 - f) * angle) / s;
        wb = std::sin(f * angle) / s;
    }
    double norm = 0;
    for (int i = 0; i < 4; ++i) {
        out[i] = wa * a[i] + wb * end[i];
        norm += out[i] * out[i];
    }
    // Linear weights cut across the arc and give a slightly short result; rowsFromQuaternion()
    // needs unit length.
    norm = std::sqrt(norm);
    if (norm > 0)
        for (int i = 0; i < 4; ++i)
            out[i] /= norm;
}

// f is not clamped, so values outside 0..1 extrapolate. At f = 1 the result equals b up to
// rounding.
double lerp(double a, double b, double f) { return a + (b - a) * f; }

} // namespace

Transform3D Transform3D::makeTranslation(double x, double y, double z)
{
    Transform3D t;
    t.m41 = x;
    t.m42 = y;
    t.m43 = z;
    return t;
}

Transform3D Transform3D::makeScale(double sx, double sy, double sz)
{
    Transform3D t;
    t.m11 = sx;
    t.m22 = sy;
    t.m33 = sz;
    return t;
}

Transform3D Transform3D::makeRotation(double angle, double x, double y, double z)
{
    const double len = std::sqrt(x * x + y * y + z * z);
    // An infinite or NaN axis also falls back to the identity, as no direction can be taken from
    // it.
    if (len == 0 || !std::isfinite(len))
        return {};
    const double half = angle / 2;
    // Dividing by len here normalizes the axis inside the quaternion. A quarter turn about z gives
    // (0, 0, 0.7071, 0.7071), whose first row is (0, 1, 0): x goes to y.
    const double s = std::sin(half) / len;
    const double q[4] = { x * s, y * s, z * s, std::cos(half) };
    Vec3 rows[3];
    rowsFromQuaternion(q, rows);
    Transform3D t;
    t.m11 = rows[0][0], t.m12 = rows[0][1], t.m13 = rows[0][2];
    t.m21 = rows[1][0], t.m22 = rows[1][1], t.m23 = rows[1][2];
    t.m31 = rows[2][0], t.m32 = rows[2][1], t.m33 = rows[2][2];
    return t;
}

// The z row and column stay those of the identity, so affine() gives the same six numbers back.
Transform3D Transform3D::makeAffine(const AffineTransform& a)
{
    Transform3D t;
    t.m11 = a.a;
    t.m12 = a.b;
    t.m21 = a.c;
    t.m22 = a.d;
    t.m41 = a.tx;
    t.m42 = a.ty;
    return t;
}

std::array<double, 16> Transform3D::values() const
{
    return { m11, m12, m13, m14, m21, m22, m23, m24, m31, m32, m33, m34, m41, m42, m43, m44 };
}

Transform3D Transform3D::fromValues(const std::array<double, 16>& v)
{
    Transform3D t;
    t.m11 = v[0], t.m12 = v[1], t.m13 = v[2], t.m14 = v[3];
    t.m21 = v[4], t.m22 = v[5], t.m23 = v[6], t.m24 = v[7];
    t.m31 = v[8], t.m32 = v[9], t.m33 = v[10], t.m34 = v[11];
    t.m41 = v[12], t.m42 = v[13], t.m43 = v[14], t.m44 = v[15];
    return t;
}

// With row vectors the transform applied first stands on the left. Moving by 10 in x and then
// scaling by 2 gives m41 = 20; the other order gives 10.
Transform3D Transform3D::concat(const Transform3D& next) const
{
    const Mat a = toMat(*this), b = toMat(next);
    Mat r {};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k)
                r[i][j] += a[i][k] * b[k][j];
    return fromMat(r);
}

Transform3D Transform3D::inverted() const
{
    // Gauss-Jordan with partial pivoting.
    Mat a = toMat(*this);
    // inv starts as the identity and receives every row operation applied to a. When a has been
    // reduced to the identity, inv holds the inverse, so a swap, division or subtraction done to
    // one must be done to the other.
    Mat inv {};
    for (int i = 0; i < 4; ++i)
        inv[i][i] = 1;
    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        for (int row = col + 1; row < 4; ++row)
            if (std::abs(a[row][col]) > std::abs(a[pivot][col]))
                pivot = row;
        // The limit is absolute, so a matrix with very small entries counts as singular even if
        // its rows are independent. The untouched original is returned, not the half-reduced copy.
        if (std::abs(a[pivot][col]) < 1e-12)
            return *this;
        std::swap(a[col], a[pivot]);
        std::swap(inv[col], inv[pivot]);
        const double p = a[col][col];
        for (int j = 0; j < 4; ++j) {
            a[col][j] /= p;
            inv[col][j] /= p;
        }
        for (int row = 0; row < 4; ++row) {
            if (row == col || a[row][col] == 0)
                continue;
            // Copied before the loop, because the step at j == col sets a[row][col] to zero while
            // later columns still need the factor.
            const double f = a[row][col];
            for (int j = 0; j < 4; ++j) {
                a[row][j] -= f * a[col][j];
                inv[row][j] -= f * inv[col][j];
            }
        }
    }
    return fromMat(inv);
}

std::optional<DecomposedTransform3D> decompose(const Transform3D& t)
{
    // A nonzero entry in the fourth column is perspective, which the pieces cannot hold. Any other
    // nonzero m44 is a uniform divisor and is divided out below.
    if (t.m44 == 0 || t.m14 != 0 || t.m24 != 0 || t.m34 != 0)
        return std::nullopt;
    const double w = t.m44;
    DecomposedTransform3D d;
    d.translation[0] = t.m41 / w;
    d.translation[1] = t.m42 / w;
    d.translation[2] = t.m43 / w;
    Vec3 rows[3] = { { t.m11 / w, t.m12 / w, t.m13 / w },
                     { t.m21 / w, t.m22 / w, t.m23 / w },
                     { t.m31 / w, t.m32 / w, t.m33 / w } };
    constexpr double kTiny = 1e-12;
    d.scale[0] = length(rows[0]);
    if (d.scale[0] < kTiny)
        return std::nullopt;
    scaleBy(rows[0], 1 / d.scale[0]);
    // Gram-Schmidt, row by row: each row loses its part along the rows already finished, and the
    // length left over is its scale. The order x, y, z fixes what the shears mean, and recompose()
    // depends on it.
    d.shear[0] = dot(rows[0], rows[1]);
    subtract(rows[1], rows[0], d.shear[0]);
    d.scale[1] = length(rows[1]);
    if (d.scale[1] < kTiny)
        return std::nullopt;
    scaleBy(rows[1], 1 / d.scale[1]);
    // Shear is stored relative to the scale of its own row, because recompose() multiplies the
    // whole row by that scale. Rows (2, 0, 0) and (1, 3, 0) give scales 2 and 3 and an xy shear of
    // 1 / 3; going back, 3 * (1 / 3) restores the 1.
    d.shear[0] /= d.scale[1];
    d.shear[1] = dot(rows[0], rows[2]);
    subtract(rows[2], rows[0], d.shear[1]);
    d.shear[2] = dot(rows[1], rows[2]);
    subtract(rows[2], rows[1], d.shear[2]);
    d.scale[2] = length(rows[2]);
    if (d.scale[2] < kTiny)
        return std::nullopt;
    scaleBy(rows[2], 1 / d.scale[2]);
    d.shear[1] /= d.scale[2];
    d.shear[2] /= d.scale[2];
    // A mirror: fold it into the scales so that the rest is a rotation.
    if (dot(rows[0], cross(rows[1], rows[2])) < 0) {
        // Negating three rows flips the determinant, and negating the scales with them keeps each
        // product the same, so the shears need no change. A mirror on any one axis therefore shows
        // as three negative scales.
        for (int i = 0; i < 3; ++i) {
            d.scale[i] = -d.scale[i];
            scaleBy(rows[i], -1);
        }
    }
    quaternionFromRows(rows, d.quaternion);
    return d;
}

Transform3D recompose(const DecomposedTransform3D& d)
{
    Vec3 u[3];
    rowsFromQuaternion(d.quaternion, u);
    // Rows: scale x (u0); scale y (u1 + xy u0); scale z (u2 + yz u1 + xz u0).
    Vec3 rows[3];
    for (int j = 0; j < 3; ++j) {
        rows[0][j] = d.scale[0] * u[0][j];
        rows[1][j] = d.scale[1] * (u[1][j] + d.shear[0] * u[0][j]);
        rows[2][j] = d.scale[2] * (u[2][j] + d.shear[2] * u[1][j] + d.shear[1] * u[0][j]);
    }
    // m44 and the fourth column keep their identity defaults, so a matrix whose m44 was 2 comes
    // back divided by 2, which maps points the same way.
    Transform3D t;
    t.m11 = rows[0][0], t.m12 = rows[0][1], t.m13 = rows[0][2];
    t.m21 = rows[1][0], t.m22 = rows[1][1], t.m23 = rows[1][2];
    t.m31 = rows[2][0], t.m32 = rows[2][1], t.m33 = rows[2][2];
    t.m41 = d.translation[0], t.m42 = d.translation[1], t.m43 = d.translation[2];
    return t;
}

Transform3D interpolate(const Transform3D& from, const Transform3D& to, double f)
{
    const auto a = decompose(from), b = decompose(to);
    // At exactly f = 0.5 the jump has already been made to the far end.
    if (!a || !b)
        return f < 0.5 ? from : to;
    DecomposedTransform3D d;
    for (int i = 0; i < 3; ++i) {
        d.translation[i] = lerp(a->translation[i], b->translation[i], f);
        d.scale[i] = lerp(a->scale[i], b->scale[i], f);
        d.shear[i] = lerp(a->shear[i], b->shear[i], f);
    }
    slerp(a->quaternion, b->quaternion, f, d.quaternion);
    return recompose(d);
}

namespace {
// None marks an unknown name. The translation parts and None are settled before any decomposition;
// the others need one.
enum class Part { Rotation, ScaleX, ScaleY, ScaleZ, Scale, TranslationX, TranslationY, TranslationZ, None };

Part partNamed(std::string_view name)
{
    if (name == "rotation" || name == "rotation.z")
        return Part::Rotation;
    if (name == "scale")
        return Part::Scale;
    if (name == "scale.x")
        return Part::ScaleX;
    if (name == "scale.y")
        return Part::ScaleY;
    if (name == "scale.z")
        return Part::ScaleZ;
    if (name == "translation.x")
        return Part::TranslationX;
    if (name == "translation.y")
        return Part::TranslationY;
    if (name == "translation.z")
        return Part::TranslationZ;
    return Part::None;
}
} // namespace

std::optional<double> transformComponent(const Transform3D& t, std::string_view name)
{
    const Part part = partNamed(name);
    // Translation is answered first, so it can be read even from a transform that decompose()
    // refuses.
    switch (part) {
    case Part::TranslationX:
        return t.m41;
    case Part::TranslationY:
        return t.m42;
    case Part::TranslationZ:
        return t.m43;
    case Part::None:
        return std::nullopt;
    default:
        break;
    }
    const auto d = decompose(t);
    // Without a decomposition the angle still comes from the direction of the first row, while
    // each scale part reads as 0.
    if (!d)
        return part == Part::Rotation ? std::atan2(t.m12, t.m11) : 0.0;
    switch (part) {
    case Part::Rotation: {
        Vec3 u[3];
        rowsFromQuaternion(d->quaternion, u);
        // Undo the mirror fold so that a plain z turn reads as itself.
        const double s = d->scale[0] < 0 ? -1 : 1;
        // A transform that flips only y has the folded first row (-1, 0, 0), which alone would
        // read as a half turn; the sign brings it back to 0. The angle is within -pi..pi, so full
        // turns are lost.
        return std::atan2(s * u[0][1], s * u[0][0]);
    }
    case Part::ScaleX:
        return d->scale[0];
    case Part::ScaleY:
        return d->scale[1];
    case Part::ScaleZ:
        return d->scale[2];
    default:
        // Plain "scale" reads the mean of x and y and ignores z: scales 2 and 4 read as 3. Writing
        // it sets all three.
        return (d->scale[0] + d->scale[1]) / 2;
    }
}

Transform3D withTransformComponent(const Transform3D& t, std::string_view name, double value)
{
    const Part part = partNamed(name);
    Transform3D r = t;
    switch (part) {
    case Part::None:
        return t;
    case Part::TranslationX:
        r.m41 = value;
        return r;
    case Part::TranslationY:
        r.m42 = value;
        return r;
    case Part::TranslationZ:
        r.m43 = value;
        return r;
    default:
        break;
    }
    // A flat transform keeps only its translation.
    DecomposedTransform3D d = decompose(t).value_or([&] {
        DecomposedTransform3D plain;
        plain.translation[0] = t.m41;
        plain.translation[1] = t.m42;
        plain.translation[2] = t.m43;
        return plain;
    }());
    switch (part) {
    case Part::Rotation:
        if (d.scale[0] < 0) { // unfold the mirror first: it is a scale again
            for (double& s : d.scale)
                s = -s;
        }
        // The new rotation is purely about z, so any tilt about x or y is dropped while scale and
        // shear stay. Quaternions hold half the angle, hence value / 2.
        d.quaternion[0] = d.quaternion[1] = 0;
        d.quaternion[2] = std::sin(value / 2);
        d.quaternion[3] = std::cos(value / 2);
        break;
    case Part::ScaleX:
        d.scale[0] = value;
        break;
    case Part::ScaleY:
        d.scale[1] = value;
        break;
    case Part::ScaleZ:
        d.scale[2] = value;
        break;
    default:
        d.scale[0] = d.scale[1] = d.scale[2] = value;
        break;
    }
    return recompose(d);
}

} // namespace rodozidi
