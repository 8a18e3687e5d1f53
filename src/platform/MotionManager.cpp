/*
 * Stands between a motion source and the caller's handler and keeps the latest sample on the way.
 * The default source is the installed one, else a sensor that is present, else one that delivers
 * nothing.
 */
#include "platform/MotionManager.h"

#include "platform/core/Log.h"

#ifdef RODOZIDI_HAVE_QTSENSORS
#include "platform/QtSensorsMotionSource.h"
#endif

#include <algorithm>

namespace rodozidi {

namespace {
std::shared_ptr<MotionSource>& installed()
{
    static std::shared_ptr<MotionSource> source;
    return source;
}
} // namespace

std::shared_ptr<MotionSource> MotionManager::defaultSource()
{
    if (auto source = installed())
        return source;
#ifdef RODOZIDI_HAVE_QTSENSORS
    if (QtSensorsMotionSource::sensorPresent())
        return std::make_shared<QtSensorsMotionSource>();
#endif
    return std::make_shared<NoMotionSource>();
}

void MotionManager::installDefaultSource(std::shared_ptr<MotionSource> source) { installed() = std::move(source); }

// A null source is replaced, so the other methods use m_source unchecked.
MotionManager::MotionManager(std::shared_ptr<MotionSource> source)
    : m_source(source ? std::move(source) : std::make_shared<NoMotionSource>())
{
}

MotionManager::~MotionManager() { stopAccelerometerUpdates(); }

void MotionManager::startAccelerometerUpdates(MotionSource::Handler handler)
{
    if (!m_source->isAvailable()) {
        logDebug("No accelerometer: motion updates do not start\n");
        return;
    }
    m_active = true;
    std::weak_ptr<bool> alive = m_alive;
    // An interval of 0 becomes 0.001 seconds. The source may outlive this manager, so the callback
    // checks the token before it touches `this`.
    m_source->start(std::max(0.001, accelerometerUpdateInterval), [this, alive, handler](const Acceleration& a) {
        if (alive.expired())
            return;
        // Stored first, so the handler can already read it through accelerometerData.
        m_latest = a;
        if (handler)
            handler(a);
    });
}

void MotionManager::stopAccelerometerUpdates()
{
    // A manager that never started does not stop a source it may share.
    if (!m_active)
        return;
    m_active = false;
    m_source->stop();
}

} // namespace rodozidi
