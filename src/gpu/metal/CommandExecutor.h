// Where committed command buffers run: one thread for the process, like a
// GPU, in commit order. The committing thread goes on (a brush batch is drawn
// while the next one is generated); a thread that waits for a buffer, or for
// a resource a queued buffer uses, runs the queued buffers itself rather than
// wait for this thread to wake. One buffer runs at a time.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace rodozidi::mtl {

class CommandBuffer;

class CommandExecutor {
public:
    static CommandExecutor& shared();
    ~CommandExecutor();

    // Runs the buffer after everything committed before it, on this
    // executor's thread or on a thread that waits for it.
    void enqueue(std::shared_ptr<CommandBuffer> buffer);
    // Runs everything queued, then the buffer, on the calling thread.
    void runNow(CommandBuffer& buffer);
    // Runs queued buffers on the calling thread until done() holds.
    void helpUntil(const std::function<bool()>& done);

private:
    CommandExecutor() = default;
    void loop();
    // With m_run held: runs the oldest queued buffer; false when none is queued.
    bool runOldest();

    std::mutex m_queueMutex;
    std::condition_variable m_queued;
    std::deque<std::shared_ptr<CommandBuffer>> m_queue;
    bool m_stop { false };
    std::mutex m_run; // held while a buffer runs
    std::thread m_thread;
};

} // namespace rodozidi::mtl
