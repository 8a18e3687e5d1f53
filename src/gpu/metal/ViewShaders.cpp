// The layout, marker, solid, egg and disc functions of the shader library;
// ShaderLibrary.h states what each computes.
#include "gpu/HyperbolicDisc.h"
#include "gpu/metal/Lanes8.h"
#include "gpu/metal/Library.h"
#include "gpu/metal/MetalRecords.h"
#include "gpu/metal/ShaderLibrary.h"
#include "gpu/metal/Texture.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace rodozidi {

using namespace mtl;

namespace {

constexpr float kPi = 3.14159265f;
// Ball points with n.z below this (40 degrees past the rim) are hidden.
constexpr float kSphereHiddenZ = -0.64278761f;
// Fragments with n.z below this are not drawn.
constexpr float kSphereBehindZ = -0.25f;

// The weights add up to 1, so a grey keeps its value. LayoutSpanSetup::height and height8 repeat
// them with the same order of additions and have to change along with this.
inline float lum(float4 c) { return 0.299f * c.x + 0.587f * c.y + 0.114f * c.z; }
inline float4 swapRB(float4 c) { return { c.z, c.y, c.x, c.w }; }

// The margin above 1 keeps a ratio of 1 with a rounding error from counting as hexagonal.
inline bool hexagonal(uint32_t filter, float ff) { return ff > 1.0001f || filter == 6; }

// A lookup at a computed coordinate with the gradients of varyings (i, i + 1).
inline float4 sampleAt(const FragmentIn& in, const StageBindings& b, int texture, int sampler, float2 uv, int i)
{
    // Varyings i and i + 1 must be the u and v that uv was computed from, or the level of detail
    // will not fit the lookup.
    return sampleTexture(b.texture(texture), b.sampler(sampler), uv, { in.ddx[i], in.ddx[i + 1] },
        { in.ddy[i], in.ddy[i + 1] });
}

inline float2 wrapped(bool hex, float u, float v)
{
    hyp::wrapCoordinate(hex, u, v);
    return { u, v };
}

struct Vec3 {
    float x, y, z;
};
inline Vec3 normalized(Vec3 v)
{
    // A vector of length zero is returned as it is instead of being divided by zero.
    const float l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return l > 0 ? Vec3 { v.x / l, v.y / l, v.z / l } : v;
}

inline float pow12(float x)
{
    // Takes x to the 12th as x4 * x4 * x4. layoutPixels8 multiplies in the same grouping, so that
    // both round alike.
    const float x2 = x * x, x4 = x2 * x2;
    return x4 * x4 * x4;
}

// Relief lighting of c at t (fragment_layout1).
float4 relief(const FragmentIn& in, const StageBindings& b, const FilterUniforms& f, bool hex, float2 t, float4 c)
{
    const Texture* composite = b.texture(0);
    const SamplerState* sampler = b.sampler(0);
    // Without a composite or a sampler there are no heights to compare, and the colour stays
    // unlit.
    if (!composite || !sampler) return c;
    // One level of detail for the four neighbours: their gradients are t's.
    const float lod = levelOfDetail(*composite, { in.ddx[0], in.ddx[1] }, { in.ddy[0], in.ddy[1] });
    // The distance to the neighbours grows from 1/2048 of the texture at sensitivity 0 to 3/2048
    // at 1.
    const float e = (1.0f + 2.0f * f.embosssensivity) / 2048.0f;
    auto h = [&](float du, float dv) { return lum(sampleTextureLod(composite, sampler, wrapped(hex, t.x + du, t.y + dv), lod)); };
    // Slopes are differences of brightness across the point. Where the picture is even both are
    // zero, and N points straight up as (0, 0, 1).
    const float gx = h(e, 0) - h(-e, 0);
    const float gy = h(0, e) - h(0, -e);
    const float k = 2.0f + 14.0f * f.embossdepth;
    const Vec3 N = normalized({ -k * gx, -k * gy, 1.0f });
    // The z part is at least 0.25 before normalizing for any embosssource of zero or more, which
    // keeps the division by L.z below defined.
    const Vec3 L = normalized({ f.embossx, -f.embossy, 0.25f + 0.75f * f.embosssource });
    const float nl = N.x * L.x + N.y * L.y + N.z * L.z;
    // Dividing by L.z leaves even areas as they are: there N is (0, 0, 1), nl equals L.z and
    // diffuse is 1. The subtraction of pow12(L.z) does the same for the highlight, as shine on
    // even ground is pow12(2 L.z - L.z).
    const float diffuse = std::max(nl, 0.0f) / L.z;
    const float shine = pow12(std::max(2.0f * nl * N.z - L.z, 0.0f));
    const float specular = f.embossphong * std::max(shine - pow12(L.z), 0.0f);
    // Colours are multiplied by alpha already, so the highlight is scaled by c.w and the sum
    // capped at c.w. A fully transparent pixel stays black, and alpha itself does not change.
    for (float* ch : { &c.x, &c.y, &c.z })
        *ch = std::min(*ch * diffuse + specular * c.w, c.w);
    return c;
}

inline float4 paper(const FragmentIn& in, const StageBindings& b, float2 t, float4 c)
{
    // With no paper bound the colour passes through. Otherwise the paper multiplies the three
    // colours, and its own alpha is not used.
    if (!b.texture(1)) return c;
    const float4 p = swapRB(sampleAt(in, b, 1, 0, t, 0));
    return { c.x * p.x, c.y * p.y, c.z * p.z, c.w };
}

// --- tiles

void vertexLayout(uint32_t vid, const StageBindings& b, VertexOut& out)
{
    // Two varyings and three flat values are written, the counts given where vertex_layout is
    // registered. The filter number travels as a float and is cast back in layoutColour.
    const TileVertex v = b.fetch<TileVertex>(0, vid);
    out.position = { v.position[0], v.position[1], v.position[2], v.position[3] };
    out.varyings[0] = v.texCoord[0];
    out.varyings[1] = v.texCoord[1];
    out.flat[0] = static_cast<float>(v.filter);
    out.flat[1] = v.shift;
    out.flat[2] = v.ff;
}

float4 layoutColour(const FragmentIn& in, const StageBindings& b)
{
    // Relief comes before paper, so the paper is not part of the heights and is not lit. The span
    // forms keep this order.
    const FilterUniforms f = b.fetch<FilterUniforms>(0);
    const float2 t = in.varying2(0);
    float4 c = in.sample(b, 0, 0, 0);
    if (f.emboss) c = relief(in, b, f, hexagonal(static_cast<uint32_t>(in.flat[0]), in.flat[2]), t, c);
    return paper(in, b, t, c);
}

bool fragmentLayout(const FragmentIn& in, const StageBindings& b, float4& out)
{
    out = layoutColour(in, b);
    return true;
}

// A fragment function with red and blue exchanged in what it stores.
template <FragmentFunction Colour>
bool flipped(const FragmentIn& in, const StageBindings& b, float4& out)
{
    // A fragment that is not drawn returns before the swap, as out may not have been set.
    if (!Colour(in, b, out)) return false;
    out = swapRB(out);
    return true;
}

// The span form of fragment_layout1 (and its flip): the lookups are set up
// once per span, the arithmetic per pixel is layoutColour's.
struct LayoutSpanSetup {
    // C looks up the composite, P the paper. P stays as default-constructed when there is no paper
    // or no sampler, while the paper flag depends on the texture alone.
    SpanSampler C, P;
    bool emboss { false }, paper { false }, hex { false };
    // The parts of relief() that are the same for all pixels of a draw: neighbour distance, slope
    // factor, highlight strength and pow12(L.z).
    float e { 0 }, k { 0 }, phong { 0 }, lz12 { 0 };
    Vec3 L { 0, 0, 0 };
    // Texture coordinates at pixel x are rowU + stepU * (x + 0.5) and likewise for v. rowU and
    // rowV belong to one row, so setRow must run before the first colour() of each row.
    float rowU { 0 }, rowV { 0 }, stepU { 0 }, stepV { 0 };
    // Held by reference: the span has to outlive this object.
    const FragmentSpan& span;

