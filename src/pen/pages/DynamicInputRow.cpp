/*
 * Turns taps into a lit choice plus a delayed write, and stored settings into the same look
 * without a write. Both ways change m_active or m_activeIncDec at once and leave the opacities to
 * fade, with or without animation. Only a tap on a button gives fade a completion, and that
 * completion calls the writer; the slider writes directly. Widgets are looked up through weak
 * pointers on use, so buttons that are gone are skipped.
 */
#include "pen/pages/DynamicInputRow.h"

#include "pen/pages/WidgetFactory.h"
#include "platform/Animation.h"

namespace rodozidi {

namespace {

struct InputLook {
    const char* image;
    const char* caption;
};

// Indexed directly by input code; the empty first row fills the place of code 0, no input.
constexpr InputLook kInputLooks[] = {
    { "", "" },
    { "DynSpeed", "V2time" },
    { "DynPressure", "V2pressure" },
    { "DynTilt", "V2tilt" },
    { "DynLength", "V2length" },
    { "DynManual", "V2manual" },
};

} // namespace

std::string dynamicInputImage(int input, bool selected)
{
    if (input < DynamicInputTime || input > DynamicInputManual)
        return {};
    return std::string(kInputLooks[input].image) + (selected ? "B.png" : ".png");
}

std::string dynamicInputCaptionKey(int input)
{
    if (input < DynamicInputTime || input > DynamicInputManual)
        return {};
    return kInputLooks[input].caption;
}

DynamicInputRow::DynamicInputRow(Behaviour behaviour, Writers writers)
    : m_behaviour(behaviour), m_writers(std::move(writers))
{
}

void DynamicInputRow::setInputButton(int input, const std::shared_ptr<Button>& button)
{
    if (input >= DynamicInputTime && input <= DynamicInputManual) {
        m_inputs[static_cast<std::size_t>(input)] = button;
        // The tag is how shownInput and toggleActive get from a button back to its input code.
        if (button)
            button->tag = input;
    }
}

void DynamicInputRow::setDirectionButtons(const std::shared_ptr<Button>& decrease, const std::shared_ptr<Button>& increase)
{
    m_decrease = decrease;
    m_increase = increase;
}

void DynamicInputRow::setSlider(const std::shared_ptr<Slider>& slider)
{
    m_slider = slider;
}

std::shared_ptr<Button> DynamicInputRow::inputButton(int input) const
{
    if (input < DynamicInputTime || input > DynamicInputManual)
        return nullptr;
    return m_inputs[static_cast<std::size_t>(input)].lock();
}

int DynamicInputRow::shownInput() const
{
    const auto active = activeButton();
    return active ? active->tag : DynamicInputNone;
}

template<class F>
void DynamicInputRow::eachInput(F&& f) const
{
    for (int input = DynamicInputTime; input <= DynamicInputManual; ++input)
        if (auto b = inputButton(input))
            f(*b);
}

// Compares addresses only, so a pointer that is not one of the row's present input buttons comes
// back as null before anything is read through it.
Button* DynamicInputRow::buttonFor(Button* button) const
{
    if (!button)
        return nullptr;
    for (int input = DynamicInputTime; input <= DynamicInputManual; ++input)
        if (inputButton(input).get() == button)
            return button;
    return nullptr;
}

void DynamicInputRow::fade(const std::function<void()>& changes, bool animated, std::function<void()> completion)
{
    if (!animated) {
        performWithoutAnimation(changes);
        if (completion)
            completion();
        return;
    }
    // The animation's finished flag is ignored, so the completion runs, and the choice is written,
    // whichever value it has.
    animate(kAnimation, changes, [completion = std::move(completion)](bool) {
        if (completion)
            completion();
    });
}

void DynamicInputRow::toggleActive(Button* button)
{
    button = buttonFor(button);
    if (!button)
        return;
    const int property = m_writers.property ? m_writers.property() : 0;
    // Builds the completion for a given input. It holds the property by value but reaches the
    // writers through this, so the row must still exist when the animation ends.
    auto write = [this, property](int input) {
        return [this, property, input] {
            if (property != 0 && m_writers.input)
                m_writers.input(property, input);
        };
    };
    eachInput([](Button& b) { b.setSelected(false); });
    // Tapping the chosen button again clears the choice: all five go to 0.7, and DynamicInputNone
    // is written. The comparison has to come before m_active takes the new button.
    if (activeButton().get() == button) {
        m_active.reset();
        fade([this] { eachInput([](Button& b) { setAlphaWithCaption(b, 0.7); }); }, true, write(DynamicInputNone));
        return;
    }
    m_active = std::static_pointer_cast<Button>(button->shared_from_this());
    button->setSelected(true);
    fade(
        [this, button] {
            // All buttons are dimmed first, the chosen one among them, so it must be lit
            // afterwards.
            eachInput([](Button& b) { setAlphaWithCaption(b, 0.3); });
            setAlphaWithCaption(*button, 1.0);
        },
        true, write(button->tag));
}

void DynamicInputRow::toggleIncDec(Button* button)
{
    const auto dec = decreaseButton(), inc = increaseButton();
    // The null test comes first because an absent direction button also gives a null pointer and
    // would match a null argument.
    if (!button || (button != dec.get() && button != inc.get()))
        return;
    const int property = m_writers.property ? m_writers.property() : 0;
    const int incDec = button == dec.get() ? -1 : 1;
    // Unlike an input, a direction cannot be switched off: a second tap on the lit button lights
    // it and writes it again.
    lightDirection(button == dec.get() ? dec : inc, true, [this, property, incDec] {
        if (property != 0 && m_writers.incDec)
            m_writers.incDec(property, incDec);
    });
}

// chosen must not be null, since it is dereferenced in the changes; both callers check first. The
// shared pointers captured there keep the buttons alive until the changes are released.
void DynamicInputRow::lightDirection(const std::shared_ptr<Button>& chosen, bool animated, std::function<void()> completion)
{
    const auto dec = decreaseButton(), inc = increaseButton();
    m_activeIncDec = chosen;
    fade(
        [dec, inc, chosen] {
            if (dec)
                setAlphaWithCaption(*dec, 0.3);
            if (inc)
                setAlphaWithCaption(*inc, 0.3);
            setAlphaWithCaption(*chosen, 1.0);
        },
        animated, std::move(completion));
}

void DynamicInputRow::sliderVal(Slider* slider)
{
    if (!slider)
        return;
    const int property = m_writers.property ? m_writers.property() : 0;
    // No fade is involved, so each call writes at once. With a scale of 5, a slider at 0.5 writes
    // 2.5.
    if (property != 0 && m_writers.sensitivity)
        m_writers.sensitivity(property, slider->value() * m_behaviour.sensitivityScale);
}

// A null button, or one from outside the row, leaves no input chosen and all five at 0.3, whereas
// resetActive uses resetAlpha.
void DynamicInputRow::makeActive(Button* button)
{
    button = buttonFor(button);
    eachInput([](Button& b) { b.setSelected(false); });
    if (button) {
        m_active = std::static_pointer_cast<Button>(button->shared_from_this());
        button->setSelected(true);
    } else {
        m_active.reset();
    }
    fade(
        [this, button] {
            eachInput([](Button& b) { setAlphaWithCaption(b, 0.3); });
            if (button)
                setAlphaWithCaption(*button, 1.0);
        },
        m_behaviour.animateShowing);
}

void DynamicInputRow::resetActive(Button* keep)
{
    // keep is only lit, not chosen: it is deselected with the others, and shownInput answers 0
    // afterwards.
    keep = buttonFor(keep);
    m_active.reset();
    eachInput([](Button& b) { b.setSelected(false); });
    fade(
        [this, keep] {
            eachInput([this](Button& b) { setAlphaWithCaption(b, m_behaviour.resetAlpha); });
            if (keep)
                setAlphaWithCaption(*keep, 1.0);
        },
        m_behaviour.animateShowing);
}

void DynamicInputRow::showDirection(int incDec)
{
    const auto chosen = incDec == -1 ? decreaseButton() : incDec == 1 ? increaseButton() : nullptr;
    if (chosen)
        lightDirection(chosen, m_behaviour.animateShowing);
}

void DynamicInputRow::showSettings(const DynamicChannel& channel)
{
    // A type outside the five inputs counts as none chosen. If the button for a valid type is
    // absent, makeActive gets null and clears the choice as well.
    if (channel.type >= DynamicInputTime && channel.type <= DynamicInputManual)
        makeActive(inputButton(channel.type).get());
    else
        resetActive();
    showDirection(channel.incDec);
    if (auto s = slider())
        s->setValue(channel.control / m_behaviour.sensitivityScale);
}

} // namespace rodozidi
