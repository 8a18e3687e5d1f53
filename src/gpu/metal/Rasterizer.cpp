// A draw runs in two parallel stages. The front end cuts the triangles into
// slices; each slice, on one thread, shades its vertices, sets up its
// triangles (clip, snap, cull, fit planes) and bins them into the tiles their
// bounding boxes touch. Then either a whole-target fast path takes the draw or
// every busy tile is shaded on one thread, visiting the slices in order, so
// triangles blend in submission order whatever the thread count.
#include "gpu/metal/Rasterizer.h"

#include "gpu/metal/RenderPipelineState.h"
#include "gpu/metal/Texture.h"
#include "gpu/metal/WorkerPool.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace rodozidi::mtl {

namespace {

constexpr int kTileShift = 6; // 64 x 64 pixel tiles
constexpr int kTile = 1 << kTileShift;
constexpr int kSubBits = 8;   // 1/256 pixel fixed point
constexpr int64_t kSub = int64_t { 1 } << kSubBits;
// Below this many candidate pixels a draw runs on the calling thread.
constexpr int64_t kParallelPixels = 32768;

int64_t floorDiv(int64_t a, int64_t b)
{
    int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

int64_t ceilDiv(int64_t a, int64_t b) { return -floorDiv(-a, b); }

// Smallest d >= 0 with e + step * d >= 0, for step > 0; the double quotient
// is only a first guess, the integer checks make it exact.
inline int64_t spanFirst(int64_t e, int64_t step)
{
    if (e >= 0) return 0;
    int64_t d = static_cast<int64_t>(static_cast<double>(-e) / static_cast<double>(step));
    while (e + step * d < 0) ++d;
    while (d > 0 && e + step * (d - 1) >= 0) --d;
    return d;
}

// Largest d with e - step * d >= 0, for step > 0; -1 when even d = 0 fails.
inline int64_t spanLast(int64_t e, int64_t step)
{
    if (e < 0) return -1;
    int64_t d = static_cast<int64_t>(static_cast<double>(e) / static_cast<double>(step));
    while (e - step * (d + 1) >= 0) ++d;
    while (d >= 0 && e - step * d < 0) --d;
    return d;
}

bool wholeTargetParallel(int width, int height) { return static_cast<int64_t>(width) * height >= kParallelPixels; }

// One shaded vertex, laid out as position (4), varyings (V), flats (F).
struct VertexLayout {
    int varyings { 0 }, flats { 0 };
    int stride() const { return 4 + varyings + flats; }
};

struct Tri {
    int64_t X[3], Y[3];  // fixed point, counter-clockwise
    int xmin, xmax, ymin, ymax;
    bool front;
    bool perspective;
    uint32_t planes;     // offset into planes: A, B, C per varying (then 1/w)
    uint32_t gradients;  // offset into gradients: ddx[V], ddy[V]
    const float* flat;
};

// A draw after set-up: its triangles in submission order, their planes and
// gradients, and what the whole-target fast paths need to know.
struct Setup {
    const DrawRequest* req { nullptr };
    const DrawFunctions* fn { nullptr };
    FragmentSpanFunction span { nullptr }; // null when the draw shades pixel by pixel
    VertexLayout layout;
    int width { 0 }, height { 0 };
    PixelBox clip;            // the pixels the draw may write: the target, or its part in the scissor
    std::vector<Tri> tris;
    std::vector<float> planes;
    std::vector<float> gradients;
    bool clipped { false };
    int corners[2][3] {};     // clip-space corner codes of an unclipped 2-triangle draw, -1 when not a corner
    std::vector<double> planeDoubles; // exact planes of the first two triangles (fast path checks)

    // Keeps the vectors' memory: scratch lives on per calling thread, so big
    // draws do not map and unmap memory every time.
    void reset(const DrawRequest& request, bool fastPaths)
    {
        const RenderPipelineState& pipe = *request.pipeline;
        req = &request;
        fn = &pipe.functions();
        span = fastPaths ? fn->span : nullptr;
        layout = { pipe.vertex().varyingCount, pipe.vertex().flatCount };
        width = request.target->levelWidth(request.level);
        height = request.target->levelHeight(request.level);
        clip = request.scissor ? request.scissor->clipped(width, height) : PixelBox { 0, 0, width, height };
        tris.clear();
        planes.clear();
        gradients.clear();
        planeDoubles.clear();
        clipped = false;
        for (auto& c : corners) c[0] = c[1] = c[2] = -1;
    }
};

// One slice's triangles per tile: for every tile the indices (into the
// slice's own set-up) of the triangles whose bounding boxes touch it.
struct SliceBins {
    std::vector<std::vector<uint32_t>> tiles; // all empty between draws
    std::vector<int> busy;                     // the tiles with triangles, as first touched
    int64_t work { 0 };                        // bounding-box pixels of the slice's triangles
};

// A draw's triangles in slices, each set up and binned on its own thread;
// shading visits a tile's slices in order, so triangles keep submission order.
struct Bins {
    int tilesX { 0 }, tilesY { 0 };
    std::vector<SliceBins> slices;
    std::vector<uint8_t> marked;  // per tile, scratch of the busy merge
    std::vector<int> busy;        // the tiles with triangles of any slice, in tile order
    int64_t work { 0 };
};

struct Scratch {
    Setup setup;
    std::vector<Setup> parts; // slices 1 .. n - 1; slice 0 is `setup`
    std::vector<float> vertices;
    Bins bins;
};

inline void storePixel(uint8_t* p, float4 c, bool bgra) { storeUnormPixel(p, c, bgra); }
inline float4 loadPixel(const uint8_t* p, bool bgra) { return loadUnormPixel(p, bgra); }

// --- vertex stage

// Vertices v0 .. v1 - 1 of the draw into their rows of `base`.
void shadeVertices(const Setup& s, uint32_t v0, uint32_t v1, float* base)
{
    const DrawRequest& req = *s.req;
    const VertexFunction vfn = s.fn->vertex;
    const VertexLayout layout = s.layout;
    const size_t stride = static_cast<size_t>(layout.stride());
    for (uint32_t i = v0; i < v1; ++i) {
        VertexOut out;
        vfn(req.vertexStart + i, req.vertex, out);
        float* dst = base + static_cast<size_t>(i) * stride;
        dst[0] = out.position.x;
        dst[1] = out.position.y;
        dst[2] = out.position.z;
        dst[3] = out.position.w;
        std::memcpy(dst + 4, out.varyings, sizeof(float) * static_cast<size_t>(layout.varyings));
        std::memcpy(dst + 4 + layout.varyings, out.flat, sizeof(float) * static_cast<size_t>(layout.flats));
    }
}

// --- set-up stage

int cornerCode(const float* v)
{
    if (v[3] != 1.0f) return -1;
    const bool xl = v[0] == -1.0f, xr = v[0] == 1.0f, yl = v[1] == -1.0f, yh = v[1] == 1.0f;
    if (!(xl || xr) || !(yl || yh)) return -1;
    return (xr ? 1 : 0) | (yh ? 2 : 0);
}

// Sutherland-Hodgman against w > eps and |x|, |y| <= g * w, in clip space, so
// fixed-point coordinates stay far inside int64 range.
std::vector<std::vector<float>> clipPolygon(const float* a, const float* b, const float* c, int stride, float g)
{
    std::vector<std::vector<float>> poly = { { a, a + stride }, { b, b + stride }, { c, c + stride } };
    auto plane = [&](const std::vector<float>& v, int k) -> float {
        switch (k) {
        case 0: return v[3] - 1e-6f;
        case 1: return g * v[3] - v[0];
        case 2: return g * v[3] + v[0];
        case 3: return g * v[3] - v[1];
        default: return g * v[3] + v[1];
        }
    };
    for (int k = 0; k < 5 && !poly.empty(); ++k) {
        std::vector<std::vector<float>> out;
        for (size_t i = 0; i < poly.size(); ++i) {
            const auto& p = poly[i];
            const auto& q = poly[(i + 1) % poly.size()];
            const float dp = plane(p, k), dq = plane(q, k);
            if (dp >= 0) out.push_back(p);
            if ((dp >= 0) != (dq >= 0)) {
                const float t = dp / (dp - dq);
                std::vector<float> r(static_cast<size_t>(stride));
                for (int j = 0; j < stride; ++j) r[static_cast<size_t>(j)] = p[static_cast<size_t>(j)] + (q[static_cast<size_t>(j)] - p[static_cast<size_t>(j)]) * t;
                out.push_back(std::move(r));
            }
        }
        poly = std::move(out);
    }
    return poly;
}

// A triangle's corners in pixels, snapped to the fixed-point grid.
struct Snapped {
    int64_t X[3], Y[3];
    double sx[3], sy[3]; // the snapped positions as doubles
    bool perspective { false };
};

Snapped snap(const Setup& s, const float* const v[3])
{
    Snapped p;
    for (int i = 0; i < 3; ++i) {
        const double w = v[i][3];
        if (w != 1.0) p.perspective = true;
        const double px = (static_cast<double>(v[i][0]) / w + 1.0) * 0.5 * s.width;
        const double py = (static_cast<double>(v[i][1]) / w + 1.0) * 0.5 * s.height;
        p.X[i] = std::llround(px * kSub);
        p.Y[i] = std::llround(py * kSub);
        p.sx[i] = static_cast<double>(p.X[i]) / kSub;
        p.sy[i] = static_cast<double>(p.Y[i]) / kSub;
    }
    return p;
}

// Orients, culls and bounds a snapped triangle; false when it covers no
// pixel centre of the target or is culled.
bool placeTriangle(const Setup& s, const Snapped& p, Tri& t)
{
    const int64_t area = (p.X[1] - p.X[0]) * (p.Y[2] - p.Y[0]) - (p.X[2] - p.X[0]) * (p.Y[1] - p.Y[0]);
    if (area == 0) return false;
    const DrawRequest& req = *s.req;
    const bool ccw = area > 0;
    const bool front = (req.winding == Winding::CounterClockwise) == ccw;
    if ((req.cullMode == CullMode::Front && front) || (req.cullMode == CullMode::Back && !front)) return false;

    const int order[3] = { 0, ccw ? 1 : 2, ccw ? 2 : 1 };
    int64_t minX = p.X[0], maxX = p.X[0], minY = p.Y[0], maxY = p.Y[0];
    for (int i = 0; i < 3; ++i) {
        t.X[i] = p.X[order[i]];
        t.Y[i] = p.Y[order[i]];
        minX = std::min(minX, p.X[i]);
        maxX = std::max(maxX, p.X[i]);
        minY = std::min(minY, p.Y[i]);
        maxY = std::max(maxY, p.Y[i]);
    }
    t.xmin = static_cast<int>(std::max<int64_t>(s.clip.x0, ceilDiv(minX - kSub / 2, kSub)));
    t.xmax = static_cast<int>(std::min<int64_t>(s.clip.x1 - 1, floorDiv(maxX - kSub / 2, kSub)));
    t.ymin = static_cast<int>(std::max<int64_t>(s.clip.y0, ceilDiv(minY - kSub / 2, kSub)));
    t.ymax = static_cast<int>(std::min<int64_t>(s.clip.y1 - 1, floorDiv(maxY - kSub / 2, kSub)));
    t.front = front;
    t.perspective = p.perspective;
    return t.xmin <= t.xmax && t.ymin <= t.ymax;
}

// Plane equations f = A x + B y + C over the snapped positions: one per
// varying (divided by w when perspective), then 1/w when perspective.
struct Planes {
    double A[kMaxVaryings + 1], B[kMaxVaryings + 1], C[kMaxVaryings + 1];
    int count { 0 };
};

Planes fitPlanes(const float* const v[3], const Snapped& p, int nv)
{
    Planes out;
    const double* sx = p.sx;
    const double* sy = p.sy;
    const double det = (sx[1] - sx[0]) * (sy[2] - sy[0]) - (sx[2] - sx[0]) * (sy[1] - sy[0]);
    out.count = nv + (p.perspective ? 1 : 0);
    for (int k = 0; k < out.count; ++k) {
        double f[3];
        for (int i = 0; i < 3; ++i) {
            f[i] = k < nv ? static_cast<double>(v[i][4 + k]) : 1.0;
            if (p.perspective) f[i] /= static_cast<double>(v[i][3]);
        }
        const double a = ((f[1] - f[0]) * (sy[2] - sy[0]) - (f[2] - f[0]) * (sy[1] - sy[0])) / det;
        const double b = ((sx[1] - sx[0]) * (f[2] - f[0]) - (sx[2] - sx[0]) * (f[1] - f[0])) / det;
        out.A[k] = a;
        out.B[k] = b;
        out.C[k] = f[0] - a * sx[0] - b * sy[0];
    }
    return out;
}

// Gradients: exact for affine triangles, taken at the centroid otherwise.
void addGradients(Setup& s, const Planes& pl, const Snapped& p, int nv)
{
    const double cx = (p.sx[0] + p.sx[1] + p.sx[2]) / 3.0, cy = (p.sy[0] + p.sy[1] + p.sy[2]) / 3.0;
    const double qA = p.perspective ? pl.A[nv] : 0, qB = p.perspective ? pl.B[nv] : 0;
    const double q = p.perspective ? qA * cx + qB * cy + pl.C[nv] : 1.0;
    for (int pass = 0; pass < 2; ++pass) {
        for (int k = 0; k < nv; ++k) {
            const double a = pl.A[k], b = pl.B[k];
            double g = pass == 0 ? a : b;
            if (p.perspective && q != 0.0) {
                const double f = (a * cx + b * cy + pl.C[k]) / q;
                g = (g - f * (pass == 0 ? qA : qB)) / q;
            }
            s.gradients.push_back(static_cast<float>(g));
        }
    }
}

// Sets up one triangle from three shaded vertices; provoking holds the flats.
void setupTriangle(Setup& s, const float* v0, const float* v1, const float* v2, const float* provoking)
{
    const float* const v[3] = { v0, v1, v2 };
    const Snapped p = snap(s, v);
    Tri t {};
    if (!placeTriangle(s, p, t)) return;
    const int nv = s.layout.varyings;
    t.flat = provoking + 4 + nv;
    t.planes = static_cast<uint32_t>(s.planes.size());
    t.gradients = static_cast<uint32_t>(s.gradients.size());
    const Planes pl = fitPlanes(v, p, nv);
    for (int k = 0; k < pl.count; ++k) {
        s.planes.push_back(static_cast<float>(pl.A[k]));
        s.planes.push_back(static_cast<float>(pl.B[k]));
        s.planes.push_back(static_cast<float>(pl.C[k]));
    }
    if (s.tris.size() < 2 && !p.perspective) {
        for (int k = 0; k < nv; ++k) {
            s.planeDoubles.push_back(pl.A[k]);
            s.planeDoubles.push_back(pl.B[k]);
            s.planeDoubles.push_back(pl.C[k]);
        }
    }
    addGradients(s, pl, p, nv);
    s.tris.push_back(t);
}

enum class Placement { Inside, NeedsClip, NotFinite };

// Clip-space corners farther out than `guard` times w are clipped first.
Placement placementOf(const float* const v[3], float guard)
{
    Placement placement = Placement::Inside;
    for (int i = 0; i < 3; ++i) {
        const float x = v[i][0], y = v[i][1], w = v[i][3];
        if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(w)) return Placement::NotFinite;
        if (!(w > 1e-6f) || std::fabs(x) > guard * w || std::fabs(y) > guard * w) placement = Placement::NeedsClip;
    }
    return placement;
}

// The triangles of the clipped polygon, as a fan; their vertices live in
// `store` for the rest of the draw.
void setupClipped(Setup& s, const float* const v[3], float guard, std::vector<std::vector<float>>& store)
{
    const auto poly = clipPolygon(v[0], v[1], v[2], s.layout.stride(), guard);
    for (size_t i = 1; i + 1 < poly.size(); ++i) {
        store.push_back(poly[0]);
        store.push_back(poly[i]);
        store.push_back(poly[i + 1]);
        const size_t n = store.size();
        setupTriangle(s, store[n - 3].data(), store[n - 2].data(), store[n - 1].data(), v[0]);
    }
}

// Triangles t0 .. t1 - 1 in submission order, so the shading stage draws
// them in that order too.
void setupRange(Setup& s, const std::vector<float>& vertices, uint32_t t0, uint32_t t1)
{
    const size_t stride = static_cast<size_t>(s.layout.stride());
    const float guard = 2097152.0f / static_cast<float>(std::max(s.width, s.height)); // 2^21 pixels
    std::vector<std::vector<float>> clippedStore;
    for (uint32_t t = t0; t < t1; ++t) {
        const float* first = vertices.data() + static_cast<size_t>(t) * 3 * stride;
        const float* const v[3] = { first, first + stride, first + 2 * stride };
        const Placement placement = placementOf(v, guard);
        if (placement == Placement::NotFinite) {
            s.clipped = true;
            continue;
        }
        if (t < 2)
            for (int i = 0; i < 3; ++i) s.corners[t][i] = cornerCode(v[i]);
        if (placement == Placement::Inside) {
            setupTriangle(s, v[0], v[1], v[2], v[0]);
            continue;
        }
        s.clipped = true;
        setupClipped(s, v, guard, clippedStore);
    }
}

// --- whole-target fast paths

bool nearlyEqual(double a, double b) { return std::fabs(a - b) <= 1e-12 * std::max(1.0, std::fabs(a) + std::fabs(b)); }

// A draw of exactly two unclipped triangles that split the whole target along
// a diagonal, with one affine field of varyings over both.
bool coversTarget(const Setup& s)
{
    if (s.clipped || s.tris.size() != 2 || s.tris[0].perspective || s.tris[1].perspective) return false;
    int seen = 0;
    for (int t = 0; t < 2; ++t) {
        int mask = 0;
        for (int i = 0; i < 3; ++i) {
            if (s.corners[t][i] < 0) return false;
            mask |= 1 << s.corners[t][i];
        }
        if (__builtin_popcount(static_cast<unsigned>(mask)) != 3) return false;
        seen = t == 0 ? mask : seen;
        if (t == 1) {
            if ((seen | mask) != 15) return false;
            const int shared = seen & mask;
            // The two shared corners must be opposite (codes 0,3 or 1,2).
            if (shared != 9 && shared != 6) return false;
        }
    }
    const size_t n = s.planeDoubles.size() / 2;
    for (size_t i = 0; i < n; ++i)
        if (!nearlyEqual(s.planeDoubles[i], s.planeDoubles[n + i])) return false;
    return true;
}

// Varyings (k, k + 1) are ((x + 0.5) / W, (y + 0.5) / H) at pixel centres.
bool alignedVaryings(const Setup& s, int k)
{
    if (k < 0 || k + 1 >= s.layout.varyings) return false;
    const double* u = s.planeDoubles.data() + 3 * k;
    const double* v = u + 3;
    const double W = s.width, H = s.height;
    auto near = [](double a, double b) { return std::fabs(a - b) <= 1e-9; };
    return near(u[0] * W, 1) && near(u[1] * H, 0) && near(u[2] * W, 0) && near(v[0] * W, 0) && near(v[1] * H, 1)
        && near(v[2] * H, 0);
}

// A texture the fast paths may read as rows of the target's size.
bool sameSizeSource(const Setup& s, const Texture* t)
{
    return t && t != s.req->target && t->width() == s.width && t->height() == s.height;
}

bool tryAlignedRows(WorkerPool& pool, const Setup& s)
{
    const DrawRequest& req = *s.req;
    const FragmentFunctionInfo& info = req.pipeline->fragment();
    const AlignedRowFunction rowFn = s.fn->alignedRow;
    if (!rowFn || !coversTarget(s) || !alignedVaryings(s, info.alignedVarying)) return false;
    AlignedRow proto;
    const uint8_t* base[kMaxTextureBindings] {};
    for (int i = 0; i < kMaxTextureBindings; ++i) {
        if (!(info.alignedTextures & (1u << i))) continue;
        const Texture* t = req.fragment.texture(i);
        if (!sameSizeSource(s, t)) return false;
        base[i] = t->levelData(0);
        proto.texturesBGRA[i] = t->pixelFormat() == PixelFormat::BGRA8Unorm;
    }
    proto.destinationBGRA = req.target->pixelFormat() == PixelFormat::BGRA8Unorm;
    proto.bindings = &req.fragment;
    uint8_t* target = req.target->levelData(req.level);
    const size_t stride = static_cast<size_t>(s.width) * 4;
    const PixelBox c = s.clip;
    if (c.empty()) return true;
    const size_t x0 = static_cast<size_t>(c.x0) * 4;
    forBands(&pool, c.y1 - c.y0, 16, wholeTargetParallel(c.x1 - c.x0, c.y1 - c.y0), [&](int r0, int r1) {
        AlignedRow row = proto;
        row.x0 = c.x0;
        row.count = c.x1 - c.x0;
        for (int y = c.y0 + r0; y < c.y0 + r1; ++y) {
            row.y = y;
            const size_t at = static_cast<size_t>(y) * stride + x0;
            for (int i = 0; i < kMaxTextureBindings; ++i) row.textures[i] = base[i] ? base[i] + at : nullptr;
            row.destination = target + at;
            rowFn(row);
        }
    });
    req.target->noteWrittenLevel(req.level, c);
    return true;
}

void copyLevel(WorkerPool& pool, const Texture& src, Texture& dst, int level)
{
    const bool swap = src.pixelFormat() != dst.pixelFormat();
    const uint8_t* from = src.levelData(0);
    uint8_t* to = dst.levelData(level);
    const int w = dst.levelWidth(level), h = dst.levelHeight(level);
    const size_t rowBytes = static_cast<size_t>(w) * 4;
    forBands(&pool, h, 64, wholeTargetParallel(w, h), [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            const uint8_t* sr = from + static_cast<size_t>(y) * rowBytes;
            uint8_t* dr = to + static_cast<size_t>(y) * rowBytes;
            if (!swap) {
                std::memcpy(dr, sr, rowBytes);
                continue;
            }
            for (size_t x = 0; x < rowBytes; x += 4) {
                dr[x] = sr[x + 2];
                dr[x + 1] = sr[x + 1];
                dr[x + 2] = sr[x];
                dr[x + 3] = sr[x + 3];
            }
        }
    });
    dst.noteWrittenLevel(level, { 0, 0, w, h });
}

