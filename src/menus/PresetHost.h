// What the presets panel needs of the main screen: the pen state and the
// dynamic pen, the pen sliders, the brush commands, the paint view's relief
// and paper, and the pages that show what a preset changed.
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
    virtual Slider* penSlider(PenSliderKind kind) = 0;
    // Moves the slider (its handler does not run) and gives the value to the
    // pen state; setPenSliderAndPen does both.
    virtual void movePenSlider(PenSliderKind kind, float value) = 0;
    // After presets moved pen sliders: their captions and the stroke preview
    // show the new values. Must not clear the pen presets' highlight.
    virtual void penSlidersMoved() = 0;

    virtual void eraseModeOff() = 0;
    virtual void colorChanged() = 0;

    // The brush commands: no brush, the two hard brushes, the current nib's brush.
    virtual void noBrush() = 0;
    virtual void hardbrush1() = 0;
    virtual void hardbrush2() = 0;
    virtual void hardbrush3() = 0;

    // While the paint view is blocked (intro, recovery offer) themes do nothing.
    virtual bool paintViewBlocked() const = 0;
    virtual PaintViewProperties* paintViewProperties() = 0;
    // The effects page shows the paint view's relief values.
    virtual void effectsAdaptToData() = 0;
    // The background paper by PaperTexture code; relays the picture out.
    virtual void setBackTexture(int paper) = 0;

    // The dynamic pen panel shows a property (setControlleeInternal) or has
    // its button pressed (setControllee: pressing the active one closes it).
    virtual void showDynamicProperty(int property) = 0;
    virtual void pressDynamicProperty(int property) = 0;
    // The tool menu's colour page reads the dynamic pen again.
    virtual void refreshColorMenuPenControls() = 0;
};

// The usual answer to movePenSlider.
void setPenSliderAndPen(PresetHost& host, PenSliderKind kind, float value);

} // namespace rodozidi
