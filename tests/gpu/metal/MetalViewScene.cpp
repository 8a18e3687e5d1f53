/*
 * Builds the scenes a Metal view test needs and reads the results back. A test makes a view, fills
 * its layers from a colour function of document points, lays out the tiles of a lattice, and after
 * the view has presented takes the picture as RGBA bytes to compare or save as PNG. Layer contents
 * and pictures share one layout: four bytes a texel, rows packed without gaps, top row first. The
 * view carries the state between the steps, apart from a cache of computed layer texels that lasts
 * as long as the process.
 */
#include "MetalViewScene.h"

#include "gpu/metal/Texture.h"

#include <numbers>
#include <QDir>
#include <QImage>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

namespace rodozidi::test {

namespace {
}

std::unique_ptr<MBEMetalView> makeSceneView(const ViewOptions& o)
{
    MBEMetalViewSettings s;
    s.layerSide = o.layerSide;
    s.screenScale = o.screenScale;
    s.iPhone = o.iPhone;
    s.device = mtl::Device::create({ o.threads, true });
    // Answers nullopt for a file QImage can't read, so a missing image shows as absent rather than
    // as an empty picture.
    s.images = [](const std::string& name) -> std::optional<RGBAImage> {
        QImage image(QString::fromUtf8(RODOZIDI_TEST_BUNDLE) + QLatin1Char('/') + QString::fromStdString(name));
        if (image.isNull()) return std::nullopt;
        image = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
        RGBAImage out;
        out.width = image.width();
        out.height = image.height();
        out.pixels.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4);
        for (int y = 0; y < out.height; ++y)
            std::memcpy(out.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(out.width) * 4,
                image.constScanLine(y), static_cast<size_t>(out.width) * 4);
        return out;
    };
    return std::make_unique<MBEMetalView>(o.frame, std::move(s));
}

namespace {
std::vector<uint8_t> patternBytes(int S, const Pattern& pattern)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(S) * static_cast<size_t>(S) * 4);
    for (int j = 0; j < S; ++j)
        for (int i = 0; i < S; ++i) {
            // Samples at texel centres, so the pattern sees the same 256-unit square at every
            // layer side: with S = 64 the first texel reads 2 and the last 254.
            const auto c = pattern((i + 0.5) * 256.0 / S, (j + 0.5) * 256.0 / S);
            uint8_t* p = bytes.data() + (static_cast<size_t>(j) * static_cast<size_t>(S) + static_cast<size_t>(i)) * 4;
            for (int k = 0; k < 4; ++k) p[k] = mtl::unormFromFloat(c[static_cast<size_t>(k)]);
        }
    return bytes;
}
} // namespace

void fillLayer(MBEMetalView& view, int layer, const Pattern& pattern)
{
    auto texture = view.layerTexture(layer);
    // The width serves for both sides, so the layer must be square.
    const int S = texture->width();
    const auto bytes = patternBytes(S, pattern);
    texture->replaceRegion(mtl::Region::make2D(0, 0, S, S), 0, bytes.data(), static_cast<size_t>(S) * 4);
}

void fillLayerCached(MBEMetalView& view, int layer, const std::string& key, const Pattern& pattern)
{
    static std::map<std::pair<std::string, int>, std::vector<uint8_t>> cache;
    auto texture = view.layerTexture(layer);
    const int S = texture->width();
    // The key alone stands for the pattern: once its bytes are stored for this side, a different
    // pattern passed under the same key is ignored.
    auto& bytes = cache[{ key, S }];
    if (bytes.empty()) bytes = patternBytes(S, pattern);
    texture->replaceRegion(mtl::Region::make2D(0, 0, S, S), 0, bytes.data(), static_cast<size_t>(S) * 4);
}

void layoutLattice(MBEMetalView& view, Point bas1, Point bas2, const AffineTransform& g, int group,
    const layout::Relief& relief)
{
    std::vector<Point> cells, index;
    // The margin around the 1024 x 768 canvas grows with the scale of g, the root of its
    // determinant: at half size the determinant is 0.25 and m is 400, so centres with x between
    // -400 and 1424 are kept.
    const float m = 800.0f * static_cast<float>(std::sqrt(std::fabs(g.a * g.d - g.b * g.c)));
    for (int i = -40; i < 40; ++i)
        for (int j = -40; j < 40; ++j) {
            const Point p { j * bas1.x + i * bas2.x, j * bas1.y + i * bas2.y };
            // The cell's centre decides whether it is kept, but its untransformed corner p is what
            // gets stored, as layoutQuads receives g itself.
            const Point q = g.apply(Point { p.x + (bas1.x + bas2.x) / 2, p.y + (bas1.y + bas2.y) / 2 });
            if (q.x > -m && q.x < 1024 + m && q.y > -m && q.y < 768 + m) {
                cells.push_back(p);
                index.push_back({ double(j), double(i) });
            }
        }
    view.layoutTiles(layout::layoutQuads(cells, index, g, 2.0, group), relief);
}