// A constant colour becomes a fill, a texel-aligned copy of a texture a copy.
bool tryFillOrCopy(WorkerPool& pool, const Setup& s, DrawStats& stats)
{
    const DrawRequest& req = *s.req;
    const FragmentFunctionInfo& info = req.pipeline->fragment();
    const ConstantColorFunction constantColor = s.fn->constantColor;
    if (!constantColor && info.copiesTexture < 0) return false;
    if (!(s.clip == PixelBox { 0, 0, s.width, s.height }) || !coversTarget(s)) return false;
    if (constantColor) {
        float4 colour;
        if (!constantColor(req.fragment, colour)) return false;
        fillLevel(pool, *req.target, req.level, colour);
        stats.fastFill = true;
        return true;
    }
    const Texture* src = req.fragment.texture(info.copiesTexture);
    if (!sameSizeSource(s, src) || !alignedVaryings(s, info.copyVarying)) return false;
    copyLevel(pool, *src, *req.target, req.level);
    stats.fastCopy = true;
    return true;
}

// --- binning stage

// A slice's triangles into the tiles their bounding boxes touch.
void binSlice(const Setup& part, int tilesX, SliceBins& bins)
{
    bins.work = 0;
    for (uint32_t i = 0; i < part.tris.size(); ++i) {
        const Tri& t = part.tris[i];
        bins.work += int64_t { t.xmax - t.xmin + 1 } * (t.ymax - t.ymin + 1);
        for (int ty = t.ymin >> kTileShift; ty <= t.ymax >> kTileShift; ++ty) {
            for (int tx = t.xmin >> kTileShift; tx <= t.xmax >> kTileShift; ++tx) {
                const int tile = ty * tilesX + tx;
                auto& list = bins.tiles[static_cast<size_t>(tile)];
                if (list.empty()) bins.busy.push_back(tile);
                list.push_back(i);
            }
        }
    }
}

