/*
 * Remembers where and when a touch began, passes the running offset to master, and on lift lets
 * swipeDecision choose which call master gets. m_active ties the handlers together: it is set at
 * the start from master and its block state, and later moves and lifts do nothing without it. Only
 * the first touch of a set is read.
 */
#include "help/SwipeOverlay.h"

#include "platform/Touch.h"
#include "platform/core/Clock.h"

#include <cmath>

namespace rodozidi {

SwipeDecision swipeDecision(double dx, double duration, double startX, double width)
{
    // Long drags turn whatever their speed; a slow short one is undone.
    if (dx > 200)
        return SwipeDecision::Back;
    if (dx < -200)
        return SwipeDecision::Forward;
    if (duration >= 0.2)
        return SwipeDecision::Stay;
    if (dx > 20)
        return SwipeDecision::Back;
    if (dx < -20)
        return SwipeDecision::Forward;
    // Reached only with a travel of at most 20 in under 0.2 seconds. A start at 30 turns back even
    // with dx at 15, because the edges are tested before the tap.
    if (startX < 50)
        return SwipeDecision::Back;
    if (startX > width - 50)
        return SwipeDecision::Forward;
    // The fraction is dropped, so a travel of 9.8 is still a tap, while 10 to 20 falls through to
    // Stay.
    if (std::trunc(std::fabs(dx)) <= 9)
        return SwipeDecision::Tap;
    return SwipeDecision::Stay;
}

SwipeOverlay::SwipeOverlay(const Rect& frame) : View(frame) {}

void SwipeOverlay::touchesBegan(const TouchSet& touches, const Event&)
{
    if (touches.empty())
        return;
    m_startX = touches.front()->locationInView(this).x;
    m_startTime = Clock::current().wallTime();
    m_active = master && !master->blockTipMove();
}

void SwipeOverlay::touchesMoved(const TouchSet& touches, const Event&)
{
    if (!m_active || touches.empty() || !master)
        return;
    master->setTipShift(touches.front()->locationInView(this).x - m_startX);
}

void SwipeOverlay::touchesEnded(const TouchSet& touches, const Event&)
{
    if (!m_active || touches.empty() || !master)
        return;
    m_active = false;
    const Point at = touches.front()->locationInView(this);
    const double dx = at.x - m_startX;
    const double duration = Clock::current().wallTime() - m_startTime;
    switch (swipeDecision(dx, duration, m_startX, bounds().width())) {
    case SwipeDecision::Back:
        master->tipBack();
        break;
    case SwipeDecision::Forward:
        master->tipForward();
        break;
    case SwipeDecision::Stay:
        master->tipStay();
        break;
    case SwipeDecision::Tap:
        master->tipTap(at);
        break;
    }
}

} // namespace rodozidi
