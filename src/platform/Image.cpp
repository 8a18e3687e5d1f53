/*
 * Keeps a picture either as decoded pixels or as a shared Pending record that holds a path and the
 * size from the file's header. Bundle lookups go through a cache and usually yield the pending
 * kind; drawing, cropping, scaling and encoding then reach the pixels through one accessor that
 * decodes on first use. Stored pixels keep their own layout, and the orientation tag is applied
 * only when the displayed picture or its point size is worked out. Failed loads come back as a
 * null Image instead of an exception.
 */
#include "platform/Image.h"

#include "platform/Bundle.h"
#include "platform/core/Log.h"
#include "platform/QtConvert.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <unordered_map>

namespace rodozidi {

namespace {
// Guards the map returned by cache(), which takes no lock itself, so callers lock first. It also
// covers the reads of cached entries while bundleNameOf walks them.
std::mutex gCacheMutex;
std::unordered_map<std::string, Image>& cache()
{
    static std::unordered_map<std::string, Image> images;
    return images;
}

} // namespace

// A scale of zero or less becomes 1, because size() divides by it.
Image::Image(QImage image, double scale, ImageOrientation orientation)
    : m_image(std::move(image))
    , m_scale(scale > 0 ? scale : 1)
    , m_orientation(orientation)
{
}

// Shared by every copy of a deferred Image, so one decode serves them all. The `decoded` flag lets
// sameSource look at the pixels without starting that decode.
struct Image::Pending {
    std::string path;
    QSize size;
    std::once_flag once;
    QImage image;
    std::atomic<bool> decoded { false };
};

// Reads only the header here. The result counts as non-null from now on, and pixelSize() answers
// from the stored size without touching the pixels.
Image Image::decodedLater(const std::string& path, double scale)
{
    QImageReader reader(QString::fromStdString(path));
    reader.setAutoTransform(true);
    // A picture turned by its metadata, or one whose size the header does not
    // give, is read now.
    const QSize size = reader.size();
    if (!size.isValid() || reader.transformation() != QImageIOHandler::TransformationNone)
        return fromFile(path, scale);
    Image image;
    image.m_scale = scale > 0 ? scale : 1;
    image.m_pending = std::make_shared<Pending>();
    image.m_pending->path = path;
    image.m_pending->size = size;
    return image;
}

const QImage& Image::pixels() const
{
    if (!m_pending)
        return m_image;
    Pending& pending = *m_pending;
    // Copies on several threads may arrive together: one decodes, the others wait for it. A failed
    // read is not tried again, so later calls get the same null picture. The returned reference
    // lives as long as some Image still holds the Pending.
    std::call_once(pending.once, [&pending] {
        QImageReader reader(QString::fromStdString(pending.path));
        reader.setAutoTransform(true);
        pending.image = reader.read();
        if (pending.image.isNull())
            logWarning("cannot read %s: %s\n", pending.path.c_str(), reader.errorString().toStdString().c_str());
        // Set last, with release order, so that a thread seeing true in sameSource also sees the
        // finished picture.
        pending.decoded.store(true, std::memory_order_release);
    });
    return pending.image;
}

QSize Image::pixelSize() const { return m_pending ? m_pending->size : m_image.size(); }

bool Image::sameSource(const Image& other) const
{
    // Two deferred images match only when they share one Pending; this needs no decoding, and a
    // different orientation tag on a copy makes no difference.
    if (m_pending && other.m_pending)
        return m_pending == other.m_pending;
    // Pixels taken from a picture not yet read cannot exist.
    const auto read = [](const Image& image) -> const QImage* {
        if (!image.m_pending)
            return &image.m_image;
        return image.m_pending->decoded.load(std::memory_order_acquire) ? &image.m_pending->image : nullptr;
    };
    const QImage *a = read(*this), *b = read(other);
    return a && b && a->cacheKey() == b->cacheKey();
}

Image Image::fromRGBA(const unsigned char* bytes, int width, int height, int bytesPerRow, double scale,
                      bool premultiplied)
{
    // Rows may be padded but not short: a width of 10 needs at least 40 bytes per row.
    if (!bytes || width <= 0 || height <= 0 || bytesPerRow < 4 * width)
        return {};
    const QImage view(bytes, width, height, bytesPerRow,
                      premultiplied ? QImage::Format_RGBA8888_Premultiplied : QImage::Format_RGBA8888);
    return Image(view.copy(), scale); // own the pixels
}

QImage Image::displayed() const
{
    if (isNull())
        return {};
    // Up is the stored picture; the others turn and/or mirror it for display.
    QTransform turn;
    bool mirror = false;
    switch (m_orientation) {
    case ImageOrientation::Up:
        return pixels();
    case ImageOrientation::Down:
        turn.rotate(180);
        break;
    case ImageOrientation::Left:
        turn.rotate(-90);
        break;
    case ImageOrientation::Right:
        turn.rotate(90);
        break;
    case ImageOrientation::UpMirrored:
        mirror = true;
        break;
    case ImageOrientation::DownMirrored:
        turn.rotate(180);
        mirror = true;
        break;
    case ImageOrientation::LeftMirrored:
        turn.rotate(-90);
        mirror = true;
        break;
    case ImageOrientation::RightMirrored:
        turn.rotate(90);
        mirror = true;
        break;
    }
    // The mirror comes before the turn, and for quarter turns the order changes the result. A 100
    // x 50 picture tagged Left comes out 50 x 100, which is why size() swaps its sides.
    QImage out = mirror ? pixels().mirrored(true, false) : pixels();
    return out.transformed(turn);
}

Image Image::named(const std::string& name)
{
    if (name.empty())
        return {};
    {
        // The lock is dropped before the bundle is searched and taken again to store the result,
        // so file work does not hold up other lookups.
        std::lock_guard lock(gCacheMutex);
        const auto it = cache().find(name);
        if (it != cache().end())
            return it->second;
    }
    std::string base = name, type = "png";
    const auto dot = name.rfind('.');
    // The last dot splits the name, so "a.b.png" gives "a.b" and "png". A dot in first place does
    // not count, and the whole name stays the base.
    if (dot != std::string::npos && dot > 0) {
        base = name.substr(0, dot);
        type = name.substr(dot + 1);
    }
    Image image;
    if (auto path = Bundle::pathForResource(base + "@2x", type); !path.empty())
        image = decodedLater(path, 2);
    if (image.isNull())
        if (auto path = Bundle::pathForResource(base, type); !path.empty())
            image = decodedLater(path, 1);
    if (image.isNull())
        Bundle::noteMissing(Bundle::Missing::Image, name); // logs it once
    std::lock_guard lock(gCacheMutex);
    // Null results are stored too, so a missing name is not searched for again until clearCache().
    // The key is the name as given: "Sli" and "Sli.png" are separate entries.
    cache()[name] = image;
    return image;
}

std::string Image::bundleNameOf(const Image& image)
{
    if (image.isNull())
        return {};
    std::lock_guard lock(gCacheMutex);
    for (const auto& [name, cached] : cache())
        if (!cached.isNull() && cached.sameSource(image))
            return name;
    return {};
}

void Image::clearCache()
{
    std::lock_guard lock(gCacheMutex);
    cache().clear();
}

Image Image::fromFile(const std::string& path, double scale)
{
    QImageReader reader(QString::fromStdString(path));
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull())
        return {};
    return Image(std::move(image), scale);
}

