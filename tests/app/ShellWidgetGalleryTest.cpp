// The shell's widgets rendered headless and written as PNG under the build
// folder (screenshots/app/), then checked where a person would look: the
// makers' buttons, labels, sliders, switch and text views, and one widget set
// in a landscape container and in the quarter-turned portrait container.
#include "app/PLUIButton.h"
#include "app/PLUITextView.h"
#include "app/RefiningSlider.h"
#include "app/RodozidiViewController.h"
#include "app/WidgetMakers.h"
#include "platform/Bundle.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/Paths.h"
#include "platform/Slider.h"
#include "platform/Switch.h"
#include "platform/TextView.h"
#include "platform/ViewRenderer.h"
#include "support/PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <numbers>

namespace rodozidi {
namespace {

namespace M = WidgetMakers;
using test::colorNear;
using test::Rgba;

constexpr int grey(double g) { return static_cast<int>(g * 255 + 0.5); }

std::filesystem::path screenshotFolder()
{
    const auto dir = std::filesystem::path(RODOZIDI_TEST_BUNDLE).parent_path() / "screenshots" / "app";
    std::filesystem::create_directories(dir);
    return dir;
}

class ShellGallery : public test::VirtualTimeTest {
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        Paths::setBundleFolder(RODOZIDI_TEST_BUNDLE);
        Bundle::reset();
        root->setBackgroundColor(Color::grey(0.1f));
    }
    void save(const QImage& image, const char* name)
    {
        ASSERT_TRUE(image.save(QString::fromStdString((screenshotFolder() / name).string())));
    }
    std::shared_ptr<View> root = View::make(Rect { 0, 0, 1024, 768 });
};

TEST_F(ShellGallery, MakersWidgets)
{
    M::createButton("Gallery", { 40, 30, 200, 60 }, root.get());
    M::createButton("unused", { 280, 30, 0, 0 }, "Sli.png", root.get());
    M::createButtonSp("unused", { 330, 30, 56, 56 }, "Sli.png", root.get());
    auto pressed = M::createButton("Pressed", { 420, 30, 160, 60 }, root.get());
    pressed->setHighlighted(true);

    M::createLabel("Pen size (label 16)", { 40, 110, 300, 22 }, root.get());
    M::createTinyLabel("tiny label 12", { 40, 135, 300, 18 }, root.get());

    auto slider = M::createSliderAt({ 40, 170, 228, 30 }, root.get());
    slider->setValue(0.5f);
    // How the same slider looked on systems before version 7.
    auto old = std::make_shared<Slider>(Rect { 40, 215, 228, 30 });
    old->setMinimumValue(-1);
    old->setValue(0.5f);
    old->setThumbTintColor(Color::black());
    old->setMaximumTrackTintColor(Color::black());
    old->setMinimumTrackTintColor(M::kStandardGrey);
    M::prepareSlider(*old, 6.0);
    root->addSubview(old);
    auto refining = M::createRefiningSliderAt({ 40, 260, 228, 30 }, root.get());
    refining->setValue(-0.5f);

    auto toggle = M::createSwitchAt({ 300, 170, 0, 0 }, root.get());
    toggle->setOn(true);
    M::createSwitchAt({ 300, 215, 0, 0 }, root.get());

    M::addText("Text view, grey 0.85, Helvetica 16", { 40, 320, 420, 40 }, "Helvetica", 16, root.get());
    M::addTextB("Bright text view, grey 0.95", { 40, 360, 420, 40 }, "Helvetica", 16, root.get());
    M::addText("Caption, Arial bold 14, grey 0.6", { 40, 400, 420, 40 }, "Arial-BoldMT", 14, 0.6, root.get());
    M::addPLText("Portrait/landscape text view", { 40, 440, 420, 40 }, "Helvetica", 16, root.get());

    const QImage image = renderToImage(*root);
    save(image, "makers.png");

    const Rgba background { grey(0.1), grey(0.1), grey(0.1), 255 };
    // Titled button: 10 lower and 20 shorter than asked, grey inside, border.
    EXPECT_TRUE(colorNear(image, 50, 60, { grey(0.3), grey(0.3), grey(0.3), 255 }));
    EXPECT_TRUE(colorNear(image, 41, 70, { grey(0.2), grey(0.2), grey(0.2), 255 }));
    EXPECT_TRUE(colorNear(image, 120, 37, background));
    EXPECT_TRUE(colorNear(image, 120, 83, background));
    EXPECT_TRUE(colorNear(image, 430, 60, { grey(0.6), grey(0.6), grey(0.6), 255 }));
    // The prepared slider: dark track right of the thumb; the old one black.
    EXPECT_TRUE(colorNear(image, 255, 185, { grey(0.2), grey(0.2), grey(0.2), 255 }));
    EXPECT_TRUE(colorNear(image, 255, 230, { 0, 0, 0, 255 }));
    // Left of the thumb: grey 0.4 prepared, the standard grey before version 7.
    EXPECT_TRUE(colorNear(image, 50, 185, { grey(0.4), grey(0.4), grey(0.4), 255 }));
    EXPECT_TRUE(colorNear(image, 50, 230, { grey(0.5), grey(0.5), grey(0.5), 255 }));
    // The switch that is on shows the grey on-tint.
    EXPECT_TRUE(colorNear(image, 310, 185, { grey(0.5), grey(0.5), grey(0.5), 255 }, 12));
}

// A label, a button and a panel registered as portrait/landscape widgets in a
// 400 x 300 container, flipped with the container as the tablet layout does.
struct TurnedScene {
    RodozidiViewController controller;
    std::shared_ptr<View> container = View::make(Rect { 0, 0, 400, 300 });
    std::shared_ptr<PLUITextView> title = M::addPLText("UPRIGHT", { 20, 20, 160, 40 }, "Helvetica", 22, container.get());
    std::shared_ptr<PLUIButton> button = M::imagePLButtonFrom("Sli.png");
    std::shared_ptr<PLUIView> panel = std::make_shared<PLUIView>(Rect { 250, 200, 120, 60 });

