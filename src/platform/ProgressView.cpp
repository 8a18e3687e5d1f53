/*
 * Paints a flat two-colour bar. The setters store a value and ask for a redraw; drawing lays the
 * track over the whole rectangle, then the fill over it from the left edge.
 */
#include "platform/ProgressView.h"

#include "platform/QtConvert.h"

#include <QPainter>

#include <algorithm>

namespace rodozidi {

// A height of zero or less becomes kHeight, so a frame given only an origin and a width still
// shows a bar.
ProgressView::ProgressView(const Rect& frame)
    : View(Rect { frame.origin, Size { frame.width(), frame.height() > 0 ? frame.height() : kHeight } })
{
    userInteractionEnabled = false;
    opaque = false;
}

void ProgressView::setProgress(float progress, bool)
{
    m_progress = std::clamp(progress, 0.0f, 1.0f);
    setNeedsDisplay();
}

void ProgressView::setProgressTintColor(std::optional<Color> color)
{
    m_progressTint = color;
    setNeedsDisplay();
}

void ProgressView::setTrackTintColor(std::optional<Color> color)
{
    m_trackTint = color;
    setNeedsDisplay();
}

void ProgressView::drawRect(QPainter& painter, const Rect& rect)
{
    painter.fillRect(toQRectF(rect), toQColor(m_trackTint.value_or(Color { 0.71f, 0.71f, 0.71f, 1 })));
    // At progress 0.25 a bar 200 wide gets a fill 50 wide.
    painter.fillRect(QRectF(rect.minX(), rect.minY(), rect.width() * m_progress, rect.height()),
                     toQColor(m_progressTint.value_or(Color { 0, 0.478f, 1, 1 })));
}

} // namespace rodozidi