    // The varyings' values at pixel centres of row y.
    void setRow(int y)
    {
        rowU = span.rowBase(0, y);
        rowV = span.rowBase(1, y);
    }

    LayoutSpanSetup(const FragmentSpan& s, const StageBindings& b)
        : span(s)
    {
        const FilterUniforms f = b.fetch<FilterUniforms>(0);
        const Texture* composite = b.texture(0);
        const SamplerState* sampler = b.sampler(0);
        const float2 ddx { s.ddx[0], s.ddx[1] }, ddy { s.ddy[0], s.ddy[1] };
        // One level of detail serves the centre and the relief neighbours.
        C = SpanSampler(composite, sampler, composite ? levelOfDetail(*composite, ddx, ddy) : 0.0f);
        // relief() returns the colour unlit without a composite or sampler. Folding that into the
        // flag saves the test at each pixel.
        emboss = f.emboss && composite && sampler;
        const Texture* paperTexture = b.texture(1);
        paper = paperTexture != nullptr;
        if (paperTexture && sampler)
            P = SpanSampler(paperTexture, sampler,
                samplerNeedsLod(*paperTexture, *sampler) ? levelOfDetail(*paperTexture, ddx, ddy) : 0.0f);
        hex = hexagonal(static_cast<uint32_t>(s.flat[0]), s.flat[2]);
        // From here to lz12 the formulas are those of relief() and have to stay equal to them, or
        // spans and single fragments would be lit differently.
        e = (1.0f + 2.0f * f.embosssensivity) / 2048.0f;
        k = 2.0f + 14.0f * f.embossdepth;
        phong = f.embossphong;
        L = normalized({ f.embossx, -f.embossy, 0.25f + 0.75f * f.embosssource });
        lz12 = pow12(L.z);
        stepU = s.planeX(0);
        stepV = s.planeX(1);
    }

