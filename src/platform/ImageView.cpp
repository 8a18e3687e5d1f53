/*
 * Draws one of two images inside the view's rectangle. Setters store the new value and ask for a
 * redraw; drawing then picks the image and has placement() work out its rectangle from the content
 * mode.
 */
#include "platform/ImageView.h"

#include "platform/QtConvert.h"

#include <QPainter>

#include <algorithm>

namespace rodozidi {

ImageView::ImageView(const Rect& frame)
    : View(frame)
{
    userInteractionEnabled = false;
}

ImageView::ImageView(const Image& image)
    : View(Rect { { 0, 0 }, image.size() })
    , m_image(image)
{
    userInteractionEnabled = false;
}

void ImageView::setImage(const Image& image)
{
    m_image = image;
    setNeedsDisplay();
}

void ImageView::setHighlightedImage(const Image& image)
{
    m_highlightedImage = image;
    setNeedsDisplay();
}

void ImageView::setHighlighted(bool highlighted)
{
    m_highlighted = highlighted;
    setNeedsDisplay();
}

void ImageView::setContentMode(ContentMode mode)
{
    m_mode = mode;
    setNeedsDisplay();
}

Rect ImageView::placement(const Rect& rect, Size size, ContentMode mode)
{
    // An empty image has no proportions, and the divisions below need sizes above zero.
    if (size.width <= 0 || size.height <= 0)
        return rect;
    switch (mode) {
    case ContentMode::ScaleToFill:
        return rect;
    case ContentMode::ScaleAspectFit:
    case ContentMode::ScaleAspectFill: {
        const double sx = rect.width() / size.width, sy = rect.height() / size.height;
        // Fit takes the smaller ratio, fill the larger. For a 100 x 50 image in a 200 x 200
        // rectangle the ratios are 2 and 4: fit gives 200 x 100, fill 400 x 200, centred and
        // overhanging both sides.
        const double s = mode == ContentMode::ScaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
        const Size fitted { size.width * s, size.height * s };
        return { rect.midX() - fitted.width / 2, rect.midY() - fitted.height / 2, fitted.width, fitted.height };
    }
    case ContentMode::Center:
        return { rect.midX() - size.width / 2, rect.midY() - size.height / 2, size.width, size.height };
    case ContentMode::TopLeft:
        return { rect.origin, size };
    }
    return rect;
}

void ImageView::drawRect(QPainter& painter, const Rect& rect)
{
    // Without a highlighted image, a highlighted view keeps showing the normal one.
    const Image& image = m_highlighted && m_highlightedImage ? m_highlightedImage : m_image;
    if (!image)
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    image.drawInRect(painter, placement(rect, image.size(), m_mode));
}

Size ImageView::sizeThatFits(Size) const { return m_image.size(); }

} // namespace rodozidi
