// What the book's swipe strip asks of its master: whether moves are blocked,
// the distance dragged so far, and the turn a finished gesture asks for.
#pragma once

namespace rodozidi {

class BookNavigation {
public:
    virtual ~BookNavigation() = default;
    virtual bool blockTipMove() const = 0;
    virtual void setTipShift(double shift) = 0;
    virtual void tipBack() = 0;
    virtual void tipForward() = 0;
    virtual void tipStay() = 0;
};

} // namespace rodozidi
