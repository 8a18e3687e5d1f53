// Gaussian blur of pictures, blur views over what lies behind them, the
// "reduce transparency" panel, and view snapshots.
#include "support/PlatformTestSupport.h"

#include "platform/GaussianBlur.h"
#include "platform/ViewRenderer.h"
#include "platform/VisualEffectView.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace rodozidi;

namespace {

double alphaSum(const QImage& image)
{
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            sum += qAlpha(image.pixel(x, y));
    return sum;
}

// Black and white stripes 8 points wide under a blur view in the middle.
struct Backdrop {
    std::shared_ptr<View> root = View::make(Rect { 0, 0, 300, 200 });
    std::shared_ptr<VisualEffectView> blur = std::make_shared<VisualEffectView>(BlurEffectStyle::Dark, Rect { 100, 50, 150, 100 });
    Backdrop()
    {
        root->setBackgroundColor(Color::white());
        for (int x = 0; x < 300; x += 16) {
            auto stripe = View::make(Rect { static_cast<double>(x), 0, 8, 200 });
            stripe->setBackgroundColor(Color::black());
            root->addSubview(stripe);
        }
        root->addSubview(blur);
    }
};

class Blur : public test::VirtualTimeTest {
protected:
    void TearDown() override
    {
        VisualEffectView::setReduceTransparency(false);
        VirtualTimeTest::TearDown();
    }
};

} // namespace

TEST(GaussianBlurs, ASpotSpreadsEvenlyAndKeepsItsWeight)
{
    QImage dot(41, 41, QImage::Format_ARGB32_Premultiplied);
    dot.fill(Qt::transparent);
    for (int y = 18; y < 23; ++y)
        for (int x = 18; x < 23; ++x)
            dot.setPixelColor(x, y, Qt::white);
    const QImage blurred = gaussianBlur(dot, 3);
    ASSERT_EQ(blurred.size(), dot.size());
    EXPECT_NEAR(alphaSum(blurred), alphaSum(dot), alphaSum(dot) * 0.02) << "far from the edges nothing is lost";
    // Symmetric, highest in the middle, falling off outwards.
    const auto a = [&](int x, int y) { return qAlpha(blurred.pixel(x, y)); };
    EXPECT_NEAR(a(20 - 4, 20), a(20 + 4, 20), 2);
    EXPECT_NEAR(a(20, 20 - 4), a(20, 20 + 4), 2);
    EXPECT_GT(a(20, 20), a(24, 20));
    EXPECT_GT(a(24, 20), a(28, 20));
    EXPECT_LT(a(20, 20), 255);
    // Colour stays with the alpha (premultiplied white stays white).
    const QColor c = blurred.pixelColor(24, 20);
    EXPECT_NEAR(c.red(), 255, 3);

    // At the edge, a transparent outside fades a filled picture; clamping keeps it full.
    QImage full(20, 20, QImage::Format_ARGB32_Premultiplied);
    full.fill(Qt::red);
    EXPECT_LT(qAlpha(gaussianBlur(full, 4).pixel(0, 10)), 200);
    EXPECT_EQ(qAlpha(gaussianBlur(full, 4, BlurEdges::Clamp).pixel(0, 10)), 255);
    // No radius, no change.
    EXPECT_EQ(gaussianBlur(full, 0), full);
}

TEST_F(Blur, ABlurViewShowsWhatLiesBehindItBlurredAndDarkened)
{
    Backdrop scene;
    const QImage image = renderToImage(*scene.root, 2);
    // Outside: crisp stripes.
    EXPECT_TRUE(test::colorNear(image, 2 * 4, 20, { 0, 0, 0, 255 }));
    EXPECT_TRUE(test::colorNear(image, 2 * 12, 20, { 255, 255, 255, 255 }));
    // Inside: an even dark grey where the stripes were.
    int lo = 255, hi = 0;
    for (int x = 2 * 130; x < 2 * 220; ++x) {
        const int r = test::pixelAt(image, x, 2 * 100).r;
        lo = std::min(lo, r);
        hi = std::max(hi, r);
    }
    EXPECT_LT(hi - lo, 12) << "the stripes are gone";
    const Color tint = VisualEffectView::tint(BlurEffectStyle::Dark);
    const double expected = 255 * (0.5 * (1 - tint.a) + tint.r * tint.a);
    EXPECT_NEAR((lo + hi) / 2.0, expected, 10);
    // The same in the window, which paints into its own picture.
    Window window({ 300, 200 });
    window.resize(300, 200);
    window.rootView()->addSubview(scene.root);
    const QImage frame = window.renderFrame();
    EXPECT_NEAR(test::pixelAt(frame, 175, 100).r, expected, 12);
}

TEST_F(Blur, ReducedTransparencyMakesItAnOpaquePanel)
{
    Backdrop scene;
    VisualEffectView::setReduceTransparency(true);
    const QImage image = renderToImage(*scene.root);
    const Color solid = VisualEffectView::solid(BlurEffectStyle::Dark);
    const int g = static_cast<int>(std::lround(solid.r * 255));
    for (int x = 110; x < 240; x += 7)
        EXPECT_TRUE(test::colorNear(image, x, 100, { g, g, g, 255 }, 1));
}

TEST_F(Blur, ASnapshotIsTheViewAsDrawnAtItsScale)
{
    Backdrop scene;
    const Image shot = snapshotView(*scene.root, 2);
    EXPECT_EQ(shot.size(), (Size { 300, 200 }));
    EXPECT_EQ(shot.scale(), 2);
    EXPECT_EQ(shot.qimage().size(), QSize(600, 400));
    // The portrait blocker's blur of the snapshot: radius 10 points.
    const Image soft = gaussianBlur(shot, 10);
    EXPECT_EQ(soft.size(), shot.size());
    EXPECT_NEAR(test::pixelAt(soft.qimage(), 60, 100).r, 128, 20);
}
