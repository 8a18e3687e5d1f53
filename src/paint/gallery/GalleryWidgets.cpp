/*
 * Makes ready-styled buttons, each finished by one shared helper that turns on the touch highlight
 * and adds the button to a parent view if one is given.
 */
#include "paint/gallery/GalleryWidgets.h"

#include "platform/Button.h"
#include "platform/Image.h"

namespace rodozidi::GalleryWidgets {

namespace {

void place(const std::shared_ptr<Button>& button, View* to)
{
    button->showsTouchWhenHighlighted = true;
    if (to)
        to->addSubview(button);
}

} // namespace

std::shared_ptr<Button> captionButton(const std::string& title, const Rect& at, View* to)
{
    // The frame loses 10 points at the top and 10 at the bottom: y 335 and height 70 become y 345
    // and height 50, so a frame must be more than 20 high.
    auto button = std::make_shared<Button>(Rect { at.minX(), at.minY() + 10, at.width(), at.height() - 20 });
    const Image light = Image::fromColor(Color::grey(0.6f));
    button->setBackgroundImage(Image::fromColor(Color::grey(0.3f)), ControlState::Normal);
    for (ControlStates state : { ControlState::Highlighted, ControlState::Selected })
        button->setBackgroundImage(light, state);
    button->setTitle(title, ControlState::Normal);
    button->setCornerRadius(8);
    button->setBorderWidth(3);
    button->setBorderColor(Color::grey(0.2f));
    // Clipping keeps the square background images inside the rounded corners.
    button->setClipsToBounds(true);
    place(button, to);
    return button;
}

std::shared_ptr<Button> imageButton(const std::string& image, const Rect& at, View* to)
{
    auto button = std::make_shared<Button>(at);
    button->setImage(Image::named(image), ControlState::Normal);
    place(button, to);
    return button;
}

} // namespace rodozidi::GalleryWidgets
