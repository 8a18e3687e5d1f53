#include "gpu/metal/ShaderLibrary.h"

#include "gpu/metal/GreyQuads.h"
#include "gpu/metal/Lanes16.h"
#include "gpu/metal/Lanes8.h"
#include "gpu/metal/Library.h"
#include "gpu/metal/MetalRecords.h"
#include "gpu/metal/Prefetch.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace rodozidi {

using namespace mtl;

namespace {

void vertexBrush(uint32_t vid, const StageBindings& b, VertexOut& out)
{
    const BrushVertex v = b.fetch<BrushVertex>(0, vid);
    out.position = { v.position[0], v.position[1], v.position[2], v.position[3] };
    out.varyings[0] = v.texCoord[0];
    out.varyings[1] = v.texCoord[1];
    for (int i = 0; i < 4; ++i) out.flat[i] = v.color[i];
    out.flat[4] = static_cast<float>(v.modif & 3);
}

// vertexBrush over a run of vertices, one bounds check for the run.
void vertexBrushBatch(uint32_t first, uint32_t count, const StageBindings& b, float* out)
{
    const uint8_t* bytes = b.bufferBytes(0);
    const bool inside = bytes && (size_t { first } + count) * sizeof(BrushVertex) <= b.bufferLength(0);
    for (uint32_t i = 0; i < count; ++i, out += 4 + 2 + 5) {
        BrushVertex v;
        if (inside) std::memcpy(&v, bytes + (size_t { first } + i) * sizeof(BrushVertex), sizeof v);
        else v = b.fetch<BrushVertex>(0, first + i);
        std::memcpy(out, v.position, 4 * sizeof(float));
        std::memcpy(out + 4, v.texCoord, 2 * sizeof(float));
        std::memcpy(out + 6, v.color, 4 * sizeof(float));
        out[10] = static_cast<float>(v.modif & 3);
    }
}

// The brush blends in bytes the way OpenGL ES blending into an RGBA8 layer
// does on llvmpipe, so that both engines store the same strokes: the stamp
// colour rounded to bytes (nearest, ties to even), products of bytes
// rounded by mulUnorm8, sums saturated.
inline int unorm8(float c)
{
    if (!(c > 0.0f)) return 0; // also NaN
    if (c >= 1.0f) return 255;
    return static_cast<int>(std::lrint(c * 255.0f));
}

// a b / 255 for bytes: (ab + (ab >> 8) + 128) >> 8. Not always the nearest
// byte (one level low in about 0.2 % of the pairs), but what llvmpipe does.
inline int mulUnorm8(int a, int b)
{
    const int ab = a * b;
    return (ab + (ab >> 8) + 128) >> 8;
}

// One channel of the three blends; sa is the stamp's alpha byte.
inline int blendUnorm8(int modif, int s, int sa, int d)
{
    if (modif & 2) return mulUnorm8(d, 255 - s);
    if (modif & 1) return std::min(255, d + mulUnorm8(s, sa));
    return std::min(255, s + mulUnorm8(d, 255 - sa));
}

bool fragmentBrush(const FragmentIn& in, const StageBindings& b, float4& out)
{
    const float4 t = in.sample(b, 0, 0, 0);
    const float4 texel { t.z, t.y, t.x, t.w };
    const float4 s = float4 { in.flat[0], in.flat[1], in.flat[2], in.flat[3] } * texel;
    const int modif = static_cast<int>(in.flat[4]);
    const float4 d = in.destination; // bytes of the attachment, exactly
    const int sa = unorm8(s.w);
    out = { kUnormToFloat[blendUnorm8(modif, unorm8(s.x), sa, unormFromFloat(d.x))],
        kUnormToFloat[blendUnorm8(modif, unorm8(s.y), sa, unormFromFloat(d.y))],
        kUnormToFloat[blendUnorm8(modif, unorm8(s.z), sa, unormFromFloat(d.z))],
        kUnormToFloat[blendUnorm8(modif, sa, sa, unormFromFloat(d.w))] };
    return true;
}

// The span form of fragment_brush. Pixels the eight-lane lookups cannot take
// (far coordinates, nearest filtering) go through fragmentBrush itself.
void brushPixels(const FragmentSpan& s, const StageBindings& b, int x0, int y, int count)
{
    float varyings[2];
    FragmentIn in { {}, varyings, s.ddx, s.ddy, s.flat, {}, s.frontFacing };
    const float fy = static_cast<float>(y) + 0.5f;
    const float rowU = s.rowBase(0, y), rowV = s.rowBase(1, y);
    for (int x = x0; x < x0 + count; ++x) {
        const float fx = static_cast<float>(x) + 0.5f;
        varyings[0] = rowU + s.planeX(0) * fx;
        varyings[1] = rowV + s.planeX(1) * fx;
        uint8_t* pixel = s.pixel(x, y);
        in.position = { fx, fy };
        in.destination = loadUnormPixel(pixel, s.targetBGRA);
        float4 out;
        if (fragmentBrush(in, b, out)) storeUnormPixel(pixel, out, s.targetBGRA);
    }
}

#if RODOZIDI_LANES8
__attribute__((target("avx2,fma"))) void brushPixels8(const FragmentSpan& s, const StageBindings& b,
    const wide::Plan& plan, int x0, int y, int count)
{
    const __m256 rowU = _mm256_set1_ps(s.rowBase(0, y)), rowV = _mm256_set1_ps(s.rowBase(1, y));
    const __m256 stepU = _mm256_set1_ps(s.planeX(0)), stepV = _mm256_set1_ps(s.planeX(1));
    const __m256 flat[4] = { _mm256_set1_ps(s.flat[0]), _mm256_set1_ps(s.flat[1]), _mm256_set1_ps(s.flat[2]),
        _mm256_set1_ps(s.flat[3]) };
    const int modif = static_cast<int>(s.flat[4]);
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    for (int i = 0; i < count; i += 8) {
        const int n = std::min(8, count - i);
        const __m256i x = _mm256_add_epi32(_mm256_set1_epi32(x0 + i), _mm256_min_epi32(lanes, _mm256_set1_epi32(n - 1)));
        const __m256 fx = _mm256_add_ps(_mm256_cvtepi32_ps(x), _mm256_set1_ps(0.5f));
        const __m256 u = _mm256_add_ps(rowU, _mm256_mul_ps(stepU, fx));
        const __m256 v = _mm256_add_ps(rowV, _mm256_mul_ps(stepV, fx));
        if (!wide::near(plan, u, v)) {
            brushPixels(s, b, x0 + i, y, n);
            continue;
        }
        __m256 t[4];
        // A clear texel makes every blend leave the pixel as it is: s = 0
        // gives d + 0, d (255 - 0) / 255 = d, 0 + d (255 - 0) / 255 = d.
        if (!wide::sampleUnlessClear<4>(plan, u, v, t))
            continue;
        // The brush image's colour: the lookup's red is its blue.
        const __m256 src[4] = { _mm256_mul_ps(flat[0], t[2]), _mm256_mul_ps(flat[1], t[1]), _mm256_mul_ps(flat[2], t[0]),
            _mm256_mul_ps(flat[3], t[3]) };
        uint8_t* pixel = s.pixel(x0 + i, y);
        const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(n), lanes);
        const __m256i words = n == 8 ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixel))
                                     : _mm256_maskload_epi32(reinterpret_cast<const int*>(pixel), mask);
        const __m256i blended = wide::blendUnorm8(modif, wide::unormWords(src, s.targetBGRA), words);
        if (n == 8) _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixel), blended);
        else _mm256_maskstore_epi32(reinterpret_cast<int*>(pixel), mask, blended);
    }
}
#endif

