// One-shot and repeating timers on the main run loop. A repeating timer keeps
// its phase: a late tick fires once, says how many ticks it stands for, and
// the next one stays on the grid.
#pragma once

#include "platform/core/RunLoop.h"

#include <functional>
#include <memory>

namespace rodozidi {

class Timer : public std::enable_shared_from_this<Timer> {
public:
    using Callback = std::function<void(Timer&)>;

    // Scheduled at once; the run loop keeps the timer alive until it is
    // invalidated or (one-shot) has fired.
    static std::shared_ptr<Timer> scheduled(double interval, bool repeats, Callback callback);

    void invalidate();
    bool isValid() const { return m_valid; }
    // Fire now, out of schedule; a one-shot timer is then invalid.
    void fire();

    double interval() const { return m_interval; }
    double fireDate() const { return m_fireDate; }
    // Ticks of the grid this firing stands for: 1 on time, more when the
    // loop came late (a slow frame), so an animation stepped by ticks keeps
    // its time instead of stretching. 1 for a fire() out of schedule.
    int ticksElapsed() const { return m_ticksElapsed; }
    void* userInfo { nullptr };

private:
    Timer(double interval, bool repeats, Callback callback);
    void arm(double when);
    void tick();

    double m_interval;
    bool m_repeats;
    Callback m_callback;
    bool m_valid { true };
    double m_fireDate { 0 };
    int m_ticksElapsed { 1 };
    RunLoop::TaskId m_task { 0 };
};

} // namespace rodozidi
