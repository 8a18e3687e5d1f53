// The tablet's quick-access button and its preset panel: the button opens
// and closes the panel and, from the third launch until it is first used,
// pulses to be noticed. The panel is the preset view.
#pragma once

#include <memory>

namespace rodozidi {

class Button;
class RodozidiViewController;
class Timer;
class View;

class QuickAccess {
public:
    explicit QuickAccess(RodozidiViewController& controller);
    ~QuickAccess();
    QuickAccess(const QuickAccess&) = delete;
    QuickAccess& operator=(const QuickAccess&) = delete;

    // The button and the closed panel in the pen panel (tablets only).
    void build(View& penPanel);
    // The start-up's last step: pulse from the third launch until first used.
    void startIfDue();

    void togglePresetView(Button* sender);
    void startAnimation2();
    void stopAnimation2();
    void tick2();
    bool pulsing() const { return m_pulse != nullptr; }

    std::shared_ptr<View> panel;

private:
    // The one place the preset panel is made.
    std::shared_ptr<View> makePanel();

    RodozidiViewController& m_c;
    std::shared_ptr<Timer> m_pulse;
    double m_t0 { 0 };
};

} // namespace rodozidi
