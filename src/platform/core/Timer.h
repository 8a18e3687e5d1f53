// One-shot and repeating timers on the main run loop. A repeating timer keeps
// its phase: a late tick fires once and the next one stays on the grid.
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
    RunLoop::TaskId m_task { 0 };
};

} // namespace rodozidi
