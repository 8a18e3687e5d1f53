// The generated images in the built bundle: names, sizes and the properties
// the brush composition and the paper tiling rely on.
#include "resgen/Catalog.h"
#include "resgen/Icons.h"

#include "BundleScan.h"

#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

bool isPowerOfTwo(int n)
{
    return n > 0 && (n & (n - 1)) == 0;
}

// ---- Brushes -------------------------------------------------------------

// The composition draws a nib pair at 110 per cent of the texture, the
// particle dot at 65 and its halo at 130 per cent; whatever lies beyond the
// texture is cut off with a hard square edge, so it must be transparent. The
// stamp's point size is half the blurred image's width, so the width is part
// of the brush's look.
struct BrushPair {
    std::string sharp;
    std::string blurred;
    int width;
    double sharpDrawScale;
    double blurredDrawScale;
};

const std::vector<BrushPair>& brushPairs()
{
    static const std::vector<BrushPair> pairs = {
        { "Sprite3.png", "qParticle2.png", 128, 0.65, 1.3 },
        { "Sprite2.png", "qParticle2.png", 128, 0.65, 1.3 },
        { "Brush8.png", "Brush8Blur.png", 128, 1.1, 1.1 },
        { "Brush7.png", "Brush7Blur.png", 128, 1.1, 1.1 },
        { "Brush9.png", "Brush9Blur.png", 128, 1.1, 1.1 },
        { "Brush10.png", "Brush10Blur.png", 128, 1.1, 1.1 },
        { "Brush11.png", "Brush11Blur.png", 128, 1.1, 1.1 },
        { "Brush13.png", "Brush13Blur.png", 128, 1.1, 1.1 },
        { "Brush14.png", "Brush14Blur.png", 128, 1.1, 1.1 },
        { "Brush15.png", "Brush15Blur.png", 128, 1.1, 1.1 },
        { "Brush16.png", "Brush16Blur.png", 128, 1.1, 1.1 },
        { "Brush17.png", "Brush17Blur.png", 128, 1.1, 1.1 },
        { "BrushGem.png", "BrushGemBlur.png", 128, 1.1, 1.1 },
    };
    return pairs;
}

struct MaskStats {
    double mass = 0; // sum of alpha
    double cx = 0; // alpha-weighted centre
    double cy = 0;
    int maxStep = 0; // largest alpha change between neighbours
    int opaque = 0; // pixels with alpha 255
    int outsideWindow = 0; // visible pixels outside the centred window
    int notWhite = 0; // premultiplied colour differing from alpha
};

// window: half-width of the centred square that may hold visible pixels.
MaskStats maskStats(const QImage& image, double window)
{
    const QImage img = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    MaskStats s;
    const double half = img.width() / 2.0;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            const int a = qAlpha(p);
            s.mass += a;
            s.cx += a * (x + 0.5);
            s.cy += a * (y + 0.5);
            if (a == 255)
                ++s.opaque;
            if (qRed(p) != a || qGreen(p) != a || qBlue(p) != a)
                ++s.notWhite;
            const bool edgeRing = x == 0 || y == 0 || x == img.width() - 1 || y == img.height() - 1;
            if (a > 0 && (edgeRing || std::abs(x + 0.5 - half) > window || std::abs(y + 0.5 - half) > window))
                ++s.outsideWindow;
            if (x + 1 < img.width())
                s.maxStep = std::max(s.maxStep, std::abs(a - qAlpha(img.pixel(x + 1, y))));
            if (y + 1 < img.height())
                s.maxStep = std::max(s.maxStep, std::abs(a - qAlpha(img.pixel(x, y + 1))));
        }
    }
    if (s.mass > 0) {
        s.cx /= s.mass;
        s.cy /= s.mass;
    }
    return s;
}

