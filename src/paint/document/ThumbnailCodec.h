// Thumbnails as text for the exchange file: the PNG encoding in Base64,
// 64-character lines separated by CR LF, and back. Pictures from outside
// (received texts, files in the documents folder) are untrusted: they are
// read only as PNG, the exchange format's one picture format, from regular
// files, within a size and time budget, and off the calling thread.
#pragma once

#include <QImage>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace rodozidi {

// What one untrusted picture may cost.
struct PictureBudget {
    std::size_t maxFileBytes { std::size_t { 32 } << 20 };
    long long maxPixels { 8192LL * 8192LL };
    int allocationLimitMB { 300 };
    // A decoder that has not answered by then is left behind and its result dropped.
    int milliseconds { 4000 };
};

// Empty for a null image.
std::string imageToNSString(const QImage& image);
// Null when the text does not decode to a PNG within the budget.
QImage stringToUIImage(std::string_view text, const PictureBudget& budget = {});

// PNG bytes of an image (empty for a null image).
std::string pngData(const QImage& image);
// The same, compressed less: the document's thumbnail file is written after
// every pause in the drawing, and for a 512 x 384 thumbnail the default level
// costs about 2.5 times the CPU for a file about a third smaller. The pixels
// read back the same.
std::string thumbnailPngData(const QImage& image);

// PNG bytes decoded on a worker thread within the budget; null (and `why`
// says so) for another format, a damaged or too large picture, or one whose
// decoding takes longer than the budget allows.
QImage decodeUntrustedPng(std::string_view bytes, const PictureBudget& budget = {}, std::string* why = nullptr);
// The same for a file: only a regular file is opened, without blocking on a
// pipe or device, and only up to the budget's size.
QImage readUntrustedPng(const std::string& path, const PictureBudget& budget = {}, std::string* why = nullptr);

// A picture decoded on the calling thread (a worker's) straight to the pixel
// size `fit` gives for its size, so a large picture never needs its whole
// bitmap; one that Qt decodes whole before it scales (grey, palette, 16-bit
// or interlaced) is refused above kWholeDecodePixels. `keepGoing` is asked as the bytes are read: false
// stops the decoding (null, `why` says so). Within the budget's bytes and pixels.
inline constexpr long long kWholeDecodePixels = 2048LL * 2048LL;
QImage decodeUntrustedPngScaled(std::string_view bytes, const std::function<QSize(QSize)>& fit,
                                const std::function<bool()>& keepGoing, const PictureBudget& budget = {},
                                std::string* why = nullptr);
// The same for a file, read as readUntrustedPng reads it.
QImage readUntrustedPngScaled(const std::string& path, const std::function<QSize(QSize)>& fit,
                              const std::function<bool()>& keepGoing, const PictureBudget& budget = {},
                              std::string* why = nullptr);

// Runs `work` on a worker thread and waits for it at most `milliseconds`;
// false when it did not finish in time (it then finishes unobserved).
bool runWithin(int milliseconds, std::function<void()> work);

} // namespace rodozidi