// The tiles any slice touched, in tile order, and the draw's total work.
void mergeBusy(Bins& bins, size_t sliceCount)
{
    const size_t tiles = static_cast<size_t>(bins.tilesX) * static_cast<size_t>(bins.tilesY);
    bins.marked.assign(tiles, 0);
    bins.work = 0;
    for (size_t k = 0; k < sliceCount; ++k) {
        bins.work += bins.slices[k].work;
        for (int tile : bins.slices[k].busy) bins.marked[static_cast<size_t>(tile)] = 1;
    }
    bins.busy.clear();
    for (size_t i = 0; i < tiles; ++i)
        if (bins.marked[i]) bins.busy.push_back(static_cast<int>(i));
}

// Empties the bins for the next draw.
void clearBins(Bins& bins, size_t sliceCount)
{
    for (size_t k = 0; k < sliceCount; ++k) {
        SliceBins& slice = bins.slices[k];
        for (int tile : slice.busy) slice.tiles[static_cast<size_t>(tile)].clear();
        slice.busy.clear();
        slice.work = 0;
    }
    bins.busy.clear();
}

// --- shading stage

// The edge functions of a triangle at the pixel centres of one row, in
// integers, stepped row by row. Ties go by a top-left rule: a pixel centre on
// an edge shared by two triangles belongs to exactly one of them.
struct EdgeWalk {
    int64_t stepX[3], stepY[3], rowE[3];
    int x0, x1;

