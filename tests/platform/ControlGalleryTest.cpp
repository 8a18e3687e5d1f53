// A scene with every control, rendered headless and written as PNG under the
// build folder (screenshots/controls.png), then checked where a person would look.
#include "support/PlatformTestSupport.h"

#include "platform/ActivityIndicatorView.h"
#include "platform/Button.h"
#include "platform/ImageContext.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/ProgressView.h"
#include "platform/SegmentedControl.h"
#include "platform/Slider.h"
#include "platform/Switch.h"
#include "platform/TextView.h"
#include "platform/ViewRenderer.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <filesystem>
#include <numbers>

using namespace rodozidi;
using test::colorNear;
using test::Rgba;

namespace {

constexpr int grey(double g) { return static_cast<int>(g * 255 + 0.5); }

Image disc(Color color, double diameter)
{
    ImageContext context({ diameter, diameter }, false, 2);
    context.painter().setPen(Qt::NoPen);
    context.painter().setBrush(QColor::fromRgbF(color.r, color.g, color.b));
    context.painter().drawEllipse(QRectF(0, 0, diameter, diameter));
    return context.image();
}

struct Gallery {
    std::shared_ptr<View> root = View::make(Rect { 0, 0, 1024, 768 });
    std::shared_ptr<Button> button;
    std::shared_ptr<Slider> slider;
    std::shared_ptr<Slider> imageSlider;
    std::shared_ptr<Switch> toggle;
    std::shared_ptr<ProgressView> progress;
    std::shared_ptr<ImageView> imageView;

    Gallery()
    {
        root->setBackgroundColor(Color::grey(0.1f));

        // The grey titled button of the screens: rounded, bordered, clipped.
        button = std::make_shared<Button>(Rect { 100, 100, 200, 60 });
        button->setBackgroundImage(Image::fromColor(Color::grey(0.3f)), ControlState::Normal);
        button->setBackgroundImage(Image::fromColor(Color::grey(0.6f)), ControlState::Highlighted);
        button->setBackgroundImage(Image::fromColor(Color::grey(0.6f)), ControlState::Selected);
        button->setCornerRadius(8);
        button->setClipsToBounds(true);
        button->setBorderColor(Color { 0.2f, 0.2f, 0.2f, 2.0f }); // over-full alpha clamps to 1
        button->setBorderWidth(3);
        button->setTitle("Gallery", ControlState::Normal);
        button->showsTouchWhenHighlighted = true;
        root->addSubview(button);

        // A slider styled like the pen sliders, at 0.5 of -1..1.
        slider = std::make_shared<Slider>(Rect { 100, 200, 228, 30 });
        slider->setMinimumValue(-1);
        slider->setMaximumValue(1);
        slider->setValue(0.5f);
        slider->setMaximumTrackTintColor(Color::grey(0.2f));
        slider->setMinimumTrackTintColor(Color::grey(0.4f));
        root->addSubview(slider);

        // A slider with a thumb image, at 0.25 of 0..1.
        imageSlider = std::make_shared<Slider>(Rect { 100, 260, 228, 30 });
        imageSlider->setThumbImage(disc(Color { 1, 0, 0, 1 }, 24), ControlState::Normal);
        imageSlider->setValue(0.25f);
        root->addSubview(imageSlider);

        toggle = std::make_shared<Switch>(Rect { 400, 100, 0, 0 });
        toggle->setOn(true);
        toggle->setOnTintColor(Color::grey(0.5f));
        root->addSubview(toggle);

        auto segments = std::make_shared<SegmentedControl>(std::vector<std::string> { "One", "Two", "Three" },
                                                           Rect { 400, 200, 240, 30 });
        segments->setSelectedSegmentIndex(1);
        root->addSubview(segments);

        auto label = std::make_shared<Label>(Rect { 400, 260, 300, 30 });
        label->setText("A label in white");
        label->setTextColor(Color::white());
        label->setFont(Font::systemFont(16));
        root->addSubview(label);

        auto text = std::make_shared<TextView>(Rect { 700, 100, 280, 120 });
        text->setText("A text view wraps its words over several lines, set in a named font.");
        text->setFont(Font::named("HelveticaNeue", 14));
        text->setTextColor(Color::grey(0.85f));
        text->setBackgroundColor(Color::clear());
        text->userInteractionEnabled = false;
        root->addSubview(text);

        imageView = std::make_shared<ImageView>(disc(Color { 0, 0, 1, 1 }, 40));
        imageView->setFrame({ 700, 300, 80, 80 });
        imageView->setContentMode(ContentMode::ScaleAspectFit);
        root->addSubview(imageView);

        auto spinner = std::make_shared<ActivityIndicatorView>(ActivityIndicatorStyle::WhiteLarge);
        spinner->setCenter({ 850, 340 });
        spinner->startAnimating();
        root->addSubview(spinner);

        progress = std::make_shared<ProgressView>(Rect { 100, 340, 200, 4 });
        progress->setProgress(0.5f);
        progress->setProgressTintColor(Color { 0, 1, 0, 1 });
        root->addSubview(progress);
    }
};

class ControlGallery : public test::VirtualTimeTest { };

} // namespace

