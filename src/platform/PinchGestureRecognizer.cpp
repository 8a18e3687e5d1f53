/*
 * Turns two touches, or a run of touchpad factors, into one scale and its speed. Touches work the
 * scale out afresh from the current distance and a reference, while zoomBy multiplies the running
 * scale. A touchpad zoom must start with beginZoom, which refuses while fingers are down.
 */
#include "platform/PinchGestureRecognizer.h"

#include "platform/core/Clock.h"

#include <cmath>

namespace rodozidi {

double PinchGestureRecognizer::distance() const
{
    const auto& t = activeTouches();
    // Zero stands for fewer than two fingers; callers test for it.
    if (t.size() < 2)
        return 0;
    return (t[0]->windowLocation - t[1]->windowLocation).length();
}

void PinchGestureRecognizer::setScale(double scale)
{
    m_referenceScale = scale;
    m_scale = scale;
    // The reference moves to the present distance: after setScale(1) at 200, a move to 220 gives
    // 1.1.
    if (const double d = distance(); d > 0)
        m_referenceDistance = d;
}

void PinchGestureRecognizer::touchesBegan(const TouchSet&, const Event&)
{
    // A start distance already taken stays until reset clears it.
    if (numberOfTouches() == 2 && m_startDistance == 0) {
        m_startDistance = distance();
        m_referenceDistance = m_startDistance;
        m_lastTime = Clock::current().now();
    }
}

void PinchGestureRecognizer::touchesMoved(const TouchSet&, const Event&)
{
    const double d = distance();
    if (d <= 0 || m_referenceDistance <= 0)
        return;
    // From a start of 100, a distance of 107 is ignored and 108 begins the pinch at scale 1.08.
    if (!isActive() && std::abs(d - m_startDistance) < kHysteresis)
        return;
    const double now = Clock::current().now();
    const double scale = m_referenceScale * d / m_referenceDistance;
    // If the clock has not advanced, the last speed stands.
    if (now > m_lastTime)
        m_velocity = (scale - m_scale) / (now - m_lastTime);
    m_lastTime = now;
    m_scale = scale;
    setState(isActive() ? GestureState::Changed : GestureState::Began);
}

void PinchGestureRecognizer::touchesEnded(const TouchSet& touches, const Event&)
{
    // The pinch lasts while two fingers stay.
    if (numberOfTouches() - static_cast<int>(touches.size()) >= 2)
        return;
    setState(isActive() ? GestureState::Ended : GestureState::Failed);
}

void PinchGestureRecognizer::beginZoom(Point windowLocation)
{
    if (!isEnabled() || state() != GestureState::Possible || numberOfTouches() > 0)
        return;
    m_zooming = true;
    m_scale = m_referenceScale = 1;
    m_velocity = 0;
    m_lastTime = Clock::current().now();
    setLocationInWindow(windowLocation);
}

void PinchGestureRecognizer::zoomBy(double factor)
{
    // Written as !(factor > 0) so that NaN is refused along with zero and negatives.
    if (!m_zooming || !(factor > 0) || !std::isfinite(factor))
        return;
    const double now = Clock::current().now();
    const double scale = m_scale * factor;
    if (now > m_lastTime)
        m_velocity = (scale - m_scale) / (now - m_lastTime);
    m_lastTime = now;
    m_scale = scale;
    setState(isActive() ? GestureState::Changed : GestureState::Began);
}

void PinchGestureRecognizer::endZoom()
{
    if (!m_zooming)
        return;
    m_zooming = false;
    // A zoom that received no usable factor was never active, so it is cleared without reporting
    // an end.
    if (isActive())
        setState(GestureState::Ended);
    else
        reset();
}

void PinchGestureRecognizer::reset()
{
    m_startDistance = m_referenceDistance = 0;
    m_referenceScale = 1;
    m_scale = 1;
    m_velocity = 0;
    m_zooming = false;
}

} // namespace rodozidi
