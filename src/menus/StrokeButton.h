// A small button that draws a short S-shaped sample stroke in a base colour,
// coloured along its length by one of seven gradients, so that the presets
// panel can show what each gradient does to the current pen colour.
#pragma once

#include "platform/Button.h"
#include "platform/core/Color.h"

namespace rodozidi {

class StrokeButton : public Button {
public:
    using Button::Button;

    // The base colour, kept as RGB and as HSB.
    double r { 0 }, g { 0 }, b { 0 };
    double hue { 0 }, sat { 0 }, black { 0 };
    // Gradient 1 to 7; every redraw takes it from the tag.
    int type { 0 };

    void drawRect(QPainter& painter, const Rect& rect) override;
    // Stores the base colour and asks for a redraw.
    void setColorR(double red, double green, double blue);
    void setType(int newType) { type = newType; }

    // The sample's colour at u (0 at the start, just under 0.5 at the end) of
    // gradient `gradient`; white for an unknown gradient.
    Color colorAt(int gradient, double u) const;
    // The sample's path: the dots' corners at t = 0, 0.01, ... 0.99.
    static constexpr int kSamples = 100;
    static Point curvePoint(double t);
    // Where along the gradient the dot at t lies: atan(t) / (pi / 2).
    static double gradientPosition(double t);
};

} // namespace rodozidi
