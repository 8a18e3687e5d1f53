// A draw runs in stages: vertex (shade every vertex), set-up (clip, snap and
// cull triangles, fit their planes), then either a whole-target fast path or
// binning (triangles into the tiles their bounding boxes touch) and shading
// (every busy tile draws its triangles in submission order). Brush stamps
// (quads of six vertices under a pipeline with a stamp shader) have stages of
// their own: each quad's two triangles are set up and binned together, and a
// tile shades its quads in order, both triangles of a quad in one pass.
#include "gpu/metal/Rasterizer.h"

#include "gpu/metal/Prefetch.h"
#include "gpu/metal/RenderPipelineState.h"
#include "gpu/metal/Texture.h"
#include "gpu/metal/WorkerPool.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace rodozidi::mtl {

namespace {

constexpr int kTileShift = 6; // 64 x 64 pixel tiles
constexpr int kTile = 1 << kTileShift;
constexpr int kSubBits = 8;   // 1/256 pixel fixed point
constexpr int64_t kSub = int64_t { 1 } << kSubBits;
constexpr uint32_t kSetupChunk = 512;
// Below this many candidate pixels a draw runs on the calling thread.
constexpr int64_t kParallelPixels = 32768;

int64_t floorDiv(int64_t a, int64_t b)
{
    int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

int64_t ceilDiv(int64_t a, int64_t b) { return -floorDiv(-a, b); }

// Grows without zeroing: every element of the draw's scratch is written
// before it is read, and zeroing megabytes per draw ran on the submitting
// thread alone.
template<class T>
struct UninitialisedAllocator : std::allocator<T> {
    template<class U>
    struct rebind {
        using other = UninitialisedAllocator<U>;
    };
    UninitialisedAllocator() = default;
    template<class U>
    UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept
    {
    }
    template<class U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>)
    {
        ::new (static_cast<void*>(p)) U;
    }
    template<class U, class... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

template<class T>
using ScratchVector = std::vector<T, UninitialisedAllocator<T>>;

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
    bool boxed { false };     // the draw writes only inside `boxes`, which `clip` bounds
    std::vector<PixelBox> boxes;
    ScratchVector<Tri> tris;
    ScratchVector<float> planes;
    ScratchVector<float> gradients;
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
        boxed = request.scissorBoxes != nullptr;
        boxes.clear();
        if (boxed) {
            clip = {};
            for (const PixelBox& b : *request.scissorBoxes) {
                const PixelBox c = b.clipped(width, height);
                if (c.empty()) continue;
                clip = boxes.empty() ? c
                                     : PixelBox { std::min(clip.x0, c.x0), std::min(clip.y0, c.y0),
                                           std::max(clip.x1, c.x1), std::max(clip.y1, c.y1) };
                boxes.push_back(c);
            }
        }
        tris.clear();
        planes.clear();
        gradients.clear();
        planeDoubles.clear();
        clipped = false;
        for (auto& c : corners) c[0] = c[1] = c[2] = -1;
    }
};

// Per tile the triangles whose bounding boxes touch it, and for a boxed
// draw the parts of the tile inside its boxes.
struct Bins {
    int tilesX { 0 }, tilesY { 0 };
    std::vector<std::vector<uint32_t>> tiles; // all empty between draws
    std::vector<std::vector<PixelBox>> parts; // all empty between draws
    std::vector<int> busy;                     // the tiles with triangles
    int64_t work { 0 };                        // bounding-box pixels of all triangles
};

struct Scratch {
    Setup setup;
    std::vector<Setup> parts;
    ScratchVector<float> vertices;
    Bins bins;
};

inline void storePixel(uint8_t* p, float4 c, bool bgra) { storeUnormPixel(p, c, bgra); }
inline float4 loadPixel(const uint8_t* p, bool bgra) { return loadUnormPixel(p, bgra); }

// --- vertex stage

