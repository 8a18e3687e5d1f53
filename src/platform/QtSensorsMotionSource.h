// The machine's accelerometer through QtSensors (built in only when CMake
// finds Qt6Sensors). QtSensors gives metres per second squared with z up out
// of a face-up screen; the platform's samples are in g with the opposite
// sign, so each axis is divided by -9.80665.
#pragma once

#include "platform/MotionSource.h"

#include <memory>

class QAccelerometer;

namespace rodozidi {

class QtSensorsMotionSource final : public MotionSource {
public:
    QtSensorsMotionSource();
    ~QtSensorsMotionSource() override;
    static bool sensorPresent();

    bool isAvailable() const override;
    void start(double interval, Handler handler) override;
    void stop() override;

private:
    std::unique_ptr<QAccelerometer> m_sensor;
    Handler m_handler;
};

} // namespace rodozidi
