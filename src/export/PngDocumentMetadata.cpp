/*
 * Encodes images as PNG with text entries and decodes received images under size limits.
 * imageFromGrab turns grabbed pixels into the QImage that addMetaDataFull can tag and encode. Both
 * decoders share readLimited; decodePng puts a signature test before it and picks out the
 * description after it. Failures come back as empty results, with a log line when encoding and a
 * reason in *why when decoding.
 */
#include "export/PngDocumentMetadata.h"

#include "platform/core/Log.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QImageWriter>

namespace rodozidi {

namespace {

constexpr const char* kNoDestination = "--------- Could not create image destination---------";
constexpr const char* kNoData = "-------- could not create data from image destination----------";

std::optional<QImage> readLimited(std::string_view bytes, const char* format, const PngDecodeLimits& limits,
                                  std::string* why)
{
    auto fail = [why](std::string reason) -> std::optional<QImage> {
        if (why)
            *why = std::move(reason);
        return std::nullopt;
    };
    if (bytes.empty())
        return fail("no bytes");
    // Refers to the caller's bytes without copying them, so they must stay in place until the read
    // below is done.
    const QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // Qt keeps this limit for all readers in the process, not per reader, and takes 0 as no limit.
    reader.setAllocationLimit(limits.allocationLimitMB);
    if (!reader.canRead())
        return fail("not an image this program reads");
    // Asked before decoding, so an oversized image is refused without spending memory on its
    // pixels. The product is formed in 64 bits, as 65536 x 65536 would overflow an int. With the
    // default limit 8192 x 8192 still passes and 8192 x 8193 does not.
    const QSize size = reader.size();
    if (size.isValid() && static_cast<long long>(size.width()) * size.height() > limits.maxPixels)
        return fail("image of " + std::to_string(size.width()) + " x " + std::to_string(size.height())
                    + " pixels is larger than allowed");
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return fail("image does not decode: " + reader.errorString().toStdString());
    // Catches images whose format gave no size beforehand.
    if (static_cast<long long>(image.width()) * image.height() > limits.maxPixels)
        return fail("decoded image is larger than allowed");
    return image;
}

} // namespace

QImage imageFromGrab(const RGBAImage& image)
{
    if (!image.valid())
        return {};
    // The QImage only wraps the vector's memory; copy() gives the result pixels of its own, so it
    // may outlive the grab.
    return QImage(image.pixels.data(), image.width, image.height, image.width * 4,
                  QImage::Format_RGBA8888_Premultiplied)
        .copy();
}

std::string addMetaDataFull(const QImage& image, const std::string& descriptor)
{
    if (image.isNull()) {
        logWarning("%s", kNoDestination);
        logWarning("%s", kNoData);
        return {};
    }
    // Qt shares the pixels until the first change, so the tags go onto this copy and the caller's
    // image keeps its own texts.
    QImage tagged = image;
    tagged.setText("Description", QString::fromStdString(descriptor));
    tagged.setText("Software", QString::fromLatin1(kPngSoftware));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(tagged) || png.isEmpty()) {
        logWarning("%s", kNoData);
        logWarning("PNG encoder: %s", writer.errorString().toUtf8().constData());
        return {};
    }
    return std::string(png.constData(), static_cast<std::size_t>(png.size()));
}

std::optional<DecodedPng> decodePng(std::string_view bytes, const PngDecodeLimits& limits, std::string* why)
{
    static constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
    // Empty bytes stop here too, and are reported as not being a PNG.
    if (!bytes.starts_with(kSignature)) {
        if (why)
            *why = "not a PNG image";
        return std::nullopt;
    }
    auto image = readLimited(bytes, "png", limits, why);
    if (!image)
        return std::nullopt;
    // The key list is consulted because text() alone cannot tell a missing entry from an empty
    // one: a missing one leaves description unset, an empty one gives "".
    DecodedPng out;
    out.image = std::move(*image);
    // Text chunks before and after the pixels both end up in the image's text.
    if (out.image.textKeys().contains(QStringLiteral("Description")))
        out.description = out.image.text(QStringLiteral("Description")).toStdString();
    return out;
}

QImage decodeImageLimited(std::string_view bytes, const PngDecodeLimits& limits, std::string* why)
{
    // With no format named, Qt detects it from the content. Every failure becomes a null image, so
    // only *why tells the reasons apart.
    return readLimited(bytes, nullptr, limits, why).value_or(QImage {});
}

} // namespace rodozidi
