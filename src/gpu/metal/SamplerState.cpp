#include "gpu/metal/SamplerState.h"

#include "gpu/metal/Texture.h"

#include <algorithm>
#include <cmath>

namespace rodozidi::mtl {

namespace {

inline int wrap(int i, int n, SamplerAddressMode mode)
{
    if (mode == SamplerAddressMode::Repeat) {
        int m = i % n;
        return m < 0 ? m + n : m;
    }
    return i < 0 ? 0 : (i >= n ? n - 1 : i);
}

// Keeps float-to-int conversions defined for huge coordinates; repeat is
// periodic, so reducing by whole periods changes nothing.
inline double reduce(double t, int n, SamplerAddressMode mode)
{
    if (mode == SamplerAddressMode::Repeat) {
        if (t > 1e9 || t < -1e9) t = std::fmod(t, static_cast<double>(n));
        return t;
    }
    return std::clamp(t, -2.0, static_cast<double>(n) + 2.0);
}

inline float4 fetch(const uint8_t* row, int x, bool bgra)
{
    const uint8_t* p = row + static_cast<size_t>(x) * 4;
    if (bgra) return { kUnormToFloat[p[2]], kUnormToFloat[p[1]], kUnormToFloat[p[0]], kUnormToFloat[p[3]] };
    return { kUnormToFloat[p[0]], kUnormToFloat[p[1]], kUnormToFloat[p[2]], kUnormToFloat[p[3]] };
}

float4 sampleLevel(const Texture& t, int level, float u, float v, SamplerMinMagFilter filter, const SamplerDescriptor& d)
{
    const int w = t.levelWidth(level), h = t.levelHeight(level);
    const uint8_t* data = t.levelData(level);
    const size_t stride = t.levelBytesPerRow(level);
    const bool bgra = t.pixelFormat() == PixelFormat::BGRA8Unorm;
    if (filter == SamplerMinMagFilter::Nearest) {
        const double tx = reduce(static_cast<double>(u) * w, w, d.sAddressMode);
        const double ty = reduce(static_cast<double>(v) * h, h, d.tAddressMode);
        const int x = wrap(static_cast<int>(std::floor(tx)), w, d.sAddressMode);
        const int y = wrap(static_cast<int>(std::floor(ty)), h, d.tAddressMode);
        return fetch(data + static_cast<size_t>(y) * stride, x, bgra);
    }
    const float tx = static_cast<float>(reduce(static_cast<double>(u) * static_cast<float>(w) - 0.5, w, d.sAddressMode));
    const float ty = static_cast<float>(reduce(static_cast<double>(v) * static_cast<float>(h) - 0.5, h, d.tAddressMode));
    const float fx0 = std::floor(tx), fy0 = std::floor(ty);
    const float fx = tx - fx0, fy = ty - fy0;
    const int ix = static_cast<int>(fx0), iy = static_cast<int>(fy0);
    const int x0 = wrap(ix, w, d.sAddressMode), y0 = wrap(iy, h, d.tAddressMode);
    const uint8_t* r0 = data + static_cast<size_t>(y0) * stride;
    if (fx == 0.0f && fy == 0.0f) return fetch(r0, x0, bgra); // on a texel centre
    const int x1 = wrap(ix + 1, w, d.sAddressMode), y1 = wrap(iy + 1, h, d.tAddressMode);
    const uint8_t* r1 = data + static_cast<size_t>(y1) * stride;
    const float4 a = fetch(r0, x0, bgra), b = fetch(r0, x1, bgra);
    const float4 c = fetch(r1, x0, bgra), e = fetch(r1, x1, bgra);
    const float4 top = a + (b - a) * fx;
    const float4 bottom = c + (e - c) * fx;
    return top + (bottom - top) * fy;
}

} // namespace

float levelOfDetail(const Texture& t, float2 ddx, float2 ddy)
{
    const float w = static_cast<float>(t.width()), h = static_cast<float>(t.height());
    const float ax = ddx.x * w, ay = ddx.y * h, bx = ddy.x * w, by = ddy.y * h;
    const float rho2 = std::max(ax * ax + ay * ay, bx * bx + by * by);
    return 0.5f * std::log2(rho2);
}

float4 sampleTexture(const Texture* t, const SamplerState* s, float2 uv, float2 ddx, float2 ddy)
{
    if (!t || !s || !std::isfinite(uv.x) || !std::isfinite(uv.y)) return {};
    const SamplerDescriptor& d = s->descriptor();
    const int levels = t->mipmapLevelCount();
    const bool useMips = levels > 1 && d.mipFilter != SamplerMipFilter::NotMipmapped;
    if (!useMips && d.minFilter == d.magFilter) return sampleLevel(*t, 0, uv.x, uv.y, d.minFilter, d);

    float lod = levelOfDetail(*t, ddx, ddy);
    if (std::isnan(lod)) lod = 0;
    if (lod <= 0.0f) return sampleLevel(*t, 0, uv.x, uv.y, d.magFilter, d);
    if (!useMips) return sampleLevel(*t, 0, uv.x, uv.y, d.minFilter, d);

    lod = std::min(lod, static_cast<float>(levels - 1));
    if (d.mipFilter == SamplerMipFilter::Nearest) {
        const int level = std::min(levels - 1, static_cast<int>(std::floor(lod + 0.5f)));
        return sampleLevel(*t, level, uv.x, uv.y, d.minFilter, d);
    }
    const int l0 = static_cast<int>(std::floor(lod));
    const float f = lod - static_cast<float>(l0);
    const float4 a = sampleLevel(*t, l0, uv.x, uv.y, d.minFilter, d);
    if (f == 0.0f || l0 + 1 >= levels) return a;
    const float4 b = sampleLevel(*t, l0 + 1, uv.x, uv.y, d.minFilter, d);
    return a + (b - a) * f;
}

} // namespace rodozidi::mtl
