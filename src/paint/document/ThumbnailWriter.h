// Encodes thumbnails as PNG and hands the bytes on, on a worker thread, so a
// stroke end does not wait for the encoder. Pictures are numbered by the
// caller in the order they were taken; a picture still waiting when a newer
// one arrives is dropped unencoded, since only the newest is ever kept.
#pragma once

#include <QImage>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace rodozidi {

class DispatchQueue;

class ThumbnailWriter {
public:
    // Called on the worker with the picture's number and its PNG bytes
    // (empty when the picture could not be encoded).
    using Store = std::function<void(std::uint64_t number, const std::string& png)>;

    explicit ThumbnailWriter(Store store);
    // Finishes what was submitted.
    ~ThumbnailWriter();
    ThumbnailWriter(const ThumbnailWriter&) = delete;
    ThumbnailWriter& operator=(const ThumbnailWriter&) = delete;

    // Takes a detached picture (not sharing pixels with anything the caller
    // goes on changing).
    void submit(std::uint64_t number, QImage picture);
    // Blocks until every submitted picture is stored or dropped for a newer one.
    void finish();

private:
    struct Pending {
        std::uint64_t number;
        QImage picture;
    };
    void encodeNewest();

    Store m_store;
    std::mutex m_mutex;
    std::optional<Pending> m_pending;
    std::shared_ptr<DispatchQueue> m_queue;
};

} // namespace rodozidi
