/*
 * Runs the state machine shared by gesture recognisers. deliver() records the touches and calls
 * the hook for their phase; a change of state goes through setState(), which asks shouldBegin,
 * claims the touches and runs the actions. Once the gesture is finished and its touches are gone,
 * readyAgain() returns it to Possible. Keys enter separately through answerKey(). The object must
 * be owned by a shared_ptr, because deliver() and setState() both take one to themselves.
 */
#include "platform/GestureRecognizer.h"

#include "platform/Event.h"
#include "platform/View.h"

#include <algorithm>

namespace rodozidi {

GestureRecognizer::GestureRecognizer(Action action)
{
    if (action)
        m_actions.push_back(std::move(action));
}

GestureRecognizer::~GestureRecognizer() = default;

void GestureRecognizer::addAction(Action action)
{
    if (action)
        m_actions.push_back(std::move(action));
}

void GestureRecognizer::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    if (enabled)
        return;
    // Actions hear of a gesture cut short in progress, while one still waiting on touches fails
    // without calling them.
    if (isActive())
        setState(GestureState::Cancelled);
    else if (m_state == GestureState::Possible && !m_touches.empty())
        setState(GestureState::Failed);
}

std::shared_ptr<View> GestureRecognizer::view() const
{
    // Empty while the view is being destroyed.
    return m_view ? m_view->weak_from_this().lock() : nullptr;
}

void GestureRecognizer::attach(View* view)
{
    // Set before the cancel, so actions run by a detach already find view() empty.
    m_view = view;
    if (!view && isActive())
        setState(GestureState::Cancelled);
}

Point GestureRecognizer::centroid(const TouchSet& touches)
{
    Point sum;
    for (const auto& t : touches)
        sum = sum + t->windowLocation;
    return touches.empty() ? sum : sum * (1.0 / static_cast<double>(touches.size()));
}

Point GestureRecognizer::vectorInView(Point windowVector, const View* view)
{
    if (!view)
        return windowVector;
    // Converts a movement in the window to the view's own units: in a view shown at twice its
    // size, 10 across the window becomes 5.
    return view->transformToWindow().inverted().applyToVector(windowVector);
}

Point GestureRecognizer::locationInView(const View* view) const
{
    // With no touches held, the last known place still answers, which serves actions that run
    // after the fingers have gone or from a key.
    const Point p = m_touches.empty() ? m_lastLocation : centroid(m_touches);
    return view ? view->convertPointFrom(p, nullptr) : p;
}

Point GestureRecognizer::locationOfTouch(int index, const View* view) const
{
    // An index out of range falls back to the common location.
    if (index < 0 || index >= numberOfTouches())
        return locationInView(view);
    return m_touches[static_cast<std::size_t>(index)]->locationInView(view);
}

bool GestureRecognizer::isFinished() const
{
    return m_state == GestureState::Ended || m_state == GestureState::Cancelled || m_state == GestureState::Failed;
}

void GestureRecognizer::deliver(TouchPhase phase, const TouchSet& touches, const Event& event)
{
    // An action may release the last outside owner. This reference keeps the object alive until
    // the function returns.
    auto keep = shared_from_this();
    if (phase == TouchPhase::Began)
        for (const auto& t : touches)
            if (std::find(m_touches.begin(), m_touches.end(), t) == m_touches.end())
                m_touches.push_back(t);
    // Taken before lifted touches are removed, so the final location still includes them.
    if (!m_touches.empty())
        m_lastLocation = centroid(m_touches);
    // A finished recogniser only keeps count until the touches have gone.
    if (m_enabled && !isFinished()) {
        switch (phase) {
        case TouchPhase::Began:
            touchesBegan(touches, event);
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            touchesMoved(touches, event);
            break;
        case TouchPhase::Ended:
            touchesEnded(touches, event);
            break;
        case TouchPhase::Cancelled:
            touchesCancelled(touches, event);
            break;
        }
    }
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        // Removed after the hooks have run, so touchesEnded() and touchesCancelled() still find
        // the departing touches in m_touches.
        std::erase_if(m_touches, [&](const auto& t) { return std::find(touches.begin(), touches.end(), t) != touches.end(); });
        if (m_touches.empty() && isFinished())
            readyAgain();
    }
}

