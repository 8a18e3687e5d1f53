// How many cores this process may use.
#pragma once

namespace rodozidi {

// The cores the calling thread may run on (its CPU affinity: taskset, cgroup
// cpusets), at most RODOZIDI_CORES when that is set; at least 1.
int allowedCores();

// The limit a RODOZIDI_CORES value sets: a whole number from 1 up, else 0 (none).
int coreLimit(const char* text);

} // namespace rodozidi
