/*
 * Keeps the process's current clock in one slot and works out a script's time from the real clock.
 * A running script clock scales the real time passed since a pair of origins, and setSpeed() and
 * release() move both origins to the present so that time continues from the same reading.
 */
#include "platform/core/Clock.h"

#include <chrono>

namespace rodozidi {

namespace {
std::shared_ptr<Clock>& slot()
{
    static std::shared_ptr<Clock> clock = std::make_shared<RealClock>();
    return clock;
}
}

double RealClock::now() const
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double RealClock::wallTime() const
{
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

ScriptClock::ScriptClock(double speed)
    : m_startOrigin(m_real.now())
    , m_wallOrigin(m_real.wallTime())
    , m_origin(m_startOrigin)
    , m_realOrigin(m_startOrigin)
    , m_speed(speed)
{
}

double ScriptClock::now() const
{
    if (m_held.load())
        return m_heldAt.load();
    return m_origin.load() + (m_real.now() - m_realOrigin.load()) * m_speed.load();
}

void ScriptClock::setSpeed(double factor)
{
    // On from where it stands, at the new pace.
    const double at = now();
    // Started at 100 with speed 1, the clock reads 110 at real 110; setSpeed(2) makes both origins
    // 110, so real 115 reads 120.
    m_realOrigin = m_real.now();
    m_origin = at;
    m_speed = factor;
}

void ScriptClock::hold()
{
    if (m_held.load())
        return;
    // Stored before the flag, so a reader that sees the clock held finds the time it stopped at.
    m_heldAt = now();
    m_held = true;
}

void ScriptClock::release()
{
    if (!m_held.load())
        return;
    // Real time that passed during the hold is left out.
    m_realOrigin = m_real.now();
    m_origin = m_heldAt.load();
    m_held = false;
}

void ScriptClock::advanceTo(double t)
{
    if (m_held.load() && t > m_heldAt.load())
        m_heldAt = t;
}

Clock& Clock::current() { return *slot(); }

void Clock::install(std::shared_ptr<Clock> clock)
{
    slot() = clock ? std::move(clock) : std::make_shared<RealClock>();
}

} // namespace rodozidi
