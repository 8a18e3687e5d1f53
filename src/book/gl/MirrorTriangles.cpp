/*
 * Computes a kaleidoscope tiling and its mirror lines from a triangle group and two transforms.
 * build takes the corners in triangle space, sends each through texCoord to find the picture point
 * under it, and hands the three results to fillTiling and mirrorLines. fillTiling places copies by
 * symmetry but gives each the same three texture coordinates, which is what makes neighbours
 * mirror images. No state is kept here; the mesh belongs to the caller.
 */
#include "book/gl/MirrorTriangles.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <numbers>

namespace rodozidi {

namespace {

constexpr double L = MirrorTriangles::kSide;
constexpr double kDegree = std::numbers::pi / 180;

glm::dvec2 e(double degrees) { return { std::cos(degrees * kDegree), std::sin(degrees * kDegree) }; }

glm::vec3 at(glm::dvec2 p) { return { static_cast<float>(p.x), static_cast<float>(p.y), 0.0f }; }

// One side's line: the normal of a -> b scaled to lengths of side AB, the
// offset through a, turned so that `inside` lies on the positive side.
MirrorLine sideLine(glm::dvec2 a, glm::dvec2 b, glm::dvec2 inside, double h)
{
    // The difference of a and b turned by a right angle. For a (0,0), b (2,0), inside (0,2) and h
    // 2 it is (0,2), then (0,0.5) after scaling; d is 0 and `inside` measures 1, one length of AB.
    glm::dvec2 n { a.y - b.y, -(a.x - b.x) };
    n = n / glm::length(n) / h;
    double d = glm::dot(n, a);
    // The corner order does not fix which way the normal points, so the opposite corner decides.
    // Normal and offset flip together, which leaves the line where it was.
    if (glm::dot(n, inside) - d < 0) {
        n = -n;
        d = -d;
    }
    return { glm::vec2(n), static_cast<float>(d) };
}

// The hexagonal lattice of the two triangles with 60 degree corners at A.
glm::dvec2 hexCell(glm::dvec2 a, int i, int j)
{
    // The height of an equilateral triangle of side L, about 43.3 for 50. Both lattice steps have
    // length sqrt(3) * L, the distance between centres of adjoining hexagons with circumradius L,
    // so the cells meet without gaps.
    const double rise = std::sqrt(0.75) * L;
    return a + double(i) * glm::dvec2(-1.5 * L, rise) + double(j) * glm::dvec2(1.5 * L, rise);
}

} // namespace

std::optional<MirrorTriangles::Corners> MirrorTriangles::corners(int group)
{
    const glm::dvec2 a { 200, 200 };
    switch (group) {
    case 0:
        return Corners { a, a + glm::dvec2(L, 0), a + L * e(60) };
    case 1:
        // C is the middle of the equilateral triangle's side opposite A, which gives angles of 30,
        // 60 and 90 degrees at A, B and C.
        return Corners { a, a + glm::dvec2(L, 0), ((a + glm::dvec2(L, 0)) + (a + L * e(60))) / 2.0 };
    case 2:
        return Corners { a, a + glm::dvec2(0, L), a + glm::dvec2(L, L) };
    default:
        return std::nullopt;
    }
}

// The orders follow the corner order of corners(): group 2 has its right angle at B, hence the 2
// in the middle. For each group the reciprocals add up to 1, as in 1/6 + 1/3 + 1/2.
std::array<int, 3> MirrorTriangles::mirrorOrders(int group)
{
    switch (group) {
    case 0:
        return { 3, 3, 3 };
    case 1:
        return { 6, 3, 2 };
    case 2:
        return { 4, 2, 4 };
    default:
        return { 0, 0, 0 };
    }
}

// Must stay in step with the loop bounds in fillTiling: -7 to 7 is 15 values, -5 to 5 is 11. The
// totals are 1351, 2701 and 969, and the largest has to fit kTilingCapacity.
int MirrorTriangles::tilingTriangleCount(int group)
{
    switch (group) {
    case 0:
        return 1 + 15 * 15 * 6;
    case 1:
        return 1 + 15 * 15 * 12;
    case 2:
        return 1 + 11 * 11 * 8;
    default:
        return 0;
    }
}

TriangleSurface MirrorTriangles::surfaceOf(int p, int q, int r)
{
    // The angle sum pi (1/p + 1/q + 1/r) against pi, in whole numbers.
    const long sum = long(q) * r + long(p) * r + long(p) * q;
    const long whole = long(p) * q * r;
    if (sum > whole)
        return TriangleSurface::Sphere;
    if (sum == whole)
        return TriangleSurface::Plane;
    return TriangleSurface::Hyperbolic;
}

glm::dvec2 MirrorTriangles::texCoord(glm::dvec2 p, const AffineTransform& pictureInverse,
                                     const AffineTransform& triangleTransform)
{
    const Point onScreen = triangleTransform.apply(Point(p.x, p.y));
    const Point inPicture = pictureInverse.apply(onScreen);
    return { inPicture.x / kPictureWidth, inPicture.y / kPictureHeight };
}

std::optional<MirrorLines> MirrorTriangles::mirrorLines(glm::dvec2 tA, glm::dvec2 tB, glm::dvec2 tC)
{
    // This length becomes the unit of all three lines, and sideLine divides by it and by each
    // side's own length, hence the checks below. Written as negated comparisons, they reject NaN
    // too.
    const double h = glm::length(tA - tB);
    // A collapsed triangle has no lines; the caller keeps the last ones.
    if (!(h > 1e-12) || !std::isfinite(h) || !(glm::length(tA - tC) > 1e-12) || !(glm::length(tB - tC) > 1e-12))
        return std::nullopt;
    MirrorLines lines;
    lines.h = h;
    lines.side[0] = sideLine(tA, tB, tC, h);
    lines.side[1] = sideLine(tA, tC, tB, h);
    lines.side[2] = sideLine(tB, tC, tA, h);
    return lines;
}

bool MirrorTriangles::fillTiling(int group, glm::vec2 tA, glm::vec2 tB, glm::vec2 tC, TexturedMesh& tiling)
{
    const std::optional<Corners> k = corners(group);
    if (!k)
        return false;
    tiling.clear();
    // The triangle goes first so that its three vertices can be drawn alone. The cell at i = j = 0
    // holds it a second time, which is the extra 1 in tilingTriangleCount.
    tiling.meshTriCoordPrim(at(k->a), at(k->b), at(k->c), tA, tB, tC);
    auto copy = [&](glm::dvec2 a, glm::dvec2 b, glm::dvec2 c) { tiling.meshTriCoordPrim(at(a), at(b), at(c), tA, tB, tC); };

    switch (group) {
    case 0:
        for (int i = -7; i <= 7; ++i) {
            for (int j = -7; j <= 7; ++j) {
                const glm::dvec2 c = hexCell(k->a, i, j);
                // B lies at 0, 120 and 240 degrees and C halfway between, so triangles sharing a
                // side agree on its corners and mirror each other.
                for (int n = 0; n < 3; ++n) {
                    const double phi = n * 120.0;
                    copy(c, c + L * e(phi), c + L * e(phi + 60));
                    copy(c, c + L * e(phi), c + L * e(phi - 60));
                }
            }
        }
        break;
    case 1:
        for (int i = -7; i <= 7; ++i) {
            for (int j = -7; j <= 7; ++j) {
                const glm::dvec2 c = hexCell(k->a, i, j);
                // Here B takes all six hexagon corners and C the middles of the hexagon's sides,
                // twelve triangles to a cell.
                for (int n = 0; n < 6; ++n) {
                    const double phi = n * 60.0;
                    copy(c, c + L * e(phi), c + (L / 2) * (e(phi) + e(phi + 60)));
                    copy(c, c + L * e(phi), c + (L / 2) * (e(phi) + e(phi - 60)));
                }
            }
        }
        break;
    case 2: {
        // Images of B and C about the cell centre: the eight symmetries of the square.
        static const double kSquare[8][4] = { { 0, 1, 1, 1 },  { 1, 0, 1, 1 },   { 0, -1, 1, -1 }, { 1, 0, 1, -1 },
                                              { 0, 1, -1, 1 }, { -1, 0, -1, 1 }, { 0, -1, -1, -1 }, { -1, 0, -1, -1 } };
        for (int i = -5; i <= 5; ++i) {
            for (int j = -5; j <= 5; ++j) {
                // A cell is a square of side 2 * L centred on an image of A, so centres lie 100
                // apart.
                const glm::dvec2 c = k->a + glm::dvec2(2 * L * i, 2 * L * j);
                for (const auto& s : kSquare)
                    copy(c, c + L * glm::dvec2(s[0], s[1]), c + L * glm::dvec2(s[2], s[3]));
            }
        }
        break;
    }
    default:
        break;
    }
    return true;
}

std::optional<MirrorLines> MirrorTriangles::build(int group, const AffineTransform& pictureInverse,
                                                  const AffineTransform& triangleTransform, TexturedMesh& tiling)
{
    const std::optional<Corners> k = corners(group);
    if (!k)
        return std::nullopt;
    const glm::dvec2 tA = texCoord(k->a, pictureInverse, triangleTransform);
    const glm::dvec2 tB = texCoord(k->b, pictureInverse, triangleTransform);
    const glm::dvec2 tC = texCoord(k->c, pictureInverse, triangleTransform);
    // The tiling is refilled even if the triangle has collapsed and mirrorLines then returns none.
    fillTiling(group, glm::vec2(tA), glm::vec2(tB), glm::vec2(tC), tiling);
    return mirrorLines(tA, tB, tC);
}

} // namespace rodozidi