TEST(BrushImages, PairsHaveTheStampSizeAndStayInsideTheComposedSquare)
{
    for (const BrushPair& pair : brushPairs()) {
        SCOPED_TRACE(pair.sharp + " / " + pair.blurred);
        const QImage sharp = bundlescan::topImage(pair.sharp);
        const QImage blurred = bundlescan::topImage(pair.blurred);
        ASSERT_FALSE(sharp.isNull());
        ASSERT_FALSE(blurred.isNull());
        EXPECT_TRUE(isPowerOfTwo(blurred.width()));
        EXPECT_EQ(blurred.width(), pair.width);
        EXPECT_EQ(blurred.height(), blurred.width());
        EXPECT_EQ(sharp.size(), blurred.size());
        EXPECT_TRUE(sharp.hasAlphaChannel());

        // White nibs: the renderer multiplies the texture by the stroke colour.
        const double half = pair.width / 2.0;
        const MaskStats s = maskStats(sharp, half / std::max(1.0, pair.sharpDrawScale));
        const MaskStats b = maskStats(blurred, half / std::max(1.0, pair.blurredDrawScale));
        EXPECT_EQ(s.notWhite, 0);
        EXPECT_EQ(b.notWhite, 0);
        EXPECT_EQ(s.outsideWindow, 0);
        EXPECT_EQ(b.outsideWindow, 0);
        EXPECT_GT(s.mass, 0);
        EXPECT_GT(b.mass, 0);
        // A blur slider at 1 must look clearly softer than at 0, measured in
        // pixels of the composed brush.
        EXPECT_LT(2.0 * b.maxStep / pair.blurredDrawScale, s.maxStep / pair.sharpDrawScale);
        EXPECT_LE(b.opaque, s.opaque);
    }
}

TEST(BrushImages, BlurredNibIsTheSameNibSoftened)
{
    // Nib pairs share their shape: the blur keeps the ink and its centre, so
    // the cross-fade of the blur slider neither grows, fades nor shifts a nib.
    for (const BrushPair& pair : brushPairs()) {
        if (pair.sharpDrawScale != pair.blurredDrawScale)
            continue;
        SCOPED_TRACE(pair.sharp);
        const double half = pair.width / 2.0;
        const MaskStats s = maskStats(bundlescan::topImage(pair.sharp), half);
        const MaskStats b = maskStats(bundlescan::topImage(pair.blurred), half);
        EXPECT_NEAR(b.mass / s.mass, 1.0, 0.01);
        EXPECT_NEAR(b.cx, s.cx, 0.5);
        EXPECT_NEAR(b.cy, s.cy, 0.5);
    }
}

TEST(BrushImages, ParticleSpritesAndNibPicture)
{
    const QImage hard = bundlescan::topImage("Sprite3.png");
    const QImage soft = bundlescan::topImage("Sprite2.png");
    ASSERT_FALSE(hard.isNull());
    ASSERT_FALSE(soft.isNull());
    // Blur exactly 0 shows a crisp dot, any blur the soft one; both are
    // opaque in the middle.
    const MaskStats h = maskStats(hard, hard.width() / 2.0);
    const MaskStats s = maskStats(soft, soft.width() / 2.0);
    EXPECT_GT(h.maxStep, 128);
    EXPECT_LT(s.maxStep, 40);
    EXPECT_EQ(qAlpha(hard.pixel(hard.width() / 2, hard.height() / 2)), 255);
    EXPECT_EQ(qAlpha(soft.pixel(soft.width() / 2, soft.height() / 2)), 255);

    const QImage nib = bundlescan::topImage("Brush9_2.png");
    ASSERT_FALSE(nib.isNull());
    EXPECT_TRUE(isPowerOfTwo(nib.width()));
    EXPECT_EQ(nib.width(), nib.height());
    const MaskStats n = maskStats(nib, nib.width() / 2.0);
    EXPECT_EQ(n.notWhite, 0);
    EXPECT_GT(n.opaque, 0);
}

// ---- Papers --------------------------------------------------------------

struct PaperCase {
    std::string name;
    int size;
};

const std::vector<PaperCase>& paperCases()
{
    static const std::vector<PaperCase> cases = {
        { "White.png", 256 },
        { "Linnen.png", 512 },
        { "Linnen2.png", 512 },
        { "Linnen3.png", 512 },
        { "Silver1.png", 512 },
        { "Gold1.png", 512 },
        { "Gold2.png", 512 },
        { "Gold3.png", 512 },
        { "Gold4.png", 512 },
    };
    return cases;
}

