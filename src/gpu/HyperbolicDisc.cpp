/*
 * Maps points of a tiled hyperbolic disc to texture coordinates of a plane pattern, and renders
 * that map as one image per tiling. Triangle::make derives the fundamental triangle from three
 * rotation orders, fold brings a disc point into it, and patternPoint carries the folded point
 * over to the flat triangle of the family. maskImage does this for the pixels inside the disc. The
 * triangle must be valid, since patternPoint divides by its corner coordinates.
 */
#include "gpu/HyperbolicDisc.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace rodozidi::hyp {

namespace {

constexpr double kPi = 3.14159265358979323846;
// sqrt(3) / 2, the height of an equilateral triangle of side 1. kDelta is (1 - kH) / 2, which
// centres a band of height kH in the unit square.
constexpr float kH = 0.8660254f;
constexpr float kDelta = 0.0669873f;

// Poincare radius of the corner opposite the angle `opposite`, next to the
// angles alpha (at O) and beta.
double cornerRadius(double alpha, double beta, double opposite)
{
    // The hyperbolic law of cosines gives cosh of the side from the three angles; tanh of half
    // that length is its Poincare radius from the centre.
    const double c = (std::cos(alpha) * std::cos(beta) + std::cos(opposite)) / (std::sin(alpha) * std::sin(beta));
    return std::tanh(std::acosh(c) / 2.0);
}

// Poincare to Klein coordinates, where hyperbolic lines are straight, so the triangle gets
// straight sides and linear weights work in it. For example (0.5, 0) becomes (0.8, 0).
void klein(float x, float y, float& kx, float& ky)
{
    const float s = 2.0f / (1.0f + x * x + y * y);
    kx = x * s;
    ky = y * s;
}

} // namespace

Triangle Triangle::make(int p, int q, int r)
{
    Triangle t;
    t.p = p;
    t.q = q;
    t.r = r;
    // Both early returns leave rho2 at 0, so valid() is false.
    if (p < 2 || q < 2 || r < 2) return t;
    const double a = kPi / p, b = kPi / q, c = kPi / r;
    // Orders 5, 4, 2 give 0.95 pi and pass; 4, 4, 2 give exactly pi, a flat triangle, and stop
    // here.
    if (a + b + c >= kPi) return t; // not hyperbolic
    // |OQ| is the side opposite R (angle c), |OR| the side opposite Q.
    const double dq = cornerRadius(a, b, c);
    const double dr = cornerRadius(a, c, b);
    const double rx = dr * std::cos(a), ry = dr * std::sin(a);
    // A circle orthogonal to the unit circle satisfies |z|^2 + 1 = 2 (z . m) for each of its
    // points z. Putting in Q, which has y = 0, gives mx; putting in R then gives my. Orthogonality
    // also makes rho2 = |m|^2 - 1.
    const double mx = (dq * dq + 1.0) / (2.0 * dq);
    const double my = ((dr * dr + 1.0) / 2.0 - mx * rx) / ry;
    t.qx = static_cast<float>(dq);
    t.rx = static_cast<float>(rx);
    t.ry = static_cast<float>(ry);
    t.mx = static_cast<float>(mx);
    t.my = static_cast<float>(my);
    t.rho2 = static_cast<float>(mx * mx + my * my - 1.0);
    return t;
}

Fold fold(const Triangle& t, float x, float y)
{
    Fold f;
    const float a = static_cast<float>(kPi) / static_cast<float>(t.p);
    // An inversion can throw the point out of the sector again, hence the loop. If the steps run
    // out, the last position is used as it is.
    for (int i = 0; i < kMaxFoldSteps; ++i) {
        // Counts the sectors of width 2a to turn back, which brings the angle into -a to a. With p
        // = 4 and 100 degrees, k = floor(145 / 90) = 1 and the point ends at 10 degrees. A
        // rotation equals two reflections, so the parity stays.
        const float k = std::floor((std::atan2(y, x) + a) / (2.0f * a));
        if (k != 0.0f) {
            const float turn = -2.0f * a * k;
            const float c = std::cos(turn), s = std::sin(turn);
            const float nx = c * x - s * y, ny = s * x + c * y;
            x = nx;
            y = ny;
        }
        if (y < 0.0f) {
            y = -y;
            f.odd = !f.odd;
        }
        const float dx = x - t.mx, dy = y - t.my;
        const float d2 = dx * dx + dy * dy;
        // Inside the circle means beyond side QR. The negated form also ends the loop on NaN.
        if (!(d2 < t.rho2)) break;
        // Inversion in the circle is the reflection across QR: a distance d from its centre
        // becomes rho2 / d.
        const float s = t.rho2 / d2;
        x = t.mx + dx * s;
        y = t.my + dy * s;
        f.odd = !f.odd;
    }
    f.x = x;
    f.y = y;
    return f;
}

std::array<float, 6> euclideanTriangle(int family)
{
    // The corner angles at O', Q', R' are 30, 60, 90 degrees for family 2, 60, 60, 60 for family 3
    // and 45, 45, 90 for any other number.
    switch (family) {
    case 2: return { 0.5f, kH, 0.0f, 0.5773503f, 0.0f, kH };
    case 3: return { 0.5f, kH, 0.5f, 0.2886751f, 0.0f, 0.5773503f };
    default: return { 0.0f, 0.0f, 0.5f, 0.5f, 0.5f, 0.0f };
    }
}

