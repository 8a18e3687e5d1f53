// Where accelerometer samples come from: a sensor (QtSensors, when it was
// built in and the machine has one), a script (tests), or nothing. Samples
// are in units of g on the device's axes as the platform gives them: x to
// the right, y up the screen, z out of the screen (lying face up: z = -1).
#pragma once

#include <functional>

namespace rodozidi {

struct Acceleration {
    double x { 0 }, y { 0 }, z { 0 };
    bool operator==(const Acceleration&) const = default;
};

class MotionSource {
public:
    using Handler = std::function<void(const Acceleration&)>;
    virtual ~MotionSource() = default;
    virtual bool isAvailable() const = 0;
    // Samples every `interval` seconds, on the main run loop.
    virtual void start(double interval, Handler handler) = 0;
    virtual void stop() = 0;
};

// A machine without an accelerometer: nothing ever arrives.
class NoMotionSource final : public MotionSource {
public:
    bool isAvailable() const override { return false; }
    void start(double, Handler) override {}
    void stop() override {}
};

} // namespace rodozidi
