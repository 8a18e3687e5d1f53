/*
 * Turns batches of touch samples into calls on gesture recognisers and views. dispatch creates or
 * updates the touches in m_active, builds one event for the batch and passes the changed touches
 * to deliver, which works phase by phase. Finished touches leave m_active only after delivery, so
 * handlers still find them in the event. The last ended touch is remembered for counting repeated
 * taps. cancelAll takes the same path with cancel samples of its own.
 */
#include "platform/TouchDispatcher.h"

#include "platform/GestureRecognizer.h"
#include "platform/View.h"

#include <algorithm>

namespace rodozidi {

namespace {
constexpr double kTapInterval = 0.35;
constexpr double kTapDistance = 20;

// Overwrites the location, so a caller that needs the previous one must save it first. Identity,
// view, tap count and recognisers are left alone.
void fill(Touch& touch, const TouchInput& in, const AffineTransform& toWindow)
{
    touch.windowLocation = toWindow.apply(in.position);
    touch.timestamp = in.timestamp;
    touch.type = in.type;
    touch.force = in.force;
    touch.maximumPossibleForce = in.maximumPossibleForce;
    touch.altitudeAngle = in.altitudeAngle;
    touch.azimuthAngle = in.azimuthAngle;
    touch.phase = in.phase;
}
// The enabled recognisers of the view and its superviews, innermost first.
std::vector<std::shared_ptr<GestureRecognizer>> recognizersFor(View* view)
{
    std::vector<std::shared_ptr<GestureRecognizer>> found;
    for (View* v = view; v; v = v->superview())
        for (const auto& r : v->gestureRecognizers())
            if (r->isEnabled() && r->receivesTouches())
                found.push_back(r);
    return found;
}
} // namespace

TouchDispatcher::~TouchDispatcher()
{
    // Touches and recognisers hold each other while a gesture runs.
    for (auto& [id, touch] : m_active)
        touch->gestureRecognizers.clear();
}

bool TouchDispatcher::accepts(const std::shared_ptr<View>& view) const
{
    for (const auto& [id, touch] : m_active) {
        auto other = touch->view();
        // A touch whose view has been destroyed does not block new ones.
        if (!other)
            continue;
        // An exclusive view keeps the screen to itself, and is not joined by others.
        if (other->exclusiveTouch || view->exclusiveTouch)
            return false;
        // Fingers on two different views do not hinder each other here; only a second one on the
        // same view needs its permission.
        if (other == view && !view->multipleTouchEnabled)
            return false;
    }
    return true;
}

std::shared_ptr<Touch> TouchDispatcher::beginTouch(const TouchInput& in, const AffineTransform& toWindow)
{
    auto root = m_root.lock();
    // A second Began for an id that is still down is dropped, so the running touch is not
    // replaced.
    if (!root || m_active.count(in.id))
        return nullptr;
    const Point p = toWindow.apply(in.position);
    // hitTest gets a point in the root's own coordinates, so the root's transform has to be
    // undone. A zero determinant, as with a root scaled to nothing, has no inverse and the touch
    // is refused.
    const AffineTransform rootMap = root->transformToSuperview();
    if (rootMap.determinant() == 0)
        return nullptr;
    auto hit = root->hitTest(rootMap.inverted().apply(p));
    if (!hit || !accepts(hit))
        return nullptr;
    auto touch = std::make_shared<Touch>();
    touch->identifier = in.id;
    fill(*touch, in, toWindow);
    touch->previousWindowLocation = touch->windowLocation;
    touch->setView(hit);
    touch->gestureRecognizers = recognizersFor(hit.get());
    // After a first tap that lifted at 10.0, a touch 5 units away at 10.2 gets count 2, while one
    // at 10.4 starts again at 1. Time runs from the last lift to the new touch-down.
    const bool repeat = in.timestamp - m_lastTapTime < kTapInterval
        && (touch->windowLocation - m_lastTapLocation).length() < kTapDistance;
    touch->tapCount = repeat ? m_lastTapCount + 1 : 1;
    return touch;
}

void TouchDispatcher::dispatch(
    const std::vector<TouchInput>& inputs, const AffineTransform& toWindow, std::optional<double> heldUntil)
{
    TouchSet changed;
    Event event;
    std::map<const Touch*, TouchSet> coalesced;
    // Touches without a sample in this batch keep this phase: they appear in the event but are
    // delivered to nobody.
    for (auto& [id, touch] : m_active)
        touch->phase = TouchPhase::Stationary;

    for (const TouchInput& in : inputs) {
        if (in.phase == TouchPhase::Began) {
            if (auto touch = beginTouch(in, toWindow)) {
                // Stored at once, so that the next Began in the same batch is checked against this
                // touch too.
                m_active[in.id] = touch;
                changed.push_back(touch);
            }
            continue;
        }
        const auto it = m_active.find(in.id);
        // Samples of a touch that was refused at touch-down end here, since it never entered
        // m_active.
        if (it == m_active.end())
            continue;
        auto& touch = it->second;
        // Must come before fill, which replaces the location.
        touch->previousWindowLocation = touch->windowLocation;
        TouchSet samples;
        for (const TouchInput& earlier : in.coalesced) {
            // Copies, so that the earlier positions leave the live touch untouched.
            auto sample = std::make_shared<Touch>(*touch);
            fill(*sample, earlier, toWindow);
            samples.push_back(sample);
        }
        if (in.phase == TouchPhase::Cancelled && in.position == Point {})
            touch->phase = TouchPhase::Cancelled; // no position with a cancel: keep the last one
        else
            fill(*touch, in, toWindow);
        if (!samples.empty()) {
            // The list closes with the current sample: two earlier ones give three entries.
            samples.push_back(std::make_shared<Touch>(*touch));
            coalesced[touch.get()] = std::move(samples);
        }
        // A touch with several samples in one batch is listed once, in its latest state.
        if (std::find(changed.begin(), changed.end(), touch) == changed.end())
            changed.push_back(touch);
    }
    if (changed.empty())
        return;

    TouchSet all;
    double timestamp = 0;
    for (auto& [id, touch] : m_active) {
        all.push_back(touch);
        timestamp = std::max(timestamp, touch->timestamp);
    }
    // The newest time among the touches down, which heldUntil can only move later: 5.00 with
    // heldUntil 5.01 gives 5.01.
    event.timestamp = heldUntil ? std::max(timestamp, *heldUntil) : timestamp;
    event.setAllTouches(all);
    for (auto& [touch, samples] : coalesced)
        event.setCoalesced(touch, std::move(samples));
    deliver(changed, event);

    for (const auto& touch : changed) {
        if (touch->phase == TouchPhase::Ended || touch->phase == TouchPhase::Cancelled) {
            // A cancelled touch is no tap and leaves the tap record as it was.
            if (touch->phase == TouchPhase::Ended) {
                m_lastTapLocation = touch->windowLocation;
                m_lastTapTime = touch->timestamp;
                m_lastTapCount = touch->tapCount;
            }
            // Drops the references that would otherwise keep touch and recogniser alive through
            // each other.
            touch->gestureRecognizers.clear();
            m_active.erase(touch->identifier);
        }
    }
}

void TouchDispatcher::deliverToRecognizers(TouchPhase phase, const TouchSet& changed, const Event& event)
{
    // Grouping gives a recogniser one call per phase with all its touches. The groups are complete
    // before the first call, so a recogniser may change a touch's list without disturbing the
    // loop.
    std::vector<std::pair<std::shared_ptr<GestureRecognizer>, TouchSet>> groups;
    for (const auto& touch : changed) {
        if (touch->phase != phase)
            continue;
        for (const auto& r : touch->gestureRecognizers) {
            auto g = std::find_if(groups.begin(), groups.end(), [&](auto& e) { return e.first == r; });
            if (g == groups.end())
                groups.push_back({ r, { touch } });
            else
                g->second.push_back(touch);
        }
    }
    for (auto& [recognizer, touches] : groups)
        recognizer->deliver(phase, touches, event);
}

void TouchDispatcher::deliver(const TouchSet& changed, const Event& event)
{
    // Per phase: the recognisers first, so that one that recognises its
    // gesture can take the touches; then per view, in the order the touches
    // arrived.
    const TouchPhase order[] = { TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended, TouchPhase::Cancelled };
    for (TouchPhase phase : order) {
        deliverToRecognizers(phase, changed, event);
        // Built only after the recognisers ran, so a touch they just took, with deliveredToView
        // now false, no longer reaches its view in this phase.
        std::vector<std::pair<std::shared_ptr<View>, TouchSet>> groups;
        for (const auto& touch : changed) {
            if (touch->phase != phase || !touch->deliveredToView)
                continue;
            auto view = touch->view();
            if (!view)
                continue;
            auto g = std::find_if(groups.begin(), groups.end(), [&](auto& e) { return e.first == view; });
            if (g == groups.end())
                groups.push_back({ view, { touch } });
            else
                g->second.push_back(touch);
        }
        for (auto& [view, touches] : groups) {
            switch (phase) {
            case TouchPhase::Began:
                view->touchesBegan(touches, event);
                break;
            case TouchPhase::Moved:
                view->touchesMoved(touches, event);
                break;
            case TouchPhase::Ended:
                view->touchesEnded(touches, event);
                break;
            default:
                view->touchesCancelled(touches, event);
                break;
            }
        }
    }
}

void TouchDispatcher::cancelAll()
{
    // Collected first because dispatch erases from m_active. The samples keep the default
    // position, which dispatch reads as a cancel without one, so the last location stays.
    std::vector<TouchInput> inputs;
    for (auto& [id, touch] : m_active) {
        TouchInput in;
        in.id = id;
        in.phase = TouchPhase::Cancelled;
        inputs.push_back(in);
    }
    dispatch(inputs);
}

} // namespace rodozidi
