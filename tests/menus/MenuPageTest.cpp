// The makers the menu pages share with every screen: the two slider ranges,
// the three caption offsets, and the framed buttons and colour swatches of the
// menu pages, down to the pixels of a round swatch.
#include "MenuTestSupport.h"

#include "menus/MenuPage.h"
#include "menus/StrokeButton.h"
#include "platform/ImageView.h"
#include "platform/Switch.h"
#include "platform/ViewRenderer.h"

#include <QColor>

namespace rodozidi {
namespace {

using test::colorNear;
using test::Rgba;
namespace F = WidgetFactory;

// Makes controls through the menu page and through the shared widget factory, then reads back
// their frame, parent and look, and for one round swatch the rendered pixels. The page and the
// parent are separate views, which shows whether a maker attaches its control to the view it was
// given or to the page itself. The tables call the makers in their initialisers, so a table's
// controls exist before its loop checks the first one.
class MenuMakers : public test::MenuTest {
protected:
    std::shared_ptr<MenuPage> page = View::make<MenuPage>(Rect { 0, 0, 400, 300 });
    std::shared_ptr<View> parent = View::make(Rect { 0, 0, 400, 300 });
};

// The page's own maker must match the unit preset. In both ranges the slider starts at the
// midpoint: 0.5 between 0 and 1, and 0 between -1 and 1.
TEST_F(MenuMakers, SlidersComeInTwoRangesWithThePreparedLook)
{
    struct Case {
        const char* who;
        std::shared_ptr<Slider> slider;
        float min, max, value;
    };
    const Case cases[] = {
        { "menu page", page->createSliderAt({ 10, 20, 200, 20 }, parent.get()), 0, 1, 0.5f },
        { "unit preset", F::createSliderAt({ 10, 20, 200, 20 }, parent.get(), F::SliderRange::Unit), 0, 1, 0.5f },
        { "symmetric preset", F::createSliderAt({ 10, 20, 200, 20 }, parent.get(), F::SliderRange::Symmetric), -1, 1,
          0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.who);
        EXPECT_EQ(c.slider->minimumValue(), c.min);
        EXPECT_EQ(c.slider->maximumValue(), c.max);
        EXPECT_EQ(c.slider->value(), c.value);
        EXPECT_TRUE(c.slider->continuous);
        EXPECT_EQ(c.slider->frame(), (Rect { 10, 20, 200, 20 }));
        EXPECT_EQ(c.slider->superview(), parent.get());
        EXPECT_EQ(c.slider->maximumTrackTintColor(), Color::grey(0.2f));
        EXPECT_EQ(c.slider->minimumTrackTintColor(), Color::grey(0.4f));
        EXPECT_TRUE(c.slider->thumbImage(ControlState::Normal));
        EXPECT_TRUE(c.slider->thumbImage(ControlState::Highlighted));
        EXPECT_EQ(c.slider->thumbTintColor(), Color::black());
    }
}

// The offsets shift the caption from the button's left edge, set its gap below the bottom edge and
// add to its width. It is centred when the added width is twice the shift, as with -10 and 20. The
// phone presets are not: -5 and 20 put the caption's middle 5 points right of the button's.
TEST_F(MenuMakers, CaptionsSitUnderTheButtonByTheirPreset)
{
    struct Case {
        const char* preset;
        F::CaptionOffsets offsets;
        double cx, cy, cw;
    };
    const Case cases[] = {
        { "first", F::Captions::first, -10, 10, 20 },
        { "second, tablet", F::Captions::second(false), -10, 10, 20 },
        { "second, phone", F::Captions::second(true), -5, 10, 20 },
        { "third, tablet", F::Captions::third(false), -15, 10, 30 },
        { "third, phone", F::Captions::third(true), -8, 15, 30 },
    };
    const Rect at { 100, 50, 45, 40 };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preset);
        // A fresh holder for each case keeps the fixture's parent empty for the subview count at
        // the end.
        auto holder = View::make(Rect { 0, 0, 400, 300 });
        auto button = F::createButtonImg(*holder, "Undo.png", "Reset", at, c.offsets);
        // The button refers to its caption weakly. The caption lives as a sibling in the holder,
        // so the holder has to outlive these checks.
        auto caption = button->caption.lock();
        ASSERT_TRUE(caption);
        // In the button's terms (cx, h + cy, w + cw, 20), placed beside it in the parent.
        EXPECT_EQ(F::captionFrame(at, c.offsets), (Rect { c.cx, 40 + c.cy, 45 + c.cw, 20 }));
        // For the first preset this is x = 100 - 10 = 90, y = 50 + 40 + 10 = 100 and width = 45 +
        // 20 = 65.
        EXPECT_EQ(caption->frame(), (Rect { 100 + c.cx, 50 + 40 + c.cy, 45 + c.cw, 20 }));
        EXPECT_EQ(caption->text(), "Reset");
        EXPECT_EQ(caption->textAlignment(), TextAlignment::Center);
        EXPECT_EQ(button->alpha(), 0.7);
        EXPECT_EQ(caption->alpha(), 0.7);
        EXPECT_EQ(button->frame(), at);
    }
    auto bare = F::createButtonImg(*parent, "Undo.png", "", at, F::Captions::first);
    EXPECT_FALSE(bare->caption.lock());
    // Nothing above added to this parent, so the one subview is the button, with no caption beside
    // it.
    EXPECT_EQ(parent->subviews().size(), 1U);
}

