// The screen layout arithmetic both engines share: tile quads with their
// filter ids, stretch and row shift, the export tile, the handle markers, the
// Metal view's fit to the paint view and the sizes and crops of exported
// images. Plain values in, plain values out; no engine state.
#pragma once

#include "platform/core/Geometry.h"

#include <array>
#include <cstdint>
#include <vector>

namespace rodozidi::layout {

// Four corners as clip-space (x, y) pairs, in the order of the texture
// coordinates (0, 0), (1, 0), (0, 1), (1, 1).
using Quad = std::array<float, 8>;

constexpr float kHexStretch = 1.1547005f;        // 1 / sqrt(0.75)
constexpr float kHexExportStretch = 0.57735026f; // 0.5 / sqrt(0.75)

// Filter ids of the tiling filter.
enum FilterId : uint32_t {
    kFilterExportTile = 1,
    kFilterEvenEven = 2,
    kFilterOddEven = 3,
    kFilterOddOdd = 4,
    kFilterEvenOdd = 5,
    kFilterExportHexTile = 6,
};

// The relief settings as both filters receive them (depth already 1 - depth).
struct Relief {
    bool emboss { false };
    float sensitivity { 0.5f };
    float depth { 1.0f };
    float source { 1.0f };
    float phong { 0.2f };
    float x { 0 };
    float y { 0 };
};
Relief reliefFromEngine(bool emboss, double sensitivity, double depth, double source, double phong, double x, double y);

struct TileQuad {
    Quad corners {};
    uint32_t filter { kFilterEvenEven };
    float ff { 1.0f };
    float shift { 0.0f };
};

bool isHexagonalGroup(int group);
// ff of every screen cell.
float screenStretch(int group);
// |round(c + 300)|, rounding half away from zero.
int cellParityIndex(double latticeCoordinate);
uint32_t cellFilterId(int A, int B);
float rowShift(int group, int B);

// Canvas point to clip space (single-precision canvas point first).
Point canvasToClip(Point canvas);

// One screen cell: translate p, lattice coordinates (u, v).
TileQuad cellQuad(Point p, Point index, const AffineTransform& globalTrafo, double expand, int group);
// Every cell of shiftpoints, in order. An index list shorter than the cells
// (a rosette keeps the last plane lattice's) lends its first entry, or (0, 0).
std::vector<TileQuad> layoutQuads(const std::vector<Point>& shiftpoints, const std::vector<Point>& shiftpointsindex,
    const AffineTransform& globalTrafo, double expand, int group);

// Whether the tile square the layers hold (side 512 / expand) repeats with
// the lattice, that is (side, 0) and (0, side) are lattice translations: only
// then may a cell's lookup past the tile's edge wrap to the opposite edge.
// A squeezed or sheared lattice repeats elsewhere, and its quads show the
// tile's edge as it stands.
bool tileRepeats(Point bas1, Point bas2, double expand);

// The single export tile (weakRelayoutTile).
TileQuad exportTile(int group);

// Handle markers.
Quad markerQuad(Point point, double rodozidiScale, const AffineTransform& globalTrafo);
float markerAngle(double localSymAng, const AffineTransform& globalTrafo);
float markerRadius(int mirrorCode);
// The secondary local-symmetry centre: nibble3 + (R cos ang, -R sin ang),
// each product in single precision.
Point secondaryCentre(Point nibble3, int R, double localSymAng);

// The Metal view's fit to a paint view of height h.
float correcturescale(double paintViewHeight);
AffineTransform metalViewTransform(double paintViewHeight);

// Export sizes and crops. Crop rectangles are in stored pixels with the
// first stored row at the bottom of the picture (see cropRows).
struct CropRect {
    double x { 0 }, y { 0 }, width { 0 }, height { 0 };
};
struct PixelSize {
    int width { 0 }, height { 0 };
};
CropRect fullImageCrop(bool iPhone, double H);
CropRect fullImageThumbCrop(bool iPhone, double H);
CropRect specialImageCrop();
CropRect specialThumbCrop(bool iPhone, double H);
// The rows and columns a crop keeps of a w x h picture stored top row first:
// the rectangle mirrored vertically, clipped to the picture, widened to whole
// pixels.
struct PixelRect {
    int x { 0 }, y { 0 }, width { 0 }, height { 0 };
};
PixelRect cropRows(const CropRect& crop, int w, int h);

// How a tile quad lies on a w x h target, in pixels with row 0 at the
// bottom (as the rasterizer counts them): pixel = origin + u du + v dv for
// texture coordinates (u, v). A quad that is not a parallelogram in the
// plane (or has w != 1) is not affine, and only its bounds are known.
struct TileMap {
    Point origin, du, dv;
    bool affine { false };
    PixelRect bounds; // every pixel the quad may cover, clipped to the target
    // The texels of a side x side texture a pixel step crosses at most (the
    // sampler's level of detail is log2 of it).
    double texelsPerPixel(int side) const;
};
// corners: (x, y, z, w) of the texture corners (0, 0), (1, 0), (0, 1), (1, 1).
TileMap tileMap(const std::array<const float*, 4>& corners, int w, int h);

struct UVBox {
    double u0 { 0 }, v0 { 0 }, u1 { 0 }, v1 { 0 };
};
// The pixels of a tile that may read texture coordinates in box, the box
// widened by marginUV first; empty when the tile shows none of it.
PixelRect tileDamage(const TileMap& tile, UVBox box, double marginUV);
// The lattice steps of the relief's wrap of texture coordinates (square or
// hexagonal): a texel also shows where a neighbour lookup wraps to it.
std::vector<Point> wrapSteps(bool hexagonal);

// Screen pixels to draw again, kept in square cells of a few pixels: marks
// round out to whole cells, and the rectangles come back as runs of cells
// along rows, with runs that repeat on the rows below joined to them.
class DamageGrid {
public:
    // Finer cells lay out fewer pixels around a stroke; one draw takes all
    // the boxes, so their number costs little.
    static constexpr int kCell = 8;
    DamageGrid(int width, int height);
    void mark(const PixelRect& r);
    void markAll() { mark({ 0, 0, m_width, m_height }); }
    bool empty() const { return m_marked == 0; }
    std::vector<PixelRect> rects() const;
    // The marked pixels (whole cells, clipped to the target).
    long long area() const;

private:
    int m_width, m_height, m_columns, m_rows;
    std::vector<uint8_t> m_cells;
    int m_marked { 0 };
};

// The largest tile side an export asks for.
constexpr int kMaxTileSide = 16384;
// Tile image size of the tile export (before any re-cut). Sides that a
// sheared, negative, huge or broken basis would make are made positive and
// kept within 1..kMaxTileSide.
PixelSize exportTileSize(int exporttype, Point bas1, Point bas2, double resolution, bool rosetteMode);
// The same for one paint layer: times expand / 2 outside rosette mode.
PixelSize exportLayerTileSize(int exporttype, Point bas1, Point bas2, double resolution, bool rosetteMode,
    double expand);
// t = 1 / sqrt(0.75) - 1: top of each copy of the hexagonal export tile.
float hexTileTop();

} // namespace rodozidi::layout
