// The time of day as seconds since 1 January 1970 UTC, for rules that follow
// the calendar. The process clock (Clock::current) runs from an arbitrary
// origin, so dated rules take this one, or a virtual clock in tests.
#pragma once

#include "platform/core/Clock.h"

#include <chrono>

namespace rodozidi {

class WallClock final : public Clock {
public:
    double now() const override
    {
        using namespace std::chrono;
        return duration<double>(system_clock::now().time_since_epoch()).count();
    }
    double wallTime() const override { return now(); }
};

} // namespace rodozidi
