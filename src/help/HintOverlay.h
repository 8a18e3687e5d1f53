// The clear view over the whole canvas while a bubble with an overlay is up:
// the first touch anywhere closes the bubble, and two squares over the tool
// column button and the glow button also press those buttons.
#pragma once

#include "platform/View.h"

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
// The square a point of the overlay lies in (strict bounds).
HintHotSpot hintHotSpotAt(Point point);

class HintOverlay final : public View {
public:
    using View::View;
    HintOverlayMaster* master { nullptr };

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    // Its touches reach nothing beneath it.
    void touchesMoved(const TouchSet&, const Event&) override {}
    void touchesEnded(const TouchSet&, const Event&) override {}
    void touchesCancelled(const TouchSet&, const Event&) override {}
};

} // namespace rodozidi
