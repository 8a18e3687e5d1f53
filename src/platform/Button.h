// A push button with an image, a background image, a title and a title
// colour per control state. Unset states fall back to the selected state's
// value (when selected) and then to the normal one.
#pragma once

#include "platform/Control.h"
#include "platform/Font.h"
#include "platform/Image.h"

#include <map>

namespace rodozidi {

enum class ButtonType { Custom, System };

class Button : public Control {
public:
    explicit Button(const Rect& frame = {}, ButtonType type = ButtonType::Custom);
    static std::shared_ptr<Button> create(ButtonType type = ButtonType::Custom)
    {
        return std::make_shared<Button>(Rect {}, type);
    }

    ButtonType buttonType() const { return m_type; }

    void setImage(const Image& image, ControlStates state);
    Image image(ControlStates state) const;
    void setBackgroundImage(const Image& image, ControlStates state);
    Image backgroundImage(ControlStates state) const;
    void setTitle(const std::string& title, ControlStates state);
    std::string title(ControlStates state) const;
    void setTitleColor(Color color, ControlStates state);
    Color titleColor(ControlStates state) const;

    Image currentImage() const { return image(state()); }
    Image currentBackgroundImage() const { return backgroundImage(state()); }
    std::string currentTitle() const { return title(state()); }
    Color currentTitleColor() const { return titleColor(state()); }

    void setTitleFont(const Font& font);
    const Font& titleFont() const { return m_titleFont; }
    // A soft white glow in the middle while the finger is on the button.
    bool showsTouchWhenHighlighted { false };
    // A highlighted button without an image of its own shows its image darker.
    bool adjustsImageWhenHighlighted { true };
    // The title colour of system buttons.
    Color tintColor() const { return m_tintColor; }
    void setTintColor(Color color);

    void drawRect(QPainter& painter, const Rect& rect) override;
    Size sizeThatFits(Size size) const override;

private:
    template<class T>
    static const T* lookup(const std::map<ControlStates, T>& values, ControlStates state);

    ButtonType m_type;
    std::map<ControlStates, Image> m_images;
    std::map<ControlStates, Image> m_backgrounds;
    std::map<ControlStates, std::string> m_titles;
    std::map<ControlStates, Color> m_titleColors;
    Font m_titleFont { Font::systemFont(15) };
    Color m_tintColor { 0, 0.478f, 1, 1 };
};

} // namespace rodozidi
