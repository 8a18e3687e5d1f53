/*
 * Follows one horizontal drag and turns it into a back, forward or stay message for the master.
 * Touch-down records the start and asks whether moves are blocked, each move reports the distance
 * so far, and the end passes distance, time and start position to swipeRule. The master is held
 * weakly, so it may vanish during a gesture.
 */
#include "book/ExplanationSwiper.h"

#include "book/BookNavigation.h"
#include "platform/Touch.h"
#include "platform/core/Clock.h"

namespace rodozidi {

namespace {
// A long swipe turns whatever its speed; a short one only when quick.
constexpr double kLongSwipe = 200;
constexpr double kShortSwipe = 20;
constexpr double kQuick = 0.5;
constexpr double kEdge = 50;
} // namespace

SwipeMessage swipeRule(double dx, double duration, double startX, double width)
{
    if (dx > kLongSwipe)
        return SwipeMessage::Back;
    if (dx < -kLongSwipe)
        return SwipeMessage::Forward;
    // From here on only quick gestures count: 30 points in 0.3 seconds turn back, the same 30 in
    // 0.6 seconds stay.
    if (duration >= kQuick)
        return SwipeMessage::Stay;
    if (dx > kShortSwipe)
        return SwipeMessage::Back;
    if (dx < -kShortSwipe)
        return SwipeMessage::Forward;
    // What remains is a quick touch that moved 20 points at most, in effect a tap. At a width of
    // 1000, a start below 50 goes back and one above 950 goes forward.
    if (startX < kEdge)
        return SwipeMessage::Back;
    if (startX > width - kEdge)
        return SwipeMessage::Forward;
    return SwipeMessage::Stay;
}

ExplanationSwiper::ExplanationSwiper(const Rect& frame) : View(frame) { opaque = false; }

void ExplanationSwiper::touchesBegan(const TouchSet& touches, const Event&)
{
    if (touches.empty())
        return;
    m_startX = touches.front()->locationInView(this).x;
    m_startTime = Clock::current().now();
    const auto master = m_master.lock();
    // Asked once per gesture: one that begins while blocked stays ignored to its end, even if the
    // block is lifted meanwhile.
    m_active = master && !master->blockTipMove();
}

void ExplanationSwiper::touchesMoved(const TouchSet& touches, const Event&)
{
    if (!m_active || touches.empty())
        return;
    if (const auto master = m_master.lock())
        master->setTipShift(touches.front()->locationInView(this).x - m_startX);
}

void ExplanationSwiper::touchesEnded(const TouchSet& touches, const Event&)
{
    if (!m_active || touches.empty())
        return;
    m_active = false;
    const double dx = touches.front()->locationInView(this).x - m_startX;
    const double duration = Clock::current().now() - m_startTime;
    const auto master = m_master.lock();
    if (!master)
        return;
    switch (swipeRule(dx, duration, m_startX, bounds().width())) {
    case SwipeMessage::Back:
        master->tipBack();
        break;
    case SwipeMessage::Forward:
        master->tipForward();
        break;
    case SwipeMessage::Stay:
        master->tipStay();
        break;
    }
}

void ExplanationSwiper::touchesCancelled(const TouchSet&, const Event&)
{
    // The next touch-down starts a new gesture.
}

} // namespace rodozidi