Image Image::fromData(const std::string& bytes, double scale)
{
    QImage image;
    if (!image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size())))
        return {};
    return Image(std::move(image), scale);
}

Image Image::fromColor(const Color& color)
{
    QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
    image.fill(toQColor(color));
    return Image(std::move(image), 1);
}

void Image::drawInRect(QPainter& painter, const Rect& rect) const
{
    if (isNull() || rect.isEmpty())
        return;
    // A one-pixel image looks the same however it is turned, so the fill can skip displayed() and
    // any smoothing at the edges.
    if (pixelSize() == QSize(1, 1)) {
        painter.fillRect(toQRectF(rect), pixels().pixelColor(0, 0));
        return;
    }
    painter.drawImage(toQRectF(rect), displayed());
}

Size Image::size() const
{
    if (isNull())
        return {};
    const bool turned = m_orientation == ImageOrientation::Left || m_orientation == ImageOrientation::Right
        || m_orientation == ImageOrientation::LeftMirrored || m_orientation == ImageOrientation::RightMirrored;
    // Pixels over scale: 40 x 20 pixels at scale 2 are 20 x 10 points, or 10 x 20 when tagged
    // Left.
    const double w = pixelSize().width() / m_scale, h = pixelSize().height() / m_scale;
    return turned ? Size { h, w } : Size { w, h };
}

