// The mirror triangles and their tilings: the corners and their angles,
// which surface a triangle's reflections tile, the mirror lines the program
// receives, and that each tiling is the triangle's orbit under the
// reflections in its sides, without repeats, covering the view.
#include "book/gl/MirrorTriangles.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <map>
#include <numbers>
#include <queue>
#include <set>
#include <tuple>

using namespace rodozidi;

namespace {

// Checks the tiling that MirrorTriangles writes into a TexturedMesh against a second, slower
// construction made here. `orbit` starts from the triangle's corners and spreads outwards by
// `reflect`, and `keyOf` makes its images comparable with the float positions read back from the
// mesh. `inside` then tests whether points of the view fall in a copy. A mesh has to be allocated
// before it is filled, and its size decides how many copies are kept. The tests share this start
// transform, which puts corner (200, 200) at (240, 240).
const AffineTransform kTriangleAtStart = AffineTransform::makeScale(1.2, 1.2);

double angleAt(glm::dvec2 p, glm::dvec2 q, glm::dvec2 r)
{
    // The angle is the one at `p`, the first argument. With both directions at length 1 their dot
    // product is the cosine; a corner coinciding with `p` would give NaN.
    const glm::dvec2 u = glm::normalize(q - p), v = glm::normalize(r - p);
    return std::acos(glm::dot(u, v)) * 180 / std::numbers::pi;
}

// A labelled triangle with its corners rounded to a hundredth, so that the
// same triangle reached by two roads compares equal.
using Key = std::tuple<long, long, long, long, long, long>;

// Hundredths absorb the gap between float mesh positions and doubles carried through many
// reflections: 243.3013 becomes 24330.
long round100(double v) { return std::lround(v * 100); }

Key keyOf(glm::dvec2 a, glm::dvec2 b, glm::dvec2 c)
{
    // The corners keep their order, so the same three points under other labels make a different
    // key.
    return { round100(a.x), round100(a.y), round100(b.x), round100(b.y), round100(c.x), round100(c.y) };
}

glm::dvec2 reflect(glm::dvec2 p, glm::dvec2 l0, glm::dvec2 l1)
{
    const glm::dvec2 dir = glm::normalize(l1 - l0);
    // `foot` is the nearest point of the line, and the image lies as far beyond it. Mirrored in
    // the line from (200, 200) to (250, 200), the point (225, 243.3) has its foot at (225, 200)
    // and lands on (225, 156.7). The two line points must differ, or `dir` is NaN.
    const glm::dvec2 foot = l0 + dir * glm::dot(p - l0, dir);
    return 2.0 * foot - p;
}

// Every labelled image of the triangle under the group its sides' reflections
// generate, within `radius` of corner A.
std::set<Key> orbit(const MirrorTriangles::Corners& k, double radius)
{
    // A breadth-first search: `seen` holds each image found so far and `open` those whose
    // neighbours are still to be made.
    std::set<Key> seen;
    std::queue<std::array<glm::dvec2, 3>> open;
    open.push({ k.a, k.b, k.c });
    seen.insert(keyOf(k.a, k.b, k.c));
    while (!open.empty()) {
        const auto t = open.front();
        open.pop();
        for (int side = 0; side < 3; ++side) {
            // The mirrors are the sides of the current image, not of the first triangle, so each
            // step goes to an adjoining copy. Side 2 runs from corner 2 back to corner 0. The two
            // corners on the mirror stay put and the third flips over.
            const glm::dvec2 l0 = t[size_t(side)], l1 = t[size_t((side + 1) % 3)];
            std::array<glm::dvec2, 3> image;
            for (size_t i = 0; i < 3; ++i)
                image[i] = reflect(t[i], l0, l1);
            // The distance is taken from the image's centroid. Without this bound the search would
            // never end, because the plane holds endlessly many images.
            if (glm::length((image[0] + image[1] + image[2]) / 3.0 - k.a) > radius)
                continue;
            // Reflecting an image again in the side it came through gives back its parent; the
            // failed insert keeps that from being queued again.
            if (seen.insert(keyOf(image[0], image[1], image[2])).second)
                open.push(image);
        }
    }
    return seen;
}

bool inside(glm::dvec2 p, glm::dvec2 a, glm::dvec2 b, glm::dvec2 c)
{
    auto cross = [](glm::dvec2 u, glm::dvec2 v, glm::dvec2 w) {
        return (v.x - u.x) * (w.y - u.y) - (v.y - u.y) * (w.x - u.x);
    };
    const double d1 = cross(a, b, p), d2 = cross(b, c, p), d3 = cross(c, a, p);
    // A point is outside when it lies left of one side and right of another. Accepting either sign
    // throughout matters because each reflection reverses the winding. A point on an edge, within
    // the tolerance, counts as inside.
    const bool neg = d1 < -1e-9 || d2 < -1e-9 || d3 < -1e-9;
    const bool pos = d1 > 1e-9 || d2 > 1e-9 || d3 > 1e-9;
    return !(neg && pos);
}

} // namespace

