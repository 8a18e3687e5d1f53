/*
 * Feeds accelerometer readings to one handler, turned from metres per second squared into g with
 * the sign reversed. A start first stops what ran before, so rate, connection and handler are
 * replaced together.
 */
#include "platform/QtSensorsMotionSource.h"

#include "platform/core/Log.h"

#include <QAccelerometer>
#include <QSensor>

#include <cmath>

namespace rodozidi {

namespace {
constexpr double kStandardGravity = 9.80665;
}

bool QtSensorsMotionSource::sensorPresent() { return !QSensor::sensorsForType(QAccelerometer::sensorType).isEmpty(); }

QtSensorsMotionSource::QtSensorsMotionSource() : m_sensor(std::make_unique<QAccelerometer>()) {}

QtSensorsMotionSource::~QtSensorsMotionSource() { stop(); }

bool QtSensorsMotionSource::isAvailable() const { return sensorPresent(); }

void QtSensorsMotionSource::start(double interval, Handler handler)
{
    stop();
    m_handler = std::move(handler);
    // The sensor takes a rate in hertz: an interval of 0.02 gives 50. Intervals above two seconds
    // round to 0 and are raised to 1.
    m_sensor->setDataRate(std::max(1, static_cast<int>(std::lround(1 / interval))));
    QObject::connect(m_sensor.get(), &QSensor::readingChanged, m_sensor.get(), [this] {
        // A device lying face up reads about 9.8 on z, which reaches the handler as about -1.
        const QAccelerometerReading* r = m_sensor->reading();
        if (r && m_handler)
            m_handler({ -r->x() / kStandardGravity, -r->y() / kStandardGravity, -r->z() / kStandardGravity });
    });
    if (!m_sensor->start())
        logWarning("The accelerometer did not start\n");
}

void QtSensorsMotionSource::stop()
{
    if (!m_sensor)
        return;
    // Without this, each restart would add another connection and the handler would run several
    // times per reading.
    QObject::disconnect(m_sensor.get(), &QSensor::readingChanged, m_sensor.get(), nullptr);
    m_sensor->stop();
    m_handler = nullptr;
}

} // namespace rodozidi
