// One kind of touch gesture on the canvas, chosen when its touch comes down
// and kept until it ends: it gets its own begin, moves, end and cancel.
// touch is the gesture's own touch in the event (the first finger; for a
// pinch the second finger at its begin; none for the disc, which takes every
// event whole); touches and event are the whole event, which mode handlers
// pass on unchanged.
#pragma once

#include "paint/input/GestureContext.h"
#include "platform/Event.h"

#include <memory>

namespace rodozidi {

using TouchPtr = std::shared_ptr<Touch>;

class Gesture {
public:
    explicit Gesture(GestureContext& context) : m_context(context) {}
    virtual ~Gesture() = default;
    Gesture(const Gesture&) = delete;
    Gesture& operator=(const Gesture&) = delete;

    virtual void begin(const TouchPtr& touch, const TouchSet& touches, const Event& event) = 0;
    virtual void move(const TouchPtr& touch, const TouchSet& touches, const Event& event) = 0;
    virtual void end(const TouchPtr& touch, const TouchSet& touches, const Event& event) = 0;
    virtual void cancel() = 0;
    // A mode handler takes the whole begin or end event: the router routes
    // no other touch of it and skips its own end-of-event chores.
    virtual bool takesWholeEvent() const = 0;

protected:
    GestureContext& m_context;
};

} // namespace rodozidi
