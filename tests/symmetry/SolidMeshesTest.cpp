/*
 * Builds the solids and the egg under various settings and checks triangle counts, winding,
 * texture ranges, ring heights and capacity limits. The meshes are plain triangle lists: three
 * consecutive vertices form a triangle, while vcount and tvcount count single floats. build picks
 * a shape by its type number and returns false for a type its engine does not offer; a successful
 * build replaces what the mesh held before. Many tests compare two meshes float by float, which
 * relies on equal settings giving equal output.
 */
#include "symmetry/SolidMeshes.h"

#include "platform/core/Log.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace rodozidi;

namespace {

// Settings for the egg and for double density. reallyEgg matters for other types too: the cube
// doubles its texture range only when this flag is set along with eggDoubleDense.
MeshSettings egg(int n, int group, bool doubleDense = false)
{
    MeshSettings s;
    s.reallyEgg = true;
    s.eggRodureN = n;
    s.group = group;
    s.eggDoubleDense = doubleDense;
    return s;
}

MeshVec3 vec(MeshPoint3 p) { return MeshVec3(p); }

// Signed volume-like measure of a triangle's winding seen from the origin.
double outwardness(const SolidMesh& mesh, int tri)
{
    // The normal (b - a) x (c - a) is perpendicular to the triangle, so its dot product with the
    // centroid is six times the signed volume of the tetrahedron formed with the origin. It is
    // positive when the corners run counterclockwise seen from outside, provided the solid
    // surrounds the origin. Corners (1, 0, 0), (0, 1, 0), (0, 0, 1) give 1.
    const MeshVec3 a = vec(mesh.position(3 * tri));
    const MeshVec3 b = vec(mesh.position(3 * tri + 1));
    const MeshVec3 c = vec(mesh.position(3 * tri + 2));
    const MeshVec3 centroid = (a + b + c) * (1.0 / 3.0);
    return (b - a).cross(c - a).dot(centroid);
}

double area(const SolidMesh& mesh, int tri)
{
    const MeshVec3 a = vec(mesh.position(3 * tri));
    const MeshVec3 b = vec(mesh.position(3 * tri + 1));
    const MeshVec3 c = vec(mesh.position(3 * tri + 2));
    return (b - a).cross(c - a).length() / 2;
}

} // namespace

TEST(SolidMesh, SolidsHaveTheirTriangleCountsOnBothEngines)
{
    test::LogCapture quiet;
    struct Case {
        int type;
        int triangles;
    };
    // For type 0, the cube, six faces of 10 by 10 squares with two triangles each make 1200.
    for (Case c : { Case { 0, 1200 }, Case { 1, 1200 }, Case { 2, 2000 }, Case { 3, 800 } }) {
        SolidMesh metal(MeshEngine::Metal), legacy(MeshEngine::Legacy);
        ASSERT_TRUE(metal.build(c.type, {}));
        ASSERT_TRUE(legacy.build(c.type, {}));
        EXPECT_EQ(metal.triangleCount(), c.triangles) << "type " << c.type;
        EXPECT_EQ(metal.tvcount, metal.triangleCount() * 6);
        EXPECT_FALSE(metal.overflowed());
        EXPECT_FALSE(legacy.overflowed()) << "type " << c.type;
        ASSERT_EQ(legacy.vcount, metal.vcount);
        ASSERT_EQ(legacy.tvcount, metal.tvcount);
        EXPECT_TRUE(std::equal(metal.positions(), metal.positions() + metal.vcount, legacy.positions()));
        EXPECT_TRUE(std::equal(metal.texCoords(), metal.texCoords() + metal.tvcount, legacy.texCoords()));
    }
}

TEST(SolidMesh, FirstCubeTriangle)
{
    SolidMesh mesh(MeshEngine::Metal);
    mesh.initCube();
    // The first small square lies at the upper left of the face z = 0.5, with steps of 0.1. The
    // corners go down and then right, counterclockwise from outside, and the texture follows u = x
    // + 0.5, v = y + 0.5.
    const MeshPoint3 p[3] = { { -0.5f, 0.5f, 0.5f }, { -0.5f, 0.4f, 0.5f }, { -0.4f, 0.4f, 0.5f } };
    const MeshPoint2 t[3] = { { 0, 1 }, { 0, 0.9f }, { 0.1f, 0.9f } };
    for (int k = 0; k < 3; ++k) {
        EXPECT_FLOAT_EQ(mesh.position(k).x, p[k].x);
        EXPECT_FLOAT_EQ(mesh.position(k).y, p[k].y);
        EXPECT_FLOAT_EQ(mesh.position(k).z, p[k].z);
        EXPECT_FLOAT_EQ(mesh.texCoord(k).u, t[k].u);
        EXPECT_FLOAT_EQ(mesh.texCoord(k).v, t[k].v);
    }
}

