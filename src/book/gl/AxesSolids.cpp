/*
 * Builds the five Platonic solids as textured triangle meshes centred on the origin, each with one
 * rotation axis from every family. setType records the number, picks the tint and runs the
 * matching builder, which clears the mesh, appends its faces and hands its axes to storeAxes. That
 * reapplies the family held in axtype, so current and axisColour follow the change of solid. The
 * outer points lie beyond the surface, so that a drawn axis sticks out of the solid.
 */
#include "book/gl/AxesSolids.h"

#include <cmath>
#include <numbers>

namespace rodozidi {

namespace {

using glm::vec3;

constexpr float kThird = 2.0943952f;   // 2 pi / 3
constexpr float kHalf = 3.1415927f;    // pi
constexpr float kQuarter = 1.5707964f; // pi / 2
constexpr float kFifth = 1.2566371f;   // 2 pi / 5

// The far point is the near one negated, which holds only where the axis leaves the solid as it
// entered. The tetrahedron's edge axis qualifies, with edge midpoints (2, 0, 0) and (-2, 0, 0);
// its vertex axis does not, so initTetra gives both points itself.
AxesSolids::Axis axis(vec3 outer, vec3 nearSurface, float angle)
{
    return { outer, nearSurface, -nearSurface, angle };
}

} // namespace

// inited is read but not set here, so each call allocates again until it is set from outside.
// Allocation comes first because the builders append to the mesh. An unknown type runs no builder.
void AxesSolids::initGeometry()
{
    if (!inited) {
        mesh.allocate(kPositionCapacity, kTexCoordCapacity);
        linegrid.assign(kLineGridCapacity, 0.0f);
    }
    switch (type) {
    case Icosahedron: initIco(); break;
    case Cube: initCube(); break;
    case Tetrahedron: initTetra(); break;
    case Octahedron: initOcta(); break;
    case Dodecahedron: initDode(); break;
    default: break;
    }
}

// A number outside 0 to 4 is still stored in type, while tint, mesh and axes stay those of the
// solid before.
void AxesSolids::setType(int solid)
{
    type = solid;
    if (solid < 0 || solid > 4)
        return;
    tint = tintOf(solid);
    initGeometry();
}

glm::vec4 AxesSolids::tintOf(int solid)
{
    switch (solid) {
    case Tetrahedron: return { 0.8f, 0.05f, 0.0f, 0.8f };
    case Icosahedron: return { 0.0f, 0.5f, 0.2f, 0.8f };
    case Cube: return { 0.5f, 0.3f, 0.0f, 0.8f };
    case Octahedron: return { 0.0f, 0.5f, 0.7f, 0.8f };
    case Dodecahedron: return { 0.0f, 0.0f, 0.8f, 0.8f };
    default: return { 0, 0, 0, 0 };
    }
}

glm::vec4 AxesSolids::familyColour(int family)
{
    switch (family) {
    case VertexAxes: return { 0.5f, 0.2f, 1.0f, 1.0f };
    case EdgeAxes: return { 0.2f, 1.0f, 0.5f, 1.0f };
    case FaceAxes: return { 1.0f, 0.5f, 0.2f, 1.0f };
    default: return { 0, 0, 0, 0 };
    }
}

// The number is kept even when out of range; current and its colour then stay as they were, also
// when a builder calls this through storeAxes.
void AxesSolids::setAxes(int family)
{
    axtype = family;
    if (family < 0 || family > 2)
        return;
    current = axes[static_cast<size_t>(family)];
    axisColour = familyColour(family);
}

// The order must be that of Family, which setAxes uses as the index. current is a copy, so without
// the second step it would still hold the former solid's axis.
void AxesSolids::storeAxes(const Axis& vertex, const Axis& edge, const Axis& face)
{
    axes = { vertex, edge, face };
    setAxes(axtype);
}

void AxesSolids::meshTriCoord(vec3 p1, vec3 p2, vec3 p3)
{
    mesh.meshTriCoordPrim(p1, p2, p3, { 0, 0 }, { 1, 0 }, { 0.5f, 0.8660254f });
}

// Corners come row by row, not round the edge: p4 lies diagonally opposite p1. The cube's face x =
// -2 gives (y, z) as (-2, -2), (-2, 2), (2, -2), (2, 2).
void AxesSolids::meshQuadCoord(vec3 p1, vec3 p2, vec3 p3, vec3 p4)
{
    mesh.meshQuadCoord(0, p1, p2, p3, p4, { 0, 0 }, { 1, 0 }, { 0, 1 }, { 1, 1 });
}

void AxesSolids::meshQuintCoord(vec3 p0, vec3 p1, vec3 p2, vec3 p3, vec3 p4)
{
    const vec3 p[5] = { p0, p1, p2, p3, p4 };
    glm::vec2 t[5];
    for (int k = 0; k < 5; ++k) {
        // Corner 0 gets (0.5, 1); corner 1, at 72 degrees, gets about (0.976, 0.655).
        const double a = 2 * std::numbers::pi * k / 5;
        t[k] = { static_cast<float>(0.5 + 0.5 * std::sin(a)), static_cast<float>(0.5 + 0.5 * std::cos(a)) };
    }
    // A fan from corner 0 fills the pentagon with three triangles, which works because the face is
    // convex and flat.
    for (int k = 1; k <= 3; ++k)
        mesh.meshTriCoordPrim(p[0], p[k], p[k + 1], t[0], t[k], t[k + 1]);
}

void AxesSolids::initTetra()
{
    mesh.clear();
    const float s = 2;
    meshTriCoord({ s, s, s }, { s, -s, -s }, { -s, s, -s });
    meshTriCoord({ s, s, s }, { -s, s, -s }, { -s, -s, s });
    meshTriCoord({ s, s, s }, { -s, -s, s }, { s, -s, -s });
    meshTriCoord({ s, -s, -s }, { -s, -s, s }, { -s, s, -s });
    // A vertex axis of the tetrahedron leaves through the centre of the
    // opposite face, so the vertex and face families are one axis.
    const vec3 opposite(-2.0f / 3, -2.0f / 3, -2.0f / 3);
    // Each coordinate of the opposite face's centre is the mean over its three corners, (2 - 2 -
    // 2) / 3 = -2/3.
    const Axis throughVertex { { 2.6f, 2.6f, 2.6f }, { 2, 2, 2 }, opposite, kThird };
    storeAxes(throughVertex, axis({ 4, 0, 0 }, { 2, 0, 0 }, kHalf), throughVertex);
}

void AxesSolids::initCube()
{
    mesh.clear();
    const float s = 2;
    // Three faces meet at (-2, -2, -2) and three at (2, 2, 2). The first three points of each run
    // counterclockwise seen from outside, so keep that order when editing.
    meshQuadCoord({ -s, -s, -s }, { -s, -s, s }, { -s, s, -s }, { -s, s, s });
    meshQuadCoord({ -s, -s, -s }, { s, -s, -s }, { -s, -s, s }, { s, -s, s });
    meshQuadCoord({ -s, -s, -s }, { -s, s, -s }, { s, -s, -s }, { s, s, -s });
    meshQuadCoord({ s, s, s }, { s, -s, s }, { s, s, -s }, { s, -s, -s });
    meshQuadCoord({ s, s, s }, { s, s, -s }, { -s, s, s }, { -s, s, -s });
    meshQuadCoord({ s, s, s }, { -s, s, s }, { s, -s, s }, { -s, -s, s });
    storeAxes(axis({ 2.8f, 2.8f, 2.8f }, { 2, 2, 2 }, kThird), axis({ 3.3f, 3.3f, 0 }, { 2, 2, 0 }, kHalf),
              axis({ 3.7f, 0, 0 }, { 2, 0, 0 }, kQuarter));
}

void AxesSolids::initOcta()
{
    mesh.clear();
    const float t = 3;
    // One face per octant. The last four list z before y: their octants have an odd number of
    // negative signs, which mirrors the triangle, and the swap keeps it counterclockwise from
    // outside.
    meshTriCoord({ t, 0, 0 }, { 0, t, 0 }, { 0, 0, t });
    meshTriCoord({ t, 0, 0 }, { 0, -t, 0 }, { 0, 0, -t });
    meshTriCoord({ -t, 0, 0 }, { 0, t, 0 }, { 0, 0, -t });
    meshTriCoord({ -t, 0, 0 }, { 0, -t, 0 }, { 0, 0, t });
    meshTriCoord({ t, 0, 0 }, { 0, 0, t }, { 0, -t, 0 });
    meshTriCoord({ t, 0, 0 }, { 0, 0, -t }, { 0, t, 0 });
    meshTriCoord({ -t, 0, 0 }, { 0, 0, t }, { 0, t, 0 });
    meshTriCoord({ -t, 0, 0 }, { 0, 0, -t }, { 0, -t, 0 });
    storeAxes(axis({ 4, 0, 0 }, { 3, 0, 0 }, kQuarter), axis({ 2.9f, 2.9f, 0 }, { 1.5f, 1.5f, 0 }, kHalf),
              axis({ 2.3f, 2.3f, 2.3f }, { 1, 1, 1 }, kThird));
}

void AxesSolids::initIco()
{
    mesh.clear();
    // b is a divided by the golden ratio, which makes all edges equally long: 2b, about 3.09.
    const float a = 2.5f, b = 1.545085f;
    // The first twelve faces are pairs sharing an edge parallel to a coordinate axis; the last
    // eight lie one in each octant.
    const vec3 faces[20][3] = {
        { { a, -b, 0 }, { a, b, 0 }, { b, 0, a } },
        { { a, b, 0 }, { a, -b, 0 }, { b, 0, -a } },
        { { 0, a, -b }, { 0, a, b }, { a, b, 0 } },
        { { 0, a, b }, { 0, a, -b }, { -a, b, 0 } },
        { { -b, 0, a }, { b, 0, a }, { 0, a, b } },
        { { b, 0, a }, { -b, 0, a }, { 0, -a, b } },
        { { -a, -b, 0 }, { -a, b, 0 }, { -b, 0, -a } },
        { { -a, b, 0 }, { -a, -b, 0 }, { -b, 0, a } },
        { { 0, -a, -b }, { 0, -a, b }, { -a, -b, 0 } },
        { { 0, -a, b }, { 0, -a, -b }, { a, -b, 0 } },
        { { -b, 0, -a }, { b, 0, -a }, { 0, -a, -b } },
        { { b, 0, -a }, { -b, 0, -a }, { 0, a, -b } },
        { { a, b, 0 }, { 0, a, b }, { b, 0, a } },
        { { 0, a, b }, { -a, b, 0 }, { -b, 0, a } },
        { { 0, -a, b }, { a, -b, 0 }, { b, 0, a } },
        { { 0, a, -b }, { a, b, 0 }, { b, 0, -a } },
        { { -a, -b, 0 }, { 0, -a, b }, { -b, 0, a } },
        { { -a, b, 0 }, { 0, a, -b }, { -b, 0, -a } },
        { { a, -b, 0 }, { 0, -a, -b }, { b, 0, -a } },
        { { 0, -a, -b }, { -a, -b, 0 }, { -b, 0, -a } },
    };
    for (const auto& f : faces)
        meshTriCoord(f[0], f[1], f[2]);
    // Centre of the face (a, b, 0), (0, a, b), (b, 0, a): each coordinate is (a + b) / 3.
    const float m = 1.3483616f;
    storeAxes(axis({ 3.75f, 2.3176274f, 0 }, { a, b, 0 }, kFifth), axis({ 4, 0, 0 }, { 2.5f, 0, 0 }, kHalf),
              axis({ 2.5f, 2.5f, 2.5f }, { m, m, m }, kThird));
}

void AxesSolids::initDode()
{
    mesh.clear();
    // Each value is the next smaller one times the golden ratio (p = 1.618 c, c = 1.618 q), which
    // keeps the pentagons regular and flat.
    const float p = 2.6f, q = 0.9931116f, c = 1.6068884f;
    const vec3 faces[12][5] = {
        { { 0, q, p }, { 0, -q, p }, { c, -c, c }, { p, 0, q }, { c, c, c } },
        { { 0, -q, p }, { 0, q, p }, { -c, c, c }, { -p, 0, q }, { -c, -c, c } },
        { { 0, q, -p }, { 0, -q, -p }, { -c, -c, -c }, { -p, 0, -q }, { -c, c, -c } },
        { { 0, -q, -p }, { 0, q, -p }, { c, c, -c }, { p, 0, -q }, { c, -c, -c } },
        { { p, 0, q }, { p, 0, -q }, { c, c, -c }, { q, p, 0 }, { c, c, c } },
        { { p, 0, -q }, { p, 0, q }, { c, -c, c }, { q, -p, 0 }, { c, -c, -c } },
        { { -p, 0, q }, { -p, 0, -q }, { -c, -c, -c }, { -q, -p, 0 }, { -c, -c, c } },
        { { -p, 0, -q }, { -p, 0, q }, { -c, c, c }, { -q, p, 0 }, { -c, c, -c } },
        { { q, p, 0 }, { -q, p, 0 }, { -c, c, c }, { 0, q, p }, { c, c, c } },
        { { -q, p, 0 }, { q, p, 0 }, { c, c, -c }, { 0, q, -p }, { -c, c, -c } },
        { { q, -p, 0 }, { -q, -p, 0 }, { -c, -c, -c }, { 0, -q, -p }, { c, -c, -c } },
        { { -q, -p, 0 }, { q, -p, 0 }, { c, -c, c }, { 0, -q, p }, { -c, -c, c } },
    };
    for (const auto& f : faces)
        meshQuintCoord(f[0], f[1], f[2], f[3], f[4]);
    // The face axis pierces the middle of face 5.
    vec3 middle(0);
    for (const vec3& v : faces[4])
        middle += v;
    // The mean is about (1.881, 1.163, 0). Its x to y ratio equals p / c, so the outer point below
    // lies on the same line through the origin.
    middle /= 5.0f;
    storeAxes(axis({ 2.5f, 2.5f, 2.5f }, { c, c, c }, kThird), axis({ 4, 0, 0 }, { 2.6f, 0, 0 }, kHalf),
              axis(1.5f * vec3(p, c, 0), middle, kFifth));
}

} // namespace rodozidi
