// A quick straight stroke of one or more fingers in one of the allowed
// directions. Recognised as soon as the fingers' middle has travelled far
// enough along one axis; fails when it goes another way, takes too long, or
// a different number of fingers comes down.
#pragma once

#include "platform/GestureRecognizer.h"

namespace rodozidi {

using SwipeDirections = unsigned;
namespace SwipeDirection {
inline constexpr SwipeDirections Right = 1u << 0;
inline constexpr SwipeDirections Left = 1u << 1;
inline constexpr SwipeDirections Up = 1u << 2;
inline constexpr SwipeDirections Down = 1u << 3;
}

class SwipeGestureRecognizer : public GestureRecognizer {
public:
    static constexpr double kMinimumDistance = 50;
    static constexpr double kMaximumDuration = 0.7;

    using GestureRecognizer::GestureRecognizer;

    SwipeDirections direction { SwipeDirection::Right };
    int numberOfTouchesRequired { 1 };

protected:
    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void reset() override;

private:
    double m_firstDown { -1 };
    Point m_start;
};

} // namespace rodozidi