int channelDistance(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

// How much the wrap-around seam (last column against the first) differs,
// relative to the same-phase interior column pairs (every 128 pixels):
// the weaves, dents and leaves of the papers repeat on that grid, so a seam
// that continues the texture measures about 1.
double seamRatio(const QImage& img)
{
    const int w = img.width();
    const int h = img.height();
    auto columnPair = [&](int x0, int x1) {
        double sum = 0;
        for (int y = 0; y < h; ++y)
            sum += channelDistance(img.pixel(x0, y), img.pixel(x1, y));
        return sum / h;
    };
    double interior = 0;
    int count = 0;
    for (int x = 128; x < w; x += 128) {
        interior += columnPair(x - 1, x);
        ++count;
    }
    interior /= count;
    const double seam = columnPair(w - 1, 0);
    return interior > 0 ? seam / interior : (seam > 0 ? 1e9 : 0.0);
}

TEST(PaperImages, TileSeamlesslyAndStayLight)
{
    for (const PaperCase& paper : paperCases()) {
        SCOPED_TRACE(paper.name);
        const QImage raw = bundlescan::topImage(paper.name);
        ASSERT_FALSE(raw.isNull());
        EXPECT_EQ(raw.width(), paper.size);
        EXPECT_EQ(raw.height(), paper.size);
        const QImage img = raw.convertToFormat(QImage::Format_ARGB32);

        double lightness = 0;
        double lightnessSq = 0;
        int translucent = 0;
        for (int y = 0; y < img.height(); ++y) {
            for (int x = 0; x < img.width(); ++x) {
                const QRgb p = img.pixel(x, y);
                if (qAlpha(p) != 255)
                    ++translucent;
                const double l = qGray(p);
                lightness += l;
                lightnessSq += l * l;
            }
        }
        const double n = static_cast<double>(img.width()) * img.height();
        const double mean = lightness / n;
        const double spread = std::sqrt(std::max(0.0, lightnessSq / n - mean * mean));
        EXPECT_EQ(translucent, 0);
        if (paper.name == "White.png") {
            // Clearing a layer with the white picture must leave nothing.
            EXPECT_EQ(mean, 255.0);
            continue;
        }
        // A drawing must stay readable on every paper, and each shows a texture.
        EXPECT_GT(mean, 150.0);
        EXPECT_GT(spread, 2.0);

        const QImage turned = img.transformed(QTransform().rotate(90));
        EXPECT_LT(seamRatio(img), 1.75) << "left and right edges do not meet";
        EXPECT_LT(seamRatio(turned), 1.75) << "top and bottom edges do not meet";
    }
}

TEST(PaperImages, BackPictureIsAnOpaqueSquare)
{
    const QImage back = bundlescan::topImage("BackPic.png");
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.size(), QSize(512, 512));
    const QImage img = back.convertToFormat(QImage::Format_ARGB32);
    int translucent = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            translucent += qAlpha(img.pixel(x, y)) != 255;
    EXPECT_EQ(translucent, 0);
}

// ---- Generator -----------------------------------------------------------

TEST(ImageGenerator, BundleHoldsExactlyWhatTheSourcesDraw)
{
    // Every image the tests above expect, and nothing else, comes from the
    // generator; drawing again gives the very pixels in the bundle, so the
    // output is deterministic and the bundle is up to date.
    std::set<std::string> expected { "Brush9_2.png", "BackPic.png" };
    for (const auto& icon : rodozidi::resgen::icons()) {
        expected.insert(icon.name);
        expected.insert(rodozidi::resgen::scaledName(icon.name, 2));
    }
    for (const BrushPair& pair : brushPairs()) {
        expected.insert(pair.sharp);
        expected.insert(pair.blurred);
    }
    for (const PaperCase& paper : paperCases())
        expected.insert(paper.name);
    // The background page's colour wheel and cloth texture buttons.
    for (const char* menu : { "Wheel", "LinnenBut", "Linnen2But", "Linnen3But" }) {
        expected.insert(std::string(menu) + ".png");
        expected.insert(std::string(menu) + "@2x.png");
    }

    std::set<std::string> drawn;
    for (const auto& image : rodozidi::resgen::catalog()) {
        SCOPED_TRACE(image.name);
        EXPECT_TRUE(drawn.insert(image.name).second) << "drawn twice";
        const QImage fresh = image.render().convertToFormat(QImage::Format_ARGB32);
        const QImage stored = bundlescan::topImage(image.name).convertToFormat(QImage::Format_ARGB32);
        EXPECT_TRUE(fresh == stored);
    }
    EXPECT_EQ(drawn, expected);
}

} // namespace
