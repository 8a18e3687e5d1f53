// Matches touch samples to views: hit testing at touch-down, then every later
// sample of that touch goes to the same view. Honours exclusive touch and
// views that take only one touch at a time. The gesture recognisers of the
// hit view and its superviews see each sample before the view does.
#pragma once

#include "platform/Event.h"
#include "platform/TouchInput.h"

#include <map>
#include <memory>
#include <optional>

namespace rodozidi {

class View;

class TouchDispatcher {
public:
    TouchDispatcher() = default;
    ~TouchDispatcher();
    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;

    // Window coordinates are those of the root view's superview space.
    void setRootView(const std::shared_ptr<View>& root) { m_root = root; }

    // `toWindow` maps the samples' positions to window coordinates.
    // `heldUntil`: moves the window held for its next frame are delivered
    // then, and are as late as that delivery, not as the last one's arrival.
    void dispatch(const std::vector<TouchInput>& inputs, const AffineTransform& toWindow = {},
        std::optional<double> heldUntil = std::nullopt);
    // Cancels every touch still down (the window lost focus, the tree changed).
    void cancelAll();

    const std::map<std::uint64_t, std::shared_ptr<Touch>>& activeTouches() const { return m_active; }

private:
    bool accepts(const std::shared_ptr<View>& view) const;
    // A new touch on the view under it, or null when none takes it.
    std::shared_ptr<Touch> beginTouch(const TouchInput& in, const AffineTransform& toWindow);
    void deliver(const TouchSet& changed, const Event& event);
    void deliverToRecognizers(TouchPhase phase, const TouchSet& changed, const Event& event);

    std::weak_ptr<View> m_root;
    std::map<std::uint64_t, std::shared_ptr<Touch>> m_active;
    // For the tap count.
    Point m_lastTapLocation;
    double m_lastTapTime { -1e9 };
    int m_lastTapCount { 0 };
};

} // namespace rodozidi
