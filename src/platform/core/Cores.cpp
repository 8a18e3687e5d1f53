#include "platform/core/Cores.h"

#include <algorithm>
#include <cstdlib>
#include <thread>

#include <sched.h>

namespace rodozidi {

int coreLimit(const char* text)
{
    if (!text || !*text)
        return 0;
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    return *end == '\0' && n > 0 && n <= 4096 ? static_cast<int>(n) : 0;
}

int allowedCores()
{
    // More threads than allowed cores only take turns on the same cores.
    int cores = static_cast<int>(std::max(std::thread::hardware_concurrency(), 1u));
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int n = CPU_COUNT(&set);
        if (n > 0)
            cores = n;
    }
    // Processes that run side by side (a test run) share the cores.
    if (const int limit = coreLimit(std::getenv("RODOZIDI_CORES")))
        cores = std::min(cores, limit);
    return cores;
}

} // namespace rodozidi
