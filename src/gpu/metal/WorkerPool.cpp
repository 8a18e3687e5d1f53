#include "gpu/metal/WorkerPool.h"

#include "gpu/metal/DeviceUse.h"

#include <algorithm>
#include <chrono>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace rodozidi::mtl {

namespace {

// About 50 microseconds of polling: longer than the gaps between the stages
// of one draw, far shorter than a frame.
constexpr auto kPollTime = std::chrono::microseconds(50);

inline void relax()
{
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#else
    std::this_thread::yield();
#endif
}

} // namespace

WorkerPool::WorkerPool(int threads)
    : m_threads(std::clamp(threads, 1, 64))
{
    for (int i = 1; i < m_threads; ++i)
        m_workers.emplace_back([this] { workerLoop(); });
}

WorkerPool::~WorkerPool()
{
    {
        std::lock_guard lock(m_sleep);
        m_stop = true;
    }
    m_wake.notify_all();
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

std::optional<unsigned> WorkerPool::awaitBatch(unsigned seen)
{
    const auto pollUntil = std::chrono::steady_clock::now() + kPollTime;
    unsigned generation = seen;
    for (int spins = 0;; ++spins) {
        generation = m_generation.load(std::memory_order_acquire);
        if (generation != seen || m_stop.load(std::memory_order_relaxed)) break;
        if ((spins & 63) == 63 && std::chrono::steady_clock::now() > pollUntil) {
            std::unique_lock lock(m_sleep);
            // Announced before the generation is read again: a submitter
            // that publishes after this sees a sleeper and wakes it.
            m_sleepers.fetch_add(1);
            m_wake.wait(lock, [&] {
                generation = m_generation.load();
                return m_stop.load() || generation != seen;
            });
            m_sleepers.fetch_sub(1);
            break;
        }
        relax();
    }
    if (m_stop.load()) return std::nullopt;
    return generation;
}

void WorkerPool::workerLoop()
{
    unsigned seen = 0;
    while (const std::optional<unsigned> generation = awaitBatch(seen)) {
        // Counted busy before the batch is read: the submitter does not
        // return, and free its batch, while a worker may hold it.
        m_busy.fetch_add(1);
        Batch* batch = m_current.load();
        if (batch && batch->generation != seen) {
            seen = batch->generation;
            device::t_runningCommands = batch->runningCommands;
            runJobs(*batch);
            device::t_runningCommands = false;
        } else {
            // The batch of that generation is done already; a later one
            // still wakes this worker.
            seen = *generation;
        }
        m_busy.fetch_sub(1, std::memory_order_release);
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
    Batch batch { &job, count, m_generation.load(std::memory_order_relaxed) + 1, device::t_runningCommands };
    m_current.store(&batch);
    m_generation.store(batch.generation);
    if (m_sleepers.load() > 0) {
        // Taking the lock orders this after a sleeper's check of the
        // generation, so the notification cannot fall between check and wait.
        { std::lock_guard lock(m_sleep); }
        m_wake.notify_all();
    }
    runJobs(batch);
    // Every index is taken; the ones on workers finish before the batch goes.
    m_current.store(nullptr);
    for (int spins = 0; m_busy.load(std::memory_order_acquire) != 0; ++spins) {
        if (spins < 4096) relax();
        else std::this_thread::yield();
    }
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
