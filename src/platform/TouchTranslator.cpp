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
constexpr std::uint64_t kMouseId = 1ull << 40;
constexpr std::uint64_t kTouchBase = 2ull << 40;
constexpr std::uint64_t kTabletId = 3ull << 40;

double radians(double degrees) { return degrees * std::numbers::pi / 180; }
}

double TouchTranslator::altitudeFromTilt(double xTiltDegrees, double yTiltDegrees)
{
    // The pen's axis leans by tan(xTilt) along x and tan(yTilt) along y per unit of height.
    const double lean = std::hypot(std::tan(radians(xTiltDegrees)), std::tan(radians(yTiltDegrees)));
    return std::atan2(1.0, lean);
}

double TouchTranslator::azimuthFromTilt(double xTiltDegrees, double yTiltDegrees)
{
    const double dx = std::tan(radians(xTiltDegrees)), dy = std::tan(radians(yTiltDegrees));
    if (dx == 0 && dy == 0)
        return 0;
    return std::atan2(dy, dx);
}

std::vector<TouchInput> TouchTranslator::translate(const QEvent& event)
{
    const double now = Clock::current().now();
    std::vector<TouchInput> out;
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: {
        const auto& e = static_cast<const QMouseEvent&>(event);
        // Qt repeats unhandled touch and tablet input as mouse events; we had those already.
        if (e.deviceType() != QInputDevice::DeviceType::Mouse)
            return out;
        TouchInput t;
        t.id = kMouseId;
        t.position = { e.position().x(), e.position().y() };
        t.timestamp = now;
        if (event.type() == QEvent::MouseButtonPress) {
            if (e.button() != Qt::LeftButton || m_down.count(kMouseId))
                return out;
            t.phase = TouchPhase::Began;
            m_down.insert(kMouseId);
        } else if (event.type() == QEvent::MouseMove) {
            if (!m_down.count(kMouseId))
                return out; // hover
            t.phase = TouchPhase::Moved;
        } else {
            if (e.button() != Qt::LeftButton || !m_down.count(kMouseId))
                return out;
            t.phase = TouchPhase::Ended;
            m_down.erase(kMouseId);
        }
        out.push_back(t);
        return out;
    }
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: {
        const auto& e = static_cast<const QTouchEvent&>(event);
        const bool hasPressure = e.device() && e.device()->capabilities().testFlag(QInputDevice::Capability::Pressure);
        if (event.type() == QEvent::TouchCancel) {
            for (auto id : m_down) {
                if (id < kTouchBase || id >= kTabletId)
                    continue;
                TouchInput t;
                t.id = id;
                t.phase = TouchPhase::Cancelled;
                t.timestamp = now;
                out.push_back(t);
            }
            std::erase_if(m_down, [](auto id) { return id >= kTouchBase && id < kTabletId; });
            // A cancel may still carry points (with their last positions).
            for (auto& t : out)
                for (const QEventPoint& p : e.points())
                    if (kTouchBase + static_cast<std::uint64_t>(p.id()) == t.id)
                        t.position = { p.scenePosition().x(), p.scenePosition().y() };
            return out;
        }
        for (const QEventPoint& p : e.points()) {
            TouchInput t;
            t.id = kTouchBase + static_cast<std::uint64_t>(std::max(0, p.id()));
            t.position = { p.scenePosition().x(), p.scenePosition().y() };
            t.timestamp = now;
            t.force = hasPressure ? std::clamp(p.pressure(), 0.0, 1.0) : 1.0;
            switch (p.state()) {
            case QEventPoint::State::Pressed:
                if (m_down.count(t.id))
                    continue;
                t.phase = TouchPhase::Began;
                m_down.insert(t.id);
                break;
            case QEventPoint::State::Updated:
                if (!m_down.count(t.id))
                    continue;
                t.phase = TouchPhase::Moved;
                break;
            case QEventPoint::State::Released:
                if (!m_down.count(t.id))
                    continue;
                t.phase = TouchPhase::Ended;
                m_down.erase(t.id);
                break;
            default:
                continue; // stationary points did not change
            }
            out.push_back(t);
        }
        return out;
    }
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease: {
        const auto& e = static_cast<const QTabletEvent&>(event);
        TouchInput t;
        t.id = kTabletId;
        t.type = TouchType::Pencil;
        t.position = { e.position().x(), e.position().y() };
        t.timestamp = now;
        t.maximumPossibleForce = kPencilMaximumForce;
        t.force = std::clamp(e.pressure(), 0.0, 1.0) * kPencilMaximumForce;
        t.altitudeAngle = altitudeFromTilt(e.xTilt(), e.yTilt());
        t.azimuthAngle = azimuthFromTilt(e.xTilt(), e.yTilt());
        if (event.type() == QEvent::TabletPress) {
            if (m_down.count(kTabletId))
                return out;
            t.phase = TouchPhase::Began;
            m_down.insert(kTabletId);
        } else if (event.type() == QEvent::TabletMove) {
            if (!m_down.count(kTabletId))
                return out; // the pen hovers
            t.phase = TouchPhase::Moved;
        } else {
            if (!m_down.count(kTabletId))
                return out;
            t.phase = TouchPhase::Ended;
            m_down.erase(kTabletId);
        }
        out.push_back(t);
        return out;
    }
    default:
        return out;
    }
}

} // namespace rodozidi