    float height(float u, float v) const
    {
        if (hex) {
            hyp::wrapCoordinate(true, u, v);
        } else {
            // On the square lattice the wrap is the fractional part: -0.25 becomes 0.75.
            u -= std::floor(u);
            v -= std::floor(v);
        }
        // The weight of 0 keeps alpha out of the sum.
        const float4 m = (C.sample(u, v) * Lanes::of({ 0.299f, 0.587f, 0.114f, 0.0f })).toFloat4();
        return m.x + m.y + m.z; // lum(), term by term
    }

    float4 colour(int x) const
    {
        // The coordinate is worked out from x each time, not added up along the row, so rounding
        // errors do not build up and a pixel's value does not depend on where its span starts.
        const float fx = static_cast<float>(x) + 0.5f;
        const float tu = rowU + stepU * fx, tv = rowV + stepV * fx;
        float4 c = C.sample(tu, tv).toFloat4();
        if (emboss) {
            // Adding 0.0f repeats what relief() does with du and dv. It turns -0 into +0, so both
            // forms hand the same bits to the lookup.
            const float gx = height(tu + e, tv + 0.0f) - height(tu + -e, tv + 0.0f);
            const float gy = height(tu + 0.0f, tv + e) - height(tu + 0.0f, tv + -e);
            const Vec3 N = normalized({ -k * gx, -k * gy, 1.0f });
            const float nl = N.x * L.x + N.y * L.y + N.z * L.z;
            const float diffuse = std::max(nl, 0.0f) / L.z;
            const float shine = pow12(std::max(2.0f * nl * N.z - L.z, 0.0f));
            const float specular = phong * std::max(shine - lz12, 0.0f);
            c.x = std::min(c.x * diffuse + specular * c.w, c.w);
            c.y = std::min(c.y * diffuse + specular * c.w, c.w);
            c.z = std::min(c.z * diffuse + specular * c.w, c.w);
        }
        if (paper) {
            const float4 p = swapRB(P.sample(tu, tv).toFloat4());
            c = { c.x * p.x, c.y * p.y, c.z * p.z, c.w };
        }
        return c;
    }
};

// pixel must already point at x0, and setRow must have been called for its row. Flip is known at
// compile time, so the choice costs nothing per pixel.
template <bool Flip>
void layoutPixels(const LayoutSpanSetup& setup, int x0, int count, uint8_t* pixel, bool bgra)
{
    for (int i = 0; i < count; ++i, pixel += 4) {
        const float4 c = setup.colour(x0 + i);
        storeUnormPixel(pixel, Flip ? swapRB(c) : c, bgra);
    }
}

#if RODOZIDI_LANES8
// The hexagonal wrap of hyp::wrapCoordinate, lane by lane (h and delta as
// ShaderLibrary.h gives them; the fast path tests hold the two together).
RODOZIDI_AVX2 void wrapHex(__m256& u, __m256& v)
{
    // k is the number of lattice rows to step back, each shifting u by half a tile. For u = 0.2, v
    // = 1: (1 - 0.067) / 0.866 = 1.08, so k = 1, v becomes 0.134, and u becomes -0.3, then 0.7.
    // The half shift has to come before the fractional part is taken.
    const __m256 k = _mm256_floor_ps(_mm256_div_ps(_mm256_sub_ps(v, _mm256_set1_ps(0.0669873f)), _mm256_set1_ps(0.8660254f)));
    v = _mm256_sub_ps(v, _mm256_mul_ps(k, _mm256_set1_ps(0.8660254f)));
    u = _mm256_sub_ps(u, _mm256_mul_ps(_mm256_set1_ps(0.5f), k));
    u = _mm256_sub_ps(u, _mm256_floor_ps(u));
}

// u and v are copies, so the wrap does not reach the caller's lanes. Three channels are enough, as
// brightness leaves out alpha.
RODOZIDI_AVX2 __m256 height8(const wide::Plan& C, bool hex, __m256 u, __m256 v)
{
    if (hex) {
        wrapHex(u, v);
    } else {
        u = _mm256_sub_ps(u, _mm256_floor_ps(u));
        v = _mm256_sub_ps(v, _mm256_floor_ps(v));
    }
    __m256 c[3];
    wide::sample<3>(C, u, v, c);
    return _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(c[0], _mm256_set1_ps(0.299f)), _mm256_mul_ps(c[1], _mm256_set1_ps(0.587f))),
        _mm256_mul_ps(c[2], _mm256_set1_ps(0.114f)));
}

// std::max(a, b) and std::min(a, b) lane by lane, NaN cases included.
RODOZIDI_AVX2 __m256 maxOf(__m256 a, __m256 b) { return _mm256_max_ps(b, a); }
// The operands are exchanged because the instruction returns its second one when either is NaN,
// while std::min returns its first. With a = 1 and b = NaN both give 1, and with a = NaN and b = 1
// both give NaN.
RODOZIDI_AVX2 __m256 minOf(__m256 a, __m256 b) { return _mm256_min_ps(b, a); }

