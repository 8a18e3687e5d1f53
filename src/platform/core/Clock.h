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
    // Seconds since 1 January 1970 UTC: what calendars read. It advances with now().
    virtual double wallTime() const = 0;

    // The clock the process uses; a real one unless a test installed another.
    static Clock& current();
    static void install(std::shared_ptr<Clock> clock);
};

class RealClock final : public Clock {
public:
    double now() const override;
    double wallTime() const override;
};

class VirtualClock final : public Clock {
public:
    explicit VirtualClock(double start = 0) : m_now(start) {}
    double now() const override { return m_now; }
    double wallTime() const override { return m_wallAtZero + m_now; }
    void advance(double seconds) { m_now += seconds; }
    void set(double t) { m_now = t; }
    // Puts the calendar at `secondsSince1970` now; later steps move it along.
    void setWallTime(double secondsSince1970) { m_wallAtZero = secondsSince1970 - m_now; }

private:
    double m_now;
    double m_wallAtZero { 0 };
};

} // namespace rodozidi
