/*
 * Converts pictures to PNG bytes or Base64 text and decodes PNG bytes under limits on size, pixels
 * and time. Decoding has two routes that meet in decodePngNow(): the plain functions run it on a
 * worker through runWithin() and give up waiting after the budget's time, while the scaled ones
 * run it on the calling thread and rely on the caller's keepGoing to stop it. File variants first
 * load the bytes through readPictureFile(). Failures come back as a null image, with the reason in
 * why if the caller passed one.
 */
#include "paint/document/ThumbnailCodec.h"

#include "paint/document/AtomicFile.h"
#include "paint/document/Base64.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace rodozidi {

namespace {

// The outcome of one decoding: an image with an empty why, or a null image with the reason.
struct Decoded {
    QImage image;
    std::string why;
};

constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);

// A buffer whose reads stop when the caller no longer wants the picture:
// the decoder pulls its bytes as it goes, so a stop takes effect within one
// chunk of the file.
class WatchedBuffer final : public QBuffer {
public:
    // Keeps a reference to keepGoing, not a copy, so the function must outlive the buffer.
    WatchedBuffer(QByteArray* data, const std::function<bool()>& keepGoing)
        : QBuffer(data)
        , m_keepGoing(keepGoing)
    {
    }
    bool stopped() const { return m_stopped; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        // An empty function means nobody wants to stop. The -1 looks like a read error to the
        // decoder, so m_stopped records that the failure was asked for.
        if (m_keepGoing && !m_keepGoing()) {
            m_stopped = true;
            return -1;
        }
        return QBuffer::readData(data, maxSize);
    }

private:
    const std::function<bool()>& m_keepGoing;
    bool m_stopped { false };
};

// Whether Qt's PNG reader must decode the whole bitmap before it scales:
// it scales row by row only 8-bit truecolour pictures (with or without
// alpha) that are not interlaced; grey, palette, 16-bit and interlaced ones
// it decodes whole. The fields are in the header chunk after the signature.
bool decodedWhole(std::string_view bytes)
{
    // Eight bytes each for the signature, the chunk's length and type, and the width and height
    // put the bit depth at 24, the colour type at 25 and the interlace flag at 28.
    constexpr std::size_t kDepthAt = 8 + 8 + 8, kColourAt = kDepthAt + 1, kInterlaceAt = kDepthAt + 4;
    // Too short to tell, so the costlier case is assumed.
    if (bytes.size() <= kInterlaceAt)
        return true;
    const auto depth = static_cast<unsigned char>(bytes[kDepthAt]);
    const auto colour = static_cast<unsigned char>(bytes[kColourAt]);
    return depth != 8 || (colour != 2 && colour != 6) || bytes[kInterlaceAt] != 0;
}

Decoded decodePngNow(std::string_view bytes, const PictureBudget& budget,
                     const std::function<QSize(QSize)>& fit = {}, const std::function<bool()>& keepGoing = {})
{
    Decoded out;
    if (!bytes.starts_with(kSignature)) {
        out.why = "not a PNG picture";
        return out;
    }
    // Wraps the bytes without copying them, so they must stay alive until the decoding is over.
    QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    WatchedBuffer buffer(&data, keepGoing);
    buffer.open(QIODevice::ReadOnly);
    // The format is named: no other decoder ever sees the bytes.
    QImageReader reader(&buffer, "png");
    reader.setAllocationLimit(budget.allocationLimitMB);
    // The size comes from the header, so an oversized picture is refused before its bitmap is
    // decoded.
    const QSize size = reader.size();
    // Only the product is limited, not each side: 10000 x 6000 passes the default budget of
    // 67108864 pixels. Widening before multiplying avoids int overflow, as with 50000 x 50000.
    if (!size.isValid() || static_cast<long long>(size.width()) * size.height() > budget.maxPixels) {
        out.why = size.isValid() ? "picture of " + std::to_string(size.width()) + " x " + std::to_string(size.height())
                + " pixels is larger than allowed"
                                 : "the PNG header does not read";
        return out;
    }
    if (fit) {
        const QSize wanted = fit(size);
        // An invalid or unchanged size from fit means decoding at full size, where only the
        // budget's pixel limit applies.
        if (wanted.isValid() && wanted != size) {
            // A grey picture of 3000 x 2000 has 6000000 pixels, more than the 4194304 allowed
            // here, and is refused; an 8-bit truecolour one that is not interlaced goes on to be
            // scaled.
            if (decodedWhole(bytes) && static_cast<long long>(size.width()) * size.height() > kWholeDecodePixels) {
                out.why = "a picture of " + std::to_string(size.width()) + " x " + std::to_string(size.height())
                    + " pixels in this form is too large to show small";
                return out;
            }
            reader.setScaledSize(wanted);
        }
    }
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        // A stop also surfaces as a failed read, so the buffer is asked first to tell it from
        // damaged data.
        out.why = buffer.stopped() ? "the picture took longer than allowed to decode"
                                   : "the PNG does not decode: " + reader.errorString().toStdString();
        return out;
    }
    out.image = std::move(image);
    return out;
}

} // namespace

