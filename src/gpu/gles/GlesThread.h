// The thread that owns an OpenGL ES context. Any thread hands GL work to it:
// post() queues a job, run() queues one and waits for its result. Jobs run in
// the order given, one at a time, with the context current; called from the
// GL thread itself, run() executes at once (no deadlock on nested calls).
// This is how the main thread and the serial redraw queue share one engine
// context without ever making it current on two threads.
#pragma once

#include "gpu/gles/GlesContext.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>

namespace rodozidi {

class GlesThread {
public:
    // Starts the thread and creates its context there (dead after one log
    // line when EGL cannot start; jobs then still run, without a context).
    GlesThread();
    // Runs the jobs already queued, then destroys the context on its thread.
    ~GlesThread();
    GlesThread(const GlesThread&) = delete;
    GlesThread& operator=(const GlesThread&) = delete;

    const std::shared_ptr<GlesContext>& context() const { return m_context; }
    bool valid() const { return m_context && m_context->valid(); }
    bool isGlThread() const { return std::this_thread::get_id() == m_thread.get_id(); }

    void post(std::function<void()> job);

    template<class F>
    auto run(F&& f) -> std::invoke_result_t<F&>
    {
        using R = std::invoke_result_t<F&>;
        if (isGlThread())
            return f();
        std::packaged_task<R()> task(std::forward<F>(f));
        std::future<R> result = task.get_future();
        post([&task] { task(); });
        return result.get();
    }

private:
    void loop();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    bool m_stopping { false };
    std::shared_ptr<GlesContext> m_context;
    std::thread m_thread;
};

} // namespace rodozidi
