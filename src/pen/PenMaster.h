// What the pen state asks of the main view controller and tells its views.
#pragma once

#include "platform/Geometry.h"

namespace rodozidi {

// The main view controller as the pen state sees it.
class PenMaster {
public:
    virtual ~PenMaster() = default;
    // The eraser button is selected: every pen colour is black.
    virtual bool eraseMode() const = 0;
    // Phone layout: the pen panel shows no slider numbers.
    virtual bool iPhone() const = 0;
    // The sphere (solid, hyperbolic) or egg view is shown.
    virtual bool sphereActive() const = 0;
    virtual bool eggActive() const = 0;
};

// A view that draws pen state and wants to hear when to redraw.
class PenRedrawTarget {
public:
    virtual ~PenRedrawTarget() = default;
    // Whether the view is currently shown and kept up to date (the colour
    // menu only redraws while active).
    virtual bool active() const { return true; }
    virtual void setNeedsDisplay() = 0;
    virtual void setNeedsDisplayInRect(const Rect& rect) = 0;
};

} // namespace rodozidi