#if RODOZIDI_LANES8
// A stamp's rows lie a layer row apart, too far apart for the processor's
// own prefetching: row i + kRowsAhead is asked for while row i shades.
constexpr int kRowsAhead = 8;

inline void prefetchRow(const FragmentSpan& s, int i)
{
    if (i < s.rows && s.count[i] > 0) prefetchBytes(s.pixel(s.x0[i], s.y0 + i), static_cast<size_t>(s.count[i]) * 4);
}
#endif

void brushSpan(const FragmentSpan& s, const StageBindings& b)
{
    for (int i = 0; i < s.rows; ++i)
        if (s.count[i] > 0) brushPixels(s, b, s.x0[i], s.y0 + i, s.count[i]);
}

#if RODOZIDI_LANES8
// Lookups the lanes cannot take (nearest filtering, no texture) go the
// one-pixel way for the whole span.
void brushSpan8(const FragmentSpan& s, const StageBindings& b)
{
    const Texture* texture = b.texture(0);
    const SamplerState* sampler = b.sampler(0);
    if (texture && sampler) {
        const float lod = samplerNeedsLod(*texture, *sampler)
            ? levelOfDetail(*texture, { s.ddx[0], s.ddx[1] }, { s.ddy[0], s.ddy[1] })
            : 0.0f;
        const SpanSampler lookup(texture, sampler, lod);
        const wide::Plan plan = wide::planOf(lookup);
        if (plan.usable) {
            for (int i = 0; i < kRowsAhead; ++i) prefetchRow(s, i);
            for (int i = 0; i < s.rows; ++i) {
                prefetchRow(s, i + kRowsAhead);
                if (s.count[i] > 0) brushPixels8(s, b, plan, s.x0[i], s.y0 + i, s.count[i]);
            }
            return;
        }
    }
    brushSpan(s, b);
}
#endif

