/*
 * Runs posted tasks in arrival order and timed tasks by due time, with the queues guarded by
 * m_mutex and the tasks run outside it. Posting and scheduling signal m_changed for a waiting
 * runUntil and call the wake handler for an outside driver. runUntil either waits on a real clock
 * or steps a virtual one from deadline to deadline.
 */
#include "platform/core/RunLoop.h"

#include "platform/core/Clock.h"
#include "platform/core/Log.h"

#include <chrono>
#include <vector>

namespace rodozidi {

RunLoop& RunLoop::main()
{
    static RunLoop loop;
    return loop;
}

void RunLoop::post(Task task)
{
    if (!task)
        return;
    {
        std::lock_guard lock(m_mutex);
        m_posted.push_back(std::move(task));
    }
    m_changed.notify_all();
    // Called after the lock is released, since wake locks m_mutex again.
    wake();
}

RunLoop::TaskId RunLoop::schedule(double when, Task task)
{
    TaskId id;
    {
        std::lock_guard lock(m_mutex);
        id = m_nextId++;
        m_timed.emplace(Key { when, id }, std::move(task));
        // Lets cancel rebuild the map key from an id alone; both maps must change together.
        m_whenOf[id] = when;
    }
    m_changed.notify_all();
    wake();
    return id;
}

void RunLoop::cancel(TaskId id)
{
    std::lock_guard lock(m_mutex);
    const auto it = m_whenOf.find(id);
    // The id is unknown, already cancelled or its task has already been taken out to run, so there
    // is nothing to do.
    if (it == m_whenOf.end())
        return;
    m_timed.erase(Key { it->second, id });
    m_whenOf.erase(it);
}

int RunLoop::runDue()
{
    int ran = 0;
    std::deque<Task> posted;
    {
        std::lock_guard lock(m_mutex);
        // Taking the whole batch lets tasks post more without the lock being held; what they post
        // lands in the emptied queue.
        posted.swap(m_posted);
    }
    for (auto& task : posted) {
        task();
        ++ran;
    }
    // Timed work due now, one at a time, so a task may cancel a later one.
    const double now = Clock::current().now();
    for (;;) {
        Task task;
        {
            std::lock_guard lock(m_mutex);
            if (m_timed.empty() || m_timed.begin()->first.when > now)
                break;
            // Taken out before it runs, so a task that cancels its own id finds nothing to remove.
            auto node = m_timed.extract(m_timed.begin());
            m_whenOf.erase(node.key().id);
            task = std::move(node.mapped());
        }
        task();
        ++ran;
    }
    return ran;
}

void RunLoop::runUntil(double t)
{
    auto* virtualClock = dynamic_cast<VirtualClock*>(&Clock::current());
    if (!virtualClock) {
        // A real clock: wait for work or for the end time, whichever is first.
        for (;;) {
            runDue();
            const double now = Clock::current().now();
            if (now >= t)
                return;
            std::unique_lock lock(m_mutex);
            double until = t;
            if (!m_timed.empty())
                until = std::min(until, m_timed.begin()->first.when);
            // Checked under the lock that the wait then releases, so a post cannot slip in
            // unnoticed between the check and the wait.
            if (!m_posted.empty())
                continue;
            m_changed.wait_for(lock, std::chrono::duration<double>(until - now));
        }
    }
    for (;;) {
        // Posted work runs at the current time first, as it may schedule something earlier than
        // the next deadline.
        drainPosted();
        double next;
        {
            std::lock_guard lock(m_mutex);
            if (m_timed.empty() || m_timed.begin()->first.when > t)
                break;
            next = m_timed.begin()->first.when;
        }
        // An overdue task runs at the present time; the clock is not moved back. From 0 with tasks
        // at 1 and 2, runUntil(1.5) steps to 1, runs the first task, and ends at 1.5.
        if (next > virtualClock->now())
            virtualClock->set(next);
        runDue();
    }
    if (t > virtualClock->now())
        virtualClock->set(t);
    drainPosted();
}

void RunLoop::advance(double seconds) { runUntil(Clock::current().now() + seconds); }

void RunLoop::drainPosted(int maxRounds)
{
    for (int round = 0; round < maxRounds; ++round) {
        std::deque<Task> posted;
        {
            std::lock_guard lock(m_mutex);
            if (m_posted.empty())
                return;
            // Each round takes one batch; tasks posted by that batch wait for the next round.
            posted.swap(m_posted);
        }
        for (auto& task : posted)
            task();
    }
    // Whatever was posted in the last round stays queued.
    logWarning("Run loop: posted work keeps re-posting itself; stopped after %d rounds\n", maxRounds);
}

std::optional<double> RunLoop::nextDeadline() const
{
    std::lock_guard lock(m_mutex);
    if (!m_posted.empty())
        return Clock::current().now();
    if (m_timed.empty())
        return std::nullopt;
    return m_timed.begin()->first.when;
}

bool RunLoop::hasPosted() const
{
    std::lock_guard lock(m_mutex);
    return !m_posted.empty();
}

void RunLoop::setWakeHandler(std::function<void()> handler)
{
    std::lock_guard lock(m_mutex);
    m_wake = std::move(handler);
}

void RunLoop::wake()
{
    std::function<void()> handler;
    {
        std::lock_guard lock(m_mutex);
        // Copied so the handler runs unlocked and can call back into the loop.
        handler = m_wake;
    }
    if (handler)
        handler();
}

bool RunLoop::isLoopThread() const { return std::this_thread::get_id() == m_thread; }

void RunLoop::bindToCurrentThread() { m_thread = std::this_thread::get_id(); }

RunLoop::~RunLoop() { reset(); }

void RunLoop::reset()
{
    std::deque<Task> posted;
    std::map<Key, Task> timed;
    {
        std::lock_guard lock(m_mutex);
        posted.swap(m_posted);
        timed.swap(m_timed);
        // m_nextId keeps counting, so an id from before the reset cannot cancel a later task.
        m_whenOf.clear();
    }
    // Destroyed outside the lock: a task's captures may post or cancel.
}

} // namespace rodozidi
