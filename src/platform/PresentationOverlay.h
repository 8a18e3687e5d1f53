// A layer over a whole view tree for something presented on top (an alert,
// an action sheet, a popover). It holds the panel, takes the touches that
// miss the panel ("tapped outside") and answers keys; the window gives keys
// to the front-most overlay first. Showing and dismissing fade it.
#pragma once

#include "platform/View.h"

#include <functional>
#include <memory>

namespace rodozidi {

class PresentationOverlay : public View {
public:
    static constexpr double kFadeDuration = 0.2;

    explicit PresentationOverlay(const Rect& frame = {});
    // One taken off the screen without a dismiss still tells it has gone.
    ~PresentationOverlay() override;

    // A modal overlay keeps every key to itself; others pass the keys they do not answer.
    bool modal { true };
    std::function<void()> onTapOutside;
    std::function<bool(const KeyPress&)> onKey;
    // Kept alive while shown (the controller that presents the overlay).
    std::shared_ptr<void> owner;
    // Runs once the overlay has left the tree after a dismiss.
    std::function<void()> onGone;

    // Covers the top of `host`'s tree and fades in.
    void showOver(View& host, bool animated);
    // Fades out, leaves the tree, then runs `completion`.
    void dismiss(bool animated, std::function<void()> completion = {});
    bool isDismissing() const { return m_dismissing; }

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet&, const Event&) override {}
    void touchesEnded(const TouchSet&, const Event&) override {}
    void touchesCancelled(const TouchSet&, const Event&) override {}
    bool keyPressed(const KeyPress& key) override;
    // The overlay's own key handling stops here, not at the views beneath.
    Responder* nextResponder() const override { return nullptr; }

    // The front-most overlay in `root`'s tree that is not on its way out.
    static std::shared_ptr<PresentationOverlay> frontmost(View& root);

private:
    bool m_dismissing { false };
};

// One modal thing on a screen at a time (alerts, sheets, cards): each takes a
// turn, shown at once when the screen is free, otherwise when the ones that
// came before it have ended, in the order they came.
class ModalTurn {
public:
    // Takes a turn on the screen of `host`'s tree; `show` runs when it comes.
    static std::shared_ptr<ModalTurn> take(View& host, std::function<void()> show);
    // Something modal is shown on the screen of `view`'s tree.
    static bool screenTaken(View& view);

    // The shown one has gone (the next one shows), or a waiting one is withdrawn.
    void end();
    bool shown() const { return m_shown; }
    bool ended() const { return m_ended; }

private:
    std::function<void()> m_show;
    const View* m_screen { nullptr };
    bool m_shown { false };
    bool m_ended { false };
};

// A panel on an overlay: touches on it stay on it (they are not "outside").
class PresentationPanel : public View {
public:
    using View::View;
    void touchesBegan(const TouchSet&, const Event&) override {}
    void touchesMoved(const TouchSet&, const Event&) override {}
    void touchesEnded(const TouchSet&, const Event&) override {}
    void touchesCancelled(const TouchSet&, const Event&) override {}
};

} // namespace rodozidi
