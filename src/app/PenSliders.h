// The five pen sliders beside the canvas: each movement goes to the pen
// state, captions the live stroke preview, and (tablets) marks on the
// slider the range the dynamic pen varies that property over. The preview
// box shows while a slider is held.
#pragma once

#include <memory>
#include <string>

namespace rodozidi {

class DynamicPen;
class GeometryModeStandIn;
class RodozidiViewController;
class Slider;
class View;

class PenSliders {
public:
    PenSliders(RodozidiViewController& controller, DynamicPen& pen, GeometryModeStandIn& geometry);

    void darkChanged(Slider* slider);
    void satChanged(Slider* slider);
    void alphaChanged(Slider* slider);
    void blurChanged(Slider* slider);
    void sizeChanged(Slider* slider);
    void sliderDown();
    void sliderUp();

    // The caption the handlers set: "<text of key>: <number><suffix>".
    static std::string caption(const std::string& key, float value, bool size);
    // Places the two bars of property `code` (1 size .. 4 opacity).
    void adjustSliderBarHighlight(Slider& slider, View& left, View& right, int code);
    void adjustSliderBarHighlight(int code);
    // Tablets: the eight bars become visible.
    void activateSizeBars();
    // The dynamic buttons: the pen tab on the property's dynamic setting.
    void controlDyn(int code);

    // The start-up's range bars and preview caption.
    void makeRangeBars(View& sliderGroup, bool phone);

private:
    void changed(Slider* slider, int code);

    RodozidiViewController& m_c;
    DynamicPen& m_pen;
    GeometryModeStandIn& m_geometry;
};

} // namespace rodozidi
