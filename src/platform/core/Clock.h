// Time source for everything that waits: animations, timers, display links and
// queues read the current clock, so tests install a VirtualClock and step it.
#pragma once

#include <memory>

namespace rodozidi {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since an arbitrary fixed origin.
    virtual double now() const = 0;

    // The clock the process uses; a real one unless a test installed another.
    static Clock& current();
    static void install(std::shared_ptr<Clock> clock);
};

class RealClock final : public Clock {
public:
    double now() const override;
};

class VirtualClock final : public Clock {
public:
    explicit VirtualClock(double start = 0) : m_now(start) {}
    double now() const override { return m_now; }
    void advance(double seconds) { m_now += seconds; }
    void set(double t) { m_now = t; }

private:
    double m_now;
};

} // namespace rodozidi
