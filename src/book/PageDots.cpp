/*
 * Draws a centred row of dots and turns a finished tap into a page change. The end of a touch goes
 * through pageForTap, which measures against the same dotCenter positions that drawRect paints,
 * then through setCurrentPage, and last the value-changed action is sent.
 */
#include "book/PageDots.h"

#include "platform/Touch.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace rodozidi {

PageDots::PageDots(const Rect& frame) : Control(frame) { opaque = false; }

void PageDots::setCurrentPage(int page)
{
    // With no pages the upper bound would be -1, below the lower one, which std::clamp does not
    // allow; max keeps it at 0.
    m_current = std::clamp(page, 0, std::max(0, numberOfPages - 1));
    setNeedsDisplay();
}

Point PageDots::dotCenter(int page) const
{
    // Three dots span 28, so the first stands 14 left of the middle.
    const double width = (numberOfPages - 1) * kSpacing;
    return { bounds().width() / 2 - width / 2 + page * kSpacing, bounds().height() / 2 };
}

void PageDots::drawRect(QPainter& painter, const Rect&)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < numberOfPages; ++i) {
        painter.setBrush(i == m_current ? QColor(255, 255, 255) : QColor(255, 255, 255, 90));
        const Point c = dotCenter(i);
        painter.drawEllipse(QPointF(c.x, c.y), kDiameter / 2, kDiameter / 2);
    }
}

int PageDots::pageForTap(double x) const
{
    // Each dot owns the half spacing on either side of it.
    const int nearest = static_cast<int>(std::lround((x - dotCenter(0).x) / kSpacing));
    if (nearest >= 0 && nearest < numberOfPages)
        return nearest;
    // Can give -1 or numberOfPages when the current dot is at an end; endTracking drops both.
    return x < dotCenter(m_current).x ? m_current - 1 : m_current + 1;
}

void PageDots::endTracking(const Touch& touch, const Event& event)
{
    Control::endTracking(touch, event);
    if (!isInside(touch.locationInView(this)))
        return;
    const int next = pageForTap(touch.locationInView(this).x);
    if (next < 0 || next >= numberOfPages || next == m_current)
        return;
    setCurrentPage(next);
    sendActionsForControlEvents(ControlEvent::ValueChanged);
}

} // namespace rodozidi
