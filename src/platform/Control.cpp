/*
 * Follows one touch at a time and turns it into the highlighted state, tracking hook calls and
 * control events. Each touch handler updates the flags and calls the hook before it sends events,
 * so actions see the new state. Touches other than the tracked one go to View's handlers.
 * Registered actions sit in one list with an event mask each, and sending walks a copy of that
 * list.
 */
#include "platform/Control.h"

#include "platform/Event.h"

#include <algorithm>

namespace rodozidi {

Control::Control(const Rect& frame)
    : View(frame)
{
}

void Control::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    stateChanged();
}

void Control::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    stateChanged();
}

void Control::setHighlighted(bool highlighted)
{
    if (m_highlighted == highlighted)
        return;
    m_highlighted = highlighted;
    stateChanged();
}

ControlStates Control::state() const
{
    ControlStates s = ControlState::Normal;
    if (m_highlighted)
        s |= ControlState::Highlighted;
    if (!m_enabled)
        s |= ControlState::Disabled;
    if (m_selected)
        s |= ControlState::Selected;
    return s;
}

// An entry with the same target and key only gets more event bits, and the new invoke is dropped.
// Adding TouchDown (1) and later TouchUpInside (64) leaves one entry with mask 65, so the action
// can't run twice for one event.
void Control::addEntry(const void* target, Key key, ControlEvents events, std::function<bool(Control&)> invoke)
{
    for (auto& entry : m_entries) {
        if (entry.target == target && entry.key && *entry.key == key) {
            entry.events |= events;
            return;
        }
    }
    m_entries.push_back({ target, std::move(key), events, std::move(invoke) });
}

// Clears only the given bits, and an entry goes once its mask is 0: taking 64 from 65 leaves it in
// place for TouchDown. Entries without a key never match here.
void Control::removeEntries(const void* target, const Key& key, ControlEvents events)
{
    for (auto& entry : m_entries)
        if (entry.target == target && entry.key && *entry.key == key)
            entry.events &= ~events;
    std::erase_if(m_entries, [](const Entry& e) { return e.events == 0; });
}

void Control::removeTarget(const void* target, ControlEvents events)
{
    // A null target matches every entry, including those of addAction and addResponderChainAction.
    // These are stored with a null target, so naming a target leaves them alone.
    for (auto& entry : m_entries)
        if (!target || entry.target == target)
            entry.events &= ~events;
    std::erase_if(m_entries, [](const Entry& e) { return e.events == 0; });
}

void Control::addAction(std::function<void(Control&)> action, ControlEvents events)
{
    if (!action)
        return;
    m_entries.push_back({ nullptr, std::nullopt, events, [action = std::move(action)](Control& c) {
                             action(c);
                             return true;
                         } });
}

void Control::addResponderChainAction(const std::string& action, ControlEvents events)
{
    m_entries.push_back({ nullptr, std::nullopt, events, [action](Control& sender) {
                             sender.sendAction(action, &sender);
                             return true;
                         } });
}

int Control::actionCount(ControlEvents events) const
{
    // An entry counts once if it shares at least one bit with the events asked for.
    return static_cast<int>(std::count_if(m_entries.begin(), m_entries.end(),
                                          [events](const Entry& e) { return (e.events & events) != 0; }));
}

void Control::sendActionsForControlEvents(ControlEvents events)
{
    // A copy: an action may add or remove targets, or drop this control.
    auto keep = weak_from_this().lock();
    const auto entries = m_entries;
    // An entry runs once per call however many of its bits match: a second tap sends TouchDown and
    // TouchDownRepeat together, and an action registered for both is called once.
    for (const auto& entry : entries)
        if ((entry.events & events) && entry.invoke)
            entry.invoke(*this);
}

bool Control::isInside(Point point) const
{
    // The negative inset widens the bounds by the slop on each side: a control 100 wide accepts x
    // from about -70 to 170.
    return pointInside(point, nullptr) || bounds().insetBy(-kTouchSlop, -kTouchSlop).contains(point);
}

