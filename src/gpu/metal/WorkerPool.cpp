#include "gpu/metal/WorkerPool.h"

#include "gpu/metal/DeviceUse.h"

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
    m_stop.store(true);
    m_generation.fetch_add(1);
    m_generation.notify_all();
    for (auto& t : m_workers) t.join();
}

void WorkerPool::runJobs(Batch& batch)
{
    for (;;) {
        const int i = batch.next.fetch_add(1, std::memory_order_relaxed);
        if (i >= batch.count) break;
        (*batch.job)(i);
    }
}

void WorkerPool::workerLoop()
{
    unsigned seen = 0;
    for (;;) {
        m_generation.wait(seen);
        if (m_stop.load()) return;
        // Counted busy before the batch is read: the submitter does not
        // return, and free its batch, while a worker may hold it.
        m_busy.fetch_add(1);
        seen = m_generation.load();
        Batch* batch = m_current.load();
        if (batch) {
            device::t_runningCommands = batch->runningCommands;
            runJobs(*batch);
            device::t_runningCommands = false;
        }
        if (m_busy.fetch_sub(1) == 1) m_busy.notify_all();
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
    Batch batch { &job, count, m_generation.load() + 1, device::t_runningCommands };
    m_current.store(&batch);
    m_generation.store(batch.generation);
    const int helpers = std::min(count - 1, static_cast<int>(m_workers.size()));
    if (helpers == static_cast<int>(m_workers.size())) {
        m_generation.notify_all();
    } else {
        for (int i = 0; i < helpers; ++i) m_generation.notify_one();
    }
    runJobs(batch);
    // Every index is taken; the ones on workers finish before the batch goes.
    m_current.store(nullptr);
    for (int busy = m_busy.load(); busy != 0; busy = m_busy.load()) m_busy.wait(busy);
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