#if RODOZIDI_LANES8
// A level of a grey brush (GreyQuads) as the eight-lane lookups read it.
struct GreyLevel {
    const uint32_t* words { nullptr };
    int widthMask { 0 }, heightMask { 0 }, widthShift { 0 };
    float fwidth { 0 }, fheight { 0 };
    int left { 0 }, right { -1 }, top { 0 }, bottom { -1 }; // GreyQuads::Level's box of words not zero
};

struct GreyPlan {
    int levelCount { 0 };
    GreyLevel level[2];
    float weight { 0 };
};

// The four taps of each lane's bilinear lookup in one word, and the lane's
// place between them: wide::gather's texels and weights, from one load.
RODOZIDI_AVX2 __m256i greyTaps(const GreyLevel& l, __m256 u, __m256 v, __m256& fx, __m256& fy)
{
    const __m256 half = _mm256_set1_ps(0.5f);
    const __m256 tx = _mm256_sub_ps(_mm256_mul_ps(u, _mm256_set1_ps(l.fwidth)), half);
    const __m256 ty = _mm256_sub_ps(_mm256_mul_ps(v, _mm256_set1_ps(l.fheight)), half);
    const __m256 flx = _mm256_floor_ps(tx), fly = _mm256_floor_ps(ty);
    fx = _mm256_sub_ps(tx, flx);
    fy = _mm256_sub_ps(ty, fly);
    const __m256i x = _mm256_and_si256(_mm256_cvttps_epi32(flx), _mm256_set1_epi32(l.widthMask));
    const __m256i y = _mm256_and_si256(_mm256_cvttps_epi32(fly), _mm256_set1_epi32(l.heightMask));
    const __m256i index = _mm256_add_epi32(_mm256_sll_epi32(y, _mm_cvtsi32_si128(l.widthShift)), x);
    return _mm256_i32gather_epi32(reinterpret_cast<const int*>(l.words), index, 4);
}

// wide::filterChannel on the taps of one word.
RODOZIDI_AVX2 __m256 greyFilter(__m256i taps, __m256 fx, __m256 fy)
{
    const __m256 top = wide::lerp(wide::unorm<0>(taps), wide::unorm<8>(taps), fx);
    const __m256 bottom = wide::lerp(wide::unorm<16>(taps), wide::unorm<24>(taps), fx);
    return wide::lerp(top, bottom, fy);
}

// A triangle's lookups for a grey brush: its plan and its mip weight.
struct GreyField {
    const FragmentSpan* span { nullptr };
    wide::Plan plan;
    GreyPlan grey;
};

