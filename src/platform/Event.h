// The touches of one input event: all touches down, those that changed, and
// the coalesced samples that arrived for each since the previous event.
#pragma once

#include "platform/Touch.h"

#include <map>

namespace rodozidi {

class Event {
public:
    double timestamp { 0 };

    const TouchSet& allTouches() const { return m_allTouches; }
    TouchSet touchesForView(const View* view) const;
    // At least the touch itself; oldest sample first.
    TouchSet coalescedTouchesForTouch(const std::shared_ptr<Touch>& touch) const;

    void setAllTouches(TouchSet touches) { m_allTouches = std::move(touches); }
    void setCoalesced(const Touch* touch, TouchSet samples) { m_coalesced[touch] = std::move(samples); }

private:
    TouchSet m_allTouches;
    std::map<const Touch*, TouchSet> m_coalesced;
};

} // namespace rodozidi
