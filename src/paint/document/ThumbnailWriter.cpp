#include "paint/document/ThumbnailWriter.h"

#include "paint/document/ThumbnailCodec.h"
#include "platform/core/DispatchQueue.h"

namespace rodozidi {

ThumbnailWriter::ThumbnailWriter(Store store)
    : m_store(std::move(store))
    , m_queue(DispatchQueue::createSerial("rodozidi.thumbnail"))
{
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
