/*
 * Keeps a text with its style and paints it through drawText; each setter stores its value and
 * requests a redraw.
 */
#include "platform/TextView.h"

namespace rodozidi {

TextView::TextView(const Rect& frame)
    : View(frame)
{
    setBackgroundColor(Color::white());
}

void TextView::setText(const std::string& text)
{
    m_text = text;
    setNeedsDisplay();
}

void TextView::setFont(const Font& font)
{
    m_font = font;
    setNeedsDisplay();
}

void TextView::setTextColor(Color color)
{
    m_textColor = color;
    setNeedsDisplay();
}

void TextView::setTextAlignment(TextAlignment alignment)
{
    m_alignment = alignment;
    setNeedsDisplay();
}

void TextView::drawRect(QPainter& painter, const Rect& rect)
{
    // The insets come off both edges: a 100 by 50 rectangle leaves 90 by 34 for the text.
    const Rect inner { rect.minX() + kInsetSide, rect.minY() + kInsetTop, rect.width() - 2 * kInsetSide,
                       rect.height() - 2 * kInsetTop };
    drawText(painter, inner, m_text, m_font, m_textColor, m_alignment, 0, VerticalPlacement::Top);
}

} // namespace rodozidi
