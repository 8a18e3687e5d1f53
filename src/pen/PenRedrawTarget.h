// A view that draws pen state and wants to hear when to redraw: the pen
// panel, the colour menu.
#pragma once

#include "platform/core/Geometry.h"

namespace rodozidi {

class PenRedrawTarget {
public:
    virtual ~PenRedrawTarget() = default;
    virtual void setNeedsDisplay() = 0;
    virtual void setNeedsDisplayInRect(const Rect& rect) = 0;
};

// The colour menu: redrawn only while shown, and it keeps the slot last
// picked on the pen panel.
class ColourMenuTarget : public PenRedrawTarget {
public:
    virtual bool active() const = 0;
    virtual void setCurrentCol(int slot) = 0;
};

} // namespace rodozidi
