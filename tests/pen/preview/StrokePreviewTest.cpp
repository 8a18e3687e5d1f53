// The stroke preview: its counts and colours, its rate limit, the same
// picture from OpenGL ES 1.1 and from the software stamper, and a picture
// that matches the paint engine's stroke of the same pen.
#include "pen/preview/PreviewTestKit.h"

#include "platform/core/Clock.h"
#include "platform/core/RunLoop.h"
#include "platform/ViewRenderer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <numbers>

namespace rodozidi::test {
namespace {

// Puts a StrokePreview and a paint engine on the same controls and brush type, so both draw with
// one pen. The preview gets raw pointers to the controls and the paint view; both owners are
// declared above it and so are destroyed after it.
class Preview : public VirtualTimeTest {
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        // The rate limit is shared by all previews rather than kept in one, so a drawing of an
        // earlier test could otherwise hold back the first one here.
        StrokePreview::resetRateLimit();
        rig = std::make_unique<EngineRig>(EngineKind::Metal, 1.0);
        ASSERT_TRUE(rig->ok);
        rig->group(0);
        rig->ctrs.changeBlur(0.1f);
        paintView = std::make_unique<EnginePenPaintView>(*rig->view);
        preview = View::make<StrokePreview>(Rect { 0, 0, 230, 210 });
        preview->setControls(&rig->ctrs);
        preview->setPv(paintView.get());
    }
    void init(StrokePreview::Backend backend = StrokePreview::Backend::Software)
    {
        ASSERT_TRUE(preview->explicitInit(backend));
        // Layout is run by hand, since no window does it for the preview here.
        preview->layoutSubviews();
    }
    // Draws now, past the rate limit.
    void drawNow()
    {
        // 0.1 s is clearly past the limit: the rate limit test below shows a request put off after
        // 0.03 s and drawn at once after 0.06 s. Without the wait redraw might only leave a
        // request pending.
        advance(0.1);
        preview->redraw();
    }
    // Changes the engine's own property, which EnginePenPaintView passes on, so engine and preview
    // switch brush together. It draws nothing by itself.
    void brush(int n) { rig->view->properties().brushType = n; }
    static std::filesystem::path shots()
    {
        const auto dir = std::filesystem::path(RODOZIDI_TEST_BUNDLE).parent_path() / "screenshots" / "pen";
        std::filesystem::create_directories(dir);
        return dir;
    }

    std::unique_ptr<EngineRig> rig;
    std::unique_ptr<EnginePenPaintView> paintView;
    std::shared_ptr<StrokePreview> preview;
};

// Adds up the stamps segment by segment with the same spacing rule and compares the sum with what
// the preview reports, for brushes whose density may differ.
TEST_F(Preview, CountsSegmentsAndStamps)
{
    init();
    for (int b : { 0, 4, 7 }) {
        brush(b);
        drawNow();
        const auto& stats = preview->stats();
        EXPECT_EQ(stats.segments, 121);
        int expected = 0;
        for (int k = 0; k < PreviewStroke::kSegmentCount; ++k)
            expected += PreviewStroke::stampCount(PreviewStroke::point(k), PreviewStroke::point(k + 1), stats.mysize,
                                                  PreviewStroke::brush(b).density);
        EXPECT_EQ(stats.stamps, expected) << b;
        EXPECT_FLOAT_EQ(stats.mysize, 0.25f);
        // The brush is composed 256 pixels wide, so one halving leaves 128, and the point size is
        // half of that.
        EXPECT_EQ(stats.texture.width, 128) << "one halving below a half";
        EXPECT_EQ(stats.mypointsize, 64);
    }
    // A pen below 0.02 draws at 0.02 with five halvings.
    rig->ctrs.changeSize(0.01f);
    drawNow();
    EXPECT_FLOAT_EQ(preview->stats().mysize, 0.02f);
    // Five halvings make the factor 2 to the power of 5, which is 32. The numbers fit halving
    // until the size, doubled each time, reaches a half: 0.25 needs one step, while 0.02 is still
    // 0.32 after four and 0.64 after five.
    EXPECT_EQ(preview->stats().texture.factor, 32);
}

TEST_F(Preview, BlackPenAndEraserDrawGrey)
{
    init();
    rig->ctrs.setColorBlack();
    drawNow();
    // The reported colour is premultiplied, so the grey of 0.1 appears multiplied by the alpha.
    EXPECT_FLOAT_EQ(preview->stats().colour.r, 0.1f * preview->stats().colour.a);
    const QImage picture = preview->backPicture();
    int grey = 0, brighter = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = picture.pixel(x, y);
            // Grey 0.1 is 25.5 of 255, so 24 to 27 leaves room for rounding. Equal channels rule
            // out a tint.
            grey += qRed(p) >= 24 && qRed(p) <= 27 && qGreen(p) == qRed(p) && qBlue(p) == qRed(p);
            brighter += qRed(p) > 27;
        }
    EXPECT_GT(grey, 2000) << "an opaque stroke of grey 0.1";
    // Stamps overlap heavily, and this shows that they do not build up beyond the pen's own grey.
    EXPECT_EQ(brighter, 0);
}

