/*
 * Runs queued jobs on one thread that creates, uses and finally invalidates the context, with a
 * mutex and a condition variable guarding the queue.
 */
#include "gpu/gles/GlesThread.h"

namespace rodozidi {

GlesThread::GlesThread()
{
    std::promise<std::shared_ptr<GlesContext>> made;
    auto ready = made.get_future();
    m_thread = std::thread([this, &made] {
        auto ctx = GlesContext::create();
        ctx->makeCurrent();
        made.set_value(ctx);
        loop();
    });
    // Waits until the context exists, so m_context is set before a job can be posted and loop
    // reads it.
    m_context = ready.get();
}

GlesThread::~GlesThread()
{
    post([this] {
        // Destroy the context where it is current.
        m_context->invalidate();
    });
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void GlesThread::post(std::function<void()> job)
{
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

void GlesThread::loop()
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            // Stopping alone does not end the loop; the queue must be empty too, so the
            // destructor's invalidate job still runs.
            if (m_jobs.empty())
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        // A job may have released the context; take it back for the next.
        if (m_context->valid() && !m_context->isCurrent())
            m_context->makeCurrent();
        // Runs outside the lock, so a job may itself post.
        job();
    }
}

} // namespace rodozidi
