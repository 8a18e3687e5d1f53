#include "platform/core/Clock.h"

#include <atomic>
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

Clock& Clock::current() { return *slot(); }

void Clock::install(std::shared_ptr<Clock> clock)
{
    slot() = clock ? std::move(clock) : std::make_shared<RealClock>();
}

} // namespace rodozidi
