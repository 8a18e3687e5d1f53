// The clear view over the whole canvas while a bubble with an overlay is up:
// the first touch anywhere closes the bubble, and a touch on the tool column
// button or on the glow button also presses that button. The hot spots are
// those buttons' frames in the running layout.
#pragma once

#include "platform/View.h"

#include <optional>

namespace rodozidi {

class HintOverlayMaster {
public:
    virtual ~HintOverlayMaster() = default;
    virtual void hideHint() = 0;
    // The tool column button's and the glow button's actions.
    virtual void showPro() = 0;
    virtual void glow() = 0;
};

enum class HintHotSpot { None, ToolColumn, Glow };

// Where the hot spots are, in window points: the frames of their buttons.
class HintHotSpots {
public:
    virtual ~HintHotSpots() = default;
    // Nothing when the button is not on screen.
    virtual std::optional<Rect> hotSpotFrame(HintHotSpot spot) = 0;
};

// The hot spot a point (window points) lies in.
HintHotSpot hintHotSpotAt(Point point, HintHotSpots& spots);

class HintOverlay final : public View {
public:
    using View::View;
    HintOverlayMaster* master { nullptr };
    HintHotSpots* hotSpots { nullptr };

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    // Its touches reach nothing beneath it.
    void touchesMoved(const TouchSet&, const Event&) override {}
    void touchesEnded(const TouchSet&, const Event&) override {}
    void touchesCancelled(const TouchSet&, const Event&) override {}
};

} // namespace rodozidi
