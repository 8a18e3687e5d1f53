// The rasterizer's worker threads. parallelFor hands out job indices to the
// workers and the calling thread; results must not depend on which thread ran
// which index (each index owns disjoint pixels), so output is the same for any
// thread count.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace rodozidi::mtl {

class WorkerPool {
public:
    // threads counts the caller: 1 means no worker threads at all.
    explicit WorkerPool(int threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    int threadCount() const { return m_threads; }
    void parallelFor(int count, const std::function<void(int)>& job);

private:
    // One parallelFor's jobs; it lives on the submitting thread's stack.
    struct Batch {
        const std::function<void(int)>* job;
        int count;
        unsigned generation;
        bool runningCommands; // the submitter's, for its jobs on the workers
        std::atomic<int> next { 0 };
    };

    void workerLoop();
    static void runJobs(Batch& batch);

    int m_threads { 1 };
    std::vector<std::thread> m_workers;
    std::mutex m_submit; // one parallelFor at a time
    // Idle workers sleep on the generation (a futex wait), so a pool
    // between draws costs no processor time, on a busy machine least of
    // all; a submitter wakes as many as its batch has jobs for.
    std::atomic<Batch*> m_current { nullptr };
    std::atomic<unsigned> m_generation { 0 };
    std::atomic<int> m_sleepers { 0 };     // workers in (or entering) their futex wait
    std::atomic<int> m_busy { 0 };         // workers that may hold m_current
    std::atomic<bool> m_awaitingBusy { false }; // the submitter sleeps until m_busy is 0
    std::atomic<bool> m_stop { false };
};

// Jobs 0 .. count - 1: on the pool's threads when `parallel` and there is a
// pool, else in order on the calling thread.
void forJobs(WorkerPool* pool, int count, bool parallel, const std::function<void(int)>& job);

// The band loop: rows 0 .. height - 1 in bands of bandRows rows, one job per
// band; rows(y0, y1) does rows y0 .. y1 - 1.
void forBands(WorkerPool* pool, int height, int bandRows, bool parallel, const std::function<void(int y0, int y1)>& rows);

} // namespace rodozidi::mtl
