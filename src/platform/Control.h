// Base of the interactive widgets: states (normal, highlighted, selected,
// disabled), touch tracking hooks and target-action. Actions fire only for
// what the user does; setting a value in code sends nothing.
#pragma once

#include "platform/View.h"

#include <cstring>
#include <functional>
#include <string>
#include <typeindex>

namespace rodozidi {

using ControlEvents = unsigned;
namespace ControlEvent {
inline constexpr ControlEvents TouchDown = 1u << 0;
inline constexpr ControlEvents TouchDownRepeat = 1u << 1;
inline constexpr ControlEvents TouchDragInside = 1u << 2;
inline constexpr ControlEvents TouchDragOutside = 1u << 3;
inline constexpr ControlEvents TouchDragEnter = 1u << 4;
inline constexpr ControlEvents TouchDragExit = 1u << 5;
inline constexpr ControlEvents TouchUpInside = 1u << 6;
inline constexpr ControlEvents TouchUpOutside = 1u << 7;
inline constexpr ControlEvents TouchCancel = 1u << 8;
inline constexpr ControlEvents ValueChanged = 1u << 12;
inline constexpr ControlEvents AllTouchEvents = 0x0FFFu;
inline constexpr ControlEvents AllEvents = 0xFFFFFFFFu;
}

using ControlStates = unsigned;
namespace ControlState {
inline constexpr ControlStates Normal = 0;
inline constexpr ControlStates Highlighted = 1u << 0;
inline constexpr ControlStates Disabled = 1u << 1;
inline constexpr ControlStates Selected = 1u << 2;
}

class Control : public View {
public:
    // A touch that strays this far outside the bounds still counts as inside,
    // so a finger may wobble without losing the press.
    static constexpr double kTouchSlop = 70;

    explicit Control(const Rect& frame = {});

    bool isEnabled() const { return m_enabled; }
    virtual void setEnabled(bool enabled);
    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return m_highlighted; }
    virtual void setHighlighted(bool highlighted);
    ControlStates state() const;

    bool isTracking() const { return m_tracking; }
    bool isTouchInside() const { return m_touchInside; }

    // Target-action: one entry per (target, action); adding it again only
    // widens its events. Targets are not owned: remove them before they die,
    // or pass a shared_ptr to have them held weakly.
    template<class T, class S>
    void addTarget(T* target, void (T::*action)(S*), ControlEvents events)
    {
        addEntry(target, keyOf(action), events, [target, action](Control& sender) {
            (target->*action)(dynamic_cast<S*>(&sender));
            return true;
        });
    }
    template<class T>
    void addTarget(T* target, void (T::*action)(), ControlEvents events)
    {
        addEntry(target, keyOf(action), events, [target, action](Control&) {
            (target->*action)();
            return true;
        });
    }
    template<class T, class S>
    void addTarget(const std::shared_ptr<T>& target, void (T::*action)(S*), ControlEvents events)
    {
        std::weak_ptr<T> weak = target;
        addEntry(target.get(), keyOf(action), events, [weak, action](Control& sender) {
            auto t = weak.lock();
            if (t)
                (t.get()->*action)(dynamic_cast<S*>(&sender));
            return t != nullptr;
        });
    }
    template<class T, class S>
    void removeTarget(T* target, void (T::*action)(S*), ControlEvents events)
    {
        removeEntries(target, keyOf(action), events);
    }
    // Every action of the target (all of them with nullptr) for these events.
    void removeTarget(const void* target, ControlEvents events = ControlEvent::AllEvents);
    // A plain callback; not de-duplicated.
    void addAction(std::function<void(Control&)> action, ControlEvents events);
    // An action without a target: sent by name up the responder chain from
    // this control to the first responder that answers it.
    void addResponderChainAction(const std::string& action, ControlEvents events);
    int actionCount(ControlEvents events) const;

    void sendActionsForControlEvents(ControlEvents events);

    // Whether a scroll view around this control may take a touch from it
    // once the touch starts to drag (buttons yes, sliders and switches no).
    virtual bool yieldsTouchesToScrolling() const { return true; }

    // Tracking hooks; the first two answer whether tracking goes on.
    virtual bool beginTracking(const Touch& touch, const Event& event);
    virtual bool continueTracking(const Touch& touch, const Event& event);
    virtual void endTracking(const Touch& touch, const Event& event);
    virtual void cancelTracking(const Event& event);

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;

protected:
    bool isInside(Point point) const;
    // Called when the state changes, to redraw.
    virtual void stateChanged() { setNeedsDisplay(); }

private:
    struct Key {
        std::type_index type { typeid(void) };
        std::string bytes;
        bool operator==(const Key&) const = default;
    };
    template<class M>
    static Key keyOf(M method)
    {
        std::string bytes(sizeof(M), '\0');
        std::memcpy(bytes.data(), &method, sizeof(M));
        return { typeid(M), bytes };
    }
    struct Entry {
        const void* target;
        std::optional<Key> key;
        ControlEvents events;
        std::function<bool(Control&)> invoke;
    };
    void addEntry(const void* target, Key key, ControlEvents events, std::function<bool(Control&)> invoke);
    void removeEntries(const void* target, const Key& key, ControlEvents events);

    std::vector<Entry> m_entries;
    bool m_enabled { true };
    bool m_selected { false };
    bool m_highlighted { false };
    bool m_tracking { false };
    bool m_touchInside { false };
    std::weak_ptr<Touch> m_trackedTouch;
};

} // namespace rodozidi
