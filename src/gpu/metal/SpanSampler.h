// Texture lookups for span functions (FragmentSpan): the texture, sampler and
// level of detail hold for the whole span, so the level choice and mip weight
// are made once, and texels are filtered four channels at a time. Every
// lookup gives the bits sampleTextureLod gives: the same float operations in
// the same order, only per channel in parallel.
#pragma once

#include "gpu/metal/SamplerState.h"


#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rodozidi::mtl {

// Four floats with IEEE single-precision arithmetic per lane.
#if defined(__SSE2__)
struct Lanes {
    __m128 v;

    static Lanes splat(float f) { return { _mm_set1_ps(f) }; }
    static Lanes of(float4 c) { return { _mm_setr_ps(c.x, c.y, c.z, c.w) }; }
    float4 toFloat4() const
    {
        alignas(16) float f[4];
        _mm_store_ps(f, v);
        return { f[0], f[1], f[2], f[3] };
    }
    // Four unorm bytes as stored, each exactly kUnormToFloat of it.
    static Lanes unorm(const uint8_t* p)
    {
        return { _mm_setr_ps(kUnormToFloat[p[0]], kUnormToFloat[p[1]], kUnormToFloat[p[2]], kUnormToFloat[p[3]]) };
    }
    // Exchanges lanes 0 and 2 (RGBA and BGRA order).
    Lanes swapped02() const { return { _mm_shuffle_ps(v, v, _MM_SHUFFLE(3, 0, 1, 2)) }; }
};
inline Lanes operator+(Lanes a, Lanes b) { return { _mm_add_ps(a.v, b.v) }; }
inline Lanes operator-(Lanes a, Lanes b) { return { _mm_sub_ps(a.v, b.v) }; }
inline Lanes operator*(Lanes a, Lanes b) { return { _mm_mul_ps(a.v, b.v) }; }
#else
struct Lanes {
    float4 v;

    static Lanes splat(float f) { return { { f, f, f, f } }; }
    static Lanes of(float4 c) { return { c }; }
    float4 toFloat4() const { return v; }
    static Lanes unorm(const uint8_t* p) { return { loadUnormPixel(p, false) }; }
    Lanes swapped02() const { return { { v.z, v.y, v.x, v.w } }; }
};
inline Lanes operator+(Lanes a, Lanes b) { return { a.v + b.v }; }
inline Lanes operator-(Lanes a, Lanes b) { return { a.v - b.v }; }
inline Lanes operator*(Lanes a, Lanes b) { return { a.v * b.v }; }
#endif

class SpanSampler {
public:
    // Samples (0, 0, 0, 0) everywhere.
    SpanSampler() = default;
    // As sampleTextureLod(texture, sampler, uv, lod); lod is not looked at when
    // samplerNeedsLod is false.
    SpanSampler(const Texture* texture, const SamplerState* sampler, float lod);

    // The colour in shader order (r, g, b, a).
    [[gnu::always_inline]] Lanes sample(float u, float v) const
    {
        if (m_levelCount == 0) return Lanes::splat(0.0f);
        // Far outside (or not finite): the general lookup, which reduces
        // periods and clamps without overflowing.
        if (!(u < kNear && u > -kNear && v < kNear && v > -kNear))
            return Lanes::of(sampleTextureLod(m_texture, m_sampler, { u, v }, m_lod));
        Lanes c = filtered(m_level[0], u, v);
        if (m_levelCount == 2) {
            const Lanes b = filtered(m_level[1], u, v);
            c = c + (b - c) * Lanes::splat(m_weight);
        }
        return m_bgra ? c.swapped02() : c;
    }

    // Every level is at most 16384 texels wide: coordinates below this stay
    // far inside the range where sampling::reduce changes nothing.
    static constexpr float kNear = 4096.0f;

    struct Level {
        const uint8_t* data { nullptr };
        int width { 0 }, height { 0 };
        float fwidth { 0 }, fheight { 0 };
        size_t stride { 0 };
    };
    // What the lookups read, for wider forms of sample() (Lanes8.h).
    int levelCount() const { return m_levelCount; }
    const Level& level(int i) const { return m_level[i]; }
    // The texture's level that lookup level i reads.
    int levelIndex(int i) const { return m_levelIndex[i]; }
    float weight() const { return m_weight; }
    bool linear() const { return m_linear; }
    bool bgra() const { return m_bgra; }
    SamplerAddressMode addressS() const { return m_s; }
    SamplerAddressMode addressT() const { return m_t; }

private:

    [[gnu::always_inline]] Lanes filtered(const Level& l, float u, float v) const
    {
        using namespace sampling;
        if (!m_linear) {
            const int x = wrap(floorToInt(u * l.fwidth), l.width, m_s);
            const int y = wrap(floorToInt(v * l.fheight), l.height, m_t);
            return Lanes::unorm(l.data + static_cast<size_t>(y) * l.stride + static_cast<size_t>(x) * 4);
        }
        const float tx = u * l.fwidth - 0.5f;
        const float ty = v * l.fheight - 0.5f;
        const int ix = floorToInt(tx), iy = floorToInt(ty);
        const Lanes fx = Lanes::splat(tx - static_cast<float>(ix));
        const Lanes fy = Lanes::splat(ty - static_cast<float>(iy));
        const size_t x0 = static_cast<size_t>(wrap(ix, l.width, m_s)) * 4;
        const size_t x1 = static_cast<size_t>(wrap(ix + 1, l.width, m_s)) * 4;
        const uint8_t* r0 = l.data + static_cast<size_t>(wrap(iy, l.height, m_t)) * l.stride;
        const uint8_t* r1 = l.data + static_cast<size_t>(wrap(iy + 1, l.height, m_t)) * l.stride;
        const Lanes a = Lanes::unorm(r0 + x0), b = Lanes::unorm(r0 + x1);
        const Lanes c = Lanes::unorm(r1 + x0), e = Lanes::unorm(r1 + x1);
        // On a texel centre the weights are zero and this is a exactly.
        const Lanes top = a + (b - a) * fx;
        const Lanes bottom = c + (e - c) * fx;
        return top + (bottom - top) * fy;
    }

    const Texture* m_texture { nullptr };
    const SamplerState* m_sampler { nullptr };
    float m_lod { 0 };
    Level m_level[2];
    int m_levelIndex[2] {};
    int m_levelCount { 0 };
    float m_weight { 0 };
    bool m_linear { false };
    bool m_bgra { false };
    SamplerAddressMode m_s { SamplerAddressMode::ClampToEdge }, m_t { SamplerAddressMode::ClampToEdge };
};

} // namespace rodozidi::mtl
