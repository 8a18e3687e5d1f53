#include "platform/ViewRenderer.h"

#include "platform/Image.h"
#include "platform/QtConvert.h"
#include "platform/View.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace rodozidi {

namespace {

QPainterPath boundsPath(const Rect& b, double radius)
{
    QPainterPath path;
    const double r = std::min({ radius, b.width() / 2, b.height() / 2 });
    if (r > 0)
        path.addRoundedRect(toQRectF(b), r, r);
    else
        path.addRect(toQRectF(b));
    return path;
}

// Bilinear weights of one axis: for each device pixel the first source
// pixel and the second one's weight in 256ths, sampling at pixel centres.
struct Taps {
    std::vector<int> first, second;
    std::vector<uint32_t> weight;
    Taps(int source, int device)
        : first(static_cast<size_t>(device))
        , second(static_cast<size_t>(device))
        , weight(static_cast<size_t>(device))
    {
        for (int i = 0; i < device; ++i) {
            const double at = std::max(0.0, (i + 0.5) * source / device - 0.5);
            const int a = std::min(static_cast<int>(at), source - 1);
            first[static_cast<size_t>(i)] = a;
            second[static_cast<size_t>(i)] = std::min(a + 1, source - 1);
            weight[static_cast<size_t>(i)] = static_cast<uint32_t>(std::lround((at - a) * 256));
        }
    }
};

// Two premultiplied pixels mixed, w of 256 parts of b: two channels at a time.
inline uint32_t mix(uint32_t a, uint32_t b, uint32_t w)
{
    const uint32_t v = 256 - w;
    const uint32_t rb = (((a & 0xff00ffu) * v + (b & 0xff00ffu) * w) >> 8) & 0xff00ffu;
    const uint32_t ag = (((a >> 8) & 0xff00ffu) * v + ((b >> 8) & 0xff00ffu) * w) & 0xff00ff00u;
    return rb | ag;
}

// The part `area` of `out` (device pixels) from premultiplied RGBA bytes,
// written as ARGB32, whatever was scaled before: each pixel on its own.
void scaleArea(const QImage& source, QImage& out, const QRect& area, const Taps& xs, const Taps& ys)
{
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto* r0 = reinterpret_cast<const uint32_t*>(source.constScanLine(ys.first[static_cast<size_t>(y)]));
        const auto* r1 = reinterpret_cast<const uint32_t*>(source.constScanLine(ys.second[static_cast<size_t>(y)]));
        const uint32_t wy = ys.weight[static_cast<size_t>(y)];
        auto* line = reinterpret_cast<uint32_t*>(out.scanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            const size_t a = static_cast<size_t>(xs.first[static_cast<size_t>(x)]);
            const size_t c = static_cast<size_t>(xs.second[static_cast<size_t>(x)]);
            const uint32_t wx = xs.weight[static_cast<size_t>(x)];
            // Bytes R, G, B, A read as one number: R lowest; ARGB32 wants B lowest.
            const uint32_t p = mix(mix(r0[a], r0[c], wx), mix(r1[a], r1[c], wx), wy);
            line[x] = (p & 0xff00ff00u) | ((p & 0xffu) << 16) | ((p >> 16) & 0xffu);
        }
    }
}

// The view's scaled copy brought up to date for `size` device pixels over
// the bounds b: all of it when new, else the parts that changed since.
const QImage& scaledContents(const View& view, QSize size, const Rect& b, double ratio)
{
    View::ScaledContents& kept = view.scaledContents();
    QImage contents = view.contents();
    if (contents.format() != QImage::Format_RGBA8888_Premultiplied)
        contents = contents.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    const QRect all(QPoint(0, 0), size);
    // Overlapping parts are scaled once.
    QRegion areas;
    if (kept.whole || kept.image.size() != size || kept.source != view.contents().constBits()
        || kept.sourceSize != contents.size()) {
        if (kept.image.size() != size)
            kept.image = QImage(size, QImage::Format_ARGB32_Premultiplied);
        areas = all;
    } else {
        // The parts reach a source pixel beyond what changed already (see
        // View::setContents), which covers every device pixel that reads
        // a changed one; a pixel more for the rounding.
        const double toDevice = size.width() / b.width(), toDeviceY = size.height() / b.height();
        for (const Rect& r : kept.changed) {
            const double x0 = (r.minX() - b.minX()) * toDevice - 1, x1 = (r.maxX() - b.minX()) * toDevice + 1;
            const double y0 = (r.minY() - b.minY()) * toDeviceY - 1, y1 = (r.maxY() - b.minY()) * toDeviceY + 1;
            const QRect area = QRectF(QPointF(x0, y0), QPointF(x1, y1)).toAlignedRect().intersected(all);
            areas += area;
        }
    }
    if (!areas.isEmpty()) {
        const Taps xs(contents.width(), size.width()), ys(contents.height(), size.height());
        for (const QRect& area : areas)
            scaleArea(contents, kept.image, area, xs, ys);
    }
    kept.whole = false;
    kept.changed.clear();
    kept.source = view.contents().constBits();
    kept.sourceSize = contents.size();
    if (kept.image.devicePixelRatio() != ratio)
        kept.image.setDevicePixelRatio(ratio);
    return kept.image;
}

