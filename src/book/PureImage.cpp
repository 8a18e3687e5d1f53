/*
 * Paints the repeated pattern first and the single image over it; a new pattern asks for a redraw,
 * while assigning the image field alone does not.
 */
#include "book/PureImage.h"

#include "platform/QtConvert.h"

#include <QPainter>

namespace rodozidi {

void PureImage::setPattern(const Image& pattern)
{
    m_pattern = pattern;
    setNeedsDisplay();
    View::markChangedFromOutside();
}

void PureImage::drawRect(QPainter& painter, const Rect& rect)
{
    if (m_pattern) {
        const QImage tile = m_pattern.displayed();
        const Size size = m_pattern.size();
        if (size.width > 0 && size.height > 0) {
            // Repeated from the top-left corner in points, whatever the picture's scale.
            QBrush brush(tile);
            // Scales pixels to points: a picture 200 pixels wide with a size of 100 points gets
            // factor 0.5.
            brush.setTransform(QTransform::fromScale(size.width / tile.width(), size.height / tile.height()));
            painter.fillRect(toQRectF(bounds()), brush);
        }
    }
    if (image)
        image.drawInRect(painter, { 0, 0, image.size().width, image.size().height });
    (void)rect;
}

} // namespace rodozidi
