// The triangle builders and the copies that nets are made of.
#include "book/gl/FaceRecord.h"
#include "book/gl/TexturedMesh.h"
#include "support/LogCapture.h"

#include "SolidGeometryTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace rodozidi;
using rodozidi::test::LogCapture;

namespace {

// Tests the triangle builders of TexturedMesh and the copying functions of FaceRecord on figures
// small enough to work out by hand. The mesh tests allocate first, append triangles and then read
// positions, normals and counters back. The face tests start from one square, copy it by a hinge
// or a shift, and compare the copies point by point and by parity. Refused calls are checked
// through their result and the number of lines that LogCapture has caught.
void expectNear(glm::vec3 a, glm::vec3 b, float tolerance = 1e-5f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// The corners run clockwise seen from +z. Four corners give five points, so edge 3, from point 3
// to point 4, closes the face.
FaceRecord unitSquare()
{
    return FaceRecord::polygon({ { 0, 1, 0 }, { 1, 0, 0 }, { 0, -1, 0 }, { -1, 0, 0 } }, 1.0f);
}

} // namespace

// An n-fold cut gives n * n triangles. The counters count floats, not vertices: 9 position and 6
// texture floats per triangle, so n = 7 ends at 441 and 294.
TEST(TexturedMesh, SubdividedTriangleKeepsWindingAndCoversTheInput)
{
    const glm::vec3 p1(0, 0, 0), p2(2, 0, 0), p3(0, 3, 0);
    struct Case {
        int n;
        int triangles;
    };
    for (const Case c : { Case { 1, 1 }, Case { 2, 4 }, Case { 7, 49 } }) {
        SCOPED_TRACE(c.n);
        TexturedMesh mesh;
        mesh.allocate(9000, 6000);
        mesh.meshTriCoord(c.n, p1, p2, p3, { 0, 0 }, { 1, 0 }, { 0, 1 });
        EXPECT_EQ(mesh.triangleCount(), c.triangles);
        EXPECT_EQ(mesh.vcount, 9 * c.triangles);
        EXPECT_EQ(mesh.tvcount, 6 * c.triangles);
        float area = 0;
        for (int t = 0; t < mesh.triangleCount(); ++t) {
            // The normal is used at its raw length, twice the triangle's area, so the halves add
            // up to 2 * 3 / 2 = 3. A gap or an overlap would change that sum.
            const glm::vec3 n = test::triangleNormal(mesh, t);
            EXPECT_GT(n.z, 0) << "triangle " << t << " turned over";
            area += n.z / 2;
            // Texture coordinates follow the positions (here u = x / 2, v = y / 3).
            for (int k = 0; k < 3; ++k) {
                const glm::vec3 p = mesh.position(3 * t + k);
                const glm::vec2 uv = mesh.texCoord(3 * t + k);
                EXPECT_NEAR(uv.x, p.x / 2, 1e-5);
                EXPECT_NEAR(uv.y, p.y / 3, 1e-5);
            }
        }
        EXPECT_NEAR(area, 3.0f, 1e-4);
    }
    // Uncut, the triangle comes out once, starting at its third corner.
    TexturedMesh one;
    one.allocate(9, 6);
    one.meshTriCoord(1, p1, p2, p3, { 0, 0 }, { 1, 0 }, { 0, 1 });
    // Starting at p3 only rotates the order p1, p2, p3, so the winding stays the same.
    expectNear(one.position(0), p3);
    expectNear(one.position(1), p1);
    expectNear(one.position(2), p2);
}

TEST(TexturedMesh, QuadrilateralIsTwoTrianglesOfTheFacesWinding)
{
    // Corners A, B, C, D around the face are passed as (A, B, D, C).
    const glm::vec3 A(0, 0, 0), B(1, 0, 0), C(1, 1, 0), D(0, 1, 0);
    // 0 and 1 both mean uncut and give two triangles; 3 gives 2 * 9 = 18.
    for (int n : { 0, 1, 3 }) {
        SCOPED_TRACE(n);
        TexturedMesh mesh;
        mesh.allocate(900, 600);
        mesh.meshQuadCoord(n, A, B, D, C, { 0, 0 }, { 1, 0 }, { 0, 1 }, { 1, 1 });
        EXPECT_EQ(mesh.triangleCount(), 2 * std::max(1, n * n));
        for (int t = 0; t < mesh.triangleCount(); ++t)
            EXPECT_GT(test::triangleNormal(mesh, t).z, 0);
    }
    TexturedMesh single;
    single.allocate(18, 12);
    single.meshQuadCoord(0, A, B, D, C, { 0, 0 }, { 1, 0 }, { 0, 1 }, { 1, 1 });
    // The second triangle runs D, B, C, which turns counter-clockwise like A, B, C, D. Passing C
    // and D in plain face order would break this.
    expectNear(single.position(0), A);
    expectNear(single.position(3), D);
    expectNear(single.position(4), B);
    expectNear(single.position(5), C);
}

TEST(TexturedMesh, AppendsPastTheCapacityAreDroppedWithOneLine)
{
    LogCapture log;
    TexturedMesh mesh;
    mesh.allocate(9, 6);
    // There is room for one triangle. The first append fills it; the second and third are dropped
    // whole, and the two together log a single line.
    for (int i = 0; i < 3; ++i)
        mesh.meshTriCoordPrim({ 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 }, {}, {}, {});
    EXPECT_EQ(mesh.vcount, 9);
    EXPECT_EQ(log.lines().size(), 1u);
    mesh.free();
    EXPECT_FALSE(mesh.allocated());
    mesh.meshTriCoordPrim({ 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 }, {}, {}, {});
    EXPECT_EQ(mesh.vcount, 0);
}

TEST(FaceRecord, HingedCopyTurnsAboutTheEdge)
{
    // Every hinged copy negates the parity, even at angle 0 where no point moves, so a copy of a
    // copy has the parity of its source again.
    const FaceRecord f = unitSquare();
    const double pi = std::numbers::pi;
    // Angle 0: the source's points, in reverse order for the folding view.
    const FaceRecord kept = FaceRecord::createHingedCopyOf(f, 0, 1, FaceRecord::HingeOrder::Kept);
    const FaceRecord reversed = FaceRecord::createHingedCopyOf(f, 0, 1, FaceRecord::HingeOrder::Reversed);
    ASSERT_EQ(kept.pointCount(), 5);
    ASSERT_EQ(reversed.pointCount(), 5);
    for (int k = 0; k < 5; ++k) {
        expectNear(kept.point(k), f.point(k));
        expectNear(reversed.point(k), f.point(4 - k));
    }
    EXPECT_EQ(kept.parity(), -1.0f);
    EXPECT_EQ(reversed.parity(), -1.0f);

    // Angle pi: unfolded in the plane, mirrored across the edge (here the
    // edge from (0, 1) to (1, 0)); the hinge's own points stay.
    const FaceRecord flat = FaceRecord::createHingedCopyOf(f, pi, 0);
    // The edge lies on x + y = 1, and mirroring across it takes (x, y) to (1 - y, 1 - x): point 2
    // goes from (0, -1) to (2, 1), point 3 from (-1, 0) to (1, 2).
    expectNear(flat.point(0), f.point(0));
    expectNear(flat.point(1), f.point(1));
    expectNear(flat.point(2), { 2, 1, 0 });
    expectNear(flat.point(3), { 1, 2, 0 });

    // Right-handed about the direction from point 1 to point 0: a quarter
    // turn lifts the face towards +z.
    const FaceRecord up = FaceRecord::createHingedCopyOf(f, pi / 2, 0);
    // Point 2 lies the square root of 2 away from the hinge line, so the quarter turn lifts it to
    // about z = 1.41; the opposite sense would give -1.41.
    EXPECT_GT(up.point(2).z, 0.5f);

    // Twice by theta about the same edge is once by 2 theta, parity back.
    const double theta = 0.7;
    // This works because the default order is Kept: edge 2 of the copy is still the same edge. In
    // reversed order, index 2 would name another edge and the second turn would use a different
    // hinge.
    const FaceRecord once = FaceRecord::createHingedCopyOf(f, theta, 2);
    const FaceRecord twice = FaceRecord::createHingedCopyOf(once, theta, 2);
    const FaceRecord direct = FaceRecord::createHingedCopyOf(f, 2 * theta, 2);
    for (int k = 0; k < 5; ++k)
        expectNear(twice.point(k), direct.point(k));
    EXPECT_EQ(twice.parity(), f.parity());
}

TEST(FaceRecord, TranslatedCopyMovesByWholeEdgeSteps)
{
    const FaceRecord f = unitSquare();
    // A shift by no steps leaves the points in place but still negates the parity.
    const FaceRecord same = FaceRecord::createTransCopyOf(f, 0, 0);
    for (int k = 0; k < 5; ++k)
        expectNear(same.point(k), f.point(k));
    EXPECT_EQ(same.parity(), -1.0f);
    struct Case {
        int i, j;
        glm::vec3 shift;
    };
    // Point 2 - point 1 = (-1, -1, 0); point 2 - point 3 = (1, -1, 0).
    for (const Case c : { Case { 1, 0, { -1, -1, 0 } }, Case { 0, 1, { 1, -1, 0 } }, Case { -2, 3, { 5, -1, 0 } } }) {
        SCOPED_TRACE(testing::Message() << c.i << "," << c.j);
        // For (-2, 3) the steps add up to -2 * (-1, -1) + 3 * (1, -1) = (5, -1).
        const FaceRecord moved = FaceRecord::createTransCopyOf(f, c.i, c.j);
        for (int k = 0; k < 5; ++k)
            expectNear(moved.point(k), f.point(k) + c.shift);
    }
}

TEST(FaceRecord, ArgumentsOutsideTheFaceAreRefused)
{
    LogCapture log;
    const FaceRecord square = unitSquare();
    const FaceRecord segment = FaceRecord::polygon({ { 0, 0, 0 }, { 1, 0, 0 } }, 1.0f);
    // An edge k needs points k and k + 1. With points 0 to 4 the valid edges are 0 to 3, and edge
    // 4 would need a point 5.
    EXPECT_TRUE(FaceRecord::createHingedCopyOf(square, 1, -1).empty());
    EXPECT_TRUE(FaceRecord::createHingedCopyOf(square, 1, 4).empty());
    EXPECT_FALSE(FaceRecord::createHingedCopyOf(square, 1, 3).empty()); // the closing edge
    // The second step direction reads point 3, which an outline of two corners does not have, so
    // even j = 0 is refused.
    EXPECT_TRUE(FaceRecord::createTransCopyOf(segment, 1, 0).empty());
    EXPECT_TRUE(FaceRecord::createHingedCopyOf(FaceRecord {}, 1, 0).empty());
    // One line for each of the four refused calls; the accepted closing edge adds none.
    EXPECT_EQ(log.lines().size(), 4u);
}
