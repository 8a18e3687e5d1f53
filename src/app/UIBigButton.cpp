/*
 * Widens the touch test alone, by insetting the bounds with a negative size.
 */
#include "app/UIBigButton.h"

namespace rodozidi {

bool UIBigButton::pointInside(Point point, const Event*) const
{
    return bounds().insetBy(-m_size, -m_size).contains(point);
}

} // namespace rodozidi