// The pixels x0 .. x0 + count - 1 of row y: those left of `split` shade with
// `left`, the rest with `right` (one stamp's two triangles, whose lookups
// read the same levels). brushPixels8 for a grey brush: every channel of a
// lookup is the same, so one is filtered, from one load per lane and level.
template <bool Pair>
__attribute__((target("avx2,fma"))) void greyBrushPixels8(const GreyField& left, const GreyField& right,
    const StageBindings& b, int x0, int split, int y, int count)
{
    const FragmentSpan& s = *left.span;
    const FragmentSpan& r = *right.span;
    const __m256 rowU = _mm256_set1_ps(s.rowBase(0, y)), rowV = _mm256_set1_ps(s.rowBase(1, y));
    const __m256 stepU = _mm256_set1_ps(s.planeX(0)), stepV = _mm256_set1_ps(s.planeX(1));
    const __m256 rowU2 = Pair ? _mm256_set1_ps(r.rowBase(0, y)) : rowU, rowV2 = Pair ? _mm256_set1_ps(r.rowBase(1, y)) : rowV;
    const __m256 stepU2 = Pair ? _mm256_set1_ps(r.planeX(0)) : stepU, stepV2 = Pair ? _mm256_set1_ps(r.planeX(1)) : stepV;
    const __m256 flat[4] = { _mm256_set1_ps(s.flat[0]), _mm256_set1_ps(s.flat[1]), _mm256_set1_ps(s.flat[2]),
        _mm256_set1_ps(s.flat[3]) };
    const __m256 weightLeft = _mm256_set1_ps(left.grey.weight), weightRight = _mm256_set1_ps(right.grey.weight);
    const GreyPlan& grey = left.grey;
    const int modif = static_cast<int>(s.flat[4]);
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i splitAt = _mm256_set1_epi32(split);
    for (int i = 0; i < count; i += 8) {
        const int n = std::min(8, count - i);
        const __m256i x = _mm256_add_epi32(_mm256_set1_epi32(x0 + i), _mm256_min_epi32(lanes, _mm256_set1_epi32(n - 1)));
        const __m256 fx = _mm256_add_ps(_mm256_cvtepi32_ps(x), _mm256_set1_ps(0.5f));
        __m256 u = _mm256_add_ps(rowU, _mm256_mul_ps(stepU, fx));
        __m256 v = _mm256_add_ps(rowV, _mm256_mul_ps(stepV, fx));
        __m256 weight = weightLeft;
        if (Pair) {
            const __m256 isLeft = _mm256_castsi256_ps(_mm256_cmpgt_epi32(splitAt, x));
            u = _mm256_blendv_ps(_mm256_add_ps(rowU2, _mm256_mul_ps(stepU2, fx)), u, isLeft);
            v = _mm256_blendv_ps(_mm256_add_ps(rowV2, _mm256_mul_ps(stepV2, fx)), v, isLeft);
            weight = _mm256_blendv_ps(weightRight, weightLeft, isLeft);
        }
        if (!wide::near(left.plan, u, v)) {
            // One pixel at a time, each with its own triangle's planes.
            const int first = x0 + i, end = first + n;
            const int mid = Pair ? std::clamp(split, first, end) : end;
            if (mid > first) brushPixels(s, b, first, y, mid - first);
            if (end > mid) brushPixels(r, b, mid, y, end - mid);
            continue;
        }
        __m256 wx, wy;
        const __m256i lower = greyTaps(grey.level[0], u, v, wx, wy);
        __m256 t;
        if (grey.levelCount == 2) {
            __m256 hx, hy;
            const __m256i higher = greyTaps(grey.level[1], u, v, hx, hy);
            const __m256i any = _mm256_or_si256(lower, higher);
            if (_mm256_testz_si256(any, any)) continue; // a clear texel leaves the pixel as it is
            t = wide::lerp(greyFilter(lower, wx, wy), greyFilter(higher, hx, hy), weight);
        } else {
            if (_mm256_testz_si256(lower, lower)) continue;
            t = greyFilter(lower, wx, wy);
        }
        const __m256 src[4] = { _mm256_mul_ps(flat[0], t), _mm256_mul_ps(flat[1], t), _mm256_mul_ps(flat[2], t),
            _mm256_mul_ps(flat[3], t) };
        uint8_t* pixel = s.pixel(x0 + i, y);
        const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(n), lanes);
        const __m256i words = n == 8 ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixel))
                                     : _mm256_maskload_epi32(reinterpret_cast<const int*>(pixel), mask);
        const __m256i blended = wide::blendUnorm8(modif, wide::unormWords(src, s.targetBGRA), words);
        if (n == 8) _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixel), blended);
        else _mm256_maskstore_epi32(reinterpret_cast<int*>(pixel), mask, blended);
    }
}

