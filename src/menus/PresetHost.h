// What the presets panel needs of the main screen: the pen state and the
// dynamic pen, the pen sliders, the brush commands, the paint view's relief
// and paper, and the pages that show what a preset changed. Every command
// has a harmless default, so a screen without one of them simply skips it.
#pragma once

namespace rodozidi {

class DynamicPen;
class MyControls;
class Slider;
struct PaintViewProperties;

enum class PenSliderKind { Saturation, Darkness, Blur, Alpha, Size };

class PresetHost {
public:
    virtual ~PresetHost() = default;

    virtual MyControls* penState() = 0;
    virtual DynamicPen* dynamicPen() = 0;
    virtual Slider* penSlider(PenSliderKind) { return nullptr; }
    // Moves the slider (its handler does not run) and gives the value to the pen state.
    virtual void movePenSlider(PenSliderKind kind, float value);
    // After presets moved pen sliders: their captions and the stroke preview
    // show the new values. Must not clear the pen presets' highlight.
    virtual void penSlidersMoved() {}

    virtual void eraseModeOff() {}
    virtual void colorChanged() {}

    // The brush commands: no brush, the two hard brushes, the current nib's brush.
    virtual void noBrush() {}
    virtual void hardbrush1() {}
    virtual void hardbrush2() {}
    virtual void hardbrush3() {}

    // While the paint view is blocked (intro, recovery offer) themes do nothing.
    virtual bool paintViewBlocked() const { return false; }
    virtual PaintViewProperties* paintViewProperties() { return nullptr; }
    // The effects page shows the paint view's relief values.
    virtual void effectsAdaptToData() {}
    // The background paper by PaperTexture code; relays the picture out.
    virtual void setBackTexture(int /*paper*/) {}

    // The dynamic pen panel shows a property (setControlleeInternal) or has
    // its button pressed (setControllee: pressing the active one closes it).
    virtual void showDynamicProperty(int /*property*/) {}
    virtual void pressDynamicProperty(int /*property*/) {}
    // The tool menu's colour page reads the dynamic pen again.
    virtual void refreshColorMenuPenControls() {}
};

} // namespace rodozidi