    EdgeWalk(const Tri& t, int left, int right, int top) : x0(left), x1(right)
    {
        const int64_t px0 = int64_t { x0 } * kSub + kSub / 2, py0 = int64_t { top } * kSub + kSub / 2;
        for (int e = 0; e < 3; ++e) {
            const int a = e, b = (e + 1) % 3;
            const int64_t dx = t.X[b] - t.X[a], dy = t.Y[b] - t.Y[a];
            stepX[e] = -dy * kSub;
            stepY[e] = dx * kSub;
            rowE[e] = dx * (py0 - t.Y[a]) - dy * (px0 - t.X[a]);
            const bool topLeft = dy < 0 || (dy == 0 && dx < 0);
            rowE[e] += topLeft ? 0 : -1;
        }
    }

    // The covered columns lo .. hi of the current row (none when lo > hi),
    // exactly: E(x) = rowE + stepX * (x - x0) >= 0 for all three edges.
    void covered(int64_t& lo, int64_t& hi) const
    {
        lo = x0;
        hi = x1;
        for (int e = 0; e < 3 && lo <= hi; ++e) {
            if (stepX[e] > 0) lo = std::max(lo, x0 + spanFirst(rowE[e], stepX[e]));
            else if (stepX[e] < 0) hi = std::min(hi, x0 + spanLast(rowE[e], -stepX[e]));
            else if (rowE[e] < 0) hi = lo - 1;
        }
    }

