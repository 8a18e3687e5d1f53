// A transparent view over a row of pages that turns a finger into paging:
// the pages follow while it moves; when it lifts, a long or quick drag turns,
// a slow short one slides back, a quick tap near an edge turns, and a quick
// tap elsewhere is passed on as a tap on the page.
#pragma once

#include "help/TipNavigation.h"
#include "platform/View.h"

namespace rodozidi {

enum class SwipeDecision { Back, Forward, Stay, Tap };

// The decision when a touch ends: dx is the horizontal travel, duration the
// touch's seconds, startX where it began, width the overlay's width.
SwipeDecision swipeDecision(double dx, double duration, double startX, double width);

class SwipeOverlay : public View {
public:
    explicit SwipeOverlay(const Rect& frame = {});

    // The receiver of every navigation message; not owned.
    TipNavigation* master { nullptr };

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    // A cancelled touch leaves the pages where the last move put them.
    void touchesCancelled(const TouchSet&, const Event&) override {}

private:
    double m_startX { 0 };
    double m_startTime { 0 };
    // False when the pages were blocked as the touch began: it is ignored throughout.
    bool m_active { false };
};

} // namespace rodozidi
