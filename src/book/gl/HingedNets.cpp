/*
 * Computes the hinged net of a Platonic solid at the slider position `val` and writes it as
 * textured triangles into `mesh`. initGeometry picks the init method for `type`; that method
 * clears the mesh, has foldedFaces build the faces from the two tables, centres them and emits
 * triangles ordered by parity. foldAngle stores the fold fraction in `aval` on the way, so that
 * member is up to date only after a build. kSolids and kNets share one index and must stay in the
 * same order.
 */
#include "book/gl/HingedNets.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rodozidi {

namespace {

using std::numbers::pi;

// The first three numbers are a face's corner count, its circumradius and the angle a hinge turns
// from flat to shut. The last two agree with the faces and their triangles: 6 squares of 2 make
// 12, and 12 pentagons of 3 make 36.
const HingedNets::SolidTable kSolids[5] = {
    { 3, 2.0, 1.9106, 4, 4 },      // tetrahedron
    { 3, 1.0, 0.7297, 20, 20 },    // icosahedron
    { 4, 1.4, pi / 2, 6, 12 },     // cube
    { 3, 1.5, 1.231, 8, 8 },       // octahedron
    { 5, 1.1, 1.1071, 12, 36 },    // dodecahedron
};

struct NetHinge {
    // An index into the faces built so far, so a parent has to come before its children.
    int parent;
    int edge;
};

// Face k + 1 hangs on the listed edge of its parent.
const std::vector<NetHinge> kNets[5] = {
    { { 0, 0 }, { 0, 1 }, { 0, 2 } },
    { { 0, 0 }, { 0, 1 }, { 0, 2 }, { 1, 1 }, { 2, 0 }, { 1, 2 }, { 2, 2 }, { 6, 0 }, { 7, 1 }, { 6, 1 },
      { 7, 0 }, { 10, 2 }, { 11, 2 }, { 10, 0 }, { 11, 1 }, { 14, 1 }, { 15, 0 }, { 14, 2 }, { 18, 0 } },
    { { 0, 0 }, { 0, 1 }, { 0, 2 }, { 0, 3 }, { 1, 2 } },
    { { 0, 0 }, { 0, 1 }, { 1, 2 }, { 2, 2 }, { 3, 1 }, { 3, 0 }, { 2, 0 } },
    { { 0, 0 }, { 0, 1 }, { 0, 2 }, { 0, 3 }, { 0, 4 }, { 1, 2 }, { 2, 3 }, { 3, 4 }, { 4, 0 }, { 5, 1 }, { 6, 4 } },
};

const glm::vec2 kFaceTriTex[3] = { { 0, 0 }, { 1, 0 }, { 0.5f, 0.8660254f } };

} // namespace

const HingedNets::SolidTable& HingedNets::table(int type)
{
    return kSolids[std::clamp(type, 0, 4)];
}

void HingedNets::initGeometry()
{
    if (!inited)
        mesh.allocate(kPositionCapacity, kTexCoordCapacity);
    switch (type) {
    case Icosahedron: initIcoHinged(0); break;
    case Cube: initCubeHinged(0); break;
    case Tetrahedron: initTetraHinged(0); break;
    case Octahedron: initOctaHinged(0); break;
    case Dodecahedron: initDodeHinged(0); break;
    default: break;
    }
}

// Flat up to `val` 0.05 and shut from 0.45. At 0.25 the fraction is 0.5, so a cube's hinges stand
// at pi - pi/4, or 135 degrees.
double HingedNets::foldAngle(int solid)
{
    // In double, as the fold table is written: 0.45 then folds exactly shut.
    aval = static_cast<float>(std::clamp((static_cast<double>(val) - 0.05) / 0.4, 0.0, 1.0));
    return pi - table(solid).delta * static_cast<double>(aval);
}

std::vector<FaceRecord> HingedNets::foldedFaces(int solid)
{
    const SolidTable& t = table(solid);
    const double theta = foldAngle(solid);
    std::vector<glm::vec3> corners;
    for (int k = 0; k < t.corners; ++k) {
        // Sine for x and cosine for y put corner 0 at the top and run clockwise seen from +z.
        const double a = 2 * pi * k / t.corners;
        corners.emplace_back(static_cast<float>(t.radius * std::sin(a)), static_cast<float>(t.radius * std::cos(a)), 0.0f);
    }
    std::vector<FaceRecord> faces { FaceRecord::polygon(corners, 1.0f) };
    for (const NetHinge& h : kNets[std::clamp(solid, 0, 4)]) {
        // This reference may dangle once push_back grows the vector, so it is fetched afresh in
        // each round. A parent of parity -1 reverses the sign of the hinge angle.
        const FaceRecord& parent = faces[static_cast<size_t>(h.parent)];
        faces.push_back(FaceRecord::createHingedCopyOf(parent, theta * parent.parity(), h.edge, FaceRecord::HingeOrder::Kept));
    }
    return faces;
}

