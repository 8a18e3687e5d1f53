/*
 * Provides a rounded dark panel that fades in and out through its alpha, together with static
 * makers for the controls placed on menu pages. The makers add the new control to the view they
 * are given and also return it, so a caller can keep it and attach actions. Sliders, switches,
 * tiny labels and titled buttons come from WidgetFactory, which keeps their styling in one place.
 */
#include "menus/MenuBox.h"

#include "pen/pages/WidgetFactory.h"

#include "platform/Animation.h"
#include "platform/Label.h"
#include "platform/Slider.h"
#include "platform/Switch.h"
#include "platform/VisualEffectView.h"

namespace rodozidi {

// Returns null when transparency is reduced: the panel then has a solid colour and no extra view.
// Otherwise the blur goes in at index 0, behind the panel's controls, and its flexible size
// follows the panel.
std::shared_ptr<View> addDarkBackdrop(View& panel)
{
    if (VisualEffectView::reduceTransparency()) {
        panel.setBackgroundColor(Color::grey(0.05f));
        return nullptr;
    }
    panel.setBackgroundColor(std::nullopt);
    auto blur = View::make<VisualEffectView>(BlurEffectStyle::Dark, panel.bounds());
    blur->autoresizingMask = Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight;
    panel.insertSubview(blur, 0);
    return blur;
}

MenuBox::MenuBox(const Rect& frame) : View(frame)
{
    setBackgroundColor(Color::grey(0.1f));
    setCornerRadius(20);
    setBorderWidth(0.5);
    setBorderColor(Color::grey(0.5f));
    // The box starts invisible and appears with the first show.
    setAlpha(0);
    m_blur = addDarkBackdrop(*this);
    // Cuts the blur to the rounded corners, which it would otherwise cover.
    setClipsToBounds(true);
}

void MenuBox::show()
{
    animate(kFadeDuration, [this] { setAlpha(1); });
}

void MenuBox::hide()
{
    animate(kFadeDuration, [this] { setAlpha(0); });
}

void MenuBox::setVis(bool visible)
{
    if (visible)
        show();
    else
        hide();
}

// Reads the selected state, so it has to run after toggleBut has flipped it.
void MenuBox::buttonControl(Button* button)
{
    if (button)
        setVis(button->isSelected());
}

// The 0.5 for an unselected button matches the alpha imageButtonAt starts with.
void MenuBox::toggleBut(Button* button)
{
    if (!button)
        return;
    button->setSelected(!button->isSelected());
    button->setAlpha(button->isSelected() ? 1.0 : 0.5);
}

// An empty `altImage` sets no separate picture for the selected state. Without `toggle` no action
// is attached, and the caller has to change the selection itself.
std::shared_ptr<Button> MenuBox::imageButtonAt(const Rect& frame, const std::string& image,
                                               const std::string& altImage, View& in, bool toggle)
{
    auto button = Button::create(ButtonType::Custom);
    button->setFrame(frame);
    button->setAlpha(0.5);
    button->setImage(Image::named(image), ControlState::Normal);
    if (!altImage.empty())
        button->setImage(Image::named(altImage), ControlState::Selected);
    button->showsTouchWhenHighlighted = true;
    button->setTintColor(Color(1, 0, 0));
    in.addSubview(button);
    if (toggle)
        button->addAction([](Control& c) { toggleBut(dynamic_cast<Button*>(&c)); }, ControlEvent::TouchUpInside);
    return button;
}

std::shared_ptr<Label> MenuBox::createLabel(const std::string& text, const Rect& at, View& in, double size)
{
    auto label = View::make<Label>(at);
    label->setText(text);
    label->setFont(Font::systemFont(size));
    label->setTextColor(Color::white());
    label->setBackgroundColor(std::nullopt);
    in.addSubview(label);
    return label;
}

std::shared_ptr<Label> MenuBox::createTinyLabel(const std::string& text, const Rect& at, View& in)
{
    return WidgetFactory::createTinyLabel(text, at, &in);
}

std::shared_ptr<Switch> MenuBox::createSwitchAt(const Rect& at, View& in)
{
    return WidgetFactory::createSwitchAt(at, &in);
}

std::shared_ptr<Slider> MenuBox::createSliderAt(const Rect& at, View& in)
{
    return WidgetFactory::createSliderAt(at, &in, WidgetFactory::SliderRange::Symmetric);
}

// Optional hook shared by all boxes; it affects only sliders made after it is set.
std::function<std::shared_ptr<Slider>(const Rect&)> MenuBox::refiningSliderMaker;

// Without the hook an ordinary slider is made. With it, the maker must not return null, as the
// result is used at once, and styling and preparation are applied here because the maker bypasses
// createSliderAt.
std::shared_ptr<Slider> MenuBox::createRefiningSliderAt(const Rect& at, View& in)
{
    if (!refiningSliderMaker)
        return createSliderAt(at, in);
    std::shared_ptr<Slider> slider = refiningSliderMaker(at);
    WidgetFactory::styleSlider(*slider, WidgetFactory::SliderRange::Symmetric);
    in.addSubview(slider);
    prepareSlider(*slider);
    return slider;
}

void MenuBox::prepareSlider(Slider& slider) { WidgetFactory::prepareSlider(slider); }

std::shared_ptr<Button> MenuBox::createButton(const std::string& title, const Rect& at, const std::string& image,
                                              View& to)
{
    return WidgetFactory::createButton(title, at, image, &to);
}

} // namespace rodozidi
