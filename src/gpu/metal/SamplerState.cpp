#include "gpu/metal/SamplerState.h"

#include "gpu/metal/Texture.h"

#include <algorithm>
#include <cmath>

namespace rodozidi::mtl {

namespace {

inline int wrap(int i, int n, SamplerAddressMode mode)
{
    if (static_cast<unsigned>(i) < static_cast<unsigned>(n)) return i;
    if (mode == SamplerAddressMode::Repeat) {
        int m = i % n;
        return m < 0 ? m + n : m;
    }
    return i < 0 ? 0 : n - 1;
}

// Keeps float-to-int conversions defined for huge coordinates; repeat is
// periodic, so reducing by whole periods changes nothing.
inline float reduce(float t, int n, SamplerAddressMode mode)
{
    constexpr float kLimit = 1 << 30;
    if (t < kLimit && t > -kLimit) return t;
    if (mode == SamplerAddressMode::Repeat) return static_cast<float>(std::fmod(static_cast<double>(t), static_cast<double>(n)));
    return t > 0 ? static_cast<float>(n) : -1.0f;
}

inline float4 fetch(const uint8_t* row, int x, bool bgra)
{
    const uint8_t* p = row + static_cast<size_t>(x) * 4;
    if (bgra) return { kUnormToFloat[p[2]], kUnormToFloat[p[1]], kUnormToFloat[p[0]], kUnormToFloat[p[3]] };
    return { kUnormToFloat[p[0]], kUnormToFloat[p[1]], kUnormToFloat[p[2]], kUnormToFloat[p[3]] };
}

[[gnu::always_inline]] inline float4 sampleLevel(const Texture& t, int level, float u, float v, SamplerMinMagFilter filter, const SamplerDescriptor& d)
{
    const Texture::Level& l = t.level(level);
    const int w = l.width, h = l.height;
    const uint8_t* data = l.data;
    const size_t stride = static_cast<size_t>(w) * 4;
    const bool bgra = t.pixelFormat() == PixelFormat::BGRA8Unorm;
    if (filter == SamplerMinMagFilter::Nearest) {
        const float tx = reduce(u * static_cast<float>(w), w, d.sAddressMode);
        const float ty = reduce(v * static_cast<float>(h), h, d.tAddressMode);
        const int x = wrap(static_cast<int>(std::floor(tx)), w, d.sAddressMode);
        const int y = wrap(static_cast<int>(std::floor(ty)), h, d.tAddressMode);
        return fetch(data + static_cast<size_t>(y) * stride, x, bgra);
    }
    const float tx = reduce(u * static_cast<float>(w) - 0.5f, w, d.sAddressMode);
    const float ty = reduce(v * static_cast<float>(h) - 0.5f, h, d.tAddressMode);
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
    // Eight fraction bits, as GPUs keep: a rotated stamp at exactly half size
    // then reads one level, not two with a weight of 1e-7.
    return std::round(0.5f * std::log2(rho2) * 256.0f) / 256.0f;
}

float4 sampleTexture(const Texture* t, const SamplerState* s, float2 uv, float2 ddx, float2 ddy)
{
    if (!t || !s) return {};
    return sampleTextureLod(t, s, uv, samplerNeedsLod(*t, *s) ? levelOfDetail(*t, ddx, ddy) : 0.0f);
}

bool samplerNeedsLod(const Texture& t, const SamplerState& s)
{
    const SamplerDescriptor& d = s.descriptor();
    return (t.mipmapLevelCount() > 1 && d.mipFilter != SamplerMipFilter::NotMipmapped) || d.minFilter != d.magFilter;
}

float4 sampleTextureLod(const Texture* t, const SamplerState* s, float2 uv, float lod)
{
    if (!t || !s || !std::isfinite(uv.x) || !std::isfinite(uv.y)) return {};
    const SamplerDescriptor& d = s->descriptor();
    const int levels = t->mipmapLevelCount();
    const bool useMips = levels > 1 && d.mipFilter != SamplerMipFilter::NotMipmapped;
    if (!useMips && d.minFilter == d.magFilter) return sampleLevel(*t, 0, uv.x, uv.y, d.minFilter, d);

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
