// Eight pixels at a time: texture lookups, unorm conversion and stores over
// AVX2 registers, one pixel per lane, for span and row functions. A pipeline
// state takes them when it is made, if wide::enabled(); every lane computes
// the float operations of the one-pixel code in the same order, so the bytes
// are the same.
#pragma once

#include "gpu/metal/SpanSampler.h"

#include <cstddef>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#define RODOZIDI_LANES8 1
// GCC 12's AVX-512 intrinsics start from undefined registers and warn
// ((maybe-)uninitialized) wherever they are inlined; the warning goes by the
// state at the header's lines.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>
#pragma GCC diagnostic pop
#endif

namespace rodozidi::mtl::wide {

// True when the processor has AVX2 and FMA, the lanes convert every byte
// exactly, and the wide forms are not switched off.
bool enabled();
// Tests run the one-pixel forms on an AVX2 processor too; pipeline states
// made afterwards follow the switch, earlier ones keep their forms.
void setEnabled(bool on);

// A SpanSampler's lookups in the form the eight-lane code reads.
enum class Wrap : uint8_t {
    Clamp,
    Mask,   // repeat over a power of two: i & (n - 1)
    Nearby, // repeat where every index lies in [-n, 2n): one add or subtract
};
struct Level {
    const uint8_t* data { nullptr };
    int width { 0 }, height { 0 };
    float fwidth { 0 }, fheight { 0 };
    Wrap wrapS { Wrap::Clamp }, wrapT { Wrap::Clamp };
};
struct Plan {
    bool usable { false }; // bilinear lookups
    int levelCount { 0 };
    Level level[2];
    float weight { 0 };
    // The coordinates near() accepts, per axis: (-lo, hi) exclusive. Nearby
    // levels need [-0.5, 1.5], which keeps every index in [-n, 2n) for
    // n >= 2 (n = 1 masks).
    float lowU { -SpanSampler::kNear }, highU { SpanSampler::kNear };
    float lowV { -SpanSampler::kNear }, highV { SpanSampler::kNear };
    bool bgra { false }; // texels store b, g, r, a from the low byte up
};
Plan planOf(const SpanSampler& sampler);

#if RODOZIDI_LANES8

#define RODOZIDI_AVX2 __attribute__((target("avx2,fma"), always_inline)) inline

// kUnormToFloat of each lane's byte at bit `Shift`: x * (1 / 255) cut to
// texel precision. The product may be an ulp off x / 255, but never across a
// cut; enabled() checks all 256 bytes first. Nothing lies above the top byte,
// so it needs no mask.
template <int Shift>
RODOZIDI_AVX2 __m256 unorm(__m256i words)
{
    __m256i bytes = Shift ? _mm256_srli_epi32(words, Shift) : words;
    if (Shift < 24) bytes = _mm256_and_si256(bytes, _mm256_set1_epi32(255));
    const __m256 q = _mm256_mul_ps(_mm256_cvtepi32_ps(bytes), _mm256_set1_ps(1.0f / 255.0f));
    return _mm256_and_ps(q, _mm256_castsi256_ps(_mm256_set1_epi32(int(0xFFFFE000u))));
}

// a + (b - a) * f, lane by lane.
RODOZIDI_AVX2 __m256 lerp(__m256 a, __m256 b, __m256 f) { return _mm256_add_ps(a, _mm256_mul_ps(_mm256_sub_ps(b, a), f)); }

RODOZIDI_AVX2 __m256i wrapIndex(__m256i i, int n, Wrap wrap)
{
    const __m256i size = _mm256_set1_epi32(n);
    switch (wrap) {
    case Wrap::Mask: return _mm256_and_si256(i, _mm256_set1_epi32(n - 1));
    case Wrap::Nearby: {
        const __m256i up = _mm256_add_epi32(i, _mm256_and_si256(_mm256_cmpgt_epi32(_mm256_setzero_si256(), i), size));
        return _mm256_sub_epi32(up, _mm256_and_si256(_mm256_cmpgt_epi32(up, _mm256_set1_epi32(n - 1)), size));
    }
    case Wrap::Clamp: break;
    }
    return _mm256_min_epi32(_mm256_max_epi32(i, _mm256_setzero_si256()), _mm256_set1_epi32(n - 1));
}

// Whether every lane lies where the plan's lookups take their direct way
// (and SpanSampler::sample too); NaN never does.
RODOZIDI_AVX2 bool near(const Plan& p, __m256 u, __m256 v)
{
    const __m256 ok = _mm256_and_ps(
        _mm256_and_ps(_mm256_cmp_ps(u, _mm256_set1_ps(p.lowU), _CMP_GT_OQ), _mm256_cmp_ps(u, _mm256_set1_ps(p.highU), _CMP_LT_OQ)),
        _mm256_and_ps(_mm256_cmp_ps(v, _mm256_set1_ps(p.lowV), _CMP_GT_OQ), _mm256_cmp_ps(v, _mm256_set1_ps(p.highV), _CMP_LT_OQ)));
    return _mm256_movemask_ps(ok) == 0xff;
}

// The 32-bit texel at index (a byte copy: the storage holds bytes).
RODOZIDI_AVX2 int texelAt(const uint8_t* base, int index)
{
    int word;
    std::memcpy(&word, base + static_cast<ptrdiff_t>(index) * 4, sizeof word);
    return word;
}

// The texel at index for each lane. Eight scalar loads: the processor's
// gather instruction is slower than that where the microcode guards it.
RODOZIDI_AVX2 __m256i load8(const uint8_t* base, __m256i index)
{
    const __m128i lo = _mm256_castsi256_si128(index), hi = _mm256_extracti128_si256(index, 1);
    __m128i a = _mm_cvtsi32_si128(texelAt(base, _mm_cvtsi128_si32(lo)));
    a = _mm_insert_epi32(a, texelAt(base, _mm_extract_epi32(lo, 1)), 1);
    a = _mm_insert_epi32(a, texelAt(base, _mm_extract_epi32(lo, 2)), 2);
    a = _mm_insert_epi32(a, texelAt(base, _mm_extract_epi32(lo, 3)), 3);
    __m128i b = _mm_cvtsi32_si128(texelAt(base, _mm_cvtsi128_si32(hi)));
    b = _mm_insert_epi32(b, texelAt(base, _mm_extract_epi32(hi, 1)), 1);
    b = _mm_insert_epi32(b, texelAt(base, _mm_extract_epi32(hi, 2)), 2);
    b = _mm_insert_epi32(b, texelAt(base, _mm_extract_epi32(hi, 3)), 3);
    return _mm256_inserti128_si256(_mm256_castsi128_si256(a), b, 1);
}

// The texels at index and index + 1 for each lane, from one 8-byte load each.
RODOZIDI_AVX2 void loadPairs8(const uint8_t* base, __m256i index, __m256i& first, __m256i& second)
{
    alignas(32) int i[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(i), index);
    const auto two = [&](int k) {
        // (first, second) of lanes k and k + 1
        const __m128i low = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(base + static_cast<ptrdiff_t>(i[k]) * 4));
        return _mm_loadh_pi(_mm_castsi128_ps(low), reinterpret_cast<const __m64*>(base + static_cast<ptrdiff_t>(i[k + 1]) * 4));
    };
    const __m256 even = _mm256_insertf128_ps(_mm256_castps128_ps256(two(0)), two(4), 1);
    const __m256 odd = _mm256_insertf128_ps(_mm256_castps128_ps256(two(2)), two(6), 1);
    first = _mm256_castps_si256(_mm256_shuffle_ps(even, odd, _MM_SHUFFLE(2, 0, 2, 0)));
    second = _mm256_castps_si256(_mm256_shuffle_ps(even, odd, _MM_SHUFFLE(3, 1, 3, 1)));
}

