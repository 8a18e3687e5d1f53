#include "platform/core/Timer.h"

#include "platform/core/Clock.h"

#include <cmath>

namespace rodozidi {

Timer::Timer(double interval, bool repeats, Callback callback)
    // A repeating timer with no interval would spin; the platform uses a tenth of a millisecond.
    : m_interval(interval > 0 ? interval : (repeats ? 0.0001 : 0))
    , m_repeats(repeats)
    , m_callback(std::move(callback))
{
}

std::shared_ptr<Timer> Timer::scheduled(double interval, bool repeats, Callback callback)
{
    std::shared_ptr<Timer> timer(new Timer(interval, repeats, std::move(callback)));
    timer->arm(Clock::current().now() + timer->m_interval);
    return timer;
}

void Timer::arm(double when)
{
    m_fireDate = when;
    // The task holds the timer: a scheduled timer lives until it is done.
    m_task = RunLoop::main().schedule(when, [self = shared_from_this()] { self->tick(); });
}

void Timer::tick()
{
    m_task = 0;
    if (!m_valid)
        return;
    if (m_repeats) {
        const double now = Clock::current().now();
        // The tick due at m_fireDate and every one passed since.
        m_ticksElapsed = 1;
        if (now >= m_fireDate + m_interval)
            m_ticksElapsed = static_cast<int>(std::min(std::floor((now - m_fireDate) / m_interval) + 1, 1e6));
        arm(m_fireDate + m_ticksElapsed * m_interval);
    } else {
        m_valid = false;
    }
    auto keep = shared_from_this();
    // A copy: the callback may invalidate its own timer, which drops m_callback.
    const Callback callback = m_callback;
    if (callback)
        callback(*this);
}

void Timer::fire()
{
    if (!m_valid)
        return;
    auto keep = shared_from_this();
    m_ticksElapsed = 1;
    Callback callback = m_callback;
    if (!m_repeats)
        invalidate();
    if (callback)
        callback(*this);
}

void Timer::invalidate()
{
    m_valid = false;
    if (m_task) {
        RunLoop::main().cancel(m_task);
        m_task = 0;
    }
    // Drop captures now: a callback often holds its owner.
    m_callback = nullptr;
}

} // namespace rodozidi