Rgba Picture::at(int x, int y) const
{
    // Coordinates outside read the nearest edge pixel, so at(-3, 5) gives column 0. The picture
    // must hold at least one pixel.
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    const uint8_t* p = rgba.data() + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return { p[0], p[1], p[2], p[3] };
}

Picture presented(MBEMetalView& view)
{
    Picture pic;
    const auto& t = view.metalLayer().lastPresentedTexture();
    // Before anything has been presented the picture stays empty, with width and height 0.
    if (!t) return pic;
    pic.width = t->width();
    pic.height = t->height();
    pic.rgba.resize(static_cast<size_t>(pic.width) * static_cast<size_t>(pic.height) * 4);
    t->getBytes(pic.rgba.data(), static_cast<size_t>(pic.width) * 4, mtl::Region::make2D(0, 0, pic.width, pic.height), 0);
    // The drawable is BGRA.
    for (size_t i = 0; i < pic.rgba.size(); i += 4) std::swap(pic.rgba[i], pic.rgba[i + 2]);
    return pic;
}

Picture fromImage(const RGBAImage& image) { return { image.width, image.height, image.pixels }; }

std::string savePicture(const Picture& picture, const std::string& name)
{
    const QString dir = QString::fromUtf8(RODOZIDI_TEST_BUNDLE) + QStringLiteral("/../test-pictures/metal");
    QDir().mkpath(dir);
    // This QImage borrows the picture's bytes without copying them, so the picture must outlive
    // it.
    QImage image(picture.rgba.data(), picture.width, picture.height, picture.width * 4,
        QImage::Format_RGBA8888_Premultiplied);
    const QString path = QDir::cleanPath(dir + QLatin1Char('/') + QString::fromStdString(name));
    image.save(path, "PNG");
    return path.toStdString();
}

int maxChannelDifference(Rgba a, Rgba b)
{
    int d = 0;
    for (size_t i = 0; i < 4; ++i) d = std::max(d, std::abs(int(a[i]) - int(b[i])));
    return d;
}

Pattern rosettePattern(Point bas1, Point bas2, int turns)
{
    struct Blob {
        double x, y, radius;
        std::array<float, 3> colour;
    };
    // An asymmetric motif in one cell.
    const Blob blobs[] = {
        { 70, 28, 20, { 0.85f, 0.15f, 0.1f } },
        { 105, 62, 11, { 0.1f, 0.3f, 0.85f } },
        { 40, 75, 8, { 0.95f, 0.75f, 0.1f } },
    };
    // Twice the signed area of the basis triangle, the divisor for cell coordinates below; the
    // basis vectors must not be parallel.
    const double det = bas1.x * bas2.y - bas1.y * bas2.x;
    // Captures by value, blobs included, because the returned function outlives this call.
    return [=](double x, double y) {
        std::array<float, 4> out { 0, 0, 0, 0 };
        for (int k = 0; k < turns; ++k) {
            const double a = 2 * std::numbers::pi * k / turns, c = std::cos(a), s = std::sin(a);
            const double rx = c * x - s * y, ry = s * x + c * y;
            // Into the cell spanned by the basis.
            double u = (rx * bas2.y - ry * bas2.x) / det, v = (bas1.x * ry - bas1.y * rx) / det;
            // floor rather than truncation, so negative coordinates wrap too: -0.25 becomes 0.75.
            u -= std::floor(u);
            v -= std::floor(v);
            const double px = u * bas1.x + v * bas2.x, py = u * bas1.y + v * bas2.y;
            for (const Blob& b : blobs)
                for (int di = -1; di <= 1; ++di)
                    for (int dj = -1; dj <= 1; ++dj) {
                        // Neighbouring copies are tried because blobs spill over cell edges. With
                        // a square basis of 128, the point (70, 127) lies 29 from the first blob's
                        // copy at y = 156, so d is 1.45 and alpha 0.05.
                        const double bx = b.x + di * bas1.x + dj * bas2.x, by = b.y + di * bas1.y + dj * bas2.y;
                        const double d = std::hypot(px - bx, py - by) / b.radius;
                        // Solid up to half the radius, then fading linearly to nothing at one and
                        // a half.
                        const float alpha = static_cast<float>(std::clamp(1.5 - d, 0.0, 1.0));
                        if (alpha <= 0) continue;
                        for (size_t ch = 0; ch < 3; ++ch)
                            out[ch] = b.colour[ch] * alpha + out[ch] * (1 - alpha);
                        out[3] = alpha + out[3] * (1 - alpha);
                    }
        }
        return out;
    };
}

} // namespace rodozidi::test
