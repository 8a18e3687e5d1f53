/*
 * Delivers frame callbacks by keeping one timed task on the main run loop and scheduling the next
 * frame when the current one is delivered. armNext picks the next grid time, frame works out how
 * many grid steps have passed since m_countFrom, and the setters cancel or re-arm the task. A
 * nonzero m_task means a frame is pending.
 */
#include "platform/core/DisplayLink.h"

#include "platform/core/Clock.h"

#include <algorithm>
#include <cmath>

namespace rodozidi {

std::shared_ptr<DisplayLink> DisplayLink::create(Callback callback)
{
    return std::shared_ptr<DisplayLink>(new DisplayLink(std::move(callback)));
}

DisplayLink::~DisplayLink()
{
    if (m_task)
        RunLoop::main().cancel(m_task);
}

void DisplayLink::addToRunLoop()
{
    // A repeated call keeps the count base, so frames already missed still count.
    if (!m_added)
        countFromNow();
    m_added = true;
    if (!m_paused && !m_task)
        armNext();
}

void DisplayLink::invalidate()
{
    m_added = false;
    if (m_task) {
        RunLoop::main().cancel(m_task);
        m_task = 0;
    }
    m_callback = nullptr;
}

void DisplayLink::setPaused(bool paused)
{
    // Restarting the count here leaves the paused time out of framesElapsed.
    if (m_paused && !paused)
        countFromNow();
    m_paused = paused;
    if (paused && m_task) {
        RunLoop::main().cancel(m_task);
        m_task = 0;
    } else if (!paused && m_added && !m_task) {
        armNext();
    }
}

void DisplayLink::setFrameInterval(int n)
{
    if (std::max(1, n) != m_frameInterval) {
        m_frameInterval = std::max(1, n);
        countFromNow();
    }
    if (m_task) {
        // Move the pending frame onto the new grid.
        RunLoop::main().cancel(m_task);
        armNext();
    }
}

void DisplayLink::setPreferredFramesPerSecond(int fps)
{
    // 24 fps gives 60 / 24 = 2.5, which rounds to every third frame, so 20 fps.
    setFrameInterval(fps <= 0 ? 1 : std::max(1, static_cast<int>(std::lround(kFrameRate / fps))));
}

void DisplayLink::armNext()
{
    // The next frame boundary strictly after now, then on to our interval.
    const double now = Clock::current().now();
    const double step = m_frameInterval / kFrameRate;
    // At 0.1 s with interval 2, 0.1 * 60 / 2 = 3, so k is 4 and the frame falls at 4/30 s. The
    // 1e-9 absorbs rounding just below a whole number, which would pick the current boundary
    // again.
    const double k = std::floor(now * kFrameRate / m_frameInterval + 1e-9) + 1;
    const double when = k * step;
    m_task = RunLoop::main().schedule(when, [self = shared_from_this(), when] { self->frame(when); });
}

void DisplayLink::countFromNow()
{
    const double step = m_frameInterval / kFrameRate;
    m_countFrom = std::floor(Clock::current().now() / step + 1e-9) * step;
}

void DisplayLink::frame(double when)
{
    m_task = 0;
    if (!m_added || m_paused)
        return;
    // A late delivery stands for the last frame of the grid that has passed.
    const double step = m_frameInterval / kFrameRate;
    const double now = Clock::current().now();
    const double latest = std::max(when, std::floor(now / step + 1e-9) * step);
    // With interval 1, a count base of 0 and delivery at 0.052 s, latest is 3/60 s and three
    // frames have elapsed.
    m_framesElapsed = std::max(1, static_cast<int>(std::lround((latest - m_countFrom) / step)));
    m_countFrom = m_timestamp = latest;
    // Armed before the callback, so that pausing or invalidating there cancels the next frame too.
    armNext();
    auto keep = shared_from_this();
    // A copy: the callback may invalidate its own link, which drops m_callback.
    const Callback callback = m_callback;
    if (callback)
        callback(*this);
}

} // namespace rodozidi
