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
    default:
        flags |= Qt::AlignLeft;
        break;
    }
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
    const QRectF r = metrics.boundingRect(QRectF(0, 0, width, 1e6), qtFlags(TextAlignment::Left, maxLines), toQString(text));
    double height = r.height();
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
    QRectF target = toQRectF(rect);
    if (vertical == VerticalPlacement::Center) {
        const Size size = measureText(text, font, rect.width(), maxLines);
        const double h = std::min(size.height, rect.height() > 0 ? std::max(size.height, rect.height()) : size.height);
        target = QRectF(rect.minX(), rect.midY() - size.height / 2, rect.width(), h);
        if (maxLines == 1 && size.width > rect.width()) {
            // One line that does not fit is cut with an ellipsis, as labels do.
            const QFontMetricsF metrics(font.qfont());
            const QString elided = metrics.elidedText(toQString(text), Qt::ElideRight, rect.width());
            painter.drawText(target, flags | Qt::AlignTop, elided);
            painter.restore();
            return;
        }
    }
    painter.setClipRect(toQRectF(rect), Qt::IntersectClip);
    painter.drawText(target, flags | Qt::AlignTop, toQString(text));
    painter.restore();
}

} // namespace rodozidi
