// A tap, or several in a row, with a number of fingers. Recognised when the
// last required tap lifts; fails when a finger strays, too many fingers come
// down, or the next tap is late.
#pragma once

#include "platform/GestureRecognizer.h"

#include <map>

namespace rodozidi {

class Timer;

class TapGestureRecognizer : public GestureRecognizer {
public:
    // How far a finger may move, and how long the next tap may wait.
    static constexpr double kAllowableMovement = 10;
    static constexpr double kTapInterval = 0.35;

    using GestureRecognizer::GestureRecognizer;
    ~TapGestureRecognizer() override;

    int numberOfTapsRequired { 1 };
    int numberOfTouchesRequired { 1 };

protected:
    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void reset() override;

private:
    void stopWaiting();

    int m_taps { 0 };
    int m_fingersThisTap { 0 };
    std::map<const Touch*, Point> m_starts;
    std::shared_ptr<Timer> m_wait;
};

} // namespace rodozidi