// Vertices first + i for i0 <= i < i1 into base + i * stride.
void shadeVertexRange(const Setup& s, uint32_t i0, uint32_t i1, float* base, uint32_t first)
{
    const DrawRequest& req = *s.req;
    const VertexFunction vfn = s.fn->vertex;
    const VertexLayout layout = s.layout;
    const size_t stride = static_cast<size_t>(layout.stride());
    if (s.fn->vertexBatch) {
        s.fn->vertexBatch(first + i0, i1 - i0, req.vertex, base + static_cast<size_t>(i0) * stride);
        return;
    }
    VertexOut out;
    for (uint32_t i = i0; i < i1; ++i) {
        // A fresh record per vertex, cleared by fixed-size stores: a cleared
        // declaration here was most of this stage's time.
        out.position = { 0, 0, 0, 1 };
        std::fill(std::begin(out.varyings), std::end(out.varyings), 0.0f);
        std::fill(std::begin(out.flat), std::end(out.flat), 0.0f);
        vfn(first + i, req.vertex, out);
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
        double x = v[i][0], y = v[i][1];
        if (w != 1.0) {
            // Divided only here: x / 1 is x, and flat draws skip six divisions.
            p.perspective = true;
            x /= w;
            y /= w;
        }
        const double px = (x + 1.0) * 0.5 * s.width;
        const double py = (y + 1.0) * 0.5 * s.height;
        p.X[i] = roundHalfAway(px * kSub);
        p.Y[i] = roundHalfAway(py * kSub);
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
void setupRange(Setup& s, const ScratchVector<float>& vertices, uint32_t t0, uint32_t t1)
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

// Appends parts 1 .. count - 1, each set up on its own, to the draw's own
// set-up in order, their plane and gradient offsets moved. The sizes are
// summed first, so every part is copied into place by its own job.
void joinParts(WorkerPool& pool, Setup& s, std::vector<Setup>& parts, int count)
{
    struct Offsets {
        size_t tris, planes, gradients;
    };
    std::vector<Offsets> at(static_cast<size_t>(count));
    Offsets end { s.tris.size(), s.planes.size(), s.gradients.size() };
    for (int i = 1; i < count; ++i) {
        const Setup& part = parts[static_cast<size_t>(i)];
        at[static_cast<size_t>(i)] = end;
        end.tris += part.tris.size();
        end.planes += part.planes.size();
        end.gradients += part.gradients.size();
        s.clipped = s.clipped || part.clipped;
    }
    s.tris.resize(end.tris);
    s.planes.resize(end.planes);
    s.gradients.resize(end.gradients);
    forJobs(&pool, count - 1, true, [&](int j) {
        const Setup& part = parts[static_cast<size_t>(j + 1)];
        const Offsets& o = at[static_cast<size_t>(j + 1)];
        std::copy(part.planes.begin(), part.planes.end(), s.planes.begin() + static_cast<ptrdiff_t>(o.planes));
        std::copy(part.gradients.begin(), part.gradients.end(), s.gradients.begin() + static_cast<ptrdiff_t>(o.gradients));
        Tri* out = s.tris.data() + o.tris;
        for (const Tri& t : part.tris) {
            *out = t;
            out->planes += static_cast<uint32_t>(o.planes);
            out->gradients += static_cast<uint32_t>(o.gradients);
            ++out;
        }
    });
}

// The vertex and set-up stages, a part of kSetupChunk triangles at a time:
// each part's vertices are set up while they are still in the cache. Big
// draws run their parts on the workers, joined in submission order: the same
// triangles, planes and order as on one thread.
void shadeAndSetUp(WorkerPool& pool, Setup& s, std::vector<Setup>& parts, ScratchVector<float>& vertices,
    uint32_t triangles)
{
    vertices.resize(static_cast<size_t>(triangles) * 3 * static_cast<size_t>(s.layout.stride()));
    float* base = vertices.data();
    const int count = static_cast<int>((triangles + kSetupChunk - 1) / kSetupChunk);
    auto partRange = [&](Setup& part, int i) {
        const uint32_t t0 = static_cast<uint32_t>(i) * kSetupChunk;
        const uint32_t t1 = std::min(triangles, t0 + kSetupChunk);
        shadeVertexRange(s, 3 * t0, 3 * t1, base, s.req->vertexStart);
        setupRange(part, vertices, t0, t1);
    };
    if (count <= 1 || pool.threadCount() <= 1) {
        for (int i = 0; i < count; ++i) partRange(s, i);
    } else {
        if (parts.size() < static_cast<size_t>(count)) parts.resize(static_cast<size_t>(count));
        // Part 0 is the draw's own set-up: the first two triangles' corner
        // codes and exact planes stay where the fast paths look for them.
        forJobs(&pool, count, true, [&](int i) {
            Setup& part = i == 0 ? s : parts[static_cast<size_t>(i)];
            if (i > 0) {
                part.reset(*s.req, false);
                part.clip = s.clip;
            }
            partRange(part, i);
        });
        joinParts(pool, s, parts, count);
    }
    if (triangles != 2) s.clipped = true; // the full-target test only looks at two-triangle draws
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
    // Bands of 16 rows of each region, one job each.
    constexpr int kBand = 16;
    const std::vector<PixelBox> whole { s.clip };
    const std::vector<PixelBox>& regions = s.boxed ? s.boxes : whole;
    std::vector<PixelBox> bands;
    int64_t pixels = 0;
    for (const PixelBox& c : regions) {
        if (c.empty()) continue;
        pixels += int64_t { c.x1 - c.x0 } * (c.y1 - c.y0);
        for (int y = c.y0; y < c.y1; y += kBand) bands.push_back({ c.x0, y, c.x1, std::min(c.y1, y + kBand) });
    }
    forJobs(&pool, static_cast<int>(bands.size()), pixels >= kParallelPixels, [&](int j) {
        const PixelBox& c = bands[static_cast<size_t>(j)];
        AlignedRow row = proto;
        row.x0 = c.x0;
        row.count = c.x1 - c.x0;
        const size_t x0 = static_cast<size_t>(c.x0) * 4;
        for (int y = c.y0; y < c.y1; ++y) {
            row.y = y;
            const size_t at = static_cast<size_t>(y) * stride + x0;
            for (int i = 0; i < kMaxTextureBindings; ++i) row.textures[i] = base[i] ? base[i] + at : nullptr;
            row.destination = target + at;
            rowFn(row);
        }
    });
    for (const PixelBox& c : regions)
        if (!c.empty()) req.target->noteWrittenLevel(req.level, c);
    return true;
}

bool allZero(const uint8_t* bytes, size_t n)
{
    uint64_t any = 0;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t v;
        std::memcpy(&v, bytes + i, 8);
        any |= v;
    }
    for (; i < n; ++i) any |= bytes[i];
    return any == 0;
}

void copyLevel(WorkerPool& pool, const Texture& src, Texture& dst, int level)
{
    const bool swap = src.pixelFormat() != dst.pixelFormat();
    // Zeros in either channel order: a copy of a cleared texture is a clear.
    if (src.knownZero() && dst.clearToZero(level)) return;
    // Into a cleared level only the rows that are not zero: the others stay
    // on the kernel's zero pages, unwritten.
    const bool skipZeros = level == 0 && dst.knownZero();
    const uint8_t* from = src.levelData(0);
    uint8_t* to = dst.levelData(level);
    const int w = dst.levelWidth(level), h = dst.levelHeight(level);
    const size_t rowBytes = static_cast<size_t>(w) * 4;
    forBands(&pool, h, 64, wholeTargetParallel(w, h), [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            const uint8_t* sr = from + static_cast<size_t>(y) * rowBytes;
            uint8_t* dr = to + static_cast<size_t>(y) * rowBytes;
            if (skipZeros && allZero(sr, rowBytes)) continue;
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
    if (s.boxed || !(s.clip == PixelBox { 0, 0, s.width, s.height }) || !coversTarget(s)) return false;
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

// The parts of the boxes in each tile; boxes are disjoint, so are the parts.
void splitBoxesIntoTiles(const Setup& s, Bins& bins)
{
    const size_t tiles = static_cast<size_t>(bins.tilesX) * static_cast<size_t>(bins.tilesY);
    if (bins.parts.size() < tiles) bins.parts.resize(tiles);
    for (const PixelBox& b : s.boxes)
        for (int ty = b.y0 >> kTileShift; ty <= (b.y1 - 1) >> kTileShift; ++ty)
            for (int tx = b.x0 >> kTileShift; tx <= (b.x1 - 1) >> kTileShift; ++tx) {
                const PixelBox part { std::max(b.x0, tx * kTile), std::max(b.y0, ty * kTile),
                    std::min(b.x1, (tx + 1) * kTile), std::min(b.y1, (ty + 1) * kTile) };
                bins.parts[static_cast<size_t>(ty) * static_cast<size_t>(bins.tilesX) + static_cast<size_t>(tx)].push_back(part);
            }
}

bool touchesAPart(const std::vector<PixelBox>& parts, const Tri& t)
{
    for (const PixelBox& p : parts)
        if (t.xmin < p.x1 && p.x0 <= t.xmax && t.ymin < p.y1 && p.y0 <= t.ymax) return true;
    return false;
}

void binTriangles(const Setup& s, Bins& bins)
{
    bins.tilesX = (s.width + kTile - 1) >> kTileShift;
    bins.tilesY = (s.height + kTile - 1) >> kTileShift;
    const size_t tiles = static_cast<size_t>(bins.tilesX) * static_cast<size_t>(bins.tilesY);
    if (bins.tiles.size() < tiles) bins.tiles.resize(tiles);
    if (s.boxed) splitBoxesIntoTiles(s, bins);
    bins.work = 0;
    for (uint32_t i = 0; i < s.tris.size(); ++i) {
        const Tri& t = s.tris[i];
        bins.work += int64_t { t.xmax - t.xmin + 1 } * (t.ymax - t.ymin + 1);
        for (int ty = t.ymin >> kTileShift; ty <= t.ymax >> kTileShift; ++ty)
            for (int tx = t.xmin >> kTileShift; tx <= t.xmax >> kTileShift; ++tx) {
                const size_t tile = static_cast<size_t>(ty) * static_cast<size_t>(bins.tilesX) + static_cast<size_t>(tx);
                if (s.boxed && !touchesAPart(bins.parts[tile], t)) continue;
                bins.tiles[tile].push_back(i);
            }
    }
    bins.busy.clear();
    for (size_t i = 0; i < tiles; ++i)
        if (!bins.tiles[i].empty()) bins.busy.push_back(static_cast<int>(i));

}

// --- shading stage

// Floor of a / b for b > 0: the double quotient is only a first guess, the
// integer checks make it exact.
inline int64_t divFloor(int64_t a, int64_t b)
{
    int64_t q = static_cast<int64_t>(static_cast<double>(a) / static_cast<double>(b));
    while (q * b > a) --q;
    while ((q + 1) * b <= a) ++q;
    return q;
}

// The edge functions of a triangle at the pixel centres of one row, in
// integers, stepped row by row. Ties go by a top-left rule: a pixel centre on
// an edge shared by two triangles belongs to exactly one of them.
//
// Per edge the walk keeps the first (or last) covered column as an exact
// quotient and remainder, so moving down a row is an add and a compare: no
// division per row.
struct EdgeWalk {
    int64_t stepX[3], stepY[3], rowE[3];
    // stepX > 0: bound = ceil(-rowE / stepX), rem = bound * stepX + rowE;
    // stepX < 0: bound = floor(rowE / -stepX), rem = rowE - bound * -stepX;
    // both with 0 <= rem < n = |stepX|. stepY = carry * n + carryRem. A row
    // down moves the bound by boundStep, and by boundCarry more when the
    // remainders carry over: stepX > 0: -carry and -1 (-rowE drops by
    // stepY); stepX < 0: carry and 1 (rowE grows by it). Edges with
    // stepX = 0 keep their bound (n = 1, no steps).
    int64_t bound[3], rem[3], n[3], carryRem[3], boundStep[3], boundCarry[3];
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
            bound[e] = rem[e] = carryRem[e] = boundStep[e] = boundCarry[e] = 0;
            n[e] = 1;
            if (stepX[e] == 0) continue;
            n[e] = stepX[e] > 0 ? stepX[e] : -stepX[e];
            if (stepX[e] > 0) {
                bound[e] = -divFloor(rowE[e], n[e]); // ceil(-rowE / n)
                rem[e] = bound[e] * n[e] + rowE[e];
            } else {
                bound[e] = divFloor(rowE[e], n[e]);
                rem[e] = rowE[e] - bound[e] * n[e];
            }
            const int64_t carry = divFloor(stepY[e], n[e]);
            carryRem[e] = stepY[e] - carry * n[e];
            boundStep[e] = stepX[e] > 0 ? -carry : carry;
            boundCarry[e] = stepX[e] > 0 ? -1 : 1;
        }
    }

    // The covered columns lo .. hi of the current row (none when lo > hi),
    // exactly: E(x) = rowE + stepX * (x - x0) >= 0 for all three edges.
    void covered(int64_t& lo, int64_t& hi) const
    {
        lo = x0;
        hi = x1;
        for (int e = 0; e < 3; ++e) {
            const int64_t at = x0 + bound[e];
            // Selects rather than branches: which way an edge bounds differs
            // from triangle to triangle.
            lo = stepX[e] > 0 && at > lo ? at : lo;
            hi = stepX[e] < 0 && at < hi ? at : hi;
            hi = stepX[e] == 0 && rowE[e] < 0 ? lo - 1 : hi;
        }
#ifndef NDEBUG
        int64_t checkLo = x0, checkHi = x1;
        for (int e = 0; e < 3 && checkLo <= checkHi; ++e) {
            if (stepX[e] > 0) checkLo = std::max(checkLo, x0 + spanFirst(rowE[e], stepX[e]));
            else if (stepX[e] < 0) checkHi = std::min(checkHi, x0 + spanLast(rowE[e], -stepX[e]));
            else if (rowE[e] < 0) checkHi = checkLo - 1;
        }
        assert((lo > hi && checkLo > checkHi) || (lo == checkLo && hi == checkHi));
#endif
    }

    // Without branches: whether a remainder carries over is as good as
    // random from row to row.
    void nextRow()
    {
        for (int e = 0; e < 3; ++e) {
            rowE[e] += stepY[e];
            const int64_t r = rem[e] + carryRem[e];
            const int64_t over = r >= n[e] ? 1 : 0;
            rem[e] = r - (n[e] & -over);
            bound[e] += boundStep[e] + (boundCarry[e] & -over);
        }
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

// Each busy tile on one thread, its triangles in submission order: the bytes
// do not depend on the thread count.
void shadeTiles(WorkerPool& pool, const Setup& s, Bins& bins)
{
    const DrawRequest& req = *s.req;
    uint8_t* data = req.target->levelData(req.level);
    const size_t rowStride = req.target->levelBytesPerRow(req.level);
    const bool bgra = req.target->pixelFormat() == PixelFormat::BGRA8Unorm;
    const bool parallel = bins.work >= kParallelPixels && bins.busy.size() > 1;
    // The busiest tiles go first, so the last ones taken are short and no
    // thread waits long for another at the end. Tiles are independent.
    if (parallel)
        std::stable_sort(bins.busy.begin(), bins.busy.end(), [&](int a, int b) {
            return bins.tiles[static_cast<size_t>(a)].size() > bins.tiles[static_cast<size_t>(b)].size();
        });
    forJobs(&pool, static_cast<int>(bins.busy.size()), parallel, [&](int j) {
        const size_t tile = static_cast<size_t>(bins.busy[static_cast<size_t>(j)]);
        const int x0 = static_cast<int>(tile % static_cast<size_t>(bins.tilesX)) * kTile;
        const int y0 = static_cast<int>(tile / static_cast<size_t>(bins.tilesX)) * kTile;
        const std::vector<uint32_t>& tris = bins.tiles[tile];
        if (!s.boxed) {
            const TileTarget target { x0, y0, std::min(s.width, x0 + kTile) - 1, std::min(s.height, y0 + kTile) - 1,
                data, rowStride, bgra };
            for (uint32_t i : tris) shadeTriangleInTile(s, s.tris[i], target);
            return;
        }
        // Each part gets the triangles in submission order; parts are
        // disjoint, so their order does not matter.
        for (const PixelBox& p : bins.parts[tile]) {
            const TileTarget target { p.x0, p.y0, p.x1 - 1, p.y1 - 1, data, rowStride, bgra };
            for (uint32_t i : tris) shadeTriangleInTile(s, s.tris[i], target);
        }
    });
    for (int tile : bins.busy) {
        bins.tiles[static_cast<size_t>(tile)].clear();
        const int x0 = (tile % bins.tilesX) * kTile, y0 = (tile / bins.tilesX) * kTile;
        req.target->noteWrittenLevel(req.level, { x0, y0, x0 + kTile, y0 + kTile });
    }
    if (s.boxed)
        for (auto& parts : bins.parts) parts.clear();
}

// --- stamp stage

constexpr int kStampVaryings = 4;
constexpr uint32_t kStampChunk = 256;

// One triangle of a stamp after set-up: what shadeTriangleInTile and the
// span function read of a Tri, its planes, gradients and flats, in place.
struct StampTriangle {
    Tri tri;
    bool drawn { false }; // false: culled, empty or not finite
    float planes[3 * kStampVaryings];
    float ddx[kStampVaryings], ddy[kStampVaryings];
    float flat[kMaxFlats];
};

struct Stamp {
    StampTriangle t[2];
    int xmin, xmax, ymin, ymax; // of the drawn triangles; xmin > xmax when none
    // Both triangles drawn, facing alike, with the same flats: a row's two
    // runs, side by side, can be shaded in one pass (shadePair)...
    bool pair { false };
    // ...or, with the same planes and gradients too, as one run: the pixels
    // shade alike in either triangle.
    bool oneField { false };
};

struct StampScratch {
    ScratchVector<Stamp> stamps;
    Bins bins;
};

// Whether the draw can go the stamp way at all: the pipeline has a stamp
// shader and none of the whole-target fast paths, the vertices are quads of
// six, and the pixels may be written anywhere in the clip box.
bool stampDraw(const Setup& s)
{
    const DrawRequest& req = *s.req;
    const FragmentFunctionInfo& info = req.pipeline->fragment();
    return s.fn->stamps && !s.fn->constantColor && info.copiesTexture < 0 && !s.fn->alignedRow && !s.boxed
        && req.vertexCount >= 6 && req.vertexCount % 6 == 0 && s.layout.varyings <= kStampVaryings
        && s.layout.flats <= kMaxFlats;
}

// Sets stamp i up as the general set-up would its two triangles; false when
// one of them needs what only that set-up does (clipping, perspective).
bool setupStamp(const Setup& s, uint32_t i, float guard, Stamp& out)
{
    constexpr int kStride = 4 + kStampVaryings + kMaxFlats;
    const int nv = s.layout.varyings, nf = s.layout.flats;
    const size_t stride = static_cast<size_t>(s.layout.stride());
    float shaded[6 * kStride];
    shadeVertexRange(s, 0, 6, shaded, s.req->vertexStart + 6 * i);
    out.xmin = out.ymin = std::numeric_limits<int>::max();
    out.xmax = out.ymax = std::numeric_limits<int>::min();
    for (int k = 0; k < 2; ++k) {
        const float* first = shaded + static_cast<size_t>(3 * k) * stride;
        const float* const v[3] = { first, first + stride, first + 2 * stride };
        StampTriangle& st = out.t[k];
        st.drawn = false;
        const Placement placement = placementOf(v, guard);
        if (placement == Placement::NotFinite) continue;
        if (placement == Placement::NeedsClip) return false;
        const Snapped p = snap(s, v);
        if (p.perspective) return false;
        if (!placeTriangle(s, p, st.tri)) continue;
        const Planes pl = fitPlanes(v, p, nv);
        for (int j = 0; j < nv; ++j) {
            st.planes[3 * j] = static_cast<float>(pl.A[j]);
            st.planes[3 * j + 1] = static_cast<float>(pl.B[j]);
            st.planes[3 * j + 2] = static_cast<float>(pl.C[j]);
            // Gradients of an affine triangle are its planes' slopes.
            st.ddx[j] = static_cast<float>(pl.A[j]);
            st.ddy[j] = static_cast<float>(pl.B[j]);
        }
        std::copy(first + 4 + nv, first + 4 + nv + nf, st.flat);
        st.drawn = true;
        out.xmin = std::min(out.xmin, st.tri.xmin);
        out.xmax = std::max(out.xmax, st.tri.xmax);
        out.ymin = std::min(out.ymin, st.tri.ymin);
        out.ymax = std::max(out.ymax, st.tri.ymax);
    }
    const StampTriangle &t0 = out.t[0], &t1 = out.t[1];
    const size_t planeBytes = sizeof(float) * static_cast<size_t>(3 * nv), slopeBytes = sizeof(float) * static_cast<size_t>(nv);
    out.pair = t0.drawn && t1.drawn && t0.tri.front == t1.tri.front
        && std::memcmp(t0.flat, t1.flat, sizeof(float) * static_cast<size_t>(nf)) == 0;
    out.oneField = out.pair && std::memcmp(t0.planes, t1.planes, planeBytes) == 0
        && std::memcmp(t0.ddx, t1.ddx, slopeBytes) == 0 && std::memcmp(t0.ddy, t1.ddy, slopeBytes) == 0;
    return true;
}

// Stamps first .. first + count - 1 set up, in chunks on the workers when
// there are many. Returns how many of them in a row, from the first, the
// stamp path can take: all, or up to the first that needs the general set-up.
uint32_t setupStamps(WorkerPool& pool, const Setup& s, ScratchVector<Stamp>& stamps, uint32_t first, uint32_t count)
{
    stamps.resize(count);
    const float guard = 2097152.0f / static_cast<float>(std::max(s.width, s.height)); // 2^21 pixels, as setupRange
    const int chunks = static_cast<int>((count + kStampChunk - 1) / kStampChunk);
    std::atomic<uint32_t> usable { count };
    forJobs(&pool, chunks, chunks > 1, [&](int c) {
        const uint32_t i0 = static_cast<uint32_t>(c) * kStampChunk, i1 = std::min(count, i0 + kStampChunk);
        for (uint32_t i = i0; i < i1 && i < usable.load(std::memory_order_relaxed); ++i)
            if (!setupStamp(s, first + i, guard, stamps[i])) {
                uint32_t seen = usable.load();
                while (i < seen && !usable.compare_exchange_weak(seen, i)) {
                }
                break;
            }
    });
    stamps.resize(usable.load());
    return usable.load();
}

void binStamps(const Setup& s, const ScratchVector<Stamp>& stamps, Bins& bins)
{
    bins.tilesX = (s.width + kTile - 1) >> kTileShift;
    bins.tilesY = (s.height + kTile - 1) >> kTileShift;
    const size_t tiles = static_cast<size_t>(bins.tilesX) * static_cast<size_t>(bins.tilesY);
    if (bins.tiles.size() < tiles) bins.tiles.resize(tiles);
    bins.work = 0;
    for (uint32_t i = 0; i < stamps.size(); ++i) {
        const Stamp& st = stamps[i];
        if (st.xmin > st.xmax) continue;
        bins.work += int64_t { st.xmax - st.xmin + 1 } * (st.ymax - st.ymin + 1);
        for (int ty = st.ymin >> kTileShift; ty <= st.ymax >> kTileShift; ++ty)
            for (int tx = st.xmin >> kTileShift; tx <= st.xmax >> kTileShift; ++tx)
                bins.tiles[static_cast<size_t>(ty) * static_cast<size_t>(bins.tilesX) + static_cast<size_t>(tx)].push_back(i);
    }
    bins.busy.clear();
    for (size_t i = 0; i < tiles; ++i)
        if (!bins.tiles[i].empty()) bins.busy.push_back(static_cast<int>(i));
}

// The covered runs of a stamp triangle's rows y0 .. y1 within columns
// x0 .. x1: run i starts at x0s[i], count[i] pixels (0: none).
void stampRuns(const StampTriangle& st, int x0, int x1, int y0, int y1, int* x0s, int* counts)
{
    const Tri& t = st.tri;
    const int top = std::max(t.ymin, y0), bottom = std::min(t.ymax, y1);
    const int left = std::max(t.xmin, x0), right = std::min(t.xmax, x1);
    for (int y = y0; y <= y1; ++y) {
        x0s[y - y0] = x0;
        counts[y - y0] = 0;
    }
    if (left > right || top > bottom) return;
    EdgeWalk edges(t, left, right, top);
    for (int y = top; y <= bottom; ++y) {
        int64_t lo, hi;
        edges.covered(lo, hi);
        x0s[y - y0] = static_cast<int>(lo);
        counts[y - y0] = lo <= hi ? static_cast<int>(hi - lo + 1) : 0;
        edges.nextRow();
    }
}

FragmentSpan runsOf(const StampTriangle& st, int y0, int rows, const int* x0s, const int* counts, const TileTarget& target)
{
    FragmentSpan span;
    span.y0 = y0;
    span.rows = rows;
    span.x0 = x0s;
    span.count = counts;
    span.planes = st.planes;
    span.ddx = st.ddx;
    span.ddy = st.ddy;
    span.flat = st.flat;
    span.frontFacing = st.tri.front;
    span.target = target.data;
    span.stride = target.stride;
    span.targetBGRA = target.bgra;
    return span;
}

void shadeRuns(const StampTriangle& st, int y0, int rows, const int* x0s, const int* counts, const TileTarget& target,
    const StampShader& shader)
{
    shader.shade(runsOf(st, y0, rows, x0s, counts, target));
}

// Joins the two triangles' runs of each row into one, left of split[i] the
// pixels of triangle `left`; false when some row's runs do not meet, or the
// left one is not the same triangle in every row.
bool joinRuns(int rows, int (&x0s)[2][kTile], int (&counts)[2][kTile], int& left, int* split)
{
    left = -1;
    for (int i = 0; i < rows; ++i) {
        const int a = counts[0][i], b = counts[1][i];
        if (a == 0 || b == 0) continue;
        const int l = x0s[0][i] + a == x0s[1][i] ? 0 : x0s[1][i] + b == x0s[0][i] ? 1 : -1;
        if (l < 0 || (left >= 0 && l != left)) return false;
        left = l;
    }
    if (left < 0) left = 0;
    const int right = 1 - left;
    for (int i = 0; i < rows; ++i) {
        const int a = counts[left][i], b = counts[right][i];
        if (a == 0) {
            x0s[left][i] = x0s[right][i];
            split[i] = x0s[right][i];
        } else {
            split[i] = x0s[left][i] + a;
        }
        counts[left][i] = a + b;
    }
    return true;
}

// One stamp in one tile: its first triangle's pixels, then its second's, as
// shadeTiles draws them. The triangles of a pair share their pixels' rows:
// both are shaded in one pass, which stores the same bytes.
void shadeStamp(const Stamp& stamp, const TileTarget& target, const StampShader& shader)
{
    const int x0 = std::max(stamp.xmin, target.x0), x1 = std::min(stamp.xmax, target.x1);
    const int y0 = std::max(stamp.ymin, target.y0), y1 = std::min(stamp.ymax, target.y1);
    if (x0 > x1 || y0 > y1) return;
    const int rows = y1 - y0 + 1;
    int x0s[2][kTile], counts[2][kTile];
    for (int k = 0; k < 2; ++k)
        if (stamp.t[k].drawn) stampRuns(stamp.t[k], x0, x1, y0, y1, x0s[k], counts[k]);
    if (stamp.pair) {
        int left = 0, split[kTile];
        if (joinRuns(rows, x0s, counts, left, split)) {
            if (stamp.oneField) {
                shadeRuns(stamp.t[left], y0, rows, x0s[left], counts[left], target, shader);
                return;
            }
            FragmentSpan spans[2];
            for (int k = 0; k < 2; ++k) {
                const StampTriangle& st = stamp.t[k == 0 ? left : 1 - left];
                spans[k] = runsOf(st, y0, rows, x0s[left], counts[left], target);
            }
            shader.shadePair(spans[0], spans[1], split);
            return;
        }
    }
    for (int k = 0; k < 2; ++k)
        if (stamp.t[k].drawn) shadeRuns(stamp.t[k], y0, rows, x0s[k], counts[k], target, shader);
}

// The stamps of each busy tile in submission order, each stamp's first
// triangle before its second, as shadeTiles draws their triangles.
void shadeStampTiles(WorkerPool& pool, const Setup& s, const ScratchVector<Stamp>& stamps, Bins& bins,
    const StampShader& shader)
{
    const DrawRequest& req = *s.req;
    uint8_t* data = req.target->levelData(req.level);
    const size_t rowStride = req.target->levelBytesPerRow(req.level);
    const bool bgra = req.target->pixelFormat() == PixelFormat::BGRA8Unorm;
    const bool parallel = bins.work >= kParallelPixels && bins.busy.size() > 1;
    if (parallel)
        std::stable_sort(bins.busy.begin(), bins.busy.end(), [&](int a, int b) {
            return bins.tiles[static_cast<size_t>(a)].size() > bins.tiles[static_cast<size_t>(b)].size();
        });
    forJobs(&pool, static_cast<int>(bins.busy.size()), parallel, [&](int j) {
        const size_t tile = static_cast<size_t>(bins.busy[static_cast<size_t>(j)]);
        const int x0 = static_cast<int>(tile % static_cast<size_t>(bins.tilesX)) * kTile;
        const int y0 = static_cast<int>(tile / static_cast<size_t>(bins.tilesX)) * kTile;
        const TileTarget target { std::max(x0, s.clip.x0), std::max(y0, s.clip.y0),
            std::min(s.clip.x1, x0 + kTile) - 1, std::min(s.clip.y1, y0 + kTile) - 1, data, rowStride, bgra };
        const std::vector<uint32_t>& list = bins.tiles[tile];
        for (size_t k = 0; k < list.size(); ++k) {
            // The next record, in from the wave's megabytes while this one shades.
            if (k + 1 < list.size()) prefetchBytes(&stamps[list[k + 1]], sizeof(Stamp));
            shadeStamp(stamps[list[k]], target, shader);
        }
    });
    for (int tile : bins.busy) {
        bins.tiles[static_cast<size_t>(tile)].clear();
        const int x0 = (tile % bins.tilesX) * kTile, y0 = (tile / bins.tilesX) * kTile;
        req.target->noteWrittenLevel(req.level, { x0, y0, x0 + kTile, y0 + kTile });
    }
}

// The stamp path, a wave of stamps at a time: each wave is set up, binned
// and shaded while its records are still in the caches, and waves go in
// order, so every pixel sees the stamps in submission order. Returns how many
// stamps it drew, from the first; the draw's other vertices are left to the
// general path. Nothing is drawn (and no clear flushed) when the draw is no
// stamp draw or its first stamp needs the general set-up.
uint32_t drawStamps(WorkerPool& pool, const Setup& s, const ClearColor* pendingClear, DrawStats& stats)
{
    constexpr uint32_t kWave = 4096;
    if (!stampDraw(s)) return 0;
    static thread_local StampScratch scratch;
    const uint32_t count = s.req->vertexCount / 6;
    std::unique_ptr<StampShader> shader;
    uint32_t done = 0;
    while (done < count) {
        const uint32_t wave = std::min(kWave, count - done);
        const uint32_t usable = setupStamps(pool, s, scratch.stamps, done, wave);
        if (usable == 0) break;
        if (!shader) {
            shader = s.fn->stamps(s.req->fragment, s.fn->lanes8);
            if (!shader) return 0;
            if (pendingClear) clearLevel(pool, *s.req->target, s.req->level, *pendingClear);
            stats.stamps = true;
        }
        for (const Stamp& st : scratch.stamps) stats.triangles += int { st.t[0].drawn } + int { st.t[1].drawn };
        binStamps(s, scratch.stamps, scratch.bins);
        if (!scratch.bins.busy.empty()) shadeStampTiles(pool, s, scratch.stamps, scratch.bins, *shader);
        done += usable;
        if (usable < wave) break;
    }
    return done;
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
    // Nothing to write until the level is drawn on.
    if (sameBytes && px[0] == 0 && texture.clearToZero(level)) return;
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
    if (fastPaths) {
        const uint32_t stamps = drawStamps(pool, s, pendingClear, stats);
        if (stamps > 0) {
            if (6 * stamps == req.vertexCount) return stats;
            // The rest from the stamp that needs the general set-up on.
            DrawRequest rest = req;
            rest.vertexStart += 6 * stamps;
            rest.vertexCount -= 6 * stamps;
            const DrawStats more = rasterize(pool, fastPaths, rest, nullptr);
            stats.triangles += more.triangles;
            return stats;
        }
    }
    shadeAndSetUp(pool, s, scratch.parts, scratch.vertices, triangles);
    stats.triangles = static_cast<int>(s.tris.size());

    // Fills and copies overwrite the whole target, so a pending clear is moot;
    // aligned rows may read the target and get it cleared first.
    if (fastPaths && tryFillOrCopy(pool, s, stats)) return stats;
    flushClear();
    if (fastPaths && tryAlignedRows(pool, s)) {
        stats.alignedRows = true;
        return stats;
    }
    if (s.tris.empty()) return stats;
    binTriangles(s, scratch.bins);
    shadeTiles(pool, s, scratch.bins);
    return stats;
}

} // namespace rodozidi::mtl
