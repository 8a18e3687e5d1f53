/*
 * Forwards requests for labels, switches, sliders and buttons to WidgetFactory, so the pages get
 * its looks without naming it. The wheel marker alone is put together here, from a plain View.
 * Each maker takes the parent last and returns a shared pointer to the new widget.
 */
#include "menus/ToolControllerMakers.h"

#include "pen/pages/WidgetFactory.h"
#include "platform/ImageView.h"

namespace rodozidi::ToolControllerMakers {

std::shared_ptr<Label> createLabel(const std::string& text, const Rect& at, View* in)
{
    return WidgetFactory::createLabel(text, at, in);
}

std::shared_ptr<Label> createTinyLabel(const std::string& text, const Rect& at, View* in)
{
    return WidgetFactory::createTinyLabel(text, at, in);
}

std::shared_ptr<Switch> createSwitchAt(const Rect& at, View* in)
{
    return WidgetFactory::createSwitchAt(at, in);
}

std::shared_ptr<Slider> createSliderAt(const Rect& at, View* in)
{
    // The range is fixed here; callers of this maker cannot choose another.
    return WidgetFactory::createSliderAt(at, in, WidgetFactory::SliderRange::Symmetric);
}

std::shared_ptr<Button> createColorButtonAtPos(const Rect& at, const Color& colour, View* in)
{
    return WidgetFactory::createColorButton(at, colour, in);
}

std::shared_ptr<Button> imageButtonFrom(const std::string& image, const Rect& at, View* in)
{
    return WidgetFactory::imageButtonFrom(image, at, in);
}

std::shared_ptr<View> createMarker(const Rect& at, View* in)
{
    auto marker = View::make(at);
    marker->setBackgroundColor(Color::black());
    marker->setBorderWidth(2);
    marker->setBorderColor(Color::white());
    marker->setCornerRadius(4);
    marker->userInteractionEnabled = false;
    // With a null parent the marker comes back unattached, and the caller places it in a view.
    if (in)
        in->addSubview(marker);
    return marker;
}

} // namespace rodozidi::ToolControllerMakers