// The four texels of each lane's bilinear lookup in one level, and the
// lane's place between them.
struct Taps {
    __m256i a, b, c, e; // (x0, y0), (x1, y0), (x0, y1), (x1, y1)
    __m256 fx, fy;
};

RODOZIDI_AVX2 Taps gather(const Level& l, __m256 u, __m256 v)
{
    const __m256 half = _mm256_set1_ps(0.5f);
    const __m256 tx = _mm256_sub_ps(_mm256_mul_ps(u, _mm256_set1_ps(l.fwidth)), half);
    const __m256 ty = _mm256_sub_ps(_mm256_mul_ps(v, _mm256_set1_ps(l.fheight)), half);
    const __m256 flx = _mm256_floor_ps(tx), fly = _mm256_floor_ps(ty);
    Taps t;
    t.fx = _mm256_sub_ps(tx, flx);
    t.fy = _mm256_sub_ps(ty, fly);
    const __m256i ix = _mm256_cvttps_epi32(flx), iy = _mm256_cvttps_epi32(fly);
    const __m256i one = _mm256_set1_epi32(1);
    const __m256i x0 = wrapIndex(ix, l.width, l.wrapS), x1 = wrapIndex(_mm256_add_epi32(ix, one), l.width, l.wrapS);
    const __m256i width = _mm256_set1_epi32(l.width);
    const __m256i r0 = _mm256_mullo_epi32(wrapIndex(iy, l.height, l.wrapT), width);
    const __m256i r1 = _mm256_mullo_epi32(wrapIndex(_mm256_add_epi32(iy, one), l.height, l.wrapT), width);
    const uint8_t* base = l.data;
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_sub_epi32(x1, x0), one)) == -1) {
        // No lane wraps between its columns: each row's two texels lie side by side.
        loadPairs8(base, _mm256_add_epi32(r0, x0), t.a, t.b);
        loadPairs8(base, _mm256_add_epi32(r1, x0), t.c, t.e);
    } else {
        t.a = load8(base, _mm256_add_epi32(r0, x0));
        t.b = load8(base, _mm256_add_epi32(r0, x1));
        t.c = load8(base, _mm256_add_epi32(r1, x0));
        t.e = load8(base, _mm256_add_epi32(r1, x1));
    }
    return t;
}