TEST(MirrorTriangles, CornersAnglesAndOrders)
{
    struct Case {
        int group;
        glm::dvec2 a, b, c;
        double angles[3];
    };
    const double r3 = std::sqrt(3.0);
    // The angles are listed by corner, and each must be 180 degrees over that corner's mirror
    // order: 30, 60, 90 go with orders 6, 3, 2.
    const Case cases[] = {
        { 0, { 200, 200 }, { 250, 200 }, { 225, 200 + 25 * r3 }, { 60, 60, 60 } },
        { 1, { 200, 200 }, { 250, 200 }, { 237.5, 200 + 12.5 * r3 }, { 30, 60, 90 } },
        { 2, { 200, 200 }, { 200, 250 }, { 250, 250 }, { 45, 90, 45 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        const auto k = MirrorTriangles::corners(c.group);
        ASSERT_TRUE(k);
        EXPECT_NEAR(glm::length(k->a - c.a), 0, 1e-9);
        EXPECT_NEAR(glm::length(k->b - c.b), 0, 1e-9);
        EXPECT_NEAR(glm::length(k->c - c.c), 0, 1e-9);
        EXPECT_NEAR(glm::length(k->a - k->b), MirrorTriangles::kSide, 1e-9);
        // Each call puts the examined corner first, so `at` runs in the order A, B, C like
        // `orders`.
        const double at[3] = { angleAt(k->a, k->b, k->c), angleAt(k->b, k->c, k->a), angleAt(k->c, k->a, k->b) };
        const auto orders = MirrorTriangles::mirrorOrders(c.group);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(at[i], c.angles[i], 1e-9) << "corner " << i;
            EXPECT_NEAR(at[i], 180.0 / orders[size_t(i)], 1e-9) << "corner " << i;
        }
        EXPECT_NEAR(at[0] + at[1] + at[2], 180, 1e-9);
        EXPECT_EQ(MirrorTriangles::surfaceOf(orders[0], orders[1], orders[2]), TriangleSurface::Plane);
    }
    // Numbers just outside 0 to 2, and one far off, give no corners and a count of zero.
    for (int group : { -1, 3, 99 }) {
        EXPECT_FALSE(MirrorTriangles::corners(group)) << group;
        EXPECT_EQ(MirrorTriangles::tilingTriangleCount(group), 0) << group;
    }
}

TEST(MirrorTriangles, SurfaceTiledByTheAngleSum)
{
    struct Case {
        int p, q, r;
        TriangleSurface surface;
    };
    // The surface follows from 1/p + 1/q + 1/r: above 1 is the sphere, exactly 1 the plane, below
    // 1 hyperbolic. For 2, 3, 5 the sum is 31/30, for 2, 3, 6 it is 1, and for 2, 3, 7 it is
    // 41/42. The rows 4, 2, 4 and 6, 3, 2 show that the order of the corners does not matter.
    const Case cases[] = {
        { 2, 2, 7, TriangleSurface::Sphere },     { 2, 3, 3, TriangleSurface::Sphere },
        { 2, 3, 4, TriangleSurface::Sphere },     { 2, 3, 5, TriangleSurface::Sphere },
        { 3, 3, 3, TriangleSurface::Plane },      { 2, 3, 6, TriangleSurface::Plane },
        { 2, 4, 4, TriangleSurface::Plane },      { 4, 2, 4, TriangleSurface::Plane },
        { 6, 3, 2, TriangleSurface::Plane },      { 2, 3, 7, TriangleSurface::Hyperbolic },
        { 2, 4, 5, TriangleSurface::Hyperbolic }, { 3, 3, 4, TriangleSurface::Hyperbolic },
        { 4, 4, 4, TriangleSurface::Hyperbolic }, { 2, 5, 5, TriangleSurface::Hyperbolic },
    };
    for (const Case& c : cases)
        EXPECT_EQ(MirrorTriangles::surfaceOf(c.p, c.q, c.r), c.surface) << c.p << " " << c.q << " " << c.r;
    // The only plane triangles are the three of the kaleidoscope.
    int planes = 0;
    // Keeping p <= q <= r counts each triangle once whatever the order of its corners.
    for (int p = 2; p <= 12; ++p)
        for (int q = p; q <= 12; ++q)
            for (int r = q; r <= 12; ++r)
                planes += MirrorTriangles::surfaceOf(p, q, r) == TriangleSurface::Plane;
    EXPECT_EQ(planes, 3);
}

TEST(MirrorTriangles, MirrorLinesAtStart)
{
    struct Case {
        int group;
        double h;
        float n[3][2];
        float d[3];
    };
    // `h` is the length of side AB in texture coordinates, and each normal has length 1/h. In
    // group 2, A and B lie at (0.4, 8/15) and (0.4, 2/3), so h is 2/15, the first normal is (7.5,
    // 0) and its offset 7.5 * 0.4 = 3.
    const Case cases[] = {
        { 0, 0.1, { { 0, 10 }, { 9.176629f, -3.973597f }, { -9.176629f, -3.973597f } }, { 16.0f / 3, 1.551400f, -6.707566f } },
        { 1, 0.1, { { 0, 10 }, { 6.099943f, -7.924058f }, { -9.176629f, -3.973597f } }, { 16.0f / 3, -1.786187f, -6.707566f } },
        { 2, 2.0 / 15, { { 7.5f, 0 }, { -6, 4.5f }, { 0, -7.5f } }, { 3, 0, -5 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        TexturedMesh tiling;
        // A triangle takes nine position floats (three corners of x, y, z) and six texture floats
        // (three of u, v).
        tiling.allocate(MirrorTriangles::kTilingCapacity * 9, MirrorTriangles::kTilingCapacity * 6);
        const auto lines = MirrorTriangles::build(c.group, AffineTransform::identity(), kTriangleAtStart, tiling);
        ASSERT_TRUE(lines);
        EXPECT_NEAR(lines->h, c.h, 1e-9);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(lines->side[size_t(i)].n.x, c.n[i][0], 2e-5) << "side " << i + 1;
            EXPECT_NEAR(lines->side[size_t(i)].n.y, c.n[i][1], 2e-5) << "side " << i + 1;
            EXPECT_NEAR(lines->side[size_t(i)].d, c.d[i], 2e-5) << "side " << i + 1;
        }
        // Each line measures distance in lengths of side 1: the opposite
        // corner stands at the triangle's height over it, the others on it.
        const glm::vec2 t[3] = { tiling.texCoord(0), tiling.texCoord(1), tiling.texCoord(2) };
        // The sides come in the order AB, AC, BC, which is not the order in which `orbit` walks
        // them.
        const int onLine[3][2] = { { 0, 1 }, { 0, 2 }, { 1, 2 } };
        for (int i = 0; i < 3; ++i) {
            const MirrorLine& line = lines->side[size_t(i)];
            for (int v : onLine[i])
                EXPECT_NEAR(glm::dot(line.n, t[v]) - line.d, 0, 1e-5);
            // The corner indices add up to 3, so taking away the two on the line leaves the third:
            // 3 - 0 - 2 = 1 for side AC.
            const int opposite = 3 - onLine[i][0] - onLine[i][1];
            // The sign is what counts here: the normals point into the triangle. The smallest
            // height among the cases is about 0.58.
            EXPECT_GT(glm::dot(line.n, t[opposite]) - line.d, 0.2f);
        }
    }
    // Group 0's first corner under the start transforms.
    TexturedMesh tiling;
    // Room for ten triangles only; the fill still succeeds, since surplus copies are dropped.
    tiling.allocate(90, 60);
    ASSERT_TRUE(MirrorTriangles::fillTiling(0, { 0.4f, 8 / 15.0f }, { 0.5f, 8 / 15.0f }, { 0.45f, 0.648803f }, tiling));
    // Corner C, (225, 243.30), is scaled to (270, 291.96); over a picture of 600 by 450 that is
    // 0.45 and 0.6488.
    const glm::dvec2 tC = MirrorTriangles::texCoord(MirrorTriangles::corners(0)->c, {}, kTriangleAtStart);
    EXPECT_NEAR(tC.x, 0.45, 1e-9);
    EXPECT_NEAR(tC.y, 0.648803, 1e-6);
}

TEST(MirrorTriangles, LinesFollowThePictureAndCollapseWithoutNumbers)
{
    TexturedMesh tiling;
    tiling.allocate(MirrorTriangles::kTilingCapacity * 9, MirrorTriangles::kTilingCapacity * 6);
    ASSERT_TRUE(MirrorTriangles::build(0, {}, kTriangleAtStart, tiling));
    // A copy is needed because the next build writes into the same arrays. `vcount` counts floats,
    // not corners.
    const std::vector<float> positions(tiling.cube.begin(), tiling.cube.begin() + tiling.vcount);

    // Moving only the picture changes the texture coordinates, not the tiling's positions.
    const AffineTransform picture = AffineTransform::makeRotation(0.4).concat(AffineTransform::makeTranslation(30, -12));
    // The picture's transform goes in inverted, while the triangle's goes in as it is.
    const auto moved = MirrorTriangles::build(0, picture.inverted(), kTriangleAtStart, tiling);
    ASSERT_TRUE(moved);
    EXPECT_TRUE(std::equal(positions.begin(), positions.end(), tiling.cube.begin()));
    EXPECT_NE(tiling.texCoord(0), glm::vec2(0.4f, 8 / 15.0f));
    // A turned picture turns the lines too, but they still pass through the corners.
    for (int v : { 0, 1 })
        EXPECT_NEAR(glm::dot(moved->side[0].n, tiling.texCoord(v)) - moved->side[0].d, 0, 1e-5);

    // A triangle collapsed to a point has no lines (and no NaN in them).
    EXPECT_FALSE(MirrorTriangles::build(0, {}, AffineTransform::makeScale(0, 0), tiling));
    // Here B falls on A, and in the next line C falls on A; either way a side has no direction to
    // take a normal from.
    EXPECT_FALSE(MirrorTriangles::mirrorLines({ 0.2, 0.2 }, { 0.2, 0.2 }, { 0.3, 0.1 }));
    EXPECT_FALSE(MirrorTriangles::mirrorLines({ 0.2, 0.2 }, { 0.4, 0.2 }, { 0.2, 0.2 }));
    EXPECT_FALSE(MirrorTriangles::build(3, {}, kTriangleAtStart, tiling));
}

TEST(MirrorTriangles, TilingIsTheOrbitUnderTheSidesReflections)
{
    for (int group = 0; group < MirrorTriangles::kGroupCount; ++group) {
        SCOPED_TRACE(group);
        TexturedMesh tiling;
        tiling.allocate(MirrorTriangles::kTilingCapacity * 9, MirrorTriangles::kTilingCapacity * 6);
        const glm::vec2 tA { 0.1f, 0.2f }, tB { 0.3f, 0.2f }, tC { 0.2f, 0.4f };
        ASSERT_TRUE(MirrorTriangles::fillTiling(group, tA, tB, tC, tiling));
        const int count = MirrorTriangles::tilingTriangleCount(group);
        // One triangle up front plus the cells: 1 + 15 * 15 * 6 = 1351, 1 + 15 * 15 * 12 = 2701
        // and 1 + 11 * 11 * 8 = 969.
        const int expected[] = { 1351, 2701, 969 };
        EXPECT_EQ(count, expected[group]);
        EXPECT_LE(count, MirrorTriangles::kTilingCapacity);
        ASSERT_EQ(tiling.triangleCount(), count);
        EXPECT_EQ(tiling.vcount, 9 * count);
        EXPECT_EQ(tiling.tvcount, 6 * count);

        const auto k = *MirrorTriangles::corners(group);
        // The radius must reach past the farthest copy of the tiling, otherwise a correct copy
        // would be missing from the set.
        const std::set<Key> reachable = orbit(k, 1600);
        std::set<Key> copies;
        std::map<Key, int> repeats;
        for (int t = 0; t < count; ++t) {
            const glm::dvec2 a(tiling.position(3 * t)), b(tiling.position(3 * t + 1)), c(tiling.position(3 * t + 2));
            // Each copy carries the triangle's own texture coordinates, corner by corner.
            ASSERT_EQ(tiling.texCoord(3 * t), tA);
            ASSERT_EQ(tiling.texCoord(3 * t + 1), tB);
            ASSERT_EQ(tiling.texCoord(3 * t + 2), tC);
            for (int v = 0; v < 3; ++v)
                ASSERT_EQ(tiling.position(3 * t + v).z, 0.0f);
            const Key key = keyOf(a, b, c);
            EXPECT_TRUE(reachable.count(key)) << "copy " << t << " is no image of the triangle under its mirrors";
            if (t > 0)
                ++repeats[key];
        }
        // One copy (the first of the middle cell) is the triangle itself;
        // apart from that no copy repeats, so none overlaps another.
        EXPECT_EQ(repeats.size(), size_t(count - 1));
        const Key self = keyOf(k.a, k.b, k.c);
        EXPECT_EQ(repeats[self], 1);
        const int cellsPerRow = group == 2 ? 11 : 15;
        const int copiesPerCell = (count - 1) / (cellsPerRow * cellsPerRow);
        // Index 0 is the extra triangle, so cells start at 1. For group 0 the middle cell is
        // number 225 / 2 = 112, and its first copy is 1 + 112 * 6 = 673.
        const int middle = 1 + (cellsPerRow * cellsPerRow / 2) * copiesPerCell;
        for (int v = 0; v < 3; ++v)
            EXPECT_EQ(tiling.position(3 * middle + v), tiling.position(v));

        // Drawn with the start transform, the copies cover the view.
        int uncovered = 0;
        // The inverse takes view points back to the units of the mesh positions, so the copies
        // need not be transformed.
        const AffineTransform back = kTriangleAtStart.inverted();
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 30; ++x) {
                // The samples are the centres of 15-point squares, from 7.5 to 442.5 each way.
                const Point p = back.apply(Point(7.5 + 15 * x, 7.5 + 15 * y));
                bool hit = false;
                // Starting at 1 leaves out the extra triangle, which would otherwise hide a gap in
                // the middle cell.
                for (int t = 1; t < count && !hit; ++t)
                    hit = inside({ p.x, p.y }, tiling.position(3 * t), tiling.position(3 * t + 1), tiling.position(3 * t + 2));
                uncovered += !hit;
            }
        }
        EXPECT_EQ(uncovered, 0);
    }
}

TEST(MirrorTriangles, FullArraysDropTrianglesInsteadOfOverrunning)
{
    rodozidi::test::LogCapture log;
    TexturedMesh small;
    small.allocate(9 * 10, 6 * 10);
    ASSERT_TRUE(MirrorTriangles::fillTiling(1, { 0, 0 }, { 1, 0 }, { 0, 1 }, small));
    EXPECT_EQ(small.triangleCount(), 10);
    // A second fill starts from the beginning again.
    ASSERT_TRUE(MirrorTriangles::fillTiling(2, { 0, 0 }, { 1, 0 }, { 0, 1 }, small));
    EXPECT_EQ(small.triangleCount(), 10);
    // The count is 10 after either fill, so a position has to tell them apart: corner B is (250,
    // 200) in group 1 but (200, 250) in group 2.
    EXPECT_EQ(glm::vec2(small.position(1)), glm::vec2(200, 250));
    // Both fills overflow, yet the message is logged once.
    EXPECT_EQ(log.count("full"), 1);
}
