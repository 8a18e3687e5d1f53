// Accelerometer samples from a script on the clock, for tests: each tick of
// the update interval delivers the latest scripted sample that is due (if
// it changed since the last tick or was never delivered).
#pragma once

#include "platform/MotionSource.h"

#include <map>
#include <memory>

namespace rodozidi {

class Timer;

class ScriptedMotionSource final : public MotionSource {
public:
    ~ScriptedMotionSource() override;
    // From clock time `at` on, the device feels `a`.
    void add(double at, Acceleration a) { m_script[at] = a; }

    bool isAvailable() const override { return true; }
    void start(double interval, Handler handler) override;
    void stop() override;
    bool isRunning() const { return m_timer != nullptr; }

private:
    std::map<double, Acceleration> m_script;
    std::shared_ptr<Timer> m_timer;
    Handler m_handler;
};

} // namespace rodozidi
