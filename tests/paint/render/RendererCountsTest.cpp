// The renderer's arithmetic seen through a recording back end: samples per
// brush, the cap and stretch of fast strokes, densities, quads per translate,
// buffer growth, brush composition, colours, and the mended faults (pen size
// 0, unknown brushes, the glow decision, degenerate lattices, OpenGL ES
// set-up failure).
#include "RenderTestKit.h"

#include "paint/document/StrokeRecord.h"
#include "paint/render/BrushTextures.h"
#include "symmetry/PlaneGroupLists.h"

#include <cmath>
#include <limits>

using namespace rodozidi;
using namespace rodozidi::test;

namespace {

// One rig runs every row in turn, so a count or density left over from the previous brush shows up
// as a failure in the next row. The base count of 10 turns into N0 by a factor of 1, 2 or 4
// depending on the brush, and the samples drawn are N times the active density: brush 4 has N = 20
// and density 2, hence 40.
TEST(RendererCounts, SampleCountFollowsTheBrush)
{
    Recorded rig;
    // The table holds only while the dynamic pen leaves the size unscaled. A different factor
    // would change the sample spacing and with it every count, so the test stops here instead of
    // failing row by row.
    ASSERT_EQ(rig.master.pen.dynamicSize(), 1.0f);
    // Samples at 0, 10, 20, 30: the B-spline section runs from 10 to 20, and
    // with pen size 0.25 the base count is ceil(10 / 1.1) = 10.
    struct Case {
        // n0 is the count before the cap and n the count after it. They differ only for brush 2,
        // where 40 is cut to 20 and the lost density returns as stretch.
        int brush, n0, n;
        double stretch;
        int samples;
        double densityAct, alphaAct, alphaDensity;
    };
    const Case cases[] = {
        { 0, 10, 10, 0, 10, 1, 1, 1 },
        { 1, 10, 10, 0, 10, 1, 1, 1 },
        { 2, 40, 20, 0.25, 20, 1, 1, 1 },
        { 3, 20, 20, 0, 20, 1, 1, 1 },
        { 4, 20, 20, 0, 40, 2, 2.4, 2.5 },
        { 5, 20, 20, 0, 40, 2, 3, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.brush);
        rig.segment(0, 10, 20, 30, c.brush);
        EXPECT_EQ(rig.r().lastSegmentN0(), c.n0);
        EXPECT_EQ(rig.r().lastSegmentN(), c.n);
        EXPECT_DOUBLE_EQ(rig.r().lastStretch(), c.stretch);
        EXPECT_EQ(rig.r().lastSegmentSamples(), c.samples);
        EXPECT_DOUBLE_EQ(rig.view->properties().brushDensityAct, c.densityAct);
        // 2.4 has no exact binary form, so the alpha factors get a tolerance while the densities,
        // being whole numbers, are compared as doubles.
        EXPECT_NEAR(rig.view->properties().brushAlphaCorrectAct, c.alphaAct, 1e-12);
        EXPECT_NEAR(rig.view->properties().brushAlphaDensityCorrect, c.alphaDensity, 1e-12);
    }
}

TEST(RendererCounts, FastStrokesAreCappedAndStretched)
{
    Recorded rig;
    // A section of 65.5: N0 = 60, capped at 20 for brushes 0 to 2, stretch 0.5.
    for (int brush : { 0, 1, 2 }) {
        // Brush 2 starts from four times the base count, 4 * 60 = 240, yet meets the same cap of
        // 20. It therefore loses far more samples than brushes 0 and 1 and needs the larger
        // stretch.
        SCOPED_TRACE(brush);
        rig.segment(0, 65.5, 131, 196.5, brush);
        EXPECT_EQ(rig.r().lastSegmentN0(), brush == 2 ? 240 : 60);
        EXPECT_EQ(rig.r().lastSegmentN(), 20);
        // The expected stretches fit (N0 / N - 1) / 4: 60 / 20 gives 2 / 4 = 0.5 and 240 / 20
        // gives 11 / 4 = 2.75. The same rule yields the 0.25 for brush 2 in the table of the
        // previous test, from 40 / 20.
        EXPECT_DOUBLE_EQ(rig.r().lastStretch(), brush == 2 ? 2.75 : 0.5);
    }
    // Brushes 3 and above are never capped.
    rig.segment(0, 65.5, 131, 196.5, 3);
    // Twice the base count of 60. With no samples taken away there is nothing to make up for, so
    // the stretch stays exactly 0.
    EXPECT_EQ(rig.r().lastSegmentN(), 120);
    EXPECT_EQ(rig.r().lastStretch(), 0);
}

TEST(RendererCounts, OneQuadPerTranslateAndOneFlushPerTransformation)
{
    Recorded rig;
    // Every translate, also those beside the layer.
    rig.r().leavesOutQuadsBesideLayer = false;
    for (int g : { 0, 9, 16 }) {
        SCOPED_TRACE(g);
        rig.sym().setGroup(g);
        rig.view->properties().brushType = 0;
        rig.view->beginStroke(false);
        // Cleared after beginStroke, so that the list holds only what the single stamp below
        // produces.
        rig.backend->draws.clear();
        const int dotsBefore = rig.r().dotCount;
        // Four equal points make a section of no length, which comes out as a single stamp. That
        // is what lets the draws be counted per transformation and the vertices per translate.
        rig.view->renderLineFromPointCoalExp({ 50, 60 }, { 50, 60 }, { 50, 60 }, { 50, 60 }, true, false);
        const size_t translates = rig.sym().shiftpoints2.size();
        ASSERT_EQ(rig.backend->draws.size(), rig.sym().transformations.size());
        for (const auto& d : rig.backend->draws)
            EXPECT_EQ(d.vertices, static_cast<int>(6 * translates));
        // dotCount keeps running over the rig's life, so only its growth is compared. It counts
        // every copy of the stamp: translates times transformations.
        EXPECT_EQ(rig.r().dotCount - dotsBefore, static_cast<int>(translates * rig.sym().transformations.size()));
        // Vertices 2 and 5, 3 and 4 coincide; 1 and 6 lie opposite the centre.
        const auto& v = rig.backend->draws.front().clip;
        // clip stores x and y in turn, so vertex k (from 1) sits at v[2k - 2] and v[2k - 1].
        // Vertex 2 is v[2], v[3] and vertex 5 is v[8], v[9]: the two triangles of a quad share
        // this diagonal, and a gap or overlap would appear if the copies differed.
        EXPECT_EQ(v[2], v[8]);
        EXPECT_EQ(v[3], v[9]);
        EXPECT_EQ(v[4], v[6]);
        EXPECT_EQ(v[5], v[7]);
        // In a parallelogram opposite corners have the same sum, so x1 + x6 = x2 + x3 whatever the
        // stamp's angle. The tolerance covers the rounding of each corner to float.
        EXPECT_NEAR(v[0] + v[10], v[2] + v[4], 1e-5);
    }
}

TEST(RendererCounts, BuffersDoubleWhenTheTranslatesNeedMoreRoom)
{
    Recorded rig;
    // Capacity is counted in vertices, and each takes two floats, hence the 5000 texture floats
    // below. 2500 is no multiple of 6: 416 quads use 2496 vertices, or 4992 floats.
    ASSERT_EQ(rig.r().brushBufferCapacity(), 2500u);
    // The texture coordinates hold 416 whole quads; the last four slots stay unset.
    const auto& tex = rig.r().brushTexCoordBuffer();
    ASSERT_EQ(tex.size(), 5000u);
    // Floats 4990 and 4991 are the last vertex of quad 416, the corner (1, 1). Whatever comes
    // after them would belong to a quad that does not fit whole.
    EXPECT_EQ(tex[4990], 1.0f);
    EXPECT_EQ(tex[4991], 1.0f);
    for (size_t i = 4992; i < 5000; ++i)
        EXPECT_EQ(tex[i], 0.0f);

    std::vector<Point> many;
    // 420 translates need 420 * 6 = 2520 vertices, just 20 more than fit, so a single doubling to
    // 5000 is enough. The points fill a grid of 21 columns and 20 rows.
    for (int i = 0; i < 420; ++i)
        many.push_back({ 256.0 * (i % 21), 256.0 * (i / 21) });
    rig.sym().shiftpoints2 = many;
    rig.r().leavesOutQuadsBesideLayer = false;
    // Created before the stamp is drawn, so that the growth messages are caught.
    RenderLog log;
    rig.view->beginStroke(false);
    rig.backend->draws.clear();
    rig.view->renderLineFromPointCoalExp({ 50, 60 }, { 50, 60 }, { 50, 60 }, { 50, 60 }, true, false);
    EXPECT_EQ(rig.r().brushBufferCapacity(), 5000u);
    // Exactly one growth is expected: a second message would mean the buffer grew in smaller steps
    // or again for room it already had.
    EXPECT_EQ(log.count("CALL REALLOC"), 1);
    EXPECT_EQ(log.count("!!!!!!!!!!!!!!!!!!REALLOC"), 1);
    ASSERT_EQ(rig.backend->draws.size(), 1u);
    EXPECT_EQ(rig.backend->draws[0].vertices, 2520);
    // Vertices 2514 to 2519 are the last of the 420 quads and lie wholly beyond the old end at
    // 2500. Their u runs from 0 at the first vertex to 1 at the last only if the texture pattern
    // is carried on after the growth, including the quad that straddles the old end.
    EXPECT_EQ(rig.r().brushTexCoordBuffer()[2 * 2514], 0.0f); // quads continue their corners
    EXPECT_EQ(rig.r().brushTexCoordBuffer()[2 * 2519], 1.0f);
}

// A quad whose corners all lie beside the layer is left out, and only such a
// quad: the quads written are those of every translate, in the same order and
// with the same floats, less the ones that cannot reach a pixel centre.
TEST(RendererCounts, OnlyQuadsWhollyBesideTheLayerAreLeftOut)
{
    Recorded rig;
    struct Case {
        int group;
        bool squareRosettes;
    };
    struct Stamp {
        Point at;
        double angle, size;
    };
    const Case cases[] = { { 0, false }, { 9, false }, { 16, false }, { kGroupRosette, true } };
    // Points of the tile square, its edges and corners; small and large stamps.
    const Stamp stamps[] = { { { 1, 1 }, 0.3, 0.3 }, { { 0.01, 127 }, 1.1, 2.5 }, { { 255.9, 255.9 }, 2.0, 1.0 },
        { { 128, 0 }, -0.7, 4 }, { { 200, 30 }, 0.0, 0.05 }, { { -120, 150 }, 0.9, 3 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        // rosetteMode is switched on here and not off again, so the rosette case has to stay last
        // in the table. squareRosettes, by contrast, is set afresh for each case.
        if (c.group == kGroupRosette)
            rig.sym().rosetteMode = true;
        rig.sym().squareRosettes = c.squareRosettes;
        rig.sym().setGroup(c.group);
        // The side of the layer in pixels. The vertex buffer is in the same unit, so the corners
        // can be compared with 0 and S directly.
        const double S = 512 * rig.r().resolution;
        size_t all = 0, kept = 0;
        for (const Stamp& st : stamps) {
            // Writes one stamp from the start of the vertex buffer, with or without leaving quads
            // out, and returns the part that was filled. It returns a copy because the second call
            // overwrites the same buffer. count is in vertices, so 2 * count floats are valid;
            // what lies behind them may be left from an earlier stamp.
            auto quads = [&](bool leaveOut) {
                rig.r().leavesOutQuadsBesideLayer = leaveOut;
                std::uint64_t count = 0;
                rig.r().symRenderBrush(static_cast<float>(st.at.x), static_cast<float>(st.at.y), count, st.angle, 1,
                    0.2, st.size);
                const auto& v = rig.r().brushVertexBuffer();
                return std::vector<float>(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(2 * count));
            };
            const std::vector<float> every = quads(false), written = quads(true);
            // The two lists are walked together. Each quad of the full list is compared with the
            // next unmatched written one, and next moves on only at a match, so the written quads
            // must be a subsequence of the full list.
            size_t next = 0; // the next written quad
            // Twelve floats make a quad: six vertices of x and y.
            for (size_t q = 0; q < every.size(); q += 12) {
                float x0 = every[q], x1 = x0, y0 = every[q + 1], y1 = y0;
                for (size_t k = q; k < q + 12; k += 2) {
                    x0 = std::min(x0, every[k]);
                    x1 = std::max(x1, every[k]);
                    y0 = std::min(y0, every[k + 1]);
                    y1 = std::max(y1, every[k + 1]);
                }
                // The bounding box touches the layer, edges included. Such a quad must be written.
                const bool meets = x1 >= 0 && y1 >= 0 && x0 <= S && y0 <= S;
                // Between meets and farOff lies a band two pixels wide in which either outcome
                // passes. With S = 512, a quad whose largest x is -1 may be written or left out;
                // at -3 it must be left out.
                const bool farOff = x1 < -2 || y1 < -2 || x0 > S + 2 || y0 > S + 2;
                // Compared float for float, without a tolerance: leaving quads out must not alter
                // how the remaining ones are computed. The size check comes first because next
                // reaches the end once all written quads are matched.
                const bool isWritten = next < written.size()
                    && std::equal(every.begin() + static_cast<std::ptrdiff_t>(q),
                        every.begin() + static_cast<std::ptrdiff_t>(q + 12),
                        written.begin() + static_cast<std::ptrdiff_t>(next));
                if (meets) {
                    ASSERT_TRUE(isWritten) << "a quad over the layer was left out, translate " << q / 12;
                }
                if (farOff) {
                    ASSERT_FALSE(isWritten) << "a quad far beside the layer was written, translate " << q / 12;
                }
                if (isWritten)
                    next += 12;
            }
            // Anything unmatched here is a quad that is absent from the full list, has other
            // floats or stands out of order.
            EXPECT_EQ(next, written.size()) << "every written quad is one of all the translates', in order";
            all += every.size() / 12;
            kept += written.size() / 12;
        }
        // Guards against a pass by drawing nothing at all.
        EXPECT_GT(kept, 0u);
        if (c.group != kGroupRosette) {
            EXPECT_LT(2 * kept, all) << "most wrapped translates lie beside the layer";
        }
    }
}

// The flush turns layer pixels into clip space with one division per
// coordinate; the layers' usual power-of-two sizes take a faster route that
// must give the very same floats.
TEST(RendererCounts, ClipCoordinatesAreThoseOfTheDivisionAtEveryResolution)
{
    Recorded rig;
    rig.sym().setGroup(16);
    // 0.5, 1, 2, 4 and 8 give power-of-two sides from 256 to 4096, while 1.5 and 3 give 768 and
    // 1536. The reciprocal of a power of two is exact and that of 768 is not, so multiplying by it
    // in place of the division may change the last bit for those sizes.
    for (double resolution : { 0.5, 1.0, 1.5, 2.0, 3.0, 4.0, 8.0 }) {
        SCOPED_TRACE(resolution);
        rig.r().resolution = resolution;
        const double S = 512 * resolution;
        for (const Point& p : { Point { 0.1, 0.2 }, Point { 37.3, 211.9 }, Point { 255.99, 1e-7 } }) {
            std::uint64_t count = 0;
            rig.r().symRenderBrush(static_cast<float>(p.x), static_cast<float>(p.y), count, 0.7, 1, 0.1, 0.3);
            ASSERT_GT(count, 0u);
            // Copied before the flush, so that the expected values do not depend on what the flush
            // does with the buffer.
            const std::vector<float> pixels(rig.r().brushVertexBuffer().begin(),
                rig.r().brushVertexBuffer().begin() + static_cast<std::ptrdiff_t>(2 * count));
            rig.backend->draws.clear();
            rig.r().flushToBackBufferBrush(count);
            ASSERT_EQ(rig.backend->draws.size(), 1u);
            const auto& clip = rig.backend->draws[0].clip; // the first twelve vertices
            ASSERT_EQ(clip.size(), std::min<size_t>(pixels.size(), 24));
            // Pixel 0 maps to -1, S / 2 to 0 and S to 1. The expected value is worked out in
            // double and rounded to float once at the end; ASSERT_EQ allows no difference, not
            // even in the last bit.
            for (size_t i = 0; i < clip.size(); ++i)
                ASSERT_EQ(clip[i], static_cast<float>((2 * static_cast<double>(pixels[i]) - S) / S)) << i;
        }
    }
}

TEST(RendererCounts, PenSizeZeroDrawsSmallStampsWithoutNaN)
{
    Recorded rig;
    rig.ctrs.size = 0;
    rig.view->beginStroke(false);
    const std::vector<Point> pts { { 40, 40 }, { 40, 40 }, { 41, 40 }, { 41, 40 }, { 41, 40 }, { 60, 44 } };
    // Feeds the points as a live stroke would, four at a time, with the missing earlier points
    // replaced by the first one: i = 1 passes points 0, 0, 0, 1 and i = 5 passes 2, 3, 4, 5. The
    // repeated points give sections of no length, which together with a pen of size 0 invite a
    // division 0 / 0.
    for (size_t i = 1; i < pts.size(); ++i)
        rig.view->renderLineFromPointCoalExp(pts[i >= 3 ? i - 3 : 0], pts[i >= 2 ? i - 2 : 0], pts[i - 1], pts[i],
            i == 1, false);
    EXPECT_FALSE(rig.backend->draws.empty());
    EXPECT_TRUE(rig.allFinite());
    // The last dot position outlives the draws, so it is checked separately from the recorded
    // vertices.
    EXPECT_TRUE(std::isfinite(rig.r().oldDotX) && std::isfinite(rig.r().oldDotY));
}

TEST(RendererCounts, UnknownBrushNumbersTakeTheDefaultRow)
{
    Recorded rig;
    // One number above the known brushes and one below zero, since a negative index needs its own
    // guard.
    for (int brush : { 42, -3 }) {
        SCOPED_TRACE(brush);
        rig.segment(0, 10, 20, 30, brush);
        EXPECT_EQ(rig.view->properties().brushDensity, 1);
        EXPECT_EQ(rig.view->properties().brushAlphaCorrect, 1);
        EXPECT_FALSE(rig.backend->draws.empty());
        EXPECT_TRUE(rig.allFinite());
    }
    // Both engines have the gem brush.
    for (bool metal : { true, false }) {
        Recorded engine(metal);
        engine.segment(0, 10, 20, 30, 11);
        EXPECT_EQ(engine.view->properties().brushDensity, 4);
        EXPECT_EQ(engine.view->properties().brushAlphaCorrect, 6);
    }
}

TEST(RendererCounts, GlowFollowsTheSegmentsOwnColour)
{
    Recorded rig;
    rig.view->properties().glow = true;
    rig.ctrs.setColorBlack();
    rig.segment(0, 10, 20, 30, 0);
    ASSERT_FALSE(rig.backend->draws.empty());
    EXPECT_FALSE(rig.backend->draws.front().glow) << "black never glows";
    // The next stroke is red: its first segment glows, whatever came before.
    rig.ctrs.setColorR(1, 0, 0);
    // front() below is meant to be the first draw of this red stroke. That relies on segment()
    // starting from an empty list, as the black draws would otherwise still stand in front.
    rig.segment(0, 10, 20, 30, 0);
    ASSERT_FALSE(rig.backend->draws.empty());
    EXPECT_TRUE(rig.backend->draws.front().glow);
}

TEST(RendererCounts, DegenerateLatticeSkipsTheWrap)
{
    Recorded rig;
    // Two equal basis vectors span no cell, so the determinant is set to 0 to match. Wrapping a
    // point into the cell would divide by it and give infinite or undefined coordinates.
    rig.sym().bas2 = rig.sym().bas1;
    rig.sym().gitterdet = 0;
    rig.segment(0, 10, 20, 30, 0);
    EXPECT_FALSE(rig.backend->draws.empty());
    EXPECT_TRUE(rig.allFinite());
}

TEST(RendererCounts, ColourSettersLiftGlowAndPremultiply)
{
    Recorded rig;
    rig.view->setBrushColorWithRed(0.5, 1, 0, 0.5, true);
    // Read the colour through a draw.
    rig.backend->draws.clear();
    // The vertices do not matter: an all-zero quad is sent straight to the back end only to have
    // it record its current colour.
    float v[12] {};
    rig.backend->drawBrush(v, 6);
    const auto& lifted = rig.backend->draws.back().colour;
    EXPECT_NEAR(lifted[3], 0.565, 1e-6);
    // Colours are stored premultiplied, with the lifted opacity and not the one passed in: red is
    // 0.5 * 0.565 = 0.2825 and green 1 * 0.565.
    EXPECT_NEAR(lifted[0], 0.5 * 0.565, 1e-6);
    EXPECT_NEAR(lifted[1], 0.565, 1e-6);
    EXPECT_FALSE(rig.r().black);

    rig.view->setBrushColorWithRed(0, 0, 0, 0.5, true);
    rig.backend->drawBrush(v, 6);
    EXPECT_NEAR(rig.backend->draws.back().colour[3], 0.5, 1e-6) << "pure black gets no lift";
    EXPECT_TRUE(rig.r().black);
}

TEST(RendererCounts, EraserDrawsWhiteAtTheRawOpacity)
{
    Recorded rig;
    rig.ctrs.changeAlpha(0.8f); // 0.64
    rig.view->properties().eraseMode = true;
    // Glow is switched on to show that erasing ignores it: a lifted opacity would be above 0.64.
    // White premultiplied by 0.64 gives 0.64 in the colour channels as well.
    rig.view->properties().glow = true;
    rig.segment(0, 10, 20, 30, 0);
    ASSERT_FALSE(rig.backend->draws.empty());
    for (const auto& d : rig.backend->draws) {
        EXPECT_TRUE(d.eraser);
        EXPECT_NEAR(d.colour[3], 0.64, 1e-6);
        EXPECT_NEAR(d.colour[0], 0.64, 1e-6);
        EXPECT_NEAR(d.colour[1], 0.64, 1e-6);
    }
}

TEST(RendererCounts, BrushCompositionAndItsCache)
{
    Recorded metal(true), gles(false);
    EXPECT_EQ(metal.r().mypointsize, 0) << "nothing composed before the first stroke";
    metal.view->createBrush();
    EXPECT_EQ(metal.r().mypointsize, 64) << "half the width of the 128-pixel images";
    const int before = metal.view->compositions;
    metal.view->createBrush();
    EXPECT_EQ(metal.view->compositions, before) << "same pen, same brush: composed once";
    // A changed pen size must make the cached brush stale, or the stroke would go on with the old
    // stamp.
    metal.ctrs.changeSize(0.7f);
    metal.view->createBrush();
    EXPECT_EQ(metal.view->compositions, before + 1);
    const int glBefore = gles.view->compositions;
    gles.view->createBrush();
    gles.view->createBrush();
    EXPECT_EQ(gles.view->compositions, glBefore + 2) << "the OpenGL ES engine composes every time";

    // Pen size 0 composes with 0.01.
    metal.ctrs.size = 0;
    metal.view->createBrush();
    // oldsize holds the size the brush was composed with, here the substitute and not the 0 of the
    // pen.
    EXPECT_EQ(metal.view->oldsize, 0.01f);

    // Blur 0 shows only the sharp image, blur 1 only the blurred one.
    const auto images = bundleBrushImages();
    const auto sharp = composeBrush(brushRow(0, 0), 0, images);
    const auto soft = composeBrush(brushRow(0, 1), 1, images);
    ASSERT_TRUE(sharp && soft);
    // The row depends on the blur as well as on the brush: brush 0 takes another sharp sprite as
    // soon as there is some blur.
    EXPECT_STREQ(brushRow(0, 0).sharp, "Sprite3.png");
    EXPECT_STREQ(brushRow(0, 0.2).sharp, "Sprite2.png");
    const int W = sharp->image.width;
    // At 40 per cent of the half width the sharp sprite (65 per cent) still
    // covers; near the corner only the large blurred particle could.
    const size_t corner = (static_cast<size_t>(W / 8) * W + W / 8) * 4 + 3;
    // This is the alpha byte of the pixel an eighth in from both edges. For W = 128 that is pixel
    // (16, 16), 48 pixels from the centre each way and so about 68 away, well outside the sharp
    // sprite's reach of 0.65 * 64, or about 42.
    EXPECT_EQ(sharp->image.pixels[corner], 0);
    EXPECT_NE(sharp->image.pixels, soft->image.pixels);
}

TEST(RendererCounts, MissingBlurredImageKeepsThePreviousBrush)
{
    // A lookup that finds no image. composeBrush has to answer with an empty result, which a
    // caller can tell from a finished brush.
    const auto none = [](const std::string&) -> std::optional<RGBAImage> { return std::nullopt; };
    EXPECT_FALSE(composeBrush(brushRow(3, 0.5), 0.5, none));
}

TEST(RendererCounts, OpenGLESSetUpFailureFallsBackToTheSoftwareEngine)
{
    UserDefaults::installStandard(std::make_shared<MemoryUserDefaults>());
    Paths::setBundleFolder(RODOZIDI_TEST_BUNDLE);
    // Captured by reference in the factory and declared ahead of the view, so it is still alive
    // whenever the view could call the factory.
    int calls = 0;
    PaintViewOptions options;
    options.resolution = 0.5;
    options.backendFactory = [&](double) -> std::unique_ptr<RenderBackend> {
        // Only the first request fails. The fallback asks the factory again and then gets a
        // recording back end, which is why the view ends up usable.
        if (calls++ == 0)
            return nullptr; // no OpenGL ES context
        return std::make_unique<RenderRecordingBackend>();
    };
    RenderLog log;
    // The OpenGL ES engine is asked for, so isMetal() being true below shows that the other engine
    // took over.
    auto view = makePaintView(2, false, options);
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->isMetal());
    EXPECT_EQ(log.count("OpenGL ES 2.0 could not be set up"), 1);
    EXPECT_TRUE(view->backend() && view->backend()->usable());
}

TEST(RendererCounts, FormatZeroStrokesTakeTheLegacySegment)
{
    Recorded rig;
    StrokeRecord stroke;
    stroke[StrokeField::Red] = 0;
    stroke[StrokeField::Green] = 0;
    stroke[StrokeField::Blue] = 1;
    stroke[StrokeField::Size] = 0.25f;
    stroke[StrokeField::Blur] = 0.5f;
    stroke[StrokeField::Opacity] = 1;
    stroke[StrokeField::Brush] = 3;
    stroke[StrokeField::Layer] = 2;
    stroke[StrokeField::FormatVersion] = 0;
    // Legacy points are read in pairs, each a separate segment: 10 to 80 and 80 to 150, both 70
    // long. The end of the first is therefore stored again as the start of the second.
    stroke.legacyPoints = { { 10, 100 }, { 80, 100 }, { 80, 100 }, { 150, 100 } };
    rig.view->renderStoredStroke(stroke, false);
    ASSERT_FALSE(rig.backend->draws.empty());
    EXPECT_EQ(rig.backend->draws.front().layer, 2);
    // Base count ceil(70 / 1.1) = 64, times 2 for brush 3, never capped.
    EXPECT_EQ(rig.r().lastSegmentN(), 128);
    EXPECT_EQ(rig.r().lastSegmentSamples(), 128);
    // 2 pairs * 128 samples = 256 draws. Unlike a stamp at a time here, the count would shrink if
    // samples were gathered into one flush.
    EXPECT_EQ(rig.backend->draws.size(), 256u) << "two pairs, one flush per sample";
    EXPECT_GT(rig.backend->draws.front().colour[2], 0);
    EXPECT_EQ(rig.backend->draws.front().colour[0], 0);

    // Brush 0: capped at 50.
    stroke[StrokeField::Brush] = 0;
    rig.view->renderStoredStroke(stroke, false);
    EXPECT_EQ(rig.r().lastSegmentN0(), 64);
    // The legacy route has a cap of its own, 50 where the newer sections of brushes 0 to 2 stop at
    // 20. Old strokes would look different if the two were merged.
    EXPECT_EQ(rig.r().lastSegmentN(), 50);
}

TEST(RendererCounts, FormatZeroBrushOneAndTwoKeepTheirFirstPair)
{
    for (int brush : { 1, 2 }) {
        // A new rig for each brush, so that the second one cannot draw on anything the first has
        // set up.
        Recorded rig;
        StrokeRecord stroke;
        stroke[StrokeField::Blue] = 1;
        stroke[StrokeField::Size] = 0.25f;
        stroke[StrokeField::Opacity] = 1;
        stroke[StrokeField::Brush] = static_cast<float>(brush);
        stroke[StrokeField::FormatVersion] = 0;
        // With a single pair, a route that dropped the first one would leave the list of draws
        // empty.
        stroke.legacyPoints = { { 10, 100 }, { 150, 100 } };
        rig.view->renderStoredStroke(stroke, false);
        EXPECT_FALSE(rig.backend->draws.empty()) << "brush " << brush << ": the only pair is drawn";
    }
}

TEST(RendererCounts, StoredStrokesUseAPenOfTheirOwn)
{
    Recorded rig;
    rig.master.pen.settings.sizetype = 4; // the user's pen follows stroke length
    // A snapshot taken after sizetype is changed, so the comparison at the end covers that setting
    // too.
    const PenRecord userBefore = rig.master.pen.penData();
    StrokeRecord stroke;
    stroke[StrokeField::Red] = 1;
    stroke[StrokeField::Size] = 0.25f;
    stroke[StrokeField::Opacity] = 1;
    stroke[StrokeField::FormatVersion] = 3;
    stroke.penRecord = PenRecord::resetValues().values();
    stroke.symmetryRecord.assign(14, 0);
    for (int i = 0; i < 6; ++i)
        stroke.storeNewSample({ 20.0 + 15 * i, 100 }, 0, 0, 0);
    rig.view->renderStoredStroke(stroke, false);
    EXPECT_FALSE(rig.backend->draws.empty());
    EXPECT_EQ(rig.master.pen.penData(), userBefore);
    // Had the replay sent its samples through the user's pen, the signals would have moved away
    // from their initial state even with the settings unchanged.
    EXPECT_EQ(rig.master.pen.signals(), DynamicPenSignals {});
}

} // namespace