void HingedNets::centre(std::vector<FaceRecord>& faces)
{
    glm::dvec3 sum(0);
    int count = 0;
    for (const FaceRecord& f : faces) {
        for (int k = 0; k < f.pointCount(); ++k)
            sum += glm::dvec3(f.point(k));
        count += f.pointCount();
    }
    // No points means no mean; this avoids dividing by zero.
    if (count == 0)
        return;
    const glm::vec3 c(sum / static_cast<double>(count));
    for (FaceRecord& f : faces) {
        for (int k = 0; k < f.pointCount(); ++k)
            f.setPoint(k, f.point(k) - c);
    }
}

void HingedNets::createData(std::vector<FaceRecord>& faces)
{
    centre(faces);
    for (const FaceRecord& f : faces) {
        // Parity -1 swaps points 1 and 2 to turn the winding, and the texture corners move as
        // well: point 0 takes corner 1, point 1 corner 2 and point 2 corner 0.
        const int parity = static_cast<int>(f.parity());
        if (f.pointCount() < 4)
            continue;
        if (parity == 1)
            mesh.meshTriCoord(1, f.point(0), f.point(1), f.point(2), kFaceTriTex[0], kFaceTriTex[1], kFaceTriTex[2]);
        else if (parity == -1)
            mesh.meshTriCoord(1, f.point(0), f.point(2), f.point(1), kFaceTriTex[1], kFaceTriTex[0], kFaceTriTex[2]);
    }
}

void HingedNets::initTetraHinged(double)
{
    mesh.clear();
    std::vector<FaceRecord> faces = foldedFaces(Tetrahedron);
    createData(faces);
}

void HingedNets::initIcoHinged(double)
{
    mesh.clear();
    std::vector<FaceRecord> faces = foldedFaces(Icosahedron);
    createData(faces);
}

void HingedNets::initOctaHinged(double)
{
    mesh.clear();
    std::vector<FaceRecord> faces = foldedFaces(Octahedron);
    createData(faces);
}

void HingedNets::initCubeHinged(double)
{
    mesh.clear();
    std::vector<FaceRecord> faces = foldedFaces(Cube);
    centre(faces);
    // Vertex k keeps its texture corner in every face, so the picture is
    // mirrored across each hinge; parity only turns the winding.
    const glm::vec2 t0(0, 0), t1(1, 0), t2(1, 1), t3(0, 1);
    for (const FaceRecord& f : faces) {
        const int parity = static_cast<int>(f.parity());
        if (f.pointCount() < 5)
            continue;
        // The quad takes its corners as 0, 1, 3, 2, row by row and not round the edge; parity -1
        // exchanges 1 and 3.
        const glm::vec3 p0 = f.point(0), p1 = f.point(1), p2 = f.point(2), p3 = f.point(3);
        if (parity == 1)
            mesh.meshQuadCoord(1, p0, p1, p3, p2, t0, t1, t3, t2);
        else if (parity == -1)
            mesh.meshQuadCoord(1, p0, p3, p1, p2, t0, t3, t1, t2);
    }
}

void HingedNets::initDodeHinged(double)
{
    mesh.clear();
    std::vector<FaceRecord> faces = foldedFaces(Dodecahedron);
    centre(faces);
    glm::vec2 t[5];
    for (int k = 0; k < 5; ++k) {
        // The same angles as the face's corners, so the pentagon lies in the circle inscribed in
        // the picture, with corner 0 at (0.5, 1).
        const double a = 2 * pi * k / 5;
        t[k] = { static_cast<float>(0.5 + 0.5 * std::sin(a)), static_cast<float>(0.5 + 0.5 * std::cos(a)) };
    }
    for (const FaceRecord& f : faces) {
        const int parity = static_cast<int>(f.parity());
        if (f.pointCount() < 6)
            continue;
        // A fan round point 0: triangles 0-1-2, 0-2-3 and 0-3-4, the last two points swapped for
        // parity -1.
        for (int k = 1; k <= 3; ++k) {
            if (parity == 1)
                mesh.meshTriCoordPrim(f.point(0), f.point(k), f.point(k + 1), t[0], t[k], t[k + 1]);
            else if (parity == -1)
                mesh.meshTriCoordPrim(f.point(0), f.point(k + 1), f.point(k), t[0], t[k + 1], t[k]);
        }
    }
}

} // namespace rodozidi