TEST(SolidMesh, EggTableForEveryOfferedDensity)
{
    test::LogCapture quiet;
    // Indexed by n - 4. The counts do not rise steadily with n; the largest, 6370 at n = 5, means
    // 19110 vertices.
    const int square[9] = { 3528, 6370, 4500, 3808, 4864, 3402, 4140, 4950, 2592 };
    const int triangular[9] = { 4700, 5875, 4704, 5712, 3672, 4293, 2120, 2420, 2640 };
    for (int n = 4; n <= 12; ++n) {
        for (int group : { 0, 9, 11 }) {
            SolidMesh mesh(MeshEngine::Metal);
            ASSERT_TRUE(mesh.build(4, egg(n, group)));
            EXPECT_EQ(mesh.triangleCount(), square[n - 4]) << "n " << n << " group " << group;
            // The Metal view's vertex buffer holds 22500 vertices.
            EXPECT_LT(mesh.vertexCount(), 22500);
        }
        for (int group : { 12, 13, 14, 15, 16 }) {
            SolidMesh mesh(MeshEngine::Metal);
            ASSERT_TRUE(mesh.build(4, egg(n, group)));
            EXPECT_EQ(mesh.triangleCount(), triangular[n - 4]) << "n " << n << " group " << group;
        }
    }
}

TEST(SolidMesh, EveryTriangleWindsOutward)
{
    test::LogCapture quiet;
    std::vector<std::pair<int, MeshSettings>> builds;
    for (int type = 0; type <= 3; ++type) {
        builds.push_back({ type, {} });
        builds.push_back({ type, egg(10, type == 2 ? 15 : 9, true) });
    }
    for (int n = 4; n <= 12; ++n)
        for (int group : { 9, 12, 13, 14, 15 })
            builds.push_back({ 4, egg(n, group) });
    for (const auto& [type, settings] : builds) {
        SolidMesh mesh(MeshEngine::Metal);
        ASSERT_TRUE(mesh.build(type, settings));
        int inward = 0, degenerate = 0;
        for (int t = 0; t < mesh.triangleCount(); ++t) {
            const double o = outwardness(mesh, t);
            // A triangle with almost no area has no reliable normal, so it is counted apart and
            // only reported. Writing !(o > 0) makes zero and NaN count as inward too.
            if (area(mesh, t) < 1e-9)
                ++degenerate;
            else if (!(o > 0))
                ++inward;
        }
        EXPECT_EQ(inward, 0) << "type " << type << " n " << settings.eggRodureN << " group " << settings.group
                             << " degenerate " << degenerate;
    }
}

TEST(SolidMesh, DoubleDensity)
{
    test::LogCapture quiet;
    auto texRange = [](const SolidMesh& m) {
        float lo = 1e9f, hi = -1e9f;
        for (int i = 0; i < m.tvcount; ++i) {
            lo = std::min(lo, m.texCoords()[i]);
            hi = std::max(hi, m.texCoords()[i]);
        }
        // Rounding to five decimals allows exact comparison of the ranges, and adding 0.0f turns
        // -0 into 0.
        return std::pair { std::round(lo * 1e5f) / 1e5f + 0.0f, std::round(hi * 1e5f) / 1e5f + 0.0f };
    };
    const MeshSettings dense = egg(10, 9, true);
    MeshSettings denseButNoEgg = dense;
    denseButNoEgg.reallyEgg = false;

    SolidMesh cube(MeshEngine::Metal);
    cube.build(0, dense);
    EXPECT_EQ(cube.triangleCount(), 1200);
    // The density comes from the texture coordinates, not from more triangles: the count stays at
    // 1200 while the range doubles.
    EXPECT_EQ(texRange(cube), std::pair(0.0f, 2.0f));
    cube.build(0, denseButNoEgg);
    EXPECT_EQ(texRange(cube), std::pair(0.0f, 1.0f));

    SolidMesh ico(MeshEngine::Metal), plainIco(MeshEngine::Metal);
    ico.build(2, dense);
    plainIco.build(2, {});
    EXPECT_EQ(ico.triangleCount(), 2000);
    EXPECT_EQ(texRange(ico), texRange(plainIco));
    // Each face is four quarter faces, each carrying the whole texture triangle:
    // 25 triangles per quarter, the first of each starting at texture corner T3.
    for (int quarter = 0; quarter < 4; ++quarter) {
        // Index of the first vertex of each quarter: 25 triangles of three vertices give 0, 75,
        // 150 and 225.
        const MeshPoint2 t = ico.texCoord(3 * 25 * quarter);
        EXPECT_FLOAT_EQ(t.u, 0.5f);
        EXPECT_NEAR(t.v, 0.8660254f, 1e-6);
    }
    const MeshPoint3 faceCorner = ico.position(0);
    const MeshPoint3 plainCorner = plainIco.position(0);
    EXPECT_NE(faceCorner, plainCorner); // the first quarter face starts at the edge midpoint

    SolidMesh oct(MeshEngine::Metal), plainOct(MeshEngine::Metal);
    oct.build(3, dense);
    plainOct.build(3, {});
    // Type 3 ignores double density: positions and texture coordinates are the same floats as with
    // default settings.
    ASSERT_EQ(oct.vcount, plainOct.vcount);
    EXPECT_TRUE(std::equal(oct.positions(), oct.positions() + oct.vcount, plainOct.positions()));
    EXPECT_TRUE(std::equal(oct.texCoords(), oct.texCoords() + oct.tvcount, plainOct.texCoords()));

    // The OpenGL ES engine has no double density.
    SolidMesh legacyCube(MeshEngine::Legacy);
    legacyCube.build(0, dense);
    EXPECT_EQ(texRange(legacyCube), std::pair(0.0f, 1.0f));
}

