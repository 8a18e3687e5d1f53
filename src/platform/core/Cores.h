// How many cores this process may use.
#pragma once

namespace rodozidi {

// The cores the calling thread may run on (its CPU affinity: taskset, cgroup
// cpusets); at least 1.
int allowedCores();

} // namespace rodozidi
