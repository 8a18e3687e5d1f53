// The axes demo's five solids and their three axis families.
#include "book/gl/AxesSolids.h"

#include "SolidGeometryTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace rodozidi;

namespace {

struct AxesCase {
    int type;
    const char* name;
    int triangles;
    int corners;
    // Orders of the vertex, edge and face axes.
    int orders[3];
};

// Triangle counts come from cutting each face into a fan: the cube's 6 squares give 2 each, so 12,
// and the dodecahedron's 12 pentagons give 3 each, so 36.
const AxesCase kAxesSolids[] = {
    { AxesSolids::Tetrahedron, "tetrahedron", 4, 4, { 3, 2, 3 } },
    { AxesSolids::Icosahedron, "icosahedron", 20, 12, { 5, 2, 3 } },
    { AxesSolids::Cube, "cube", 12, 8, { 3, 2, 4 } },
    { AxesSolids::Octahedron, "octahedron", 8, 6, { 4, 2, 3 } },
    { AxesSolids::Dodecahedron, "dodecahedron", 36, 20, { 3, 2, 5 } },
};

// The family goes in first because setAxtype only stores the number; the setType that follows
// builds the mesh and picks the axis for it.
AxesSolids solid(int type, int family = AxesSolids::VertexAxes)
{
    AxesSolids s;
    s.setAxtype(family);
    s.setType(type);
    return s;
}

// Whether p lies on the plane of some triangle of the mesh.
bool onSurface(const TexturedMesh& mesh, glm::vec3 p)
{
    for (int t = 0; t < mesh.triangleCount(); ++t) {
        // With a unit normal the dot product below is a true distance, so the tolerance means the
        // same length for small and large triangles.
        const glm::vec3 n = glm::normalize(test::triangleNormal(mesh, t));
        if (std::abs(glm::dot(p - mesh.position(3 * t), n)) < 1e-4f)
            return true;
    }
    return false;
}

} // namespace

TEST(AxesSolids, SolidsAreClosedAndWoundOutwards)
{
    for (const AxesCase& c : kAxesSolids) {
        SCOPED_TRACE(c.name);
        const AxesSolids s = solid(c.type);
        EXPECT_EQ(s.mesh.triangleCount(), c.triangles);
        // Triangles repeat the corners they share, so points within the tolerance are merged
        // before counting: the cube's 36 mesh vertices must come down to 8.
        test::CornerSet corners(1e-4f);
        // vcount counts floats, three to a vertex.
        for (int v = 0; v < s.mesh.vcount / 3; ++v)
            corners.idOf(s.mesh.position(v));
        EXPECT_EQ(corners.size(), c.corners);
        // All corners at one distance from the centre, which is the origin.
        EXPECT_NEAR(glm::length(corners.centre()), 0, 1e-4);
        const float r = glm::length(corners.corners()[0]);
        for (const glm::vec3& p : corners.corners())
            EXPECT_NEAR(glm::length(p), r, 1e-4 * r);
        // With the solid centred on the origin, a triangle's centre also points outwards, so a
        // positive dot product means the normal does too.
        for (int t = 0; t < s.mesh.triangleCount(); ++t)
            EXPECT_GT(glm::dot(test::triangleNormal(s.mesh, t), test::triangleCentre(s.mesh, t)), 0) << t;
        EXPECT_EQ(s.tint, AxesSolids::tintOf(c.type));
    }
}

TEST(AxesSolids, AxesPierceTheSurfaceWithTheirTurnAngles)
{
    for (const AxesCase& c : kAxesSolids) {
        for (int family = 0; family < 3; ++family) {
            SCOPED_TRACE(testing::Message() << c.name << " family " << family);
            const AxesSolids s = solid(c.type, family);
            const AxesSolids::Axis& a = s.current;
            // An axis of order n repeats the solid after a turn of 2 pi / n: the cube's face axis
            // has order 4, hence 1.5708.
            EXPECT_NEAR(a.angle, 2 * 3.14159265f / static_cast<float>(c.orders[family]), 1e-6);
            EXPECT_EQ(s.axisColour, AxesSolids::familyColour(family));
            // The outer point lies beyond the near surface point on the axis.
            const glm::vec3 dir = glm::normalize(a.outer);
            // The cross product of two unit vectors is as long as the sine of their angle, so zero
            // puts both points on one line through the centre.
            EXPECT_NEAR(glm::length(glm::cross(dir, glm::normalize(a.nearSurface))), 0, 1e-5);
            EXPECT_GT(glm::length(a.outer), glm::length(a.nearSurface));
            EXPECT_TRUE(onSurface(s.mesh, a.nearSurface));
            EXPECT_TRUE(onSurface(s.mesh, a.farSurface));
            EXPECT_LT(glm::dot(a.farSurface, dir), 0);
        }
    }
    // The tetrahedron's vertex axis leaves through the opposite face's centre.
    const AxesSolids tetra = solid(AxesSolids::Tetrahedron, AxesSolids::VertexAxes);
    EXPECT_EQ(tetra.current.nearSurface, glm::vec3(2, 2, 2));
    // The four corners sum to zero, so the face opposite (2, 2, 2) has its centre at minus a third
    // of that corner.
    EXPECT_NEAR(tetra.current.farSurface.x, -2.0f / 3, 1e-6);
    EXPECT_NEAR(tetra.current.angle, 2.0943952f, 1e-7);
    const AxesSolids cube = solid(AxesSolids::Cube, AxesSolids::FaceAxes);
    EXPECT_EQ(cube.current.outer, glm::vec3(3.7f, 0, 0));
    EXPECT_NEAR(cube.current.angle, 1.5707964f, 1e-7);
}

TEST(AxesSolids, FamilyFollowsTheSolidAndArraysDoNotGrow)
{
    AxesSolids s = solid(AxesSolids::Cube);
    s.inited = true;
    s.setAxes(AxesSolids::EdgeAxes);
    s.setType(AxesSolids::Dodecahedron);
    EXPECT_EQ(s.current.outer, glm::vec3(4, 0, 0));
    // 36 triangles take 9 position floats and 6 texture floats each.
    EXPECT_EQ(s.mesh.vcount, 324);
    EXPECT_EQ(s.mesh.tvcount, 216);

    // The family alone waits for the next build.
    s.setAxtype(AxesSolids::FaceAxes);
    EXPECT_EQ(s.current.outer, glm::vec3(4, 0, 0));
    s.setType(AxesSolids::Cube);
    EXPECT_EQ(s.current.outer, glm::vec3(3.7f, 0, 0));

    // Another family number changes nothing but the number.
    s.setAxes(5);
    EXPECT_EQ(s.axtype, 5);
    EXPECT_EQ(s.current.outer, glm::vec3(3.7f, 0, 0));

    // A vector that grew past its capacity would move its storage, so an unchanged address shows
    // that the rebuilds reuse it.
    const float* before = s.mesh.cube.data();
    for (int i = 0; i < 20; ++i)
        s.setType(i % 5);
    EXPECT_EQ(s.mesh.cube.data(), before);
    EXPECT_EQ(s.mesh.cube.size(), static_cast<size_t>(AxesSolids::kPositionCapacity));
    EXPECT_EQ(s.linegrid.size(), static_cast<size_t>(AxesSolids::kLineGridCapacity));
    // The last round, i = 19, builds type 4; the arrays keep their full size and vcount alone
    // tells how much is in use.
    EXPECT_EQ(s.mesh.vcount, 324);
}