// Follows LayoutSpanSetup::colour step by step for eight pixels at once, so a change to one has to
// be made in the other. C must be usable and setRow must have been called for the row.
template <bool Flip>
__attribute__((target("avx2,fma"))) void layoutPixels8(const LayoutSpanSetup& setup, const wide::Plan& C,
    const wide::Plan& P, int x0, int count, uint8_t* pixels, bool bgra)
{
    const __m256 rowU = _mm256_set1_ps(setup.rowU), rowV = _mm256_set1_ps(setup.rowV);
    const __m256 stepU = _mm256_set1_ps(setup.stepU), stepV = _mm256_set1_ps(setup.stepV);
    const __m256 zero = _mm256_setzero_ps();
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    for (int i = 0; i < count; i += 8) {
        // A count of 20 gives blocks of 8, 8 and 4, and in the last one the lanes stand for pixels
        // 0, 1, 2, 3, 3, 3, 3, 3. Repeating a real pixel means that padding lanes look up no place
        // outside the span.
        const int n = std::min(8, count - i);
        uint8_t* out = pixels + static_cast<size_t>(i) * 4;
        // Lanes past the span repeat its last pixel and are not stored.
        const __m256i x = _mm256_add_epi32(_mm256_set1_epi32(x0 + i), _mm256_min_epi32(lanes, _mm256_set1_epi32(n - 1)));
        const __m256 fx = _mm256_add_ps(_mm256_cvtepi32_ps(x), _mm256_set1_ps(0.5f));
        const __m256 tu = _mm256_add_ps(rowU, _mm256_mul_ps(stepU, fx));
        const __m256 tv = _mm256_add_ps(rowV, _mm256_mul_ps(stepV, fx));
        // When near turns a block down, all of its pixels go through the scalar code; the next
        // block is tried afresh.
        if (!wide::near(C, tu, tv)) {
            layoutPixels<Flip>(setup, x0 + i, n, out, bgra);
            continue;
        }
        __m256 c[4];
        wide::sample<4>(C, tu, tv, c);
        if (setup.emboss) {
            const __m256 e = _mm256_set1_ps(setup.e), minusE = _mm256_set1_ps(-setup.e);
            const __m256 gx = _mm256_sub_ps(height8(C, setup.hex, _mm256_add_ps(tu, e), _mm256_add_ps(tv, zero)),
                height8(C, setup.hex, _mm256_add_ps(tu, minusE), _mm256_add_ps(tv, zero)));
            const __m256 gy = _mm256_sub_ps(height8(C, setup.hex, _mm256_add_ps(tu, zero), _mm256_add_ps(tv, e)),
                height8(C, setup.hex, _mm256_add_ps(tu, zero), _mm256_add_ps(tv, minusE)));
            // N = normalized(-k gx, -k gy, 1)
            const __m256 minusK = _mm256_set1_ps(-setup.k), one = _mm256_set1_ps(1.0f);
            __m256 nx = _mm256_mul_ps(minusK, gx), ny = _mm256_mul_ps(minusK, gy), nz = one;
            const __m256 l = _mm256_sqrt_ps(
                _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(nx, nx), _mm256_mul_ps(ny, ny)), _mm256_mul_ps(nz, nz)));
            // The division runs in all lanes, and the blend keeps the undivided value where the
            // length is not above zero. That is the case normalized() returns unchanged.
            const __m256 positive = _mm256_cmp_ps(l, zero, _CMP_GT_OQ);
            nx = _mm256_blendv_ps(nx, _mm256_div_ps(nx, l), positive);
            ny = _mm256_blendv_ps(ny, _mm256_div_ps(ny, l), positive);
            nz = _mm256_blendv_ps(nz, _mm256_div_ps(nz, l), positive);
            const __m256 Lx = _mm256_set1_ps(setup.L.x), Ly = _mm256_set1_ps(setup.L.y), Lz = _mm256_set1_ps(setup.L.z);
            const __m256 nl = _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(nx, Lx), _mm256_mul_ps(ny, Ly)), _mm256_mul_ps(nz, Lz));
            const __m256 diffuse = _mm256_div_ps(maxOf(nl, zero), Lz);
            const __m256 base = maxOf(_mm256_sub_ps(_mm256_mul_ps(_mm256_mul_ps(_mm256_set1_ps(2.0f), nl), nz), Lz), zero);
            const __m256 x2 = _mm256_mul_ps(base, base), x4 = _mm256_mul_ps(x2, x2);
            const __m256 shine = _mm256_mul_ps(_mm256_mul_ps(x4, x4), x4);
            const __m256 specular = _mm256_mul_ps(_mm256_set1_ps(setup.phong), maxOf(_mm256_sub_ps(shine, _mm256_set1_ps(setup.lz12)), zero));
            // c[3] is not touched by the loop below, so one product serves all three colours.
            const __m256 lit = _mm256_mul_ps(specular, c[3]);
            for (int ch = 0; ch < 3; ++ch) c[ch] = minOf(_mm256_add_ps(_mm256_mul_ps(c[ch], diffuse), lit), c[3]);
        }
        if (setup.paper) {
            __m256 p[3];
            // The paper has three ways: lanes where the plan allows it, zeros when the plan has no
            // levels, and otherwise one lookup per lane through setup.P. An unsuitable paper thus
            // does not push the composite off the fast path.
            if (P.usable && wide::near(P, tu, tv)) {
                wide::sample<3>(P, tu, tv, p);
            } else if (P.levelCount == 0) {
                p[0] = p[1] = p[2] = zero;
            } else {
                alignas(32) float u8[8], v8[8], r8[8], g8[8], b8[8];
                _mm256_store_ps(u8, tu);
                _mm256_store_ps(v8, tv);
                for (int j = 0; j < 8; ++j) {
                    const float4 q = setup.P.sample(u8[j], v8[j]).toFloat4();
                    r8[j] = q.x;
                    g8[j] = q.y;
                    b8[j] = q.z;
                }
                p[0] = _mm256_load_ps(r8);
                p[1] = _mm256_load_ps(g8);
                p[2] = _mm256_load_ps(b8);
            }
            // The paper's image colour: its red is the lookup's blue.
            c[0] = _mm256_mul_ps(c[0], p[2]);
            c[1] = _mm256_mul_ps(c[1], p[1]);
            c[2] = _mm256_mul_ps(c[2], p[0]);
        }
        // Comes after the paper, as in flipped(), where the swap is applied to the finished
        // colour.
        if (Flip) {
            const __m256 red = c[0];
            c[0] = c[2];
            c[2] = red;
        }
        wide::store(out, c, bgra, n);
    }
}
#endif

