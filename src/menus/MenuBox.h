// A floating panel: a rounded, blurred box that starts transparent and
// fades in and out, with the makers of the buttons its subclasses carry.
#pragma once

#include "platform/Button.h"
#include "platform/View.h"

#include <functional>
#include <memory>
#include <string>

namespace rodozidi {

class Label;
class ViewController;
class Slider;
class Switch;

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

    // Builds the box's contents; every box says what it holds.
    virtual void setup() = 0;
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
    // A label in the system font (16 points, or `size`), white, added to `in`.
    static std::shared_ptr<Label> createLabel(const std::string& text, const Rect& at, View& in, double size = 16);
    // The same at 12 points.
    static std::shared_ptr<Label> createTinyLabel(const std::string& text, const Rect& at, View& in);
    static std::shared_ptr<Switch> createSwitchAt(const Rect& at, View& in);
    // A -1..1 slider at 0 in the boxes' dark look, added to `in`.
    static std::shared_ptr<Slider> createSliderAt(const Rect& at, View& in);
    // The same made by `refiningSliderMaker` (a slider for fine adjustment);
    // a plain slider while no maker is installed.
    static std::shared_ptr<Slider> createRefiningSliderAt(const Rect& at, View& in);
    static void prepareSlider(Slider& slider);
    // A button with the image as background, half the image's size, at the
    // frame's origin moved 10 points down; the title is not shown.
    static std::shared_ptr<Button> createButton(const std::string& title, const Rect& at, const std::string& image,
                                                View& to);
    // The refining slider belongs to the application shell, which installs its maker.
    static std::function<std::shared_ptr<Slider>(const Rect&)> refiningSliderMaker;

    // The blur behind the box; null with reduced transparency.
    std::shared_ptr<View> blur() const { return m_blur; }

private:
    std::shared_ptr<View> m_blur;
};

} // namespace rodozidi
