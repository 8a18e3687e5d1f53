/*
 * Converts Qt mouse, touch and tablet events into touch samples with one id scheme and one clock
 * reading per event. translate picks the handler by event type; the handler filters out what does
 * not count, asks phaseOf for the phase and fills in the sample. m_down holds the ids that are
 * pressed and is what tells a drag from a hover. Cancelled fingers skip phaseOf and are removed
 * from the set directly.
 */
#include "platform/TouchTranslator.h"

#include "platform/core/Clock.h"

#include <QMouseEvent>
#include <QPointingDevice>
#include <QTabletEvent>
#include <QTouchEvent>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rodozidi {

namespace {
// The ranges lie 2^40 apart, so a finger's id added to kTouchBase cannot meet the mouse or the
// pen, and isTouchId can tell fingers by range alone.
constexpr std::uint64_t kMouseId = 1ull << 40;
constexpr std::uint64_t kTouchBase = 2ull << 40;
constexpr std::uint64_t kTabletId = 3ull << 40;

double radians(double degrees) { return degrees * std::numbers::pi / 180; }

bool isTouchId(std::uint64_t id) { return id >= kTouchBase && id < kTabletId; }

enum class Step { Press, Move, Release, Other };

Step stepOf(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::TabletPress:
        return Step::Press;
    case QEvent::MouseMove:
    case QEvent::TabletMove:
        return Step::Move;
    case QEvent::MouseButtonRelease:
    case QEvent::TabletRelease:
        return Step::Release;
    default:
        return Step::Other;
    }
}
} // namespace

bool TouchTranslator::isPenSideButton(const QTabletEvent& e)
{
    // Moves are excluded, so a stroke goes on while a side button is held; the tip reports as the
    // left button.
    return e.type() != QEvent::TabletMove && e.button() != Qt::LeftButton && e.button() != Qt::NoButton;
}

double TouchTranslator::altitudeFromTilt(double xTiltDegrees, double yTiltDegrees)
{
    // The pen's axis leans by tan(xTilt) along x and tan(yTilt) along y per unit of height.
    const double lean = std::hypot(std::tan(radians(xTiltDegrees)), std::tan(radians(yTiltDegrees)));
    // No tilt gives a lean of 0 and pi/2; 45 degrees along x alone gives a lean of 1 and pi/4.
    return std::atan2(1.0, lean);
}

double TouchTranslator::azimuthFromTilt(double xTiltDegrees, double yTiltDegrees)
{
    const double dx = std::tan(radians(xTiltDegrees)), dy = std::tan(radians(yTiltDegrees));
    // An upright pen points nowhere, so 0 stands in for its direction.
    if (dx == 0 && dy == 0)
        return 0;
    return std::atan2(dy, dx);
}

// Changes m_down as it answers, so call it once per sample and only after filtering: an ignored
// press that got this far would turn later hovers into drags.
std::optional<TouchPhase> TouchTranslator::phaseOf(std::uint64_t id, QEvent::Type type)
{
    switch (stepOf(type)) {
    case Step::Press:
        // Already down: the repeated press yields nothing and the first one stays in force.
        if (m_down.count(id))
            return std::nullopt;
        m_down.insert(id);
        return TouchPhase::Began;
    case Step::Move:
        if (!m_down.count(id))
            return std::nullopt; // hover
        return TouchPhase::Moved;
    case Step::Release:
        if (!m_down.count(id))
            return std::nullopt;
        m_down.erase(id);
        return TouchPhase::Ended;
    case Step::Other:
        break;
    }
    return std::nullopt;
}

std::vector<TouchInput> TouchTranslator::translate(const QEvent& event)
{
    // Read once, so that all points of one event carry the same time.
    const double now = Clock::current().now();
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        return translateMouse(static_cast<const QMouseEvent&>(event), now);
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return translateTouch(static_cast<const QTouchEvent&>(event), now);
    case QEvent::TouchCancel:
        return cancelTouches(static_cast<const QTouchEvent&>(event), now);
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
        return translateTablet(static_cast<const QTabletEvent&>(event), now);
    default:
        return {};
    }
}

