/*
 * Plays a script of samples keyed by clock time through a repeating timer.
 */
#include "platform/ScriptedMotionSource.h"

#include "platform/core/Clock.h"
#include "platform/core/Timer.h"

namespace rodozidi {

ScriptedMotionSource::~ScriptedMotionSource() { stop(); }

void ScriptedMotionSource::start(double interval, Handler handler)
{
    stop();
    m_handler = std::move(handler);
    m_timer = Timer::scheduled(interval, true, [this](Timer&) {
        // This finds the first entry later than now, so the one before it is in force. With
        // entries at 1 and 3, a tick at 2 delivers the one at 1, and a tick at 0.5 delivers
        // nothing.
        const auto due = m_script.upper_bound(Clock::current().now());
        if (due == m_script.begin() || !m_handler)
            return;
        const auto handler = m_handler; // the handler may stop us
        handler(std::prev(due)->second);
    });
}

void ScriptedMotionSource::stop()
{
    if (m_timer)
        m_timer->invalidate();
    m_timer.reset();
    m_handler = nullptr;
}

} // namespace rodozidi
