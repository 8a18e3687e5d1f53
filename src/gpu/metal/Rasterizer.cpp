#include "gpu/metal/Rasterizer.h"

#include "gpu/metal/RenderPipelineState.h"
#include "gpu/metal/Texture.h"
#include "gpu/metal/WorkerPool.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

namespace rodozidi::mtl {

namespace {

constexpr int kTileShift = 6; // 64 x 64 pixel tiles
constexpr int kTile = 1 << kTileShift;
constexpr int kSubBits = 8;   // 1/256 pixel fixed point
constexpr int64_t kSub = int64_t { 1 } << kSubBits;
constexpr int kVertexChunk = 4096;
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

struct Setup {
    const DrawRequest* req;
    FragmentSpanFunction span { nullptr }; // null when the draw shades pixel by pixel
    VertexLayout layout;
    int width, height;
    std::vector<Tri> tris;
    std::vector<float> planes;
    std::vector<float> gradients;
    std::vector<float> extra; // vertices made by clipping
    bool clipped { false };
    int corners[2][3] {};     // clip-space corner codes of an unclipped 2-triangle draw, -1 when not a corner
    std::vector<double> planeDoubles; // exact planes of the first two triangles (fast path checks)
};

inline void storePixel(uint8_t* p, float4 c, bool bgra) { storeUnormPixel(p, c, bgra); }
inline float4 loadPixel(const uint8_t* p, bool bgra) { return loadUnormPixel(p, bgra); }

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

// Sets up one triangle from three shaded vertices; provoking holds the flats.
void setupTriangle(Setup& s, const float* v0, const float* v1, const float* v2, const float* provoking)
{
    const DrawRequest& req = *s.req;
    const float* v[3] = { v0, v1, v2 };
    double px[3], py[3];
    int64_t X[3], Y[3];
    bool perspective = false;
    for (int i = 0; i < 3; ++i) {
        const double w = v[i][3];
        if (w != 1.0) perspective = true;
        px[i] = (static_cast<double>(v[i][0]) / w + 1.0) * 0.5 * s.width;
        py[i] = (static_cast<double>(v[i][1]) / w + 1.0) * 0.5 * s.height;
        X[i] = std::llround(px[i] * kSub);
        Y[i] = std::llround(py[i] * kSub);
    }
    const int64_t area = (X[1] - X[0]) * (Y[2] - Y[0]) - (X[2] - X[0]) * (Y[1] - Y[0]);
    if (area == 0) return;
    const bool ccw = area > 0;
    const bool front = (req.winding == Winding::CounterClockwise) == ccw;
    if ((req.cullMode == CullMode::Front && front) || (req.cullMode == CullMode::Back && !front)) return;

    Tri t {};
    const int order[3] = { 0, ccw ? 1 : 2, ccw ? 2 : 1 };
    int64_t minX = X[0], maxX = X[0], minY = Y[0], maxY = Y[0];
    for (int i = 0; i < 3; ++i) {
        t.X[i] = X[order[i]];
        t.Y[i] = Y[order[i]];
        minX = std::min(minX, X[i]);
        maxX = std::max(maxX, X[i]);
        minY = std::min(minY, Y[i]);
        maxY = std::max(maxY, Y[i]);
    }
    t.xmin = static_cast<int>(std::max<int64_t>(0, ceilDiv(minX - kSub / 2, kSub)));
    t.xmax = static_cast<int>(std::min<int64_t>(s.width - 1, floorDiv(maxX - kSub / 2, kSub)));
    t.ymin = static_cast<int>(std::max<int64_t>(0, ceilDiv(minY - kSub / 2, kSub)));
    t.ymax = static_cast<int>(std::min<int64_t>(s.height - 1, floorDiv(maxY - kSub / 2, kSub)));
    if (t.xmin > t.xmax || t.ymin > t.ymax) return;
    t.front = front;
    t.perspective = perspective;
    t.flat = provoking + 4 + s.layout.varyings;

    // Plane equations f = A x + B y + C over the snapped positions.
    double sx[3], sy[3];
    for (int i = 0; i < 3; ++i) {
        sx[i] = static_cast<double>(X[i]) / kSub;
        sy[i] = static_cast<double>(Y[i]) / kSub;
    }
    const double det = (sx[1] - sx[0]) * (sy[2] - sy[0]) - (sx[2] - sx[0]) * (sy[1] - sy[0]);
    const int nv = s.layout.varyings;
    const int planeCount = nv + (perspective ? 1 : 0);
    t.planes = static_cast<uint32_t>(s.planes.size());
    t.gradients = static_cast<uint32_t>(s.gradients.size());
    double qA = 0, qB = 0, qC = 0;
    double A[kMaxVaryings + 1], B[kMaxVaryings + 1], C[kMaxVaryings + 1];
    for (int k = 0; k < planeCount; ++k) {
        double f[3];
        for (int i = 0; i < 3; ++i) {
            const double w = v[i][3];
            f[i] = k < nv ? static_cast<double>(v[i][4 + k]) : 1.0;
            if (perspective) f[i] /= w;
        }
        const double a = ((f[1] - f[0]) * (sy[2] - sy[0]) - (f[2] - f[0]) * (sy[1] - sy[0])) / det;
        const double b = ((sx[1] - sx[0]) * (f[2] - f[0]) - (sx[2] - sx[0]) * (f[1] - f[0])) / det;
        const double c = f[0] - a * sx[0] - b * sy[0];
        A[k] = a;
        B[k] = b;
        C[k] = c;
        s.planes.push_back(static_cast<float>(a));
        s.planes.push_back(static_cast<float>(b));
        s.planes.push_back(static_cast<float>(c));
        if (k == nv) {
            qA = a;
            qB = b;
            qC = c;
        }
    }
    if (s.tris.size() < 2 && !perspective) {
        for (int k = 0; k < nv; ++k) {
            s.planeDoubles.push_back(A[k]);
            s.planeDoubles.push_back(B[k]);
            s.planeDoubles.push_back(C[k]);
        }
    }
    // Gradients: exact for affine triangles, taken at the centroid otherwise.
    const double cx = (sx[0] + sx[1] + sx[2]) / 3.0, cy = (sy[0] + sy[1] + sy[2]) / 3.0;
    const double q = perspective ? qA * cx + qB * cy + qC : 1.0;
    for (int pass = 0; pass < 2; ++pass) {
        for (int k = 0; k < nv; ++k) {
            const double a = A[k], b = B[k];
            double g = pass == 0 ? a : b;
            if (perspective && q != 0.0) {
                const double f = (a * cx + b * cy + C[k]) / q;
                g = (g - f * (pass == 0 ? qA : qB)) / q;
            }
            s.gradients.push_back(static_cast<float>(g));
        }
    }
    s.tris.push_back(t);
}

void shadeTriangleInTile(const Setup& s, const Tri& t, int tx0, int ty0, int tx1, int ty1, uint8_t* target, size_t stride, bool bgra)
{
    const int x0 = std::max(t.xmin, tx0), x1 = std::min(t.xmax, tx1);
    const int y0 = std::max(t.ymin, ty0), y1 = std::min(t.ymax, ty1);
    if (x0 > x1 || y0 > y1) return;
    const DrawRequest& req = *s.req;
    const FragmentFunction fn = req.pipeline->fragment().function;
    const int nv = s.layout.varyings;
    const float* planes = s.planes.data() + t.planes;
    const float* grad = s.gradients.data() + t.gradients;

    int64_t stepX[3], stepY[3], rowE[3], bias[3];
    const int64_t px0 = int64_t { x0 } * kSub + kSub / 2, py0 = int64_t { y0 } * kSub + kSub / 2;
    for (int e = 0; e < 3; ++e) {
        const int a = e, b = (e + 1) % 3;
        const int64_t dx = t.X[b] - t.X[a], dy = t.Y[b] - t.Y[a];
        stepX[e] = -dy * kSub;
        stepY[e] = dx * kSub;
        rowE[e] = dx * (py0 - t.Y[a]) - dy * (px0 - t.X[a]);
        const bool topLeft = dy < 0 || (dy == 0 && dx < 0);
        bias[e] = topLeft ? 0 : -1;
        rowE[e] += bias[e];
    }

    const FragmentSpanFunction span = t.perspective ? nullptr : s.span;
    int spanX0[kTile], spanCount[kTile];

    float varyings[kMaxVaryings];
    float rowBase[kMaxVaryings + 1];
    FragmentIn in { {}, varyings, grad, grad + nv, t.flat, {}, t.front };
    for (int y = y0; y <= y1; ++y) {
        // The covered span of this row, exactly from the integer edge values:
        // E(x) = rowE + stepX * (x - x0) >= 0 for all three edges.
        int64_t lo = x0, hi = x1;
        for (int e = 0; e < 3 && lo <= hi; ++e) {
            if (stepX[e] > 0) lo = std::max(lo, x0 + spanFirst(rowE[e], stepX[e]));
            else if (stepX[e] < 0) hi = std::min(hi, x0 + spanLast(rowE[e], -stepX[e]));
            else if (rowE[e] < 0) hi = lo - 1;
        }
        if (span) {
            spanX0[y - y0] = static_cast<int>(lo);
            spanCount[y - y0] = lo <= hi ? static_cast<int>(hi - lo + 1) : 0;
            rowE[0] += stepY[0];
            rowE[1] += stepY[1];
            rowE[2] += stepY[2];
            continue;
        }
        const float fy = static_cast<float>(y) + 0.5f;
        for (int k = 0; k < nv + (t.perspective ? 1 : 0); ++k) rowBase[k] = planes[3 * k + 2] + planes[3 * k + 1] * fy;
        uint8_t* row = target + static_cast<size_t>(y) * stride;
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
            in.destination = loadPixel(pixel, bgra);
            float4 out;
            if (fn(in, req.fragment, out)) storePixel(pixel, out, bgra);
        }
        rowE[0] += stepY[0];
        rowE[1] += stepY[1];
        rowE[2] += stepY[2];
    }
    if (span) {
        FragmentSpan spanIn;
        spanIn.y0 = y0;
        spanIn.rows = y1 - y0 + 1;
        spanIn.x0 = spanX0;
        spanIn.count = spanCount;
        spanIn.planes = planes;
        spanIn.ddx = grad;
        spanIn.ddy = grad + nv;
        spanIn.flat = t.flat;
        spanIn.frontFacing = t.front;
        spanIn.target = target;
        spanIn.stride = stride;
        spanIn.targetBGRA = bgra;
        span(spanIn, req.fragment);
    }
}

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

void forBands(WorkerPool& pool, int width, int height, const std::function<void(int y0, int y1)>& rows)
{
    const int bands = (height + 15) / 16;
    auto band = [&](int b) { rows(b * 16, std::min(height, b * 16 + 16)); };
    if (static_cast<int64_t>(width) * height >= kParallelPixels)
        pool.parallelFor(bands, band);
    else
        for (int b = 0; b < bands; ++b) band(b);
}

bool tryAlignedRows(WorkerPool& pool, const Setup& s)
{
    const DrawRequest& req = *s.req;
    const FragmentFunctionInfo& info = req.pipeline->fragment();
    if (!alignedVaryings(s, info.alignedVarying)) return false;
    AlignedRow proto;
    const uint8_t* base[kMaxTextureBindings] {};
    for (int i = 0; i < kMaxTextureBindings; ++i) {
        if (!(info.alignedTextures & (1u << i))) continue;
        const Texture* t = req.fragment.texture(i);
        if (!t || t == req.target || t->width() != s.width || t->height() != s.height) return false;
        base[i] = t->levelData(0);
        proto.texturesBGRA[i] = t->pixelFormat() == PixelFormat::BGRA8Unorm;
    }
    proto.destinationBGRA = req.target->pixelFormat() == PixelFormat::BGRA8Unorm;
    proto.bindings = &req.fragment;
    uint8_t* target = req.target->levelData(req.level);
    const size_t stride = static_cast<size_t>(s.width) * 4;
    forBands(pool, s.width, s.height, [&](int y0, int y1) {
        AlignedRow row = proto;
        row.x0 = 0;
        row.count = s.width;
        for (int y = y0; y < y1; ++y) {
            row.y = y;
            for (int i = 0; i < kMaxTextureBindings; ++i) row.textures[i] = base[i] ? base[i] + static_cast<size_t>(y) * stride : nullptr;
            row.destination = target + static_cast<size_t>(y) * stride;
            info.alignedRow(row);
        }
    });
    return true;
}

bool tryFastPath(WorkerPool& pool, const Setup& s, DrawStats& stats)
{
    const DrawRequest& req = *s.req;
    const FragmentFunctionInfo& info = req.pipeline->fragment();
    if (!info.constantColor && info.copiesTexture < 0) return false;
    if (!coversTarget(s)) return false;
    if (info.constantColor) {
        float4 colour;
        if (!info.constantColor(req.fragment, colour)) return false;
        fillLevel(pool, *req.target, req.level, colour);
        stats.fastFill = true;
        return true;
    }
    const Texture* src = req.fragment.texture(info.copiesTexture);
    if (!src || src == req.target || src->width() != s.width || src->height() != s.height) return false;
    if (!alignedVaryings(s, info.copyVarying)) return false;

    const bool swap = src->pixelFormat() != req.target->pixelFormat();
    const uint8_t* from = src->levelData(0);
    uint8_t* to = req.target->levelData(req.level);
    const size_t rowBytes = static_cast<size_t>(s.width) * 4;
    auto band = [&](int b) {
        const int y0 = b * 64, y1 = std::min(s.height, y0 + 64);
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
    };
    const int bands = (s.height + 63) / 64;
    if (static_cast<int64_t>(s.width) * s.height >= kParallelPixels)
        pool.parallelFor(bands, band);
    else
        for (int b = 0; b < bands; ++b) band(b);
    stats.fastCopy = true;
    return true;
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
    auto band = [&](int b) {
        const int y0 = b * 64, y1 = std::min(h, y0 + 64);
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
    };
    const int bands = (h + 63) / 64;
    if (static_cast<int64_t>(w) * h >= kParallelPixels)
        pool.parallelFor(bands, band);
    else
        for (int b = 0; b < bands; ++b) band(b);
}

DrawStats rasterize(WorkerPool& pool, bool fastPaths, const DrawRequest& req, const ClearColor* pendingClear)
{
    DrawStats stats;
    Texture& target = *req.target;
    auto flushClear = [&] {
        if (pendingClear)
            fillLevel(pool, target, req.level,
                { static_cast<float>(pendingClear->red), static_cast<float>(pendingClear->green),
                    static_cast<float>(pendingClear->blue), static_cast<float>(pendingClear->alpha) });
        pendingClear = nullptr;
    };

    const RenderPipelineState& pipe = *req.pipeline;
    // Scratch space lives on per calling thread, so big draws do not map and
    // unmap memory every time.
    // Lambdas below run on worker threads: they must see the caller's
    // scratch, so only plain references to it are named there.
    static thread_local Setup tlSetup;
    Setup& s = tlSetup;
    s.tris.clear();
    s.planes.clear();
    s.gradients.clear();
    s.planeDoubles.clear();
    s.clipped = false;
    for (auto& c : s.corners) c[0] = c[1] = c[2] = -1;
    s.req = &req;
    s.span = fastPaths ? pipe.fragment().span : nullptr;
    s.layout = { pipe.vertex().varyingCount, pipe.vertex().flatCount };
    s.width = target.levelWidth(req.level);
    s.height = target.levelHeight(req.level);
    const uint32_t triangles = req.vertexCount / 3;
    const uint32_t count = triangles * 3;
    if (count == 0) {
        flushClear();
        return stats;
    }

    // Vertex stage.
    const int stride = s.layout.stride();
    static thread_local std::vector<float> tlVertices;
    std::vector<float>& vertices = tlVertices;
    vertices.resize(static_cast<size_t>(count) * static_cast<size_t>(stride));
    const VertexFunction vfn = pipe.vertex().function;
    auto shadeVertices = [&](int chunk) {
        const uint32_t i0 = static_cast<uint32_t>(chunk) * kVertexChunk;
        const uint32_t i1 = std::min(count, i0 + kVertexChunk);
        for (uint32_t i = i0; i < i1; ++i) {
            VertexOut out;
            vfn(req.vertexStart + i, req.vertex, out);
            float* dst = vertices.data() + static_cast<size_t>(i) * static_cast<size_t>(stride);
            dst[0] = out.position.x;
            dst[1] = out.position.y;
            dst[2] = out.position.z;
            dst[3] = out.position.w;
            std::memcpy(dst + 4, out.varyings, sizeof(float) * static_cast<size_t>(s.layout.varyings));
            std::memcpy(dst + 4 + s.layout.varyings, out.flat, sizeof(float) * static_cast<size_t>(s.layout.flats));
        }
    };
    const int chunks = static_cast<int>((count + kVertexChunk - 1) / kVertexChunk);
    if (chunks > 2)
        pool.parallelFor(chunks, shadeVertices);
    else
        for (int c = 0; c < chunks; ++c) shadeVertices(c);

    // Triangle set-up, in submission order.
    const float guard = 2097152.0f / static_cast<float>(std::max(s.width, s.height)); // 2^21 pixels
    std::vector<std::vector<float>> clippedStore;
    for (uint32_t t = 0; t < triangles; ++t) {
        const float* v[3];
        bool inside = true;
        for (int i = 0; i < 3; ++i) {
            v[i] = vertices.data() + (static_cast<size_t>(t) * 3 + static_cast<size_t>(i)) * static_cast<size_t>(stride);
            const float x = v[i][0], y = v[i][1], w = v[i][3];
            if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(w)) {
                inside = false;
                v[0] = nullptr;
                break;
            }
            if (!(w > 1e-6f) || std::fabs(x) > guard * w || std::fabs(y) > guard * w) inside = false;
        }
        if (!v[0]) {
            s.clipped = true;
            continue;
        }
        if (t < 2)
            for (int i = 0; i < 3; ++i) s.corners[t][i] = cornerCode(v[i]);
        if (inside) {
            setupTriangle(s, v[0], v[1], v[2], v[0]);
            continue;
        }
        s.clipped = true;
        auto poly = clipPolygon(v[0], v[1], v[2], stride, guard);
        for (size_t i = 1; i + 1 < poly.size(); ++i) {
            clippedStore.push_back(poly[0]);
            clippedStore.push_back(poly[i]);
            clippedStore.push_back(poly[i + 1]);
            const size_t n = clippedStore.size();
            setupTriangle(s, clippedStore[n - 3].data(), clippedStore[n - 2].data(), clippedStore[n - 1].data(), v[0]);
        }
    }
    if (triangles != 2) s.clipped = true; // the full-target test only looks at two-triangle draws
    stats.triangles = static_cast<int>(s.tris.size());

