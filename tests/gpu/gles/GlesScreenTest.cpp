// Composition, presentation, the tiled screen pass, markers and the egg
// fallback of the OpenGL ES engine, on pixels.
#include "GlesViewTestUtil.h"

#include <gtest/gtest.h>

using namespace rodozidi;
using test::GlesViewRig;
using test::kBlue;
using test::kClear;
using test::kGreen;
using test::kRed;
using test::Rgba;

// The fills narrow from 64 to 16 pixels on the way from layer 3 to layer 0, so each vertical strip
// has a different topmost layer and a wrong stacking order changes at least one reading.
TEST(GlesScreen, LayerZeroLiesOnTopAndTheBackPictureAtTheBottom)
{
    GlesViewRig rig(0.125, { 64, 48 }, 1); // 64 x 64 layers
    ASSERT_TRUE(rig.ok());
    GlesLayers& L = rig.view->layers;
    rig.fill(L.backFBL3, 0, 0, 64, 64, kRed);
    rig.fill(L.backFBL2, 0, 0, 48, 64, kGreen);
    rig.fill(L.backFBL1, 0, 0, 32, 64, kBlue);
    rig.fill(L.backFBL0, 0, 0, 16, 64, { 128, 128, 128, 255 });
    // fill clears under a scissor instead of blending, so kClear really erases rows 32 to 63. The
    // readings at y = 40 therefore look through layer 0, while the one at y = 8 still meets its
    // grey.
    rig.fill(L.backFBL0, 0, 32, 64, 32, kClear); // upper half of layer 0 transparent
    // A half-transparent white over layer 1's blue in one spot.
    rig.fill(L.backFBL0, 20, 10, 4, 4, { 128, 128, 128, 128 });
    rig.view->screen.flushToBuffer();
    const GLuint C = L.backFBLBuffer;
    EXPECT_EQ(rig.read(C, 8, 8), (Rgba { 128, 128, 128, 255 }));
    EXPECT_EQ(rig.read(C, 8, 40), kBlue);
    EXPECT_EQ(rig.read(C, 40, 40), kGreen);
    EXPECT_EQ(rig.read(C, 56, 40), kRed);
    const Rgba over = rig.read(C, 21, 11);
    // Layer colours are premultiplied, so the patch adds its 128 unscaled: red becomes 128 + 0 and
    // blue 128 + 127. The tolerance of 1 leaves room for rounding in the blend.
    EXPECT_NEAR(over[0], 128, 1);
    EXPECT_NEAR(over[2], 255, 1); // 128 + 255 * (1 - 0.5)
    EXPECT_EQ(over[3], 255);
}

TEST(GlesScreen, HyperbolicViewSamplesTheCompositeWithoutMipmaps)
{
    GlesViewRig rig(0.125, { 64, 48 }, 1);
    ASSERT_TRUE(rig.ok());
    // The query answers for whichever texture is bound, so the composite is bound first and
    // unbound again before the next layout draws.
    auto minFilter = [&] {
        GLint f = 0;
        glBindTexture(GL_TEXTURE_2D, rig.view->layers.spriteTextureLBuffer);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &f);
        glBindTexture(GL_TEXTURE_2D, 0);
        return f;
    };
    rig.view->screen.flushToBuffer();
    EXPECT_EQ(minFilter(), GL_LINEAR_MIPMAP_LINEAR);
    // Switching there and back checks that the filter follows the flag both ways; a nearest filter
    // left behind would keep later plane views from using the mipmaps.
    rig.view->state.showHyperbolic = true;
    rig.view->layout.weakRelayout();
    EXPECT_EQ(minFilter(), GL_NEAREST);
    rig.view->state.showHyperbolic = false;
    rig.view->layout.weakRelayout();
    EXPECT_EQ(minFilter(), GL_LINEAR_MIPMAP_LINEAR);
}

TEST(GlesScreen, LayoutRebuildsTheFramebufferAndErasesOnlyOnce)
{
    GlesViewRig rig(0.125, { 1024, 768 }, 2);
    ASSERT_TRUE(rig.ok());
    GlesScreen& screen = rig.view->screen;
    EXPECT_EQ(screen.backingWidth, 2048);
    EXPECT_EQ(screen.backingHeight, 1536);
    int erases = 0;
    // The counter takes the place of the erase hook. needsErase is set once and two layouts
    // follow, so a count of 1 means the first request was used up and not repeated.
    screen.erase = [&] { ++erases; };
    screen.needsErase = true;
    // Size and scale change together: the backing must become 768 x 1 by 1024 x 1, which neither
    // the old 2048 x 1536 nor the old scale of 2 (1536 x 2048) would satisfy.
    screen.setViewSize({ 768, 1024 }, 1); // turned to portrait
    screen.layoutSubviews();
    EXPECT_EQ(screen.backingWidth, 768);
    EXPECT_EQ(screen.backingHeight, 1024);
    EXPECT_NE(screen.viewFramebuffer, 0u);
    screen.layoutSubviews();
    EXPECT_EQ(erases, 1);
    EXPECT_TRUE(screen.presentFramebuffer());
    EXPECT_EQ(screen.presentedFrame().width, 768);
}

