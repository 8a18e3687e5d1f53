#include "gpu/ScreenLayout.h"

#include <algorithm>
#include <cmath>

namespace rodozidi::layout {

Relief reliefFromEngine(bool emboss, double sensitivity, double depth, double source, double phong, double x, double y)
{
    Relief r;
    r.emboss = emboss;
    r.sensitivity = static_cast<float>(sensitivity);
    r.depth = static_cast<float>(1.0 - depth);
    r.source = static_cast<float>(source);
    r.phong = static_cast<float>(phong);
    r.x = static_cast<float>(x);
    r.y = static_cast<float>(y);
    return r;
}

bool isHexagonalGroup(int group) { return group >= 12 && group <= 19; }

float screenStretch(int group) { return isHexagonalGroup(group) ? kHexStretch : 1.0f; }

int cellParityIndex(double c) { return static_cast<int>(std::labs(std::lround(c + 300.0))); }

uint32_t cellFilterId(int A, int B)
{
    const bool oddA = A % 2 != 0, oddB = B % 2 != 0;
    if (!oddA && !oddB) return kFilterEvenEven;
    if (oddA && !oddB) return kFilterOddEven;
    if (!oddA) return kFilterEvenOdd;
    return kFilterOddOdd;
}

float rowShift(int group, int B)
{
    if (group >= 13 && group <= 19) return 0.5f * static_cast<float>(B);
    if (group == 12) return -0.5f * static_cast<float>(B);
    return 0.0f;
}

Point canvasToClip(Point canvas)
{
    const double x = static_cast<float>(canvas.x), y = static_cast<float>(canvas.y);
    return { static_cast<float>((x - 512.0) / 512.0), static_cast<float>((y - 384.0) / 384.0) };
}

TileQuad cellQuad(Point p, Point index, const AffineTransform& g, double expand, int group)
{
    TileQuad q;
    const double s = static_cast<float>(512.0 / expand);
    const Point corners[4] = { p, { p.x + s, p.y }, { p.x, p.y + s }, { p.x + s, p.y + s } };
    for (int k = 0; k < 4; ++k) {
        const Point c = canvasToClip(g.apply(corners[k]));
        q.corners[static_cast<size_t>(2 * k)] = static_cast<float>(c.x);
        q.corners[static_cast<size_t>(2 * k + 1)] = static_cast<float>(c.y);
    }
    const int A = cellParityIndex(index.x), B = cellParityIndex(index.y);
    q.filter = cellFilterId(A, B);
    q.ff = screenStretch(group);
    q.shift = rowShift(group, B);
    return q;
}

std::vector<TileQuad> layoutQuads(const std::vector<Point>& shiftpoints, const std::vector<Point>& shiftpointsindex,
    const AffineTransform& g, double expand, int group)
{
    std::vector<TileQuad> quads;
    quads.reserve(shiftpoints.size());
    for (size_t k = 0; k < shiftpoints.size(); ++k) {
        Point index {};
        if (k < shiftpointsindex.size())
            index = shiftpointsindex[k];
        else if (!shiftpointsindex.empty())
            index = shiftpointsindex.front();
        quads.push_back(cellQuad(shiftpoints[k], index, g, expand, group));
    }
    return quads;
}

TileQuad exportTile(int group)
{
    TileQuad q;
    q.corners = { -1, -1, 1, -1, -1, 1, 1, 1 };
    const bool hex = isHexagonalGroup(group);
    q.filter = hex ? kFilterExportHexTile : kFilterExportTile;
    q.ff = hex ? kHexExportStretch : 1.0f;
    q.shift = 1.0f;
    return q;
}

Quad markerQuad(Point point, double rodozidiScale, const AffineTransform& g)
{
    const Point q = g.apply(Point { point.x / rodozidiScale, point.y / rodozidiScale });
    const double cx = (q.x - 512.0) / 512.0, cy = (q.y - 384.0) / 384.0;
    auto f = [](double v) { return static_cast<float>(v); };
    return { f(cx - 0.3), f(cy - 0.3), f(cx + 0.3), f(cy - 0.3), f(cx - 0.3), f(cy + 0.3), f(cx + 0.3), f(cy + 0.3) };
}

float markerAngle(double localSymAng, const AffineTransform& g)
{
    const float turn = static_cast<float>(std::atan2(g.c, g.a));
    return static_cast<float>(localSymAng + static_cast<double>(turn));
}

float markerRadius(int mirrorCode) { return mirrorCode == 2 ? 0.5f : 1.0f; }

Point secondaryCentre(Point nibble3, int R, double ang)
{
    const float dx = static_cast<float>(R) * static_cast<float>(std::cos(ang));
    const float dy = static_cast<float>(R) * static_cast<float>(std::sin(ang));
    return { nibble3.x + dx, nibble3.y - dy };
}

float correcturescale(double h) { return static_cast<float>(1.0 / (h / 768.0)); }

AffineTransform metalViewTransform(double h)
{
    const double s = h / 768.0;
    return AffineTransform::makeScale(s, s).concat(
        AffineTransform::makeTranslation((h - 768.0) * 2.0 / 3.0, (h - 768.0) / 2.0));
}

CropRect fullImageCrop(bool iPhone, double H)
{
    if (!iPhone) return { 0, 0, 1e9, 1e9 };
    return { 0, 0, H * 9.0 / 16.0 * 0.85, H * 0.85 };
}

CropRect fullImageThumbCrop(bool iPhone, double H)
{
    if (!iPhone) return { 0, 0, 1e9, 1e9 };
    return { 0, 0, H * 9.0 / 16.0, H * 9.0 / 16.0 };
}

CropRect specialImageCrop() { return { 0, 0, 3072, 3072 }; }

CropRect specialThumbCrop(bool iPhone, double H)
{
    if (!iPhone) return { 0, 0, 3072, 3072 };
    return { 0, 0, H, H };
}

PixelRect cropRows(const CropRect& crop, int w, int h)
{
    // Widen to whole pixels, then clip to the picture.
    const double x0 = std::floor(crop.x), y0 = std::floor(crop.y);
    const double x1 = std::ceil(crop.x + crop.width), y1 = std::ceil(crop.y + crop.height);
    const int left = static_cast<int>(std::clamp(x0, 0.0, static_cast<double>(w)));
    const int right = static_cast<int>(std::clamp(x1, 0.0, static_cast<double>(w)));
    const int bottom = static_cast<int>(std::clamp(y0, 0.0, static_cast<double>(h)));
    const int top = static_cast<int>(std::clamp(y1, 0.0, static_cast<double>(h)));
    // Stored rows count from the bottom; ours from the top.
    return { left, h - top, right - left, top - bottom };
}

namespace {

// A side in whole pixels: fractions dropped, the sign of a mirrored basis
// ignored, kept within 1..kMaxTileSide; nothing finite falls back.
int tileSide(double value, int fallback)
{
    value = std::fabs(value);
    if (!std::isfinite(value) || value < 1)
        return std::clamp(fallback, 1, kMaxTileSide);
    if (value >= kMaxTileSide)
        return kMaxTileSide;
    return static_cast<int>(value);
}

} // namespace

PixelSize exportTileSize(int exporttype, Point bas1, Point bas2, double resolution, bool rosetteMode)
{
    const double res = std::isfinite(resolution) && resolution > 0 ? resolution : 1.0;
    const int start = tileSide(1024.0 * res, 1024);
    double w = 1024.0 * res, h = 1024.0 * res;
    if (exporttype == 1) {
        w = bas1.x * res * 2.0;
        h = bas2.y * res * 2.0;
    } else if (exporttype == 2) {
        w = bas1.x * res * 2.0;
        h = 2.0 * bas2.y * res * 2.0;
    }
    if (rosetteMode) w = h = 512.0 * res;
    return { tileSide(w, start), tileSide(h, start) };
}

PixelSize exportLayerTileSize(int exporttype, Point bas1, Point bas2, double resolution, bool rosetteMode,
    double expand)
{
    const PixelSize s = exportTileSize(exporttype, bas1, bas2, resolution, rosetteMode);
    if (rosetteMode) return s;
    const double f = std::isfinite(expand) && expand > 0 ? expand / 2.0 : 1.0;
    return { tileSide(s.width * f, s.width), tileSide(s.height * f, s.height) };
}

float hexTileTop() { return static_cast<float>(1.0 / std::sqrt(0.75) - 1.0); }

} // namespace rodozidi::layout