// x0 and count are indexed from the span's first row, not by target y. A row with a count of zero
// or less has no pixels and is passed over.
template <bool Flip>
void layoutRows(LayoutSpanSetup& setup, const FragmentSpan& s)
{
    for (int i = 0; i < s.rows; ++i) {
        if (s.count[i] <= 0) continue;
        setup.setRow(s.y0 + i);
        layoutPixels<Flip>(setup, s.x0[i], s.count[i], s.pixel(s.x0[i], s.y0 + i), s.targetBGRA);
    }
}

template <bool Flip>
void layoutSpan(const FragmentSpan& s, const StageBindings& b)
{
    LayoutSpanSetup setup(s, b);
    layoutRows<Flip>(setup, s);
}

#if RODOZIDI_LANES8
// A composite the lanes cannot look up (nearest filtering, none bound) goes
// the one-pixel way for the whole span.
template <bool Flip>
void layoutSpan8(const FragmentSpan& s, const StageBindings& b)
{
    LayoutSpanSetup setup(s, b);
    const wide::Plan C = wide::planOf(setup.C);
    if (!C.usable) {
        layoutRows<Flip>(setup, s);
        return;
    }
    // P need not be usable, unlike C: layoutPixels8 copes with a paper it cannot look up in lanes.
    const wide::Plan P = wide::planOf(setup.P);
    for (int i = 0; i < s.rows; ++i) {
        if (s.count[i] <= 0) continue;
        setup.setRow(s.y0 + i);
        layoutPixels8<Flip>(setup, C, P, s.x0[i], s.count[i], s.pixel(s.x0[i], s.y0 + i), s.targetBGRA);
    }
}
#endif

// fragment_layout1 (or its flip) with its span forms.
template <bool Flip>
FragmentFunctionInfo layoutFunction()
{
    // The one-fragment form and the span forms take the same Flip, so that red and blue do not
    // depend on which of them draws a pixel.
    FragmentFunctionInfo info { Flip ? flipped<fragmentLayout> : fragmentLayout };
    info.span = layoutSpan<Flip>;
#if RODOZIDI_LANES8
    info.span8 = layoutSpan8<Flip>;
#endif
    return info;
}

// --- markers

inline float coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

// Both colours must be multiplied by their alpha already. A top alpha of 0.25 over an opaque
// colour gives 0.25 + 1 * 0.75 = 1.
inline float4 over(float4 top, float4 below) { return top + below * (1.0f - top.w); }

