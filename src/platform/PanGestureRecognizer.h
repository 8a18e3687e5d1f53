// A drag: begins once the fingers' middle has moved past a small distance,
// reports its translation and speed while it moves, ends when the fingers
// lift. Scroll views drag their content with one.
#pragma once

#include "platform/GestureRecognizer.h"

#include <deque>

namespace rodozidi {

class PanGestureRecognizer : public GestureRecognizer {
public:
    static constexpr double kHysteresis = 10;

    using GestureRecognizer::GestureRecognizer;

    int minimumNumberOfTouches { 1 };
    int maximumNumberOfTouches { 1000 };

    // Since the pan began, in the view's coordinates (nullptr: the window's).
    Point translationInView(const View* view) const;
    void setTranslation(Point translation, const View* view);
    // Points per second over the last moments of the drag; zero once the
    // fingers have rested.
    Point velocityInView(const View* view) const;

protected:
    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void reset() override;

private:
    Point translation() const;
    void sample();
    // Keeps the translation when fingers join or leave.
    void rebase(const TouchSet& touches);

    Point m_start;
    Point m_carry;
    struct Sample {
        double time;
        Point location;
    };
    std::deque<Sample> m_samples;
};

} // namespace rodozidi