TEST(SolidMesh, EggRingHeights)
{
    double h[SolidMesh::eggRingCount];
    SolidMesh::eggRingHeights(10, false, h);
    EXPECT_NEAR(h[20], 0.32492, 5e-6);
    EXPECT_DOUBLE_EQ(h[19], 0.0);
    // Rings i and 38 - i mirror each other about ring 19 at height 0. The tolerance grows with the
    // height, since rounding errors grow with the size of the value.
    for (int i = 0; i < SolidMesh::eggRingCount; ++i)
        EXPECT_NEAR(h[i], -h[38 - i], 1e-9 * std::max(1.0, std::fabs(h[i])));
    SolidMesh::eggRingHeights(10, true, h);
    EXPECT_NEAR(h[20], 0.44412, 5e-6);
}

TEST(SolidMesh, EggDensityFromADocumentIsClamped)
{
    test::LogCapture quiet;
    struct Case {
        int stored;
        int used;
    };
    // Stored densities are brought into 4 to 14 before building, so the mesh must equal one built
    // with the clamped value and stay within its capacity.
    for (Case c : { Case { -7, 4 }, Case { 0, 4 }, Case { 3, 4 }, Case { 15, 14 }, Case { 1000, 14 } }) {
        EXPECT_EQ(SolidMesh::clampEggDensity(c.stored), c.used);
        for (int group : { 9, 15 }) {
            SolidMesh mesh(MeshEngine::Metal), reference(MeshEngine::Metal);
            ASSERT_TRUE(mesh.build(4, egg(c.stored, group)));
            reference.build(4, egg(c.used, group));
            EXPECT_FALSE(mesh.overflowed());
            EXPECT_EQ(mesh.vcount, reference.vcount) << c.stored;
            EXPECT_TRUE(std::equal(mesh.positions(), mesh.positions() + mesh.vcount, reference.positions()));
        }
    }
}

TEST(SolidMesh, AppendsStopAtTheCapacity)
{
    test::LogCapture quiet;
    const MeshPoint3 p[3] = { { 0, 0, 1 }, { 1, 0, 1 }, { 0, 1, 1 } };
    const MeshPoint2 t[3] = { { 0, 0 }, { 1, 0 }, { 0, 1 } };
    for (MeshEngine engine : { MeshEngine::Metal, MeshEngine::Legacy }) {
        SolidMesh mesh(engine);
        mesh.reset();
        // The request exceeds the capacity of both engines; the append fills the mesh to its last
        // triangle and sets the overflow flag.
        mesh.meshTriCoord1(p, t, 120); // 14400 triangles wanted
        EXPECT_TRUE(mesh.overflowed());
        EXPECT_EQ(mesh.triangleCount(), mesh.triangleCapacity());
        EXPECT_EQ(mesh.tvcount, mesh.triangleCapacity() * 6);
        // Once the mesh is full, the appends of a single triangle return false and leave the count
        // alone.
        EXPECT_FALSE(mesh.meshTriCoordPrim(p, t));
        EXPECT_FALSE(mesh.meshTriCoordPrimTam(p, t));
        EXPECT_EQ(mesh.triangleCount(), mesh.triangleCapacity());
        // A rebuild starts afresh.
        mesh.initMir();
        EXPECT_FALSE(mesh.overflowed());
        EXPECT_EQ(mesh.triangleCount(), 800);
    }
    EXPECT_FALSE(quiet.lines().empty());
}

TEST(SolidMesh, UnknownTypesBuildNothing)
{
    test::LogCapture quiet;
    SolidMesh metal(MeshEngine::Metal), legacy(MeshEngine::Legacy);
    metal.build(3, {});
    legacy.build(3, {});
    EXPECT_FALSE(metal.build(5, {}));
    EXPECT_FALSE(metal.build(-1, {}));
    // A refused build keeps the earlier mesh, here the 800 triangles of type 3. The legacy engine
    // refuses type 4, the egg, in the same way.
    EXPECT_EQ(metal.triangleCount(), 800);
    EXPECT_FALSE(legacy.build(4, egg(10, 9)));
    EXPECT_EQ(legacy.triangleCount(), 800);
}