namespace {

TEST(RendererCounts, HostileStoredNumbersDrawNothingWrong)
{
    Recorded rig;
    StrokeRecord stroke;
    stroke[StrokeField::Red] = 1;
    stroke[StrokeField::Size] = 0.25f;
    stroke[StrokeField::Opacity] = 1;
    stroke[StrokeField::FormatVersion] = 3;
    // Converting NaN, or a float such as 3e9 that exceeds the range of int, to an integer is
    // undefined in C++. These fields must be checked before they serve as an index, a brush number
    // or a layer.
    stroke[StrokeField::ShiftIndex] = std::nanf("");
    stroke[StrokeField::Brush] = 3e9f;
    stroke[StrokeField::Layer] = std::nanf("");
    stroke.symmetryRecord.assign(14, 0);
    for (int i = 0; i < 5; ++i)
        stroke.storeNewSample({ 20.0 + 15 * i, 100 }, 0, 0, 0);
    // The third of five samples belongs to every run of four neighbours, 0 to 3 as well as 1 to 4,
    // so no full section escapes the infinite value. The test does not ask for any draws, only
    // that those made are finite.
    stroke.samples[2].x = std::numeric_limits<double>::infinity();
    rig.view->renderStoredStroke(stroke, false);
    EXPECT_TRUE(rig.allFinite());
    EXPECT_EQ(rig.view->layerNumber(), 0);
    EXPECT_EQ(rig.view->properties().internalBrushType, 0);
}

} // namespace

