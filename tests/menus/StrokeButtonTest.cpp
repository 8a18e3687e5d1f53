// The stroke sample button: its path and gradient position, the colour of
// each gradient along the stroke, and those colours on the rendered pixels,
// with a contact sheet of all seven gradients over a few base colours.
#include "MenuTestSupport.h"

#include "menus/MenuPage.h"
#include "menus/StrokeButton.h"
#include "platform/ViewRenderer.h"

#include <QPainter>

#include <cmath>

namespace rodozidi {
namespace {

using test::Rgba;

constexpr double kScale = 4;

using StrokeSample = test::MenuTest;

Rgba expected(const Color& c)
{
    const auto to255 = [](float v) { return static_cast<int>(std::lround(v * 255)); };
    return { to255(c.r), to255(c.g), to255(c.b), 255 };
}

// A button of one gradient, drawn alone on black at kScale.
QImage renderSample(int tag, const Color* base)
{
    auto holder = View::make(Rect { 0, 0, 50, 50 });
    holder->setBackgroundColor(Color::black());
    auto button = std::make_shared<StrokeButton>(Rect { 0, 0, 50, 50 });
    button->tag = tag;
    if (base)
        button->setColorR(base->r, base->g, base->b);
    holder->addSubview(button);
    return renderToImage(*holder, kScale);
}

// The pixel in the middle of the dot drawn at t, and where that pixel's
// centre lies in points.
std::pair<int, int> pixelNear(double t)
{
    const Point p = StrokeButton::curvePoint(t);
    return { static_cast<int>((p.x + 1.25) * kScale), static_cast<int>((p.y + 1.25) * kScale) };
}

Rgba pixelOnStroke(const QImage& image, double t)
{
    const auto [x, y] = pixelNear(t);
    return test::pixelAt(image, x, y);
}

// The colour the stroke shows at the pixel: that of the last dot whose ring
// (diameter 2.5, line width 2) covers the pixel's centre.
Rgba colourOnStroke(const StrokeButton& button, int type, double t)
{
    const auto [x, y] = pixelNear(t);
    const Point q { (x + 0.5) / kScale, (y + 0.5) / kScale };
    double last = -1;
    for (int i = 0; i < StrokeButton::kSamples; ++i) {
        const Point c = StrokeButton::curvePoint(i / 100.0) + Point { 1.25, 1.25 };
        const double d = std::hypot(q.x - c.x, q.y - c.y);
        if (d >= 0.25 && d <= 2.25)
            last = i / 100.0;
    }
    return expected(button.colorAt(type, StrokeButton::gradientPosition(last)));
}

TEST_F(StrokeSample, PathAndGradientPosition)
{
    EXPECT_EQ(StrokeButton::curvePoint(0), (Point { 10, 40 }));
    const Point middle = StrokeButton::curvePoint(0.5);
    EXPECT_DOUBLE_EQ(middle.x, 25);
    EXPECT_DOUBLE_EQ(middle.y, 23.125);
    EXPECT_NEAR(StrokeButton::gradientPosition(0.5), 0.2952, 1e-4);
    EXPECT_NEAR(StrokeButton::gradientPosition(0.99), 0.4968, 1e-4);
    EXPECT_EQ(StrokeButton::gradientPosition(0), 0);
}

TEST_F(StrokeSample, GradientColoursAlongTheStroke)
{
    StrokeButton button;
    button.setColorR(0.2, 0.6, 1.0); // hue 7/12, saturation 0.8, brightness 1
    EXPECT_NEAR(button.hue, 7.0 / 12, 1e-9);
    EXPECT_NEAR(button.sat, 0.8, 1e-9);
    EXPECT_NEAR(button.black, 1, 1e-9);
    const double u = StrokeButton::gradientPosition(0.5);
    struct Case {
        int type;
        double u;
        HSBA hsb; // expected, or the base RGB for type 1
    };
    const Case cases[] = {
        { 2, 0, { 7.0 / 12, 0.8, 1, 1 } },
        { 2, u, { 7.0 / 12 + u - 1, 0.8, 1, 1 } },        // past a full turn, wrapped
        { 3, u, { 7.0 / 12 - u, 0.8, 1, 1 } },
        { 4, u, { 7.0 / 12, 0.8 * (1 - 2 * u), 1, 1 } }, // 41 % of the saturation
        { 5, u, { 7.0 / 12, 0.8, 1 - 2 * u, 1 } },
        { 6, u, { 7.0 / 12 + u - 1, 0.8 * (1 - 2 * u), 1, 1 } },
        { 7, u, { 7.0 / 12 + u - 1, 0.8, 1 - 2 * u, 1 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const Color got = button.colorAt(c.type, c.u);
        const Color want = fromHSBA(c.hsb).toColor();
        EXPECT_NEAR(got.r, want.r, 1e-6);
        EXPECT_NEAR(got.g, want.g, 1e-6);
        EXPECT_NEAR(got.b, want.b, 1e-6);
        EXPECT_EQ(got.a, 1);
    }
    EXPECT_NEAR(0.8 * (1 - 2 * u) / 0.8, 0.41, 0.005);
    EXPECT_EQ(button.colorAt(1, u), (Color { 0.2f, 0.6f, 1.0f, 1 }));
    for (int unknown : { 0, 8, -3, 999 })
        EXPECT_EQ(button.colorAt(unknown, u), Color::white()) << unknown;
    // The end of the stroke keeps a trace of the base, not zero.
    EXPECT_NEAR(button.colorAt(5, StrokeButton::gradientPosition(0.99)).b, 0.0063, 0.0005);
}

TEST_F(StrokeSample, DrawnColoursFollowTheGradient)
{
    const Color base { 0.9f, 0.3f, 0.1f, 1 };
    StrokeButton reference;
    reference.setColorR(base.r, base.g, base.b);
    for (int type = 1; type <= 7; ++type) {
        SCOPED_TRACE(type);
        const QImage image = renderSample(type, &base);
        for (double t : { 0.1, 0.3, 0.5, 0.7, 0.9 }) {
            SCOPED_TRACE(t);
            const auto [x, y] = pixelNear(t);
            EXPECT_TRUE(test::colorNear(image, x, y, colourOnStroke(reference, type, t), 6));
        }
        // Nothing is drawn away from the stroke.
        EXPECT_TRUE(test::colorNear(image, 45 * kScale, 45 * kScale, { 0, 0, 0, 255 }, 2));
    }
}

TEST_F(StrokeSample, EdgeCasesOnPixels)
{
    // Before a colour is set, every gradient is black on black: no stroke at all.
    for (int type = 1; type <= 7; ++type) {
        const QImage image = renderSample(type, nullptr);
        for (double t : { 0.1, 0.5, 0.9 })
            EXPECT_TRUE(test::colorNear(image, 0, 0, pixelOnStroke(image, t), 2)) << type << " " << t;
    }
    // An unknown tag draws white.
    const Color blue { 0, 0, 1, 1 };
    const QImage unknown = renderSample(12, &blue);
    EXPECT_TRUE(test::colorNear(unknown, (StrokeButton::curvePoint(0.5).x + 1.25) * kScale,
                                (StrokeButton::curvePoint(0.5).y + 1.25) * kScale, { 255, 255, 255, 255 }, 4));
    // A grey base: hue and saturation gradients look like the plain stroke;
    // the darkness gradients darken towards the end.
    const Color grey = Color::grey(0.6f);
    const QImage plain = renderSample(1, &grey);
    for (int type : { 2, 3, 4, 6 }) {
        const QImage image = renderSample(type, &grey);
        EXPECT_EQ(image, plain) << type;
    }
    StrokeButton greyButton;
    greyButton.setColorR(grey.r, grey.g, grey.b);
    for (int type : { 5, 7 }) {
        const QImage image = renderSample(type, &grey);
        const Rgba start = pixelOnStroke(image, 0.05), end = pixelOnStroke(image, 0.95);
        EXPECT_NEAR(start.r, colourOnStroke(greyButton, type, 0.05).r, 6) << type;
        EXPECT_GT(start.r, 130);
        EXPECT_LT(end.r, 10) << type;
        EXPECT_EQ(end.r, end.g);
        EXPECT_EQ(end.g, end.b);
    }
}

TEST_F(StrokeSample, ContactSheet)
{
    const Color bases[] = { { 1, 0, 0, 1 }, { 0.2f, 0.6f, 1, 1 }, { 0.95f, 0.8f, 0.1f, 1 }, Color::grey(0.6f) };
    auto sheet = View::make(Rect { 0, 0, 430, 60.0 * std::size(bases) + 10 });
    sheet->setBackgroundColor(Color::grey(0.1f));
    MenuPage maker;
    for (std::size_t row = 0; row < std::size(bases); ++row) {
        for (int type = 1; type <= 7; ++type) {
            auto button = maker.createStrokeButtonAt({ 10 + 60.0 * (type - 1), 10 + 60.0 * static_cast<double>(row), 50, 50 },
                                                     sheet.get());
            button->tag = type;
            button->setType(type);
            button->setColorR(bases[row].r, bases[row].g, bases[row].b);
        }
    }
    const QImage image = renderToImage(*sheet, 2);
    test::saveMenuScreenshot(image, "stroke_samples.png");
    // Red row, plain gradient: red in the middle of the stroke (under the 0.8 opacity).
    const Point mid = StrokeButton::curvePoint(0.5);
    const Rgba red = test::pixelAt(image, (10 + mid.x + 1.25) * 2, (10 + mid.y + 1.25) * 2);
    EXPECT_GT(red.r, 180);
    EXPECT_LT(red.g, 40);
}

} // namespace
} // namespace rodozidi