bool fragmentMarker(const FragmentIn& in, const StageBindings& b, float4& out)
{
    const MarkerParams m = b.fetch<MarkerParams>(0);
    // The quad's 0 to 1 range becomes -153.6 to 153.6 in x and -115.2 to 115.2 in y, a 4:3 area
    // with the marker at its centre.
    const float px = (2.0f * in.varyings[0] - 1.0f) * 153.6f;
    const float py = (2.0f * in.varyings[1] - 1.0f) * 115.2f;
    const float rho = std::sqrt(px * px + py * py);
    // py is negated, so angles are measured with y turned over.
    const float theta = std::atan2(-py, px) - m.ang;
    const float R = 22.0f * m.rad;
    const int n = static_cast<int>(m.n);

    float body;
    if (n >= 3) {
        // A regular polygon with corners at distance R. The angle is folded into one sector
        // centred on an edge's normal, so a single edge stands for all. For n = 4 and R = 22 the
        // edge lies at 22 * cos(45 degrees) = 15.56, and a corner at rho = 22 gives exactly 0.
        const float sector = 2.0f * kPi / static_cast<float>(n);
        float phi = std::fmod(theta + kPi / static_cast<float>(n), sector);
        // fmod keeps the sign of its first operand, so negative angles have to be lifted into the
        // sector.
        if (phi < 0) phi += sector;
        phi -= kPi / static_cast<float>(n);
        body = rho * std::cos(phi) - R * std::cos(kPi / static_cast<float>(n));
    } else if (n == 2) {
        // An ellipse with half axes R and 0.4 R. The value is a true distance along the short axis
        // only: one unit outside gives 1 there, but 0.4 on the long axis, so the edge is softer at
        // the tips.
        const float x = rho * std::cos(theta), y = rho * std::sin(theta);
        const float ex = x / R, ey = y / (0.4f * R);
        body = (std::sqrt(ex * ex + ey * ey) - 1.0f) * 0.4f * R;
    } else {
        body = rho - 14.0f * m.rad;
    }
    const float aBody = coverage(body);
    // White inside, with a dark rim over the outermost 2 units. The value outside the shape does
    // not matter, as aBody is 0 there.
    const float grey = body < -2.0f ? 1.0f : 0.1f;
    float4 g { grey * aBody, grey * aBody, grey * aBody, aBody };

    if (n >= 1 && (m.mir == 1 || m.mir == 3) && rho <= 60.0f * m.rad) {
        // n lines pass through the centre, pi / n apart, and rho * sin(angle between) is the
        // distance to one of them. The nearest counts, and taking off 1 makes it two units wide.
        float l = 1e9f;
        for (int k = 0; k < n; ++k)
            l = std::min(l, std::fabs(rho * std::sin(theta - kPi * static_cast<float>(k) / static_cast<float>(n))));
        l -= 1.0f;
        float aLine = coverage(l);
        // Dashes of 6 units with gaps of 6, measured from the centre: rho = 13 is drawn, rho = 19
        // is not.
        if (m.mir == 3 && std::fmod(rho, 12.0f) >= 6.0f) aLine = 0;
        const float4 line { 0.2f * aLine, 0.45f * aLine, 1.0f * aLine, aLine };
        // The body lies on top, so the lines show only where it is not opaque.
        g = over(g, line);
    }
    // All four channels are scaled, since the colours carry alpha as a factor.
    if (m.faint) g = g * 0.35f;
    if (g.w <= 0.0f) return false;
    out = over(g, in.destination);
    return true;
}

// --- solid and egg

struct Ball {
    float dx, dy; // where the point is drawn, in ball radii (see ballPoint)
    float scale, shiftx, shifty;
    bool hidden;
};

// The ball point of a mesh vertex. The near half is drawn as seen, at its
// orthographic (n.x, n.y). The far half is unfolded outwards, radius 1 + (the
// angle past the rim) / 2, so no far triangle lies over a near one: a
// triangle across the rim reaches past the outline, and the fragment
// function cuts the picture at radius 1, a circle to the pixel whatever the
// mesh. Points more than 40 degrees past the rim are hidden: every triangle
// that holds one lies wholly outside the outline (no mesh edge spans 30
// degrees), and the ones around the far pole would otherwise cover the ball.
Ball ballPoint(uint32_t vid, const StageBindings& b, VertexOut& out)
{
    const SphereVertex v = b.fetch<SphereVertex>(0, vid);
    const SphereUniforms u = b.fetch<SphereUniforms>(1);
    // The mesh's y is turned over before the rotation.
    const float qx = v.position[0], qy = -v.position[1], qz = v.position[2];
    // Each column is used in a dot product with the point, so the matrix is applied as its
    // transpose.
    const float Px = u.column0[0] * qx + u.column0[1] * qy + u.column0[2] * qz;
    const float Py = u.column1[0] * qx + u.column1[1] * qy + u.column1[2] * qz;
    const float Pz = u.column2[0] * qx + u.column2[1] * qy + u.column2[2] * qz;
    const float len = std::sqrt(Px * Px + Py * Py + Pz * Pz);
    // A vertex at the origin gives a zero normal instead of a division by zero.
    const float inv = len > 0 ? 1.0f / len : 0.0f;
    const float nx = Px * inv, ny = Py * inv, nz = Pz * inv;
    Ball ball { nx, ny, u.scale, u.shiftx, u.shifty, nz < kSphereHiddenZ };
    if (nz < 0.0f) {
        const float rho = std::sqrt(nx * nx + ny * ny);
        // The rim, nz = 0, has radius 1, so both halves meet there. nz = -0.5 is 30 degrees past
        // it, or 0.5236 rad, and gives 1.26. The min guards against rounding beyond 1, where asin
        // is not a number.
        const float radius = 1.0f + 0.5f * std::asin(std::min(-nz, 1.0f));
        // The far pole has no direction of its own, so it is placed on the x axis.
        ball.dx = rho > 0 ? nx * radius / rho : radius;
        ball.dy = rho > 0 ? ny * radius / rho : 0.0f;
    }
    // sphereColour reads these slots: texture coordinate, nz for shading, and the drawn place for
    // the cut at radius 1. The place is that on the ball even when an egg is drawn, so the same
    // cut fits the egg.
    out.varyings[0] = v.texCoord[0];
    out.varyings[1] = v.texCoord[1];
    out.varyings[2] = nz;
    out.varyings[3] = ball.dx;
    out.varyings[4] = ball.dy;
    return ball;
}