std::vector<TouchInput> TouchTranslator::translateMouse(const QMouseEvent& e, double now)
{
    // Qt repeats unhandled touch and tablet input as mouse events; we had those already.
    if (e.deviceType() != QInputDevice::DeviceType::Mouse)
        return {};
    // Only the left button presses and releases; moves carry no button.
    if (e.type() != QEvent::MouseMove && e.button() != Qt::LeftButton)
        return {};
    // Asked only after the button check, or a right click would mark the mouse as down.
    const auto phase = phaseOf(kMouseId, e.type());
    if (!phase)
        return {};
    TouchInput t;
    t.id = kMouseId;
    t.position = { e.position().x(), e.position().y() };
    t.timestamp = now;
    t.phase = *phase;
    return { t };
}

std::vector<TouchInput> TouchTranslator::translateTouch(const QTouchEvent& e, double now)
{
    const bool hasPressure = e.device() && e.device()->capabilities().testFlag(QInputDevice::Capability::Pressure);
    std::vector<TouchInput> out;
    for (const QEventPoint& p : e.points()) {
        TouchInput t;
        t.id = kTouchBase + static_cast<std::uint64_t>(std::max(0, p.id()));
        t.position = { p.scenePosition().x(), p.scenePosition().y() };
        t.timestamp = now;
        // The maximum stays at its default of 1 for fingers, so this is already the pressure
        // ratio; a device without pressure reports full force.
        t.force = hasPressure ? std::clamp(p.pressure(), 0.0, 1.0) : 1.0;
        // Point states are put as mouse event types so that phaseOf serves fingers as well; None
        // gives no phase and the point is skipped.
        const QEvent::Type step = p.state() == QEventPoint::State::Pressed ? QEvent::MouseButtonPress
            : p.state() == QEventPoint::State::Updated                     ? QEvent::MouseMove
            : p.state() == QEventPoint::State::Released                    ? QEvent::MouseButtonRelease
                                                                           : QEvent::None;
        // Stationary points did not change.
        const auto phase = phaseOf(t.id, step);
        if (!phase)
            continue;
        t.phase = *phase;
        out.push_back(t);
    }
    return out;
}

std::vector<TouchInput> TouchTranslator::cancelTouches(const QTouchEvent& e, double now)
{
    std::vector<TouchInput> out;
    // Goes by the fingers known to be down, not by the event's points, which may be absent. The
    // mouse and the pen stay pressed.
    for (auto id : m_down) {
        if (!isTouchId(id))
            continue;
        TouchInput t;
        t.id = id;
        t.phase = TouchPhase::Cancelled;
        t.timestamp = now;
        out.push_back(t);
    }
    // Only after the loop, because erasing inside it would invalidate its iterator.
    std::erase_if(m_down, isTouchId);
    // A cancel may still carry points (with their last positions).
    for (auto& t : out)
        for (const QEventPoint& p : e.points())
            if (kTouchBase + static_cast<std::uint64_t>(p.id()) == t.id)
                t.position = { p.scenePosition().x(), p.scenePosition().y() };
    return out;
}

std::vector<TouchInput> TouchTranslator::translateTablet(const QTabletEvent& e, double now)
{
    // The pen's side buttons neither start nor end a stroke (the window
    // gives them to the pencil interactions).
    if (isPenSideButton(e))
        return {};
    // Every pen shares kTabletId, so there is one pencil stroke at a time.
    const auto phase = phaseOf(kTabletId, e.type());
    if (!phase)
        return {};
    TouchInput t;
    t.id = kTabletId;
    t.type = TouchType::Pencil;
    t.phase = *phase;
    t.position = { e.position().x(), e.position().y() };
    t.timestamp = now;
    t.maximumPossibleForce = kPencilMaximumForce;
    // Half pressure gives 2.0 out of 4.0, so force divided by the maximum is again 0.5.
    t.force = std::clamp(e.pressure(), 0.0, 1.0) * kPencilMaximumForce;
    t.altitudeAngle = altitudeFromTilt(e.xTilt(), e.yTilt());
    t.azimuthAngle = azimuthFromTilt(e.xTilt(), e.yTilt());
    return { t };
}

} // namespace rodozidi
