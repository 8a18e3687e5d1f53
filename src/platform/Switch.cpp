#include "platform/Switch.h"

#include "platform/QtConvert.h"
#include "platform/Touch.h"

#include <QPainter>

namespace rodozidi {

Switch::Switch(const Rect& frame)
    : Control(Rect { frame.origin, Size { kWidth, kHeight } })
{
    opaque = false;
}

void Switch::setOn(bool on, bool)
{
    m_on = on;
    setNeedsDisplay();
}

void Switch::setOnTintColor(std::optional<Color> color)
{
    m_onTint = color;
    setNeedsDisplay();
}

void Switch::setThumbTintColor(std::optional<Color> color)
{
    m_thumbTint = color;
    setNeedsDisplay();
}

void Switch::endTracking(const Touch& touch, const Event&)
{
    if (!isInside(touch.locationInView(this)))
        return;
    m_on = !m_on;
    setNeedsDisplay();
    sendActionsForControlEvents(ControlEvent::ValueChanged);
}

void Switch::drawRect(QPainter& painter, const Rect& rect)
{
    const Rect track { rect.minX(), rect.midY() - kHeight / 2, kWidth, kHeight };
    const double r = kHeight / 2;
    painter.setPen(Qt::NoPen);
    if (m_on) {
        painter.setBrush(toQColor(m_onTint.value_or(Color { 0.3f, 0.85f, 0.39f, 1 })));
        painter.drawRoundedRect(toQRectF(track), r, r);
    } else {
        painter.setBrush(QColor(0, 0, 0, 0));
        painter.setPen(QPen(QColor(220, 220, 220), 1.5));
        painter.drawRoundedRect(toQRectF(track.insetBy(0.75, 0.75)), r - 0.75, r - 0.75);
        painter.setPen(Qt::NoPen);
    }
    const double d = kHeight - 4;
    const double x = m_on ? track.maxX() - 2 - d : track.minX() + 2;
    const Rect thumb { x, track.minY() + 2, d, d };
    painter.setBrush(QColor(0, 0, 0, 40));
    painter.drawEllipse(toQRectF(thumb.offsetBy(0, 1)));
    painter.setBrush(toQColor(m_thumbTint.value_or(Color::white())));
    painter.drawEllipse(toQRectF(thumb));
}

} // namespace rodozidi