#if RODOZIDI_LANES16
// greyTaps on sixteen lanes; none are loaded (`loaded` is 0, the taps zero)
// when no lane of `lanes` lies in the box of words that are not zero.
RODOZIDI_AVX512 __m512i greyTaps16(const GreyLevel& l, __m512 u, __m512 v, __mmask16 lanes, __m512& fx, __m512& fy,
    __mmask16& loaded)
{
    const __m512 half = _mm512_set1_ps(0.5f);
    const __m512 tx = _mm512_sub_ps(_mm512_mul_ps(u, _mm512_set1_ps(l.fwidth)), half);
    const __m512 ty = _mm512_sub_ps(_mm512_mul_ps(v, _mm512_set1_ps(l.fheight)), half);
    const __m512 flx = _mm512_roundscale_ps(tx, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
    const __m512 fly = _mm512_roundscale_ps(ty, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
    fx = _mm512_sub_ps(tx, flx);
    fy = _mm512_sub_ps(ty, fly);
    const __m512i x = _mm512_and_si512(_mm512_cvttps_epi32(flx), _mm512_set1_epi32(l.widthMask));
    const __m512i y = _mm512_and_si512(_mm512_cvttps_epi32(fly), _mm512_set1_epi32(l.heightMask));
    const __m512i index = _mm512_add_epi32(_mm512_sll_epi32(y, _mm_cvtsi32_si128(l.widthShift)), x);
    // Outside the box every tap is clear: a round brush's stamp has clear
    // corners, often as wide as the lanes.
    const __mmask16 insideX = _mm512_mask_cmpge_epi32_mask(
        _mm512_cmple_epi32_mask(x, _mm512_set1_epi32(l.right)), x, _mm512_set1_epi32(l.left));
    const __mmask16 insideY = _mm512_mask_cmpge_epi32_mask(
        _mm512_cmple_epi32_mask(y, _mm512_set1_epi32(l.bottom)), y, _mm512_set1_epi32(l.top));
    loaded = static_cast<__mmask16>(lanes & insideX & insideY);
    if (!loaded) return _mm512_setzero_si512();
    return _mm512_i32gather_epi32(index, l.words, 4);
}

RODOZIDI_AVX512 __m512 greyFilter16(__m512i taps, __m512 fx, __m512 fy)
{
    const __m512 top = wide16::lerp(wide16::unorm<0>(taps), wide16::unorm<8>(taps), fx);
    const __m512 bottom = wide16::lerp(wide16::unorm<16>(taps), wide16::unorm<24>(taps), fx);
    return wide16::lerp(top, bottom, fy);
}

// greyBrushPixels8 on sixteen lanes. The coordinates are checked once per
// row: along a row each one is monotonic in x (a product and a sum, each
// rounded monotonically), so where both ends of a triangle's part lie where
// the lookups take their direct way, every pixel between does. Lanes past
// the run are masked off; their lookups read wrapped (in-range) texels.
template <bool Pair>
__attribute__((RODOZIDI_AVX512_TARGET)) void greyBrushPixels16(const GreyField& left, const GreyField& right,
    const StageBindings& b, int x0, int split, int y, int count)
{
    const FragmentSpan& s = *left.span;
    const FragmentSpan& r = *right.span;
    const float rowUl = s.rowBase(0, y), rowVl = s.rowBase(1, y), stepUl = s.planeX(0), stepVl = s.planeX(1);
    const float rowUr = Pair ? r.rowBase(0, y) : rowUl, rowVr = Pair ? r.rowBase(1, y) : rowVl;
    const float stepUr = Pair ? r.planeX(0) : stepUl, stepVr = Pair ? r.planeX(1) : stepVl;
    const int end = x0 + count;
    const int mid = Pair ? std::clamp(split, x0, end) : end; // left of mid: the left triangle's pixels
    const wide::Plan& plan = left.plan;
    const auto near = [&](float rowU, float rowV, float stepU, float stepV, int x) {
        const float fx = static_cast<float>(x) + 0.5f;
        const float u = rowU + stepU * fx, v = rowV + stepV * fx;
        return u > plan.lowU && u < plan.highU && v > plan.lowV && v < plan.highV;
    };
    const bool leftNear = mid == x0 || (near(rowUl, rowVl, stepUl, stepVl, x0) && near(rowUl, rowVl, stepUl, stepVl, mid - 1));
    const bool rightNear = end == mid || (near(rowUr, rowVr, stepUr, stepVr, mid) && near(rowUr, rowVr, stepUr, stepVr, end - 1));
    if (!leftNear || !rightNear) {
        greyBrushPixels8<Pair>(left, right, b, x0, split, y, count); // which takes far lanes one by one
        return;
    }
    const __m512 flat[4] = { _mm512_set1_ps(s.flat[0]), _mm512_set1_ps(s.flat[1]), _mm512_set1_ps(s.flat[2]),
        _mm512_set1_ps(s.flat[3]) };
    const GreyPlan& grey = left.grey;
    const int modif = static_cast<int>(s.flat[4]);
    const __m512i lanes = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    // x + 0.5 exactly, stepped by 16 (exact below 2^22).
    __m512 fx = _mm512_add_ps(_mm512_cvtepi32_ps(_mm512_add_epi32(_mm512_set1_epi32(x0), lanes)), _mm512_set1_ps(0.5f));
    for (int i = 0; i < count; i += 16, fx = _mm512_add_ps(fx, _mm512_set1_ps(16.0f))) {
        const int n = std::min(16, count - i), first = x0 + i;
        const __mmask16 valid = static_cast<__mmask16>((1u << n) - 1);
        const __m512 ul = _mm512_add_ps(_mm512_set1_ps(rowUl), _mm512_mul_ps(_mm512_set1_ps(stepUl), fx));
        const __m512 vl = _mm512_add_ps(_mm512_set1_ps(rowVl), _mm512_mul_ps(_mm512_set1_ps(stepVl), fx));
        __m512 u = ul, v = vl, weight = _mm512_set1_ps(left.grey.weight);
        if (Pair && first + n > mid) {
            const __m512 ur = _mm512_add_ps(_mm512_set1_ps(rowUr), _mm512_mul_ps(_mm512_set1_ps(stepUr), fx));
            const __m512 vr = _mm512_add_ps(_mm512_set1_ps(rowVr), _mm512_mul_ps(_mm512_set1_ps(stepVr), fx));
            const __mmask16 isLeft = static_cast<__mmask16>(first >= mid ? 0u : (1u << (mid - first)) - 1);
            u = _mm512_mask_blend_ps(isLeft, ur, ul);
            v = _mm512_mask_blend_ps(isLeft, vr, vl);
            weight = _mm512_mask_blend_ps(isLeft, _mm512_set1_ps(right.grey.weight), weight);
        }
        __m512 wx, wy;
        __mmask16 loadedLower, loadedHigher = 0;
        const __m512i lower = greyTaps16(grey.level[0], u, v, valid, wx, wy, loadedLower);
        __m512 t;
        if (grey.levelCount == 2) {
            __m512 hx, hy;
            const __m512i higher = greyTaps16(grey.level[1], u, v, valid, hx, hy, loadedHigher);
            if (!(loadedLower | loadedHigher)) continue;
            const __m512i any = _mm512_or_si512(lower, higher);
            if (!_mm512_mask_test_epi32_mask(valid, any, any)) continue; // a clear texel leaves the pixel as it is
            t = wide16::lerp(greyFilter16(lower, wx, wy), greyFilter16(higher, hx, hy), weight);
        } else {
            if (!loadedLower || !_mm512_mask_test_epi32_mask(valid, lower, lower)) continue;
            t = greyFilter16(lower, wx, wy);
        }
        const __m512 src[4] = { _mm512_mul_ps(flat[0], t), _mm512_mul_ps(flat[1], t), _mm512_mul_ps(flat[2], t),
            _mm512_mul_ps(flat[3], t) };
        uint8_t* pixel = s.pixel(first, y);
        const __m512i words = _mm512_maskz_loadu_epi32(valid, pixel);
        const __m512i blended = wide16::blendUnorm8(modif, wide16::unormWords(src, s.targetBGRA), words);
        _mm512_mask_storeu_epi32(pixel, valid, blended);
    }
}
#endif

// A row of a grey brush's pixels in the widest lanes there are.
template <bool Pair>
void greyBrushRow(bool lanes16, const GreyField& left, const GreyField& right, const StageBindings& b, int x0, int split,
    int y, int count)
{
#if RODOZIDI_LANES16
    if (lanes16) {
        greyBrushPixels16<Pair>(left, right, b, x0, split, y, count);
        return;
    }
#else
    (void)lanes16;
#endif
    greyBrushPixels8<Pair>(left, right, b, x0, split, y, count);
}

// The span's lookups for a grey brush; false when the eight lanes cannot
// take them (then brushSpan does).
bool greyField(const FragmentSpan& s, const Texture& texture, const SamplerState& sampler, const GreyQuads& quads,
    GreyField& out)
{
    const float lod = samplerNeedsLod(texture, sampler)
        ? levelOfDetail(texture, { s.ddx[0], s.ddx[1] }, { s.ddy[0], s.ddy[1] })
        : 0.0f;
    const SpanSampler lookup(&texture, &sampler, lod);
    out.span = &s;
    out.plan = wide::planOf(lookup);
    if (!out.plan.usable) return false;
    GreyPlan& grey = out.grey;
    grey.levelCount = out.plan.levelCount;
    grey.weight = out.plan.weight;
    for (int i = 0; i < out.plan.levelCount; ++i) {
        const GreyQuads::Level& q = quads.levels[static_cast<size_t>(lookup.levelIndex(i))];
        grey.level[i] = { q.words.data(), q.width - 1, q.height - 1, q.widthShift, out.plan.level[i].fwidth,
            out.plan.level[i].fheight, q.left, q.right, q.top, q.bottom };
    }
    return true;
}

// brushSpan8 with a grey brush's quads.
void greyBrushSpan8(const FragmentSpan& s, const StageBindings& b, const Texture& texture, const SamplerState& sampler,
    const GreyQuads& quads, bool lanes16)
{
    GreyField field;
    if (!greyField(s, texture, sampler, quads, field)) {
        brushSpan(s, b);
        return;
    }
    for (int i = 0; i < kRowsAhead; ++i) prefetchRow(s, i);
    for (int i = 0; i < s.rows; ++i) {
        prefetchRow(s, i + kRowsAhead);
        if (s.count[i] > 0) greyBrushRow<false>(lanes16, field, field, b, s.x0[i], 0, s.y0 + i, s.count[i]);
    }
}

// Whether two fields read the same levels, so that their lanes can share
// the lookups (each lane keeps its own weight).
bool sameLevels(const GreyField& a, const GreyField& b)
{
    if (a.grey.levelCount != b.grey.levelCount) return false;
    for (int i = 0; i < a.grey.levelCount; ++i)
        if (a.grey.level[i].words != b.grey.level[i].words) return false;
    return true;
}
#endif

// The brush over the triangles of a batch of stamps. A grey brush under
// repeat addressing takes the one-channel lookups.
class BrushStamps final : public StampShader {
public:
    BrushStamps(const StageBindings& b, bool lanes8)
        : m_bindings(b)
        , m_lanes8(lanes8)
    {
#if RODOZIDI_LANES8
        const Texture* texture = b.texture(0);
        const SamplerState* sampler = b.sampler(0);
        if (!lanes8 || !texture || !sampler) return;
        const SamplerDescriptor& d = sampler->descriptor();
        if (d.sAddressMode != SamplerAddressMode::Repeat || d.tAddressMode != SamplerAddressMode::Repeat) return;
        m_grey = texture->greyQuads();
        m_lanes16 = wide16::enabled();
#endif
    }

    void shadePair(const FragmentSpan& left, const FragmentSpan& right, const int* split) const override
    {
#if RODOZIDI_LANES8
        if (m_grey) {
            const Texture& texture = *m_bindings.texture(0);
            const SamplerState& sampler = *m_bindings.sampler(0);
            GreyField a, b;
            // A field depends on the span only through its gradients, which a
            // stamp's two triangles mostly share.
            const bool sameGradients = std::equal(left.ddx, left.ddx + 2, right.ddx) && std::equal(left.ddy, left.ddy + 2, right.ddy);
            bool fields = greyField(left, texture, sampler, *m_grey, a);
            if (fields && sameGradients) {
                b = a;
                b.span = &right;
            } else {
                fields = fields && greyField(right, texture, sampler, *m_grey, b);
            }
            if (fields && sameLevels(a, b)) {
                for (int i = 0; i < kRowsAhead; ++i) prefetchRow(left, i);
                for (int i = 0; i < left.rows; ++i) {
                    prefetchRow(left, i + kRowsAhead);
                    if (left.count[i] > 0)
                        greyBrushRow<true>(m_lanes16, a, b, m_bindings, left.x0[i], split[i], left.y0 + i, left.count[i]);
                }
                return;
            }
        }
#endif
        shadePairApart(*this, left, right, split);
    }

    void shade(const FragmentSpan& span) const override
    {
#if RODOZIDI_LANES8
        if (m_grey) {
            greyBrushSpan8(span, m_bindings, *m_bindings.texture(0), *m_bindings.sampler(0), *m_grey, m_lanes16);
            return;
        }
        if (m_lanes8) {
            brushSpan8(span, m_bindings);
            return;
        }
#endif
        brushSpan(span, m_bindings);
    }

private:
    const StageBindings& m_bindings;
    bool m_lanes8;
    bool m_lanes16 { false }; // for a grey brush
    std::shared_ptr<const GreyQuads> m_grey;
};

std::unique_ptr<StampShader> brushStamps(const StageBindings& b, bool lanes8)
{
    return std::make_unique<BrushStamps>(b, lanes8);
}

// Fills round to bytes as OpenGL ES clears do on llvmpipe (ties to even), so
// both engines fill a layer with the same bytes.
bool clearColour(const StageBindings& b, float4& out)
{
    const ColorUniforms u = b.fetch<ColorUniforms>(0);
    out = { kUnormToFloat[unorm8(u.color[0])], kUnormToFloat[unorm8(u.color[1])], kUnormToFloat[unorm8(u.color[2])],
        kUnormToFloat[unorm8(u.color[3])] };
    return true;
}

bool fragmentClear(const FragmentIn&, const StageBindings& b, float4& out) { return clearColour(b, out); }

bool fragmentTile(const FragmentIn& in, const StageBindings& b, float4& out)
{
    out = in.sample(b, 0, 0, 0);
    return true;
}

inline float4 over(float4 top, float4 below) { return top + below * (1.0f - top.w); }

bool fragmentCompose(const FragmentIn& in, const StageBindings& b, float4& out)
{
    float4 c = in.sample(b, 3, 0, 0);
    c = over(in.sample(b, 2, 0, 0), c);
    c = over(in.sample(b, 1, 0, 0), c);
    out = over(in.sample(b, 0, 0, 0), c);
    return true;
}

bool fragmentComposeTransp(const FragmentIn& in, const StageBindings& b, float4& out)
{
    float4 c = in.sample(b, 2, 0, 0);
    c = over(in.sample(b, 1, 0, 0), c);
    out = over(in.sample(b, 0, 0, 0), c);
    return true;
}

// Row forms of the two compositions: the same operations on the texels.
// layers: 4 (texture 3 at the bottom) or 3 (textures 2, 1, 0).
void composePixels(const AlignedRow& r, int layers, int from)
{
    for (int i = from; i < r.count; ++i) {
        const size_t o = static_cast<size_t>(i) * 4;
        int t = layers - 1;
        float4 c = loadUnormPixel(r.textures[t] + o, r.texturesBGRA[t]);
        while (t-- > 0) c = over(loadUnormPixel(r.textures[t] + o, r.texturesBGRA[t]), c);
        storeUnormPixel(r.destination + o, c, r.destinationBGRA);
    }
}

#if RODOZIDI_LANES8
// Eight pixels per step; returns how many pixels it did.
__attribute__((target("avx2,fma"))) int composePixels8(const AlignedRow& r, int layers)
{
    const __m256 one = _mm256_set1_ps(1.0f);
    const int bottom = layers - 1;
    int i = 0;
    for (; i + 8 <= r.count; i += 8) {
        const size_t o = static_cast<size_t>(i) * 4;
        // A clear texel above changes nothing: over(0, c) = 0 + c (1 - 0) = c.
        __m256i above[3];
        int drawn = 0;
        for (int t = 0; t < bottom; ++t) {
            above[t] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r.textures[t] + o));
            drawn |= _mm256_testz_si256(above[t], above[t]) ? 0 : 1 << t;
        }
        const __m256i below = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r.textures[bottom] + o));
        if (!drawn && r.texturesBGRA[bottom] == r.destinationBGRA) {
            // Bytes back to the same bytes: unormFromFloat undoes the lookup.
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(r.destination + o), below);
            continue;
        }
        __m256 c[4], top[4];
        wide::unpack(below, r.texturesBGRA[bottom], c);
        for (int t = bottom - 1; t >= 0; --t) {
            if (!(drawn & 1 << t)) continue;
            wide::unpack(above[t], r.texturesBGRA[t], top);
            const __m256 keep = _mm256_sub_ps(one, top[3]);
            for (int k = 0; k < 4; ++k) c[k] = _mm256_add_ps(top[k], _mm256_mul_ps(c[k], keep));
        }
        wide::store(r.destination + o, c, r.destinationBGRA, 8);
    }
    return i;
}
#endif

