/*
 * Paints a panel out of the pixels already drawn beneath it: drawRect copies that part of the
 * target picture, shrinks and blurs it, stretches it back into place and lays a translucent tint
 * over it. Only what is painted earlier can show through, so the order of drawing matters. When
 * the setting or the painter's target rules this out, the same area is filled with the tint at
 * full alpha.
 */
#include "platform/VisualEffectView.h"

#include "platform/GaussianBlur.h"
#include "platform/QtConvert.h"

#include <QPaintEngine>
#include <QPainter>

#include <cmath>
#include <cstdlib>
#include <optional>

namespace rodozidi {

namespace {
std::optional<bool> gReduceTransparency;
// The backdrop is blurred at this fraction of its size: as good, much cheaper.
constexpr double kReduction = 0.25;
}

VisualEffectView::VisualEffectView(BlurEffectStyle style, const Rect& frame)
    : View(frame)
    , m_style(style)
{
    opaque = false;
    userInteractionEnabled = false;
}

bool VisualEffectView::reduceTransparency()
{
    if (!gReduceTransparency) {
        const char* value = std::getenv("RODOZIDI_REDUCE_TRANSPARENCY");
        // Unset, empty and exactly "0" mean off; any other text, even "false", means on.
        gReduceTransparency = value && *value && std::string(value) != "0";
    }
    return *gReduceTransparency;
}

void VisualEffectView::setReduceTransparency(bool reduce)
{
    gReduceTransparency = reduce;
    markChangedFromOutside();
}

Color VisualEffectView::tint(BlurEffectStyle style)
{
    switch (style) {
    case BlurEffectStyle::Light:
        return Color::grey(0.97f, 0.6f);
    case BlurEffectStyle::ExtraLight:
        return Color::grey(0.97f, 0.8f);
    case BlurEffectStyle::Dark:
        break;
    }
    return Color::grey(0.11f, 0.7f);
}

Color VisualEffectView::solid(BlurEffectStyle style)
{
    Color c = tint(style);
    c.a = 1;
    return c;
}

void VisualEffectView::drawRect(QPainter& painter, const Rect& rect)
{
    const QRectF area = toQRectF(rect);
    QPaintEngine* engine = painter.paintEngine();
    QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    if (reduceTransparency() || !device || device->devType() != QInternal::Image) {
        painter.fillRect(area, toQColor(solid(m_style)));
        return;
    }
    // What has been drawn beneath us so far, in the device's pixels.
    const auto* backdrop = static_cast<const QImage*>(device);
    const QTransform toDevice = painter.deviceTransform();
    // Rounded outwards, so that partly covered edge pixels are blurred too, then cut to the
    // picture, since copy() would fill whatever lies outside it with transparent pixels.
    const QRect pixels = toDevice.mapRect(area).toAlignedRect().intersected(backdrop->rect());
    if (pixels.isEmpty())
        return;
    const QImage behind = backdrop->copy(pixels);
    // The determinant scales areas, its root lengths: at 2 pixels per point it is 4, so the blur
    // is 12 * 2 * 0.25 = 6 pixels of the reduced picture.
    const double pixelsPerPoint = std::sqrt(std::abs(toDevice.determinant()));
    const QSize small((std::max(1, static_cast<int>(pixels.width() * kReduction))),
                      std::max(1, static_cast<int>(pixels.height() * kReduction)));
    QImage blurred = gaussianBlur(behind.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
                                  kBlurRadius * pixelsPerPoint * kReduction, BlurEdges::Clamp);
    // Back in place, then the tint over it.
    const double ratio = device->devicePixelRatioF();
    painter.save();
    // The place is in the picture's own units, so the view's transform must be off here; restore()
    // brings it back for the tint, which is given in view coordinates.
    painter.setWorldTransform(QTransform());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF place(pixels.x() / ratio, pixels.y() / ratio, pixels.width() / ratio, pixels.height() / ratio);
    painter.drawImage(place, blurred);
    painter.restore();
    painter.fillRect(area, toQColor(tint(m_style)));
}

} // namespace rodozidi