bool Control::beginTracking(const Touch&, const Event&) { return true; }
bool Control::continueTracking(const Touch&, const Event&) { return true; }
void Control::endTracking(const Touch&, const Event&) {}
void Control::cancelTracking(const Event&) {}

void Control::touchesBegan(const TouchSet& touches, const Event& event)
{
    // Nothing is recorded for a touch that starts while disabled, so its later phases fail the
    // tracked-touch test and go to View too, even if the control is enabled meanwhile.
    if (!m_enabled || touches.empty()) {
        View::touchesBegan(touches, event);
        return;
    }
    if (m_trackedTouch.lock()) {
        View::touchesBegan(touches, event); // one touch at a time
        return;
    }
    // Hooks and actions may release the last owner of this control, so it is held until the
    // handler returns. For a control not owned by a shared_ptr, lock() gives null where
    // shared_from_this() would throw.
    auto keep = weak_from_this().lock();
    const auto& touch = touches.front();
    m_trackedTouch = touch;
    m_touchInside = true;
    setHighlighted(true);
    // A false answer stops only the later hook calls. The touch is still followed, and
    // highlighting and events go on.
    m_tracking = beginTracking(*touch, event);
    ControlEvents events = ControlEvent::TouchDown;
    if (touch->tapCount > 1)
        events |= ControlEvent::TouchDownRepeat;
    sendActionsForControlEvents(events);
}

void Control::touchesMoved(const TouchSet& touches, const Event& event)
{
    auto touch = m_trackedTouch.lock();
    if (!touch || std::find(touches.begin(), touches.end(), touch) == touches.end()) {
        // Not ours (a disabled control passed it on at touch-down).
        View::touchesMoved(touches, event);
        return;
    }
    auto keep = weak_from_this().lock();
    const bool wasInside = m_touchInside;
    m_touchInside = isInside(touch->locationInView(this));
    setHighlighted(m_touchInside);
    if (m_tracking)
        m_tracking = continueTracking(*touch, event);
    ControlEvents events = m_touchInside ? ControlEvent::TouchDragInside : ControlEvent::TouchDragOutside;
    // Crossing the edge adds a bit to the same send: a drag that leaves the control sends
    // TouchDragOutside and TouchDragExit as one mask, 8 | 32 = 40.
    if (wasInside != m_touchInside)
        events |= m_touchInside ? ControlEvent::TouchDragEnter : ControlEvent::TouchDragExit;
    sendActionsForControlEvents(events);
}

void Control::touchesEnded(const TouchSet& touches, const Event& event)
{
    auto touch = m_trackedTouch.lock();
    if (!touch || std::find(touches.begin(), touches.end(), touch) == touches.end()) {
        // Not ours (a disabled control passed it on at touch-down).
        View::touchesEnded(touches, event);
        return;
    }
    auto keep = weak_from_this().lock();
    m_touchInside = isInside(touch->locationInView(this));
    if (m_tracking)
        endTracking(*touch, event);
    m_tracking = false;
    // The touch is let go before the actions run, so an action that runs a nested event loop
    // doesn't block a new touch. m_touchInside is cleared only after the send, so isTouchInside()
    // still tells actions where the finger lifted.
    m_trackedTouch.reset();
    setHighlighted(false);
    sendActionsForControlEvents(m_touchInside ? ControlEvent::TouchUpInside : ControlEvent::TouchUpOutside);
    m_touchInside = false;
}

void Control::touchesCancelled(const TouchSet& touches, const Event& event)
{
    auto touch = m_trackedTouch.lock();
    if (!touch || std::find(touches.begin(), touches.end(), touch) == touches.end()) {
        // Not ours (a disabled control passed it on at touch-down).
        View::touchesCancelled(touches, event);
        return;
    }
    auto keep = weak_from_this().lock();
    if (m_tracking)
        cancelTracking(event);
    m_tracking = false;
    m_trackedTouch.reset();
    // Unlike at a normal end, this is cleared before the send: actions for TouchCancel see the
    // touch as not inside.
    m_touchInside = false;
    setHighlighted(false);
    sendActionsForControlEvents(ControlEvent::TouchCancel);
}

} // namespace rodozidi
