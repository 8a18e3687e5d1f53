/*
 * Holds one boolean, flips it when a touch ends inside the control, and draws a track with a round
 * thumb at one end. The setters and the tap each ask for a redraw, and drawRect works out the
 * whole picture from m_on and the optional tints.
 */
#include "platform/Switch.h"

#include "platform/QtConvert.h"
#include "platform/ThumbImage.h"
#include "platform/Touch.h"

#include <QPainter>
#include <QPainterPath>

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
    // Flipped before the action goes out, so a handler that reads isOn() gets the new state.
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
        // The off track: a light ring, filled rather than stroked.
        QPainterPath ring;
        ring.addRoundedRect(toQRectF(track), r, r);
        // The path's default odd-even fill leaves this inner shape empty, giving a ring 1.5 thick.
        ring.addRoundedRect(toQRectF(track.insetBy(1.5, 1.5)), r - 1.5, r - 1.5);
        painter.fillPath(ring, QColor(220, 220, 220));
    }
    const double d = kHeight - 4;
    // The thumb is 27 across with a gap of 2: x is 22 from the track's left edge when on, 2 when
    // off.
    const double x = m_on ? track.maxX() - 2 - d : track.minX() + 2;
    drawThumb(painter, { x, track.minY() + 2, d, d }, m_thumbTint.value_or(Color::white()));
}

} // namespace rodozidi