    void nextRow()
    {
        rowE[0] += stepY[0];
        rowE[1] += stepY[1];
        rowE[2] += stepY[2];
    }
};

// Where a tile's pixels are and how they are stored.
struct TileTarget {
    int x0, y0, x1, y1; // inclusive
    uint8_t* data;
    size_t stride;
    bool bgra;
};

// The covered pixels of an affine triangle, handed to the span function.
void shadeSpans(const Setup& s, const Tri& t, EdgeWalk& edges, int y0, int y1, const TileTarget& target)
{
    int spanX0[kTile], spanCount[kTile];
    for (int y = y0; y <= y1; ++y) {
        int64_t lo, hi;
        edges.covered(lo, hi);
        spanX0[y - y0] = static_cast<int>(lo);
        spanCount[y - y0] = lo <= hi ? static_cast<int>(hi - lo + 1) : 0;
        edges.nextRow();
    }
    const float* grad = s.gradients.data() + t.gradients;
    FragmentSpan span;
    span.y0 = y0;
    span.rows = y1 - y0 + 1;
    span.x0 = spanX0;
    span.count = spanCount;
    span.planes = s.planes.data() + t.planes;
    span.ddx = grad;
    span.ddy = grad + s.layout.varyings;
    span.flat = t.flat;
    span.frontFacing = t.front;
    span.target = target.data;
    span.stride = target.stride;
    span.targetBGRA = target.bgra;
    s.span(span, s.req->fragment);
}

