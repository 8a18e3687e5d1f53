/*
 * Paints a round thumb from a cached image, rendering it on first use for a given diameter, colour
 * and scale. drawThumb derives the scale from the painter, looks the image up under a lock, then
 * either copies it onto whole device pixels or lets Qt resample it.
 */
#include "platform/ThumbImage.h"

#include "platform/QtConvert.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <tuple>

namespace rodozidi {

namespace {

// Room around the disc for its shadow, in points.
constexpr double kMargin = 2;

QImage render(double diameter, const QColor& face, double scale)
{
    const double side = diameter + 2 * kMargin;
    // Rounded up so the margin is not cut: diameter 28 at scale 1.33 gives 32 * 1.33 = 42.56,
    // hence 43 pixels.
    const int px = static_cast<int>(std::ceil(side * scale));
    QImage image(px, px, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    p.setPen(Qt::NoPen);
    const QRectF disc(kMargin, kMargin, diameter, diameter);
    p.setBrush(QColor(0, 0, 0, 40)); // shadow, one point down
    p.drawEllipse(disc.translated(0, 1));
    p.setBrush(QColor(0, 0, 0, 50)); // rim
    p.drawEllipse(disc);
    p.setBrush(face);
    // Half a point smaller on each side, which leaves the rim visible as a thin ring.
    p.drawEllipse(disc.adjusted(0.5, 0.5, -0.5, -0.5));
    return image;
}

} // namespace

void drawThumb(QPainter& painter, const Rect& rect, const Color& face)
{
    const double diameter = std::min(rect.width(), rect.height());
    if (diameter <= 0)
        return;
    // Pixels per point where this is drawn; the cache keeps that resolution.
    const QTransform& m = painter.worldTransform();
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1;
    // The determinant is an area factor, so its root is the length factor: doubling both axes
    // gives 4, then 2. The absolute value covers mirrored painters.
    const double pixelScale = std::sqrt(std::abs(m.determinant())) * ratio;
    const double scale = std::clamp(std::round(pixelScale * 100) / 100, 0.25, 8.0);
    const QColor color = toQColor(face);
    using Key = std::tuple<long, QRgb, long>;
    static std::mutex mutex;
    static std::map<Key, QImage> cache;
    QImage image;
    {
        std::lock_guard lock(mutex);
        // Whole numbers make the key compare exactly; sizes that round to the same 1/64 point
        // share an image.
        const Key key { std::lround(diameter * 64), color.rgba(), std::lround(scale * 100) };
        auto it = cache.find(key);
        if (it == cache.end()) {
            if (cache.size() > 64)
                cache.clear(); // a few colours and scales in practice; never grow without end
            it = cache.emplace(key, render(diameter, color, scale)).first;
        }
        // A QImage copy shares its pixels, so this is cheap and stays valid after the lock is
        // gone, even if the cache is cleared.
        image = it->second;
    }
    const double side = image.width() / scale;
    const QRectF target(rect.midX() - side / 2, rect.midY() - side / 2, side, side);
    // Rotated, unevenly scaled or mirrored painters cannot take the direct copy and use the
    // resampling draw below.
    if (m.type() <= QTransform::TxScale && std::abs(m.m11() - m.m22()) < 1e-9 && m.m11() > 0) {
        // Pixel for pixel on whole device pixels: Qt copies instead of resampling.
        const QPointF corner = m.map(target.topLeft()) * ratio;
        const QPointF snapped(std::round(corner.x()), std::round(corner.y()));
        painter.save();
        painter.resetTransform();
        painter.drawImage(QRectF(snapped / ratio, QSizeF(image.width(), image.height()) / ratio), image);
        painter.restore();
        return;
    }
    painter.drawImage(target, image);
}

} // namespace rodozidi
