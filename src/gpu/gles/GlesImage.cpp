/*
 * Finds an image in the bundle, decodes it with Qt and hands it over as tightly packed
 * premultiplied RGBA bytes, or as nullopt when the lookup or the decoding fails.
 */
#include "gpu/gles/GlesImage.h"

#include "platform/Bundle.h"

#include <QImage>
#include <QString>

#include <cstring>

namespace rodozidi {

std::optional<GlesImage> readBundleImage(const std::string& name)
{
    std::string path = Bundle::pathForResource(name, "");
    // A dot anywhere in the name rules out this second lookup.
    if (path.empty() && name.find('.') == std::string::npos)
        path = Bundle::pathForResource(name, "png");
    if (path.empty())
        return std::nullopt;
    QImage image(QString::fromStdString(path));
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return std::nullopt;
    image = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    GlesImage out;
    out.width = image.width();
    out.height = image.height();
    const size_t row = static_cast<size_t>(out.width) * 4;
    out.pixels.resize(row * static_cast<size_t>(out.height));
    // Copied row by row because QImage owns its own row stride.
    for (int y = 0; y < out.height; ++y)
        std::memcpy(out.pixels.data() + row * static_cast<size_t>(y), image.constScanLine(y), row);
    return out;
}

} // namespace rodozidi
