/*
 * Builds the hinged nets of a cube and an icosahedron, folded as far as val says, and the flat
 * tilings of their base faces. Each net builder starts from a base face, hangs the others on it at
 * the angle from foldAngle, centres the lot and then fills the mesh. The floors use the same base
 * faces but are not moved by shift, so a net and its floor differ by that offset.
 */
#include "book/gl/FoldingNets.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rodozidi {

namespace {

using std::numbers::pi;

constexpr double kIcoDelta = 0.7297;

float clamp01(double x)
{
    return static_cast<float>(std::clamp(x, 0.0, 1.0));
}

struct Hinge {
    int parent;
    int edge;
};

// Face k + 1 of the icosahedron net hangs on this edge of its parent.
const Hinge kIcoNet[19] = { { 0, 0 }, { 0, 1 }, { 0, 2 }, { 1, 1 }, { 2, 2 }, { 1, 0 }, { 2, 0 },
                            { 6, 0 }, { 7, 1 }, { 6, 1 }, { 7, 0 }, { 10, 0 }, { 11, 0 }, { 10, 2 },
                            { 11, 1 }, { 14, 1 }, { 15, 0 }, { 14, 2 }, { 18, 2 } };

const glm::vec2 kTriTex[3] = { { 0, 0 }, { 1, 0 }, { 0.5f, 0.8660254f } };

FaceRecord hinge(const FaceRecord& face, double theta, int edge)
{
    return FaceRecord::createHingedCopyOf(face, theta, edge, FaceRecord::HingeOrder::Reversed);
}

} // namespace

// With val = 0.25 the four ramps give 0.5, 0.375, 0 and 1. The last rises over the first 0.05,
// holds at 1 and falls over the last 0.05.
FoldingNets::Ramps FoldingNets::ramps(float val)
{
    const double v = val;
    return { clamp01((v - 0.05) / 0.4), clamp01((0.4 - v) / 0.4), clamp01((v - 0.55) / 0.4),
             std::min(clamp01(1 - (v - 0.95) / 0.05), clamp01(v / 0.05)) };
}

// A turn by pi lays the copy flat beside its parent; folding takes delta off. At aval = 1 the
// cube's faces stand at pi / 2 and the icosahedron's at about 138.2 degrees, the angle between its
// faces.
double FoldingNets::foldAngle(int solid, float aval)
{
    const double delta = solid == Icosahedron ? kIcoDelta : pi / 2;
    return pi - delta * static_cast<double>(aval);
}

void FoldingNets::initGeometry()
{
    if (!inited) {
        net.allocate(kNetPositionCapacity, kNetTexCoordCapacity);
        floor.allocate(kFloorPositionCapacity, kFloorTexCoordCapacity);
    }
    if (type == Icosahedron)
        initIcoHinged(0);
    else if (type == Cube)
        initCubeHinged(0);
}

// A square standing on its corner, with side diam times sqrt(2). It runs clockwise seen from +z,
// which faces outwards because the hinged faces rise towards +z.
FaceRecord FoldingNets::cubeBase() const
{
    std::vector<glm::vec3> corners;
    for (int k = 0; k < 4; ++k) {
        const double t = pi / 2 * k;
        corners.emplace_back(static_cast<float>(diam * std::sin(t)), static_cast<float>(diam * std::cos(t)), 0.0f);
    }
    return FaceRecord::polygon(corners, 1.0f);
}

FaceRecord FoldingNets::icoBase()
{
    std::vector<glm::vec3> corners;
    for (int k = 0; k < 3; ++k) {
        const double t = 2 * pi / 3 * k;
        corners.emplace_back(static_cast<float>(std::sin(t)), static_cast<float>(std::cos(t)), 0.0f);
    }
    return FaceRecord::polygon(corners, 1.0f);
}

