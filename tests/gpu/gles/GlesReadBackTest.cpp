// Image read-back of the OpenGL ES engine: regions, sizes, the tile assembly
// and the layer tile, with the state restored afterwards.
#include "GlesViewTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace rodozidi;
using test::GlesViewRig;
using test::kBlue;
using test::kRed;
using test::Rgba;

namespace {

GlesViewState phone(bool iPhone5)
{
    GlesViewState s;
    s.iPhone = true;
    s.iPhone5 = iPhone5;
    return s;
}

} // namespace

// The region and size functions are static and work on a view state and numbers alone, so these
// tests need no context.
TEST(GlesReadBackRegions, FollowTheFramebufferAndTheDevice)
{
    GlesViewState tablet;
    GlesViewState sphere;
    sphere.showSphere = true;
    GlesViewState egg = sphere;
    egg.sphereType = 4;
    struct Case {
        const char* what;
        GlesReadRegion got, expected;
    };
    // Regions are x, y, width, height. On the tablet the solid view takes a square of the shorter
    // side, 1536, and thumbnails a quarter of the size: 2048 / 4 = 512 and 1536 / 4 = 384. The
    // solid thumbnail starts at 768 - 384 / 2 = 576.
    const Case cases[] = {
        { "picture", GlesReadBack::pictureRegion(tablet, 2048, 1536), { 0, 0, 2048, 1536 } },
        { "picture, solid view: the left square", GlesReadBack::pictureRegion(sphere, 2048, 1536), { 0, 0, 1536, 1536 } },
        { "picture, egg shows the plane", GlesReadBack::pictureRegion(egg, 2048, 1536), { 0, 0, 2048, 1536 } },
        { "thumbnail", GlesReadBack::thumbRegion(tablet, 2048, 1536), { 0, 0, 512, 384 } },
        { "thumbnail on a phone", GlesReadBack::thumbRegion(phone(false), 750, 1334), { 0, 100, 666, 666 } },
        { "solid", GlesReadBack::sphereRegion(tablet, 2048, 1536), { 0, 0, 1536, 1536 } },
        { "solid on a phone", GlesReadBack::sphereRegion(phone(false), 750, 1334), { 0, 375, 750, 750 } },
        { "solid on an iPhone5", GlesReadBack::sphereRegion(phone(true), 640, 1136), { 0, 320 + 176, 640, 640 } },
        { "solid thumbnail: centred at (768, 768)", GlesReadBack::thumbSphereRegion(tablet, 2048, 1536), { 576, 576, 384, 384 } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.what;
}

TEST(GlesReadBackRegions, TileSizesFollowTheLattice)
{
    GlesViewState s;
    int w = 0, h = 0;
    GlesReadBack::tileSize(s, 4, w, h);
    EXPECT_EQ(w, 4096);
    s.exporttype = 1;
    s.bas1 = { 256, 0 };
    s.bas2 = { 0, 200 };
    GlesReadBack::tileSize(s, 4, w, h);
    // Type 1 spans twice each basis length times the resolution: 256 * 2 * 4 = 2048 and 200 * 2 *
    // 4 = 1600.
    EXPECT_EQ(w, 2048);
    EXPECT_EQ(h, 1600);
    s.exporttype = 2; // P6m
    s.bas1 = { 256, 0 };
    // 256 * sqrt(3) / 2, the height of the 60 degree lattice. Type 2 covers two double rows:
    // 221.7025 * 4 * 4 = 3547.24, cut to 3547.
    s.bas2 = { 128, 221.70250336881628 };
    GlesReadBack::tileSize(s, 4, w, h);
    EXPECT_EQ(w, 2048);
    EXPECT_EQ(h, 3547);
    // Expanding halves the layer tile in both directions: 1024, and 3547.24 / 2 = 1773.62, cut to
    // 1773. The rosette mode below ignores lattice and expansion and gives a square of 512 * 4.
    s.expand = 1;
    GlesReadBack::layerTileSize(s, 4, w, h);
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 1773);
    s.rosetteMode = true;
    GlesReadBack::layerTileSize(s, 4, w, h);
    EXPECT_EQ(w, 2048);
    EXPECT_EQ(h, 2048);
}

TEST(GlesReadBack, PictureOfATabletFramebufferIsTheCanvasInPoints)
{
    GlesViewRig rig(1, { 1024, 768 }, 2);
    ASSERT_TRUE(rig.ok());
    rig.cornerScene();
    const GlesPicture pic = rig.view->readBack.glToUIImage();
    EXPECT_EQ(pic.width, 2048);
    EXPECT_EQ(pic.height, 1536);
    EXPECT_EQ(pic.scale, 2);
    EXPECT_EQ(pic.pointWidth(), 1024);
    EXPECT_EQ(pic.pointHeight(), 768);
    // It looks like the screen: row 0 on top, the mark top-left, in its colour.
    EXPECT_EQ(test::pictureAt(pic, 5, 5), kBlue);
    EXPECT_EQ(test::pictureAt(pic, 5, 40), kRed);
    // The read-back must match the presented frame byte for byte, row order included.
    EXPECT_EQ(pic.pixels, rig.view->screen.presentedFrame().pixels);

    // The solid view: the left square, 768 x 768 points.
    rig.view->state.showSphere = true;
    rig.view->state.sphereType = 2;
    rig.view->projection.initGeometry();
    // Taken after initGeometry, so it is the view's own scale. The read-back places the ball
    // differently and has to put this value back.
    const double scale = rig.view->sphere.sphereScale;
    const GlesPicture ball = rig.view->readBack.glToUIImage();
    EXPECT_EQ(ball.width, 1536);
    EXPECT_EQ(ball.height, 1536);
    EXPECT_EQ(ball.pointWidth(), 768);
    EXPECT_EQ(rig.view->sphere.sphereScale, scale);
    // Read-back placement: the ball centred in the square, the backdrop in
    // the corners (the far backdrop grey, 0.05).
    EXPECT_EQ(test::pictureAt(ball, 4, 4), (Rgba { 13, 13, 13, 255 }));
    EXPECT_GT(test::pictureAt(ball, 768, 768)[0], 150);
    // Green 0 tells the drawing from the backdrop, whose grey has equal channels.
    EXPECT_EQ(test::pictureAt(ball, 768, 768)[1], 0);
}

TEST(GlesReadBack, ThumbnailsReadTheirCornerAndRestoreTheView)
{
    GlesViewRig rig(1, { 1024, 768 }, 2);
    ASSERT_TRUE(rig.ok());
    rig.squareLattice();
    GlesLayers& L = rig.view->layers;
    // Each layer has its own framebuffer, so the order of these fills doesn't matter. The
    // composite shows the blue of backFBL1 over the red of backFBL3.
    rig.fill(L.backFBL3, 0, 0, 512, 512, kRed);
    rig.fill(L.backFBL1, 0, 0, 64, 64, kBlue);
    const AffineTransform trafo = rig.view->state.globalTrafo;
    const GlesPicture thumb = rig.view->readBack.glToUIImageThumb();
    EXPECT_EQ(thumb.width, 512);
    EXPECT_EQ(thumb.height, 384);
    EXPECT_EQ(thumb.pointWidth(), 256);
    // A quarter of the size: the 64-pixel mark is 16 pixels wide.
    EXPECT_EQ(test::pictureAt(thumb, 8, 8), kBlue);
    EXPECT_EQ(test::pictureAt(thumb, 24, 8), kRed);
    // The pattern repeats after 512 pixels, which is 128 at a quarter of the size.
    EXPECT_EQ(test::pictureAt(thumb, 128 + 8, 8), kBlue);
    EXPECT_EQ(rig.view->state.globalTrafo, trafo);
    // The framebuffer holds the full-size view again.
    EXPECT_EQ(rig.read(rig.view->screen.viewFramebuffer, 40, 40), kBlue);

    rig.view->state.showSphere = true;
    rig.view->state.sphereType = 3;
    rig.view->projection.initGeometry();
    // Deliberately different from the scale the thumbnail uses, so the check below notices if it
    // isn't restored.
    rig.view->sphere.sphereScale = 0.7;
    const GlesPicture ballThumb = rig.view->readBack.glToUIImageThumbSphere();
    EXPECT_EQ(ballThumb.width, 384);
    EXPECT_EQ(ballThumb.height, 384);
    EXPECT_EQ(rig.view->sphere.sphereScale, 0.7);
    // sphereScale 0.2 of 384 points: a ball 307 pixels across in the middle.
    EXPECT_EQ(test::pictureAt(ballThumb, 192, 192)[1], 0); // the drawing, not the grey backdrop
    EXPECT_GT(test::pictureAt(ballThumb, 192, 192)[0], 100);
    const Rgba rim = test::pictureAt(ballThumb, 2, 2);
    // Equal channels in the corner mean backdrop, not the red drawing.
    EXPECT_EQ(rim[0], rim[1]);

    const GlesPicture ball = rig.view->readBack.glToUIImageSphereTransp();
    EXPECT_EQ(ball.width, 1536);
    // Unlike glToUIImage, the transparent variant leaves zeros around the ball instead of the grey
    // 13.
    EXPECT_EQ(test::pictureAt(ball, 3, 3), (Rgba { 0, 0, 0, 0 }));
    EXPECT_EQ(rig.view->sphere.sphereScale, 0.7);
}

TEST(GlesReadBack, ReadingPastTheFramebufferGivesZeros)
{
    // Resolution 0.125 gives layers of 512 / 8 = 64 pixels a side, the size passed to readClipped
    // below.
    GlesViewRig rig(0.125, { 64, 48 }, 1);
    ASSERT_TRUE(rig.ok());
    GlesLayers& L = rig.view->layers;
    rig.fill(L.backFBL2, 0, 0, 64, 64, kRed);
    // Of this 4 x 4 region just columns and rows 62 and 63 exist, so a 2 x 2 corner is red.
    // glReadPixels leaves values outside the framebuffer undefined, which is why the zeros need a
    // test.
    const std::vector<uint8_t> px = GlesReadBack::readClipped(L.backFBL2, 64, 64, { 62, 62, 4, 4 });
    ASSERT_EQ(px.size(), 64u);
    auto at = [&](int x, int y) {
        const uint8_t* p = px.data() + (y * 4 + x) * 4;
        return Rgba { p[0], p[1], p[2], p[3] };
    };
    EXPECT_EQ(at(0, 0), kRed);
    EXPECT_EQ(at(1, 1), kRed);
    EXPECT_EQ(at(2, 0), (Rgba { 0, 0, 0, 0 }));
    EXPECT_EQ(at(0, 3), (Rgba { 0, 0, 0, 0 }));
    // Entirely outside: the result still has its full size, 5 * 5 * 4 = 100 bytes.
    EXPECT_EQ(GlesReadBack::readClipped(L.backFBL2, 64, 64, { -10, -10, 5, 5 }), std::vector<uint8_t>(100, 0));
}

TEST(GlesReadBack, SquareTileIsTheExportFramebuffer)
{
    GlesViewRig rig(1, { 1024, 768 }, 1);
    ASSERT_TRUE(rig.ok());
    rig.squareLattice();
    rig.view->state.exporttype = 1;
    GlesLayers& L = rig.view->layers;
    rig.fill(L.backFBL3, 0, 0, 512, 512, kRed);
    // The mark covers x 10 to 39 and y 20 to 59, so (20, 30) hits it and (20, 70) misses.
    rig.fill(L.backFBL0, 10, 20, 30, 40, kBlue);
    const GlesPicture tile = rig.view->readBack.glToUIImageTile();
    ASSERT_EQ(tile.width, 512);
    ASSERT_EQ(tile.height, 512);
    EXPECT_TRUE(tile.opaque);
    EXPECT_EQ(test::pictureAt(tile, 20, 30), kBlue);
    EXPECT_EQ(test::pictureAt(tile, 20, 70), kRed);
    EXPECT_EQ(test::pictureAt(tile, 500, 500), kRed);
}

TEST(GlesReadBack, HexagonalTileIsAssembledFromItsCopies)
{
    // P6m at resolution 4: 2048 x 3547 pixels from a 2048-pixel framebuffer.
    GlesViewRig rig(4, { 64, 48 }, 1);
    ASSERT_TRUE(rig.ok());
    GlesViewState& s = rig.view->state;
    s.group = 16;
    s.exporttype = 2;
    s.bas1 = { 256, 0 };
    // Times 8 at this resolution the vector is (1024, 1773.6), the offset of the copies checked
    // below.
    s.bas2 = { 128, 221.70250336881628 };
    GlesLayers& L = rig.view->layers;
    rig.fill(L.backFBL3, 0, 0, 2048, 2048, kRed);
    rig.fill(L.backFBL1, 100, 100, 100, 100, kBlue);
    const GlesPicture tile = rig.view->readBack.glToUIImageTile();
    ASSERT_EQ(tile.width, 2048);
    ASSERT_EQ(tile.height, 3547);
    EXPECT_EQ(test::pictureAt(tile, 150, 150), kBlue);
    // The mark shifted by 1024 sideways alone: no lattice vector, so it must stay red.
    EXPECT_EQ(test::pictureAt(tile, 1174, 150), kRed);
    // The rows past the framebuffer come from the copies at (-+1024, 1773.6):
    // the mark again, and nowhere the zeros of the clipped read.
    EXPECT_EQ(test::pictureAt(tile, 1174, 1923), kBlue);
    EXPECT_EQ(test::pictureAt(tile, 150, 1923), kRed);
    // A coarse grid over the 1499 rows below the framebuffer's height. Red and blue add up to 255
    // for either fill colour, while an uncovered pixel gives 0.
    for (int y = 2048; y < tile.height; y += 37)
        for (int x = 0; x < tile.width; x += 41)
            ASSERT_EQ(test::pictureAt(tile, x, y)[0] + test::pictureAt(tile, x, y)[2], 255) << x << "," << y;
}

TEST(GlesReadBack, SqueezedCentredTileIsRecut)
{
    GlesPicture tile;
    tile.width = 200;
    tile.height = 100;
    // Opaque white throughout, so any gap left between the copies would show.
    tile.pixels.assign(200 * 100 * 4, 255);
    for (double squeeze : { 0.5, -0.5, 1.0 }) {
        const GlesPicture cut = GlesReadBack::recutSqueezedTile(tile, squeeze);
        // For 0.5, c2 = 2 and w = 100 / 3 * 2.828 = 94.3, giving 94 x 189; for -0.5 the two sides
        // swap. For 1.0, c2 = 4 gives 57 x 226.
        const double c2 = std::pow(2.0, 2 * squeeze);
        const double w = 100 / (1 + c2) * std::sqrt(8.0);
        EXPECT_EQ(cut.width, std::lround(w)) << squeeze;
        EXPECT_EQ(cut.height, std::lround(w * c2)) << squeeze;
        // The 25 copies cover the middle.
        EXPECT_EQ(test::pictureAt(cut, cut.width / 2, cut.height / 2), (Rgba { 255, 255, 255, 255 })) << squeeze;
    }
}

TEST(GlesReadBack, LayerTileOfAnEvenHexagonalHeightRepeatsItsLowerHalf)
{
    GlesViewRig rig(1, { 64, 48 }, 1);
    ASSERT_TRUE(rig.ok());
    GlesViewState& s = rig.view->state;
    s.group = 15;
    s.exporttype = 2;
    s.bas1 = { 256, 0 };
    s.bas2 = { 128, 221.70250336881628 };
    GlesLayers& L = rig.view->layers;
    rig.fill(L.backFBL2, 0, 0, 512, 512, kRed);
    rig.fill(L.backFBL2, 30, 40, 20, 10, kBlue);
    // The number picks the layer framebuffer, here backFBL2. That layer has 512 rows and the tile
    // needs more, so the rest is filled from its lower part, shifted sideways.
    const GlesPicture t = rig.view->readBack.glToUIImageTileLayer(2);
    // w = 512, h = 886 (even) loses its last row.
    ASSERT_EQ(t.width, 512);
    ASSERT_EQ(t.height, 885);
    EXPECT_EQ(t.orientation, GlesPicture::kOrientationUpMirrored);
    EXPECT_EQ(t.scale, 1);
    EXPECT_EQ(test::pictureAt(t, 35, 45), kBlue);
    // Half the pixels on: row 442 and a half, that is 442 rows and 256 columns.
    EXPECT_EQ(test::pictureAt(t, 35 + 256, 45 + 442), kBlue);
    // The repeat is shifted by 256 columns, so the same column half a tile further on must not
    // show the mark.
    EXPECT_EQ(test::pictureAt(t, 35, 45 + 442), kRed);
    // Every row past the layer's 512 is covered by the repeat.
    for (int y = 512; y < t.height; ++y)
        ASSERT_EQ(test::pictureAt(t, 5, y)[3], 255) << y;
    // Another layer number reads nothing (not whatever is bound).
    test::LogCapture log;
    // An unknown number gives an empty picture and one log line. The capture has to exist before
    // the call to catch it.
    EXPECT_TRUE(rig.view->readBack.glToUIImageTileLayer(7).empty());
    EXPECT_EQ(log.count("no layer 7"), 1);
}

TEST(GlesReadBack, LayerTileAtResolutionEightHasScaleTwoUnlessBigscreen)
{
    GlesViewState s;
    s.exporttype = 1;
    EXPECT_EQ(GlesReadBack::layerTileFromBytes(std::vector<uint8_t>(16, 0), 2, 2, s, 8).scale, 2);
    s.bigscreen = true;
    EXPECT_EQ(GlesReadBack::layerTileFromBytes(std::vector<uint8_t>(16, 0), 2, 2, s, 8).scale, 1);
    // Back to false, so the last check differs from the first in the resolution alone.
    s.bigscreen = false;
    EXPECT_EQ(GlesReadBack::layerTileFromBytes(std::vector<uint8_t>(16, 0), 2, 2, s, 4).scale, 1);
}
