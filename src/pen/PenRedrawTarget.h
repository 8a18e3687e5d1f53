// A view that draws pen state and wants to hear when to redraw: the pen
// panel, the colour menu.
#pragma once

#include "platform/core/Geometry.h"

namespace rodozidi {

class PenRedrawTarget {
public:
    virtual ~PenRedrawTarget() = default;
    // Whether the view is currently shown and kept up to date (the colour
    // menu only redraws while active).
    virtual bool active() const { return true; }
    virtual void setNeedsDisplay() = 0;
    virtual void setNeedsDisplayInRect(const Rect& rect) = 0;
    // The colour menu keeps the slot last picked on the pen panel.
    virtual void setCurrentCol(int /*slot*/) {}
};

} // namespace rodozidi
