/*
 * Converts the pen pages' colours and pens to Qt and draws their outlined dots and single lines of
 * text. outlinedDot leaves its own pen, brush and antialiasing set on the painter.
 */
#include "pen/pages/PenPainting.h"

#include "platform/TextDrawing.h"

#include <QPainter>

namespace rodozidi {

QColor toQColor(const Color& c)
{
    // Each component is held within 0 to 1, the range a plain QColor takes: 1.2 becomes 1 and -0.1
    // becomes 0.
    auto unit = [](float v) { return v < 0 ? 0.0f : v > 1 ? 1.0f : v; };
    return QColor::fromRgbF(unit(c.r), unit(c.g), unit(c.b), unit(c.a));
}

QPen roundPen(const Color& c, double width)
{
    QPen pen(toQColor(c), width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

void outlinedDot(QPainter& painter, Point centre, double diameter, const Color& fill, float outlineGrey,
                 double outerWidth, double innerWidth)
{
    painter.setRenderHint(QPainter::Antialiasing);
    // Strokes are centred on this circle. With diameter 40 and the default widths the black ring
    // reaches 23 from the centre, and the grey one leaves 1.5 of black on both sides.
    const QRectF box(centre.x - diameter / 2, centre.y - diameter / 2, diameter, diameter);
    // A repaint of another part (a button beside it) leaves the dot as it is:
    // Qt would stroke the rings before clipping them away.
    const double reach = outerWidth / 2 + 1;
    if (painter.hasClipping() && !painter.clipBoundingRect().intersects(box.adjusted(-reach, -reach, reach, reach)))
        return;
    painter.setPen(Qt::NoPen);
    // The fill is made opaque whatever the colour's alpha, so nothing beneath shows through.
    painter.setBrush(toQColor({ fill.r, fill.g, fill.b, 1 }));
    painter.drawEllipse(box);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(roundPen(Color::black(), outerWidth));
    painter.drawEllipse(box);
    painter.setPen(roundPen(Color::grey(outlineGrey), innerWidth));
    painter.drawEllipse(box);
}

void drawPlainText(QPainter& painter, const Rect& rect, const std::string& text, const Font& font, const Color& colour)
{
    drawText(painter, rect, text, font, colour, TextAlignment::Left, 1, VerticalPlacement::Top);
}

} // namespace rodozidi
