/*
 * Draws two outlines of a lattice cell from the pending squeeze and shear, read from master at
 * each redraw. drawRect passes the values to shearedCell and squeezedCell, which both go through
 * cell for the four corners, and strokeOutline joins these into a closed path.
 */
#include "menus/PreviewFundamental.h"

#include "platform/QtConvert.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace rodozidi {

namespace {

constexpr double kHalf = 25; // half a cell's side at squeeze 0
constexpr Point kLeftCentre { 70, 70 };
constexpr Point kRightCentre { 210, 70 };

// The cell's width factor: 2 to the power squeeze, so the area stays put.
double widthFactor(double squeeze) { return std::exp(squeeze * std::log(2.0)); }

// c stretches the width and 1 / c the height: squeeze 1 gives c = 2 and a cell 100 wide and 25
// high, the same area as the 50 by 50 square. lean moves the top edge right and the bottom edge
// left.
PreviewFundamental::Outline cell(Point centre, double c, double lean)
{
    const double k = 1 / c;
    const double x = centre.x, y = centre.y;
    return { Point { x + kHalf * c + lean, y - kHalf * k }, Point { x - kHalf * c + lean, y - kHalf * k },
             Point { x - kHalf * c - lean, y + kHalf * k }, Point { x + kHalf * c - lean, y + kHalf * k } };
}

void strokeOutline(QPainter& painter, const PreviewFundamental::Outline& corners)
{
    QPainterPath path(toQPointF(corners[0]));
    for (std::size_t i = 1; i < corners.size(); ++i)
        path.lineTo(toQPointF(corners[i]));
    path.closeSubpath();
    painter.drawPath(path);
}

} // namespace

PreviewFundamental::Outline PreviewFundamental::shearedCell(double squeeze, double shear)
{
    const double c = widthFactor(squeeze);
    // Half the cell's height times shear: at squeeze 0 and shear 1 each edge shifts by 25, a slant
    // of 45 degrees.
    return cell(kLeftCentre, c, (1 / c) * kHalf * shear);
}

PreviewFundamental::Outline PreviewFundamental::squeezedCell(double squeeze)
{
    return cell(kRightCentre, widthFactor(squeeze), 0);
}

void PreviewFundamental::drawRect(QPainter& painter, const Rect&)
{
    const double squeeze = master ? master->squeeze() : 0;
    const double shear = master ? master->shear() : 0;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor::fromRgbF(0.7f, 0.7f, 0.7f, 1));
    pen.setWidthF(3);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    strokeOutline(painter, shearedCell(squeeze, shear));
    strokeOutline(painter, squeezedCell(squeeze));
    painter.restore();
}

} // namespace rodozidi
