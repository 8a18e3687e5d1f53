// A floating panel: a rounded, blurred box that starts transparent and
// fades in and out, with the makers of the buttons its subclasses carry.
#pragma once

#include "platform/Button.h"
#include "platform/View.h"

#include <memory>
#include <string>

namespace rodozidi {

class Label;
class ViewController;
class Slider;

// The floating panels' ground: with reduced transparency an opaque very
// dark grey, otherwise clear with a dark blur filling the panel as its first
// subview, which is returned (null for the opaque ground).
std::shared_ptr<View> addDarkBackdrop(View& panel);

class MenuBox : public View {
public:
    static constexpr double kFadeDuration = 0.6;

    explicit MenuBox(const Rect& frame = {});

    // The main view controller; not owned.
    ViewController* master { nullptr };

    virtual void setup() {}
    void show();
    void hide();
    void setVis(bool visible);
    // Shows the box while the button is selected.
    void buttonControl(Button* button);
    // Inverts the button's selected state: alpha 1.0 selected, 0.5 not.
    static void toggleBut(Button* button);

    // A custom button at 0.5 with a normal and a selected image, showing
    // touch, added to `in`; with toggle its touch-up also toggles it.
    std::shared_ptr<Button> imageButtonAt(const Rect& frame, const std::string& image, const std::string& altImage,
                                          View& in, bool toggle);
    // A label in the system font, white, added to `in`.
    static std::shared_ptr<Label> createLabel(const std::string& text, const Rect& at, View& in, double size = 24);
    // A 0..1 slider, added to `in`.
    static std::shared_ptr<Slider> createSliderAt(const Rect& at, View& in);

    // The blur behind the box; null with reduced transparency.
    std::shared_ptr<View> blur() const { return m_blur; }

private:
    std::shared_ptr<View> m_blur;
};

} // namespace rodozidi
