// What the pen state asks of the main view controller.
#pragma once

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

} // namespace rodozidi