TEST_F(ControlGallery, RendersEveryControlWhereItShould)
{
    Gallery g;
    const QImage image = renderToImage(*g.root);
    ASSERT_EQ(image.size(), QSize(1024, 768));
    const auto dir = std::filesystem::path(RODOZIDI_TEST_BUNDLE).parent_path() / "screenshots";
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(image.save(QString::fromStdString((dir / "controls.png").string())));

    const Rgba background { grey(0.1), grey(0.1), grey(0.1), 255 };
    // The button: grey fill inside, its 3-point border, a rounded corner left out.
    EXPECT_TRUE(colorNear(image, 110, 108, { grey(0.3), grey(0.3), grey(0.3), 255 }));
    EXPECT_TRUE(colorNear(image, 101, 130, { grey(0.2), grey(0.2), grey(0.2), 255 }));
    EXPECT_TRUE(colorNear(image, 250, 158, { grey(0.2), grey(0.2), grey(0.2), 255 }));
    EXPECT_TRUE(colorNear(image, 100, 100, background, 12));
    EXPECT_TRUE(colorNear(image, 299, 159, background, 12));
    EXPECT_TRUE(colorNear(image, 97, 130, background));
    // Its white title stands in the middle of the button.
    int left = 1024, right = -1;
    for (int y = 115; y < 145; ++y)
        for (int x = 105; x < 295; ++x)
            if (test::pixelAt(image, x, y).r > 200) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_GT(right, left);
    EXPECT_NEAR((left + right) / 2.0, 200, 3);

    // The slider's thumb stands at 0.5 of -1..1: x = 100 + 14 + 0.75 * 200 = 264.
    EXPECT_TRUE(colorNear(image, 264, 215, { 255, 255, 255, 255 }));
    EXPECT_TRUE(colorNear(image, 150, 215, { grey(0.4), grey(0.4), grey(0.4), 255 }));
    EXPECT_TRUE(colorNear(image, 310, 215, { grey(0.2), grey(0.2), grey(0.2), 255 }));
    EXPECT_TRUE(colorNear(image, 200, 205, background)); // above the track
    // The image thumb at 0.25 of 0..1: x = 100 + 12 + 0.25 * 204 = 163.
    EXPECT_TRUE(colorNear(image, 163, 275, { 255, 0, 0, 255 }));
    EXPECT_FALSE(colorNear(image, 214, 275, { 255, 0, 0, 255 }, 60));

    // The switch is on: grey track, white thumb on the right.
    EXPECT_TRUE(colorNear(image, 412, 115, { grey(0.5), grey(0.5), grey(0.5), 255 }));
    EXPECT_TRUE(colorNear(image, 437, 115, { 255, 255, 255, 255 }));
    // The selected middle segment is filled with the tint.
    EXPECT_TRUE(colorNear(image, 490, 205, { 0, 122, 255, 255 }));
    EXPECT_TRUE(colorNear(image, 410, 205, background));
    // The image view fits its blue disc into the middle.
    EXPECT_TRUE(colorNear(image, 740, 340, { 0, 0, 255, 255 }));
    // Progress: green up to half, then the track.
    EXPECT_TRUE(colorNear(image, 190, 342, { 0, 255, 0, 255 }));
    EXPECT_TRUE(colorNear(image, 210, 342, { 181, 181, 181, 255 }));
}

TEST_F(ControlGallery, HighlightShowsTheHighlightedBackgroundAndGlow)
{
    Gallery g;
    g.button->setHighlighted(true);
    const QImage image = renderToImage(*g.root);
    EXPECT_TRUE(colorNear(image, 110, 108, { grey(0.6), grey(0.6), grey(0.6), 255 }));
    EXPECT_GT(test::pixelAt(image, 200, 130).r, 220); // the glow's bright middle
}

