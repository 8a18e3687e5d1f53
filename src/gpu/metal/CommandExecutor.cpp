/*
 * Keeps committed command buffers in one first-in, first-out queue and runs them on its own thread
 * or on a thread that calls runNow or helpUntil. m_run is taken before a buffer is popped and held
 * until it has run, which keeps execution in queue order. m_queueMutex guards the queue and stop
 * flag and is released before a buffer runs, so enqueue need not wait for rendering.
 */
#include "gpu/metal/CommandExecutor.h"

#include "gpu/metal/CommandBuffer.h"
#include "gpu/metal/DeviceUse.h"

namespace rodozidi::mtl {

CommandExecutor& CommandExecutor::shared()
{
    static CommandExecutor executor;
    return executor;
}

CommandExecutor::~CommandExecutor()
{
    {
        std::lock_guard lock(m_queueMutex);
        m_stop = true;
    }
    m_queued.notify_all();
    if (m_thread.joinable()) m_thread.join();
    // Whatever was queued after the thread left still runs.
    std::lock_guard run(m_run);
    while (runOldest()) {
    }
}

void CommandExecutor::enqueue(std::shared_ptr<CommandBuffer> buffer)
{
    {
        std::lock_guard lock(m_queueMutex);
        // The thread starts with the first queued buffer, under the lock, so two callers cannot
        // both start it.
        if (!m_thread.joinable() && !m_stop) m_thread = std::thread([this] { loop(); });
        m_queue.push_back(std::move(buffer));
    }
    m_queued.notify_one();
}

void CommandExecutor::runNow(CommandBuffer& buffer)
{
    std::lock_guard run(m_run);
    while (runOldest()) {
    }
    buffer.run();
}

void CommandExecutor::helpUntil(const std::function<bool()>& done)
{
    while (!done()) {
        std::unique_lock run(m_run);
        // Tested again because whoever held m_run may have finished the awaited work.
        if (done()) return;
        if (!runOldest()) {
            // Counted in use but not queued yet: another thread is between
            // the two steps of its commit.
            run.unlock();
            std::this_thread::yield();
        }
    }
}

bool CommandExecutor::runOldest()
{
    std::shared_ptr<CommandBuffer> buffer;
    {
        std::lock_guard lock(m_queueMutex);
        if (m_queue.empty()) return false;
        buffer = std::move(m_queue.front());
        m_queue.pop_front();
    }
    buffer->run();
    return true;
}

void CommandExecutor::loop()
{
    for (;;) {
        {
            std::unique_lock lock(m_queueMutex);
            m_queued.wait(lock, [this] { return m_stop || !m_queue.empty(); });
            // Stopping ends the loop only once the queue is empty.
            if (m_queue.empty()) return;
        }
        std::lock_guard run(m_run);
        runOldest(); // a waiting thread may have run it already
    }
}

namespace device {

void helpUntilUnused(const std::atomic<int>& pending)
{
    CommandExecutor::shared().helpUntil([&] { return pending.load(std::memory_order_acquire) == 0; });
}

} // namespace device

} // namespace rodozidi::mtl
