// A press held still: begins once the fingers have stayed down for the
// minimum duration without moving far, changes while they move, ends when
// one lifts.
#pragma once

#include "platform/GestureRecognizer.h"

namespace rodozidi {

class Timer;

class LongPressGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;
    ~LongPressGestureRecognizer() override;

    double minimumPressDuration { 0.5 };
    double allowableMovement { 10 };
    int numberOfTouchesRequired { 1 };

protected:
    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void reset() override;
    // The stand-in key is a press that begins and ends at once.
    void keyFired() override { setState(GestureState::Began); }

private:
    void stopTimer();

    Point m_start;
    std::shared_ptr<Timer> m_timer;
};

} // namespace rodozidi