    // Fills and copies overwrite the whole target, so a pending clear is moot;
    // aligned rows may read the target and get it cleared first.
    if (fastPaths && tryFastPath(pool, s, stats)) return stats;
    flushClear();
    if (fastPaths && pipe.fragment().alignedRow && coversTarget(s) && tryAlignedRows(pool, s)) {
        stats.alignedRows = true;
        return stats;
    }
    if (s.tris.empty()) return stats;

    // Binning by bounding box.
    const int tilesX = (s.width + kTile - 1) >> kTileShift;
    const int tilesY = (s.height + kTile - 1) >> kTileShift;
    static thread_local std::vector<std::vector<uint32_t>> tlBins; // all empty between draws
    std::vector<std::vector<uint32_t>>& bins = tlBins;
    if (bins.size() < static_cast<size_t>(tilesX) * static_cast<size_t>(tilesY))
        bins.resize(static_cast<size_t>(tilesX) * static_cast<size_t>(tilesY));
    int64_t work = 0;
    for (uint32_t i = 0; i < s.tris.size(); ++i) {
        const Tri& t = s.tris[i];
        work += int64_t { t.xmax - t.xmin + 1 } * (t.ymax - t.ymin + 1);
        for (int ty = t.ymin >> kTileShift; ty <= t.ymax >> kTileShift; ++ty)
            for (int tx = t.xmin >> kTileShift; tx <= t.xmax >> kTileShift; ++tx)
                bins[static_cast<size_t>(ty) * static_cast<size_t>(tilesX) + static_cast<size_t>(tx)].push_back(i);
    }
    static thread_local std::vector<int> tlBusy;
    std::vector<int>& busy = tlBusy;
    busy.clear();
    for (size_t i = 0; i < static_cast<size_t>(tilesX) * static_cast<size_t>(tilesY); ++i)
        if (!bins[i].empty()) busy.push_back(static_cast<int>(i));

    uint8_t* data = target.levelData(req.level);
    const size_t rowStride = target.levelBytesPerRow(req.level);
    const bool bgra = target.pixelFormat() == PixelFormat::BGRA8Unorm;
    auto drawTile = [&](int j) {
        const int tile = busy[static_cast<size_t>(j)];
        const int tx = tile % tilesX, ty = tile / tilesX;
        const int x0 = tx * kTile, y0 = ty * kTile;
        const int x1 = std::min(s.width, x0 + kTile) - 1, y1 = std::min(s.height, y0 + kTile) - 1;
        for (uint32_t i : bins[static_cast<size_t>(tile)])
            shadeTriangleInTile(s, s.tris[i], x0, y0, x1, y1, data, rowStride, bgra);
    };
    if (work >= kParallelPixels && busy.size() > 1)
        pool.parallelFor(static_cast<int>(busy.size()), drawTile);
    else
        for (size_t j = 0; j < busy.size(); ++j) drawTile(static_cast<int>(j));
    for (int tile : busy) bins[static_cast<size_t>(tile)].clear();
    return stats;
}

} // namespace rodozidi::mtl
