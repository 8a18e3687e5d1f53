#include "platform/core/Cores.h"

#include <algorithm>
#include <thread>

#include <sched.h>

namespace rodozidi {

int allowedCores()
{
    // More threads than allowed cores only take turns on the same cores.
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int n = CPU_COUNT(&set);
        if (n > 0)
            return n;
    }
    return static_cast<int>(std::max(std::thread::hardware_concurrency(), 1u));
}

} // namespace rodozidi
