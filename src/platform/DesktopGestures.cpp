/*
 * Turns wheel, touchpad and right-button events into two made-up touches sent through the
 * dispatcher, or into zoom calls on a pinch recogniser. handleEvent maps the position to window
 * points and hands the event to the handler for its kind, which drives begin, step and finish.
 * m_source tells which input owns the gesture, and begin ends the previous one first, so two never
 * overlap. Finger positions are not kept: they are the start points in m_start moved by the sum of
 * all steps in m_moved.
 */
#include "platform/DesktopGestures.h"

#include "platform/core/Clock.h"
#include "platform/core/Timer.h"
#include "platform/PinchGestureRecognizer.h"
#include "platform/TouchDispatcher.h"
#include "platform/View.h"

#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QWheelEvent>

#include <cmath>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

namespace rodozidi {

namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180;

std::shared_ptr<View> hitAt(View& root, Point p)
{
    // The point is in the space around the root, while hitTest takes the root's own coordinates,
    // hence the inverse. A root scaled to nothing has no inverse and is never hit.
    const AffineTransform rootMap = root.transformToSuperview();
    if (rootMap.determinant() == 0)
        return nullptr;
    return root.hitTest(rootMap.inverted().apply(p));
}

// Where two fingers can go down on `target` about `at`: on either side of it
// where the view has room, else beside it (the fingers' midpoint is then off
// the pointer, but the similarity the fingers follow is still made about it).
std::optional<std::pair<Point, Point>> fingerPlaces(View& root, const std::shared_ptr<View>& target, Point at)
{
    const auto on = [&](Point p) { return hitAt(root, p) == target; };
    const Point directions[] = { { 1, 0 }, { 0, 1 }, { -1, 0 }, { 0, -1 } };
    // Tries a horizontal pair, then a vertical one, at 40, 20 and 10 points. For a pointer at
    // (100, 100) the first try is (60, 100) and (140, 100). Both points must hit the target
    // itself: a subview under one of them rules the pair out.
    for (double r : { DesktopGestures::kFingerSpread, DesktopGestures::kFingerSpread / 2,
                      DesktopGestures::kFingerSpread / 4 })
        for (int i = 0; i < 2; ++i)
            if (on(at - directions[i] * r) && on(at + directions[i] * r))
                return std::pair { at - directions[i] * r, at + directions[i] * r };
    // Near an edge one finger stays at the pointer and the other goes 40, then 10 points away, in
    // any of the four directions.
    for (double r : { DesktopGestures::kFingerSpread, DesktopGestures::kFingerSpread / 4 })
        for (const Point& d : directions)
            if (on(at) && on(at + d * r))
                return std::pair { at, at + d * r };
    return std::nullopt;
}

std::shared_ptr<PinchGestureRecognizer> pinchRecognizerOver(View* view)
{
    // Climbs from the view that was hit, so the nearest enabled pinch recogniser wins over one
    // further up.
    for (; view; view = view->superview())
        for (const auto& r : view->gestureRecognizers())
            if (auto pinch = std::dynamic_pointer_cast<PinchGestureRecognizer>(r); pinch && pinch->isEnabled())
                return pinch;
    return nullptr;
}

} // namespace

DesktopGestures::DesktopGestures(TouchDispatcher& dispatcher) : m_dispatcher(dispatcher) {}

DesktopGestures::~DesktopGestures()
{
    // The timer's callback holds a bare pointer to this object, so it must not fire afterwards.
    if (m_wheelEnd)
        m_wheelEnd->invalidate();
}

bool DesktopGestures::active() const { return m_source != Source::None; }