TEST_F(Preview, GlowLiftsTheOpacityAndAddsLight)
{
    init();
    rig->ctrs.changeAlpha(std::sqrt(0.3f));
    drawNow();
    const double plain = previewCoverage(preview->backPicture()).sum();
    const float plainAlpha = preview->stats().colour.a;
    preview->setGlow(true);
    drawNow();
    // Glow closes 13 percent of the gap to full opacity: an alpha of 0.3 would become 1 - 0.7 *
    // 0.87 = 0.391.
    EXPECT_NEAR(preview->stats().colour.a, 1 - (1 - plainAlpha) * 0.87f, 1e-6);
    // The stamps add (SRC_ALPHA, ONE): a different picture, still pure red.
    const QImage glow = preview->backPicture();
    // Only a difference is asked for, not more light, because the sum depends on how the added
    // stamps saturate.
    EXPECT_NE(previewCoverage(glow).sum(), plain);
    int other = 0;
    for (int y = 0; y < glow.height(); ++y)
        for (int x = 0; x < glow.width(); ++x)
            other += qGreen(glow.pixel(x, y)) + qBlue(glow.pixel(x, y));
    EXPECT_EQ(other, 0);
}

TEST_F(Preview, RequestsTooCloseTogetherEndWithTheLastPen)
{
    init();
    drawNow();
    EXPECT_EQ(preview->stats().redraws, 1);
    // A slider moved twice within 0.03 s: the second request is put off ...
    rig->ctrs.setColorR(0, 1, 0);
    advance(0.03);
    // Only 0.03 s have passed since the last drawing, so this call leaves a pending request and
    // the count stays at 1.
    preview->redraw();
    EXPECT_EQ(preview->stats().redraws, 1);
    EXPECT_TRUE(preview->redrawPending());
    // ... and drawn once the limit is past, with the pen as it is then.
    rig->ctrs.setColorR(0, 0, 1);
    // The clock is now 0.06 s past the first drawing. The pending request is drawn by the run loop
    // alone, with no further call to redraw.
    advance(0.03);
    EXPECT_EQ(preview->stats().redraws, 2);
    EXPECT_FALSE(preview->redrawPending());
    // Blue was set after the request was made and green before it, so blue without green proves
    // that the pen is read when drawing, not when asking.
    EXPECT_GT(preview->stats().colour.b, 0);
    EXPECT_EQ(preview->stats().colour.g, 0);
    // A request 0.06 s after the last drawing draws at once.
    advance(0.06);
    preview->redraw();
    EXPECT_EQ(preview->stats().redraws, 3);
    EXPECT_FALSE(preview->redrawPending());
}

TEST_F(Preview, TheDrawingsZoomScalesThePictureAboutTheCentre)
{
    init();
    drawNow();
    // Returns the middle and the width of the columns that hold a clearly red pixel. With none,
    // minX stays at the picture's width and maxX at -1, so the width comes out negative and the
    // check for more than 150 fails.
    auto extent = [this] {
        const QImage& c = preview->contents();
        int minX = c.width(), maxX = -1;
        for (int y = 0; y < c.height(); ++y)
            for (int x = 0; x < c.width(); ++x)
                if (qRed(c.pixel(x, y)) > 128) {
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                }
        return std::pair<double, double>((minX + maxX) / 2.0, maxX - minX);
    };
    const auto full = extent();
    EXPECT_GT(full.second, 150);
    paintView->zoom = 0.5;
    // Only the layout is renewed, with no new stroke drawn: the zoom acts on the finished picture,
    // and it is read through scalefactor().
    preview->relayout();
    const auto half = extent();
    EXPECT_NEAR(half.second, full.second / 2, 3);
    // The view is 230 wide, so its centre is at 115. A stroke whose middle lay 10 to the right of
    // it must now lie 5 to the right, give or take 2 pixels.
    EXPECT_NEAR(half.first - 115, (full.first - 115) / 2, 2);
}

