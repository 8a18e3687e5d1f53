// Conversions between our geometry and colours and Qt's.
#pragma once

#include "platform/core/Color.h"
#include "platform/core/Geometry.h"

#include <QColor>
#include <QRectF>
#include <QString>
#include <QTransform>

#include <algorithm>
#include <string>

namespace rodozidi {

// Components outside [0, 1] are clamped, as the platform does.
inline QColor toQColor(const Color& c)
{
    const auto k = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
    return QColor::fromRgbF(k(c.r), k(c.g), k(c.b), k(c.a));
}
inline QPointF toQPointF(Point p) { return { p.x, p.y }; }
inline QRectF toQRectF(const Rect& r) { return { r.minX(), r.minY(), r.width(), r.height() }; }
inline QTransform toQTransform(const AffineTransform& m) { return { m.a, m.b, m.c, m.d, m.tx, m.ty }; }
inline QString toQString(const std::string& s) { return QString::fromStdString(s); }

} // namespace rodozidi