void drawContents(QPainter& painter, View& view, const Rect& b)
{
    const QImage& contents = view.contents();
    const QTransform device = painter.deviceTransform();
    if (view.keepsScaledContents && device.type() <= QTransform::TxScale && device.m11() > 0 && device.m22() > 0) {
        const QRectF target = device.mapRect(toQRectF(b));
        const QRect pixels(qRound(target.x()), qRound(target.y()), qRound(target.width()), qRound(target.height()));
        if (!pixels.isEmpty() && pixels.size() != contents.size()) {
            // Scaled once where it changed, then copied unscaled.
            QPaintDevice* paintDevice = painter.device();
            const double ratio = paintDevice ? paintDevice->devicePixelRatioF() : 1;
            const QImage& scaled = scaledContents(view, pixels.size(), b, ratio);
            painter.save();
            painter.setWorldTransform(QTransform());
            painter.drawImage(QPointF(pixels.x() / ratio, pixels.y() / ratio), scaled);
            painter.restore();
            return;
        }
    }
    painter.drawImage(toQRectF(b), contents);
}

void drawContent(QPainter& painter, View& view, double opacity)
{
    const Rect b = view.presentedBounds();
    painter.setOpacity(opacity);
    const QPainterPath shape = boundsPath(b, view.cornerRadius());
    if (auto background = view.presentedBackgroundColor(); background && background->a > 0)
        painter.fillPath(shape, toQColor(*background));
    if (view.clipsToBounds())
        painter.setClipPath(shape, Qt::IntersectClip);
    if (!view.contents().isNull())
        drawContents(painter, view, b);
    painter.save();
    view.drawRect(painter, b);
    painter.restore();
    view.clearNeedsDisplay();
    const auto subviews = view.subviews();
    for (const auto& sub : subviews)
        renderView(painter, *sub, opacity);
    painter.setOpacity(opacity);
    painter.save();
    view.drawAboveSubviews(painter, b);
    painter.restore();
    if (view.borderWidth() > 0) {
        // The border is a ring inside the bounds; filled, which is much
        // cheaper for the raster engine than stroking.
        const double w = std::min({ view.borderWidth(), b.width() / 2, b.height() / 2 });
        QPainterPath ring = shape;
        ring.addPath(boundsPath(b.insetBy(w, w), std::max(0.0, view.cornerRadius() - w)));
        ring.setFillRule(Qt::OddEvenFill);
        painter.fillPath(ring, toQColor(view.borderColor()));
    }
}

// What a view draws on, in its own coordinates: its bounds and, unless it
// clips, whatever its subviews draw beyond them.
QRectF coveredArea(const View& view)
{
    QRectF area = toQRectF(view.presentedBounds());
    if (view.clipsToBounds())
        return area;
    for (const auto& sub : view.subviews()) {
        if (sub->isHidden() || sub->presentedAlpha() <= 0)
            continue;
        const AffineTransform place = sub->presentedTransformToSuperview();
        if (place.determinant() != 0)
            area |= toQTransform(place).mapRect(coveredArea(*sub));
    }
    return area;
}

} // namespace

void renderView(QPainter& painter, View& view, double opacity)
{
    if (view.isHidden())
        return;
    const double alpha = view.presentedAlpha();
    if (alpha <= 0 || opacity <= 0)
        return;
    const AffineTransform place = view.presentedTransformToSuperview();
    if (place.determinant() == 0)
        return;
    painter.save();
    painter.setTransform(toQTransform(place), true);
    if (alpha >= 1 || view.subviews().empty()) {
        drawContent(painter, view, opacity * alpha);
        painter.restore();
        return;
    }
    // A translucent view with subviews fades as one picture, so its
    // overlapping children do not show through each other.
    QPaintDevice* device = painter.device();
    const double ratio = device ? device->devicePixelRatioF() : 1;
    // The layer covers what the view draws on the device, no more (images count in pixels).
    const double toLogical = device && device->devType() == QInternal::Image ? 1 / ratio : 1;
    const QRect visible = device ? QRectF(0, 0, device->width() * toLogical, device->height() * toLogical).toAlignedRect()
                                 : QRect();
    const QRect area
        = painter.worldTransform().mapRect(coveredArea(view)).toAlignedRect().intersected(visible);
    if (area.isEmpty()) {
        painter.restore();
        return;
    }
    QImage layer(area.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(ratio);
    layer.fill(Qt::transparent);
    {
        QPainter inner(&layer);
        inner.setRenderHints(painter.renderHints());
        inner.setTransform(painter.worldTransform() * QTransform::fromTranslate(-area.x(), -area.y()));
        drawContent(inner, view, 1);
    }
    painter.resetTransform();
    painter.setOpacity(opacity * alpha);
    painter.drawImage(area.topLeft(), layer);
    painter.restore();
}

Image snapshotView(View& view, double scale)
{
    return Image(renderToImage(view, scale), scale);
}

QImage renderToImage(View& view, double scale)
{
    view.layoutIfNeeded();
    const Rect b = view.presentedBounds();
    const int w = std::max(1, static_cast<int>(std::ceil(b.width() * scale)));
    const int h = std::max(1, static_cast<int>(std::ceil(b.height() * scale)));
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(scale, scale);
    painter.translate(-b.minX(), -b.minY());
    drawContent(painter, view, 1);
    painter.end();
    return image;
}

} // namespace rodozidi