// The last argument of composeBrush is the blur. At 0 the soft image must leave no trace, at 1 the
// sharp one must leave none, and both are compared pixel for pixel.
TEST_F(Preview, BlurCrossFadesSharpAndSoft)
{
    const Image sharp = Image::named("Sprite2.png"), soft = Image::named("qParticle2.png");
    QImage clear(soft.displayed().size(), QImage::Format_RGBA8888_Premultiplied);
    // A new QImage has undefined pixels, so it must be filled before it can stand for a soft image
    // that adds nothing.
    clear.fill(Qt::transparent);
    const auto particle = PreviewStroke::brush(0);
    const QImage onlySharp = StrokePreview::composeBrush(sharp, Image(clear), particle, 0.5f, 0);
    const QImage blurZero = StrokePreview::composeBrush(sharp, soft, particle, 0.5f, 0);
    const QImage blurOne = StrokePreview::composeBrush(sharp, soft, particle, 0.5f, 1);
    const QImage onlySoft = StrokePreview::composeBrush(Image(), soft, particle, 0.5f, 1);
    EXPECT_EQ(blurZero, onlySharp);
    EXPECT_EQ(blurOne, onlySoft);
    EXPECT_EQ(blurZero.width(), 256);
}

// Nothing about the pen changes between the two drawings, so the brush loaded again after sleep
// must give exactly the same pixels.
TEST_F(Preview, SleepReloadsTheBrushAndDrawsAgain)
{
    init();
    drawNow();
    const QImage before = preview->backPicture();
    preview->recoverFromSleep();
    drawNow();
    EXPECT_EQ(preview->backPicture(), before);
}

TEST_F(Preview, OpenGlEsAndSoftwareDrawTheSamePicture)
{
    // A second preview on the same controls and paint view, so each pen set below reaches both
    // backends.
    auto gl = View::make<StrokePreview>(Rect { 0, 0, 230, 210 });
    gl->setControls(&rig->ctrs);
    gl->setPv(paintView.get());
    ASSERT_TRUE(gl->explicitInit(StrokePreview::Backend::Automatic));
    // Automatic opens OpenGL ES only when the preview is painted, so it is painted once before its
    // back buffer is examined.
    renderToImage(*gl);
    ASSERT_TRUE(gl->backBuffer());
    ASSERT_EQ(gl->backBuffer()->kind(), "OpenGL ES 1.1") << "Mesa offers OpenGL ES 1.1 through EGL";
    init();
    for (int b : { 0, 3, 5 }) {
        for (float alpha : { 1.0f, 0.5f }) {
            brush(b);
            rig->ctrs.changeAlpha(alpha);
            drawNow();
            // The software preview has just drawn and used up the shared limit. Without this reset
            // the OpenGL ES redraw would be put off and the comparison would read its previous
            // picture.
            StrokePreview::resetRateLimit();
            gl->redraw();
            const QImage a = gl->backPicture(), s = preview->backPicture();
            double diff = 0;
            int large = 0;
            for (int y = 0; y < a.height(); ++y)
                for (int x = 0; x < a.width(); ++x) {
                    const int d = std::abs(qRed(a.pixel(x, y)) - qRed(s.pixel(x, y)));
                    diff += d;
                    large += d > 24;
                }
            // Two limits work together: the mean keeps the whole picture within a quarter of a
            // level out of 255, and the count allows fewer than 200 pixels to be more than 24
            // levels off, as may happen along edges.
            EXPECT_LT(diff / (512.0 * 512.0), 0.25) << "brush " << b << " alpha " << alpha;
            EXPECT_LT(large, 200) << "brush " << b << " alpha " << alpha;
            if (b == 5 && alpha == 1.0f) {
                a.save(QString::fromStdString((shots() / "preview-gles.png").string()));
                s.save(QString::fromStdString((shots() / "preview-software.png").string()));
            }
        }
    }
}

