/*
 * Makes the buttons of the mode controls and adds each one to its parent if there is one. Group
 * buttons recolour themselves when their state changes, image buttons show a picture as content,
 * and picture buttons come from the widget factory. The caller shares ownership of what is
 * returned.
 */
#include "modes/ModeWidgets.h"

#include "pen/pages/WidgetFactory.h"
#include "platform/Image.h"

namespace rodozidi::ModeWidgets {

namespace {

const Color kAccent { 0.3f, 0.8f, 1.0f, 1.0f };

class GroupButton final : public Button {
public:
    using Button::Button;

protected:
    // Derives border and fill from the selected state, so callers only need setSelected() and
    // never recolour a group button themselves.
    void stateChanged() override
    {
        setBorderColor(isSelected() ? kAccent : Color::grey(0.55f));
        setBackgroundColor(isSelected() ? Color { 0.1f, 0.25f, 0.35f, 1.0f } : Color::grey(0.12f));
        Button::stateChanged();
    }
};

} // namespace

void addTo(const std::shared_ptr<View>& view, View* parent)
{
    // With a null parent the widget is still made and usable, but belongs to no view.
    if (parent)
        parent->addSubview(view);
}

std::shared_ptr<Button> groupButton(const std::string& title, const Rect& frame, View* parent, double fontSize)
{
    auto button = std::make_shared<GroupButton>(frame, ButtonType::Custom);
    button->setTitle(title, ControlState::Normal);
    button->setTitleColor(Color::white(), ControlState::Normal);
    button->setTitleColor(kAccent, ControlState::Selected);
    button->setTitleFont(Font::boldSystemFont(fontSize));
    button->setCornerRadius(6);
    button->setBorderWidth(2);
    button->setSelected(false);
    // The same unselected colours that stateChanged() uses, so the button starts in its resting
    // look.
    button->setBorderColor(Color::grey(0.55f));
    button->setBackgroundColor(Color::grey(0.12f));
    addTo(button, parent);
    return button;
}

std::shared_ptr<Button> imageButton(const std::string& image, const Rect& frame, View* parent)
{
    auto button = std::make_shared<Button>(frame, ButtonType::Custom);
    // An empty name leaves the button without an image.
    if (!image.empty())
        button->setImage(Image::named(image), ControlState::Normal);
    button->showsTouchWhenHighlighted = true;
    addTo(button, parent);
    return button;
}

std::shared_ptr<Button> pictureButton(const std::string& image, const Rect& at, View* parent)
{
    return WidgetFactory::createButton({}, at, image, parent);
}

} // namespace rodozidi::ModeWidgets
