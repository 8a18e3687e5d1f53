// Accelerometer updates for the relief light: start with a handler, get a
// sample every update interval on the main run loop, stop. Where the
// machine has no sensor (or QtSensors was not built in) the accelerometer
// is not available and starting it delivers nothing.
#pragma once

#include "platform/MotionSource.h"

#include <memory>
#include <optional>

namespace rodozidi {

class MotionManager {
public:
    explicit MotionManager(std::shared_ptr<MotionSource> source = defaultSource());
    ~MotionManager();
    MotionManager(const MotionManager&) = delete;
    MotionManager& operator=(const MotionManager&) = delete;

    double accelerometerUpdateInterval { 0.1 };
    // Kept for callers; there is no gyroscope here.
    double gyroUpdateInterval { 0.1 };

    bool isAccelerometerAvailable() const { return m_source->isAvailable(); }
    bool isAccelerometerActive() const { return m_active; }
    void startAccelerometerUpdates(MotionSource::Handler handler);
    void stopAccelerometerUpdates();
    // The last sample, if any came.
    std::optional<Acceleration> accelerometerData() const { return m_latest; }

    // The sensor when there is one, else none; tests install a script.
    static std::shared_ptr<MotionSource> defaultSource();
    static void installDefaultSource(std::shared_ptr<MotionSource> source);

private:
    std::shared_ptr<MotionSource> m_source;
    bool m_active { false };
    std::optional<Acceleration> m_latest;
    std::shared_ptr<bool> m_alive { std::make_shared<bool>(true) };
};

} // namespace rodozidi