namespace {

TEST(RendererCounts, EveryImageTheEnginesAskForIsInTheBundle)
{
    Paths::setBundleFolder(RODOZIDI_TEST_BUNDLE);
    const auto images = bundleBrushImages();
    for (int brush = 0; brush <= 11; ++brush)
        for (double blur : { 0.0, 0.5 }) {
            const BrushRow row = brushRow(brush, blur);
            for (const char* name : { row.sharp, row.blurred }) {
                const auto image = images(name);
                ASSERT_TRUE(image) << name;
                // A power of two shares no bit with the number below it: 128 & 127 is 0, whereas
                // 96 & 95 is 64.
                EXPECT_EQ(image->width & (image->width - 1), 0) << name << " is a power of two wide";
                EXPECT_EQ(image->width, image->height) << name;
            }
        }
    for (int code = 0; code <= 8; ++code)
        EXPECT_TRUE(images(PaintViewEngine::paperImage(code))) << code;
    // Code 9 is compared directly and not looked up, because the lookup takes a std::string and
    // building one from a null pointer is undefined.
    EXPECT_EQ(PaintViewEngine::paperImage(9), nullptr);
}

} // namespace

namespace {

TEST(RendererCounts, ReplayedSegmentsFlushIntoTheirOwnLayer)
{
    StrokeRecord stroke;
    stroke[StrokeField::Red] = 1;
    stroke[StrokeField::Size] = 0.25f;
    stroke[StrokeField::Opacity] = 1;
    stroke[StrokeField::FormatVersion] = 3;
    for (bool metal : { true, false }) {
        SCOPED_TRACE(metal ? "Metal" : "OpenGL ES");
        Recorded rig(metal);
        rig.view->createBrushSize(0.25, 0.5);
        rig.view->setLayer0();
        // The two places that name a layer are made to disagree: the back end targets 0 while the
        // renderer's active layer is 2. The recorded layer then tells which one the engine
        // followed: Metal stays with the current target, OpenGL ES switches to the active layer
        // and must restore 0 afterwards.
        rig.r().activelayer = 2;
        rig.r().resetStroke();
        rig.view->renderLineFromPointPlainExp({ 10, 10 }, { 20, 10 }, { 30, 10 }, { 40, 10 }, true, &stroke, false,
            false, false, false);
        ASSERT_FALSE(rig.backend->draws.empty());
        EXPECT_EQ(rig.backend->draws.front().layer, metal ? 0 : 2);
        EXPECT_EQ(rig.backend->layer(), 0) << "the target layer comes back";
    }
}

} // namespace
