/*
 * Waits on a timer once the required fingers are down and begins the press when it fires; an extra
 * finger, a lifted finger or too much movement before then fails it.
 */
#include "platform/LongPressGestureRecognizer.h"

#include "platform/core/Timer.h"

namespace rodozidi {

LongPressGestureRecognizer::~LongPressGestureRecognizer() { stopTimer(); }

void LongPressGestureRecognizer::stopTimer()
{
    if (m_timer)
        m_timer->invalidate();
    m_timer.reset();
}

void LongPressGestureRecognizer::touchesBegan(const TouchSet&, const Event&)
{
    // An extra finger ends a press that has begun but fails one still waiting.
    if (numberOfTouches() > numberOfTouchesRequired) {
        setState(isActive() ? GestureState::Ended : GestureState::Failed);
        return;
    }
    if (numberOfTouches() < numberOfTouchesRequired)
        return;
    m_start = centroid(activeTouches());
    stopTimer();
    std::weak_ptr<GestureRecognizer> weak = shared_from_this();
    // `this` may be used only after the weak reference locks. A press that failed meanwhile is no
    // longer Possible, so a late timer begins nothing.
    m_timer = Timer::scheduled(minimumPressDuration, false, [this, weak](Timer&) {
        auto self = weak.lock();
        if (!self)
            return;
        m_timer.reset();
        if (state() == GestureState::Possible && numberOfTouches() == numberOfTouchesRequired)
            setState(GestureState::Began);
    });
}

void LongPressGestureRecognizer::touchesMoved(const TouchSet&, const Event&)
{
    if (isActive()) {
        setState(GestureState::Changed);
        return;
    }
    // Measured from the start point, not along the path: drifting 8 away and back is still within
    // 10. Without a timer there is no start point to compare with.
    if (m_timer && (centroid(activeTouches()) - m_start).length() > allowableMovement)
        setState(GestureState::Failed);
}

void LongPressGestureRecognizer::touchesEnded(const TouchSet&, const Event&)
{
    setState(isActive() ? GestureState::Ended : GestureState::Failed);
}

void LongPressGestureRecognizer::reset() { stopTimer(); }

} // namespace rodozidi
