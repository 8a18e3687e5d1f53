// The paint view as the pen pages and the stroke preview read and steer it.
#pragma once

namespace rodozidi {

class PenPaintView {
public:
    virtual ~PenPaintView() = default;
    // Colour classes of the current group and colour variant.
    virtual int numberOfColors() const = 0;
    virtual int brushType() const = 0;
    // The nib angle, radians.
    virtual float kalialpha() const = 0;
    virtual void setKalialpha(float alpha) = 0;
    // A full redraw is running: brush choices are refused.
    virtual bool fullBlock() const = 0;
    virtual double rodozidiScale() const = 0;
    // The drawing's zoom; 1 at start.
    virtual double scalefactor() const = 0;
};

} // namespace rodozidi
