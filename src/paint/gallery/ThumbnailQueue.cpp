/*
 * Decodes gallery pictures one after another on a detached thread and hands them to the owner on
 * the main queue. want() replaces the waiting jobs and starts a worker if none runs; the worker
 * leaves when the list is empty or the queue is gone, and a later want() starts a new one. Both
 * sides meet in Shared, whose changing state is guarded by its mutex. Results pass through the
 * done list, emptied by a posted delivery or by finish(), and the delivery callback runs outside
 * the lock.
 */
#include "paint/gallery/ThumbnailQueue.h"

#include "paint/document/SlotStore.h"
#include "paint/document/ThumbnailCodec.h"
#include "platform/core/DispatchQueue.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace rodozidi {

namespace {

using SteadyClock = std::chrono::steady_clock;

double msSince(SteadyClock::time_point start)
{
    return std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count();
}

} // namespace

// What the main thread and the worker share; the worker keeps it alive
// after the queue has gone, and then delivers nothing.
struct ThumbnailQueue::Shared {
    struct Job {
        int slot;
        std::string path;
    };
    Fit fit;
    Delivery delivery;
    std::mutex mutex;
    std::condition_variable idle;
    std::deque<Job> jobs;
    // The slot being decoded, -1 when none.
    int current { -1 };
    bool working { false };
    bool cancelled { false };
    // The picture being decoded is no longer wanted.
    bool dropCurrent { false };
    // What slow pictures may still take beyond kFreeMs, milliseconds.
    double slowBudgetMs { kSlowBudgetMs };
    bool budgetSpentLogged { false };
    // Decoded and not yet delivered; the worker posts a delivery for each.
    std::vector<std::pair<int, QImage>> done;
    std::shared_ptr<bool> alive { std::make_shared<bool>(true) };
};

ThumbnailQueue::ThumbnailQueue(const SlotStore& slots, Fit fit, Delivery delivery)
    : m_shared(std::make_shared<Shared>())
{
    m_shared->fit = std::move(fit);
    m_shared->delivery = std::move(delivery);
    // Paths are looked up in want(), on the caller's thread, so the worker never touches the
    // store; the store must outlive the calls to want().
    m_paths = [&slots](int slot) { return slots.thumbnailPath(slot); };
}

ThumbnailQueue::~ThumbnailQueue()
{
    std::lock_guard lock(m_shared->mutex);
    m_shared->cancelled = true;
    m_shared->jobs.clear();
    *m_shared->alive = false;
}

void ThumbnailQueue::want(const std::vector<int>& slots)
{
    bool start = false;
    {
        std::lock_guard lock(m_shared->mutex);
        std::deque<Shared::Job> jobs;
        for (int slot : slots) {
            // The slot being decoded is skipped, since its picture comes anyway. After forget()
            // that picture is thrown away, so the same number has to be queued again.
            if (slot == m_shared->current && !m_shared->dropCurrent)
                continue;
            jobs.push_back({ slot, m_paths(slot) });
        }
        m_shared->jobs = std::move(jobs);
        // Decided under the lock the worker also holds when it clears working: either it still
        // sees the new jobs or a new worker starts, so no job is left lying.
        start = !m_shared->jobs.empty() && !m_shared->working;
        if (start)
            m_shared->working = true;
    }
    if (start)
        startWorker();
}

void ThumbnailQueue::forget()
{
    std::lock_guard lock(m_shared->mutex);
    m_shared->jobs.clear();
    m_shared->done.clear();
    // The decode itself runs on and its result is thrown away. With no decode running the flag
    // does nothing, as the worker clears it with each job it takes.
    m_shared->dropCurrent = true;
}

std::size_t ThumbnailQueue::waiting() const
{
    std::lock_guard lock(m_shared->mutex);
    return m_shared->jobs.size();
}

void ThumbnailQueue::startWorker()
{
    // Its own thread, let go: a decode that cannot be stopped at once must
    // not hold up the gallery's close or the program's end.
    std::thread([shared = m_shared] { work(shared); }).detach();
}

void ThumbnailQueue::work(const std::shared_ptr<Shared>& shared)
{
    for (;;) {
        Shared::Job job;
        double allowanceMs = 0;
        {
            std::unique_lock lock(shared->mutex);
            if (shared->cancelled || shared->jobs.empty()) {
                shared->working = false;
                shared->current = -1;
                shared->idle.notify_all();
                return;
            }
            job = std::move(shared->jobs.front());
            shared->jobs.pop_front();
            shared->current = job.slot;
            shared->dropCurrent = false;
            // With the full budget min(4000, 150 + 8000) gives 4000 ms; with 1000 ms left it is
            // 1150, with nothing left 150.
            allowanceMs = std::min<double>(kPictureMs, kFreeMs + shared->slowBudgetMs);
        }
        const auto started = SteadyClock::now();
        const std::function<bool()> keepGoing = [&] {
            if (msSince(started) > allowanceMs)
                return false;
            std::lock_guard lock(shared->mutex);
            return !shared->cancelled;
        };
        std::string why;
        QImage picture = readUntrustedPngScaled(job.path, shared->fit, keepGoing, {}, &why);
        const double took = msSince(started);
        {
            std::lock_guard lock(shared->mutex);
            // Only time beyond the free part is charged, also for a picture that is then dropped:
            // 1150 ms takes 1000 off the budget, 120 ms takes nothing.
            shared->slowBudgetMs = std::max(0.0, shared->slowBudgetMs - std::max(0.0, took - kFreeMs));
            if (shared->slowBudgetMs <= 0 && !shared->budgetSpentLogged) {
                shared->budgetSpentLogged = true;
                logWarning("The gallery's thumbnails took too long to decode; slow ones are not shown");
            }
            shared->current = -1;
            if (shared->cancelled || shared->dropCurrent)
                continue;
            if (picture.isNull() && why != "missing")
                logWarning("The thumbnail of gallery slot %d is not shown: %s", job.slot, why.c_str());
            shared->done.emplace_back(job.slot, std::move(picture));
        }
        std::weak_ptr<Shared> weak = shared;
        DispatchQueue::main().async([weak] {
            auto s = weak.lock();
            if (!s)
                return;
            std::vector<std::pair<int, QImage>> done;
            {
                std::lock_guard lock(s->mutex);
                if (!*s->alive)
                    return;
                // One delivery takes all that is ready, so those posted after it may find the list
                // empty. After the swap the callback runs without the lock and can call want() or
                // forget() itself.
                done.swap(s->done);
            }
            for (auto& [slot, picture] : done)
                s->delivery(slot, std::move(picture));
        });
    }
}

void ThumbnailQueue::finish()
{
    {
        std::unique_lock lock(m_shared->mutex);
        m_shared->idle.wait(lock, [&] { return !m_shared->working; });
    }
    std::vector<std::pair<int, QImage>> done;
    {
        std::lock_guard lock(m_shared->mutex);
        // Deliveries already posted to the main queue then find the list empty, so no picture is
        // handed over twice.
        done.swap(m_shared->done);
    }
    for (auto& [slot, picture] : done)
        m_shared->delivery(slot, std::move(picture));
}

} // namespace rodozidi
