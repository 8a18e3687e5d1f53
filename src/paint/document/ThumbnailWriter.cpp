#include "paint/document/ThumbnailWriter.h"

#include "paint/document/ThumbnailCodec.h"
#include "platform/core/DispatchQueue.h"

#include <cstdint>

#if defined(__linux__)
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace rodozidi {

namespace {

#if defined(__linux__)
// The kernel's sched_attr (sched_setattr has no wrapper in older C libraries).
struct SchedAttr {
    std::uint32_t size;
    std::uint32_t policy;
    std::uint64_t flags;
    std::int32_t nice;
    std::uint32_t priority;
    // For a normal thread since Linux 6.12: the time slice it asks for.
    std::uint64_t runtime;
    std::uint64_t deadline;
    std::uint64_t period;
};
#endif

// On two cores the encoder would take one from the next stroke's first
// frames; it yields to them instead (the nice value is per thread on Linux).
// The lowest share alone is not enough: each turn it gets lasts a whole
// default slice (about 3 ms), long enough to hold up a raster worker that a
// frame or the next stroke's backup waits for; so its turns are made as
// short as the kernel allows. It is not made an idle-class thread: whoever
// waits for the file (going to the background, quitting) would then wait for
// as long as the machine stays busy.
void yieldToFrames()
{
#if defined(__linux__)
    SchedAttr attr {};
    attr.size = sizeof attr;
    attr.policy = SCHED_OTHER;
    attr.nice = 19;
    attr.runtime = 100'000;
    // Kernels before 6.12 refuse no field here; they only ignore the slice.
    if (syscall(SYS_sched_setattr, 0, &attr, 0) != 0)
        setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 19);
#endif
}

} // namespace

ThumbnailWriter::ThumbnailWriter(Store store)
    : m_store(std::move(store))
    , m_queue(DispatchQueue::createSerial("rodozidi.thumbnail"))
{
    m_queue->async(yieldToFrames);
}

ThumbnailWriter::~ThumbnailWriter() { finish(); }

void ThumbnailWriter::submit(std::uint64_t number, QImage picture)
{
    bool queued = false;
    {
        std::lock_guard lock(m_mutex);
        // A job is already queued for the slot: it will take this newer picture.
        queued = m_pending.has_value();
        m_pending = Pending { number, std::move(picture) };
    }
    if (!queued)
        m_queue->async([this] { encodeNewest(); });
}

void ThumbnailWriter::finish() { m_queue->waitUntilIdle(); }

void ThumbnailWriter::encodeNewest()
{
    std::optional<Pending> job;
    {
        std::lock_guard lock(m_mutex);
        job.swap(m_pending);
    }
    if (!job)
        return;
    m_store(job->number, thumbnailPngData(job->picture));
}

} // namespace rodozidi
