/*
 * Stores text and its styling, with each setter asking for a redraw. Drawing and measuring pass
 * the same text, font and line limit to the shared text helpers.
 */
#include "platform/Label.h"

namespace rodozidi {

Label::Label(const Rect& frame)
    : View(frame)
{
    userInteractionEnabled = false;
    opaque = false;
}

void Label::setText(const std::string& text)
{
    m_text = text;
    setNeedsDisplay();
}

void Label::setFont(const Font& font)
{
    m_font = font;
    setNeedsDisplay();
}

void Label::setTextColor(Color color)
{
    m_textColor = color;
    setNeedsDisplay();
}

void Label::setTextAlignment(TextAlignment alignment)
{
    m_alignment = alignment;
    setNeedsDisplay();
}

void Label::setNumberOfLines(int lines)
{
    // Negative counts become 0, which means no line limit.
    m_lines = std::max(0, lines);
    setNeedsDisplay();
}

void Label::drawRect(QPainter& painter, const Rect& rect)
{
    drawText(painter, rect, m_text, m_font, m_textColor, m_alignment, m_lines, VerticalPlacement::Center);
}

Size Label::sizeThatFits(Size size) const
{
    // A width of zero or less measures as if unbounded.
    return measureText(m_text, m_font, size.width > 0 ? size.width : 1e6, m_lines);
}

} // namespace rodozidi
