/*
 * Measures and paints text through Qt, with one flag mapping for both jobs so that wrapping
 * follows the same rule. Vertically centred text is measured first, then placed around the middle
 * of the rectangle. Text set from the top is clipped to the rectangle instead. Painter state is
 * saved before drawing and restored after it, so the caller's font, pen and clip survive.
 */
#include "platform/TextDrawing.h"

#include "platform/QtConvert.h"

#include <QFontMetricsF>
#include <QPainter>

namespace rodozidi {

namespace {
int qtFlags(TextAlignment alignment, int maxLines)
{
    int flags = 0;
    switch (alignment) {
    case TextAlignment::Center:
        flags |= Qt::AlignHCenter;
        break;
    case TextAlignment::Right:
        flags |= Qt::AlignRight;
        break;
    case TextAlignment::Justified:
        flags |= Qt::AlignJustify;
        break;
    // Natural has no case of its own and ends up here, set like Left.
    default:
        flags |= Qt::AlignLeft;
        break;
    }
    // Exactly 1 stays on one line; 0 and larger counts wrap.
    if (maxLines != 1)
        flags |= Qt::TextWordWrap;
    return flags;
}
} // namespace

Size measureText(const std::string& text, const Font& font, double width, int maxLines)
{
    const QFontMetricsF metrics(font.qfont());
    if (maxLines == 1)
        return { metrics.horizontalAdvance(toQString(text)), metrics.height() };
    // The height of 1e6 leaves wrapped text room to grow, so the result is bounded by the text and
    // not by the box.
    const QRectF r = metrics.boundingRect(QRectF(0, 0, width, 1e6), qtFlags(TextAlignment::Left, maxLines), toQString(text));
    double height = r.height();
    // With maxLines 3 and a line spacing of 15 the height stops at 45; shorter text keeps its own
    // height, and 0 sets no cap.
    if (maxLines > 1)
        height = std::min(height, maxLines * metrics.lineSpacing());
    return { r.width(), height };
}

void drawText(QPainter& painter, const Rect& rect, const std::string& text, const Font& font, const Color& color,
              TextAlignment alignment, int maxLines, VerticalPlacement vertical)
{
    if (text.empty())
        return;
    painter.save();
    painter.setFont(font.qfont());
    painter.setPen(toQColor(color));
    const int flags = qtFlags(alignment, maxLines);
    if (vertical == VerticalPlacement::Center) {
        // Centred on the rectangle's middle; a single line that does not fit
        // is cut with an ellipsis, as labels do.
        const Size size = measureText(text, font, rect.width(), maxLines);
        const QRectF target(rect.minX(), rect.midY() - size.height / 2, rect.width(), size.height);
        QString shown = toQString(text);
        if (maxLines == 1 && size.width > rect.width())
            shown = QFontMetricsF(font.qfont()).elidedText(shown, Qt::ElideRight, rect.width());
        painter.drawText(target, flags | Qt::AlignTop, shown);
    } else {
        // From the top, cut at the bottom edge (a text view scrolls the rest).
        painter.setClipRect(toQRectF(rect), Qt::IntersectClip);
        painter.drawText(toQRectF(rect), flags | Qt::AlignTop, toQString(text));
    }
    painter.restore();
}

} // namespace rodozidi
