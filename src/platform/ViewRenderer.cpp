#include "platform/ViewRenderer.h"

#include "platform/Image.h"
#include "platform/QtConvert.h"
#include "platform/View.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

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
        painter.drawImage(toQRectF(b), view.contents());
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
