// The five nets: flat below val 0.05, closed from 0.45, wound outwards.
#include "book/gl/HingedNets.h"

#include "SolidGeometryTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

using namespace rodozidi;

namespace {

// Builds each of the five solids at chosen fold values and measures the result with the shared
// geometry helpers. A fold value goes into a fresh net, initGeometry turns it into aval and a
// triangle mesh, and the tests count, measure and compare that mesh. Corner and edge counts come
// instead from the face records, which closedFaces shifts by their mean so that they line up with
// the mesh. Type and fold value have to be set before initGeometry runs, since the mesh is made
// from them there.
struct SolidCase {
    int type;
    const char* name;
    // A face of n corners takes n - 2 triangles, so twelve pentagons give 12 * 3 = 36.
    int triangles;
    int corners; // distinct, closed
    int edges;
};

const SolidCase kSolids[] = {
    { HingedNets::Tetrahedron, "tetrahedron", 4, 4, 6 },
    { HingedNets::Icosahedron, "icosahedron", 20, 12, 30 },
    { HingedNets::Cube, "cube", 12, 8, 12 },
    { HingedNets::Octahedron, "octahedron", 8, 6, 12 },
    { HingedNets::Dodecahedron, "dodecahedron", 36, 20, 30 },
};

HingedNets built(int type, float val)
{
    HingedNets nets;
    nets.type = type;
    nets.val = val;
    nets.initGeometry();
    return nets;
}

// Closed faces centred as the mesh is.
std::vector<FaceRecord> closedFaces(int type)
{
    HingedNets nets;
    nets.val = 0.45f;
    std::vector<FaceRecord> faces = nets.foldedFaces(type);
    // Summed in double so that adding up to a few dozen points loses nothing that matters against
    // the float tolerances.
    glm::dvec3 sum(0);
    int count = 0;
    for (const auto& f : faces) {
        for (int k = 0; k < f.pointCount(); ++k, ++count)
            sum += glm::dvec3(f.point(k));
    }
    for (auto& f : faces) {
        for (int k = 0; k < f.pointCount(); ++k)
            f.setPoint(k, f.point(k) - glm::vec3(sum / double(count)));
    }
    return faces;
}

} // namespace

TEST(HingedNets, ClosedSolidsHaveTheirCornersEdgesAndTriangles)
{
    for (const SolidCase& s : kSolids) {
        SCOPED_TRACE(s.name);
        const HingedNets nets = built(s.type, 0.45f);
        EXPECT_FLOAT_EQ(nets.aval, 1.0f);
        EXPECT_EQ(nets.mesh.triangleCount(), s.triangles);
        // These counts are floats, not vertices: three corners of three coordinates make 9 per
        // triangle, three corners of two texture coordinates make 6.
        EXPECT_EQ(nets.mesh.vcount, 9 * s.triangles);
        EXPECT_EQ(nets.mesh.tvcount, 6 * s.triangles);

        // The table's deltas are rounded: corners meet within 0.0005.
        test::CornerSet corners(0.001f);
        // This call also fills corners, giving points within the tolerance one shared id, so the
        // size and centre below are meaningful only after it.
        const auto use = test::edgeUse(closedFaces(s.type), corners);
        EXPECT_EQ(corners.size(), s.corners);
        EXPECT_EQ(static_cast<int>(use.size()), s.edges);
        // In a closed surface two faces share each edge; a gap would leave an edge with one face,
        // a fold too far one with more.
        for (const auto& [edge, faces] : use)
            EXPECT_EQ(faces, 2) << "edge " << edge.first << "-" << edge.second;

        // Every triangle runs counter-clockwise seen from outside.
        const glm::vec3 centre = corners.centre();
        // The solids are convex, so a normal points outwards when it agrees with the direction
        // from the centre to the triangle. The corners' own centre is used because the origin can
        // lie off it, as it does for the tetrahedron.
        for (int t = 0; t < nets.mesh.triangleCount(); ++t) {
            const glm::vec3 outward = test::triangleCentre(nets.mesh, t) - centre;
            EXPECT_GT(glm::dot(test::triangleNormal(nets.mesh, t), outward), 0) << "triangle " << t;
        }
    }
}

TEST(HingedNets, FoldValueMapsToFlatPartFoldedAndClosed)
{
    struct Case {
        float val;
        float aval;
    };
    // Between the two ends aval grows with val: 0.25 is halfway from 0.05 to 0.45 and gives 0.5.
    // The values 0 and 1 lie outside that range and are held at 0 and 1.
    for (const Case c : { Case { 0, 0 }, Case { 0.05f, 0 }, Case { 0.25f, 0.5f }, Case { 0.45f, 1 }, Case { 1, 1 } }) {
        SCOPED_TRACE(c.val);
        EXPECT_NEAR(built(HingedNets::Cube, c.val).aval, c.aval, 1e-6);
    }
    // Every value from 0.45 on gives the same solid, and rebuilds repeat exactly.
    for (const SolidCase& s : kSolids) {
        SCOPED_TRACE(s.name);
        const HingedNets closed = built(s.type, 0.45f);
        // Whole arrays are compared for exact equality, without a tolerance, so even a rounding
        // difference between two builds would show.
        EXPECT_EQ(built(s.type, 0.8f).mesh.cube, closed.mesh.cube);
        EXPECT_EQ(built(s.type, 0.45f).mesh.tcube, closed.mesh.tcube);
    }
}

