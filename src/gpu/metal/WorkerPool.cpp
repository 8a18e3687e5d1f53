#include "gpu/metal/WorkerPool.h"

#include "gpu/metal/DeviceUse.h"

#include <algorithm>

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif


namespace rodozidi::mtl {

namespace {

// Raw futex calls: unlike std::atomic::wait they never yield the processor
// in between, which on a busy machine cost a context switch each time.
static_assert(sizeof(std::atomic<unsigned>) == sizeof(unsigned) && sizeof(std::atomic<int>) == sizeof(int));

template <class T>
void futexWait(std::atomic<T>& word, T expected)
{
    syscall(SYS_futex, reinterpret_cast<T*>(&word), FUTEX_WAIT_PRIVATE, expected, nullptr, nullptr, 0);
}

template <class T>
void futexWake(std::atomic<T>& word, int count)
{
    syscall(SYS_futex, reinterpret_cast<T*>(&word), FUTEX_WAKE_PRIVATE, count, nullptr, nullptr, 0);
}

inline void relax()
{
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#endif
}

// A submitter whose last jobs run on workers watches for their end this
// long (a microsecond or two) before it sleeps; idle workers sleep at once.
constexpr int kWatchSpins = 64;

} // namespace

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
    futexWake(m_generation, static_cast<int>(m_workers.size()));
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
        while (m_generation.load() == seen) {
            // Looked at here too: a worker that took the destructor's
            // generation for a batch's (read after the batch was gone) would
            // otherwise wait for a wake that has already come.
            if (m_stop.load()) return;
            // Counted before the generation is read again: a submitter that
            // publishes after this read sees a sleeper and wakes it.
            m_sleepers.fetch_add(1);
            if (m_generation.load() == seen) futexWait(m_generation, seen);
            m_sleepers.fetch_sub(1);
        }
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
        if (m_busy.fetch_sub(1) == 1 && m_awaitingBusy.load()) futexWake(m_busy, 1);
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
    if (m_sleepers.load() > 0) futexWake(m_generation, std::min(count - 1, static_cast<int>(m_workers.size())));
    runJobs(batch);
    // Every index is taken; the ones on workers finish before the batch goes.
    m_current.store(nullptr);
    for (int spin = 0; spin < kWatchSpins && m_busy.load() != 0; ++spin) relax();
    if (m_busy.load() == 0) return;
    m_awaitingBusy.store(true);
    for (int busy = m_busy.load(); busy != 0; busy = m_busy.load()) futexWait(m_busy, busy);
    m_awaitingBusy.store(false);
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
