// The main run loop: work posted from any thread and work due at a clock time,
// run in order on the main thread. Timers, display links, animation
// completions and the dispatch queues' delays all go through it, and all of
// them read time from Clock::current(), so a test installs a VirtualClock and
// steps it with runUntil/advance while nothing sleeps. In the application the
// Qt event loop drives the same loop (RunLoopDriver).
//
// Threading rule: view and rendering state is owned by one thread at a time.
// Engine work runs on its serial queue; every UI change it causes is posted
// here (DispatchQueue::main()).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

namespace rodozidi {

class RunLoop {
public:
    using Task = std::function<void()>;
    using TaskId = std::uint64_t;

    static RunLoop& main();
    // Tasks still waiting are dropped first, while the loop is whole: their
    // captures may cancel or post as they go.
    ~RunLoop();

    // Run as soon as the loop turns (FIFO). Safe from any thread.
    void post(Task task);
    // Run once the clock reaches `when`; equal times run in scheduling order.
    TaskId schedule(double when, Task task);
    void cancel(TaskId id);

    // Run posted work and everything due by the clock's current time; returns
    // how many tasks ran. Work posted while running waits for the next call.
    int runDue();
    // Test stepping: with a VirtualClock installed, move time forward task by
    // task (each task sees the clock at its own time) and end at `t`. With a
    // real clock it waits on the loop's condition until `t`.
    void runUntil(double t);
    void advance(double seconds);
    // Run posted work until none is left (bounded, so a task re-posting itself
    // does not hang a test).
    void drainPosted(int maxRounds = 1000);

    // Earliest scheduled time, if any; posted work counts as "now".
    std::optional<double> nextDeadline() const;
    bool hasPosted() const;

    // Called (from any thread) when work arrives that may be due earlier than
    // before, so the driver can re-arm its timer.
    void setWakeHandler(std::function<void()> handler);

    // The thread that runs the loop; the first caller of main() until bound.
    bool isLoopThread() const;
    void bindToCurrentThread();

    // Drop every task (between tests).
    void reset();

private:
    void wake();

    struct Key {
        double when;
        TaskId id;
        bool operator<(const Key& o) const { return when < o.when || (when == o.when && id < o.id); }
    };

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Task> m_posted;
    std::map<Key, Task> m_timed;
    std::map<TaskId, double> m_whenOf;
    TaskId m_nextId { 1 };
    std::function<void()> m_wake;
    std::thread::id m_thread { std::this_thread::get_id() };
};

} // namespace rodozidi
