#include "paint/document/ThumbnailCodec.h"

#include "paint/document/Base64.h"

#include <QBuffer>

namespace rodozidi {

std::string pngData(const QImage& image)
{
    if (image.isNull())
        return {};
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return {};
    return std::string(png.constData(), static_cast<std::size_t>(png.size()));
}

std::string imageToNSString(const QImage& image)
{
    const std::string png = pngData(image);
    return png.empty() ? std::string {} : Base64::encodeLines(png);
}

QImage stringToUIImage(std::string_view text)
{
    const std::string bytes = Base64::decode(text);
    if (bytes.empty())
        return {};
    QImage image;
    image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    return image;
}

} // namespace rodozidi
