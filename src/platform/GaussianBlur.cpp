/*
 * Blurs a picture with up to three box blurs, each going along the rows from one buffer to another
 * and then down the columns back again. boxWidths() chooses the widths, and blurLine() keeps
 * running sums, so the work per pixel doesn't grow with the radius. The Image overload converts
 * points to pixels and carries scale and orientation over.
 */
#include "platform/GaussianBlur.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace rodozidi {

namespace {

// Widths of three boxes whose repeated blur approximates a Gaussian of sigma.
std::array<int, 3> boxWidths(double sigma)
{
    constexpr int n = 3;
    const double ideal = std::sqrt(12 * sigma * sigma / n + 1);
    int lower = static_cast<int>(std::floor(ideal));
    // Widths must be odd so that a box has a centre pixel; an even one would shift the picture.
    if (lower % 2 == 0)
        --lower;
    const int upper = lower + 2;
    // How many boxes take the smaller width, so that the combined spread comes close to sigma. For
    // sigma 2, ideal is 4.12, lower 3 and upper 5; m is -24 / -16 = 1.5, rounded to 2, giving
    // widths 3, 3, 5.
    const double m = (12 * sigma * sigma - n * lower * lower - 4 * n * lower - 3 * n) / (-4.0 * lower - 4);
    const int count = static_cast<int>(std::lround(m));
    std::array<int, 3> widths {};
    for (int i = 0; i < n; ++i)
        widths[i] = i < count ? lower : upper;
    return widths;
}

// One box blur along a line of `length` pixels `stride` apart (premultiplied ARGB).
void blurLine(const std::uint32_t* in, std::uint32_t* out, int length, int stride, int r, BlurEdges edges,
              std::vector<std::uint32_t>& line)
{
    // Works from a contiguous copy of the line. The caller passes the same vector each time, so
    // its storage is reused.
    line.resize(static_cast<std::size_t>(length));
    for (int i = 0; i < length; ++i)
        line[static_cast<std::size_t>(i)] = in[static_cast<std::ptrdiff_t>(i) * stride];
    const auto at = [&](int i) -> std::uint32_t {
        if (i < 0 || i >= length) {
            if (edges == BlurEdges::Transparent)
                return 0;
            i = std::clamp(i, 0, length - 1);
        }
        return line[static_cast<std::size_t>(i)];
    };
    // One sum for each 8-bit channel. Because colours are premultiplied, plain averaging doesn't
    // let transparent pixels tint their neighbours.
    std::uint32_t sum[4] = { 0, 0, 0, 0 };
    for (int i = -r; i <= r; ++i) {
        const std::uint32_t p = at(i);
        for (int c = 0; c < 4; ++c)
            sum[c] += (p >> (8 * c)) & 0xff;
    }
    const std::uint32_t width = static_cast<std::uint32_t>(2 * r + 1);
    for (int i = 0; i < length; ++i) {
        std::uint32_t v = 0;
        // Adding half the width rounds to nearest: with width 3, a sum of 10 gives 3 and a sum of
        // 11 gives 4.
        for (int c = 0; c < 4; ++c)
            v |= ((sum[c] + width / 2) / width) << (8 * c);
        out[static_cast<std::ptrdiff_t>(i) * stride] = v;
        // The next pixel's window runs from i + 1 - r to i + 1 + r, so one pixel enters and one
        // leaves.
        const std::uint32_t enter = at(i + r + 1), leave = at(i - r);
        for (int c = 0; c < 4; ++c)
            sum[c] = sum[c] + ((enter >> (8 * c)) & 0xff) - ((leave >> (8 * c)) & 0xff);
    }
}

} // namespace

QImage gaussianBlur(const QImage& image, double radius, BlurEdges edges)
{
    // Written as a negation so that NaN is turned away too. The picture then comes back in its own
    // format.
    if (image.isNull() || !(radius > 0.2))
        return image;
    QImage a = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage b(a.size(), QImage::Format_ARGB32_Premultiplied);
    const int w = a.width(), h = a.height();
    // Rows may be padded, so the step between them comes from bytesPerLine, not the width.
    const int stride = static_cast<int>(a.bytesPerLine() / 4);
    std::vector<std::uint32_t> line;
    for (int width : boxWidths(radius)) {
        const int r = (width - 1) / 2;
        // A box one pixel wide changes nothing. Skipping both directions together keeps the latest
        // result in a.
        if (r <= 0)
            continue;
        auto* src = reinterpret_cast<const std::uint32_t*>(a.constBits());
        auto* dst = reinterpret_cast<std::uint32_t*>(b.bits());
        for (int y = 0; y < h; ++y)
            blurLine(src + static_cast<std::ptrdiff_t>(y) * stride, dst + static_cast<std::ptrdiff_t>(y) * stride, w, 1, r,
                     edges, line);
        src = reinterpret_cast<const std::uint32_t*>(b.constBits());
        dst = reinterpret_cast<std::uint32_t*>(a.bits());
        for (int x = 0; x < w; ++x)
            blurLine(src + x, dst + x, h, stride, r, edges, line);
    }
    return a;
}

Image gaussianBlur(const Image& image, double radius, BlurEdges edges)
{
    if (image.isNull())
        return image;
    // A radius of 5 points at scale 2 blurs by 10 pixels.
    return Image(gaussianBlur(image.qimage(), radius * image.scale(), edges), image.scale(), image.orientation());
}

} // namespace rodozidi