// A hidden point leaves its triangles out (the rasterizer drops triangles
// with a corner that is not a number).
void hide(VertexOut& out)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    out.position = { nan, nan, 0, 1 };
}

void vertexSphere(uint32_t vid, const StageBindings& b, VertexOut& out)
{
    const Ball p = ballPoint(vid, b, out);
    // x from -1 to 1 lands on -1 to 0.5, the left three quarters of the target.
    out.position = { 0.75f * (p.scale * p.dx + p.shiftx) - 0.25f, p.scale * p.dy + p.shifty, 0, 1 };
    // Has to come last, as it overwrites the position.
    if (p.hidden) hide(out);
}

// Where the egg shows a ball point, in ball radii, x right and y down.
void eggPoint(const Ball& p, float& ex, float& ey)
{
    // dy of -1, 0 and 1 gives ey of 1.2, 0.2 and -1.2. The ends are even, but the ball's middle is
    // moved off centre, which makes one end blunter than the other.
    ex = 0.95f * p.dx;
    const float s = 3.0f + p.dy;
    ey = 2.0f - s * s / 5.0f;
}

void vertexSphereEgg(uint32_t vid, const StageBindings& b, VertexOut& out)
{
    const Ball p = ballPoint(vid, b, out);
    float ex, ey;
    eggPoint(p, ex, ey);
    // eggPoint counts y downwards, hence the minus sign.
    out.position = { 0.75f * (p.scale * ex + p.shiftx) - 0.25f, -p.scale * ey + p.shifty, 0, 1 };
    if (p.hidden) hide(out);
}

void vertexSphereEggRot(uint32_t vid, const StageBindings& b, VertexOut& out)
{
    const Ball p = ballPoint(vid, b, out);
    float ex, ey;
    eggPoint(p, ex, ey);
    // ex and ey change places, which lays the egg on its side. The left three quarters of the
    // target still go with x.
    out.position = { 0.75f * (p.scale * ey + p.shiftx) - 0.25f, p.scale * ex + p.shifty, 0, 1 };
    if (p.hidden) hide(out);
}

bool sphereColour(const FragmentIn& in, const StageBindings& b, float4& out)
{
    // Outside the outline: the unfolded far half. A point well behind the rim
    // never shows either (the chord of a large far face could reach inside).
    if (in.varyings[3] * in.varyings[3] + in.varyings[4] * in.varyings[4] > 1.0f) return false;
    if (in.varyings[2] < kSphereBehindZ) return false;
    const FilterUniforms f = b.fetch<FilterUniforms>(0);
    // v is turned over here, and the gradients below have to follow it.
    float2 t { in.varyings[0], 1.0f - in.varyings[1] };
    if (f.ff > 1.0001f) t = wrapped(true, t.x, t.y);
    // The texture coordinate turns over: its gradients are those of (u, -v).
    const float2 ddx { in.ddx[0], -in.ddx[1] }, ddy { in.ddy[0], -in.ddy[1] };
    float4 c = sampleTexture(b.texture(0), b.sampler(0), t, ddx, ddy);
    if (const Texture* paperTexture = b.texture(1)) {
        const float4 p = swapRB(sampleTexture(paperTexture, b.sampler(0), t, ddx, ddy));
        c = { c.x * p.x, c.y * p.y, c.z * p.z, c.w };
    }
    // Brightness runs from 1 where the surface faces the viewer to 0.55 at the rim, and stays
    // there for the part behind it. Alpha is not shaded.
    const float shade = 0.55f + 0.45f * std::max(in.varyings[2], 0.0f);
    out = { c.x * shade, c.y * shade, c.z * shade, c.w };
    return true;
}


bool fragmentCorona(const FragmentIn& in, const StageBindings& b, float4& out)
{
    const SphereUniforms u = b.fetch<SphereUniforms>(0);
    const float bx = 2.0f * in.varyings[0] - 1.0f - u.shiftx;
    const float by = 2.0f * in.varyings[1] - 1.0f - u.shifty;
    // Distance from the ball's centre in ball radii. A scale of zero or less counts as far away,
    // which leaves the plain background of 0.05.
    const float r = u.scale > 0 ? std::sqrt(bx * bx + by * by) / u.scale : 1e9f;
    // 0.5 up to the outline, then fading: at r = 1.25 it is 0.05 + 0.45 * exp(-2) = 0.11.
    const float g = 0.05f + 0.45f * std::exp(-8.0f * std::max(r - 1.0f, 0.0f));
    out = { g, g, g, 1 };
    return true;
}

