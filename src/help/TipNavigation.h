// What the swipe overlay over a row of pages asks of its master: whether the
// pages may move, to follow the finger, to turn or slide back, and a short
// tap passed on to the page.
#pragma once

#include "platform/core/Geometry.h"

namespace rodozidi {

class TipNavigation {
public:
    virtual ~TipNavigation() = default;
    // True while the pages must not move (opening, a slide running).
    virtual bool blockTipMove() const = 0;
    // The pages follow the finger by `shift` points (positive: right).
    virtual void setTipShift(double shift) = 0;
    virtual void tipForward() = 0;
    virtual void tipBack() = 0;
    // The pages slide back to their resting places.
    virtual void tipStay() = 0;
    // A short tap at `point` in the overlay's coordinates.
    virtual void tipTap(Point point) = 0;
};

} // namespace rodozidi
