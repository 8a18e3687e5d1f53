// The layout arithmetic both engines share: cell quads and filter ids, row
// shifts, stretch, markers, the view fit, export tiles, sizes and crops.
#include "gpu/ScreenLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace rodozidi::layout {
namespace {

constexpr double kPi = 3.14159265358979323846;

// The filter id depends on the parity of the cell's two indices: even-even 2, odd-even 3, even-odd
// 5, odd-odd 4.
TEST(ScreenLayout, SquareLatticeCellsAndTheirFilterIds)
{
    const Point bas1 { 256, 0 }, bas2 { 0, 256 };
    struct Case {
        int u, v;
        uint32_t filter;
    };
    // Negative indices count by parity like positive ones: (-1, -1) gives 4 as (1, 1) does, and
    // (2, -2) gives 2 as the origin does.
    const Case cases[] = { { 0, 0, 2 }, { 1, 0, 3 }, { 0, 1, 5 }, { 1, 1, 4 }, { -1, 0, 3 }, { -1, -1, 4 }, { 2, -2, 2 } };
    for (const Case& c : cases) {
        const Point p { c.u * bas1.x + c.v * bas2.x, c.u * bas1.y + c.v * bas2.y };
        const TileQuad q = cellQuad(p, { double(c.u), double(c.v) }, AffineTransform::identity(), 2.0, 9);
        EXPECT_EQ(q.filter, c.filter) << c.u << "," << c.v;
        EXPECT_EQ(q.ff, 1.0f);
        EXPECT_EQ(q.shift, 0.0f);
    }
    const TileQuad origin = cellQuad({ 0, 0 }, { 0, 0 }, AffineTransform::identity(), 2.0, 9);
    // Expand 2 makes the cell 512 / 2 = 256 points wide. On a 1024 x 768 screen its far corner is
    // (256 - 512) / 512 = -0.5 and (256 - 384) / 384 = -1/3. Corners are stored as x, y pairs in
    // the order (0, 0), (1, 0), (0, 1), (1, 1).
    const Quad expected = { -1, -1, -0.5f, -1, -1, static_cast<float>(-1.0 / 3.0), -0.5f, static_cast<float>(-1.0 / 3.0) };
    for (size_t i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(origin.corners[i], expected[i]) << i;
}

TEST(ScreenLayout, ParityIndexRoundsHalfAwayFromZero)
{
    // The even offset 300 keeps the parity and makes indices down to -300 non-negative.
    EXPECT_EQ(cellParityIndex(0), 300);
    EXPECT_EQ(cellParityIndex(0.5), 301);
    EXPECT_EQ(cellParityIndex(-0.5), 300); // 299.5 rounds to 300
    // Below -300 the sum turns negative and its magnitude is used: -301 gives 1, and -302.6 gives
    // -2.6, rounded to -3 and then 3. Rounding before adding 300 would give 299 for the -0.5
    // above.
    EXPECT_EQ(cellParityIndex(-301), 1);
    EXPECT_EQ(cellParityIndex(-302.6), 3);
}

TEST(ScreenLayout, RowShiftsAndStretchByGroup)
{
    struct Case {
        int group;
        float shiftForRowOne;
        float ff;
    };
    // Group 12 shifts its rows the opposite way from 13 to 16, by the same amount. Their stretch
    // 1.1547005 is 2 / sqrt(3); the other groups tested keep shift 0 and stretch 1.
    const Case cases[] = {
        { 12, -150.5f, 1.1547005f }, { 13, 150.5f, 1.1547005f }, { 14, 150.5f, 1.1547005f },
        { 15, 150.5f, 1.1547005f }, { 16, 150.5f, 1.1547005f }, { 8, 0.0f, 1.0f }, { 9, 0.0f, 1.0f },
        { 0, 0.0f, 1.0f }, { 20, 0.0f, 1.0f },
    };
    for (const Case& c : cases) {
        const TileQuad q = cellQuad({ 128, 221.7 }, { 0, 1 }, AffineTransform::identity(), 2.0, c.group);
        // Exact comparison on purpose: both values must be these very floats, not merely close to
        // them.
        EXPECT_EQ(q.shift, c.shiftForRowOne) << c.group;
        EXPECT_EQ(q.ff, c.ff) << c.group;
    }
    EXPECT_EQ(screenStretch(12), 1.1547005f);
}

TEST(ScreenLayout, LayoutFollowsTheCellListAndARosetteBorrowsTheFirstIndex)
{
    const std::vector<Point> cells = { { 0, 0 }, { 256, 0 }, { 0, 256 } };
    const std::vector<Point> index = { { 0, 0 }, { 1, 0 }, { 0, 1 } };
    // Quads come out in the order of the cells, so quads[1] is the cell with index (1, 0).
    const auto quads = layoutQuads(cells, index, AffineTransform::identity(), 2.0, 9);
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[1].filter, 3u);
    EXPECT_EQ(quads[2].filter, 5u);

    // A rosette: one translate (-256, -256), expand 1, the stale index list.
    const auto rosette = layoutQuads({ { -256, -256 } }, { { 1, 1 }, { 2, 2 } }, AffineTransform::identity(), 1.0, 20);
    // The cells decide how many quads there are; the second index entry is left over and has no
    // effect.
    ASSERT_EQ(rosette.size(), 1u);
    // The first index (1, 1) is odd-odd, hence 4.
    EXPECT_EQ(rosette[0].filter, 4u);
    // Expand 1 gives a side of 512, so the square runs from -256 to 256. In clip space that is
    // -1.5 to -0.5 across, and the top comes to -128 / 384 = -1/3.
    EXPECT_FLOAT_EQ(rosette[0].corners[0], static_cast<float>((-256.0 - 512) / 512));
    EXPECT_FLOAT_EQ(rosette[0].corners[6], static_cast<float>((256.0 - 512) / 512));
    EXPECT_FLOAT_EQ(rosette[0].corners[7], static_cast<float>((256.0 - 384) / 384));
    // With an empty index list the cell counts as (0, 0) and gets filter 2; nothing is read from
    // the list.
    EXPECT_EQ(layoutQuads({ { 0, 0 } }, {}, AffineTransform::identity(), 1.0, 20)[0].filter, 2u);
}

TEST(ScreenLayout, CornersGoThroughTheViewTransform)
{
    const AffineTransform g = AffineTransform::makeRotation(0.3).concat(AffineTransform::makeTranslation(100, 50));
    const TileQuad q = cellQuad({ 10, 20 }, { 0, 0 }, g, 2.0, 9);
    // The cell side is added in pattern coordinates, before the transform, so the side turns with
    // the view. Adding 256 after the transform would leave the cell upright.
    const Point d = g.apply(Point { 10 + 256, 20 + 256 });
    // The transformed coordinate is narrowed to float before the clip arithmetic in double, and
    // the expected value repeats that order of rounding.
    EXPECT_FLOAT_EQ(q.corners[6], static_cast<float>((static_cast<float>(d.x) - 512.0) / 512.0));
    EXPECT_FLOAT_EQ(q.corners[7], static_cast<float>((static_cast<float>(d.y) - 384.0) / 384.0));
}

TEST(ScreenLayout, ExportTiles)
{
    // An export tile is a single quad over the whole target. Hexagonal groups differ from the
    // others in filter and stretch; the shift is 1 for both.
    const TileQuad hex = exportTile(16);
    EXPECT_EQ(hex.filter, 6u);
    EXPECT_EQ(hex.ff, 0.57735026f);
    EXPECT_EQ(hex.shift, 1.0f);
    const TileQuad square = exportTile(9);
    EXPECT_EQ(square.filter, 1u);
    EXPECT_EQ(square.ff, 1.0f);
    EXPECT_EQ(square.shift, 1.0f);
    EXPECT_EQ(square.corners, (Quad { -1, -1, 1, -1, -1, 1, 1, 1 }));
    // 0.1547005 is 2 / sqrt(3) - 1, the part by which the hexagonal screen stretch exceeds 1.
    EXPECT_NEAR(hexTileTop(), 0.1547005f, 1e-6f);
}

TEST(ScreenLayout, ReliefDepthIsSentAsOneMinusDepth)
{
    // The arguments run emboss, sensitivity, depth, source, phong, x, y. The depth 0.25 arrives as
    // 1 - 0.25 = 0.75, while the sensitivity passes unchanged.
    const Relief r = reliefFromEngine(true, 0.5, 0.25, 1.0, 0.2, -0.7, 0.7);
    EXPECT_TRUE(r.emboss);
    EXPECT_EQ(r.depth, 0.75f);
    EXPECT_EQ(r.sensitivity, 0.5f);
}

TEST(ScreenLayout, MarkerQuadAngleAndRadius)
{
    // (512, 384) is the middle of the 1024 x 768 screen and so clip (0, 0), which leaves the
    // marker's half size of 0.3 in every corner.
    const Quad q = markerQuad({ 512, 384 }, 1.0, AffineTransform::identity());
    EXPECT_EQ(q, (Quad { -0.3f, -0.3f, 0.3f, -0.3f, -0.3f, 0.3f, 0.3f, 0.3f }));
    // The point is divided by the pattern scale before the view transform.
    const Quad scaled = markerQuad({ 1024, 768 }, 2.0, AffineTransform::identity());
    // 1024 / 2 and 768 / 2 give the same middle as before. Without the division the centre would
    // sit at clip 1 and this corner at 0.7.
    EXPECT_FLOAT_EQ(scaled[0], -0.3f);
    const AffineTransform turned = AffineTransform::makeRotation(0.5);
    // The view's rotation is read from the matrix as atan2(c, a) and narrowed to float before it
    // is added; the expected value follows the same steps.
    EXPECT_FLOAT_EQ(markerAngle(0.25, turned), static_cast<float>(0.25 + static_cast<double>(static_cast<float>(std::atan2(turned.c, turned.a)))));
    EXPECT_FLOAT_EQ(markerAngle(0.25, AffineTransform::identity()), 0.25f);
    EXPECT_EQ(markerRadius(2), 0.5f);
    EXPECT_EQ(markerRadius(1), 1.0f);
    // Zero gives the same radius as 1.
    EXPECT_EQ(markerRadius(0), 1.0f);
}

TEST(ScreenLayout, SecondaryLocalSymmetryCentre)
{
    const Point a = secondaryCentre({ 300, 200 }, 100, 0.0);
    EXPECT_DOUBLE_EQ(a.x, 400);
    EXPECT_DOUBLE_EQ(a.y, 200);
    // A quarter turn takes y from 200 to 100: angles are measured with y pointing down, so the
    // sine is subtracted.
    const Point b = secondaryCentre({ 300, 200 }, 100, kPi / 2);
    // The cosine of this pi / 2 is not exactly zero, and the radius of 100 multiplies what
    // remains.
    EXPECT_NEAR(b.x, 300, 1e-4);
    EXPECT_DOUBLE_EQ(b.y, 100);
}

TEST(ScreenLayout, MetalViewFitsThePaintViewHeight)
{
    // The correction is 768 / height, so 576 gives 4/3; the view transform below uses the inverse,
    // 576 / 768 = 0.75.
    EXPECT_EQ(correcturescale(576), 1.3333334f);
    EXPECT_EQ(correcturescale(768), 1.0f);
    const AffineTransform t = metalViewTransform(576);
    EXPECT_DOUBLE_EQ(t.a, 0.75);
    EXPECT_DOUBLE_EQ(t.d, 0.75);
    // The offsets are half of what scaling takes away: (768 - 1024) / 2 = -128 and (576 - 768) / 2
    // = -96.
    EXPECT_DOUBLE_EQ(t.tx, -128);
    EXPECT_DOUBLE_EQ(t.ty, -96);
    // Scale first, then the translation.
    const Point corner = t.apply(Point { 1024, 768 });
    // This order gives 768 - 128 = 640; translating first would give (1024 - 128) * 0.75 = 672.
    EXPECT_DOUBLE_EQ(corner.x, 1024 * 0.75 - 128);
}

TEST(ScreenLayout, ExportCropsInStoredPixels)
{
    struct Case {
        CropRect crop;
        int w, h;
        PixelRect rows;
    };
    // The phone crop is 0.85 of the height, 3072 * 0.85 = 2611.2, and 9/16 of that wide, 1468.8.
    // Neither is a whole pixel, so cropRows has to widen it.
    const CropRect phone = fullImageCrop(true, 3072);
    EXPECT_DOUBLE_EQ(phone.width, 1468.8);
    EXPECT_DOUBLE_EQ(phone.height, 2611.2);
    // The last row shows the flip between crop and stored rows: y 20 with height 40 out of 100
    // rows starts at 100 - 20 - 40 = 40. A crop of full height starts at 0 either way.
    const Case cases[] = {
        // The phone picture: widened to whole pixels, the bottom rows kept.
        { phone, 4096, 3072, { 0, 3072 - 2612, 1469, 2612 } },
        { fullImageThumbCrop(true, 384), 512, 384, { 0, 384 - 216, 216, 216 } },
        { specialThumbCrop(true, 384), 512, 384, { 0, 0, 384, 384 } },
        { specialThumbCrop(false, 384), 512, 384, { 0, 0, 512, 384 } },
        { specialImageCrop(), 4096, 3072, { 0, 0, 3072, 3072 } },
        { fullImageCrop(false, 3072), 4096, 3072, { 0, 0, 4096, 3072 } },
        { { 10, 20, 30, 40 }, 100, 100, { 10, 40, 30, 40 } },
    };
    for (const Case& c : cases) {
        const PixelRect r = cropRows(c.crop, c.w, c.h);
        EXPECT_EQ(r.x, c.rows.x);
        EXPECT_EQ(r.y, c.rows.y);
        EXPECT_EQ(r.width, c.rows.width);
        EXPECT_EQ(r.height, c.rows.height);
    }
}

TEST(ScreenLayout, TileExportSizes)
{
    struct Case {
        int type;
        Point bas1, bas2;
        bool rosette;
        double expand;
        PixelSize tile, layer;
    };
    // The second hexagonal basis vector: 256 long and 60 degrees from the first, so its height is
    // 256 * sqrt(3) / 2.
    const Point hex2 { 128, 221.70250336881628 };
    const Case cases[] = {
        { 1, { 256, 0 }, { 0, 256 }, false, 2.0, { 2048, 2048 }, { 2048, 2048 } },
        { 2, { 256, 0 }, hex2, false, 2.0, { 2048, 3547 }, { 2048, 3547 } },
        { 1, { 512, 0 }, { 0, 128 }, false, 1.0, { 4096, 1024 }, { 2048, 512 } },
        { 1, { 256, 0 }, { 0, 256 }, true, 1.0, { 2048, 2048 }, { 2048, 2048 } },
        { 0, { 256, 0 }, { 0, 256 }, false, 2.0, { 4096, 4096 }, { 4096, 4096 } },
    };
    for (const Case& c : cases) {
        // For type 1 each side is the basis length times the scale 4 times 2: 512 and 128 give
        // 4096 and 1024. For type 2 the height doubles again, 221.7025 * 4 * 4 = 3547.24, which
        // becomes 3547.
        const PixelSize t = exportTileSize(c.type, c.bas1, c.bas2, 4.0, c.rosette);
        EXPECT_EQ(t.width, c.tile.width);
        EXPECT_EQ(t.height, c.tile.height);
        // The layer size also depends on expand: at 2 it equals the tile, at 1 it is half, 2048 x
        // 512 for the 4096 x 1024 tile. The rosette row has expand 1 too but keeps the full size.
        const PixelSize l = exportLayerTileSize(c.type, c.bas1, c.bas2, 4.0, c.rosette, c.expand);
        EXPECT_EQ(l.width, c.layer.width);
        EXPECT_EQ(l.height, c.layer.height);
    }
}

} // namespace
// Every pixel whose centre a tile maps into a texture box (widened by the
// margin) lies in the tile's damage; a box beside the tile gives none.
TEST(ScreenLayout, TileDamageHoldsEveryPixelThatReadsTheBox)
{
    struct Case {
        std::array<float, 8> corners; // clip (x, y) of (0, 0), (1, 0), (0, 1), (1, 1)
        UVBox box;
        double margin;
    };
    const Case cases[] = {
        { { -0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f }, { 0.2, 0.3, 0.25, 0.31 }, 0.0 },
        // Turned and sheared, the box at an edge of the texture.
        { { -0.9f, -0.2f, 0.3f, -0.8f, -0.4f, 0.7f, 0.8f, 0.1f }, { 0.0, 0.9, 0.05, 1.0 }, 0.01 },
        // Mirrored and far larger than the target.
        { { 3.0f, -3.0f, -3.0f, -3.0f, 3.0f, 3.0f, -3.0f, 3.0f }, { 0.45, 0.48, 0.46, 0.5 }, 0.002 },
        // Small: many texels to a pixel.
        { { 0.1f, 0.1f, 0.3f, 0.1f, 0.1f, 0.3f, 0.3f, 0.3f }, { 0.6, 0.6, 0.7, 0.62 }, 0.05 },
    };
    // Small enough to test every pixel of the target by brute force for each case.
    const int w = 160, h = 120;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "box " << c.box.u0 << ", " << c.box.v0);
        std::array<std::array<float, 4>, 4> corners;
        // Depth 0 and w 1 for all corners, so there is no perspective and the map from texture to
        // pixels is affine.
        for (size_t k = 0; k < 4; ++k) corners[k] = { c.corners[2 * k], c.corners[2 * k + 1], 0, 1 };
        const TileMap tile = tileMap({ corners[0].data(), corners[1].data(), corners[2].data(), corners[3].data() }, w, h);
        // The inverse below holds for an affine map only, so the case stops here otherwise.
        ASSERT_TRUE(tile.affine);
        const PixelRect r = tileDamage(tile, c.box, c.margin);
        // Its sign follows the tile's orientation. Dividing by the signed value keeps u and v
        // right for the mirrored tile as well.
        const double det = tile.du.x * tile.dv.y - tile.du.y * tile.dv.x;
        int reading = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // The half steps to the pixel's centre, the point where a fragment is sampled.
                const double px = x + 0.5 - tile.origin.x, py = y + 0.5 - tile.origin.y;
                // Solves p = u * du + v * dv for u and v by Cramer's rule, independently of how
                // tileDamage works.
                const double u = (px * tile.dv.y - py * tile.dv.x) / det, v = (tile.du.x * py - tile.du.y * px) / det;
                // Checked apart from the box, because a box at the texture's edge reaches beyond
                // the tile once the margin is added: 1.0 + 0.01 in the second case.
                const bool inTile = u >= 0 && u <= 1 && v >= 0 && v <= 1;
                const bool inBox = u >= c.box.u0 - c.margin && u <= c.box.u1 + c.margin && v >= c.box.v0 - c.margin
                    && v <= c.box.v1 + c.margin;
                if (!inTile || !inBox) continue;
                ++reading;
                // Only one direction is tested: the damage may be larger than needed but must not
                // miss a reading pixel. Its right and top ends are exclusive.
                ASSERT_TRUE(x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height)
                    << "pixel " << x << ", " << y << " is outside " << r.x << ", " << r.y << " " << r.width << " x " << r.height;
            }
        // Without this a case whose box meets no pixel would pass while testing nothing.
        EXPECT_GT(reading, 0);
        // The box starts at u = 1.2, and even the widest margin here, 0.05, brings it only to
        // 1.15, still outside the tile.
        const PixelRect beside = tileDamage(tile, { 1.2, 0.2, 1.3, 0.3 }, c.margin);
        // An empty result is one with either side zero or negative, so code that uses the damage
        // has to test both.
        EXPECT_TRUE(beside.width <= 0 || beside.height <= 0);
    }
}

TEST(ScreenLayout, ReliefWrapStepsAreTheLatticeNeighbours)
{
    for (const bool hex : { false, true }) {
        const std::vector<Point> steps = wrapSteps(hex);
        ASSERT_EQ(steps.size(), 9u);
        // The tolerance of 1e-9 below is tighter than the gap of about 3.8e-9 between 0.8660254
        // and sqrt(3) / 2, so wrapSteps has to use this shortened constant too.
        const Point up = hex ? Point { 0.5, 0.8660254 } : Point { 0, 1 };
        // Six of the nine steps are looked up, wherever they stand in the list. On the hexagonal
        // lattice up + (-1, 0) is (-0.5, 0.8660254), the other neighbour in the row above; on the
        // square one it is the diagonal (-1, 1).
        for (const Point want : { Point { 0, 0 }, Point { 1, 0 }, Point { -1, 0 }, up, up * -1, up + Point { -1, 0 } })
            EXPECT_NE(std::find_if(steps.begin(), steps.end(),
                          [&](Point s) { return std::abs(s.x - want.x) < 1e-9 && std::abs(s.y - want.y) < 1e-9; }),
                steps.end())
                << want.x << ", " << want.y;
    }
}

} // namespace rodozidi::layout