TEST_F(MenuMakers, PageButtonsTakeTheirFrameBorderAndOpacity)
{
    struct Case {
        const char* maker;
        std::shared_ptr<Button> button;
        // The colour button's maker takes no parent and attaches to the page, so the expected
        // parent differs by row.
        View* expectedParent;
        double border;
        Color borderColor;
        double radius;
        double alpha;
        bool clips;
        bool glows;
    };
    const Rect at { 20, 30, 50, 50 };
    // The two image buttons differ only in their border, 4 against 2. The round one's radius of 25
    // is half its 50 point side, which makes it a disc.
    const Case cases[] = {
        { "stroke button", page->createStrokeButtonAt(at, parent.get()), parent.get(), 2, Color::grey(0.5f), 10, 0.8,
          true, true },
        { "image button", page->imageButtonFrom("Undo.png", at, parent.get()), parent.get(), 4, Color::grey(0.5f), 10,
          0.8, true, true },
        { "small border", page->imageButtonSmallBorderFrom("Undo.png", at, parent.get()), parent.get(), 2,
          Color::grey(0.5f), 10, 0.8, true, true },
        { "colour button", page->createColorButtonAtPos(at, Color { 1, 0, 0, 1 }), page.get(), 1, Color::grey(0.5f), 5,
          1, false, true },
        { "round colour button", page->createRoundColorButton(at, Color { 0, 1, 0, 1 }, parent.get()), parent.get(), 2,
          Color::grey(0.7f), 25, 1, false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maker);
        EXPECT_EQ(c.button->frame(), at);
        EXPECT_EQ(c.button->superview(), c.expectedParent);
        EXPECT_EQ(c.button->borderWidth(), c.border);
        EXPECT_EQ(c.button->borderColor(), c.borderColor);
        EXPECT_EQ(c.button->cornerRadius(), c.radius);
        EXPECT_EQ(c.button->alpha(), c.alpha);
        EXPECT_EQ(c.button->clipsToBounds(), c.clips);
        EXPECT_EQ(c.button->showsTouchWhenHighlighted, c.glows);
        EXPECT_EQ(c.button->buttonType(), ButtonType::Custom);
    }
    // This check and the ones below pick rows by index, so the stroke button must stay first in
    // the table and the image button second.
    EXPECT_TRUE(std::dynamic_pointer_cast<StrokeButton>(cases[0].button));
    // The image fills the framed button and lets touches reach it.
    const auto& inside = cases[1].button->subviews();
    // Ends the test on any other count, because inside[0] is read next.
    ASSERT_EQ(inside.size(), 1U);
    auto picture = std::dynamic_pointer_cast<ImageView>(inside[0]);
    ASSERT_TRUE(picture);
    // The frame is in the button's coordinates, so it starts at 0, 0 and not at 20, 30.
    EXPECT_EQ(picture->frame(), (Rect { 0, 0, 50, 50 }));
    EXPECT_TRUE(picture->image());
    EXPECT_EQ(cases[1].button->hitTest({ 25, 25 }), cases[1].button);
    // A nil parent leaves the control unattached, still made.
    EXPECT_EQ(page->imageButtonFrom("Undo.png", at, nullptr)->superview(), nullptr);
    // Without a parent the returned pointer is what keeps the button alive, and as a temporary it
    // lasts to the end of this statement.
    EXPECT_EQ(page->createStrokeButtonAt(at, nullptr)->frame(), at);
}

