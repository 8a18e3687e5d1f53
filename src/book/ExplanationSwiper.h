// A transparent strip over the tablet book's text column that turns
// one-finger swipes and taps near its edges into page turns.
#pragma once

#include "platform/View.h"

#include <memory>

namespace rodozidi {

class BookNavigation;

enum class SwipeMessage { Back, Forward, Stay };

// The turn a finished gesture asks for: dx the distance moved (positive to
// the right), duration in seconds, startX where it began in a strip `width` wide.
SwipeMessage swipeRule(double dx, double duration, double startX, double width);

class ExplanationSwiper : public View {
public:
    explicit ExplanationSwiper(const Rect& frame);
    void setMaster(std::weak_ptr<BookNavigation> master) { m_master = std::move(master); }

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;

private:
    std::weak_ptr<BookNavigation> m_master;
    double m_startX { 0 };
    double m_startTime { 0 };
    bool m_active { false };
};

} // namespace rodozidi