TEST_F(ControlGallery, TheWindowShowsTheSameTreeScaled)
{
    Gallery g;
    Window window({ 1024, 768 });
    window.rootView()->addSubview(g.root);
    window.resize(512, 384);
    const QImage frame = window.renderFrame();
    ASSERT_EQ(frame.size(), QSize(512, 384));
    EXPECT_TRUE(colorNear(frame, 55, 54, { grey(0.3), grey(0.3), grey(0.3), 255 }));
    EXPECT_TRUE(colorNear(frame, 132, 107, { 255, 255, 255, 255 }, 20)); // slider thumb at half scale
    // At a scale that is not a whole number the thumb still stands at its value.
    window.resize(768, 576);
    EXPECT_TRUE(colorNear(window.renderFrame(), 198, 161, { 255, 255, 255, 255 }, 20));
    // Turned a quarter about its centre (214, 215), the thumb moves from x = 264 to y = 265.
    g.slider->setTransform(AffineTransform::makeRotation(std::numbers::pi / 2));
    window.resize(1024, 768);
    EXPECT_TRUE(colorNear(window.renderFrame(), 214, 265, { 255, 255, 255, 255 }, 20));
    g.slider->setTransform({});
    // A wider window letterboxes the canvas in the middle.
    window.resize(1024, 384);
    const QImage wide = window.renderFrame();
    EXPECT_TRUE(colorNear(wide, 100, 100, { 0, 0, 0, 255 }));
    EXPECT_TRUE(colorNear(wide, 256 + 55, 54, { grey(0.3), grey(0.3), grey(0.3), 255 }));
}

TEST_F(ControlGallery, AnimatedAlphaIsDrawnAsPresented)
{
    Gallery g;
    g.progress->setHidden(true);
    auto panel = View::make(Rect { 500, 500, 100, 100 });
    panel->setBackgroundColor(Color::white());
    g.root->addSubview(panel);
    animate(1.0, 0, AnimationCurve::Linear, [&] { panel->setAlpha(0); });
    advance(0.5);
    const Rgba half = test::pixelAt(renderToImage(*g.root), 550, 550);
    EXPECT_NEAR(half.r, (255 + grey(0.1)) / 2, 3);
    advance(0.5);
    EXPECT_TRUE(colorNear(renderToImage(*g.root), 550, 550, { grey(0.1), grey(0.1), grey(0.1), 255 }));
}

TEST_F(ControlGallery, ContentFromElsewhereAndOwnDrawing)
{
    struct Cross : View {
        using View::View;
        void drawRect(QPainter& painter, const Rect& rect) override
        {
            painter.fillRect(QRectF(rect.minX(), rect.midY() - 2, rect.width(), 4), Qt::red);
        }
    };
    auto root = View::make(Rect { 0, 0, 200, 200 });
    QImage frame(2, 2, QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::blue);
    root->setContents(frame); // e.g. an engine's last frame
    auto cross = std::make_shared<Cross>(Rect { 50, 50, 100, 100 });
    root->addSubview(cross);
    const QImage image = renderToImage(*root, 2);
    ASSERT_EQ(image.size(), QSize(400, 400));
    EXPECT_TRUE(colorNear(image, 20, 20, { 0, 0, 255, 255 }));
    EXPECT_TRUE(colorNear(image, 200, 200, { 255, 0, 0, 255 }));
    EXPECT_TRUE(colorNear(image, 200, 150, { 0, 0, 255, 255 }));
    // Scrolling the content moves the subview, not the view.
    root->setContentOffset({ 0, 50 });
    EXPECT_TRUE(colorNear(renderToImage(*root), 100, 50, { 255, 0, 0, 255 }));
}

TEST_F(ControlGallery, ATranslucentViewFadesAsOnePicture)
{
    auto root = View::make(Rect { 0, 0, 100, 100 });
    root->setBackgroundColor(Color::white());
    auto panel = View::make(Rect { 0, 0, 100, 100 });
    auto red = View::make(Rect { 10, 10, 60, 60 });
    red->setBackgroundColor(Color { 1, 0, 0, 1 });
    auto blue = View::make(Rect { 30, 30, 60, 60 });
    blue->setBackgroundColor(Color { 0, 0, 1, 1 });
    panel->addSubview(red);
    panel->addSubview(blue);
    panel->setAlpha(0.5);
    root->addSubview(panel);
    const QImage image = renderToImage(*root);
    // Where they overlap only the blue one shows, at half strength over white.
    EXPECT_TRUE(colorNear(image, 50, 50, { 127, 127, 255, 255 }, 3));
    EXPECT_TRUE(colorNear(image, 20, 20, { 255, 127, 127, 255 }, 3));
    // At twice the scale as well (the layer follows the device's pixels).
    EXPECT_TRUE(colorNear(renderToImage(*root, 2), 100, 100, { 127, 127, 255, 255 }, 3));
}
