// With the hyperbolic view shown, a touch that comes down on the disc (left
// of x = 700) drags the disc for its whole sequence: every event goes to the
// engine's disc, and its touches take no entries of the touch table.
#pragma once

#include "paint/input/Gesture.h"

namespace rodozidi {

class DiscDragGesture final : public Gesture {
public:
    using Gesture::Gesture;

    // Whether a begin event with these touches starts a disc drag.
    bool startsOn(const TouchSet& touches) const;

    void begin(const TouchPtr& touch, const TouchSet& touches, const Event& event) override;
    void move(const TouchPtr& touch, const TouchSet& touches, const Event& event) override;
    void end(const TouchPtr& touch, const TouchSet& touches, const Event& event) override;
    // The disc stays where the last drag step left it.
    void cancel() override {}
    bool takesWholeEvent() const override { return true; }
};

} // namespace rodozidi