PatternPoint patternPoint(const Triangle& t, int family, float x, float y)
{
    const Fold f = fold(t, x, y);
    float kx, ky, kqx, kqy, krx, kry;
    klein(f.x, f.y, kx, ky);
    klein(t.qx, 0.0f, kqx, kqy);
    klein(t.rx, t.ry, krx, kry);
    // Weights of R and Q in the Klein triangle. O is the origin and Q has y = 0, so y alone fixes
    // lR, and lQ follows from x. The same weights then place the point in the flat triangle.
    const float lR = ky / kry;
    const float lQ = (kx - lR * krx) / kqx;
    const auto e = euclideanTriangle(family);
    float u = e[0] + lQ * (e[2] - e[0]) + lR * (e[4] - e[0]);
    float v = e[1] + lQ * (e[3] - e[1]) + lR * (e[5] - e[1]);
    // An odd number of reflections reverses orientation, so the flat point is mirrored in the line
    // O'Q', the counterpart of the x axis. In family 1, (0.5, 0) becomes (0, 0.5).
    if (f.odd) {
        float dx = e[2] - e[0], dy = e[3] - e[1];
        const float len = std::sqrt(dx * dx + dy * dy);
        dx /= len;
        dy /= len;
        const float vx = u - e[0], vy = v - e[1];
        const float along = vx * dx + vy * dy;
        u = e[0] + 2.0f * along * dx - vx;
        v = e[1] + 2.0f * along * dy - vy;
    }
    return { u, v, f.odd };
}

void inverseMap(float a, float b, float c, float d, float zx, float zy, float& wx, float& wy)
{
    // numerator conj(A) z - B, denominator A - conj(B) z
    const float nx = a * zx + b * zy - c, ny = a * zy - b * zx - d;
    const float dx = a - (c * zx + d * zy), dy = b - (c * zy - d * zx);
    // Complex division, done by multiplying with the denominator's conjugate. Scaling a, b, c and
    // d by one real factor leaves w unchanged.
    const float den = dx * dx + dy * dy;
    wx = (nx * dx + ny * dy) / den;
    wy = (ny * dx - nx * dy) / den;
}

void wrapCoordinate(bool hexagonal, float& u, float& v)
{
    if (hexagonal) {
        // Each row of height kH taken off v also shifts u by half a period. For (0.2, 1.0), k is
        // 1, v becomes about 0.134 and u goes to -0.3 and then wraps to 0.7.
        const float k = std::floor((v - kDelta) / kH);
        v -= k * kH;
        u -= 0.5f * k;
        u -= std::floor(u);
    } else {
        u -= std::floor(u);
        v -= std::floor(v);
    }
}

const std::vector<MaskInfo>& masks()
{
    static const std::vector<MaskInfo> table = {
        { "hypmask_p4_542.png", 1, 5, 4, 2 },
        { "hypmask_p4_552.png", 1, 5, 5, 2 },
        { "hypmask_p4_443.png", 1, 4, 4, 3 },
        { "hypmask_p4_4102.png", 1, 4, 10, 2 },
        { "hypmask_p3_433.png", 3, 4, 3, 3 },
        { "hypmask_p3_343.png", 3, 3, 4, 3 },
        { "hypmask_p3_434.png", 3, 4, 3, 4 },
        { "hypmask_p3_444.png", 3, 4, 4, 4 },
        { "hypmask_p6_732.png", 2, 7, 3, 2 },
        { "hypmask_p6_642.png", 2, 6, 4, 2 },
        { "hypmask_p6_542.png", 2, 5, 4, 2 },
        { "hypmask_p6_633.png", 2, 6, 3, 3 },
    };
    return table;
}

// Null for an unknown name. Other results point into the static table and stay valid while the
// program runs.
const MaskInfo* maskNamed(const std::string& name)
{
    for (const MaskInfo& m : masks())
        if (name == m.name) return &m;
    return nullptr;
}

std::vector<unsigned char> maskImage(const MaskInfo& info)
{
    const int N = kMaskSide;
    std::vector<unsigned char> px(static_cast<size_t>(N) * N * 4, 0);
    const Triangle t = Triangle::make(info.p, info.q, info.r);
    // j counts upwards from the bottom while rows are stored top first, so j = 0 is the last row.
    auto at = [&](int i, int j) { return px.data() + (static_cast<size_t>(N - 1 - j) * N + static_cast<size_t>(i)) * 4; };
    auto byte = [](float c) { return static_cast<unsigned char>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)); };
    for (int j = 0; j < N; ++j) {
        for (int i = 0; i < N; ++i) {
            unsigned char* p = at(i, j);
            p[3] = 255;
            // Samples pixel centres: i = 0 gives 1/512 - 1 and i = 511 gives 1 - 1/512.
            const float x = (2.0f * static_cast<float>(i) + 1.0f) / static_cast<float>(N) - 1.0f;
            const float y = (2.0f * static_cast<float>(j) + 1.0f) / static_cast<float>(N) - 1.0f;
            // Pixels outside the disc stay opaque black.
            if (x * x + y * y >= 1.0f) continue;
            const PatternPoint e = patternPoint(t, info.family, x, y);
            p[0] = byte(e.u);
            p[1] = byte(e.v);
            p[2] = e.odd ? 255 : 0;
        }
    }
    // The two leftmost pixels of the bottom row lie outside the disc, so they can carry the orders
    // and the family without covering any of the map.
    unsigned char* orders = at(0, 0);
    orders[0] = static_cast<unsigned char>(info.p);
    orders[1] = static_cast<unsigned char>(info.q);
    orders[2] = static_cast<unsigned char>(info.r);
    unsigned char* family = at(1, 0);
    family[0] = static_cast<unsigned char>(info.family);
    family[1] = family[2] = 0;
    return px;
}

} // namespace rodozidi::hyp
