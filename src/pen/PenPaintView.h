// The paint view as the pen pages and the stroke preview read and steer it.
#pragma once

namespace rodozidi {

class PenPaintView {
public:
    virtual ~PenPaintView() = default;
    // Colour classes of the current group and colour variant.
    virtual int numberOfColors() const { return 1; }
    virtual int brushType() const { return 0; }
    // The nib angle, radians.
    virtual float kalialpha() const { return 0; }
    virtual void setKalialpha(float) {}
    // A full redraw is running: brush choices are refused.
    virtual bool fullBlock() const { return false; }
    virtual double rodozidiScale() const { return 1; }
    // The drawing's zoom; 1 at start.
    virtual double scalefactor() const { return 1; }
};

} // namespace rodozidi