template <int Layers>
void composeRow(const AlignedRow& r) { composePixels(r, Layers, 0); }
#if RODOZIDI_LANES8
template <int Layers>
void composeRow8(const AlignedRow& r) { composePixels(r, Layers, composePixels8(r, Layers)); }
#endif

// A composition of textures 0 .. Layers - 1 with its row forms.
template <int Layers>
FragmentFunctionInfo composition(FragmentFunction function)
{
    FragmentFunctionInfo info { function };
    info.alignedRow = composeRow<Layers>;
#if RODOZIDI_LANES8
    info.alignedRow8 = composeRow8<Layers>;
#endif
    info.alignedTextures = (1u << Layers) - 1;
    return info;
}

} // namespace

void vertexQuad(uint32_t vid, const StageBindings& b, VertexOut& out)
{
    const QuadVertex v = b.fetch<QuadVertex>(0, vid);
    out.position = { v.position[0], v.position[1], v.position[2], v.position[3] };
    out.varyings[0] = v.texCoord[0];
    out.varyings[1] = v.texCoord[1];
}

void addLayerShaderFunctions(Library& library)
{
    library.addVertexFunction("vertex_brush", { vertexBrush, 2, 5, vertexBrushBatch });
    FragmentFunctionInfo brush { fragmentBrush };
    brush.span = brushSpan;
#if RODOZIDI_LANES8
    brush.span8 = brushSpan8;
#endif
    brush.stamps = brushStamps;
    library.addFragmentFunction("fragment_brush", brush);
    library.addVertexFunction("vertex_tile", { vertexQuad, 2, 0 });
    library.addFragmentFunction("fragment_clear", { fragmentClear, clearColour });
    FragmentFunctionInfo tile { fragmentTile };
    tile.copiesTexture = 0;
    tile.copyVarying = 0;
    library.addFragmentFunction("fragment_tile", tile);
    library.addFragmentFunction("fragment_compose", composition<4>(fragmentCompose));
    library.addFragmentFunction("fragment_compose_transp", composition<3>(fragmentComposeTransp));
}

void addDefaultShaderFunctions(Library& library)
{
    addLayerShaderFunctions(library);
    addViewShaderFunctions(library);
}

} // namespace rodozidi
