// The lattice preview: the two cells' corners for squeeze and shear, their
// extremes inside the frame, and the outlines on the rendered pixels.
#include "MenuTestSupport.h"

#include "menus/PreviewFundamental.h"
#include "platform/ViewRenderer.h"

#include <algorithm>

namespace rodozidi {
namespace {

using test::Rgba;

// Stands in for the page that owns the two lattice sliders. The preview reads squeeze and shear
// through this interface, so a test changes what is drawn by writing the two fields before it
// renders.
struct Pending : LatticePreviewSource {
    double s = 0, h = 0;
    double squeeze() const override { return s; }
    double shear() const override { return h; }
};

// The smallest upright rectangle around an outline, with y growing downwards, so minY is the upper
// edge.
struct Box {
    double minX, maxX, minY, maxY;
};

// A sheared cell has its leftmost and rightmost points on different edges, so all four corners are
// searched rather than two opposite ones.
Box boxOf(const PreviewFundamental::Outline& o)
{
    // Starting from the first corner means no artificial limits can leak into the result.
    Box b { o[0].x, o[0].x, o[0].y, o[0].y };
    for (const Point& p : o) {
        b.minX = std::min(b.minX, p.x);
        b.maxX = std::max(b.maxX, p.x);
        b.minY = std::min(b.minY, p.y);
        b.maxY = std::max(b.maxY, p.y);
    }
    return b;
}

// The corners come out of floating-point arithmetic, hence a tolerance instead of equality.
void expectPoint(Point got, Point want)
{
    EXPECT_NEAR(got.x, want.x, 1e-9);
    EXPECT_NEAR(got.y, want.y, 1e-9);
}

TEST(LatticePreview, CellsForSqueezeAndShear)
{
    // Corners are listed top right, top left, bottom left, bottom right. The comparison goes index
    // by index, so a cell returned in another order fails even if its shape is right.
    struct Case {
        const char* what;
        double squeeze, shear;
        PreviewFundamental::Outline left, right;
    };
    // The cells are centred on (70, 70) and (210, 70). Squeeze 1 doubles the width of 50 to 100
    // and halves the height to 25, giving x 20..120 and y 57.5..82.5; squeeze -1 swaps the two
    // sizes.
    const Case cases[] = {
        { "square", 0, 0, { { { 95, 45 }, { 45, 45 }, { 45, 95 }, { 95, 95 } } },
          { { { 235, 45 }, { 185, 45 }, { 185, 95 }, { 235, 95 } } } },
        { "wide", 1, 0, { { { 120, 57.5 }, { 20, 57.5 }, { 20, 82.5 }, { 120, 82.5 } } },
          { { { 260, 57.5 }, { 160, 57.5 }, { 160, 82.5 }, { 260, 82.5 } } } },
        { "tall", -1, 0, { { { 82.5, 20 }, { 57.5, 20 }, { 57.5, 120 }, { 82.5, 120 } } },
          { { { 222.5, 20 }, { 197.5, 20 }, { 197.5, 120 }, { 222.5, 120 } } } },
        // Top edge 70..120 at y 45, bottom edge 20..70 at y 95; the right cell stays square.
        { "sheared", 0, 1, { { { 120, 45 }, { 70, 45 }, { 20, 95 }, { 70, 95 } } },
          { { { 235, 45 }, { 185, 45 }, { 185, 95 }, { 235, 95 } } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto left = PreviewFundamental::shearedCell(c.squeeze, c.shear);
        // The right cell takes no shear argument, which is why it keeps the square's corners in
        // the sheared case.
        const auto right = PreviewFundamental::squeezedCell(c.squeeze);
        for (std::size_t i = 0; i < 4; ++i) {
            expectPoint(left[i], c.left[i]);
            expectPoint(right[i], c.right[i]);
        }
    }
}

TEST(LatticePreview, ExtremesStayApartAndInsideTheFrame)
{
    // These gather the left cell's extremes over all four combinations below. They start far
    // outside the frame, so the first box replaces them.
    double leftMin = 1e9, leftMax = -1e9, topMin = 1e9, bottomMax = -1e9;
    for (double squeeze : { -1.0, 1.0 }) {
        for (double shear : { -1.0, 1.0 }) {
            SCOPED_TRACE(squeeze);
            SCOPED_TRACE(shear);
            const Box left = boxOf(PreviewFundamental::shearedCell(squeeze, shear));
            const Box right = boxOf(PreviewFundamental::squeezedCell(squeeze));
            // The left cell reaches 132.5 at most and the right one starts at 160 or later, so the
            // two outlines can't touch.
            EXPECT_LT(left.maxX, right.minX);
            EXPECT_GE(right.minX, 160);
            EXPECT_LE(right.maxX, 260);
            for (const Box& b : { left, right }) {
                EXPECT_GE(b.minX, 0);
                EXPECT_LE(b.maxX, 280);
                EXPECT_GE(b.minY, 0);
                EXPECT_LE(b.maxY, 200);
            }
            leftMin = std::min(leftMin, left.minX);
            leftMax = std::max(leftMax, left.maxX);
            topMin = std::min(topMin, left.minY);
            bottomMax = std::max(bottomMax, left.maxY);
            // The area stays that of the square.
            EXPECT_NEAR((right.maxX - right.minX) * (right.maxY - right.minY), 2500, 1e-9);
        }
    }
    // The left cell reaches 62.5 to either side of x 70: wide, half the width is 50 and the lean
    // adds 12.5; tall, it is 12.5 plus a lean of 50. So both squeezes end at 7.5 and 132.5.
    EXPECT_NEAR(leftMin, 7.5, 1e-9);
    EXPECT_NEAR(leftMax, 132.5, 1e-9);
    EXPECT_NEAR(topMin, 20, 1e-9);
    EXPECT_NEAR(bottomMax, 120, 1e-9);
}

class LatticePreviewPixels : public test::MenuTest {
protected:
    // The source is filled in before drawing, since the picture depends on what it returns then.
    // The preview's clear background lets the holder's black show through, which the dark checks
    // rely on.
    QImage render(double squeeze, double shear, const std::string& shot)
    {
        pending.s = squeeze;
        pending.h = shear;
        auto holder = View::make(Rect { 0, 0, 280, 200 });
        holder->setBackgroundColor(Color::black());
        auto preview = View::make<PreviewFundamental>(Rect { 0, 0, 280, 200 });
        preview->setBackgroundColor(Color::clear());
        // The preview is handed the address of a fixture member, which outlives the views made in
        // this call.
        preview->setMaster(&pending);
        holder->addSubview(preview);
        QImage image = renderToImage(*holder, 2);
        test::saveMenuScreenshot(image, shot);
        return image;
    }
    // Takes points and doubles them to match the rendering scale of 2. Equal channels are
    // required, so a tinted line fails even when it is bright enough.
    bool lit(const QImage& image, double x, double y)
    {
        const Rgba c = test::pixelAt(image, x * 2, y * 2);
        return c.r > 150 && c.r == c.g && c.g == c.b;
    }
    bool dark(const QImage& image, double x, double y) { return test::pixelAt(image, x * 2, y * 2).r < 10; }
    Pending pending;
};

TEST_F(LatticePreviewPixels, OutlinesAreGreyAndNotFilled)
{
    const QImage image = render(0, 0, "lattice_preview_square.png");
    // Pins the actual grey once; the other checks only ask for a neutral tone above 150.
    EXPECT_TRUE(test::colorNear(image, 70 * 2, 45 * 2, { 179, 179, 179, 255 }, 3));
    // The middle of each of the eight sides, four per cell.
    for (Point p : { Point { 70, 45 }, Point { 45, 70 }, Point { 70, 95 }, Point { 95, 70 }, Point { 210, 45 },
                     Point { 185, 70 }, Point { 210, 95 }, Point { 235, 70 } })
        EXPECT_TRUE(lit(image, p.x, p.y)) << p.x << "," << p.y;
    // Both centres come first, where a filled cell would show, then the gap between the cells, the
    // frame's corner and a point below the left cell.
    for (Point p : { Point { 70, 70 }, Point { 210, 70 }, Point { 140, 70 }, Point { 5, 5 }, Point { 70, 150 } })
        EXPECT_TRUE(dark(image, p.x, p.y)) << p.x << "," << p.y;
}

TEST_F(LatticePreviewPixels, ShearLeansOnlyTheLeftCell)
{
    const QImage image = render(0, 1, "lattice_preview_sheared.png");
    EXPECT_TRUE(lit(image, 95, 45));  // top edge 70..120
    EXPECT_TRUE(lit(image, 45, 95));  // bottom edge 20..70
    // The left side runs from (70, 45) down to (20, 95), so its midpoint is (45, 70).
    EXPECT_TRUE(lit(image, 45, 70));  // the leaning side through the middle
    EXPECT_TRUE(dark(image, 30, 45)); // where the square's top-left was
    // With the lean reversed, the bottom edge would run 70..120 and cross this point.
    EXPECT_TRUE(dark(image, 110, 95));
    EXPECT_TRUE(lit(image, 185, 70)); // the right cell stays upright
    EXPECT_TRUE(lit(image, 235, 70));
}

TEST_F(LatticePreviewPixels, SqueezeWidensBothCells)
{
    const QImage image = render(1, 0, "lattice_preview_wide.png");
    for (Point p : { Point { 20, 70 }, Point { 120, 70 }, Point { 70, 57.5 }, Point { 160, 70 }, Point { 260, 70 } })
        EXPECT_TRUE(lit(image, p.x, p.y)) << p.x << "," << p.y;
    // The square's top edge passed here; the wide cell's starts lower, at y 57.5.
    EXPECT_TRUE(dark(image, 70, 45));
    // Shear is set as well, yet the points checked all belong to the right cell, which must stay
    // an upright 197.5..222.5 by 20..120.
    const QImage tall = render(-1, -1, "lattice_preview_tall_sheared.png");
    EXPECT_TRUE(lit(tall, 210, 20));
    EXPECT_TRUE(lit(tall, 210, 120));
    EXPECT_TRUE(dark(tall, 185, 70));
}

} // namespace
} // namespace rodozidi
