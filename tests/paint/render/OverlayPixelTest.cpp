// The overlays on layer 3 as each engine draws them: the P4 markers where a
// person expects them (red square wrapped over the corners, blue at the
// centre, amber rhombi at the edge midpoints), the P1 fundamental region
// along the cell's edges, and one picture per group written as PNG under the
// build folder (overlays/) for a person to look at.
#include "RenderTestKit.h"

#include "paint/render/AnnotationPens.h"
#include "symmetry/PlaneGroupLists.h"

#include <QImage>

#include <filesystem>

using namespace rodozidi;
using namespace rodozidi::test;

namespace {

class OverlayPixels : public ::testing::TestWithParam<EngineKind> {};

INSTANTIATE_TEST_SUITE_P(Engines, OverlayPixels, ::testing::Values(EngineKind::Metal, EngineKind::Legacy), engineName);

// Layer pixels per drawing unit at this resolution (expand 2).
constexpr double kResolution = 1.0;
// With an expand of 2, a drawing unit covers two layer pixels, so a cell of 256 units fills the
// 512 pixels that the P4 test asserts.
constexpr double kPixelsPerUnit = kResolution * 2;

struct Rgb {
    float r, g, b;
};

// The brightest pixel (by the sum of its channels) in a small window about a
// point given in drawing units, wrapped into the layer.
Rgb brightestNear(const Picture& pic, Point units, int radius = 2)
{
    Rgb best { 0, 0, 0 };
    // floor rounds towards minus infinity, so a point at -0.25 units gives -0.5 and then pixel -1,
    // where a plain cast would give 0.
    const int cx = static_cast<int>(std::floor(units.x * kPixelsPerUnit)),
              cy = static_cast<int>(std::floor(units.y * kPixelsPerUnit));
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            // The remainder of a negative number is negative in C++, hence the added side and the
            // second remainder: -10 on a side of 512 becomes 502.
            const int x = ((cx + dx) % pic.side + pic.side) % pic.side;
            const int y = ((cy + dy) % pic.side + pic.side) % pic.side;
            const Rgb c { pic.at(x, y, 0), pic.at(x, y, 1), pic.at(x, y, 2) };
            if (c.r + c.g + c.b > best.r + best.g + best.b)
                best = c;
        }
    return best;
}

// Ratios let partly covered edge pixels pass. The last clause wants green and blue alike, which
// turns amber away: (200, 100, 40) passes the first three tests, but its difference of 60 is not
// below 50.
bool isRed(Rgb c) { return c.r > 90 && c.r > 1.5f * c.g && c.r > 1.5f * c.b && std::abs(c.g - c.b) < 0.25f * c.r; }
bool isBlue(Rgb c) { return c.b > 90 && c.b > 1.5f * c.r && c.b > 1.5f * c.g; }
// The same (200, 100, 40) is amber, as 100 exceeds 1.4 times 40, while pure red fails because its
// green does not exceed its blue.
bool isAmber(Rgb c) { return c.r > 120 && c.g > 1.4f * c.b && c.r > c.g; }
bool isDark(Rgb c) { return c.r < 8 && c.g < 8 && c.b < 8; }

::testing::Message describe(Rgb c)
{
    return ::testing::Message() << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

void writePng(const RGBAImage& image, const std::string& name)
{
    const auto dir = std::filesystem::path(RODOZIDI_TEST_BUNDLE).parent_path() / "screenshots" / "overlays";
    std::filesystem::create_directories(dir);
    // QImage only wraps the pixel memory here, so image has to outlive it; the temporary is saved
    // and gone within this statement.
    QImage(image.pixels.data(), image.width, image.height, image.width * 4, QImage::Format_RGBA8888_Premultiplied)
        .save(QString::fromStdString((dir / (name + ".png")).string()));
}

// Sets flags only, so the caller still has to draw the annotations. Both dim flags are cleared
// too, which means a test that wants dimming must set it after this call.
void showOnly(EngineRig& rig, bool symmetries, bool fundamental)
{
    PaintViewProperties& p = rig.view->properties();
    p.showSymmetries = symmetries;
    p.showFunddamental = fundamental;
    p.dimSymmetries = p.dimFunddamental = false;
}

void selectGroup(EngineRig& rig, int group, std::int64_t designGrid = 0)
{
    SymmetryEngine& sym = rig.sym();
    sym.rosetteMode = group == kGroupRosette;
    sym.designGrid = designGrid;
    // The group is emptied first so that setGroup starts from the same state whichever group was
    // chosen before; the rosette flag and the design grid are in place by then.
    sym.group = kGroupNone;
    sym.setGroup(group);
}

} // namespace