// After a timeout the thread keeps running detached, so work must own, or share ownership of, all
// it touches and must not refer to the caller's locals. It must not throw either, because an
// exception leaving a thread ends the program.
bool runWithin(int milliseconds, std::function<void()> work)
{
    struct Shared {
        std::mutex mutex;
        std::condition_variable done;
        bool finished { false };
    };
    // Shared ownership, because either the waiting caller or the worker may be the last to use the
    // state.
    auto shared = std::make_shared<Shared>();
    std::thread([shared, work = std::move(work)] {
        work();
        // The lock is taken only after the work is done; held during it, it would keep the waiting
        // caller from returning on time.
        std::lock_guard lock(shared->mutex);
        shared->finished = true;
        shared->done.notify_all();
    }).detach();
    std::unique_lock lock(shared->mutex);
    // The predicate covers work that finished before the wait began, as well as spurious wakeups.
    // A negative time counts as 0, which merely checks the flag.
    return shared->done.wait_for(lock, std::chrono::milliseconds(std::max(milliseconds, 0)),
                                 [&] { return shared->finished; });
}

namespace {

// Qt's PNG writer takes the compression level from the quality: -1 is zlib's
// default level, 70 is level 2.
std::string encodePng(const QImage& image, int quality)
{
    if (image.isNull())
        return {};
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG", quality))
        return {};
    return std::string(png.constData(), static_cast<std::size_t>(png.size()));
}

} // namespace

std::string pngData(const QImage& image) { return encodePng(image, -1); }

std::string thumbnailPngData(const QImage& image) { return encodePng(image, 70); }

std::string imageToNSString(const QImage& image)
{
    const std::string png = pngData(image);
    return png.empty() ? std::string {} : Base64::encodeLines(png);
}

QImage stringToUIImage(std::string_view text, const PictureBudget& budget)
{
    const std::string bytes = Base64::decode(text);
    if (bytes.empty())
        return {};
    return decodeUntrustedPng(bytes, budget);
}

QImage decodeUntrustedPng(std::string_view bytes, const PictureBudget& budget, std::string* why)
{
    // Checked before the copy below, so oversized input costs no second buffer.
    if (bytes.size() > budget.maxFileBytes) {
        if (why)
            *why = "picture of " + std::to_string(bytes.size()) + " bytes is larger than allowed";
        return {};
    }
    // The worker owns its copy and its result: it may outlive this call.
    auto input = std::make_shared<const std::string>(bytes);
    auto result = std::make_shared<Decoded>();
    const bool inTime = runWithin(budget.milliseconds, [input, result, budget] { *result = decodePngNow(*input, budget); });
    // The worker may still be writing to the result, so after a timeout it must not be touched,
    // not even for its reason.
    if (!inTime) {
        if (why)
            *why = "the picture took longer than allowed to decode";
        return {};
    }
    if (why)
        *why = result->why;
    // Moving out is fine here: the worker has finished with the result, and the mutex in
    // runWithin() makes its writes visible to this thread.
    return std::move(result->image);
}

namespace {

// The file's bytes within the budget; nothing (and why) otherwise.
std::optional<std::string> readPictureFile(const std::string& path, const PictureBudget& budget, std::string* why)
{
    // The limit goes into the read itself, so a file that is too large is reported by its status
    // instead of being handed on.
    AtomicFile::ReadResult file = AtomicFile::readRegular(path, budget.maxFileBytes);
    if (file.status != AtomicFile::ReadStatus::Read) {
        if (why)
            *why = file.status == AtomicFile::ReadStatus::NotRegular ? "not a regular file"
                : file.status == AtomicFile::ReadStatus::TooLarge    ? "larger than allowed"
                : file.status == AtomicFile::ReadStatus::Missing     ? "missing"
                                                                     : "unreadable";
        return std::nullopt;
    }
    return std::move(file.text);
}

} // namespace

QImage readUntrustedPng(const std::string& path, const PictureBudget& budget, std::string* why)
{
    const std::optional<std::string> bytes = readPictureFile(path, budget, why);
    return bytes ? decodeUntrustedPng(*bytes, budget, why) : QImage();
}

// Nothing is copied and no worker is started, so the caller's bytes are used directly and the
// budget's milliseconds have no effect; keepGoing is the only way to end a slow decoding.
QImage decodeUntrustedPngScaled(std::string_view bytes, const std::function<QSize(QSize)>& fit,
                                const std::function<bool()>& keepGoing, const PictureBudget& budget, std::string* why)
{
    if (bytes.size() > budget.maxFileBytes) {
        if (why)
            *why = "picture of " + std::to_string(bytes.size()) + " bytes is larger than allowed";
        return {};
    }
    Decoded result = decodePngNow(bytes, budget, fit, keepGoing);
    if (why)
        *why = result.why;
    return std::move(result.image);
}

// The file is loaded in full before keepGoing is first asked, so a stop takes effect only once
// decoding has begun.
QImage readUntrustedPngScaled(const std::string& path, const std::function<QSize(QSize)>& fit,
                              const std::function<bool()>& keepGoing, const PictureBudget& budget, std::string* why)
{
    const std::optional<std::string> bytes = readPictureFile(path, budget, why);
    return bytes ? decodeUntrustedPngScaled(*bytes, fit, keepGoing, budget, why) : QImage();
}

} // namespace rodozidi
