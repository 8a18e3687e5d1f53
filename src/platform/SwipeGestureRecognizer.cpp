#include "platform/SwipeGestureRecognizer.h"

#include "platform/core/Clock.h"

#include <cmath>

namespace rodozidi {

namespace {
// The stroke counts as straight while the cross movement stays below this
// share of the movement along its axis.
constexpr double kStraightness = 0.5;
}

void SwipeGestureRecognizer::touchesBegan(const TouchSet&, const Event&)
{
    if (m_firstDown < 0)
        m_firstDown = Clock::current().now();
    if (numberOfTouches() > numberOfTouchesRequired)
        setState(GestureState::Failed);
    else if (numberOfTouches() == numberOfTouchesRequired)
        m_start = centroid(activeTouches());
}

void SwipeGestureRecognizer::touchesMoved(const TouchSet&, const Event&)
{
    if (numberOfTouches() != numberOfTouchesRequired)
        return;
    if (Clock::current().now() - m_firstDown > kMaximumDuration) {
        setState(GestureState::Failed);
        return;
    }
    const Point d = centroid(activeTouches()) - m_start;
    SwipeDirections went = 0;
    if (std::abs(d.x) >= kMinimumDistance && std::abs(d.y) < std::abs(d.x) * kStraightness)
        went = d.x > 0 ? SwipeDirection::Right : SwipeDirection::Left;
    else if (std::abs(d.y) >= kMinimumDistance && std::abs(d.x) < std::abs(d.y) * kStraightness)
        went = d.y > 0 ? SwipeDirection::Down : SwipeDirection::Up;
    else if (d.length() < 2 * kMinimumDistance)
        return; // not far enough yet to tell
    // Far enough: an allowed direction, or a wrong or crooked stroke.
    setState(went & direction ? GestureState::Ended : GestureState::Failed);
}

void SwipeGestureRecognizer::touchesEnded(const TouchSet&, const Event&)
{
    // A finger lifted before the swipe was made.
    setState(GestureState::Failed);
}

void SwipeGestureRecognizer::reset()
{
    m_firstDown = -1;
    m_start = {};
}

} // namespace rodozidi
