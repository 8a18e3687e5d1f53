// Pictures with a point size and a scale (pixels per point), read from the
// bundle by name or from bytes; PNG (with text chunks) and JPEG coding, crop,
// scale, and 1x1 colour images. A null Image stands for "no image".
#pragma once

#include "platform/core/Color.h"
#include "platform/core/Geometry.h"

#include <QImage>

class QPainter;

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace rodozidi {

// How stored pixels are turned for display, numbered as the platform does.
enum class ImageOrientation { Up, Down, Left, Right, UpMirrored, DownMirrored, LeftMirrored, RightMirrored };

class Image {
public:
    Image() = default;
    explicit Image(QImage image, double scale = 1, ImageOrientation orientation = ImageOrientation::Up);

    // Pixels given as bytes R, G, B, A per pixel (`bytesPerRow` apart, first
    // row on top). Alpha premultiplied unless said otherwise.
    static Image fromRGBA(const unsigned char* bytes, int width, int height, int bytesPerRow, double scale = 1,
                          bool premultiplied = true);

    // A bundle image: "Sli.png", "Sli" (PNG assumed), with "name@2x" preferred
    // at scale 2. Cached; a missing name logs once and gives a null image.
    static Image named(const std::string& name);
    static Image fromFile(const std::string& path, double scale = 1);
    static Image fromData(const std::string& bytes, double scale = 1);
    // 1 x 1 point at scale 1.
    static Image fromColor(const Color& color);
    static void clearCache();
    // The bundle name `image` was loaded by (the same pixels as a cached
    // `named` image), or empty: how scripted sessions name icon buttons.
    static std::string bundleNameOf(const Image& image);

    bool isNull() const { return !m_pending && m_image.isNull(); }
    explicit operator bool() const { return !isNull(); }
    // In points, as displayed (a quarter-turned image swaps its sides).
    Size size() const;
    double scale() const { return m_scale; }
    ImageOrientation orientation() const { return m_orientation; }
    // The same pixels with another orientation tag.
    Image withOrientation(ImageOrientation orientation) const
    {
        Image turned = *this;
        turned.m_orientation = orientation;
        return turned;
    }
    // The stored pixels, and the pixels as displayed (what views draw and
    // what the encoders write).
    const QImage& qimage() const { return pixels(); }
    QImage displayed() const;
    // Draws the displayed pixels over `rect` of the painter; a one-pixel
    // image (the colour images of buttons) is a plain fill.
    void drawInRect(QPainter& painter, const Rect& rect) const;

    // Encoded bytes, or nullopt when encoding failed.
    std::optional<std::string> pngData(const std::map<std::string, std::string>& text = {}) const;
    std::optional<std::string> jpegData(double quality) const;
    // The text chunks of PNG bytes (empty for other data).
    static std::map<std::string, std::string> pngText(const std::string& bytes);

    // A region of the stored pixels, clipped to the picture (the platform's crop).
    Image cropped(const Rect& pixels) const;
    // Redrawn at a new point size and scale, smoothly.
    Image scaledTo(Size points, double scale = 1) const;

private:
    // A bundle picture is decoded when first drawn or asked for its pixels;
    // until then only its size is known. Copies share the decoding.
    struct Pending;
    static Image decodedLater(const std::string& path, double scale);
    const QImage& pixels() const;
    QSize pixelSize() const;
    // The same pixels as read, shared or copied whole (not a copy of their content).
    bool sameSource(const Image& other) const;

    QImage m_image;
    std::shared_ptr<Pending> m_pending;
    double m_scale { 1 };
    ImageOrientation m_orientation { ImageOrientation::Up };
};

} // namespace rodozidi
