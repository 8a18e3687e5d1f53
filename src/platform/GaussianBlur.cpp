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
    if (lower % 2 == 0)
        --lower;
    const int upper = lower + 2;
    const double m = (12 * sigma * sigma - n * lower * lower - 4 * n * lower - 3 * n) / (-4.0 * lower - 4);
    const int count = static_cast<int>(std::lround(m));
    std::array<int, 3> widths {};
    for (int i = 0; i < n; ++i)
        widths[i] = i < count ? lower : upper;
    return widths;
}

using Pixel = std::uint32_t;

inline void add(std::uint32_t* sum, Pixel p)
{
    sum[0] += p & 0xff;
    sum[1] += (p >> 8) & 0xff;
    sum[2] += (p >> 16) & 0xff;
    sum[3] += p >> 24;
}

inline void subtract(std::uint32_t* sum, Pixel p)
{
    sum[0] -= p & 0xff;
    sum[1] -= (p >> 8) & 0xff;
    sum[2] -= (p >> 16) & 0xff;
    sum[3] -= p >> 24;
}

// Division by the box width as a multiplication (32 fractional bits).
struct Divider {
    explicit Divider(std::uint32_t width)
        : half(width / 2)
        , factor(((std::uint64_t { 1 } << 32) + width - 1) / width)
    {
    }
    std::uint32_t operator()(std::uint32_t sum) const
    {
        return static_cast<std::uint32_t>((std::uint64_t { sum + half } * factor) >> 32);
    }
    std::uint32_t half;
    std::uint64_t factor;
};

inline Pixel average(const std::uint32_t* sum, const Divider& divide)
{
    return divide(sum[0]) | (divide(sum[1]) << 8) | (divide(sum[2]) << 16) | (divide(sum[3]) << 24);
}

// A box of 2r + 1 along each row.
void blurRows(const QImage& in, QImage& out, int r, BlurEdges edges)
{
    const int w = in.width();
    const Divider width(static_cast<std::uint32_t>(2 * r + 1));
    for (int y = 0; y < in.height(); ++y) {
        const Pixel* src = reinterpret_cast<const Pixel*>(in.constScanLine(y));
        Pixel* dst = reinterpret_cast<Pixel*>(out.scanLine(y));
        const auto at = [&](int i) -> Pixel {
            if (i >= 0 && i < w)
                return src[i];
            return edges == BlurEdges::Transparent ? 0 : src[std::clamp(i, 0, w - 1)];
        };
        std::uint32_t sum[4] = { 0, 0, 0, 0 };
        for (int i = -r; i <= r; ++i)
            add(sum, at(i));
        // Near the ends with care; in between without looking past them.
        const int lo = std::min(w, r), hi = std::max(lo, w - r - 1);
        int x = 0;
        for (; x < lo; ++x) {
            dst[x] = average(sum, width);
            add(sum, at(x + r + 1));
            subtract(sum, at(x - r));
        }
        for (; x < hi; ++x) {
            dst[x] = average(sum, width);
            add(sum, src[x + r + 1]);
            subtract(sum, src[x - r]);
        }
        for (; x < w; ++x) {
            dst[x] = average(sum, width);
            add(sum, at(x + r + 1));
            subtract(sum, at(x - r));
        }
    }
}

// A box of 2r + 1 down each column, all columns at once, row after row, so
// that memory is read in order.
void blurColumns(const QImage& in, QImage& out, int r, BlurEdges edges)
{
    const int w = in.width(), h = in.height();
    const Divider width(static_cast<std::uint32_t>(2 * r + 1));
    std::vector<std::uint32_t> sums(static_cast<std::size_t>(w) * 4, 0);
    const auto row = [&](int y) -> const Pixel* {
        if (y >= 0 && y < h)
            return reinterpret_cast<const Pixel*>(in.constScanLine(y));
        if (edges == BlurEdges::Transparent)
            return nullptr;
        return reinterpret_cast<const Pixel*>(in.constScanLine(std::clamp(y, 0, h - 1)));
    };
    for (int y = -r; y <= r; ++y)
        if (const Pixel* p = row(y))
            for (int x = 0; x < w; ++x)
                add(&sums[static_cast<std::size_t>(x) * 4], p[x]);
    for (int y = 0; y < h; ++y) {
        Pixel* dst = reinterpret_cast<Pixel*>(out.scanLine(y));
        const Pixel* enter = row(y + r + 1);
        const Pixel* leave = row(y - r);
        for (int x = 0; x < w; ++x) {
            std::uint32_t* sum = &sums[static_cast<std::size_t>(x) * 4];
            dst[x] = average(sum, width);
            if (enter)
                add(sum, enter[x]);
            if (leave)
                subtract(sum, leave[x]);
        }
    }
}

} // namespace

QImage gaussianBlur(const QImage& image, double radius, BlurEdges edges)
{
    if (image.isNull() || !(radius > 0.2))
        return image;
    QImage a = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage b(a.size(), QImage::Format_ARGB32_Premultiplied);
    for (int width : boxWidths(radius)) {
        const int r = (width - 1) / 2;
        if (r <= 0)
            continue;
        blurRows(a, b, r, edges);
        blurColumns(b, a, r, edges);
    }
    return a;
}

Image gaussianBlur(const Image& image, double radius, BlurEdges edges)
{
    if (image.isNull())
        return image;
    return Image(gaussianBlur(image.qimage(), radius * image.scale(), edges), image.scale(), image.orientation());
}

} // namespace rodozidi
