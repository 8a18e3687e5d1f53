/*
 * Owns a bitmap and a painter scaled so that callers draw in points: 10 x 5 points at scale 2 make
 * 20 x 10 pixels, and each side has at least one.
 */
#include "platform/ImageContext.h"

#include <algorithm>
#include <cmath>

namespace rodozidi {

ImageContext::ImageContext(Size points, bool opaque, double scale)
    : m_scale(scale > 0 ? scale : 1)
{
    const int w = std::max(1, static_cast<int>(std::lround(points.width * m_scale)));
    const int h = std::max(1, static_cast<int>(std::lround(points.height * m_scale)));
    m_image = QImage(w, h, QImage::Format_RGBA8888_Premultiplied);
    m_image.fill(opaque ? Qt::white : Qt::transparent);
    m_painter = std::make_unique<QPainter>(&m_image);
    m_painter->setRenderHint(QPainter::Antialiasing);
    m_painter->setRenderHint(QPainter::SmoothPixmapTransform);
    m_painter->scale(m_scale, m_scale);
}

ImageContext::~ImageContext()
{
    // The painter must finish before the bitmap it draws on is destroyed.
    if (m_painter)
        m_painter->end();
}

void ImageContext::flipVertically()
{
    // The move comes first, so y = 0 lands on the bottom edge and y then grows upwards.
    m_painter->translate(0, m_image.height() / m_scale);
    m_painter->scale(1, -1);
}

Image ImageContext::image()
{
    // Ending and restarting the painter flushes it; the transform is kept.
    const QTransform transform = m_painter->worldTransform();
    m_painter->end();
    // A deep copy, so later drawing does not reach the picture handed out.
    Image result(m_image.copy(), m_scale);
    m_painter->begin(&m_image);
    m_painter->setRenderHint(QPainter::Antialiasing);
    m_painter->setRenderHint(QPainter::SmoothPixmapTransform);
    m_painter->setWorldTransform(transform);
    return result;
}

const uchar* ImageContext::bits()
{
    return m_image.constBits();
}

} // namespace rodozidi
