// Dispatch queues: the main queue (the main run loop), named serial queues
// that run their work in order on one worker thread, and the shared global
// queues by priority. Delays are measured on Clock::current() through the
// main run loop, so a test steps them with RunLoop::runUntil.
//
// Rendering state belongs to one thread at a time: the engine's replay and
// redraw run on its serial queue, and any view change they cause is posted
// with DispatchQueue::main().async(...).
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace rodozidi {

class DispatchQueue : public std::enable_shared_from_this<DispatchQueue> {
public:
    using Work = std::function<void()>;
    enum class Priority { High, Default, Low, Background };

    static DispatchQueue& main();
    static DispatchQueue& global(Priority priority = Priority::Default);
    // A serial queue; the name is for logs only.
    static std::shared_ptr<DispatchQueue> createSerial(const std::string& name);

    ~DispatchQueue();
    DispatchQueue(const DispatchQueue&) = delete;
    DispatchQueue& operator=(const DispatchQueue&) = delete;

    const std::string& label() const { return m_label; }

    void async(Work work);
    // Submitted once the clock has advanced by `delay` seconds.
    void asyncAfter(double delay, Work work);
    // Runs `work` on the queue and waits for it. Called from the queue's own
    // thread it runs inline instead of deadlocking.
    void sync(Work work);

    bool isCurrent() const;
    // Blocks until everything submitted so far has run (tests, shutdown).
    void waitUntilIdle();

private:
    enum class Kind { Main, Serial, Concurrent };
    // What the workers use; shared with them, so a queue whose last
    // reference is dropped by one of its own tasks does not pull it away.
    struct State {
        std::mutex mutex;
        std::condition_variable wake;
        std::condition_variable idle;
        std::deque<Work> work;
        int running { 0 };
        bool stopping { false };
    };
    DispatchQueue(std::string label, Kind kind, int threads);
    static void workerLoop(const std::shared_ptr<State>& state);

    std::string m_label;
    Kind m_kind;
    std::shared_ptr<State> m_state { std::make_shared<State>() };
    std::vector<std::thread> m_threads;
};

} // namespace rodozidi
