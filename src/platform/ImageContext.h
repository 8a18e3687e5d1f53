// A bitmap to draw into: premultiplied RGBA, 8 bits per channel, sized in
// points at a scale. The painter works in points; image() takes the result.
#pragma once

#include "platform/Image.h"

#include <QImage>
#include <QPainter>

#include <memory>

namespace rodozidi {

class ImageContext {
public:
    ImageContext(Size points, bool opaque, double scale = 1);
    ~ImageContext();
    ImageContext(const ImageContext&) = delete;
    ImageContext& operator=(const ImageContext&) = delete;

    QPainter& painter() { return *m_painter; }
    // Flipped contexts have y up, as the platform's raw bitmap contexts.
    void flipVertically();
    // The picture so far; the context stays usable.
    Image image();
    // Raw pixels (RGBA premultiplied, rows top first), for readers of bytes.
    const uchar* bits();
    int bytesPerRow() const { return static_cast<int>(m_image.bytesPerLine()); }

private:
    QImage m_image;
    double m_scale;
    std::unique_ptr<QPainter> m_painter;
};

} // namespace rodozidi
