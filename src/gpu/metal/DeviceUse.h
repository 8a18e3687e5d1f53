// How buffers and textures stay consistent while committed commands run on
// the command executor: every committed, unfinished command buffer counts as
// a use of each resource it names, and reading or writing a resource from the
// CPU first waits until it has no such use. Code that runs the commands
// reads them directly.
#pragma once

#include <atomic>

namespace rodozidi::mtl {

namespace device {

// Set on the thread that runs commands, and on the workers running its jobs.
inline thread_local bool t_runningCommands = false;

// Runs queued command buffers on the calling thread until `pending` is 0
// (CommandExecutor.cpp).
void helpUntilUnused(const std::atomic<int>& pending);

} // namespace device

class DeviceUse {
public:
    DeviceUse() = default;
    DeviceUse(const DeviceUse&) = delete;
    DeviceUse& operator=(const DeviceUse&) = delete;

    // Before the CPU touches the resource.
    void awaitUnused() const
    {
        if (m_pending.load(std::memory_order_acquire) != 0 && !device::t_runningCommands)
            device::helpUntilUnused(m_pending);
    }
    bool inUse() const { return m_pending.load(std::memory_order_acquire) != 0; }

    // A committed command buffer names the resource, and has completed.
    void begin() { m_pending.fetch_add(1, std::memory_order_relaxed); }
    void end() { m_pending.fetch_sub(1, std::memory_order_release); }

private:
    mutable std::atomic<int> m_pending { 0 };
};

} // namespace rodozidi::mtl