void FoldingNets::centre()
{
    // The mean of every stored point, each face's closing point included.
    glm::dvec3 sum(0);
    int count = 0;
    for (const FaceRecord& f : faces) {
        for (int k = 0; k < f.pointCount(); ++k)
            sum += glm::dvec3(f.point(k));
        count += f.pointCount();
    }
    // The zero case avoids dividing by zero when there are no faces.
    shift = count > 0 ? glm::vec3(-sum / static_cast<double>(count)) : glm::vec3(0);
    for (FaceRecord& f : faces) {
        for (int k = 0; k < f.pointCount(); ++k)
            f.setPoint(k, f.point(k) + shift);
    }
}

// The argument is ignored; the fold comes from val.
void FoldingNets::initCubeHinged(double)
{
    net.clear();
    aval = ramps(val).aval;
    const double theta = foldAngle(Cube, aval);
    faces.clear();
    faces.push_back(cubeBase());
    // Side 1 meets the base at its own edge 3, so the lid below hangs on edge 1, opposite.
    for (int edge = 0; edge < 4; ++edge)
        faces.push_back(hinge(faces[0], theta, edge));
    // The lid hangs on the first side.
    faces.push_back(hinge(faces[1], theta, 1));
    centre();
    const int n = subdivision(val);
    // A refused hinge yields an empty record, which the count test skips.
    for (const FaceRecord& f : faces) {
        if (f.pointCount() < 5)
            continue;
        // Corners p0 .. p3 get (0, 0), (1, 0), (1, 1), (0, 1): the whole picture on every face.
        net.meshQuadCoord(n, f.point(0), f.point(1), f.point(3), f.point(2), { 0, 0 }, { 1, 0 }, { 0, 1 }, { 1, 1 });
    }
}

void FoldingNets::initIcoHinged(double)
{
    net.clear();
    aval = ramps(val).aval;
    const double theta = foldAngle(Icosahedron, aval);
    faces.clear();
    faces.push_back(icoBase());
    // hinge returns a finished record before push_back can move the array, so the reference to the
    // parent is not used after a move.
    for (const Hinge& h : kIcoNet)
        faces.push_back(hinge(faces[static_cast<size_t>(h.parent)], theta, h.edge));
    centre();
    const int n = subdivision(val);
    for (const FaceRecord& f : faces) {
        if (f.pointCount() < 4)
            continue;
        net.meshTriCoord(n, f.point(0), f.point(1), f.point(2), kTriTex[0], kTriTex[1], kTriTex[2]);
    }
}

// Lays 12 by 12 squares. Both triangles of a square wind the same way and split it along the
// diagonal from p1 to p3, with the net's texture corners.
void FoldingNets::initCubeBack()
{
    floor.clear();
    const FaceRecord base = cubeBase();
    for (int i = -6; i <= 5; ++i) {
        for (int j = -6; j <= 5; ++j) {
            const FaceRecord f = FaceRecord::createTransCopyOf(base, i, j);
            const glm::vec3 p0 = f.point(0), p1 = f.point(1), p2 = f.point(2), p3 = f.point(3);
            floor.meshTriCoordPrim(p0, p1, p3, { 0, 0 }, { 1, 0 }, { 0, 1 });
            floor.meshTriCoordPrim(p3, p1, p2, { 0, 1 }, { 1, 0 }, { 1, 1 });
        }
    }
}

void FoldingNets::initIcoBack()
{
    floor.clear();
    const FaceRecord base = icoBase();
    // A half turn about edge 0 lays a second triangle flat beside the base, since one triangle
    // shifted by whole steps would leave gaps. Each steps along its own edges, and both sets of
    // steps span the same lattice.
    const FaceRecord neighbour = hinge(base, pi, 0);
    for (int i = -6; i <= 5; ++i) {
        for (int j = -6; j <= 5; ++j) {
            for (const FaceRecord* t : { &base, &neighbour }) {
                const FaceRecord f = FaceRecord::createTransCopyOf(*t, i, j);
                floor.meshTriCoordPrim(f.point(0), f.point(1), f.point(2), kTriTex[0], kTriTex[1], kTriTex[2]);
            }
        }
    }
}

} // namespace rodozidi
