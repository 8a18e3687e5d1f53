// Rendered pictures of the Metal view, written as PNG files for people to
// look at (<build>/test-pictures/metal/) and checked: the plane view repeats
// with the lattice, the solid's centre is textured, and each disc is
// unchanged by its tiling's rotation about the centre.
#include "MetalViewScene.h"

#include "gpu/HyperbolicDisc.h"
#include "symmetry/SolidMeshes.h"

#include <numbers>
#include <gtest/gtest.h>

#include <cmath>

namespace rodozidi::test {
namespace {

const Point kSquare1 { 256, 0 }, kSquare2 { 0, 256 };
// The second vector also has length 256 and stands at 60 degrees to the first, since 221.7025 is
// 256 times sqrt(3) / 2.
const Point kHex1 { 256, 0 }, kHex2 { 128, 221.70250336881628 };

ViewOptions renderOptions()
{
    // The canvas stays 1024 x 768 points, so the checks below halve canvas coordinates to get
    // pixels.
    ViewOptions o;
    o.layerSide = 256;
    o.screenScale = 0.5f; // 512 x 384 pictures
    return o;
}

// The drawing: a cream background and a motif with the family's rotations.
std::unique_ptr<MBEMetalView> patternView(Point bas1, Point bas2, int turns)
{
    auto view = makeSceneView(renderOptions());
    view->set3ToR(0.96f, 0.93f, 0.86f, 1);
    // The string names only the turn count. That is enough here because 4 comes with the square
    // basis, and 3 and 6 with the hexagonal one.
    fillLayerCached(*view, 0, std::to_string(turns), rosettePattern(bas1, bas2, turns));
    return view;
}

// Shrinks a 256-point lattice step to 204.8 points, or 102.4 pixels, and turns it, so repeats do
// not line up with the pixel grid.
const AffineTransform kTurnedView
    = AffineTransform::makeScale(0.8, 0.8).concat(AffineTransform::makeRotation(0.2)).concat(AffineTransform::makeTranslation(300, 150));

// Share of sample points whose colour matches the point one lattice step on.
double repeatShare(const Picture& p, const AffineTransform& g, Point step)
{
    // A step is a displacement, so it is mapped as a vector and the view's translation does not
    // enter.
    const Point d = g.applyToVector(step);
    int good = 0, total = 0;
    for (double y = 20; y < 748; y += 23)
        for (double x = 20; x < 1004; x += 29) {
            const double x2 = x + d.x, y2 = y + d.y;
            // Points whose partner falls outside the canvas, or within 4 points of its edge, are
            // left out of the total as well.
            if (x2 < 4 || y2 < 4 || x2 > 1020 || y2 > 764) continue;
            const Rgba a = p.at(static_cast<int>(x / 2), static_cast<int>(y / 2));
            // Taking off one half before rounding picks the pixel that contains the point: canvas
            // x 224.8 gives 112.4, then 111.9, then pixel 112, which covers 224 to 226.
            const Rgba b = p.at(static_cast<int>(std::lround(x2 / 2 - 0.5)), static_cast<int>(std::lround(y2 / 2 - 0.5)));
            ++total;
            // The tolerance leaves room for the two samples hitting the pattern at slightly
            // different positions within a pixel.
            if (maxChannelDifference(a, b) <= 40) ++good;
        }
    // With no usable pair the share is 0, so the test fails instead of passing on nothing.
    return total ? double(good) / total : 0.0;
}

TEST(MetalViewRender, PlaneViewRepeatsWithTheLattice)
{
    struct Case {
        const char* name;
        Point bas1, bas2;
        int group, turns;
        bool relief;
    };
    // The plain p4 case must stay ahead of its relief twin: its picture is kept in flat as the
    // baseline, and flat would be empty, yet indexed, if the order were reversed.
    const Case cases[] = {
        { "plane_p4.png", kSquare1, kSquare2, 9, 4, false },
        { "plane_p4_relief.png", kSquare1, kSquare2, 9, 4, true },
        { "plane_p6.png", kHex1, kHex2, 15, 6, false },
        { "plane_p6_relief.png", kHex1, kHex2, 15, 6, true },
    };
    Picture flat;
    for (const Case& c : cases) {
        auto view = patternView(c.bas1, c.bas2, c.turns);
        const layout::Relief relief = layout::reliefFromEngine(c.relief, 0.5, 0, 1.0, 0.2, -0.7071, 0.7071);
        layoutLattice(*view, c.bas1, c.bas2, kTurnedView, c.group, relief);
        view->setMode(0);
        view->present();
        const Picture p = presented(*view);
        savePicture(p, c.name);
        EXPECT_GT(repeatShare(p, kTurnedView, c.bas1), 0.95) << c.name;
        EXPECT_GT(repeatShare(p, kTurnedView, c.bas2), 0.95) << c.name;
        // The difference of the basis vectors is a lattice step too. For the hexagonal pair it is
        // (128, -221.7), again 256 long, so all three short directions are tested.
        EXPECT_GT(repeatShare(p, kTurnedView, { c.bas1.x - c.bas2.x, c.bas1.y - c.bas2.y }), 0.95) << c.name;
        if (c.group == 9 && !c.relief) flat = p;
        if (c.group == 9 && c.relief) {
            // Relief lights slopes and leaves flat areas alone.
            int changed = 0, flatSame = 0, flatTotal = 0;
            for (size_t i = 0; i < p.rgba.size(); i += 4) {
                const Rgba a { p.rgba[i], p.rgba[i + 1], p.rgba[i + 2], p.rgba[i + 3] };
                const Rgba b { flat.rgba[i], flat.rgba[i + 1], flat.rgba[i + 2], flat.rgba[i + 3] };
                if (maxChannelDifference(a, b) > 12) ++changed;
                // This is the background set in patternView, as bytes: 0.96, 0.93 and 0.86 times
                // 255 round to 245, 237 and 219. Changing one without the other leaves no flat
                // pixels to compare.
                if (b == Rgba { 245, 237, 219, 255 }) {
                    ++flatTotal;
                    if (maxChannelDifference(a, b) <= 2) ++flatSame;
                }
            }
            EXPECT_GT(changed, 500);
            // Strictly greater, so a picture without any background pixels fails as well, 0 not
            // being greater than 0.
            EXPECT_GT(flatSame, flatTotal * 9 / 10);
        }
    }
}

void sendMesh(MBEMetalView& view, const SolidMesh& mesh, int sphereType, int group)
{
    // The pass samples document point (256 u, 256 (1 - v)).
    std::vector<float> uv(static_cast<size_t>(mesh.vertexCount()) * 2);
    // Replaces the mesh's own texture coordinates with pattern points in the form the pass reads.
    // Pattern point (64, 64) becomes (0.25, 0.75), and 256 (1 - 0.75) leads back to 64.
    for (int i = 0; i < mesh.vertexCount(); ++i) {
        const Point p = SolidMesh::texturePatternPoint(sphereType, group, 1, mesh.texCoord(i));
        uv[static_cast<size_t>(2 * i)] = static_cast<float>(p.x / 256.0);
        uv[static_cast<size_t>(2 * i + 1)] = static_cast<float>(1.0 - p.y / 256.0);
    }
    view.drawSphere(mesh.positions(), uv.data(), mesh.vertexCount());
}

std::array<float, 9> turnedBall(double ax, double ay)
{
    // Rows of Rx(ax) Ry(ay).
    const double cx = std::cos(ax), sx = std::sin(ax), cy = std::cos(ay), sy = std::sin(ay);
    // Stored row by row. On a column vector the turn about y acts first, then the one about x; two
    // zero angles give the identity.
    return { float(cy), 0, float(sy), float(sx * sy), float(cx), float(-sx * cy), float(-cx * sy), float(sx), float(cx * cy) };
}

TEST(MetalViewRender, SolidAndEgg)
{
    struct Case {
        const char* name;
        int sphereType, group, mode;
        Point bas1, bas2;
        int turns;
        float scale;
    };
    const Case cases[] = {
        { "solid_cube_p4.png", 0, 9, 1, kSquare1, kSquare2, 4, 0.8f },
        { "solid_ico_p6.png", 2, 15, 1, kHex1, kHex2, 6, 0.8f },
        { "egg_p4.png", 4, 9, 3, kSquare1, kSquare2, 4, 0.65f },
        { "egg_p4_portrait.png", 4, 9, 4, kSquare1, kSquare2, 4, 0.65f },
    };
    for (const Case& c : cases) {
        auto view = patternView(c.bas1, c.bas2, c.turns);
        SolidMesh mesh(MeshEngine::Metal);
        MeshSettings settings;
        settings.group = c.group;
        // Type 4 is the egg mesh. The two egg cases build it alike and differ in the view mode, 3
        // or 4.
        settings.reallyEgg = c.sphereType == 4;
        settings.eggRodureN = 6;
        // A failed build ends the whole test, so the cases after it do not run.
        ASSERT_TRUE(mesh.build(c.sphereType, settings));
        sendMesh(*view, mesh, c.sphereType, c.group);
        const auto rotation = turnedBall(0.5, 0.7);
        view->setSphereDataRot(rotation.data(), c.scale, -0.1f, 0);
        // About (51, 64, 102) in bytes, 194 away from the cream background in red, well beyond the
        // difference of 40 asked for below.
        view->setBackColor(Color(0.2f, 0.25f, 0.4f, 1));
        layoutLattice(*view, c.bas1, c.bas2, AffineTransform::identity(), c.group);
        view->setMode(c.mode);
        view->present();
        const Picture p = presented(*view);
        savePicture(p, c.name);
        // The ball's centre: canvas (384 - 38.4, 384).
        const Rgba centre = p.at(173, 192);
        // The centre pixel above follows from the -0.1 offset: 0.1 of 384 is 38.4, and 345.6 / 2 =
        // 172.8 rounds to 173. The corner pixel lies well clear of the ball.
        const Rgba backdrop = p.at(3, 3);
        EXPECT_GT(maxChannelDifference(centre, backdrop), 40) << c.name;
        EXPECT_EQ(centre[3], 255);
    }
}

TEST(MetalViewRender, DiscOfEveryTilingTurnsIntoItself)
{
    for (const hyp::MaskInfo& m : hyp::masks()) {
        const bool square = m.family == 1;
        // The motif needs the rotations of the tiling's family: 4 turns for family 1, 6 for family
        // 2 and 3 for the rest, which share the hexagonal lattice with family 2.
        const int turns = m.family == 1 ? 4 : (m.family == 2 ? 6 : 3);
        auto view = patternView(square ? kSquare1 : kHex1, square ? kSquare2 : kHex2, turns);
        // The plane layout is needed in disc mode too, because the last check looks at the plane
        // view in the corner.
        layoutLattice(*view, square ? kSquare1 : kHex1, square ? kSquare2 : kHex2, AffineTransform::identity(),
            square ? 9 : 15);
        const float a = 1.0f, b = 0.0f; // the identity map
        view->sethypData(m.family, a, b, 0, 0, m.name, 1, 0, 0);
        ASSERT_TRUE(view->hypMapTexture) << m.name;
        view->setMode(2);
        view->present();
        const Picture p = presented(*view);
        // Skips the eight characters of "hypmask_", so "hypmask_p4_542.png" is saved as
        // "disc_p4_542.png". A mask name must be at least that long.
        savePicture(p, std::string("disc_") + (m.name + 8));
        // Disc centre at canvas (384, 384), radius 384 points: pixels (192, 192), 192.
        int good = 0, total = 0;
        for (int i = 0; i < 400; ++i) {
            // Twenty radii from 0.15 to 0.625 keep the samples away from both the centre and the
            // rim, while the angle moves on by 0.731 radians each time to spread them around the
            // disc.
            const double rho = 0.15 + 0.5 * (i % 20) / 20.0, phi = 0.731 * i;
            // The smallest turn about the centre that should leave the tiling unchanged: with p =
            // 4 it is a quarter turn.
            const double turn = 2 * std::numbers::pi / m.p;
            auto pixel = [&](double r, double f) {
                // The sine is subtracted because pixel rows grow downwards while angles run
                // counterclockwise. Radius 0.5 at angle 0 lands on pixel (288, 192).
                return p.at(static_cast<int>(std::floor(192 + 192 * r * std::cos(f))),
                    static_cast<int>(std::floor(192 - 192 * r * std::sin(f))));
            };
            ++total;
            if (maxChannelDifference(pixel(rho, phi), pixel(rho, phi + turn)) <= 48) ++good;
        }
        // Of the 400 samples more than 360 must match, which leaves room for those that straddle
        // an edge of the motif.
        EXPECT_GT(good, total * 9 / 10) << m.name;
        // Outside the disc the plane view stays.
        EXPECT_NE(p.at(3, 3), (Rgba { 13, 13, 13, 255 })) << m.name;
    }
}

} // namespace
} // namespace rodozidi::test