void GestureRecognizer::touchesCancelled(const TouchSet&, const Event&)
{
    setState(isActive() ? GestureState::Cancelled : GestureState::Failed);
}

void GestureRecognizer::setState(GestureState state)
{
    auto keep = shared_from_this();
    // True just on leaving Possible for Began or Ended. Later steps such as Began to Ended neither
    // ask shouldBegin again nor claim the touches again.
    const bool recognising = m_state == GestureState::Possible
        && (state == GestureState::Began || state == GestureState::Ended);
    if (recognising && shouldBegin && !shouldBegin(*this))
        state = GestureState::Failed;
    m_state = state;
    // Comes before the actions, so by the time they run the waiting rivals have failed and the
    // views have had their cancel.
    if (recognising && state != GestureState::Failed)
        claimTouches();
    if (state != GestureState::Failed && state != GestureState::Possible) {
        // Runs over a copy, because an action may call addAction() and so reallocate the list.
        const auto actions = m_actions;
        for (const auto& action : actions)
            action(*this);
    }
    // Nothing left to wait for (a key, a timer after the touches went).
    if (isFinished() && m_touches.empty())
        readyAgain();
}

void GestureRecognizer::fail()
{
    // A recogniser already under way is left alone, so a rival's claim stops just those still
    // waiting.
    if (m_state == GestureState::Possible)
        setState(GestureState::Failed);
}

void GestureRecognizer::claimTouches()
{
    // Those still waiting on the same touches give up.
    for (const auto& touch : m_touches)
        for (const auto& other : touch->gestureRecognizers)
            if (other.get() != this)
                other->fail();
    if (!cancelsTouchesInView)
        return;
    // Grouped so that a view gets one cancel for all its touches: two on one view and one on
    // another make two calls.
    std::vector<std::pair<std::shared_ptr<View>, TouchSet>> byView;
    for (const auto& touch : m_touches) {
        if (!touch->deliveredToView)
            continue;
        // Cleared so that a later claim on the same touch doesn't cancel it in the view a second
        // time.
        touch->deliveredToView = false;
        auto view = touch->view();
        if (!view)
            continue;
        auto it = std::find_if(byView.begin(), byView.end(), [&](const auto& e) { return e.first == view; });
        if (it == byView.end())
            byView.push_back({ view, { touch } });
        else
            it->second.push_back(touch);
    }
    for (auto& [view, touches] : byView) {
        Event event;
        event.setAllTouches(touches);
        for (const auto& t : touches)
            event.timestamp = std::max(event.timestamp, t->timestamp);
        // The view sees a cancel for touches that go on for us.
        std::vector<TouchPhase> phases;
        for (const auto& t : touches) {
            phases.push_back(t->phase);
            t->phase = TouchPhase::Cancelled;
        }
        view->touchesCancelled(touches, event);
        // Phases go back by index, since the touch objects are shared and others still need the
        // real phase.
        for (std::size_t i = 0; i < touches.size(); ++i)
            touches[i]->phase = phases[i];
    }
}

void GestureRecognizer::readyAgain()
{
    // Set directly, since setState() would treat this as another transition.
    m_state = GestureState::Possible;
    reset();
}

bool GestureRecognizer::answerKey(const KeyPress& key)
{
    if (!m_enabled || !view())
        return false;
    const auto match = std::find(keyEquivalents.begin(), keyEquivalents.end(), key.combination);
    if (match == keyEquivalents.end())
        return false;
    // A key has no position, so the centre of the view, in window coordinates, stands in for one.
    if (auto v = view())
        m_lastLocation = v->convertPoint(v->bounds().center(), nullptr);
    if (m_state != GestureState::Possible || !m_touches.empty())
        return true; // a touch gesture is under way: the key waits its turn
    keyFired();
    // A key press has no release to wait for, so a gesture that keyFired() left active is ended at
    // once. With no touches held, setState() then makes it ready again.
    if (isActive())
        setState(GestureState::Ended);
    return true;
}

} // namespace rodozidi
