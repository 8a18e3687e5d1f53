/*
 * Keeps a list of segments and draws them as equally wide cells inside one rounded outline. When
 * tracking begins, segmentAt turns the touch into an index held in m_touched; when it ends, the
 * segment under the finger is compared with that index before m_selected changes and the action is
 * sent. Drawing reads both indices, so the code that changes them also asks for a redraw.
 */
#include "platform/SegmentedControl.h"

#include "platform/QtConvert.h"
#include "platform/TextDrawing.h"
#include "platform/Touch.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace rodozidi {

SegmentedControl::SegmentedControl(const std::vector<std::string>& titles, const Rect& frame)
    : Control(frame)
{
    opaque = false;
    for (const auto& title : titles)
        m_segments.push_back({ title, {}, true });
}

void SegmentedControl::insertSegment(const std::string& title, int index)
{
    index = std::clamp(index, 0, numberOfSegments());
    m_segments.insert(m_segments.begin() + index, Segment { title, {}, true });
    // The selection stays with its segment, not its number: with segment 1 selected, an insert at
    // 0 makes it 2. kNoSegment is -1 and index is at least 0 here, so an empty selection stays
    // empty.
    if (m_selected >= index)
        ++m_selected;
    setNeedsDisplay();
}

void SegmentedControl::removeAllSegments()
{
    m_segments.clear();
    m_selected = kNoSegment;
    setNeedsDisplay();
}

void SegmentedControl::setTitle(const std::string& title, int segment)
{
    if (segment >= 0 && segment < numberOfSegments()) {
        m_segments[segment].title = title;
        setNeedsDisplay();
    }
}

std::string SegmentedControl::titleForSegment(int segment) const
{
    return segment >= 0 && segment < numberOfSegments() ? m_segments[segment].title : std::string {};
}

void SegmentedControl::setImage(const Image& image, int segment)
{
    if (segment >= 0 && segment < numberOfSegments()) {
        m_segments[segment].image = image;
        setNeedsDisplay();
    }
}

void SegmentedControl::setEnabledForSegment(bool enabled, int segment)
{
    if (segment >= 0 && segment < numberOfSegments()) {
        m_segments[segment].enabled = enabled;
        setNeedsDisplay();
    }
}

bool SegmentedControl::isEnabledForSegment(int segment) const
{
    return segment >= 0 && segment < numberOfSegments() && m_segments[segment].enabled;
}

void SegmentedControl::setSelectedSegmentIndex(int index)
{
    m_selected = index >= 0 && index < numberOfSegments() ? index : kNoSegment;
    setNeedsDisplay();
}

void SegmentedControl::setTintColor(Color color)
{
    m_tintColor = color;
    setNeedsDisplay();
}

void SegmentedControl::setFont(const Font& font)
{
    m_font = font;
    setNeedsDisplay();
}

int SegmentedControl::segmentAt(Point point) const
{
    const Rect b = bounds();
    if (m_segments.empty() || !b.contains(point))
        return kNoSegment;
    // The cells share the width equally: 300 wide with 3 segments gives w = 100, so x = 250 falls
    // in segment 2. The clamp keeps rounding near the right edge from yielding an index past the
    // end.
    const double w = b.width() / numberOfSegments();
    return std::clamp(static_cast<int>((point.x - b.minX()) / w), 0, numberOfSegments() - 1);
}

bool SegmentedControl::beginTracking(const Touch& touch, const Event&)
{
    m_touched = segmentAt(touch.locationInView(this));
    setNeedsDisplay();
    return isEnabledForSegment(m_touched);
}

void SegmentedControl::endTracking(const Touch& touch, const Event&)
{
    const int segment = segmentAt(touch.locationInView(this));
    const int touched = m_touched;
    m_touched = kNoSegment;
    setNeedsDisplay();
    // The finger must lift over the segment it went down on. If both are kNoSegment they match,
    // and the enabled test then turns them away.
    if (segment != touched || !isEnabledForSegment(segment))
        return;
    // Tapping the selected segment again sends nothing unless the control is momentary.
    if (momentary || segment != m_selected) {
        if (!momentary)
            m_selected = segment;
        sendActionsForControlEvents(ControlEvent::ValueChanged);
    }
}

void SegmentedControl::drawRect(QPainter& painter, const Rect& rect)
{
    const int n = numberOfSegments();
    // Half a unit in, so the outline's 1-wide pen stays within rect.
    const QRectF outer = toQRectF(rect.insetBy(0.5, 0.5));
    QPainterPath shape;
    shape.addRoundedRect(outer, 4, 4);
    const QColor tint = toQColor(m_tintColor);
    painter.setPen(Qt::NoPen);
    if (n > 0) {
        const double w = rect.width() / n;
        painter.save();
        // The clip rounds the outer corners of the end cells' fills. It must be lifted by
        // restore() before the outline is drawn, or the outer half of that stroke would be cut
        // off.
        painter.setClipPath(shape, Qt::IntersectClip);
        for (int i = 0; i < n; ++i) {
            const Rect cell { rect.minX() + i * w, rect.minY(), w, rect.height() };
            const bool filled = (i == m_selected && !momentary) || (i == m_touched && isHighlighted());
            if (filled)
                painter.fillRect(toQRectF(cell), tint);
            Color textColor = filled ? Color::white() : m_tintColor;
            if (!m_segments[i].enabled)
                textColor.a *= 0.4f;
            if (m_segments[i].image) {
                const Size s = m_segments[i].image.size();
                painter.drawImage(QRectF(cell.midX() - s.width / 2, cell.midY() - s.height / 2, s.width, s.height),
                                  m_segments[i].image.displayed());
            } else {
                drawText(painter, cell, m_segments[i].title, m_font, textColor, TextAlignment::Center, 1,
                         VerticalPlacement::Center);
            }
            // A divider is drawn after the cells on both sides of it are filled, so neither fill
            // covers it.
            if (i > 0) {
                painter.setPen(QPen(tint, 1));
                painter.drawLine(QPointF(cell.minX(), rect.minY()), QPointF(cell.minX(), rect.maxY()));
                painter.setPen(Qt::NoPen);
            }
        }
        painter.restore();
    }
    painter.setPen(QPen(tint, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);
}

} // namespace rodozidi