// The fragment function on every covered pixel.
void shadePixels(const Setup& s, const Tri& t, EdgeWalk& edges, int y0, int y1, const TileTarget& target)
{
    const FragmentFunction fn = s.fn->fragment;
    const StageBindings& bindings = s.req->fragment;
    const int nv = s.layout.varyings;
    const int planeCount = nv + (t.perspective ? 1 : 0);
    const float* planes = s.planes.data() + t.planes;
    const float* grad = s.gradients.data() + t.gradients;
    float varyings[kMaxVaryings];
    float rowBase[kMaxVaryings + 1];
    FragmentIn in { {}, varyings, grad, grad + nv, t.flat, {}, t.front };
    for (int y = y0; y <= y1; ++y, edges.nextRow()) {
        int64_t lo, hi;
        edges.covered(lo, hi);
        const float fy = static_cast<float>(y) + 0.5f;
        for (int k = 0; k < planeCount; ++k) rowBase[k] = planes[3 * k + 2] + planes[3 * k + 1] * fy;
        uint8_t* row = target.data + static_cast<size_t>(y) * target.stride;
        for (int x = static_cast<int>(lo); x <= hi; ++x) {
            const float fx = static_cast<float>(x) + 0.5f;
            if (t.perspective) {
                const float q = rowBase[nv] + planes[3 * nv] * fx;
                for (int k = 0; k < nv; ++k) varyings[k] = (rowBase[k] + planes[3 * k] * fx) / q;
            } else {
                for (int k = 0; k < nv; ++k) varyings[k] = rowBase[k] + planes[3 * k] * fx;
            }
            uint8_t* pixel = row + static_cast<size_t>(x) * 4;
            in.position = { fx, fy };
            in.destination = loadPixel(pixel, target.bgra);
            float4 out;
            if (fn(in, bindings, out)) storePixel(pixel, out, target.bgra);
        }
    }
}

