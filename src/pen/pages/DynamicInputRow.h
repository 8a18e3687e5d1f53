// The row of five input buttons (time, pressure, tilt, length, manual), two
// direction buttons and a sensitivity slider that binds one property of the
// dynamic pen to an input. The dynamic pen panel, the colour menu and the
// brush page each carry one; the page makes and places the widgets, the row
// keeps their choice.
//
// A tap shows its choice at once and writes it when the 0.3 s animation
// ends. The property written is the one the row drove when the user tapped,
// so a quick second choice elsewhere cannot redirect it; showing a
// property's settings writes nothing.
#pragma once

#include "pen/DynamicPenSettings.h"
#include "platform/Button.h"
#include "platform/Slider.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace rodozidi {

// Images and caption keys of the input buttons, by input code 1..5.
std::string dynamicInputImage(int input, bool selected);
std::string dynamicInputCaptionKey(int input);

class DynamicInputRow {
public:
    static constexpr double kAnimation = 0.3;

    struct Behaviour {
        // The slider's value times this is the sensitivity (the nib takes 0..5).
        float sensitivityScale { 1 };
        // Opacity of the five input buttons when showing no input.
        double resetAlpha { 0.3 };
        // The dynamic pen panel fades its buttons when it shows settings.
        bool animateShowing { false };
    };

    // Where choices go. `property` answers the property the row drives now
    // (0: none, and nothing is written); the writers get the property taken
    // at the tap.
    struct Writers {
        std::function<int()> property;
        std::function<void(int property, int input)> input;
        std::function<void(int property, int incDec)> incDec;
        std::function<void(int property, float sensitivity)> sensitivity;
    };

    DynamicInputRow(Behaviour behaviour, Writers writers);

    // The page's widgets; held weakly, so a button the page removed is absent.
    void setInputButton(int input, const std::shared_ptr<Button>& button);
    void setDirectionButtons(const std::shared_ptr<Button>& decrease, const std::shared_ptr<Button>& increase);
    void setSlider(const std::shared_ptr<Slider>& slider);

    std::shared_ptr<Button> inputButton(int input) const;
    std::shared_ptr<Button> decreaseButton() const { return m_decrease.lock(); }
    std::shared_ptr<Button> increaseButton() const { return m_increase.lock(); }
    std::shared_ptr<Slider> slider() const { return m_slider.lock(); }
    // The chosen input button, or null.
    std::shared_ptr<Button> activeButton() const { return m_active.lock(); }
    // The direction button last chosen, or null.
    std::shared_ptr<Button> activeIncDec() const { return m_activeIncDec.lock(); }
    // The input the buttons show: the chosen button's tag, or 0.
    int shownInput() const;

    // --- the user's taps
    void toggleActive(Button* button);
    void toggleIncDec(Button* button);
    void sliderVal(Slider* slider);

    // --- showing without a tap: nothing is written
    void makeActive(Button* button);
    // No input chosen; `keep` (may be null) stays lit on the panel's look.
    void resetActive(Button* keep = nullptr);
    // Input, direction (−1 or +1; others leave the buttons) and sensitivity.
    void showSettings(const DynamicChannel& channel);
    void showDirection(int incDec);

private:
    template<class F>
    void eachInput(F&& f) const;
    void fade(const std::function<void()>& changes, bool animated, std::function<void()> completion = {});
    Button* buttonFor(Button* button) const;
    // The chosen direction lit, the other dimmed.
    void lightDirection(const std::shared_ptr<Button>& chosen, bool animated, std::function<void()> completion = {});

    Behaviour m_behaviour;
    Writers m_writers;
    std::array<std::weak_ptr<Button>, 6> m_inputs; // by input code 1..5
    std::weak_ptr<Button> m_decrease, m_increase;
    std::weak_ptr<Slider> m_slider;
    std::weak_ptr<Button> m_active, m_activeIncDec;
};

} // namespace rodozidi
