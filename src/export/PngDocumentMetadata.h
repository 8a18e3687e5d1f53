// PNG bytes of an exported image with the text entries "Description" (the
// symmetry descriptor) and "Software"; and the reading side for received
// PNGs, decoded with a bound on what the decoder may allocate.
#pragma once

#include "gpu/RGBAImage.h"

#include <QImage>

#include <optional>
#include <string>
#include <string_view>

namespace rodozidi {

// The program's name as a person sees it; peers read only "Description".
inline constexpr const char* kPngSoftware = "rodozidi";

// A grabbed image (premultiplied RGBA, top row first) as a QImage; null for
// an invalid one.
QImage imageFromGrab(const RGBAImage& image);

// The image encoded as PNG with exactly one "Description" = descriptor and
// one "Software" entry; other text entries of the image stay. Empty when
// there is no image or the encoder fails (both logged): callers never offer
// empty bytes.
std::string addMetaDataFull(const QImage& image, const std::string& descriptor);

struct PngDecodeLimits {
    // Pixels of the decoded image, and megabytes the decoder may allocate.
    long long maxPixels { 8192LL * 8192LL };
    int allocationLimitMB { 300 };
};

struct DecodedPng {
    QImage image;
    // Absent when the image carries no "Description" entry.
    std::optional<std::string> description;
};

// Decodes PNG bytes (nothing for another format, a damaged file or an image
// beyond the limits; the reason goes to *why).
std::optional<DecodedPng> decodePng(std::string_view bytes, const PngDecodeLimits& limits = {},
                                    std::string* why = nullptr);
// Any image format Qt reads, under the same limits (the exchange thumbnail).
QImage decodeImageLimited(std::string_view bytes, const PngDecodeLimits& limits = {}, std::string* why = nullptr);

} // namespace rodozidi