    TurnedScene()
    {
        container->setBackgroundColor(Color::grey(0.25f));
        title->setBackgroundColor(Color { 0.8f, 0.4f, 0.1f, 1 });
        button->setFrame({ 30, 220, 56, 56 });
        container->addSubview(button);
        panel->setBackgroundColor(Color { 0.2f, 0.5f, 0.9f, 1 });
        container->addSubview(panel);
        // Portrait places: the title top left, the button bottom left, the
        // panel bottom right of the turned container. A portrait translation
        // moves the widget by itself on the turned screen.
        controller.registerPLView(title, 0, 0, -160, -60);
        controller.registerPLView(button, 0, 0, -24, 314);
        controller.registerPLView(panel, 0, 0, 150, 40);
    }
    void setPortrait(bool portrait)
    {
        container->setTransform(portrait ? AffineTransform::makeRotation(std::numbers::pi / 2) : AffineTransform {});
        controller.flipPLViews(portrait);
    }
};

TEST_F(ShellGallery, PortraitWidgetsStandUprightInTheTurnedContainer)
{
    TurnedScene scene;
    root->setFrame({ 0, 0, 900, 500 });
    scene.container->setCenter({ 220, 250 });
    root->addSubview(scene.container);

    // The same widgets in a second container, turned for portrait.
    TurnedScene turned;
    turned.container->setCenter({ 650, 250 });
    root->addSubview(turned.container);
    turned.setPortrait(true);
    scene.setPortrait(false);

    const QImage image = renderToImage(*root);
    save(image, "portrait_landscape.png");

    const Rgba orange { 204, 102, 26, 255 };
    // Landscape: the title where its frame says, (20..180, 20..60) in the
    // container whose top left is (20, 100).
    EXPECT_TRUE(colorNear(image, 45, 125, orange));
    // Portrait: the container turned clockwise, the title turned back: it is
    // wider than high again and moved by the rotated translation.
    const AffineTransform toRoot = turned.title->transformToSuperview().concat(turned.container->transformToSuperview());
    const Rect onScreen = toRoot.apply(turned.title->bounds());
    EXPECT_NEAR(onScreen.width(), 160, 1e-6);
    EXPECT_NEAR(onScreen.height(), 40, 1e-6);
    EXPECT_NEAR(onScreen.minX(), 520, 1e-6);
    EXPECT_NEAR(onScreen.minY(), 70, 1e-6);
    EXPECT_TRUE(colorNear(image, onScreen.minX() + 5, onScreen.midY(), orange));
    EXPECT_TRUE(colorNear(image, onScreen.maxX() - 5, onScreen.midY(), orange));
    // The text starts at the left inset, as it does upright; turned half way
    // round it would start near the right end.
    int firstLight = -1;
    for (int x = static_cast<int>(onScreen.minX()); x < onScreen.maxX() && firstLight < 0; ++x)
        for (int y = static_cast<int>(onScreen.minY()); y < onScreen.maxY(); ++y)
            if (test::pixelAt(image, x, y).g > 190) {
                firstLight = x;
                break;
            }
    EXPECT_GT(firstLight, onScreen.minX());
    EXPECT_LT(firstLight, onScreen.minX() + 20);
}

} // namespace
} // namespace rodozidi