bool DesktopGestures::handleEvent(const QEvent& event, const AffineTransform& toWindow)
{
    // Fingers cancelled under us (the window lost focus, the screen changed):
    // the next step starts afresh.
    if (m_source != Source::None && m_pinch.expired() && !fingersDown())
        finish();
    switch (event.type()) {
    case QEvent::Wheel: {
        const auto& e = static_cast<const QWheelEvent&>(event);
        return wheel(e, toWindow.apply(Point { e.position().x(), e.position().y() }));
    }
    case QEvent::NativeGesture: {
        const auto& e = static_cast<const QNativeGestureEvent&>(event);
        return nativeGesture(e, toWindow.apply(Point { e.position().x(), e.position().y() }), toWindow);
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: {
        const auto& e = static_cast<const QMouseEvent&>(event);
        if (mouse(e, toWindow.apply(Point { e.position().x(), e.position().y() })))
            return true;
        break;
    }
    default:
        break;
    }
    // Other input while the wheel's fingers wait for its next notch: they
    // lift first, so that the new touch is not a third finger.
    const auto type = event.type();
    // Mouse moves are left out of this list, so moving the pointer between two notches doesn't end
    // the wheel gesture.
    if (m_source == Source::Wheel
        && (type == QEvent::MouseButtonPress || type == QEvent::TouchBegin || type == QEvent::TabletPress
            || type == QEvent::KeyPress))
        finish();
    return false;
}

bool DesktopGestures::wheel(const QWheelEvent& event, Point at)
{
    const Qt::ScrollPhase phase = event.phase();
    if (phase == Qt::ScrollMomentum)
        return m_source == Source::Wheel; // the fingers have lifted: no glide
    if (m_source != Source::Wheel) {
        // An end phase with no gesture running has nothing to finish, so it must not put fingers
        // down.
        if (phase == Qt::ScrollEnd || !begin(Source::Wheel, at, true))
            return false;
    }
    // Fractions of a notch count too: a delta of 120 is one notch and zooms by 2^0.25, about 1.19,
    // while 30 is a quarter notch and zooms by about 1.04.
    const double x = event.angleDelta().x() / 120.0, y = event.angleDelta().y() / 120.0;
    const bool shift = event.modifiers() & Qt::ShiftModifier;
    const double zoomNotches = shift ? 0 : y;
    // With Shift held some platforms report the wheel as horizontal, so x stands in when y is 0.
    // Either way one notch turns by 15 degrees.
    const double turnNotches = shift ? (y != 0 ? y : x) : x;
    step(at, std::exp2(zoomNotches * kNotchZoomExponent), turnNotches * kNotchTurnDegrees * kRadiansPerDegree, {});
    if (phase == Qt::ScrollEnd)
        finish();
    else
        armWheelEnd(); // a touchpad that never says it ended must not hold the fingers down
    return true;
}

bool DesktopGestures::nativeGesture(const QNativeGestureEvent& event, Point at, const AffineTransform& toWindow)
{
    // Starts the gesture on the first zoom, turn or pan if no begin event came or its begin
    // failed.
    const auto joined = [&] { return m_source == Source::Touchpad || begin(Source::Touchpad, at, true); };
    switch (event.gestureType()) {
    case Qt::BeginNativeGesture:
        return begin(Source::Touchpad, at, true);
    case Qt::ZoomNativeGesture:
        if (!joined())
            return false;
        // The event carries the change since the last one, not the total: 0.1 means a factor of
        // 1.1.
        step(at, 1 + event.value(), 0, {});
        return true;
    case Qt::RotateNativeGesture:
        if (!joined())
            return false;
        step(at, 1, event.value() * kRadiansPerDegree, {});
        return true;
    case Qt::PanNativeGesture:
        if (!joined())
            return false;
        // The delta is a displacement, not a place, so it must not pick up the map's offset.
        step(at, 1, 0, toWindow.applyToVector(Point { event.delta().x(), event.delta().y() }));
        return true;
    case Qt::EndNativeGesture:
        if (m_source != Source::Touchpad)
            return false;
        finish();
        return true;
    default:
        return false;
    }
}

bool DesktopGestures::mouse(const QMouseEvent& event, Point at)
{
    if (event.type() == QEvent::MouseButtonPress && event.button() == Qt::RightButton) {
        // A drag never zooms, so it skips pinch recognisers and needs a view that takes several
        // touches.
        if (!begin(Source::Drag, at, false))
            return false;
        m_dragFrom = at;
        return true;
    }
    if (m_source != Source::Drag)
        return false;
    if (event.type() == QEvent::MouseMove) {
        step(at, 1, 0, at - m_dragFrom);
        // step adds up increments, so each move counts from the last one: x going 10, 15, 18 gives
        // moves of 5 and 3.
        m_dragFrom = at;
        return true;
    }
    if (event.type() == QEvent::MouseButtonRelease && event.button() == Qt::RightButton) {
        finish();
        return true;
    }
    return false;
}

bool DesktopGestures::begin(Source source, Point at, bool zoomsOnly)
{
    // Runs before any test, so the old gesture ends even when no new one can start.
    finish();
    auto root = m_root.lock();
    if (!root)
        return false;
    const auto target = hitAt(*root, at);
    if (!target)
        return false;
    // A pinch recogniser reads the zoom itself, a step an event.
    if (zoomsOnly)
        if (auto pinch = pinchRecognizerOver(target.get())) {
            pinch->beginZoom(at);
            // From here on step and finish talk to the recogniser and leave the dispatcher alone.
            m_pinch = pinch;
            m_source = source;
            return true;
        }
    if (target->multipleTouchEnabled) {
        const auto places = fingerPlaces(*root, target, at);
        if (!places)
            return false;
        m_start = { places->first, places->second };
        m_moved = AffineTransform::identity();
        // One finger after the other, as a hand puts them down.
        dispatch(0, TouchPhase::Began, m_start[0]);
        // The dispatcher may not have kept the touch, so each finger is looked up after it goes
        // down. If the second is missing, the first is cancelled so that it isn't left pressed,
        // and m_source is set only once both are down.
        if (!m_dispatcher.activeTouches().count(kFirstFinger))
            return false;
        dispatch(1, TouchPhase::Began, m_start[1]);
        if (!m_dispatcher.activeTouches().count(kFirstFinger + 1)) {
            dispatch(0, TouchPhase::Cancelled, m_start[0]);
            return false;
        }
        m_source = source;
        return true;
    }
    return false;
}

void DesktopGestures::step(Point at, double zoom, double turnRadians, Point move)
{
    // A recogniser gets the zoom alone: turns and moves are dropped.
    if (auto pinch = m_pinch.lock()) {
        if (zoom != 1)
            pinch->zoomBy(zoom);
        return;
    }
    if (!fingersDown()) {
        // The touches were cancelled under us (the window lost focus).
        m_source = Source::None;
        return;
    }
    const double cs = std::cos(turnRadians), sn = std::sin(turnRadians);
    // Each step is added after the earlier ones: shift the pointer to the origin, scale and turn,
    // shift back plus the move. Zooming by 2 about (100, 100) takes fingers at (60, 100) and (140,
    // 100) to (20, 100) and (180, 100).
    m_moved = m_moved.concat(AffineTransform::makeTranslation(-at.x, -at.y))
                  .concat(AffineTransform { zoom * cs, zoom * sn, -zoom * sn, zoom * cs, 0, 0 })
                  .concat(AffineTransform::makeTranslation(at.x + move.x, at.y + move.y));
    // One finger an event: the views read a lone finger's move at once (a
    // pair of moves right after the fingers came down may be held back).
    for (int i = 0; i < 2; ++i)
        dispatch(i, TouchPhase::Moved, m_moved.apply(m_start[size_t(i)]));
}

void DesktopGestures::finish()
{
    if (m_wheelEnd) {
        m_wheelEnd->invalidate();
        m_wheelEnd.reset();
    }
    // Cleared before the recogniser or the views are told, so if they call back in, active() is
    // false and a nested finish() does nothing more to this source.
    const Source source = std::exchange(m_source, Source::None);
    if (auto pinch = m_pinch.lock()) {
        m_pinch.reset();
        pinch->endZoom();
        return;
    }
    if (source == Source::None || !fingersDown())
        return;
    // Both fingers lift in one batch, at the places of their last move, so the lift itself adds no
    // motion.
    std::vector<TouchInput> lift;
    for (int i = 0; i < 2; ++i) {
        TouchInput in;
        in.id = kFirstFinger + std::uint64_t(i);
        in.phase = TouchPhase::Ended;
        in.position = m_moved.apply(m_start[size_t(i)]);
        in.timestamp = Clock::current().now();
        lift.push_back(in);
    }
    m_dispatcher.dispatch(lift);
}

void DesktopGestures::dispatch(int finger, TouchPhase phase, Point position)
{
    TouchInput in;
    in.id = kFirstFinger + std::uint64_t(finger);
    in.phase = phase;
    in.position = position;
    in.timestamp = Clock::current().now();
    m_dispatcher.dispatch({ in });
}

bool DesktopGestures::fingersDown() const
{
    const auto& down = m_dispatcher.activeTouches();
    // Losing either finger ends the pair: step then gives up the gesture and finish lifts nothing.
    return down.count(kFirstFinger) && down.count(kFirstFinger + 1);
}

void DesktopGestures::armWheelEnd()
{
    if (m_wheelEnd)
        m_wheelEnd->invalidate();
    // Each wheel step replaces the one-shot timer, so notches 0.2 seconds apart stay one gesture,
    // and the fingers lift 0.3 seconds after the last.
    m_wheelEnd = Timer::scheduled(kWheelPause, false, [this](Timer&) { finish(); });
}

} // namespace rodozidi
