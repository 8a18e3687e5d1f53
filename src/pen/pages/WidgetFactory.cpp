#include "pen/pages/WidgetFactory.h"

namespace rodozidi {

void setAlphaWithCaption(Button& button, double alpha)
{
    button.setAlpha(alpha);
    if (auto* captioned = dynamic_cast<CaptionedButton*>(&button))
        if (auto label = captioned->caption.lock())
            label->setAlpha(alpha);
}

void moveWithCaption(Button& button, Point by)
{
    button.setCenter(button.center() + by);
    if (auto* captioned = dynamic_cast<CaptionedButton*>(&button))
        if (auto label = captioned->caption.lock())
            label->setCenter(label->center() + by);
}

namespace WidgetFactory {

std::shared_ptr<Button> imageButtonFrom(const std::string& imageName)
{
    auto button = Button::create(ButtonType::Custom);
    button->opaque = true;
    button->setImage(Image::named(imageName), ControlState::Normal);
    return button;
}

void prepareSlider(Slider& slider)
{
    slider.setMaximumTrackTintColor(Color::grey(0.2f));
    slider.setMinimumTrackTintColor(Color::grey(0.4f));
    const Image thumb = Image::named("Sli.png");
    slider.setThumbImage(thumb, ControlState::Normal);
    slider.setThumbImage(thumb, ControlState::Highlighted);
}

std::shared_ptr<Slider> createSliderAt(const Rect& frame, View& parent)
{
    auto slider = View::make<Slider>(frame);
    slider->continuous = true;
    slider->setMinimumValue(0);
    slider->setMaximumValue(1);
    slider->setValue(0.5f);
    slider->setBackgroundColor(std::nullopt);
    slider->setThumbTintColor(Color::black());
    slider->setMaximumTrackTintColor(Color::black());
    slider->setMinimumTrackTintColor(Color::grey(0.5f));
    parent.addSubview(slider);
    prepareSlider(*slider);
    return slider;
}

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

std::shared_ptr<Label> header(const std::string& text, const Rect& frame)
{
    auto label = caption(text, frame, 20);
    label->setTextAlignment(TextAlignment::Left);
    return label;
}

std::shared_ptr<CaptionedButton> captionedButton(View& parent, const std::string& imageName, const std::string& text,
                                                 const Rect& frame, const Rect& captionFrame)
{
    auto button = std::make_shared<CaptionedButton>(frame, ButtonType::Custom);
    button->opaque = true;
    button->setImage(Image::named(imageName), ControlState::Normal);
    parent.addSubview(button);
    if (!text.empty()) {
        auto label = caption(text, { frame.minX() + captionFrame.minX(), frame.minY() + captionFrame.minY(),
                                     captionFrame.width(), captionFrame.height() });
        parent.addSubview(label);
        button->caption = label;
    }
    setAlphaWithCaption(*button, 0.7);
    return button;
}

} // namespace WidgetFactory

} // namespace rodozidi
