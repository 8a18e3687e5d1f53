/*
 * Turns lattice cells, export settings and changed texture areas into numbers for drawing:
 * clip-space quads, pixel sizes, crops and redraw rectangles. For a screen frame, layoutQuads
 * hands each translate to cellQuad, which sends the corners through the view transform and picks
 * filter and row shift from the cell's lattice coordinates. For a partial redraw, tileMap works
 * out where a quad lands on the target, tileDamage turns a texture box into target pixels, and
 * DamageGrid gathers such rectangles and gives them back merged. Only DamageGrid keeps state
 * between calls.
 */
#include "gpu/ScreenLayout.h"

#include <algorithm>
#include <cmath>

namespace rodozidi::layout {

Relief reliefFromEngine(bool emboss, double sensitivity, double depth, double source, double phong, double x, double y)
{
    Relief r;
    r.emboss = emboss;
    r.sensitivity = static_cast<float>(sensitivity);
    // Subtracted in double, then narrowed: an engine depth of 0.25 leaves as 0.75.
    r.depth = static_cast<float>(1.0 - depth);
    r.source = static_cast<float>(source);
    r.phong = static_cast<float>(phong);
    r.x = static_cast<float>(x);
    r.y = static_cast<float>(y);
    return r;
}

// Group 12 counts as hexagonal here, yet rowShift slants it the opposite way to 13..19, so the two
// ranges must be changed together.
bool isHexagonalGroup(int group) { return group >= 12 && group <= 19; }

float screenStretch(int group) { return isHexagonalGroup(group) ? kHexStretch : 1.0f; }

// The offset 300 is even, so it keeps the parity of c while making the usual negative coordinates
// positive: -3 becomes 297, still odd. Below -300 the absolute value keeps the parity too.
int cellParityIndex(double c) { return static_cast<int>(std::labs(std::lround(c + 300.0))); }

uint32_t cellFilterId(int A, int B)
{
    const bool oddA = A % 2 != 0, oddB = B % 2 != 0;
    if (!oddA && !oddB) return kFilterEvenEven;
    if (oddA && !oddB) return kFilterOddEven;
    // Both cases with an even B are gone by now, so an even A means the even/odd cell.
    if (!oddA) return kFilterEvenOdd;
    return kFilterOddOdd;
}

float rowShift(int group, int B)
{
    // B carries the 300 offset of cellParityIndex, which adds a whole 150 to the shift: row 0
    // gives 150, row 1 gives 150.5. Neighbouring rows therefore differ by half a unit.
    if (group >= 13 && group <= 19) return 0.5f * static_cast<float>(B);
    if (group == 12) return -0.5f * static_cast<float>(B);
    return 0.0f;
}

Point canvasToClip(Point canvas)
{
    const double x = static_cast<float>(canvas.x), y = static_cast<float>(canvas.y);
    // The 1024 x 768 canvas fills clip space: (0, 0) goes to (-1, -1), (512, 384) to (0, 0) and
    // (1024, 768) to (1, 1).
    return { static_cast<float>((x - 512.0) / 512.0), static_cast<float>((y - 384.0) / 384.0) };
}

TileQuad cellQuad(Point p, Point index, const AffineTransform& g, double expand, int group)
{
    TileQuad q;
    const double s = static_cast<float>(512.0 / expand);
    // The square is built in tile space and each corner transformed on its own, so rotation and
    // shear in g reach the quad. With expand 2 the side s is 256.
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

// Expresses both sides of the tile square in the lattice basis by Cramer's rule. With bas1 (256,
// 0), bas2 (0, 256) and expand 2 the coordinates are 1, 0, 0, 1 and the tile repeats; with bas2
// (0, 200) the last one is 1.28 and it does not.
bool tileRepeats(Point bas1, Point bas2, double expand)
{
    const double det = bas1.x * bas2.y - bas1.y * bas2.x;
    // Written as a negated comparison so that a NaN expand is refused too. A zero determinant
    // means parallel basis vectors, which would divide by zero below.
    if (!(expand > 0) || !std::isfinite(det) || det == 0) return false;
    const double side = 512.0 / expand;
    // Lattice coordinates of (side, 0) and (0, side) must be whole numbers.
    const double u[4] = { side * bas2.y / det, -side * bas1.y / det, -side * bas2.x / det, side * bas1.x / det };
    for (const double c : u)
        if (std::abs(c - std::round(c)) > 1e-4) return false;
    return true;
}

TileQuad exportTile(int group)
{
    TileQuad q;
    // Covers the whole of clip space, so the tile fills whatever target it is drawn to.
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
    // The marker reaches 0.3 clip units each way whatever the zoom in g. On the canvas that is
    // 153.6 units across and 115.2 up, so the quad is wider than high.
    const double cx = (q.x - 512.0) / 512.0, cy = (q.y - 384.0) / 384.0;
    auto f = [](double v) { return static_cast<float>(v); };
    return { f(cx - 0.3), f(cy - 0.3), f(cx + 0.3), f(cy - 0.3), f(cx - 0.3), f(cy + 0.3), f(cx + 0.3), f(cy + 0.3) };
}

float markerAngle(double localSymAng, const AffineTransform& g)
{
    // Only the ratio of c to a and their signs matter, so a common positive scale in g leaves the
    // angle alone.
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

// The reciprocal of the scale in metalViewTransform: h = 1536 gives 0.5 here and 2 there.
float correcturescale(double h) { return static_cast<float>(1.0 / (h / 768.0)); }

AffineTransform metalViewTransform(double h)
{
    const double s = h / 768.0;
    // The translation is half of what a 1024 x 768 canvas gains when scaled: at h = 1536 it is 512
    // and 384, at h = 768 it is zero and the scale is 1.
    return AffineTransform::makeScale(s, s).concat(
        AffineTransform::makeTranslation((h - 768.0) * 2.0 / 3.0, (h - 768.0) / 2.0));
}

CropRect fullImageCrop(bool iPhone, double H)
{
    // The oversized rectangle means no crop; cropRows clips it to the picture.
    if (!iPhone) return { 0, 0, 1e9, 1e9 };
    // A 9:16 portrait area at 85 percent: H = 1280 keeps 612 x 1088.
    return { 0, 0, H * 9.0 / 16.0 * 0.85, H * 0.85 };
}

CropRect fullImageThumbCrop(bool iPhone, double H)
{
    if (!iPhone) return { 0, 0, 1e9, 1e9 };
    // A square as wide as the 9:16 portrait area: H = 1280 keeps 720 x 720.
    return { 0, 0, H * 9.0 / 16.0, H * 9.0 / 16.0 };
}

CropRect specialImageCrop() { return { 0, 0, 3072, 3072 }; }

CropRect specialThumbCrop(bool iPhone, double H)
{
    if (!iPhone) return { 0, 0, 3072, 3072 };
    return { 0, 0, H, H };
}

TileMap tileMap(const std::array<const float*, 4>& corners, int w, int h)
{
    TileMap t;
    Point px[4];
    bool projective = false;
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (size_t k = 0; k < 4; ++k) {
        const float* c = corners[k];
        projective = projective || c[3] != 1.0f;
        px[k] = { (static_cast<double>(c[0]) + 1.0) * 0.5 * w, (static_cast<double>(c[1]) + 1.0) * 0.5 * h };
        x0 = std::min(x0, px[k].x);
        y0 = std::min(y0, px[k].y);
        x1 = std::max(x1, px[k].x);
        y1 = std::max(y1, px[k].y);
    }
    if (projective) {
        // Outside the plane: any pixel may show it.
        t.bounds = { 0, 0, w, h };
        return t;
    }
    const auto clampX = [w](double x) { return static_cast<int>(std::clamp(x, 0.0, static_cast<double>(w))); };
    const auto clampY = [h](double y) { return static_cast<int>(std::clamp(y, 0.0, static_cast<double>(h))); };
    // One spare pixel each side, then clamped while still double so that a huge coordinate cannot
    // overflow the int. A quad wholly off the target ends with left equal to right, an empty width
    // that tileDamage turns into no damage.
    const int left = clampX(std::floor(x0) - 1), right = clampX(std::ceil(x1) + 1);
    const int bottom = clampY(std::floor(y0) - 1), top = clampY(std::ceil(y1) + 1);
    t.bounds = { left, bottom, right - left, top - bottom };
    t.origin = px[0];
    t.du = px[1] - px[0];
    t.dv = px[2] - px[0];
    // How far the fourth corner lies from where the other three put it in a parallelogram.
    const Point d = px[3] - (px[1] + px[2] - px[0]);
    const double det = t.du.x * t.dv.y - t.du.y * t.dv.x;
    // Allows a thousandth of a pixel of rounding. A quad collapsed to a line is refused because
    // texelsPerPixel divides by this determinant.
    t.affine = std::abs(d.x) < 1e-3 && std::abs(d.y) < 1e-3 && std::abs(det) > 1e-9;
    return t;
}

// A 512-texel side shown on 256 upright pixels gives 512 / 256 = 2. The longer of the two columns
// wins, so the more strongly shrunk direction decides.
double TileMap::texelsPerPixel(int side) const
{
    if (!affine) return 1e9;
    // The columns of the inverse of [du dv]: texture steps per pixel step.
    const double det = du.x * dv.y - du.y * dv.x;
    const double ax = dv.y / det, ay = -du.y / det, bx = -dv.x / det, by = du.x / det;
    return side * std::sqrt(std::max(ax * ax + ay * ay, bx * bx + by * by));
}

PixelRect tileDamage(const TileMap& tile, UVBox box, double marginUV)
{
    // Lookups reach at most marginUV past the tile's edge, so the box is cut there. With margin
    // 0.05, a box from u 1.2 to 1.4 becomes 1.15 to 1.05 and counts as empty.
    box = { std::max(box.u0 - marginUV, -marginUV), std::max(box.v0 - marginUV, -marginUV),
        std::min(box.u1 + marginUV, 1 + marginUV), std::min(box.v1 + marginUV, 1 + marginUV) };
    if (box.u0 >= box.u1 || box.v0 >= box.v1 || tile.bounds.width <= 0 || tile.bounds.height <= 0) return {};
    if (!tile.affine) return tile.bounds;
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    // An affine map takes its extremes at the corners of the box, so four points are enough.
    for (const double u : { box.u0, box.u1 })
        for (const double v : { box.v0, box.v1 }) {
            const Point p = tile.origin + tile.du * u + tile.dv * v;
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
    // A pixel whose centre lies within reach of the box, and a pixel more.
    const PixelRect& b = tile.bounds;
    const int left = std::max(b.x, static_cast<int>(std::floor(x0)) - 2);
    const int right = std::min(b.x + b.width, static_cast<int>(std::ceil(x1)) + 2);
    const int bottom = std::max(b.y, static_cast<int>(std::floor(y0)) - 2);
    const int top = std::min(b.y + b.height, static_cast<int>(std::ceil(y1)) + 2);
    if (left >= right || bottom >= top) return {};
    return { left, bottom, right - left, top - bottom };
}

std::vector<Point> wrapSteps(bool hexagonal)
{
    const Point across { 1, 0 }, up = hexagonal ? Point { 0.5, 0.8660254 } : Point { 0, 1 };
    std::vector<Point> steps;
    // Gives nine steps, among them (0, 0) for the unwrapped position.
    for (int a = -1; a <= 1; ++a)
        for (int b = -1; b <= 1; ++b) steps.push_back(across * a + up * b);
    return steps;
}

// The initialisers build on one another, so the members must stay declared in this order. Partial
// cells round up: a width of 20 makes 3 columns, the last only 4 pixels wide.
DamageGrid::DamageGrid(int width, int height)
    : m_width(std::max(width, 0)), m_height(std::max(height, 0)), m_columns((m_width + kCell - 1) / kCell),
      m_rows((m_height + kCell - 1) / kCell), m_cells(static_cast<size_t>(m_columns) * static_cast<size_t>(m_rows), 0)
{
}

void DamageGrid::mark(const PixelRect& r)
{
    const int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
    const int x1 = std::min(r.x + r.width, m_width), y1 = std::min(r.y + r.height, m_height);
    if (x0 >= x1 || y0 >= y1) return;
    // The end is exclusive, hence the -1: pixels 8 to 16 touch column 1 only.
    for (int row = y0 / kCell; row <= (y1 - 1) / kCell; ++row)
        for (int column = x0 / kCell; column <= (x1 - 1) / kCell; ++column) {
            uint8_t& cell = m_cells[static_cast<size_t>(row) * static_cast<size_t>(m_columns) + static_cast<size_t>(column)];
            // Counts a cell once however often it is marked.
            m_marked += cell ? 0 : 1;
            cell = 1;
        }
}

// Sweeps down the rows with the runs still growing in open. Columns 2 to 4 marked in rows 0 and 1
// come back as one rectangle at (16, 0), 24 x 16; a run whose ends differ starts a new one.
std::vector<PixelRect> DamageGrid::rects() const
{
    // Runs of one row, in cells: first column, end column, first row.
    struct Run {
        int c0, c1, r0;
    };
    std::vector<PixelRect> out;
    std::vector<Run> open, next;
    const auto close = [&](const Run& run, int rowEnd) {
        const int x0 = run.c0 * kCell, y0 = run.r0 * kCell;
        // The last column and row may stick out past the target, so their rectangles are cut back.
        const int x1 = std::min(run.c1 * kCell, m_width), y1 = std::min(rowEnd * kCell, m_height);
        out.push_back({ x0, y0, x1 - x0, y1 - y0 });
    };
    // Goes one step past the last row: with no cells there, next stays empty and the runs still
    // open are closed.
    for (int r = 0; r <= m_rows; ++r) {
        next.clear();
        const uint8_t* row = r < m_rows ? m_cells.data() + static_cast<size_t>(r) * static_cast<size_t>(m_columns) : nullptr;
        for (int c = 0; row && c < m_columns;) {
            if (!row[c]) {
                ++c;
                continue;
            }
            int end = c;
            while (end < m_columns && row[end]) ++end;
            next.push_back({ c, end, r });
            c = end;
        }
        // A run the row above had the same continues it; the others end.
        for (Run& run : next)
            for (Run& above : open)
                if (above.c0 == run.c0 && above.c1 == run.c1) {
                    // Takes over the start row, so the rectangle grows downwards when it is
                    // finally closed.
                    run.r0 = above.r0;
                    above.c1 = above.c0; // taken
                    break;
                }
        for (const Run& above : open)
            if (above.c1 > above.c0) close(above, r);
        std::swap(open, next);
    }
    return out;
}

long long DamageGrid::area() const
{
    long long sum = 0;
    // The rectangles never overlap, so no pixel counts twice.
    for (const PixelRect& r : rects()) sum += static_cast<long long>(r.width) * r.height;
    return sum;
}

// A 612 x 1088 crop at the origin of a 720 x 1280 picture gives x 0, y 192: the lowest 1088 rows.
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
    // A side under one pixel takes the fallback instead of being rounded up to 1.
    if (!std::isfinite(value) || value < 1)
        return std::clamp(fallback, 1, kMaxTileSide);
    // Compared before the cast, since a double beyond the int range cannot be converted.
    if (value >= kMaxTileSide)
        return kMaxTileSide;
    return static_cast<int>(value);
}

} // namespace

PixelSize exportTileSize(int exporttype, Point bas1, Point bas2, double resolution, bool rosetteMode)
{
    const double res = std::isfinite(resolution) && resolution > 0 ? resolution : 1.0;
    // Stands in for a side the basis leaves unusable.
    const int start = tileSide(1024.0 * res, 1024);
    double w = 1024.0 * res, h = 1024.0 * res;
    if (exporttype == 1) {
        // Only bas1.x and bas2.y count, so shear does not alter the size. At resolution 1, bas1.x
        // = 256 gives 512.
        w = bas1.x * res * 2.0;
        h = bas2.y * res * 2.0;
    } else if (exporttype == 2) {
        w = bas1.x * res * 2.0;
        h = 2.0 * bas2.y * res * 2.0;
    }
    // Comes last because rosette mode overrides the size of every export type.
    if (rosetteMode) w = h = 512.0 * res;
    return { tileSide(w, start), tileSide(h, start) };
}

PixelSize exportLayerTileSize(int exporttype, Point bas1, Point bas2, double resolution, bool rosetteMode,
    double expand)
{
    const PixelSize s = exportTileSize(exporttype, bas1, bas2, resolution, rosetteMode);
    if (rosetteMode) return s;
    // Expand 2 leaves the size as it is; expand 3 turns 512 into 768. The result goes through
    // tileSide again because the factor can push it past the limit.
    const double f = std::isfinite(expand) && expand > 0 ? expand / 2.0 : 1.0;
    return { tileSide(s.width * f, s.width), tileSide(s.height * f, s.height) };
}

float hexTileTop() { return static_cast<float>(1.0 / std::sqrt(0.75) - 1.0); }

} // namespace rodozidi::layout