bool eggBackdrop(const StageBindings& b, float4& out)
{
    // The result depends on the bindings alone and is therefore the same for all fragments of a
    // draw. The colour is multiplied by its alpha here.
    const ColorUniforms c = b.fetch<ColorUniforms>(1);
    const float w = c.color[3];
    out = { c.color[0] * w, c.color[1] * w, c.color[2] * w, w };
    return true;
}

bool fragmentCoronaEgg(const FragmentIn&, const StageBindings& b, float4& out) { return eggBackdrop(b, out); }

// --- hyperbolic disc

const hyp::Triangle& triangleFor(int p, int q, int r)
{
    // One triangle is kept per thread, so threads need no lock. The returned reference shows other
    // values once the same thread asks for other orders. Orders without a valid triangle are
    // worked out again on each call.
    thread_local hyp::Triangle cached;
    if (cached.p != p || cached.q != q || cached.r != r || !cached.valid()) cached = hyp::Triangle::make(p, q, r);
    return cached;
}

bool discColour(const FragmentIn& in, const StageBindings& b, float4& out)
{
    const HypUniforms u = b.fetch<HypUniforms>(0);
    if (!(u.scale != 0.0f)) return false;
    const float zx = (2.0f * in.varyings[0] - 1.0f - u.shiftx) / u.scale;
    const float zy = (2.0f * in.varyings[1] - 1.0f - u.shifty) / u.scale;
    // Written as a negation so that a NaN from the division is refused too. The rim itself is not
    // drawn.
    if (!(zx * zx + zy * zy < 1.0f)) return false;
    const Texture* mask = b.texture(1);
    if (!mask) return false;
    // The three orders of the triangle are stored as the colour bytes of the mask's first texel.
    const float4 orders = mask->readTexel(0, 0, 0);
    // The image's R, G, B bytes come back as blue, green, red.
    const int p = static_cast<int>(std::lround(orders.z * 255.0f));
    const int q = static_cast<int>(std::lround(orders.y * 255.0f));
    const int r = static_cast<int>(std::lround(orders.x * 255.0f));
    const hyp::Triangle& tri = triangleFor(p, q, r);
    if (!tri.valid()) return false;
    float wx, wy;
    hyp::inverseMap(u.map[0], u.map[1], u.map[2], u.map[3], zx, zy, wx, wy);
    const hyp::PatternPoint e = hyp::patternPoint(tri, u.family, wx, wy);
    // Families 2 and 3 repeat on the hexagonal lattice, the others on the square one.
    const float2 t = wrapped(u.family == 2 || u.family == 3, e.u, e.v);
    // Gradients of zero ask for no minification, so the folds of the pattern, where the coordinate
    // jumps, do not disturb the level of detail.
    out = sampleTexture(b.texture(0), b.sampler(0), t, { 0, 0 }, { 0, 0 });
    return true;
}

} // namespace

void addViewShaderFunctions(Library& library)
{
    // The numbers are how many varyings and flat values the function writes: two and three in
    // vertexLayout, five and none in the sphere functions below. They have to follow any change
    // there.
    library.addVertexFunction("vertex_layout", { vertexLayout, 2, 3 });
    library.addFragmentFunction("fragment_layout1", layoutFunction<false>());
    library.addFragmentFunction("fragment_layout1flip", layoutFunction<true>());
    library.addVertexFunction("vertex_marker", { vertexQuad, 2, 0 });
    library.addFragmentFunction("fragment_marker", { fragmentMarker });
    library.addVertexFunction("vertex_sphere", { vertexSphere, 5, 0 });
    library.addVertexFunction("vertex_sphere_egg", { vertexSphereEgg, 5, 0 });
    library.addVertexFunction("vertex_sphere_egg_rot", { vertexSphereEggRot, 5, 0 });
    library.addFragmentFunction("fragment_sphere", { sphereColour });
    library.addFragmentFunction("fragment_sphere_flip", { flipped<sphereColour> });
    library.addFragmentFunction("fragment_corona", { fragmentCorona });
    // eggBackdrop is registered beside the per-fragment form that calls it, so both give the same
    // colour.
    library.addFragmentFunction("fragment_corona_egg", { fragmentCoronaEgg, eggBackdrop });
    library.addFragmentFunction("fragment_corona_egg_rot", { fragmentCoronaEgg, eggBackdrop });
    library.addFragmentFunction("fragment_hyperbolic", { discColour });
    library.addFragmentFunction("fragment_hyperbolic_flip", { flipped<discColour> });
}

} // namespace rodozidi
