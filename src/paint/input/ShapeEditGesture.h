// In geometry mode the first finger edits the recognised shape's handles:
// its begin, moves and end go to the geometry editor.
#pragma once

#include "paint/input/Gesture.h"

namespace rodozidi {

class ShapeEditGesture final : public Gesture {
public:
    using Gesture::Gesture;

    void begin(const TouchPtr& touch, const TouchSet& touches, const Event& event) override;
    // The editor takes moves while editing is pending (pregeomode).
    void move(const TouchPtr& touch, const TouchSet& touches, const Event& event) override;
    // The editor hears the end while geometry mode is still on (an undo may
    // have ended it).
    void end(const TouchPtr& touch, const TouchSet& touches, const Event& event) override;
    // The shape keeps the handles where the last move left them; editing goes
    // on until a touch ends normally.
    void cancel() override {}
    // The editor hears every touch of the event, not only this one.
    bool takesWholeEvent() const override { return true; }
};

} // namespace rodozidi
