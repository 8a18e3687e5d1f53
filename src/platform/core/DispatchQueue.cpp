/*
 * Runs work items either on the main run loop or on a queue's own worker threads. Workers and
 * queue share one State, whose mutex guards the pending items, the count of running ones and the
 * stop flag; `wake` tells workers of new work or a stop, and `idle` tells waiters that nothing is
 * pending or running. Delayed work for every kind of queue is timed by the main run loop, then
 * handed to async().
 */
#include "platform/core/DispatchQueue.h"

#include "platform/core/Clock.h"
#include "platform/core/Cores.h"
#include "platform/core/RunLoop.h"

#include <algorithm>
#include <future>

namespace rodozidi {

namespace {
// The state of the queue whose worker runs on this thread.
thread_local const void* tCurrentQueue = nullptr;
}

DispatchQueue::DispatchQueue(std::string label, Kind kind, int threads)
    : m_label(std::move(label))
    , m_kind(kind)
{
    // Workers hold the state, not the queue, so a worker detached by the destructor can still
    // finish its loop.
    for (int i = 0; i < threads; ++i)
        m_threads.emplace_back([state = m_state] { workerLoop(state); });
}

DispatchQueue::~DispatchQueue()
{
    {
        // Set under the mutex, so a worker about to wait cannot miss the stop. Items already
        // queued still run before the workers exit.
        std::lock_guard lock(m_state->mutex);
        m_state->stopping = true;
    }
    m_state->wake.notify_all();
    for (auto& thread : m_threads) {
        if (thread.get_id() == std::this_thread::get_id())
            thread.detach(); // the last reference went away on our own worker
        else
            thread.join();
    }
}

DispatchQueue& DispatchQueue::main()
{
    static DispatchQueue queue("main", Kind::Main, 0);
    return queue;
}

DispatchQueue& DispatchQueue::global(Priority priority)
{
    // Leaked on purpose: worker threads must outlive static destruction order.
    static DispatchQueue* queues[4] = {};
    static std::once_flag once;
    std::call_once(once, [] {
        // Half the allowed cores, from 1 to 4 threads per queue: 1 core gives 1, 6 give 3, 16 give
        // 4.
        const int threads = std::clamp(allowedCores() / 2, 1, 4);
        const char* names[4] = { "global.high", "global.default", "global.low", "global.background" };
        for (int i = 0; i < 4; ++i)
            queues[i] = new DispatchQueue(names[i], Kind::Concurrent, threads);
    });
    return *queues[static_cast<int>(priority)];
}

std::shared_ptr<DispatchQueue> DispatchQueue::createSerial(const std::string& name)
{
    return std::shared_ptr<DispatchQueue>(new DispatchQueue(name, Kind::Serial, 1));
}

void DispatchQueue::async(Work work)
{
    if (!work)
        return;
    if (m_kind == Kind::Main) {
        RunLoop::main().post(std::move(work));
        return;
    }
    {
        std::lock_guard lock(m_state->mutex);
        m_state->work.push_back(std::move(work));
    }
    m_state->wake.notify_one();
}

void DispatchQueue::asyncAfter(double delay, Work work)
{
    if (!work)
        return;
    if (m_kind == Kind::Main) {
        RunLoop::main().schedule(Clock::current().now() + delay, std::move(work));
        return;
    }
    // A serial queue is held weakly: if it is gone when the delay ends, the
    // work is dropped. Main and global queues live for the process.
    std::weak_ptr<DispatchQueue> weak = weak_from_this();
    // False for a queue that no shared_ptr owns, such as the global ones; only then does the timer
    // use the raw `this`.
    const bool shared = !weak.expired();
    RunLoop::main().schedule(Clock::current().now() + delay, [this, shared, weak, work = std::move(work)]() mutable {
        if (!shared) {
            async(std::move(work));
        } else if (auto queue = weak.lock()) {
            queue->async(std::move(work));
        }
    });
}

void DispatchQueue::sync(Work work)
{
    if (!work)
        return;
    // Run in place: a serial queue's only worker, or the main loop's thread, would otherwise wait
    // for an item that it alone can run.
    if (isCurrent() || (m_kind == Kind::Main && RunLoop::main().isLoopThread())) {
        work();
        return;
    }
    if (m_kind == Kind::Main) {
        // From a worker: run on the main loop and wait for it.
        std::promise<void> done;
        auto finished = done.get_future();
        RunLoop::main().post([&] {
            work();
            done.set_value();
        });
        finished.wait();
        return;
    }
    std::promise<void> done;
    auto finished = done.get_future();
    // Capturing by reference is possible because this frame stays until the item has signalled.
    async([&] {
        work();
        done.set_value();
    });
    finished.wait();
}

bool DispatchQueue::isCurrent() const
{
    if (m_kind == Kind::Main)
        return RunLoop::main().isLoopThread();
    return tCurrentQueue == m_state.get();
}

void DispatchQueue::waitUntilIdle()
{
    if (m_kind == Kind::Main) {
        RunLoop::main().drainPosted();
        return;
    }
    // The calling item itself counts as running, so waiting here would never end.
    if (isCurrent())
        return;
    std::unique_lock lock(m_state->mutex);
    m_state->idle.wait(lock, [this] { return m_state->work.empty() && m_state->running == 0; });
}

void DispatchQueue::workerLoop(const std::shared_ptr<State>& state)
{
    tCurrentQueue = state.get();
    for (;;) {
        Work work;
        {
            std::unique_lock lock(state->mutex);
            state->wake.wait(lock, [&] { return state->stopping || !state->work.empty(); });
            if (state->work.empty())
                return; // stopping and nothing left
            work = std::move(state->work.front());
            state->work.pop_front();
            // Counted under the same lock as the removal, so waitUntilIdle() cannot find the queue
            // empty while an item is about to start.
            ++state->running;
        }
        work();
        // Destroys the captures without the lock, since they may hold the last reference to the
        // queue, whose destructor takes this mutex. It also comes before the count drops, so the
        // captures are gone when waitUntilIdle() returns.
        work = nullptr;
        {
            std::lock_guard lock(state->mutex);
            --state->running;
            if (state->work.empty() && state->running == 0)
                state->idle.notify_all();
        }
    }
}

} // namespace rodozidi
