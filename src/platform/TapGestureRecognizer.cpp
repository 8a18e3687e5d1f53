/*
 * Counts taps across separate touch sequences and ends once enough have been made with the right
 * number of fingers. Each finger's start is kept in m_starts to measure its drift, and between
 * taps a timer fails the gesture if the next one is late.
 */
#include "platform/TapGestureRecognizer.h"

#include "platform/core/Timer.h"

#include <algorithm>

namespace rodozidi {

TapGestureRecognizer::~TapGestureRecognizer() { stopWaiting(); }

void TapGestureRecognizer::stopWaiting()
{
    if (m_wait)
        m_wait->invalidate();
    m_wait.reset();
}

void TapGestureRecognizer::touchesBegan(const TouchSet& touches, const Event&)
{
    stopWaiting();
    for (const auto& t : touches)
        m_starts[t.get()] = t->windowLocation;
    // The peak is kept because fingers may lift one by one; the last lift alone would not show how
    // many took part.
    m_fingersThisTap = std::max(m_fingersThisTap, numberOfTouches());
    if (numberOfTouches() > numberOfTouchesRequired)
        setState(GestureState::Failed);
}

void TapGestureRecognizer::touchesMoved(const TouchSet& touches, const Event&)
{
    for (const auto& t : touches) {
        const auto it = m_starts.find(t.get());
        if (it != m_starts.end() && (t->windowLocation - it->second).length() > kAllowableMovement) {
            setState(GestureState::Failed);
            return;
        }
    }
}

void TapGestureRecognizer::touchesEnded(const TouchSet& touches, const Event& event)
{
    // The lift position counts as movement too, and may fail the gesture here.
    touchesMoved(touches, event);
    if (state() != GestureState::Possible || touches.size() < activeTouches().size())
        return; // fingers still down
    m_starts.clear();
    if (m_fingersThisTap != numberOfTouchesRequired) {
        setState(GestureState::Failed);
        return;
    }
    m_fingersThisTap = 0;
    if (++m_taps >= numberOfTapsRequired) {
        setState(GestureState::Ended);
        return;
    }
    // Held weakly, so a pending timer does not keep the recognizer alive.
    std::weak_ptr<GestureRecognizer> weak = shared_from_this();
    m_wait = Timer::scheduled(kTapInterval, false, [weak](Timer&) {
        if (auto self = weak.lock())
            self->fail();
    });
}

void TapGestureRecognizer::reset()
{
    stopWaiting();
    m_taps = 0;
    m_fingersThisTap = 0;
    m_starts.clear();
}

} // namespace rodozidi
