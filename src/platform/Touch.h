// One finger or pencil on the screen, from touch-down to lift-off. Locations
// are kept in window coordinates and converted for any view on request.
#pragma once

#include "platform/core/Geometry.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace rodozidi {

class GestureRecognizer;
class View;

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };
enum class TouchType { Direct, Pencil };

class Touch {
public:
    std::uint64_t identifier { 0 };
    TouchPhase phase { TouchPhase::Began };
    TouchType type { TouchType::Direct };
    double timestamp { 0 };
    int tapCount { 1 };
    // force / maximumPossibleForce is the pressure in [0, 1].
    double force { 1 };
    double maximumPossibleForce { 1 };
    // pi/2 when the pencil stands upright; fingers always report pi/2.
    double altitudeAngle { 1.5707963267948966 };
    // Direction the pencil's top end points to, in window coordinates.
    double azimuthAngle { 0 };

    Point windowLocation;
    Point previousWindowLocation;

    Point locationInView(const View* view) const;
    Point previousLocationInView(const View* view) const;
    double azimuthAngleInView(const View* view) const;

    // The view that was hit at touch-down.
    std::shared_ptr<View> view() const { return m_view.lock(); }
    void setView(const std::shared_ptr<View>& view) { m_view = view; }

    // The recognisers that watch this touch: those of the hit view and of its
    // superviews at touch-down, innermost first.
    std::vector<std::shared_ptr<GestureRecognizer>> gestureRecognizers;
    // False once a recogniser took the touch; its view then saw it cancelled.
    bool deliveredToView { true };

private:
    std::weak_ptr<View> m_view;
};

using TouchSet = std::vector<std::shared_ptr<Touch>>;

} // namespace rodozidi
