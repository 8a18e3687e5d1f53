// The folding nets of cube and icosahedron as geometry: what the slider
// value drives, the nets closing into their solids with faces wound
// outwards, the 7 x 7 cut past the middle, and the floors the flat nets lie on.
#include "book/gl/FoldingNets.h"
#include "SolidGeometryTestUtil.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <numbers>

using namespace rodozidi;
using rodozidi::test::CornerSet;
using rodozidi::test::triangleCentre;
using rodozidi::test::triangleNormal;

namespace {

FoldingNets foldingNet(int type, float val)
{
    FoldingNets nets;
    nets.type = type;
    nets.val = val;
    nets.initGeometry();
    nets.inited = true;
    if (type == FoldingNets::Cube)
        nets.initCubeBack();
    else
        nets.initIcoBack();
    return nets;
}

glm::vec3 netFaceCentre(const FaceRecord& f)
{
    glm::vec3 s(0);
    const int corners = f.pointCount() - 1;
    for (int k = 0; k < corners; ++k)
        s += f.point(k);
    return s / static_cast<float>(corners);
}

} // namespace

TEST(FoldingNetsTest, SliderValueDrivesFoldFloorShadingAndOutlines)
{
    struct Case {
        float val, aval, floor, sval, edges;
    };
    const Case cases[] = {
        { 0.0f, 0, 1, 0, 0 },         { 0.025f, 0, 0.9375f, 0, 0.5f }, { 0.05f, 0, 0.875f, 0, 1 },
        { 0.25f, 0.5f, 0.375f, 0, 1 }, { 0.4f, 0.875f, 0, 0, 1 },      { 0.45f, 1, 0, 0, 1 },
        { 0.55f, 1, 0, 0, 1 },         { 0.75f, 1, 0, 0.5f, 1 },       { 0.95f, 1, 0, 1, 1 },
        { 0.975f, 1, 0, 1, 0.5f },     { 1.0f, 1, 0, 1, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.val);
        const FoldingNets::Ramps r = FoldingNets::ramps(c.val);
        EXPECT_NEAR(r.aval, c.aval, 1e-5);
        EXPECT_NEAR(r.floor, c.floor, 1e-5);
        EXPECT_NEAR(r.sval, c.sval, 1e-5);
        EXPECT_NEAR(r.edges, c.edges, 1e-5);
    }
    EXPECT_DOUBLE_EQ(FoldingNets::foldAngle(FoldingNets::Cube, 0), std::numbers::pi);
    EXPECT_DOUBLE_EQ(FoldingNets::foldAngle(FoldingNets::Cube, 1), std::numbers::pi / 2);
    EXPECT_NEAR(FoldingNets::foldAngle(FoldingNets::Icosahedron, 1), 2.4119, 1e-4);
    EXPECT_NEAR(FoldingNets::foldAngle(FoldingNets::Icosahedron, 1) * 180 / std::numbers::pi, 138.19, 0.01);
}

TEST(FoldingNetsTest, FlatCubeNetIsACrossCentredOnItsMeanPoint)
{
    const FoldingNets nets = foldingNet(FoldingNets::Cube, 0);
    EXPECT_FLOAT_EQ(nets.aval, 0);
    ASSERT_EQ(nets.faces.size(), 6u);
    EXPECT_NEAR(nets.shift.x, -0.6333f, 1e-4);
    EXPECT_NEAR(nets.shift.y, -0.76f, 1e-4);
    EXPECT_NEAR(nets.shift.z, 0, 1e-6);
    // Six squares side by side in one plane: no two share a centre, each
    // touches the base by an edge (centres one edge, 1.9 sqrt 2, apart).
    const float edge = 1.9f * std::sqrt(2.0f);
    for (size_t i = 0; i < 6; ++i) {
        for (int k = 0; k < 5; ++k)
            EXPECT_NEAR(nets.faces[i].point(k).z, 0, 1e-5);
        for (size_t j = i + 1; j < 6; ++j)
            EXPECT_GT(glm::distance(netFaceCentre(nets.faces[i]), netFaceCentre(nets.faces[j])), edge - 1e-3);
    }
    for (size_t i = 1; i < 5; ++i)
        EXPECT_NEAR(glm::distance(netFaceCentre(nets.faces[i]), netFaceCentre(nets.faces[0])), edge, 1e-4);
    EXPECT_NEAR(glm::distance(netFaceCentre(nets.faces[5]), netFaceCentre(nets.faces[1])), edge, 1e-4);
    EXPECT_NEAR(glm::distance(netFaceCentre(nets.faces[5]), netFaceCentre(nets.faces[0])), 2 * edge, 1e-4);

    // Half folded, the faces rise towards +z.
    const FoldingNets half = foldingNet(FoldingNets::Cube, 0.25f);
    EXPECT_FLOAT_EQ(half.aval, 0.5f);
    for (size_t i = 1; i < 6; ++i)
        EXPECT_GT(netFaceCentre(half.faces[i]).z, netFaceCentre(half.faces[0]).z + 0.5f) << i;
}