// OpenGL ES and its driver load only once the preview is painted on screen:
// a drawing asked for before then (the program's start) is put off, not
// lost, and not a preview off the window's edge opens it.
TEST_F(Preview, OpenGlEsOpensWhenThePreviewFirstShows)
{
    auto window = View::make<View>(Rect { 0, 0, 300, 300 });
    window->addSubview(preview);
    ASSERT_TRUE(preview->explicitInit(StrokePreview::Backend::Automatic));
    preview->layoutSubviews();
    drawNow();
    // The request made by drawNow is held while there is no back buffer, so it counts as no redraw
    // yet.
    EXPECT_EQ(preview->backBuffer(), nullptr);
    EXPECT_EQ(preview->stats().redraws, 0);

    // The window is 300 wide, so a preview at x = 400 lies wholly outside it and painting the
    // window must not open the driver.
    preview->setFrame(Rect { 400, 0, 230, 210 });
    renderToImage(*window);
    EXPECT_EQ(preview->backBuffer(), nullptr) << "opened off the window's edge";

    preview->setFrame(Rect { 0, 0, 230, 210 });
    const QImage shown = renderToImage(*window);
    ASSERT_NE(preview->backBuffer(), nullptr);
    EXPECT_EQ(preview->backBuffer()->kind(), "OpenGL ES 1.1");
    // Exactly one drawing: the one put off earlier is carried out during this paint, without a new
    // call to redraw.
    EXPECT_EQ(preview->stats().redraws, 1);
    EXPECT_GT(preview->stats().stamps, 0);
    // The first paint shows the stroke already: the preview's own picture.
    const QImage own = renderToImage(*preview);
    int lit = 0, differ = 0;
    for (int y = 0; y < own.height(); ++y)
        for (int x = 0; x < own.width(); ++x) {
            lit += qRed(own.pixel(x, y)) > 40;
            // The preview sits at the window's origin, so the same x and y address the same point
            // in both pictures. The lit count makes sure that two blank pictures cannot pass as
            // equal.
            differ += own.pixel(x, y) != shown.pixel(x, y);
        }
    EXPECT_GT(lit, 200);
    EXPECT_EQ(differ, 0);
    shown.save(QString::fromStdString((shots() / "preview-first-show.png").string()));
}

// The preview shows the stroke the engine would draw with the same pen:
// the same place, width and build-up of colour.
struct PenCase {
    int brush;
    float size, alpha;
};

// Takes SetUp and the helpers from Preview and adds only the pen as a parameter.
class PreviewMatchesEngine : public Preview, public ::testing::WithParamInterface<PenCase> {};

TEST_P(PreviewMatchesEngine, PictureEqualsTheEnginesStroke)
{
    init();
    const PenCase c = GetParam();
    brush(c.brush);
    rig->ctrs.changeSize(c.size);
    rig->ctrs.changeAlpha(c.alpha);
    // The engine draws the very points the preview uses, after the size, alpha and brush are set,
    // so both start from the same pen and path.
    rig->stroke(sampleStroke());
    const Coverage engine = engineCoverage(rig->view->layerImage(0));
    drawNow();
    const QImage picture = preview->backPicture();
    const Coverage shown = previewCoverage(picture);
    EXPECT_GT(overlap(engine, shown), 0.7);
    // The overlap only looks at pixels more than half covered, so this ratio guards the strength
    // of the colour as well. Two empty pictures would count as a full overlap of 1.0, but here 0 /
    // 0 is not a number and fails.
    EXPECT_NEAR(shown.sum() / engine.sum(), 1.0, 0.25);
    // Both pictures side by side for a person to compare.
    QImage pair(1024, 512, QImage::Format_RGB32);
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x) {
            // Adding a half rounds to the nearest level instead of cutting off. The engine fills
            // the left 512 columns and the preview the right.
            const int e = static_cast<int>(engine.at(x, y) * 255 + 0.5f);
            pair.setPixel(x, y, qRgb(e, 0, 0));
            pair.setPixel(512 + x, y, picture.pixel(x, y));
        }
    const std::string name = "preview-vs-engine-brush" + std::to_string(c.brush) + "-size"
        + std::to_string(int(c.size * 10)) + "-alpha" + std::to_string(int(c.alpha * 10)) + ".png";
    pair.save(QString::fromStdString((shots() / name).string()));
    // Red on both.
    const QRgb centre = picture.pixel(2 * 56 + 30, 511 - (2 * 172 - 140 + 30));
    // The sampled pixel is x = 142, y = 277; its row is counted from the top, hence the 511 minus.
    EXPECT_EQ(qGreen(centre), 0);
    EXPECT_EQ(qBlue(centre), 0);
}

INSTANTIATE_TEST_SUITE_P(Pens, PreviewMatchesEngine,
    ::testing::Values(PenCase { 0, 0.5f, 1 }, PenCase { 0, 0.8f, 1 }, PenCase { 0, 0.5f, 0.6f }, PenCase { 3, 0.5f, 1 },
                      PenCase { 3, 0.8f, 0.6f }, PenCase { 4, 0.5f, 1 }, PenCase { 4, 0.8f, 0.6f }, PenCase { 8, 0.5f, 1 }),
    [](const auto& info) {
        // GoogleTest needs unique names of letters, digits and underscores, so tenths are written
        // as whole numbers: size 0.5 with alpha 1 gives size5_alpha10. Sizes of 0.5 and 0.55 would
        // both become 5 and clash.
        return "brush" + std::to_string(info.param.brush) + "_size" + std::to_string(int(info.param.size * 10)) + "_alpha"
            + std::to_string(int(info.param.alpha * 10));
    });

} // namespace
} // namespace rodozidi::test