TEST(GlesScreen, PresentingWithoutAContextAnswersNo)
{
    GlesViewRig rig(0.125, { 64, 48 }, 1);
    ASSERT_TRUE(rig.ok());
    test::LogCapture log;
    // ok() also demands a current context, so the rig has to be checked before the context is
    // invalidated.
    rig.context->invalidate();
    EXPECT_FALSE(rig.view->screen.presentFramebuffer());
    rig.view->relayout(); // draws nothing, never crashes
    EXPECT_EQ(rig.view->screen.presentCount(), 0);
}

TEST(GlesScreen, PlaneViewRepeatsTheLayerOverTheCanvas)
{
    // Resolution 1 and two pixels per point: one layer texel per screen pixel.
    GlesViewRig rig(1, { 1024, 768 }, 2);
    ASSERT_TRUE(rig.ok());
    rig.cornerScene();
    rig.view->relayout();
    ASSERT_EQ(rig.view->screen.presentCount(), 1);
    const GlesPicture& frame = rig.view->screen.presentedFrame();
    ASSERT_EQ(frame.width, 2048);
    ASSERT_EQ(frame.height, 1536);
    // Row 0 is the canvas's top; every cell of 256 points shows the layer.
    for (int cx = 0; cx < 4; ++cx)
        for (int cy = 0; cy < 3; ++cy) {
            // The blue corner is 64 wide and 32 high. (10, 10) falls inside it, (10, 40) lies past
            // its height and (100, 10) past its width, so a flipped or transposed tile fails too.
            // A cell is 256 points x 2 = 512 pixels, which gives 4 columns and 3 rows.
            EXPECT_EQ(test::pictureAt(frame, cx * 512 + 10, cy * 512 + 10), kBlue) << cx << "," << cy;
            EXPECT_EQ(test::pictureAt(frame, cx * 512 + 10, cy * 512 + 40), kRed) << cx << "," << cy;
            EXPECT_EQ(test::pictureAt(frame, cx * 512 + 100, cy * 512 + 10), kRed) << cx << "," << cy;
        }
}

TEST(GlesScreen, ScreenClearIsTheBackgroundPulledTowardsGrey)
{
    GlesViewRig rig(0.125, { 64, 48 }, 1);
    ASSERT_TRUE(rig.ok());
    rig.view->state.bred = 1;
    rig.view->state.bgreen = 0;
    rig.view->state.bblue = 0.5f;
    rig.view->relayout(); // no cells
    // The expected bytes fit 0.1 + 0.8 x channel: 1 gives 0.9 or 230, 0 gives 0.1 or 26, and 0.5
    // stays at 128. With no shift points there are no tiles to cover the clear.
    EXPECT_EQ(test::pictureAt(rig.view->screen.presentedFrame(), 5, 5), (Rgba { 230, 26, 128, 255 }));
}

TEST(GlesScreen, SecondLayoutWhileOneRunsDrawsNothing)
{
    GlesViewRig rig(0.125, { 64, 48 }, 1);
    ASSERT_TRUE(rig.ok());
    GlesScreenLayout& layout = rig.view->layout;
    // Setting the lock by hand imitates a layout already in progress. The call below must leave it
    // set, since releasing it would open the door to a further layout while the outer one still
    // runs.
    layout.lockRelayout = true;
    rig.view->state.bred = 0;
    rig.view->layout.weakRelayout();
    EXPECT_TRUE(layout.lockRelayout);
    EXPECT_FALSE(layout.blockSphere);
    layout.lockRelayout = false;
    rig.view->layout.weakRelayout();
    // A layout that was let in has to end unlocked, or later calls would be turned away like the
    // one above.
    EXPECT_FALSE(layout.lockRelayout);
}

