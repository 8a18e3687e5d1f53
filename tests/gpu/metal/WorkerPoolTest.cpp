// The worker pool hands every index of a batch to exactly one thread, wakes
// workers that went to sleep between batches, and lets them go at its end
// whether they are polling or asleep.
#include "gpu/metal/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace rodozidi::test {
namespace {

using namespace mtl;
using namespace std::chrono_literals;

// Runs `count` indices and checks each ran once.
void expectEachIndexOnce(WorkerPool& pool, int count)
{
    std::vector<std::atomic<int>> runs(static_cast<size_t>(count));
    pool.parallelFor(count, [&](int i) { runs[static_cast<size_t>(i)].fetch_add(1); });
    for (int i = 0; i < count; ++i)
        ASSERT_EQ(runs[static_cast<size_t>(i)].load(), 1) << "index " << i << " of " << count;
}

TEST(WorkerPool, EveryIndexRunsOnceInBackToBackAndSpacedBatches)
{
    for (int threads : { 1, 2, 8 }) {
        SCOPED_TRACE(threads);
        WorkerPool pool(threads);
        for (int batch = 0; batch < 400; ++batch) {
            expectEachIndexOnce(pool, 1 + batch % 97);
            // Some batches come after the workers have gone to sleep.
            if (batch % 50 == 0)
                std::this_thread::sleep_for(2ms);
        }
    }
}

// Jobs that wait until every thread has joined the batch: a worker that
// slept through the publication would leave the caller waiting.
void expectAllThreadsJoinAfterASleep(int threads)
{
    WorkerPool pool(threads);
    const size_t all = static_cast<size_t>(threads);
    for (int round = 0; round < 20; ++round) {
        std::this_thread::sleep_for(1ms); // longer than the workers poll
        std::mutex mutex;
        std::set<std::thread::id> joined;
        std::atomic<bool> met { false };
        pool.parallelFor(threads, [&](int) {
            {
                std::lock_guard lock(mutex);
                joined.insert(std::this_thread::get_id());
            }
            const auto deadline = std::chrono::steady_clock::now() + 5s;
            while (std::chrono::steady_clock::now() < deadline) {
                {
                    std::lock_guard lock(mutex);
                    if (joined.size() >= all) break;
                }
                std::this_thread::yield();
            }
            std::lock_guard lock(mutex);
            if (joined.size() >= all) met = true;
        });
        ASSERT_TRUE(met) << "not every thread joined batch " << round;
    }
}

TEST(WorkerPool, SleepingWorkersWakeForTheNextBatch)
{
    for (int threads : { 2, 4 }) {
        SCOPED_TRACE(threads);
        expectAllThreadsJoinAfterASleep(threads);
    }
}

TEST(WorkerPool, SubmittersOnTwoThreadsTakeTurns)
{
    WorkerPool pool(4);
    auto submit = [&] {
        for (int batch = 0; batch < 200; ++batch) expectEachIndexOnce(pool, 5 + batch % 40);
    };
    std::thread other(submit);
    submit();
    other.join();
}

TEST(WorkerPool, EndsWithWorkersPollingOrAsleep)
{
    for (auto pause : { 0ms, 5ms }) {
        WorkerPool pool(8);
        expectEachIndexOnce(pool, 64);
        std::this_thread::sleep_for(pause);
    }
    SUCCEED();
}

} // namespace
} // namespace rodozidi::test
