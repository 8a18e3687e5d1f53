/*
 * Lends the pages a common set of widgets. Only the stroke button is assembled here; the other
 * makers hand their arguments to WidgetFactory and fix just what the pages have in common, such as
 * a border width, a slider range or the parent view. No maker keeps the widget it returns, so a
 * page has to store what it wants to reach later.
 */
#include "menus/MenuPage.h"

#include "menus/StrokeButton.h"
#include "platform/Switch.h"

namespace rodozidi {

std::shared_ptr<StrokeButton> MenuPage::createStrokeButtonAt(const Rect& at, View* in)
{
    auto button = std::make_shared<StrokeButton>();
    button->opaque = true;
    button->setBorderWidth(2);
    button->setBorderColor(Color::grey(0.5f));
    button->setCornerRadius(10);
    // Without clipping, the corner radius would round the ground and border but not what subviews
    // draw over the corners.
    button->setClipsToBounds(true);
    button->setAlpha(0.8);
    // With a null parent the button joins no view, and the returned pointer is its only owner.
    if (in)
        in->addSubview(button);
    button->setFrame(at);
    button->showsTouchWhenHighlighted = true;
    return button;
}

std::shared_ptr<Button> MenuPage::imageButtonFrom(const std::string& image, const Rect& at, View* in)
{
    return WidgetFactory::imageButtonFrom(image, at, in, 4);
}

std::shared_ptr<Button> MenuPage::imageButtonSmallBorderFrom(const std::string& image, const Rect& at, View* in)
{
    return WidgetFactory::imageButtonFrom(image, at, in, 2);
}

std::shared_ptr<Button> MenuPage::createColorButtonAtPos(const Rect& at, const Color& color)
{
    // The page itself is the parent, so the frame is in the page's own coordinates.
    return WidgetFactory::createColorButton(at, color, this);
}

std::shared_ptr<Button> MenuPage::createRoundColorButtonX(double x, double y, double r, double g, double b, View* in)
{
    return WidgetFactory::createRoundColorButton(x, y, r, g, b, in);
}

std::shared_ptr<Button> MenuPage::createRoundColorButton(const Rect& at, const Color& color, View* in)
{
    return WidgetFactory::createRoundColorButton(at, color, in);
}

void MenuPage::prepareSlider(Slider& slider) { WidgetFactory::prepareSlider(slider); }

std::shared_ptr<Slider> MenuPage::createSliderAt(const Rect& at, View* in)
{
    return WidgetFactory::createSliderAt(at, in, WidgetFactory::SliderRange::Unit);
}

std::shared_ptr<Label> MenuPage::createLabel(const std::string& text, const Rect& at, View* in)
{
    return WidgetFactory::createLabel(text, at, in);
}

std::shared_ptr<Label> MenuPage::createTinyLabel(const std::string& text, const Rect& at, View* in)
{
    return WidgetFactory::createTinyLabel(text, at, in);
}

std::shared_ptr<Switch> MenuPage::createSwitchAt(const Rect& at, View* in)
{
    return WidgetFactory::createSwitchAt(at, in);
}

} // namespace rodozidi