TEST(FoldingNetsTest, NetsCloseIntoTheirSolidsWoundOutwards)
{
    struct Case {
        int type;
        int corners;
        float faceCentreDistance;
        int triangles;
    };
    for (const Case& c : { Case { FoldingNets::Cube, 8, 1.3435f, 12 }, Case { FoldingNets::Icosahedron, 12, 1.309f, 20 } }) {
        SCOPED_TRACE(c.type);
        const FoldingNets nets = foldingNet(c.type, 0.45f);
        EXPECT_FLOAT_EQ(nets.aval, 1);
        CornerSet corners(1e-3f);
        for (const FaceRecord& f : nets.faces) {
            for (int k = 0; k < f.pointCount(); ++k)
                corners.idOf(f.point(k));
        }
        EXPECT_EQ(corners.size(), c.corners);
        const glm::vec3 centre = corners.centre();
        for (const FaceRecord& f : nets.faces)
            EXPECT_NEAR(glm::distance(netFaceCentre(f), centre), c.faceCentreDistance, 1e-3);
        // Every edge is held by two faces.
        for (const auto& [edge, use] : test::edgeUse(nets.faces, corners))
            EXPECT_EQ(use, 2);
        ASSERT_EQ(nets.net.triangleCount(), c.triangles);
        for (int t = 0; t < c.triangles; ++t)
            EXPECT_GT(glm::dot(triangleNormal(nets.net, t), triangleCentre(nets.net, t) - centre), 0) << t;
        if (c.type == FoldingNets::Cube) {
            // The mean counts each face's first corner twice: the cube sits off the origin.
            EXPECT_NEAR(centre.x, 0.0633f, 1e-3);
            EXPECT_NEAR(centre.y, -0.19f, 1e-3);
            EXPECT_NEAR(centre.z, 0, 1e-3);
        }
    }
}

TEST(FoldingNetsTest, FacesAreCutPastTheMiddleAndFitTheirArrays)
{
    struct Case {
        int type;
        float val;
        int triangles;
    };
    const Case cases[] = {
        { FoldingNets::Cube, 0, 12 },           { FoldingNets::Cube, 0.5f, 12 },
        { FoldingNets::Cube, 0.501f, 588 },     { FoldingNets::Cube, 1, 588 },
        { FoldingNets::Icosahedron, 0.3f, 20 }, { FoldingNets::Icosahedron, 0.501f, 980 },
        { FoldingNets::Icosahedron, 1, 980 },   { 0, 0.7f, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " at " << c.val);
        FoldingNets nets = foldingNet(c.type, c.val);
        EXPECT_EQ(nets.net.vcount, 9 * c.triangles);
        EXPECT_EQ(nets.net.tvcount, 6 * c.triangles);
        // Rebuilding starts from the beginning of the same arrays.
        const float* arrays = nets.net.cube.data();
        nets.initGeometry();
        EXPECT_EQ(nets.net.vcount, 9 * c.triangles);
        EXPECT_EQ(nets.net.cube.data(), arrays);
    }
    EXPECT_EQ(foldingNet(FoldingNets::Icosahedron, 1).net.vcount, 8820);
    EXPECT_LE(8820, FoldingNets::kNetPositionCapacity);
    // Each face shows the whole picture: a cut square's corners span (0, 0) to (1, 1).
    const FoldingNets cube = foldingNet(FoldingNets::Cube, 1);
    glm::vec2 lo(1), hi(0);
    for (int vtx = 0; vtx < 98 * 3; ++vtx) {
        lo = glm::min(lo, cube.net.texCoord(vtx));
        hi = glm::max(hi, cube.net.texCoord(vtx));
    }
    EXPECT_NEAR(lo.x, 0, 1e-6);
    EXPECT_NEAR(lo.y, 0, 1e-6);
    EXPECT_NEAR(hi.x, 1, 1e-6);
    EXPECT_NEAR(hi.y, 1, 1e-6);
}

TEST(FoldingNetsTest, FlatNetsLieOnTheirFloorTiles)
{
    for (int type : { FoldingNets::Cube, FoldingNets::Icosahedron }) {
        SCOPED_TRACE(type);
        const FoldingNets nets = foldingNet(type, 0);
        ASSERT_EQ(nets.floor.triangleCount(), 288);
        EXPECT_EQ(nets.floor.vcount, 2592);
        EXPECT_EQ(nets.floor.tvcount, 1728);
        EXPECT_LE(nets.floor.vcount, FoldingNets::kFloorPositionCapacity);
        // Floor and flat net are wound alike: their fronts face -z, the
        // outside of the base face once the net closes above it.
        for (int t = 0; t < 288; ++t)
            ASSERT_LT(triangleNormal(nets.floor, t).z, 0) << t;
        for (int t = 0; t < nets.net.triangleCount(); ++t)
            ASSERT_LT(triangleNormal(nets.net, t).z, 0) << t;
        // Drawn moved by the net's shift, every flat face covers a floor
        // tile exactly (a square tile is two triangles).
        std::vector<glm::vec3> tiles;
        const int perTile = type == FoldingNets::Cube ? 2 : 1;
        for (int f = 0; f < 288; f += perTile) {
            glm::vec3 c(0);
            for (int k = 0; k < perTile; ++k)
                c += triangleCentre(nets.floor, f + k);
            tiles.push_back(c / static_cast<float>(perTile));
        }
        for (const FaceRecord& face : nets.faces) {
            const glm::vec3 onFloor = netFaceCentre(face) - nets.shift;
            bool found = false;
            for (const glm::vec3& tile : tiles)
                found = found || glm::distance(tile, onFloor) < 1e-3f;
            EXPECT_TRUE(found) << "face at " << onFloor.x << ", " << onFloor.y;
        }
    }
}
