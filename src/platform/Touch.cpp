/*
 * Converts a touch's stored window values to a view's coordinates on each call; a null view gets
 * the window values as they are.
 */
#include "platform/Touch.h"

#include "platform/View.h"

#include <cmath>

namespace rodozidi {

Point Touch::locationInView(const View* view) const
{
    return view ? view->convertPointFrom(windowLocation, nullptr) : windowLocation;
}

Point Touch::previousLocationInView(const View* view) const
{
    return view ? view->convertPointFrom(previousWindowLocation, nullptr) : previousWindowLocation;
}

double Touch::azimuthAngleInView(const View* view) const
{
    if (!view)
        return azimuthAngle;
    // Turn the window direction into the view's coordinates.
    const Point d = view->transformToWindow().inverted().applyToVector({ std::cos(azimuthAngle), std::sin(azimuthAngle) });
    // In a view turned by pi/2, a window direction of pi/2 comes out as 0.
    return std::atan2(d.y, d.x);
}

} // namespace rodozidi
