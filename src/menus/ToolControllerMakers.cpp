#include "menus/ToolControllerMakers.h"

#include "pen/pages/WidgetFactory.h"
#include "platform/ImageView.h"

namespace rodozidi::ToolControllerMakers {

namespace {

std::shared_ptr<Label> label(const std::string& text, const Rect& at, View* in, double size)
{
    auto label = View::make<Label>(at);
    label->setFont(Font::systemFont(size));
    label->setTextAlignment(TextAlignment::Left);
    label->setText(text);
    label->setTextColor(Color::white());
    label->setBackgroundColor(std::nullopt);
    label->opaque = false;
    if (in)
        in->addSubview(label);
    return label;
}

} // namespace

std::shared_ptr<Label> createLabel(const std::string& text, const Rect& at, View* in)
{
    return label(text, at, in, 16);
}

std::shared_ptr<Label> createTinyLabel(const std::string& text, const Rect& at, View* in)
{
    return label(text, at, in, 12);
}

std::shared_ptr<Switch> createSwitchAt(const Rect& at, View* in)
{
    auto sw = View::make<Switch>(at);
    sw->setBackgroundColor(std::nullopt);
    sw->setOnTintColor(Color::grey(0.5f));
    if (in)
        in->addSubview(sw);
    return sw;
}

std::shared_ptr<Slider> createSliderAt(const Rect& at, View* in)
{
    auto slider = View::make<Slider>(at);
    slider->setBackgroundColor(std::nullopt);
    slider->setMinimumValue(-1);
    slider->setMaximumValue(1);
    slider->continuous = true;
    slider->setValue(0);
    slider->setThumbTintColor(Color::black());
    slider->setMaximumTrackTintColor(Color::black());
    slider->setMinimumTrackTintColor(Color::grey(0.5f));
    if (in)
        in->addSubview(slider);
    WidgetFactory::prepareSlider(*slider);
    return slider;
}

std::shared_ptr<Button> createColorButtonAtPos(const Rect& at, const Color& colour, View* in)
{
    auto button = std::make_shared<Button>(at, ButtonType::Custom);
    button->setBackgroundColor(colour);
    button->setBorderWidth(1);
    button->setBorderColor(Color::grey(0.5f));
    button->setCornerRadius(5);
    button->showsTouchWhenHighlighted = true;
    if (in)
        in->addSubview(button);
    return button;
}

std::shared_ptr<Button> imageButtonFrom(const std::string& image, const Rect& at, View* in)
{
    auto button = std::make_shared<Button>(Rect {}, ButtonType::Custom);
    button->opaque = true;
    auto picture = View::make<ImageView>(Rect { 0, 0, at.width(), at.height() });
    picture->setImage(Image::named(image));
    picture->userInteractionEnabled = false;
    button->addSubview(picture);
    button->setBorderWidth(4);
    button->setBorderColor(Color::grey(0.5f));
    button->setCornerRadius(10);
    button->setClipsToBounds(true);
    button->setAlpha(0.8);
    if (in)
        in->addSubview(button);
    button->setFrame(at);
    button->showsTouchWhenHighlighted = true;
    return button;
}

std::shared_ptr<View> createMarker(const Rect& at, View* in)
{
    auto marker = View::make(at);
    marker->setBackgroundColor(Color::black());
    marker->setBorderWidth(2);
    marker->setBorderColor(Color::white());
    marker->setCornerRadius(4);
    marker->userInteractionEnabled = false;
    if (in)
        in->addSubview(marker);
    return marker;
}

} // namespace rodozidi::ToolControllerMakers