TEST(GlesScreen, MarkersAreDrawnOverThePlaneView)
{
    GlesViewRig rig(0.125, { 1024, 768 }, 1);
    ASSERT_TRUE(rig.ok());
    GlesViewState& s = rig.view->state;
    s.bred = s.bgreen = s.bblue = 0;
    s.geomode = true;
    s.nibble1 = { 200, 300 };
    s.nibble2 = { 800, 500 };
    rig.view->relayout();
    const GlesPicture& f = rig.view->screen.presentedFrame();
    EXPECT_EQ(test::pictureAt(f, 200, 300), (Rgba { 255, 255, 255, 255 }));
    EXPECT_EQ(test::pictureAt(f, 800, 500), (Rgba { 255, 255, 255, 255 }));
    // This point is the midpoint of the two markers, (200 + 800) / 2 and (300 + 500) / 2, so it
    // also shows that no line joins them. Its 26 is the black background after the pull towards
    // grey.
    EXPECT_EQ(test::pictureAt(f, 500, 400), (Rgba { 26, 26, 26, 255 }));
    // Local symmetry: the secondary centre sits R to the right for angle 0.
    s.geomode = false;
    s.localSymMode = true;
    s.localSymEdit = true;
    s.nibble3 = { 300, 300 };
    s.localSymN = 3;
    s.localSymSubN = 3;
    s.localSymSubR = 100;
    rig.view->relayout();
    // nibble4 is an output of the layout: nibble3 plus the radius, 300 + 100 = 400 across and 300
    // unchanged. localSymPosSub has to be kept equal to it.
    EXPECT_EQ(s.nibble4, (Point { 400, 300 }));
    EXPECT_EQ(s.localSymPosSub, s.nibble4);
    EXPECT_EQ(test::pictureAt(rig.view->screen.presentedFrame(), 400, 300), (Rgba { 255, 255, 255, 255 }));
    // Blocked: no local-symmetry markers.
    s.fullBlock = true;
    rig.view->relayout();
    EXPECT_EQ(test::pictureAt(rig.view->screen.presentedFrame(), 300, 300), (Rgba { 26, 26, 26, 255 }));
}

TEST(GlesScreen, EggDocumentShowsThePlaneViewWithALogLine)
{
    GlesViewRig rig(0.125, { 1024, 768 }, 1);
    ASSERT_TRUE(rig.ok());
    test::LogCapture log;
    GlesViewState& s = rig.view->state;
    s.bred = 0;
    s.bgreen = 1;
    s.bblue = 0;
    s.showSphere = true;
    s.sphereType = 4;
    rig.view->relayout();
    rig.view->relayout();
    EXPECT_EQ(rig.view->screen.presentCount(), 2);
    EXPECT_EQ(test::pictureAt(rig.view->screen.presentedFrame(), 384, 384), (Rgba { 26, 230, 26, 255 }));
    // Two layouts ran and both presented a frame, yet the message appears once, so repeated
    // redraws do not flood the log.
    EXPECT_EQ(log.count("egg view needs the Metal engine"), 1);
    // A solid again: the sphere frame presents itself.
    s.sphereType = 2;
    rig.view->projection.initGeometry();
    rig.view->relayout();
    // The count rises by exactly one: a sphere frame followed by an additional plane presentation
    // would make it 4.
    EXPECT_EQ(rig.view->screen.presentCount(), 3);
    const Rgba backdrop = test::pictureAt(rig.view->screen.presentedFrame(), 2, 2);
    // The green plane would read 26 against 230 here, so equal red and green channels rule it out.
    EXPECT_EQ(backdrop[0], backdrop[1]); // the grey backdrop, not the green plane
}

TEST(GlesScreen, SphereFrameSitsInTheShiftedSquare)
{
    GlesViewRig rig(0.125, { 1024, 768 }, 1);
    ASSERT_TRUE(rig.ok());
    GlesViewState& s = rig.view->state;
    s.showSphere = true;
    s.sphereType = 0;
    rig.view->projection.initGeometry();
    GlesLayers& L = rig.view->layers;
    rig.fill(L.backFBL3, 0, 0, 64, 64, kRed);
    rig.view->relayout();
    const GlesPicture& f = rig.view->screen.presentedFrame();
    // The ball (radius 0.8 x 384) centred at x = 384 - 33.
    const Rgba mid = test::pictureAt(f, 351, 384);
    // Red has just a lower bound, so the exact brightness may vary, but green must be zero because
    // layer 3 was filled with pure red.
    EXPECT_GT(mid[0], 150);
    EXPECT_EQ(mid[1], 0);
    // The backdrop outside it, grey.
    const Rgba outside = test::pictureAt(f, 10, 10);
    EXPECT_EQ(outside[0], outside[2]);
    // A transparent frame for read-back: no backdrop, centred at 384.
    rig.view->sphere.sphereScale = 0.5;
    // The result is read straight from viewFramebuffer, as this call is made outside a layout and
    // presentedFrame may still hold the earlier picture.
    rig.view->projection.drawFrameMesh(false, true);
    const Rgba corner2 = rig.read(rig.view->screen.viewFramebuffer, 5, 5);
    EXPECT_EQ(corner2, kClear);
    EXPECT_GT(rig.read(rig.view->screen.viewFramebuffer, 384, 384)[0], 150);
    // At scale 0.5 the radius is 0.5 x 384 = 192, so 200 pixels from the centre is just outside.
    // At 0.8 it would be about 307 and this point would still be red.
    EXPECT_EQ(rig.read(rig.view->screen.viewFramebuffer, 384 + 200, 384), kClear);
}
