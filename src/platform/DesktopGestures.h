// Two-finger gestures made on a desktop. A touchpad's pinch and turn, the
// wheel (zoom about the pointer; with Shift, or turned sideways, a turn) and
// a drag with the right button (a move) become two fingers put down on the
// view under the pointer, when that view takes several touches: they reach
// the view's own touch handling as a touch pinch would, so its rules (limits,
// snapping, what two fingers do there) apply as they stand. The fingers are
// moved by one similarity about the pointer, so the view follows it exactly.
// A pinch recogniser under the wheel or a touchpad pinch gets the zoom
// instead.
#pragma once

#include "platform/core/Geometry.h"
#include "platform/Touch.h"

#include <array>
#include <cstdint>
#include <memory>

class QEvent;
class QMouseEvent;
class QNativeGestureEvent;
class QWheelEvent;

namespace rodozidi {

class PinchGestureRecognizer;
class Timer;
class TouchDispatcher;
class View;

class DesktopGestures {
public:
    // Half the distance between the two fingers, in points.
    static constexpr double kFingerSpread = 40;
    // One notch of the wheel (120 eighths of a degree): zoom by the fourth
    // root of two (four notches double), or turn by 15 degrees.
    static constexpr double kNotchZoomExponent = 0.25;
    static constexpr double kNotchTurnDegrees = 15;
    // A wheel gesture without a touchpad's phases ends this long after its last step.
    static constexpr double kWheelPause = 0.3;
    // The fingers' touch identifiers (apart from the mouse, touch screen and pen).
    static constexpr std::uint64_t kFirstFinger = 4ull << 40;

    explicit DesktopGestures(TouchDispatcher& dispatcher);
    ~DesktopGestures();
    DesktopGestures(const DesktopGestures&) = delete;
    DesktopGestures& operator=(const DesktopGestures&) = delete;

    void setRootView(const std::shared_ptr<View>& root) { m_root = root; }

    // Wheel, touchpad gestures and the right button; `toWindow` maps Qt's
    // window pixels to window points. True when the event was used. Any
    // other input ends a wheel gesture first (and is not used).
    bool handleEvent(const QEvent& event, const AffineTransform& toWindow);
    // Lifts the fingers of the gesture in progress.
    void finish();
    bool active() const;

private:
    enum class Source { None, Wheel, Touchpad, Drag };

    bool wheel(const QWheelEvent& event, Point at);
    bool nativeGesture(const QNativeGestureEvent& event, Point at, const AffineTransform& toWindow);
    bool mouse(const QMouseEvent& event, Point at);
    // Puts the fingers down on the view at `at`; false when no view there
    // takes two fingers. A gesture that `zoomsOnly` (a wheel, a touchpad)
    // goes to a pinch recogniser there first.
    bool begin(Source source, Point at, bool zoomsOnly);
    // The fingers follow one more similarity step made about `at`.
    void step(Point at, double zoom, double turnRadians, Point move);
    void dispatch(int finger, TouchPhase phase, Point position);
    bool fingersDown() const;
    void armWheelEnd();

    TouchDispatcher& m_dispatcher;
    std::weak_ptr<View> m_root;
    Source m_source { Source::None };
    std::array<Point, 2> m_start;
    // Where the fingers stand now: their start moved by this.
    AffineTransform m_moved;
    Point m_dragFrom;
    std::weak_ptr<PinchGestureRecognizer> m_pinch;
    std::shared_ptr<Timer> m_wheelEnd;
};

} // namespace rodozidi
