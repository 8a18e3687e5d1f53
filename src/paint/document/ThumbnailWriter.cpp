#include "paint/document/ThumbnailWriter.h"

#include "paint/document/ThumbnailCodec.h"
#include "platform/core/DispatchQueue.h"

#if defined(__linux__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace rodozidi {

namespace {

// On two cores the encoder would take one from the next stroke's first
// frames; it yields to them instead (the nice value is per thread on Linux).
void yieldToFrames()
{
#if defined(__linux__)
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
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
    m_store(job->number, pngData(job->picture));
}

} // namespace rodozidi
