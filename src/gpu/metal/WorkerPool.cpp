#include "gpu/metal/WorkerPool.h"

#include <algorithm>

namespace rodozidi::mtl {

WorkerPool::WorkerPool(int threads)
    : m_threads(std::clamp(threads, 1, 64))
{
    for (int i = 1; i < m_threads; ++i)
        m_workers.emplace_back([this] { workerLoop(); });
}

WorkerPool::~WorkerPool()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    for (auto& t : m_workers) t.join();
}

void WorkerPool::runJobs()
{
    for (;;) {
        int i = m_next.fetch_add(1, std::memory_order_relaxed);
        if (i >= m_count) break;
        (*m_job)(i);
    }
}

void WorkerPool::workerLoop()
{
    unsigned seen = 0;
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [&] { return m_stop || m_generation != seen; });
            if (m_stop) return;
            seen = m_generation;
            ++m_busy;
        }
        runJobs();
        {
            std::lock_guard lock(m_mutex);
            --m_busy;
        }
        m_done.notify_all();
    }
}

void WorkerPool::parallelFor(int count, const std::function<void(int)>& job)
{
    if (count <= 0) return;
    if (m_workers.empty() || count == 1) {
        for (int i = 0; i < count; ++i) job(i);
        return;
    }
    std::lock_guard submit(m_submit);
    {
        std::unique_lock lock(m_mutex);
        // A worker still leaving the last job must not see the new one half set.
        m_done.wait(lock, [&] { return m_busy == 0; });
        m_job = &job;
        m_count = count;
        m_next.store(0, std::memory_order_relaxed);
        ++m_generation;
    }
    m_wake.notify_all();
    runJobs();
    std::unique_lock lock(m_mutex);
    // Workers that woke late find no index left and leave at once.
    m_done.wait(lock, [&] { return m_busy == 0 && m_next.load() >= m_count; });
    m_job = nullptr;
}

void forJobs(WorkerPool* pool, int count, bool parallel, const std::function<void(int)>& job)
{
    if (pool && parallel) {
        pool->parallelFor(count, job);
        return;
    }
    for (int i = 0; i < count; ++i) job(i);
}

void forBands(WorkerPool* pool, int height, int bandRows, bool parallel, const std::function<void(int y0, int y1)>& rows)
{
    const int bands = (height + bandRows - 1) / bandRows;
    forJobs(pool, bands, parallel, [&](int b) { rows(b * bandRows, std::min(height, b * bandRows + bandRows)); });
}

} // namespace rodozidi::mtl