TEST_P(OverlayPixels, P4MarkersSitAtTheirCentres)
{
    EngineRig rig(GetParam(), kResolution);
    ASSERT_TRUE(rig.ok);
    selectGroup(rig, 9);
    showOnly(rig, true, false);
    AnnotationPens pens(*rig.view);
    pens.forceDrawAnnotations();
    const Picture pic = rig.layer(3);
    ASSERT_EQ(pic.side, 512);

    // Points on the edges of each marker, in drawing units.
    for (Point corner : { Point { 0, 0 }, Point { 256, 0 }, Point { 0, 256 }, Point { 256, 256 } })
        for (Point edge : { Point { 5, 5 }, Point { -5, 5 }, Point { 5, -5 }, Point { -5, -5 } }) {
            // The corners lie 512 pixels apart and wrap to the same pixel, so the marker is read
            // across the seam: (0, 0) and (256, 256), each with the edge (-5, -5), both look round
            // pixel (502, 502).
            const Rgb c = brightestNear(pic, corner + edge);
            EXPECT_TRUE(isRed(c)) << "4-fold marker at the corner " << corner.x << "," << corner.y << " edge "
                                  << edge.x << "," << edge.y << ": " << describe(c);
        }
    for (Point edge : { Point { 5, 5 }, Point { -5, 5 }, Point { 5, -5 }, Point { -5, -5 } }) {
        const Rgb c = brightestNear(pic, Point { 128, 128 } + edge);
        EXPECT_TRUE(isBlue(c)) << "4-fold marker at the centre: " << describe(c);
    }
    // The rhombus at [1/2, 0] and its quarter turn at [0, 1/2], each also
    // wrapped to the opposite edge.
    for (Point mid : { Point { 128, 0 }, Point { 128, 256 } })
        for (Point edge : { Point { 5, 2.5 }, Point { -5, 2.5 }, Point { 5, -2.5 }, Point { -5, -2.5 } }) {
            // A radius of 1 gives a window of 3 by 3 pixels, small against the 5 pixels between
            // the probe and the rhombus's long axis.
            const Rgb c = brightestNear(pic, mid + edge, 1);
            EXPECT_TRUE(isAmber(c)) << "2-fold marker at " << mid.x << "," << mid.y << ": " << describe(c);
        }
    for (Point mid : { Point { 0, 128 }, Point { 256, 128 } })
        for (Point edge : { Point { 2.5, 5 }, Point { -2.5, 5 }, Point { 2.5, -5 }, Point { -2.5, -5 } }) {
            const Rgb c = brightestNear(pic, mid + edge, 1);
            EXPECT_TRUE(isAmber(c)) << "2-fold marker at " << mid.x << "," << mid.y << ": " << describe(c);
        }
    // Inside the markers and between them the background shows.
    for (Point empty : { Point { 64, 64 }, Point { 192, 64 }, Point { 64, 192 }, Point { 128, 128 }, Point { 128, 0 },
             Point { 0, 0 }, Point { 128, 40 } })
        EXPECT_TRUE(isDark(brightestNear(pic, empty, 1))) << "at " << empty.x << "," << empty.y;
    // The paint layers stay untouched.
    EXPECT_TRUE(rig.layer(0).empty());
    EXPECT_TRUE(rig.layer(1).empty());
}

TEST_P(OverlayPixels, P1FundamentalRegionRunsAlongTheCellEdges)
{
    EngineRig rig(GetParam(), kResolution);
    ASSERT_TRUE(rig.ok);
    selectGroup(rig, 0);
    showOnly(rig, false, true);
    AnnotationPens pens(*rig.view);
    pens.forceDrawAnnotations();
    const Picture pic = rig.layer(3);
    int edgeHits = 0, edgeSamples = 0;
    // The samples run from 8 to 248 in steps of 16, which makes 16 per edge and 32 in all, and
    // keeps them off the corners.
    for (double t = 8; t < 256; t += 16) {
        for (Point on : { Point { t, 0 }, Point { 0, t } }) {
            // The window wraps at the edge, covering rows 511, 0 and 1 when y is 0, so a line on
            // either side of the seam is found.
            const Rgb c = brightestNear(pic, on, 1);
            ++edgeSamples;
            // Light grey: the three channels alike.
            const bool grey = c.r > 30 && std::abs(c.r - c.g) < 3 && std::abs(c.r - c.b) < 3;
            edgeHits += grey;
            EXPECT_TRUE(grey) << "on the edge at " << on.x << "," << on.y << ": " << describe(c);
        }
        EXPECT_TRUE(isDark(brightestNear(pic, { t, 128 }, 2))) << "inside the cell at " << t;
        EXPECT_TRUE(isDark(brightestNear(pic, { 128, t }, 2))) << "inside the cell at " << t;
    }
    EXPECT_EQ(edgeHits, edgeSamples);
}