void shadeTriangleInTile(const Setup& s, const Tri& t, const TileTarget& target)
{
    const int x0 = std::max(t.xmin, target.x0), x1 = std::min(t.xmax, target.x1);
    const int y0 = std::max(t.ymin, target.y0), y1 = std::min(t.ymax, target.y1);
    if (x0 > x1 || y0 > y1) return;
    EdgeWalk edges(t, x0, x1, y0);
    if (s.span && !t.perspective) shadeSpans(s, t, edges, y0, y1, target);
    else shadePixels(s, t, edges, y0, y1, target);
}

Setup& sliceSetup(Scratch& scratch, size_t k) { return k == 0 ? scratch.setup : scratch.parts[k - 1]; }

// Each busy tile on one thread, its slices in order and their triangles in
// order: the bytes do not depend on the thread count.
void shadeTiles(WorkerPool& pool, Scratch& scratch, size_t sliceCount)
{
    const Setup& s = scratch.setup;
    Bins& bins = scratch.bins;
    const DrawRequest& req = *s.req;
    uint8_t* data = req.target->levelData(req.level);
    const size_t rowStride = req.target->levelBytesPerRow(req.level);
    const bool bgra = req.target->pixelFormat() == PixelFormat::BGRA8Unorm;
    const bool parallel = bins.work >= kParallelPixels && bins.busy.size() > 1;
    forJobs(&pool, static_cast<int>(bins.busy.size()), parallel, [&](int j) {
        const int tile = bins.busy[static_cast<size_t>(j)];
        const int x0 = (tile % bins.tilesX) * kTile, y0 = (tile / bins.tilesX) * kTile;
        const TileTarget target { x0, y0, std::min(s.width, x0 + kTile) - 1, std::min(s.height, y0 + kTile) - 1, data,
            rowStride, bgra };
        for (size_t k = 0; k < sliceCount; ++k) {
            const Setup& part = sliceSetup(scratch, k);
            for (uint32_t i : bins.slices[k].tiles[static_cast<size_t>(tile)]) shadeTriangleInTile(part, part.tris[i], target);
        }
    });
    for (int tile : bins.busy) {
        const int x0 = (tile % bins.tilesX) * kTile, y0 = (tile / bins.tilesX) * kTile;
        req.target->noteWrittenLevel(req.level, { x0, y0, x0 + kTile, y0 + kTile });
    }
    clearBins(bins, sliceCount);
}

// --- front end: vertex, set-up and binning, slice by slice

// Triangles per slice: enough slices that every thread gets some, few
// enough that a slice outweighs waking a worker.
constexpr uint32_t kMinSliceTriangles = 256;

uint32_t sliceTriangles(uint32_t triangles, int threads)
{
    if (threads <= 1) return std::max(triangles, 1u);
    const uint32_t wanted = static_cast<uint32_t>(threads) * 4;
    return std::max(kMinSliceTriangles, (triangles + wanted - 1) / wanted);
}