TEST(HingedNets, FlatNetLiesInOnePlaneWithThePictureMirroredAcrossHinges)
{
    for (const SolidCase& s : kSolids) {
        SCOPED_TRACE(s.name);
        const HingedNets flat = built(s.type, 0.0f);
        EXPECT_EQ(flat.mesh.triangleCount(), s.triangles);
        for (int v = 0; v < flat.mesh.vcount / 3; ++v)
            ASSERT_NEAR(flat.mesh.position(v).z, 0.0f, 1e-5);
        // No face lies on another: the net's area is the faces' area.
        float area = 0;
        // The normal is a cross product left at its full length, twice the triangle's area. In a
        // flat net it points along z, so half of its z size is the area.
        for (int t = 0; t < flat.mesh.triangleCount(); ++t)
            area += std::abs(test::triangleNormal(flat.mesh, t).z) / 2;
        const HingedNets::SolidTable& table = HingedNets::table(s.type);
        const double n = table.corners, r = table.radius;
        // Area of a regular n-gon from its corner radius: a triangle of radius 2 gives 1.5 * 4 *
        // 0.8660 = 5.196. Because n is a double, n / 2 is 2.5 for a pentagon and not 2.
        const double faceArea = n / 2 * r * r * std::sin(2 * 3.14159265358979 / n);
        EXPECT_NEAR(area, faceArea * table.faces, 1e-3 * area);
    }
    // Squares and pentagons carry vertex k's texture corner in every face, so
    // where faces meet in the flat net they agree on the picture.
    for (int type : { HingedNets::Cube, HingedNets::Dodecahedron }) {
        SCOPED_TRACE(type);
        const HingedNets flat = built(type, 0.0f);
        test::CornerSet corners(1e-4f);
        std::map<int, std::set<std::pair<float, float>>> uvAt;
        for (int v = 0; v < flat.mesh.vcount / 3; ++v) {
            const glm::vec2 uv = flat.mesh.texCoord(v);
            // Rounding to 1e-4 makes coordinates that differ by float noise the same set entry, so
            // a second entry means that two faces disagree at that corner.
            uvAt[corners.idOf(flat.mesh.position(v))].insert({ std::round(uv.x * 1e4f), std::round(uv.y * 1e4f) });
        }
        for (const auto& [corner, uvs] : uvAt)
            EXPECT_EQ(uvs.size(), 1u) << "corner " << corner;
    }
}

TEST(HingedNets, TetrahedronAndOctahedronCentres)
{
    // Before centring, the base face of the tetrahedron.
    HingedNets nets;
    const std::vector<FaceRecord> raw = nets.foldedFaces(HingedNets::Tetrahedron);
    // An equilateral triangle with its corners 2 from the origin: the first at the top, the others
    // at x = 2 * sin(120°) = 1.7320508 and y = 2 * cos(120°) = -1.
    EXPECT_NEAR(raw[0].point(0).y, 2.0f, 1e-6);
    EXPECT_NEAR(raw[0].point(1).x, 1.7320508f, 1e-6);
    EXPECT_NEAR(raw[0].point(2).x, -1.7320508f, 1e-6);
    EXPECT_NEAR(raw[0].point(2).y, -1.0f, 1e-6);

    // The mean counts each face's first corner twice, so the closed
    // tetrahedron's own centre sits 0.375 below the origin; the
    // octahedron's, symmetric under that count, on it.
    test::CornerSet tetra(0.001f);
    test::edgeUse(closedFaces(HingedNets::Tetrahedron), tetra);
    EXPECT_NEAR(tetra.centre().x, 0, 1e-3);
    EXPECT_NEAR(tetra.centre().y, -0.375, 1e-3);
    EXPECT_NEAR(tetra.centre().z, 0, 1e-3);
    bool apex = false;
    // The apex is searched for by position, so the test does not depend on the order in which
    // corners got their ids.
    for (const glm::vec3& c : tetra.corners())
        apex = apex || glm::distance(c, glm::vec3(0, -0.375f, 2.1213f)) < 1e-3f;
    EXPECT_TRUE(apex);
    const std::vector<FaceRecord> closed = closedFaces(HingedNets::Tetrahedron);
    // Centring takes 0.375 from y, 2 - 0.375 = 1.625, and a quarter of the height 2.8284 from z.
    // The base therefore lies at -0.7071 and the apex at 2.1213.
    EXPECT_NEAR(closed[0].point(0).y, 1.625f, 1e-4);
    EXPECT_NEAR(closed[0].point(0).z, -0.7071f, 1e-4);

    test::CornerSet octa(0.001f);
    test::edgeUse(closedFaces(HingedNets::Octahedron), octa);
    EXPECT_NEAR(glm::length(octa.centre()), 0, 1e-3);
}

TEST(HingedNets, OtherTypesBuildNothingAndArraysAreMadeOnce)
{
    HingedNets nets = built(7, 0.3f);
    EXPECT_EQ(nets.mesh.vcount, 0);
    // The arrays have their full capacity even when no solid is built, which lets later types fit
    // without growing them.
    EXPECT_EQ(nets.mesh.cube.size(), static_cast<size_t>(HingedNets::kPositionCapacity));
    // With inited set, initGeometry has to reuse the arrays; a new allocation would show as a
    // different data pointer below.
    nets.inited = true;
    const float* before = nets.mesh.cube.data();
    for (int type = 0; type < 5; ++type) {
        nets.type = type;
        nets.initGeometry();
    }
    EXPECT_EQ(nets.mesh.cube.data(), before);
    // Each rebuild replaces the previous solid: 36 is the last one's count alone, where adding up
    // all five would give 80.
    EXPECT_EQ(nets.mesh.triangleCount(), 36);
}
