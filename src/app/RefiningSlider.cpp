/*
 * Turns a drag into value changes that shrink as the finger leaves the starting height.
 * beginTracking fixes that height and the unscaled position, continueTracking picks a speed for
 * each move from two parallel tables, and endTracking restores the first speed and reports the
 * value once more. The tables are replaced only as a checked pair, because the lookup in one
 * indexes the other.
 */
#include "app/RefiningSlider.h"

#include "platform/Touch.h"
#include "platform/core/Log.h"

#include <cmath>

namespace rodozidi {

RefiningSlider::RefiningSlider(const Rect& frame)
    : Slider(frame), m_speeds(defaultScrubbingSpeeds()), m_changePositions(defaultScrubbingSpeedChangePositions())
{
    scrubbingSpeed = m_speeds.front();
}

std::vector<float> RefiningSlider::defaultScrubbingSpeeds() { return { 1.0f, 0.5f, 0.25f, 0.1f }; }

std::vector<float> RefiningSlider::defaultScrubbingSpeedChangePositions() { return { 0.0f, 50.0f, 100.0f, 150.0f }; }

bool RefiningSlider::setScrubbingTables(std::vector<float> speeds, std::vector<float> changePositions)
{
    // front() is read only once the lists are known not to be empty. The leading 0 keeps the band
    // in continueTracking at 1 or more, since a distance is not negative, so band - 1 stays a
    // valid index.
    bool sound = !speeds.empty() && speeds.size() == changePositions.size() && changePositions.front() == 0;
    for (std::size_t i = 1; sound && i < changePositions.size(); ++i)
        sound = changePositions[i] > changePositions[i - 1];
    for (float speed : speeds)
        sound = sound && std::isfinite(speed);
    if (!sound) {
        logWarning("Refining slider: speed tables refused (they need equal lengths and positions rising from 0)");
        return false;
    }
    m_speeds = std::move(speeds);
    m_changePositions = std::move(changePositions);
    scrubbingSpeed = m_speeds.front();
    return true;
}

std::ptrdiff_t RefiningSlider::indexOfLowerScrubbingSpeed(const std::vector<float>& changePositions, float offset)
{
    for (std::size_t i = 0; i < changePositions.size(); ++i)
        if (offset < changePositions[i])
            return static_cast<std::ptrdiff_t>(i);
    return kNotFound;
}

bool RefiningSlider::beginTracking(const Touch& touch, const Event& event)
{
    if (!Slider::beginTracking(touch, event))
        return false;
    const Rect track = trackRectForBounds(bounds());
    beganTrackingLocation = thumbRectForBounds(bounds(), track, value()).center();
    realPositionValue = value();
    return true;
}

bool RefiningSlider::continueTracking(const Touch& touch, const Event&)
{
    const Point previous = touch.previousLocationInView(this);
    const Point current = touch.locationInView(this);
    const double dx = current.x - previous.x;
    const double startY = beganTrackingLocation.y;
    const auto distance = static_cast<float>(std::abs(current.y - startY));

    // With the default tables a distance of 60 gives band 2 and speed 0.5; from 150 on no band is
    // found and the last speed, 0.1, applies.
    std::ptrdiff_t band = indexOfLowerScrubbingSpeed(m_changePositions, distance);
    if (band == kNotFound)
        band = static_cast<std::ptrdiff_t>(m_speeds.size());
    scrubbingSpeed = m_speeds[static_cast<std::size_t>(band - 1)];

    const double width = trackRectForBounds(bounds()).width();
    const auto range = maximumValue() - minimumValue();
    const auto moved = width > 0 ? static_cast<float>(dx / width) : 0.0f;
    // This grows by the unscaled movement: range 100, width 200 and dx 10 add 5 here, but only 2.5
    // to the step at speed 0.5.
    realPositionValue += range * moved;
    const float step = scrubbingSpeed * range * moved;

    float catchUp = 0;
    const bool backTowardsStart = (startY < current.y && current.y < previous.y)
        || (startY > current.y && current.y > previous.y);
    // The divisor shrinks on the way back, so a tenth of the gap closes at distance 9 and half of
    // it at distance 1.
    if (backTowardsStart)
        catchUp = (realPositionValue - value()) / static_cast<float>(1 + std::abs(current.y - startY));

    setValue(value() + (step + catchUp));
    if (continuous)
        sendActionsForControlEvents(ControlEvent::ValueChanged);
    return isTracking();
}

void RefiningSlider::endTracking(const Touch&, const Event&)
{
    scrubbingSpeed = m_speeds.front();
    // Sent even when continuous is false, where the moves themselves report nothing.
    sendActionsForControlEvents(ControlEvent::ValueChanged);
}

} // namespace rodozidi