// Sizes the per-slice scratch for `count` slices of the draw's target.
void prepareSlices(Scratch& scratch, size_t count)
{
    const Setup& s = scratch.setup;
    Bins& bins = scratch.bins;
    bins.tilesX = (s.width + kTile - 1) >> kTileShift;
    bins.tilesY = (s.height + kTile - 1) >> kTileShift;
    const size_t tiles = static_cast<size_t>(bins.tilesX) * static_cast<size_t>(bins.tilesY);
    if (scratch.parts.size() + 1 < count) scratch.parts.resize(count - 1);
    if (bins.slices.size() < count) bins.slices.resize(count);
    for (size_t k = 0; k < count; ++k)
        if (bins.slices[k].tiles.size() < tiles) bins.slices[k].tiles.resize(tiles);
}

// Each slice of the draw's triangles shades its vertices, sets up its
// triangles and bins them on one thread; slice 0 is the draw's own set-up,
// so the first two triangles' corner codes and exact planes stay where the
// fast paths look for them. Returns the slice count.
size_t runFrontEnd(WorkerPool& pool, Scratch& scratch, uint32_t triangles)
{
    Setup& s = scratch.setup;
    const uint32_t per = sliceTriangles(triangles, pool.threadCount());
    const size_t count = (triangles + per - 1) / per;
    prepareSlices(scratch, count);
    const size_t stride = static_cast<size_t>(s.layout.stride());
    scratch.vertices.resize(static_cast<size_t>(triangles) * 3 * stride);
    forJobs(&pool, static_cast<int>(count), count > 1, [&](int i) {
        const size_t k = static_cast<size_t>(i);
        Setup& part = sliceSetup(scratch, k);
        if (k > 0) part.reset(*s.req, s.span != nullptr);
        const uint32_t t0 = static_cast<uint32_t>(k) * per;
        const uint32_t t1 = std::min(triangles, t0 + per);
        shadeVertices(s, t0 * 3, t1 * 3, scratch.vertices.data());
        setupRange(part, scratch.vertices, t0, t1);
        binSlice(part, scratch.bins.tilesX, scratch.bins.slices[k]);
    });
    if (triangles != 2) s.clipped = true; // the full-target test only looks at two-triangle draws
    mergeBusy(scratch.bins, count);
    return count;
}

float4 colourOf(const ClearColor& c)
{
    return { static_cast<float>(c.red), static_cast<float>(c.green), static_cast<float>(c.blue), static_cast<float>(c.alpha) };
}

} // namespace

void fillLevel(WorkerPool& pool, Texture& texture, int level, float4 colour)
{
    uint8_t px[4];
    storePixel(px, colour, texture.pixelFormat() == PixelFormat::BGRA8Unorm);
    const int w = texture.levelWidth(level), h = texture.levelHeight(level);
    uint8_t* data = texture.levelData(level);
    const size_t stride = texture.levelBytesPerRow(level);
    const bool sameBytes = px[0] == px[1] && px[1] == px[2] && px[2] == px[3];
    forBands(&pool, h, 64, wholeTargetParallel(w, h), [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            uint8_t* row = data + static_cast<size_t>(y) * stride;
            if (sameBytes) {
                std::memset(row, px[0], stride);
            } else if (y > y0) {
                std::memcpy(row, row - stride, stride); // the band's first row, already filled
            } else {
                for (int x = 0; x < w; ++x) std::memcpy(row + static_cast<size_t>(x) * 4, px, 4);
            }
        }
    });
    texture.noteWrittenLevel(level, { 0, 0, w, h });
}

void clearLevel(WorkerPool& pool, Texture& texture, int level, const ClearColor& colour)
{
    fillLevel(pool, texture, level, colourOf(colour));
}

DrawStats rasterize(WorkerPool& pool, bool fastPaths, const DrawRequest& req, const ClearColor* pendingClear)
{
    DrawStats stats;
    auto flushClear = [&] {
        if (pendingClear) clearLevel(pool, *req.target, req.level, *pendingClear);
    };
    // Stages run on worker threads get the caller's scratch by reference.
    static thread_local Scratch tlScratch;
    Scratch& scratch = tlScratch;
    Setup& s = scratch.setup;
    s.reset(req, fastPaths);
    const uint32_t triangles = req.vertexCount / 3;
    if (triangles == 0) {
        flushClear();
        return stats;
    }
    const size_t slices = runFrontEnd(pool, scratch, triangles);
    for (size_t k = 0; k < slices; ++k) stats.triangles += static_cast<int>(sliceSetup(scratch, k).tris.size());

    // Fills and copies overwrite the whole target, so a pending clear is moot;
    // aligned rows may read the target and get it cleared first.
    if (fastPaths && tryFillOrCopy(pool, s, stats)) {
        clearBins(scratch.bins, slices);
        return stats;
    }
    flushClear();
    if (fastPaths && tryAlignedRows(pool, s)) {
        clearBins(scratch.bins, slices);
        stats.alignedRows = true;
        return stats;
    }
    shadeTiles(pool, scratch, slices);
    return stats;
}

} // namespace rodozidi::mtl
