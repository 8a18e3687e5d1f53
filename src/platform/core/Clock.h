// Time source for everything that waits: animations, timers, display links and
// queues read the current clock, so tests install a VirtualClock and step it.
#pragma once

#include <atomic>
#include <memory>

namespace rodozidi {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since an arbitrary fixed origin.
    virtual double now() const = 0;
    // Seconds since 1 January 1970 UTC: what calendars read. It advances with now().
    virtual double wallTime() const = 0;
    // Whether the clock stands still until someone moves it (a script's
    // held clock): nothing falls due by waiting.
    virtual bool held() const { return false; }

    // The clock the process uses; a real one unless a test installed another.
    static Clock& current();
    static void install(std::shared_ptr<Clock> clock);
};

class RealClock final : public Clock {
public:
    double now() const override;
    double wallTime() const override;
};

// The clock of a scripted session: it follows the real one, `speed` times
// faster, until held; held, it moves only when the script moves it, so what
// a scripted test sees at a given time does not depend on the machine's
// load. It starts where the real clock stands, so work already scheduled
// keeps its time. Read from any thread; set on the main thread.
class ScriptClock final : public Clock {
public:
    explicit ScriptClock(double speed = 1);
    double now() const override;
    double wallTime() const override { return m_wallOrigin + (now() - m_startOrigin); }
    bool held() const override { return m_held.load(); }

    // From now on `factor` times faster than the real clock (held: once released).
    void setSpeed(double factor);
    // Stops the clock where it stands.
    void hold();
    // Runs on from where it stood.
    void release();
    // Held: moves the time forward to `t` (never back).
    void advanceTo(double t);

private:
    RealClock m_real;
    const double m_startOrigin;
    const double m_wallOrigin;
    // Running: now() = m_origin + (real - m_realOrigin) * m_speed.
    std::atomic<double> m_origin;
    std::atomic<double> m_realOrigin;
    std::atomic<double> m_speed;
    std::atomic<bool> m_held { false };
    std::atomic<double> m_heldAt { 0 };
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
