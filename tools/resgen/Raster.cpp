/*
 * Blurs float planes in place, reads them with periodic wrap and turns them into 8-bit alpha
 * images. A blur builds one normalised kernel and runs the same line filter over the rows and then
 * over the columns, so the second pass works on the result of the first. The image step clamps and
 * rounds every value through the one float-to-byte conversion.
 */
#include "Raster.h"

#include <algorithm>
#include <cmath>

namespace rodozidi::resgen {

Plane::Plane(int w, int h)
    : width(w)
    , height(h)
    , values(static_cast<size_t>(w) * h, 0.0f)
{
}

float Plane::wrapped(int x, int y) const
{
    // The % operator keeps the sign of x, so -1 % 8 is -1 and the step below lifts it to 7.
    x %= width;
    y %= height;
    if (x < 0)
        x += width;
    if (y < 0)
        y += height;
    return at(x, y);
}

namespace {

std::vector<float> gaussianKernel(float sigma)
{
    const int radius = std::max(1, static_cast<int>(std::ceil(3.0f * sigma)));
    std::vector<float> k(2 * radius + 1);
    double sum = 0;
    for (int i = -radius; i <= radius; ++i) {
        const double w = std::exp(-0.5 * (i * i) / (static_cast<double>(sigma) * sigma));
        k[i + radius] = static_cast<float>(w);
        sum += w;
    }
    // Dividing by the sum makes the weights add up to 1, so an even area keeps its level.
    for (float& w : k)
        w = static_cast<float>(w / sum);
    return k;
}

// Blurs count lines of length n; element i of line l sits at base(l) + i * stride.
template <typename Index>
void blurLines(std::vector<float>& v, int n, int count, Index index, const std::vector<float>& k, Edge edge)
{
    const int radius = static_cast<int>(k.size() / 2);
    std::vector<float> line(n);
    for (int l = 0; l < count; ++l) {
        for (int i = 0; i < n; ++i)
            line[i] = v[index(l, i)];
        // The sums read the copy in line, because v is overwritten as i advances.
        for (int i = 0; i < n; ++i) {
            float acc = 0;
            for (int j = -radius; j <= radius; ++j) {
                int s = i + j;
                if (s < 0 || s >= n) {
                    // The skipped weights are not made up for, so values fade towards the border.
                    if (edge == Edge::Zero)
                        continue;
                    s = ((s % n) + n) % n;
                }
                acc += k[j + radius] * line[s];
            }
            v[index(l, i)] = acc;
        }
    }
}

} // namespace

void gaussianBlur(Plane& plane, float sigma, Edge edge)
{
    if (sigma <= 0)
        return;
    const auto k = gaussianKernel(sigma);
    const int w = plane.width;
    blurLines(plane.values, w, plane.height, [w](int row, int i) { return static_cast<size_t>(row) * w + i; }, k, edge);
    blurLines(plane.values, plane.height, w, [w](int col, int i) { return static_cast<size_t>(i) * w + col; }, k, edge);
}

int toByte(float v)
{
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

QImage whiteWithAlpha(const Plane& alpha)
{
    QImage img(alpha.width, alpha.height, QImage::Format_ARGB32);
    for (int y = 0; y < alpha.height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < alpha.width; ++x)
            row[x] = qRgba(255, 255, 255, toByte(alpha.at(x, y)));
    }
    return img;
}

} // namespace rodozidi::resgen
