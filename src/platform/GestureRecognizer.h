// Base of the gesture recognisers. A recogniser attached to a view sees the
// touches that land on that view or its subviews before the views do. When it
// recognises its gesture it takes the touches: their views see them
// cancelled (unless cancelsTouchesInView is off) and the other recognisers
// still waiting on them fail. Once every touch has gone, a finished
// recogniser is ready again. Desktop stand-ins: keys (keyEquivalents) fire a
// discrete gesture as if it had been made.
#pragma once

#include "platform/core/Geometry.h"
#include "platform/Responder.h"
#include "platform/Touch.h"

#include <functional>
#include <memory>
#include <vector>

namespace rodozidi {

class Event;
class View;

enum class GestureState { Possible, Began, Changed, Ended, Cancelled, Failed };

class GestureRecognizer : public std::enable_shared_from_this<GestureRecognizer> {
public:
    using Action = std::function<void(GestureRecognizer&)>;

    explicit GestureRecognizer(Action action = {});
    virtual ~GestureRecognizer();
    GestureRecognizer(const GestureRecognizer&) = delete;
    GestureRecognizer& operator=(const GestureRecognizer&) = delete;

    // Called on Began, Changed, Ended (recognised) and Cancelled.
    void addAction(Action action);
    GestureState state() const { return m_state; }
    std::shared_ptr<View> view() const;

    bool isEnabled() const { return m_enabled; }
    // Turning a recogniser off in the middle of its gesture cancels it.
    void setEnabled(bool enabled);
    bool cancelsTouchesInView { true };
    // Asked before the gesture begins (or is recognised); false makes it fail.
    std::function<bool(GestureRecognizer&)> shouldBegin;
    // Keys that stand in for the gesture where the desktop cannot make it.
    std::vector<QKeyCombination> keyEquivalents;

    int numberOfTouches() const { return static_cast<int>(m_touches.size()); }
    const TouchSet& activeTouches() const { return m_touches; }
    // The middle of the touches (the last one known once they have gone).
    Point locationInView(const View* view) const;
    Point locationOfTouch(int index, const View* view) const;

    // --- for the touch dispatcher and the window ---------------------------------
    virtual bool receivesTouches() const { return true; }
    void deliver(TouchPhase phase, const TouchSet& touches, const Event& event);
    // True when one of the key equivalents matched and the gesture fired.
    bool answerKey(const KeyPress& key);
    // Set by the view that adds the recogniser; cleared when it goes.
    void attach(View* view);
    // Gives up the gesture in progress (another recogniser took the touches).
    void fail();

protected:
    virtual void touchesBegan(const TouchSet&, const Event&) {}
    virtual void touchesMoved(const TouchSet&, const Event&) {}
    virtual void touchesEnded(const TouchSet&, const Event&) {}
    virtual void touchesCancelled(const TouchSet& touches, const Event& event);
    // Back to the start, after the touches have gone.
    virtual void reset() {}
    // What a key stand-in does: discrete gestures are recognised at once.
    virtual void keyFired() { setState(GestureState::Ended); }

    void setState(GestureState state);
    bool isActive() const { return m_state == GestureState::Began || m_state == GestureState::Changed; }
    // The middle of the touches in window coordinates.
    static Point centroid(const TouchSet& touches);
    // Window coordinates to the view's, for vectors (translations, speeds).
    static Point vectorInView(Point windowVector, const View* view);
    void setLocationInWindow(Point p) { m_lastLocation = p; }

private:
    bool isFinished() const;
    void claimTouches();
    void readyAgain();

    View* m_view { nullptr };
    std::vector<Action> m_actions;
    GestureState m_state { GestureState::Possible };
    bool m_enabled { true };
    TouchSet m_touches;
    Point m_lastLocation;
};

} // namespace rodozidi
