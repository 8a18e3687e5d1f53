/*
 * Builds the small widgets that the export panels are assembled from. The box and the label are
 * set up here property by property, while image buttons, switches, sliders and titled buttons are
 * passed on to WidgetFactory, so a change there shows here too. Builders that take a view place
 * the widget in it and also return it, so the caller can keep it for later reads. The box and the
 * bare image button join no view, and their caller has to add them.
 */
#include "export/ExportWidgets.h"

#include "pen/pages/WidgetFactory.h"
#include "platform/Button.h"
#include "platform/Control.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Slider.h"
#include "platform/Switch.h"
#include "platform/View.h"

namespace rodozidi::ExportWidgets {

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
    return WidgetFactory::imageButtonFrom(image);
}

std::shared_ptr<Button> closeButton(const Rect& frame, View& in, std::function<void()> close)
{
    auto button = imageButtonFrom("CrossX.png");
    button->setFrame(frame);
    // The button keeps this callback, so `close` should hold its panel weakly; a strong hold would
    // tie panel, button and callback into a ring that is never freed.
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
    return WidgetFactory::createSwitchAt(at, &in);
}

std::shared_ptr<Slider> sliderAt(const Rect& at, View& in)
{
    return WidgetFactory::createSliderAt(at, &in, WidgetFactory::SliderRange::Symmetric);
}

std::shared_ptr<Button> titledButton(const std::string& title, const Rect& at, View& in)
{
    return WidgetFactory::createButton(title, at, &in);
}

} // namespace rodozidi::ExportWidgets