std::optional<std::string> Image::pngData(const std::map<std::string, std::string>& text) const
{
    if (isNull())
        return std::nullopt;
    // The text is set on a local QImage, so this Image keeps its own. The orientation is already
    // applied to the pixels written.
    QImage image = displayed();
    for (const auto& [key, value] : text)
        image.setText(QString::fromStdString(key), QString::fromStdString(value));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image)) {
        logWarning("PNG encoding failed: %s\n", writer.errorString().toStdString().c_str());
        return std::nullopt;
    }
    return bytes.toStdString();
}

std::optional<std::string> Image::jpegData(double quality) const
{
    if (isNull())
        return std::nullopt;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    // Quality runs from 0 to 1 and is clamped first: 0.8 becomes 80, and 1.7 becomes 100.
    writer.setQuality(static_cast<int>(std::lround(std::clamp(quality, 0.0, 1.0) * 100)));
    // JPEG has no alpha: flatten onto white as the platform does for opaque output.
    QImage flat(displayed().size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    {
        QPainter painter(&flat);
        painter.drawImage(0, 0, displayed());
    }
    if (!writer.write(flat)) {
        logWarning("JPEG encoding failed: %s\n", writer.errorString().toStdString().c_str());
        return std::nullopt;
    }
    return bytes.toStdString();
}

std::map<std::string, std::string> Image::pngText(const std::string& bytes)
{
    std::map<std::string, std::string> result;
    QByteArray data = QByteArray::fromStdString(bytes);
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    if (!reader.canRead())
        return result;
    for (const QString& key : reader.textKeys())
        result[key.toStdString()] = reader.text(key).toStdString();
    return result;
}

Image Image::cropped(const Rect& pixels) const
{
    if (isNull())
        return {};
    // The rectangle is in stored pixels, not points, and ignores the orientation. The origin
    // rounds down and the size rounds up: x 1.5 with width 2.2 takes 3 columns from column 1.
    // Parts outside the picture are cut off, and nothing left gives a null image.
    const QRect wanted(static_cast<int>(std::floor(pixels.minX())), static_cast<int>(std::floor(pixels.minY())),
                       static_cast<int>(std::ceil(pixels.width())), static_cast<int>(std::ceil(pixels.height())));
    const QRect r = wanted.intersected(this->pixels().rect());
    if (r.isEmpty())
        return {};
    return Image(this->pixels().copy(r), m_scale, m_orientation);
}

Image Image::scaledTo(Size points, double scale) const
{
    if (isNull() || points.width <= 0 || points.height <= 0)
        return {};
    // Very small sizes still get one pixel: 0.2 points at scale 1 rounds to 0 and is raised to 1.
    const int w = std::max(1, static_cast<int>(std::lround(points.width * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(points.height * scale)));
    // The turn is already in the displayed pixels, so the result is tagged Up; passing the old tag
    // on would turn it twice.
    return Image(displayed().scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), scale);
}

} // namespace rodozidi