// Whether every texel of the taps is 0 in all four bytes.
RODOZIDI_AVX2 bool clear(const Taps& t)
{
    const __m256i any = _mm256_or_si256(_mm256_or_si256(t.a, t.b), _mm256_or_si256(t.c, t.e));
    return _mm256_testz_si256(any, any) != 0;
}

// One channel of the taps, bilinear.
template <int Shift>
RODOZIDI_AVX2 __m256 filterChannel(const Taps& t)
{
    const __m256 top = lerp(unorm<Shift>(t.a), unorm<Shift>(t.b), t.fx);
    const __m256 bottom = lerp(unorm<Shift>(t.c), unorm<Shift>(t.e), t.fx);
    return lerp(top, bottom, t.fy);
}

// The first `Channels` shader channels (r, g, b, a) of the taps, as
// SpanSampler::filtered.
template <int Channels>
RODOZIDI_AVX2 void filter(const Plan& p, const Taps& t, __m256* out)
{
    out[0] = p.bgra ? filterChannel<16>(t) : filterChannel<0>(t);
    if constexpr (Channels > 1) out[1] = filterChannel<8>(t);
    if constexpr (Channels > 2) out[2] = p.bgra ? filterChannel<0>(t) : filterChannel<16>(t);
    if constexpr (Channels > 3) out[3] = filterChannel<24>(t);
}

// A bilinear lookup in one level.
template <int Channels>
RODOZIDI_AVX2 void bilinear(const Plan& p, const Level& l, __m256 u, __m256 v, __m256* out)
{
    filter<Channels>(p, gather(l, u, v), out);
}

// SpanSampler::sample for eight lanes that are all near(p); p.usable.
template <int Channels>
RODOZIDI_AVX2 void sample(const Plan& p, __m256 u, __m256 v, __m256* out)
{
    bilinear<Channels>(p, p.level[0], u, v, out);
    if (p.levelCount == 2) {
        __m256 upper[Channels];
        bilinear<Channels>(p, p.level[1], u, v, upper);
        const __m256 w = _mm256_set1_ps(p.weight);
        for (int k = 0; k < Channels; ++k) out[k] = lerp(out[k], upper[k], w);
    }
}

// sample(), unless every texel the lanes read is transparent black (all
// four bytes 0): then false, and `out` is not written.
template <int Channels>
RODOZIDI_AVX2 bool sampleUnlessClear(const Plan& p, __m256 u, __m256 v, __m256* out)
{
    const Taps lower = gather(p.level[0], u, v);
    if (p.levelCount != 2) {
        if (clear(lower))
            return false;
        filter<Channels>(p, lower, out);
        return true;
    }
    const Taps higher = gather(p.level[1], u, v);
    if (clear(lower) && clear(higher))
        return false;
    filter<Channels>(p, lower, out);
    __m256 upper[Channels];
    filter<Channels>(p, higher, upper);
    const __m256 w = _mm256_set1_ps(p.weight);
    for (int k = 0; k < Channels; ++k) out[k] = lerp(out[k], upper[k], w);
    return true;
}

// unormFromFloat per lane: NaN and c <= 0 give 0, c >= 1 gives 255.
RODOZIDI_AVX2 __m256i unormBytes(__m256 c)
{
    const __m256 clamped = _mm256_min_ps(_mm256_max_ps(c, _mm256_setzero_ps()), _mm256_set1_ps(1.0f));
    return _mm256_cvttps_epi32(_mm256_add_ps(_mm256_mul_ps(clamped, _mm256_set1_ps(255.0f)), _mm256_set1_ps(0.5f)));
}

