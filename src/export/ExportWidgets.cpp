#include "export/ExportWidgets.h"

#include "platform/Button.h"
#include "platform/Control.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Slider.h"
#include "platform/Switch.h"
#include "platform/View.h"

namespace rodozidi::ExportWidgets {

namespace {
constexpr Color kStandardGrey = Color::grey(0.5f);
}

std::shared_ptr<View> panelBox(const Rect& frame, double borderWhite)
{
    auto panel = View::make(frame);
    panel->setBackgroundColor(Color::black());
    panel->setBorderColor(Color::grey(static_cast<float>(borderWhite)));
    panel->setBorderWidth(2);
    panel->setCornerRadius(10);
    return panel;
}

std::shared_ptr<Button> imageButtonFrom(const std::string& image)
{
    auto button = std::make_shared<Button>(Rect {}, ButtonType::Custom);
    button->setImage(Image::named(image), ControlState::Normal);
    button->opaque = true;
    return button;
}

std::shared_ptr<Button> closeButton(const Rect& frame, View& in, std::function<void()> close)
{
    auto button = imageButtonFrom("CrossX.png");
    button->setFrame(frame);
    button->addAction([close = std::move(close)](Control&) { close(); }, ControlEvent::TouchUpInside);
    in.addSubview(button);
    return button;
}

std::shared_ptr<Label> label(const std::string& text, const Rect& at, double size, View& in)
{
    auto made = std::make_shared<Label>(at);
    made->setFont(Font::systemFont(size));
    made->setTextAlignment(TextAlignment::Left);
    made->setText(text);
    made->setTextColor(Color::white());
    made->setBackgroundColor(Color::clear());
    in.addSubview(made);
    return made;
}

std::shared_ptr<Switch> switchAt(const Rect& at, View& in)
{
    auto toggle = std::make_shared<Switch>(at);
    toggle->setBackgroundColor(Color::clear());
    toggle->setOnTintColor(kStandardGrey);
    in.addSubview(toggle);
    return toggle;
}

std::shared_ptr<Slider> sliderAt(const Rect& at, View& in)
{
    auto slider = std::make_shared<Slider>(at);
    slider->setBackgroundColor(Color::clear());
    slider->setMinimumValue(-1);
    slider->setMaximumValue(1);
    slider->continuous = true;
    slider->setValue(0);
    slider->setThumbTintColor(Color::black());
    slider->setMaximumTrackTintColor(Color::grey(0.2f));
    slider->setMinimumTrackTintColor(Color::grey(0.4f));
    const Image thumb = Image::named("Sli.png");
    slider->setThumbImage(thumb, ControlState::Normal);
    slider->setThumbImage(thumb, ControlState::Highlighted);
    in.addSubview(slider);
    return slider;
}

std::shared_ptr<Button> titledButton(const std::string& title, const Rect& at, View& in)
{
    auto button = std::make_shared<Button>(Rect { at.minX(), at.minY() + 10, at.width(), at.height() - 20 },
                                           ButtonType::Custom);
    button->setBackgroundImage(Image::fromColor(Color::grey(0.3f)), ControlState::Normal);
    button->setBackgroundImage(Image::fromColor(Color::grey(0.6f)), ControlState::Highlighted);
    button->setBackgroundImage(Image::fromColor(Color::grey(0.6f)), ControlState::Selected);
    button->setCornerRadius(8);
    button->setClipsToBounds(true);
    button->setBorderColor(Color::grey(0.2f));
    button->setBorderWidth(3);
    button->setTitle(title, ControlState::Normal);
    button->opaque = true;
    button->showsTouchWhenHighlighted = true;
    in.addSubview(button);
    return button;
}

} // namespace rodozidi::ExportWidgets