// The two label makers share colour and alignment and differ in font size, 16 against 12 points.
TEST_F(MenuMakers, LabelsAndSwitchesKeepTheSharedLook)
{
    auto label = page->createLabel("Size", { 5, 5, 100, 20 }, parent.get());
    auto tiny = page->createTinyLabel("Pens", { 5, 30, 100, 15 }, parent.get());
    auto toggle = page->createSwitchAt({ 5, 60, 51, 31 }, parent.get());
    EXPECT_EQ(label->font().pointSize(), 16);
    EXPECT_EQ(tiny->font().pointSize(), 12);
    for (const auto& l : { label, tiny }) {
        EXPECT_EQ(l->textColor(), Color::white());
        EXPECT_EQ(l->textAlignment(), TextAlignment::Left);
        EXPECT_EQ(l->superview(), parent.get());
    }
    EXPECT_EQ(toggle->onTintColor(), F::kStandardGrey);
    EXPECT_EQ(toggle->superview(), parent.get());
}

TEST_F(MenuMakers, RoundColourButtonIsA25PointDiscWithALightRing)
{
    // A black ground makes the corners outside the disc distinct from both the ring and the fill.
    parent->setBackgroundColor(Color::black());
    // This maker takes a position and colour parts instead of a Rect and fixes the side at 25, so
    // the radius is 25 / 2 = 12.5.
    auto disc = page->createRoundColorButtonX(20, 30, 0.2, 0.4, 1.0, parent.get());
    EXPECT_EQ(disc->frame(), (Rect { 20, 30, 25, 25 }));
    EXPECT_EQ(disc->cornerRadius(), 12.5);
    EXPECT_EQ(disc->backgroundColor(), (Color { 0.2f, 0.4f, 1.0f, 1 }));

    const QImage image = renderToImage(*parent, 4);
    // Saved before the pixel checks, so the picture is there to look at when one of them fails.
    test::saveMenuScreenshot(image, "round_colour_button.png");
    // Turns points into pixels at the render scale of 4; the disc's centre (32.5, 42.5) becomes
    // pixel (130, 170). Both 4s must change together.
    const auto px = [](double x, double y) { return std::pair { x * 4, y * 4 }; };
    const auto [cx, cy] = px(32.5, 42.5);
    // The fill in bytes: 0.2 * 255 = 51, 0.4 * 255 = 102 and 1.0 * 255 = 255.
    EXPECT_TRUE(colorNear(image, cx, cy, { 51, 102, 255, 255 }));
    // The ring: grey 0.7 just inside the edge, on the left and at the top.
    const auto [rx, ry] = px(20.5, 42.5);
    // Half a point inside the left edge. Grey 0.7 is 0.7 * 255 = 178.5, rounded to 179, and the
    // tolerance of 12 allows for smoothing along the curve.
    EXPECT_TRUE(colorNear(image, rx, ry, { 179, 179, 179, 255 }, 12));
    const auto [tx, ty] = px(32.5, 30.5);
    EXPECT_TRUE(colorNear(image, tx, ty, { 179, 179, 179, 255 }, 12));
    // The corners of the frame stay background.
    const auto [kx, ky] = px(20.6, 30.6);
    // The point is 11.9 left of and above the centre, about 16.8 away and so outside the radius of
    // 12.5, though inside the square frame.
    EXPECT_TRUE(colorNear(image, kx, ky, { 0, 0, 0, 255 }));
}

} // namespace
} // namespace rodozidi
