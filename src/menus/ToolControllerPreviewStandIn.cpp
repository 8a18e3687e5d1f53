/*
 * Paints two outlined cells from one pair of squeeze and shear values, fetched from the source at
 * each paint, so the view keeps no copy that could go stale. Without a source both values are 0
 * and two 50 point squares appear.
 */
#include "menus/ToolControllerPreviewStandIn.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace rodozidi {

void ToolControllerPreviewStandIn::drawRect(QPainter& painter, const Rect&)
{
    const Lattice lattice = m_source ? m_source() : Lattice {};
    // c is 2 to the power of squeeze and k its inverse, so the cell's area stays 2500: squeeze 1
    // gives c = 2 and k = 0.5, a cell 100 wide and 25 high.
    const double c = std::exp(lattice.squeeze * std::log(2.0));
    const double k = 1 / c;
    const double d = 25 * lattice.shear;
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor::fromRgbF(0.7f, 0.7f, 0.7f, 1));
    pen.setWidthF(3);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);

    QPainterPath sheared;
    // Shear moves the two horizontal edges by k * d in opposite directions and leaves the height
    // alone: squeeze 0 and shear 0.4 give shifts of +10 and -10.
    sheared.moveTo(70 + 25 * c + k * d, 70 - 25 * k);
    sheared.lineTo(70 - 25 * c + k * d, 70 - 25 * k);
    sheared.lineTo(70 - 25 * c - k * d, 70 + 25 * k);
    sheared.lineTo(70 + 25 * c - k * d, 70 + 25 * k);
    sheared.closeSubpath();
    painter.drawPath(sheared);

    QPainterPath squeezed;
    squeezed.moveTo(210 + 25 * c, 70 - 25 * k);
    squeezed.lineTo(210 - 25 * c, 70 - 25 * k);
    squeezed.lineTo(210 - 25 * c, 70 + 25 * k);
    squeezed.lineTo(210 + 25 * c, 70 + 25 * k);
    squeezed.closeSubpath();
    painter.drawPath(squeezed);
}

} // namespace rodozidi
