// Sixteen pixels at a time (AVX-512) for the brush: the eight-lane forms of
// Lanes8.h on zmm registers. Every lane computes the float operations of
// the one-pixel code in the same order, so the bytes are the same; masks
// replace the clamped lanes and masked moves of the eight-lane code.
#pragma once

#include "gpu/metal/Lanes8.h"

#if RODOZIDI_LANES8
#define RODOZIDI_LANES16 1
#define RODOZIDI_AVX512_TARGET target("avx512f,avx512bw,avx512vl,avx512dq")
#define RODOZIDI_AVX512 __attribute__((RODOZIDI_AVX512_TARGET, always_inline)) inline
#endif

namespace rodozidi::mtl::wide16 {

// True when wide::enabled(), the processor has AVX-512 (F, BW, VL, DQ) and
// the sixteen lanes are not switched off. Tests run both widths.
bool enabled();
void setEnabled(bool on);

#if RODOZIDI_LANES16

// wide::unorm: kUnormToFloat of each lane's byte at bit `Shift`.
template <int Shift>
RODOZIDI_AVX512 __m512 unorm(__m512i words)
{
    __m512i bytes = Shift ? _mm512_srli_epi32(words, Shift) : words;
    if (Shift < 24) bytes = _mm512_and_si512(bytes, _mm512_set1_epi32(255));
    const __m512 q = _mm512_mul_ps(_mm512_cvtepi32_ps(bytes), _mm512_set1_ps(1.0f / 255.0f));
    return _mm512_castsi512_ps(_mm512_and_si512(_mm512_castps_si512(q), _mm512_set1_epi32(int(0xFFFFE000u))));
}

RODOZIDI_AVX512 __m512 lerp(__m512 a, __m512 b, __m512 f) { return _mm512_add_ps(a, _mm512_mul_ps(_mm512_sub_ps(b, a), f)); }

// wide::unormWords: (r, g, b, a) rounded to bytes, ties to even.
RODOZIDI_AVX512 __m512i unormWords(const __m512* c, bool bgra)
{
    __m512i k[4];
    for (int i = 0; i < 4; ++i) {
        const __m512 clamped = _mm512_min_ps(_mm512_max_ps(c[i], _mm512_setzero_ps()), _mm512_set1_ps(1.0f));
        k[i] = _mm512_cvtps_epi32(_mm512_mul_ps(clamped, _mm512_set1_ps(255.0f)));
    }
    const __m512i lo = bgra ? k[2] : k[0], hi = bgra ? k[0] : k[2];
    return _mm512_or_si512(_mm512_or_si512(lo, _mm512_slli_epi32(k[1], 8)),
        _mm512_or_si512(_mm512_slli_epi32(hi, 16), _mm512_slli_epi32(k[3], 24)));
}

// wide::mulUnorm8 on 16-bit lanes.
RODOZIDI_AVX512 __m512i mulUnorm8(__m512i a, __m512i b)
{
    const __m512i ab = _mm512_mullo_epi16(a, b);
    const __m512i t = _mm512_add_epi16(_mm512_add_epi16(ab, _mm512_srli_epi16(ab, 8)), _mm512_set1_epi16(128));
    return _mm512_srli_epi16(t, 8);
}

// wide::blendUnorm8 of sixteen texel words; unpacking and packing work
// within 128-bit lanes, so the pixels come back in their places.
RODOZIDI_AVX512 __m512i blendUnorm8(int modif, __m512i source, __m512i destination)
{
    const __m512i zero = _mm512_setzero_si512(), full = _mm512_set1_epi16(255);
    __m512i half[2];
    for (int h = 0; h < 2; ++h) {
        const __m512i s = h ? _mm512_unpackhi_epi8(source, zero) : _mm512_unpacklo_epi8(source, zero);
        const __m512i d = h ? _mm512_unpackhi_epi8(destination, zero) : _mm512_unpacklo_epi8(destination, zero);
        if (modif & 2) {
            half[h] = mulUnorm8(d, _mm512_sub_epi16(full, s));
            continue;
        }
        const __m512i sa = _mm512_shufflehi_epi16(_mm512_shufflelo_epi16(s, 0xff), 0xff);
        half[h] = (modif & 1) ? _mm512_add_epi16(d, mulUnorm8(s, sa))
                              : _mm512_add_epi16(s, mulUnorm8(d, _mm512_sub_epi16(full, sa)));
    }
    return _mm512_packus_epi16(half[0], half[1]);
}

#endif

} // namespace rodozidi::mtl::wide16