TEST_P(OverlayPixels, ForcedRedrawsStartFromAFreshBackground)
{
    EngineRig rig(GetParam(), 0.5);
    ASSERT_TRUE(rig.ok);
    selectGroup(rig, 15);
    showOnly(rig, true, true);
    AnnotationPens pens(*rig.view);
    rig.view->setBackColor(Color { 0.2f, 0.3f, 0.4f, 1 });
    pens.forceDrawAnnotations();
    const RGBAImage once = rig.view->layerImage(3);
    rig.view->setBackColor(Color { 0.2f, 0.3f, 0.4f, 1 });
    // The first of these draws follows a fresh fill, the second follows an overlay. Bytes equal to
    // the first picture show that a forced draw starts from the plain background.
    pens.forceDrawAnnotations();
    pens.forceDrawAnnotations();
    EXPECT_EQ(rig.view->layerImage(3).pixels, once.pixels) << "overlays drawn over overlays would grow brighter";
    // The background colour shows between the overlays.
    const Picture pic = Picture::of(once);
    EXPECT_NEAR(pic.at(60, 200, 2), 0.4f * 255, 2);
}

TEST_P(OverlayPixels, DimmedOverlayIsFaintGrey)
{
    EngineRig rig(GetParam(), kResolution);
    ASSERT_TRUE(rig.ok);
    selectGroup(rig, 9);
    showOnly(rig, true, false);
    rig.view->properties().dimSymmetries = true;
    AnnotationPens pens(*rig.view);
    pens.forceDrawAnnotations();
    const Picture pic = rig.layer(3);
    const Rgb c = brightestNear(pic, { 128 + 5, 128 + 5 });
    EXPECT_GT(c.r, 5) << describe(c);
    // An undimmed marker passes isBlue at this spot, with blue above 90 and over 1.5 times red, so
    // the two would lie more than 30 apart.
    EXPECT_LT(std::abs(c.r - c.b), 3) << "grey, not blue: " << describe(c);
    EXPECT_LT(c.r, 140) << describe(c);
}

TEST_P(OverlayPixels, EveryGroupWritesAPicture)
{
    EngineRig rig(GetParam(), kResolution);
    ASSERT_TRUE(rig.ok);
    // The index is the group number that selectGroup takes, so the order must not change.
    const char* const names[] = { "P1", "P2", "Pm", "Pg", "Cm", "Pmg", "Pmm", "Pgg", "Cmm", "P4", "P4m", "P4g", "P3",
        "P3m1", "P31m", "P6", "P6m" };
    const std::string engine = GetParam() == EngineKind::Metal ? "metal" : "gles";
    AnnotationPens pens(*rig.view);
    for (int g = 0; g <= 16; ++g) {
        selectGroup(rig, g);
        showOnly(rig, true, true);
        pens.forceDrawAnnotations();
        const RGBAImage image = rig.view->layerImage(3);
        ASSERT_TRUE(image.valid());
        const Picture pic = Picture::of(image);
        // Something beyond the background: every group has a fundamental region.
        float brightest = 0;
        for (size_t i = 0; i < pic.v.size(); i += 4)
            brightest = std::max(brightest, pic.v[i] + pic.v[i + 1] + pic.v[i + 2]);
        EXPECT_GT(brightest, 100) << names[g];
        // The engine prefix keeps the two runs from overwriting each other, as in metal_P4.png and
        // gles_P4.png.
        writePng(image, engine + "_" + names[g]);
    }
    // The order and the mirror flag are set before the group is selected. Both overlays are still
    // switched on from the last pass of the loop.
    rig.sym().rosetteN = 6;
    rig.sym().rosetteMir = true;
    selectGroup(rig, kGroupRosette);
    pens.forceDrawAnnotations();
    writePng(rig.view->layerImage(3), engine + "_rosette6m");
}
