/*
 * Supplies the constants of each brush number and builds its nib texture by fading a sharp image
 * into a blurred one. brushRow picks the image names, a loader turns names into pixels, and
 * composeBrush paints both centred on a canvas the size of the blurred image. The bundle loader
 * keeps what it reads in a cache shared by the whole process.
 */
#include "paint/render/BrushTextures.h"

#include "gpu/gles/GlesImage.h"

#include <QImage>
#include <QPainter>

#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <numbers>

namespace rodozidi {

namespace {

constexpr double kDeg35 = 35 * std::numbers::pi / 180;
constexpr double kDeg30 = std::numbers::pi / 6;

// brushRow indexes by position, so each row must stand at the index given by its number.
const std::array<BrushRow, 12> kRows { {
    { 0, "Sprite2.png", "qParticle2.png", 0.5, 1.3, 1, 1, 1, 0 },
    { 1, "Brush8.png", "Brush8Blur.png", 1, 1.1, 1, 1, 1, 0 },
    { 2, "Brush7.png", "Brush7Blur.png", 1, 1.1, 1, 1, 1, 0 },
    { 3, "Brush9.png", "Brush9Blur.png", 1, 1.1, 0, 1, 1, 0 },
    { 4, "Brush10.png", "Brush10Blur.png", 1, 1.1, 0, 5, 6, kDeg35 },
    { 5, "Brush11.png", "Brush11Blur.png", 1, 1.1, 0, 4, 6, kDeg35 },
    { 6, "Brush13.png", "Brush13Blur.png", 1, 1.1, 0, 4, 6, kDeg35 },
    { 7, "Brush14.png", "Brush14Blur.png", 1, 1.1, 0, 4, 6, kDeg35 },
    { 8, "Brush15.png", "Brush15Blur.png", 1, 1.1, 0, 4, 6, kDeg35 },
    { 9, "Brush16.png", "Brush16Blur.png", 1, 1.1, 0, 4, 6, kDeg35 },
    { 10, "Brush17.png", "Brush17Blur.png", 1, 1.1, 0, 4, 6, kDeg30 },
    { 11, "BrushGem.png", "BrushGemBlur.png", 1, 1.1, 0, 4, 6, kDeg30 },
} };

QImage toQImage(const RGBAImage& image)
{
    // Copied row by row because QImage decides its own row stride. The source needs width * height
    // * 4 bytes, already premultiplied.
    QImage q(image.width, image.height, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < image.height; ++y)
        std::memcpy(q.scanLine(y), image.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(image.width) * 4,
            static_cast<size_t>(image.width) * 4);
    return q;
}

} // namespace

bool hasBrushRow(int number) { return number >= 0 && number < static_cast<int>(kRows.size()); }

BrushRow brushRow(int number, double blur)
{
    if (!hasBrushRow(number))
        return BrushRow {};
    BrushRow row = kRows[static_cast<size_t>(number)];
    // Only an exact 0 switches the image; a blur of 0.01 still uses the sharp image from the
    // table.
    if (number == 0 && blur == 0)
        row.sharp = "Sprite3.png";
    return row;
}

BrushImageLoader bundleBrushImages()
{
    // The platform's image cache: every image is read once per process.
    return [](const std::string& name) -> std::optional<RGBAImage> {
        static std::mutex mutex;
        static std::map<std::string, std::optional<RGBAImage>> cache;
        // Held during the read too, so two threads asking for the same image do not both load it.
        std::lock_guard lock(mutex);
        auto it = cache.find(name);
        if (it == cache.end()) {
            std::optional<RGBAImage> loaded;
            if (auto image = readBundleImage(name))
                loaded = RGBAImage { image->width, image->height, std::move(image->pixels) };
            // A failed read is stored as an empty entry, so that name is not tried again.
            it = cache.emplace(name, std::move(loaded)).first;
        }
        return it->second;
    };
}

std::optional<ComposedBrush> composeBrush(const BrushRow& row, double blur, const BrushImageLoader& images)
{
    // An empty loader ends in the return below, which is why images can be called unchecked after
    // it.
    const std::optional<RGBAImage> blurred = images ? images(row.blurred) : std::nullopt;
    if (!blurred || !blurred->valid())
        return std::nullopt;
    const std::optional<RGBAImage> sharp = images(row.sharp);
    const int W = blurred->width, H = blurred->height;

    QImage canvas(W, H, QImage::Format_RGBA8888_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        // The inner block ends the painter before the canvas pixels are read.
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        const double s = row.s, k = row.k;
        if (sharp && sharp->valid()) {
            painter.setOpacity(1 - blur);
            // For row 0 with W = 64 the sharp image is 64 * 1.3 * 0.5 = 41.6 wide and starts at
            // 11.2. The blurred one is 83.2 wide and starts at -9.6, so its rim is cut off by the
            // canvas.
            painter.drawImage(QRectF(W / 2.0 * (1 - s * k), H / 2.0 * (1 - s * k), W * s * k, H * s * k),
                toQImage(*sharp));
        }
        // Without a usable sharp image the blurred one is still drawn at this opacity, so a blur
        // of 0 gives an empty nib.
        painter.setOpacity(blur);
        painter.drawImage(QRectF(W / 2.0 * (1 - s), H / 2.0 * (1 - s), W * s, H * s), toQImage(*blurred));
    }
    ComposedBrush out;
    out.image.width = W;
    out.image.height = H;
    out.image.pixels.resize(static_cast<size_t>(W) * static_cast<size_t>(H) * 4);
    for (int y = 0; y < H; ++y)
        std::memcpy(out.image.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(W) * 4,
            canvas.constScanLine(y), static_cast<size_t>(W) * 4);
    // Integer division on purpose: a width of 65 gives 32.
    out.pointSize = static_cast<float>(W / 2);
    return out;
}

} // namespace rodozidi
