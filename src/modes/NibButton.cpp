/*
 * Widens the button's touch area on demand and notes the touch's place at the start, on each move
 * and at the end, before the base class handles it.
 */
#include "modes/NibButton.h"

#include "platform/Touch.h"

namespace rodozidi {

bool NibButton::pointInside(Point point, const Event* event) const
{
    if (size <= 0)
        return Button::pointInside(point, event);
    // With size 20, a button 40 points wide takes touches from -20 to 60.
    return bounds().insetBy(-size, -size).contains(point);
}

void NibButton::record(const Touch& touch)
{
    // The weak reference does not keep the view alive.
    auto reference = m_reference.lock();
    m_location = touch.locationInView(reference.get());
}

bool NibButton::beginTracking(const Touch& touch, const Event& event)
{
    record(touch);
    return Button::beginTracking(touch, event);
}

bool NibButton::continueTracking(const Touch& touch, const Event& event)
{
    record(touch);
    return Button::continueTracking(touch, event);
}

void NibButton::endTracking(const Touch& touch, const Event& event)
{
    record(touch);
    Button::endTracking(touch, event);
}

} // namespace rodozidi
