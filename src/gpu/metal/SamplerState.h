// Sampler states of the Metal-like API and the texture sampling that shader
// functions call. Level of detail comes from the texture-coordinate gradients
// per target pixel (constant over a triangle, see FragmentIn).
#pragma once

#include "gpu/metal/MetalTypes.h"
#include "gpu/metal/Texture.h"

#include <algorithm>
#include <cmath>

#include <string>

namespace rodozidi::mtl {

struct SamplerDescriptor {
    SamplerAddressMode sAddressMode { SamplerAddressMode::ClampToEdge };
    SamplerAddressMode tAddressMode { SamplerAddressMode::ClampToEdge };
    SamplerMinMagFilter minFilter { SamplerMinMagFilter::Nearest };
    SamplerMinMagFilter magFilter { SamplerMinMagFilter::Nearest };
    SamplerMipFilter mipFilter { SamplerMipFilter::NotMipmapped };
    std::string label;
};

class SamplerState {
public:
    explicit SamplerState(const SamplerDescriptor& d) : m_descriptor(d) {}
    const SamplerDescriptor& descriptor() const { return m_descriptor; }

private:
    SamplerDescriptor m_descriptor;
};

// ddx and ddy: change of (u, v) per target pixel in x and y. A null texture or
// sampler, or a non-finite coordinate, samples (0, 0, 0, 0).
float4 sampleTexture(const Texture* texture, const SamplerState* sampler, float2 uv, float2 ddx, float2 ddy);

// The level of detail log2(rho) that sampleTexture uses, before clamping.
float levelOfDetail(const Texture& texture, float2 ddx, float2 ddy);



// Sampling is inlined into the shader functions: it runs once per pixel.
namespace sampling {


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

// floor for |t| < 2^30 (reduce() keeps it there) without a libm call.
inline int floorToInt(float t)
{
    const int i = static_cast<int>(t);
    return t < static_cast<float>(i) ? i - 1 : i;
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
        const int x = wrap(floorToInt(tx), w, d.sAddressMode);
        const int y = wrap(floorToInt(ty), h, d.tAddressMode);
        return fetch(data + static_cast<size_t>(y) * stride, x, bgra);
    }
    const float tx = reduce(u * static_cast<float>(w) - 0.5f, w, d.sAddressMode);
    const float ty = reduce(v * static_cast<float>(h) - 0.5f, h, d.tAddressMode);
    const int ix = floorToInt(tx), iy = floorToInt(ty);
    const float fx = tx - static_cast<float>(ix), fy = ty - static_cast<float>(iy);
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

} // namespace sampling

// Whether the level of detail matters for this texture and sampler at all.
inline bool samplerNeedsLod(const Texture& t, const SamplerState& s)
{
    const SamplerDescriptor& d = s.descriptor();
    return (t.mipmapLevelCount() > 1 && d.mipFilter != SamplerMipFilter::NotMipmapped) || d.minFilter != d.magFilter;
}

// sampleTexture with the level of detail already known.
inline float4 sampleTextureLod(const Texture* t, const SamplerState* s, float2 uv, float lod)
{
    if (!t || !s || !std::isfinite(uv.x) || !std::isfinite(uv.y)) return {};
    const SamplerDescriptor& d = s->descriptor();
    const int levels = t->mipmapLevelCount();
    const bool useMips = levels > 1 && d.mipFilter != SamplerMipFilter::NotMipmapped;
    if (!useMips && d.minFilter == d.magFilter) return sampling::sampleLevel(*t, 0, uv.x, uv.y, d.minFilter, d);

    if (std::isnan(lod)) lod = 0;
    if (lod <= 0.0f) return sampling::sampleLevel(*t, 0, uv.x, uv.y, d.magFilter, d);
    if (!useMips) return sampling::sampleLevel(*t, 0, uv.x, uv.y, d.minFilter, d);

    lod = std::min(lod, static_cast<float>(levels - 1));
    if (d.mipFilter == SamplerMipFilter::Nearest) {
        const int level = std::min(levels - 1, static_cast<int>(std::floor(lod + 0.5f)));
        return sampling::sampleLevel(*t, level, uv.x, uv.y, d.minFilter, d);
    }
    const int l0 = static_cast<int>(std::floor(lod));
    const float f = lod - static_cast<float>(l0);
    const float4 a = sampling::sampleLevel(*t, l0, uv.x, uv.y, d.minFilter, d);
    if (f == 0.0f || l0 + 1 >= levels) return a;
    const float4 b = sampling::sampleLevel(*t, l0 + 1, uv.x, uv.y, d.minFilter, d);
    return a + (b - a) * f;
}

} // namespace rodozidi::mtl
