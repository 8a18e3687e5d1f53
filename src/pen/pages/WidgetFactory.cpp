/*
 * Builds the labels, texts, sliders, switches and buttons of the pen pages in a common style. Most
 * functions create a widget, style it, add it to the given parent and return it, with the shared
 * steps kept in the private helpers. Sizes, greys and borders therefore change for a whole family
 * of widgets in one place. A captioned button's label is a sibling in the same parent, so fading
 * or moving the button has to go through the two caption functions at the top.
 */
#include "pen/pages/WidgetFactory.h"

#include "platform/Font.h"
#include "platform/ImageView.h"
#include "platform/Switch.h"
#include "platform/TextView.h"

namespace rodozidi {

// The caption is not a subview of the button and would keep its own opacity. A plain button, or
// one whose caption is unset or gone, is faded alone.
void setAlphaWithCaption(Button& button, double alpha)
{
    button.setAlpha(alpha);
    if (auto* captioned = dynamic_cast<CaptionedButton*>(&button))
        if (auto label = captioned->caption.lock())
            label->setAlpha(alpha);
}

// Both centres move by the same amount, so the caption keeps its distance from the button.
void moveWithCaption(Button& button, Point by)
{
    button.setCenter(button.center() + by);
    if (auto* captioned = dynamic_cast<CaptionedButton*>(&button))
        if (auto label = captioned->caption.lock())
            label->setCenter(label->center() + by);
}

namespace WidgetFactory {

namespace {

// With a null parent the widget stays unattached, and the caller must keep the returned pointer
// and place it.
void attach(const std::shared_ptr<View>& view, View* parent)
{
    if (parent)
        parent->addSubview(view);
}

std::shared_ptr<Label> makeLabel(const std::string& text, const Rect& at, double fontSize, View* in)
{
    auto label = std::make_shared<Label>(at);
    label->setFont(Font::systemFont(fontSize));
    label->setTextAlignment(TextAlignment::Left);
    label->setText(text);
    label->setTextColor(Color::white());
    label->setBackgroundColor(Color::clear());
    attach(label, in);
    return label;
}

// The addText variants all end here and differ in the grey they pass.
std::shared_ptr<TextView> makeText(const std::string& text, const Rect& at, const std::string& name, int size,
                                   double gray, View* in)
{
    auto view = std::make_shared<TextView>(at);
    styleText(*view, text, name, size, gray);
    attach(view, in);
    return view;
}

// The three states an image button shows its background in.
void setBackgroundForAllStates(Button& button, const Image& image)
{
    // Giving the three states the same image keeps the picture unchanged while the button is
    // pressed or selected.
    for (ControlStates state : { ControlState::Normal, ControlState::Highlighted, ControlState::Selected })
        button.setBackgroundImage(image, state);
}

// The last step shared by the background image buttons: full opacity, a glow on touch, then the
// parent.
void finishButton(const std::shared_ptr<Button>& button, View* to)
{
    button->opaque = true;
    button->setAlpha(1);
    button->showsTouchWhenHighlighted = true;
    attach(button, to);
}

// The swatch is returned unattached; the colour button functions add it to their parent.
std::shared_ptr<Button> swatch(const Rect& at, const Color& color, double borderWidth, float borderGrey,
                               double cornerRadius)
{
    auto button = std::make_shared<Button>(at, ButtonType::Custom);
    button->setBackgroundColor(color);
    button->setBorderWidth(borderWidth);
    button->setBorderColor(Color::grey(borderGrey));
    button->setCornerRadius(cornerRadius);
    button->showsTouchWhenHighlighted = true;
    return button;
}

} // namespace

std::shared_ptr<Label> createLabel(const std::string& text, const Rect& at, View* in)
{
    return makeLabel(text, at, 16, in);
}

std::shared_ptr<Label> createTinyLabel(const std::string& text, const Rect& at, View* in)
{
    return makeLabel(text, at, 12, in);
}

// The view serves as fixed text: it can't be edited and takes no touches itself. Styling is
// separate from creation, so an existing view can be restyled too.
void styleText(TextView& view, const std::string& text, const std::string& name, int size, double gray)
{
    view.setText(text);
    view.setTextColor(Color::grey(static_cast<float>(gray)));
    view.setFont(Font::named(name, size));
    view.setBackgroundColor(Color::clear());
    view.editable = false;
    view.userInteractionEnabled = false;
}

std::shared_ptr<TextView> addText(const std::string& text, const Rect& at, const std::string& name, int size, View* in)
{
    return makeText(text, at, name, size, kTextGray, in);
}

std::shared_ptr<TextView> addText(const std::string& text, const Rect& at, const std::string& name, int size,
                                  double gray, View* in)
{
    return makeText(text, at, name, size, gray, in);
}

std::shared_ptr<TextView> addTextB(const std::string& text, const Rect& at, const std::string& name, int size,
                                   View* in)
{
    return makeText(text, at, name, size, kTextGrayBright, in);
}

// The font is looked up as in styleText, so with the same name and size the width belongs to the
// text as shown there.
double measureText(const std::string& text, const std::string& name, int size)
{
    return Font::named(name, size).widthOfText(text);
}

// Either range starts in its middle: 0 between -1 and 1, or 0.5 between 0 and 1. The limits are
// set before the value, so it is given to a slider that already has its final range.
void styleSlider(Slider& slider, SliderRange range)
{
    const bool symmetric = range == SliderRange::Symmetric;
    slider.setBackgroundColor(Color::clear());
    slider.setMinimumValue(symmetric ? -1.0f : 0.0f);
    slider.setMaximumValue(1.0f);
    slider.continuous = true;
    slider.setValue(symmetric ? 0.0f : 0.5f);
    slider.setThumbTintColor(Color::black());
    slider.setMaximumTrackTintColor(Color::black());
    slider.setMinimumTrackTintColor(kStandardGrey);
}

std::shared_ptr<Slider> createSliderAt(const Rect& at, View* in, SliderRange range)
{
    auto slider = std::make_shared<Slider>(at);
    styleSlider(*slider, range);
    attach(slider, in);
    // This must follow styleSlider, whose track colours it replaces; the other way round the black
    // track would win.
    prepareSlider(*slider);
    return slider;
}

// Below version 7.0 the slider keeps the look that styleSlider gave it.
void prepareSlider(Slider& slider, double systemVersion)
{
    if (systemVersion < 7.0)
        return;
    slider.setMaximumTrackTintColor(Color::grey(0.2f));
    slider.setMinimumTrackTintColor(Color::grey(0.4f));
    // The same thumb serves both states, so it does not change while it is dragged.
    const Image thumb = Image::named("Sli.png");
    slider.setThumbImage(thumb, ControlState::Normal);
    slider.setThumbImage(thumb, ControlState::Highlighted);
}

std::shared_ptr<Switch> createSwitchAt(const Rect& at, View* in)
{
    auto toggle = std::make_shared<Switch>(at);
    toggle->setBackgroundColor(Color::clear());
    toggle->setOnTintColor(kStandardGrey);
    attach(toggle, in);
    return toggle;
}

// This variant sets no frame and no parent; both are left to the caller.
std::shared_ptr<Button> imageButtonFrom(const std::string& image)
{
    auto button = Button::create(ButtonType::Custom);
    button->setImage(Image::named(image), ControlState::Normal);
    button->opaque = true;
    return button;
}

// The result is relative to the button's top left corner. A 60 by 60 button with offsets cx -10,
// cy 2 and cw 20 gives (-10, 62, 80, 20): a caption just below, 10 wider on both sides.
Rect captionFrame(const Rect& buttonFrame, const CaptionOffsets& offsets)
{
    return { offsets.cx, buttonFrame.height() + offsets.cy, buttonFrame.width() + offsets.cw, 20 };
}

std::shared_ptr<CaptionedButton> createButtonImg(View& parent, const std::string& image, const std::string& text,
                                                 const Rect& at, const CaptionOffsets& offsets)
{
    auto button = std::make_shared<CaptionedButton>(at, ButtonType::Custom);
    button->opaque = true;
    button->setImage(Image::named(image), ControlState::Normal);
    parent.addSubview(button);
    // An empty text makes no label, and the button's caption stays unset, which the caption
    // functions accept.
    if (!text.empty()) {
        // The label goes into the parent and not into the button, so the frame is moved by the
        // button's origin: (-10, 62) for a button at (100, 200) becomes (90, 262).
        const Rect inButton = captionFrame(at, offsets);
        auto label = caption(text, inButton.offsetBy(at.minX(), at.minY()));
        parent.addSubview(label);
        button->caption = label;
    }
    // This comes after the caption is linked, so that the label is dimmed together with the
    // button.
    setAlphaWithCaption(*button, 0.7);
    return button;
}

// The label is centred, lets touches through and is not attached; the caller adds it to a view.
std::shared_ptr<Label> caption(const std::string& text, const Rect& frame, double fontSize)
{
    auto label = View::make<Label>(frame);
    label->setText(text);
    label->setTextColor(Color::white());
    label->setFont(Font::named("HelveticaNeue", fontSize));
    label->setTextAlignment(TextAlignment::Center);
    label->setBackgroundColor(std::nullopt);
    label->userInteractionEnabled = false;
    return label;
}

// A caption in size 20, with the centring replaced by left alignment.
std::shared_ptr<Label> header(const std::string& text, const Rect& frame)
{
    auto label = caption(text, frame, 20);
    label->setTextAlignment(TextAlignment::Left);
    return label;
}

Image imageFromColor(const Color& color) { return Image::fromColor(color); }

std::shared_ptr<Button> createButton(const std::string& title, const Rect& at, View* to)
{
    auto button = std::make_shared<Button>(Rect {}, ButtonType::Custom);
    button->setBackgroundImage(imageFromColor(Color::grey(0.3f)), ControlState::Normal);
    // Highlighted and selected share the lighter grey, so a selected button looks like a pressed
    // one.
    button->setBackgroundImage(imageFromColor(Color::grey(0.6f)), ControlState::Highlighted);
    button->setBackgroundImage(imageFromColor(Color::grey(0.6f)), ControlState::Selected);
    button->setCornerRadius(8);
    // Without clipping, the square background image would cover the rounded corners.
    button->setClipsToBounds(true);
    button->setBorderColor(Color::grey(0.2f));
    button->setBorderWidth(3);
    button->setTitle(title, ControlState::Normal);
    // The button is 10 points shorter than the given area at the top and at the bottom: a height
    // of 60 leaves 40, so the height must be more than 20.
    button->setFrame({ at.minX(), at.minY() + 10, at.width(), at.height() - 20 });
    finishButton(button, to);
    return button;
}

std::shared_ptr<Button> createButton(const std::string&, const Rect& at, const std::string& image, View* to)
{
    auto button = std::make_shared<Button>(Rect {}, ButtonType::Custom);
    const Image picture = Image::named(image);
    setBackgroundForAllStates(*button, picture);
    button->setCornerRadius(8);
    button->setClipsToBounds(true);
    button->setBorderColor(Color::grey(0.6f));
    button->setBorderWidth(2);
    // The size comes from the picture, at half its own measure, and not from the given area: a 100
    // by 80 picture makes a 50 by 40 button. Of the area just the origin counts, moved down by 10.
    button->setFrame({ at.minX(), at.minY() + 10, picture.size().width / 2, picture.size().height / 2 });
    finishButton(button, to);
    return button;
}

// Unlike the image variant of createButton, this one keeps the given frame and adds no border or
// rounding, so the picture takes the size of the area.
std::shared_ptr<Button> createButtonSp(const std::string&, const Rect& at, const std::string& image, View* to)
{
    auto button = std::make_shared<Button>(at, ButtonType::Custom);
    setBackgroundForAllStates(*button, Image::named(image));
    finishButton(button, to);
    return button;
}

std::shared_ptr<Button> imageButtonFrom(const std::string& image, const Rect& at, View* in, double borderWidth)
{
    auto button = std::make_shared<Button>(Rect {}, ButtonType::Custom);
    button->opaque = true;
    // The picture is a subview with the size of the given area, placed at the button's own origin,
    // and not one of the button's state images.
    auto picture = std::make_shared<ImageView>(Rect { 0, 0, at.width(), at.height() });
    picture->setImage(Image::named(image));
    // The picture covers the button, so it has to let touches through for the button to receive
    // them.
    picture->userInteractionEnabled = false;
    button->addSubview(picture);
    button->setBorderWidth(borderWidth);
    button->setBorderColor(Color::grey(0.5f));
    button->setCornerRadius(10);
    button->setClipsToBounds(true);
    button->setAlpha(0.8);
    attach(button, in);
    button->setFrame(at);
    button->showsTouchWhenHighlighted = true;
    return button;
}

std::shared_ptr<Button> createColorButton(const Rect& at, const Color& color, View* in)
{
    auto button = swatch(at, color, 1, 0.5f, 5);
    attach(button, in);
    return button;
}

std::shared_ptr<Button> createRoundColorButton(const Rect& at, const Color& color, View* in)
{
    // Half the height as corner radius makes a square area a full circle: 25 by 25 gets a radius
    // of 12.5. A wider area becomes a bar with round ends.
    auto button = swatch(at, color, 2, 0.7f, at.height() / 2);
    attach(button, in);
    return button;
}

// A shorthand for an opaque colour given by its components, with a fixed size of 25 by 25; x and y
// are the top left corner and not the centre.
std::shared_ptr<Button> createRoundColorButton(double x, double y, double r, double g, double b, View* in)
{
    const Color color { static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), 1 };
    return createRoundColorButton({ x, y, 25, 25 }, color, in);
}

} // namespace WidgetFactory

} // namespace rodozidi