// Stores the first n (1..8) lanes of shader colours (r, g, b, a) as texels.
RODOZIDI_AVX2 void store(uint8_t* p, const __m256* c, bool bgra, int n)
{
    const __m256i r = unormBytes(c[0]), g = unormBytes(c[1]), b = unormBytes(c[2]), a = unormBytes(c[3]);
    const __m256i lo = bgra ? b : r, hi = bgra ? r : b;
    const __m256i words = _mm256_or_si256(_mm256_or_si256(lo, _mm256_slli_epi32(g, 8)),
        _mm256_or_si256(_mm256_slli_epi32(hi, 16), _mm256_slli_epi32(a, 24)));
    if (n == 8) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), words);
        return;
    }
    const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(n), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    _mm256_maskstore_epi32(reinterpret_cast<int*>(p), mask, words);
}

// Shader colours (r, g, b, a) as texel words, each channel rounded to the
// nearest byte with ties to even (the processor's rounding mode, as lrint);
// NaN and c <= 0 give 0, c >= 1 gives 255.
RODOZIDI_AVX2 __m256i unormWords(const __m256* c, bool bgra)
{
    __m256i k[4];
    for (int i = 0; i < 4; ++i) {
        const __m256 clamped = _mm256_min_ps(_mm256_max_ps(c[i], _mm256_setzero_ps()), _mm256_set1_ps(1.0f));
        k[i] = _mm256_cvtps_epi32(_mm256_mul_ps(clamped, _mm256_set1_ps(255.0f)));
    }
    const __m256i lo = bgra ? k[2] : k[0], hi = bgra ? k[0] : k[2];
    return _mm256_or_si256(_mm256_or_si256(lo, _mm256_slli_epi32(k[1], 8)),
        _mm256_or_si256(_mm256_slli_epi32(hi, 16), _mm256_slli_epi32(k[3], 24)));
}

// a b / 255 on 16-bit lanes holding bytes, as the brush rounds it:
// (ab + (ab >> 8) + 128) >> 8 (never above 65407, so no lane overflows).
RODOZIDI_AVX2 __m256i mulUnorm8(__m256i a, __m256i b)
{
    const __m256i ab = _mm256_mullo_epi16(a, b);
    const __m256i t = _mm256_add_epi16(_mm256_add_epi16(ab, _mm256_srli_epi16(ab, 8)), _mm256_set1_epi16(128));
    return _mm256_srli_epi16(t, 8);
}

// The brush's byte blends of eight texel words (any channel order, alpha in
// the top byte): modif bit 2 eraser d (1 - s), else bit 1 glow d + s s.a,
// else normal s + d (1 - s.a); sums saturate at 255.
RODOZIDI_AVX2 __m256i blendUnorm8(int modif, __m256i source, __m256i destination)
{
    const __m256i zero = _mm256_setzero_si256(), full = _mm256_set1_epi16(255);
    __m256i half[2];
    for (int h = 0; h < 2; ++h) {
        // Pixels 0, 1, 4, 5 (h = 0) or 2, 3, 6, 7, one channel per 16-bit lane.
        const __m256i s = h ? _mm256_unpackhi_epi8(source, zero) : _mm256_unpacklo_epi8(source, zero);
        const __m256i d = h ? _mm256_unpackhi_epi8(destination, zero) : _mm256_unpacklo_epi8(destination, zero);
        if (modif & 2) {
            half[h] = mulUnorm8(d, _mm256_sub_epi16(full, s));
            continue;
        }
        const __m256i sa = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, 0xff), 0xff);
        half[h] = (modif & 1) ? _mm256_add_epi16(d, mulUnorm8(s, sa))
                              : _mm256_add_epi16(s, mulUnorm8(d, _mm256_sub_epi16(full, sa)));
    }
    return _mm256_packus_epi16(half[0], half[1]); // saturates at 255
}

// Eight texels as shader colours (r, g, b, a).
RODOZIDI_AVX2 void unpack(__m256i words, bool bgra, __m256* c)
{
    c[0] = bgra ? unorm<16>(words) : unorm<0>(words);
    c[1] = unorm<8>(words);
    c[2] = bgra ? unorm<0>(words) : unorm<16>(words);
    c[3] = unorm<24>(words);
}

// The first n (1..8) stored texels as shader colours; lanes past n are 0.
RODOZIDI_AVX2 void load(const uint8_t* p, bool bgra, __m256* c, int n = 8)
{
    const __m256i words = n == 8 ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p))
                                 : _mm256_maskload_epi32(reinterpret_cast<const int*>(p),
                                       _mm256_cmpgt_epi32(_mm256_set1_epi32(n), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7)));
    unpack(words, bgra, c);
}

#endif

} // namespace rodozidi::mtl::wide
