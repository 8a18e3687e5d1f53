// The hint bubbles over the main screen: at most one at a time. A bubble pops
// in, stays until a touch closes it, and shrinks away; while it pops in it
// cannot be closed. Each bubble is built only while none is up, and writes
// its "did" flags when it is built.
#pragma once

#include "help/HintBubbleTable.h"
#include "help/HintHost.h"
#include "help/HintOverlay.h"

#include <memory>
#include <optional>

namespace rodozidi {

class HintBubbles final : public HintOverlayMaster, public HintHotSpots {
public:
    static constexpr double kPopIn = 0.4, kPopSettle = 0.1;
    static constexpr double kShrinkStart = 0.1, kShrink = 0.3;
    static constexpr double kRestScale = 0.8, kAlpha = 0.9;

    HintBubbles(HintHost& host, HintDevice device);
    ~HintBubbles() override;
    HintBubbles(const HintBubbles&) = delete;
    HintBubbles& operator=(const HintBubbles&) = delete;

    // The bubble operations, by name.
    bool showGlowHint() { return show(HintBubble::Glow); }
    bool showDynamicHint() { return show(HintBubble::Dynamic); }
    bool showDesignHint() { return show(HintBubble::Design); }
    bool showPresetHint() { return show(HintBubble::Preset); }
    bool showGeometryHint() { return show(HintBubble::Geometry); }
    bool showGeometryLongHint() { return show(HintBubble::GeometryLong); }
    bool showVers2TipHint() { return show(HintBubble::Vers2Tip); }
    bool showPinchHint() { return show(HintBubble::Pinch); }
    bool showRotateHint() { return show(HintBubble::Rotate); }
    bool showVers2HintiPhone() { return show(HintBubble::Vers2Phone); }
    bool showZRQHint() { return show(HintBubble::ZRQ); }
    bool showZorbitHint() { return show(HintBubble::Zorbit); }
    bool showInstagramHint() { return show(HintBubble::Instagram); }
    bool showZRQHintiPhone() { return show(HintBubble::ZRQPhone); }
    bool showInstagramHintiPhone() { return show(HintBubble::InstagramPhone); }
    bool showZorbitHintiPhone() { return show(HintBubble::ZorbitPhone); }
    // Builds the bubble unless its guards say no; true when it was built.
    bool show(HintBubble bubble);

    // Where a bubble's tail ends when it is at rest, in its superview.
    static Point tailTipOf(const SpeechBubbleLook& look, Size picture);
    // The look whose tail ends on `target` (the frame of the control the
    // bubble talks about, in the bubble's superview) and which stays on
    // `screen`: the table's own where its tail already ends there, else the
    // table's picture or its mirror image, moved.
    static SpeechBubbleLook aimedLook(const SpeechBubbleLook& look, Size picture, const std::optional<Rect>& target,
                                      const Rect& screen);

    // Pops `hint` in; `overlay` adds the tap-catching overlay, `active` lets
    // the bubble take touches itself.
    void showHint(bool overlay, bool active);
    bool hasHint() const { return m_hint != nullptr; }
    // --- HintOverlayMaster
    void hideHint() override;
    void showPro() override;
    void glow() override;
    // --- HintHotSpots: the tool column button's and the glow button's frames.
    std::optional<Rect> hotSpotFrame(HintHotSpot spot) override;

    // What is up: the bubble, its overlay, which one, and whether it still pops in.
    View* hint() const { return m_hint.get(); }
    HintOverlay* hintOverlay() const { return m_overlay.get(); }
    std::optional<HintBubble> current() const { return m_hint ? m_current : std::nullopt; }
    bool popInRunning() const { return m_popIn; }
    // The panel's button (phone version-2 and promotion bubbles), else null.
    Button* linkButton() const { return m_button.get(); }

private:
    bool showSpeech(const SpeechBubbleRow& row);
    bool showPanel(const PanelBubbleRow& row);
    void follow(PanelLink link);
    // A control's frame in the root view, where the bubbles go.
    std::optional<Rect> frameInRoot(HelpControl control) const;
    Rect screenInRoot() const;

    HintHost& m_host;
    HintDevice m_device;
    std::shared_ptr<View> m_hint;
    std::shared_ptr<HintOverlay> m_overlay;
    std::shared_ptr<Button> m_button;
    std::optional<HintBubble> m_current;
    bool m_popIn { false };
    // Completions that run after these bubbles have gone do nothing.
    std::shared_ptr<bool> m_alive { std::make_shared<bool>(true) };
};

} // namespace rodozidi
