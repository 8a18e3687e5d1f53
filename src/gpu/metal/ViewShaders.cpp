// The layout, marker, solid, egg and disc functions of the shader library;
// ShaderLibrary.h states what each computes.
#include "gpu/HyperbolicDisc.h"
#include "gpu/metal/Library.h"
#include "gpu/metal/MetalRecords.h"
#include "gpu/metal/ShaderLibrary.h"
#include "gpu/metal/SpanSampler.h"
#include "gpu/metal/Texture.h"

#include <algorithm>
#include <cmath>

namespace rodozidi {

using namespace mtl;

namespace {

constexpr float kPi = 3.14159265f;

inline float lum(float4 c) { return 0.299f * c.x + 0.587f * c.y + 0.114f * c.z; }
inline float4 swapRB(float4 c) { return { c.z, c.y, c.x, c.w }; }

inline bool hexagonal(uint32_t filter, float ff) { return ff > 1.0001f || filter == 6; }

// A lookup at a computed coordinate with the gradients of varyings (i, i + 1).
inline float4 sampleAt(const FragmentIn& in, const StageBindings& b, int texture, int sampler, float2 uv, int i)
{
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
    const float l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return l > 0 ? Vec3 { v.x / l, v.y / l, v.z / l } : v;
}

inline float pow12(float x)
{
    const float x2 = x * x, x4 = x2 * x2;
    return x4 * x4 * x4;
}

// Relief lighting of c at t (fragment_layout1).
float4 relief(const FragmentIn& in, const StageBindings& b, const FilterUniforms& f, bool hex, float2 t, float4 c)
{
    const Texture* composite = b.texture(0);
    const SamplerState* sampler = b.sampler(0);
    if (!composite || !sampler) return c;
    // One level of detail for the four neighbours: their gradients are t's.
    const float lod = levelOfDetail(*composite, { in.ddx[0], in.ddx[1] }, { in.ddy[0], in.ddy[1] });
    const float e = (1.0f + 2.0f * f.embosssensivity) / 2048.0f;
    auto h = [&](float du, float dv) { return lum(sampleTextureLod(composite, sampler, wrapped(hex, t.x + du, t.y + dv), lod)); };
    const float gx = h(e, 0) - h(-e, 0);
    const float gy = h(0, e) - h(0, -e);
    const float k = 2.0f + 14.0f * f.embossdepth;
    const Vec3 N = normalized({ -k * gx, -k * gy, 1.0f });
    const Vec3 L = normalized({ f.embossx, -f.embossy, 0.25f + 0.75f * f.embosssource });
    const float nl = N.x * L.x + N.y * L.y + N.z * L.z;
    const float diffuse = std::max(nl, 0.0f) / L.z;
    const float shine = pow12(std::max(2.0f * nl * N.z - L.z, 0.0f));
    const float spec = f.embossphong * std::max(shine - pow12(L.z), 0.0f);
    for (float* ch : { &c.x, &c.y, &c.z })
        *ch = std::min(*ch * diffuse + spec * c.w, c.w);
    return c;
}

inline float4 paper(const FragmentIn& in, const StageBindings& b, float2 t, float4 c)
{
    if (!b.texture(1)) return c;
    const float4 p = swapRB(sampleAt(in, b, 1, 0, t, 0));
    return { c.x * p.x, c.y * p.y, c.z * p.z, c.w };
}

// --- tiles

void vertexLayout(uint32_t vid, const StageBindings& b, VertexOut& out)
{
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

bool fragmentLayoutFlip(const FragmentIn& in, const StageBindings& b, float4& out)
{
    out = swapRB(layoutColour(in, b));
    return true;
}

// The span form of fragment_layout1 (and its flip): the lookups are set up
// once per span, the arithmetic per pixel is layoutColour's.
template <bool Flip>
void layoutSpan(const FragmentSpan& s, const StageBindings& b)
{
    const FilterUniforms f = b.fetch<FilterUniforms>(0);
    const Texture* composite = b.texture(0);
    const SamplerState* sampler = b.sampler(0);
    const float2 ddx { s.ddx[0], s.ddx[1] }, ddy { s.ddy[0], s.ddy[1] };
    // One level of detail serves the centre and the relief neighbours.
    const SpanSampler C(composite, sampler, composite ? levelOfDetail(*composite, ddx, ddy) : 0.0f);
    const bool emboss = f.emboss && composite && sampler;
    const Texture* paperTexture = b.texture(1);
    SpanSampler P;
    if (paperTexture && sampler)
        P = SpanSampler(paperTexture, sampler, samplerNeedsLod(*paperTexture, *sampler) ? levelOfDetail(*paperTexture, ddx, ddy) : 0.0f);

    const bool hex = hexagonal(static_cast<uint32_t>(s.flat[0]), s.flat[2]);
    const float e = (1.0f + 2.0f * f.embosssensivity) / 2048.0f;
    const float k = 2.0f + 14.0f * f.embossdepth;
    const Vec3 L = normalized({ f.embossx, -f.embossy, 0.25f + 0.75f * f.embosssource });
    const float lz12 = pow12(L.z);
    const Lanes weights { Lanes::of({ 0.299f, 0.587f, 0.114f, 0.0f }) };
    auto h = [&](float u, float v) {
        if (hex) {
            hyp::wrapCoordinate(true, u, v);
        } else {
            u -= std::floor(u);
            v -= std::floor(v);
        }
        const float4 m = (C.sample(u, v) * weights).toFloat4();
        return m.x + m.y + m.z; // lum(), term by term
    };

    const float rowU = s.rowBase(0), rowV = s.rowBase(1), stepU = s.planeX(0), stepV = s.planeX(1);
    uint8_t* pixel = s.destination;
    for (int i = 0; i < s.count; ++i, pixel += 4) {
        const float fx = static_cast<float>(s.x0 + i) + 0.5f;
        const float tu = rowU + stepU * fx, tv = rowV + stepV * fx;
        float4 c = C.sample(tu, tv).toFloat4();
        if (emboss) {
            const float gx = h(tu + e, tv + 0.0f) - h(tu + -e, tv + 0.0f);
            const float gy = h(tu + 0.0f, tv + e) - h(tu + 0.0f, tv + -e);
            const Vec3 N = normalized({ -k * gx, -k * gy, 1.0f });
            const float nl = N.x * L.x + N.y * L.y + N.z * L.z;
            const float diffuse = std::max(nl, 0.0f) / L.z;
            const float shine = pow12(std::max(2.0f * nl * N.z - L.z, 0.0f));
            const float spec = f.embossphong * std::max(shine - lz12, 0.0f);
            c.x = std::min(c.x * diffuse + spec * c.w, c.w);
            c.y = std::min(c.y * diffuse + spec * c.w, c.w);
            c.z = std::min(c.z * diffuse + spec * c.w, c.w);
        }
        if (paperTexture) {
            const float4 p = swapRB(P.sample(tu, tv).toFloat4());
            c = { c.x * p.x, c.y * p.y, c.z * p.z, c.w };
        }
        storeUnormPixel(pixel, Flip ? swapRB(c) : c, s.destinationBGRA);
    }
}

// --- markers

void vertexMarker(uint32_t vid, const StageBindings& b, VertexOut& out)
{
    const QuadVertex v = b.fetch<QuadVertex>(0, vid);
    out.position = { v.position[0], v.position[1], v.position[2], v.position[3] };
    out.varyings[0] = v.texCoord[0];
    out.varyings[1] = v.texCoord[1];
}

inline float coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

inline float4 over(float4 top, float4 below) { return top + below * (1.0f - top.w); }

bool fragmentMarker(const FragmentIn& in, const StageBindings& b, float4& out)
{
    const MarkerParams m = b.fetch<MarkerParams>(0);
    const float px = (2.0f * in.varyings[0] - 1.0f) * 153.6f;
    const float py = (2.0f * in.varyings[1] - 1.0f) * 115.2f;
    const float rho = std::sqrt(px * px + py * py);
    const float theta = std::atan2(-py, px) - m.ang;
    const float R = 22.0f * m.rad;
    const int n = static_cast<int>(m.n);

    float body;
    if (n >= 3) {
        const float sector = 2.0f * kPi / static_cast<float>(n);
        float phi = std::fmod(theta + kPi / static_cast<float>(n), sector);
        if (phi < 0) phi += sector;
        phi -= kPi / static_cast<float>(n);
        body = rho * std::cos(phi) - R * std::cos(kPi / static_cast<float>(n));
    } else if (n == 2) {
        const float x = rho * std::cos(theta), y = rho * std::sin(theta);
        const float ex = x / R, ey = y / (0.4f * R);
        body = (std::sqrt(ex * ex + ey * ey) - 1.0f) * 0.4f * R;
    } else {
        body = rho - 14.0f * m.rad;
    }
    const float aBody = coverage(body);
    const float grey = body < -2.0f ? 1.0f : 0.1f;
    float4 g { grey * aBody, grey * aBody, grey * aBody, aBody };

    if (n >= 1 && (m.mir == 1 || m.mir == 3) && rho <= 60.0f * m.rad) {
        float l = 1e9f;
        for (int k = 0; k < n; ++k)
            l = std::min(l, std::fabs(rho * std::sin(theta - kPi * static_cast<float>(k) / static_cast<float>(n))));
        l -= 1.0f;
        float aLine = coverage(l);
        if (m.mir == 3 && std::fmod(rho, 12.0f) >= 6.0f) aLine = 0;
        const float4 line { 0.2f * aLine, 0.45f * aLine, 1.0f * aLine, aLine };
        g = over(g, line);
    }
    if (m.faint) g = g * 0.35f;
    if (g.w <= 0.0f) return false;
    out = over(g, in.destination);
    return true;
}

// --- solid and egg

struct Ball {
    float nx, ny, nz;
    float scale, shiftx, shifty;
};

Ball ballPoint(uint32_t vid, const StageBindings& b, VertexOut& out)
{
    const SphereVertex v = b.fetch<SphereVertex>(0, vid);
    const SphereUniforms u = b.fetch<SphereUniforms>(1);
    const float qx = v.position[0], qy = -v.position[1], qz = v.position[2];
    const float Px = u.column0[0] * qx + u.column0[1] * qy + u.column0[2] * qz;
    const float Py = u.column1[0] * qx + u.column1[1] * qy + u.column1[2] * qz;
    const float Pz = u.column2[0] * qx + u.column2[1] * qy + u.column2[2] * qz;
    const float len = std::sqrt(Px * Px + Py * Py + Pz * Pz);
    const float inv = len > 0 ? 1.0f / len : 0.0f;
    Ball ball { Px * inv, Py * inv, Pz * inv, u.scale, u.shiftx, u.shifty };
    out.varyings[0] = v.texCoord[0];
    out.varyings[1] = v.texCoord[1];
    out.varyings[2] = ball.nz;
    out.varyings[3] = ball.nz <= 0.0f ? 1.0f : 0.0f;
    return ball;
}

void vertexSphere(uint32_t vid, const StageBindings& b, VertexOut& out)
{
    const Ball p = ballPoint(vid, b, out);
    out.position = { 0.75f * (p.scale * p.nx + p.shiftx) - 0.25f, -p.scale * p.ny - p.shifty, 0, 1 };
}

// Where the egg shows a ball point, in ball radii, x right and y down.
void eggPoint(const Ball& p, float& ex, float& ey)
{
    ex = 0.95f * p.nx;
    const float s = 3.0f + p.ny;
    ey = 2.0f - s * s / 5.0f;
}

void vertexSphereEgg(uint32_t vid, const StageBindings& b, VertexOut& out)
{
    const Ball p = ballPoint(vid, b, out);
    float ex, ey;
    eggPoint(p, ex, ey);
    out.position = { 0.75f * (p.scale * ex + p.shiftx) - 0.25f, p.scale * ey - p.shifty, 0, 1 };
}

void vertexSphereEggRot(uint32_t vid, const StageBindings& b, VertexOut& out)
{
    const Ball p = ballPoint(vid, b, out);
    float ex, ey;
    eggPoint(p, ex, ey);
    out.position = { 0.75f * (p.scale * ey + p.shiftx) - 0.25f, -p.scale * ex - p.shifty, 0, 1 };
}

bool sphereColour(const FragmentIn& in, const StageBindings& b, float4& out)
{
    if (in.varyings[3] > 0.0f) return false;
    const FilterUniforms f = b.fetch<FilterUniforms>(0);
    float2 t { in.varyings[0], 1.0f - in.varyings[1] };
    if (f.ff > 1.0001f) t = wrapped(true, t.x, t.y);
    // The texture coordinate turns over: its gradients are those of (u, -v).
    const float2 ddx { in.ddx[0], -in.ddx[1] }, ddy { in.ddy[0], -in.ddy[1] };
    float4 c = sampleTexture(b.texture(0), b.sampler(0), t, ddx, ddy);
    if (const Texture* paperTexture = b.texture(1)) {
        const float4 p = swapRB(sampleTexture(paperTexture, b.sampler(0), t, ddx, ddy));
        c = { c.x * p.x, c.y * p.y, c.z * p.z, c.w };
    }
    const float shade = 0.55f + 0.45f * std::max(in.varyings[2], 0.0f);
    out = { c.x * shade, c.y * shade, c.z * shade, c.w };
    return true;
}

bool fragmentSphere(const FragmentIn& in, const StageBindings& b, float4& out) { return sphereColour(in, b, out); }

bool fragmentSphereFlip(const FragmentIn& in, const StageBindings& b, float4& out)
{
    if (!sphereColour(in, b, out)) return false;
    out = swapRB(out);
    return true;
}

bool fragmentCorona(const FragmentIn& in, const StageBindings& b, float4& out)
{
    const SphereUniforms u = b.fetch<SphereUniforms>(0);
    const float bx = 2.0f * in.varyings[0] - 1.0f - u.shiftx;
    const float by = 2.0f * in.varyings[1] - 1.0f + u.shifty;
    const float r = u.scale > 0 ? std::sqrt(bx * bx + by * by) / u.scale : 1e9f;
    const float g = 0.05f + 0.45f * std::exp(-8.0f * std::max(r - 1.0f, 0.0f));
    out = { g, g, g, 1 };
    return true;
}

bool eggBackdrop(const StageBindings& b, float4& out)
{
    const ColorUniforms c = b.fetch<ColorUniforms>(1);
    const float w = c.color[3];
    out = { c.color[0] * w, c.color[1] * w, c.color[2] * w, w };
    return true;
}

bool fragmentCoronaEgg(const FragmentIn&, const StageBindings& b, float4& out) { return eggBackdrop(b, out); }

// --- hyperbolic disc

const hyp::Triangle& triangleFor(int p, int q, int r)
{
    thread_local hyp::Triangle cached;
    if (cached.p != p || cached.q != q || cached.r != r || !cached.valid()) cached = hyp::Triangle::make(p, q, r);
    return cached;
}

bool discColour(const FragmentIn& in, const StageBindings& b, float4& out)
{
    const HypUniforms u = b.fetch<HypUniforms>(0);
    if (!(u.scale != 0.0f)) return false;
    const float zx = (2.0f * in.varyings[0] - 1.0f - u.shiftx) / u.scale;
    const float zy = (1.0f - 2.0f * in.varyings[1] - u.shifty) / u.scale;
    if (!(zx * zx + zy * zy < 1.0f)) return false;
    const Texture* mask = b.texture(1);
    if (!mask) return false;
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
    const float2 t = wrapped(u.family == 2 || u.family == 3, e.u, e.v);
    out = sampleTexture(b.texture(0), b.sampler(0), t, { 0, 0 }, { 0, 0 });
    return true;
}

bool fragmentHyperbolic(const FragmentIn& in, const StageBindings& b, float4& out) { return discColour(in, b, out); }

bool fragmentHyperbolicFlip(const FragmentIn& in, const StageBindings& b, float4& out)
{
    if (!discColour(in, b, out)) return false;
    out = swapRB(out);
    return true;
}

} // namespace

void addViewShaderFunctions(Library& library)
{
    library.addVertexFunction("vertex_layout", { vertexLayout, 2, 3 });
    FragmentFunctionInfo layout1 { fragmentLayout };
    layout1.span = layoutSpan<false>;
    library.addFragmentFunction("fragment_layout1", layout1);
    FragmentFunctionInfo layout1Flip { fragmentLayoutFlip };
    layout1Flip.span = layoutSpan<true>;
    library.addFragmentFunction("fragment_layout1flip", layout1Flip);
    library.addVertexFunction("vertex_marker", { vertexMarker, 2, 0 });
    library.addFragmentFunction("fragment_marker", { fragmentMarker });
    library.addVertexFunction("vertex_sphere", { vertexSphere, 4, 0 });
    library.addVertexFunction("vertex_sphere_egg", { vertexSphereEgg, 4, 0 });
    library.addVertexFunction("vertex_sphere_egg_rot", { vertexSphereEggRot, 4, 0 });
    library.addFragmentFunction("fragment_sphere", { fragmentSphere });
    library.addFragmentFunction("fragment_sphere_flip", { fragmentSphereFlip });
    library.addFragmentFunction("fragment_corona", { fragmentCorona });
    library.addFragmentFunction("fragment_corona_egg", { fragmentCoronaEgg, eggBackdrop });
    library.addFragmentFunction("fragment_corona_egg_rot", { fragmentCoronaEgg, eggBackdrop });
    library.addFragmentFunction("fragment_hyperbolic", { fragmentHyperbolic });
    library.addFragmentFunction("fragment_hyperbolic_flip", { fragmentHyperbolicFlip });
}

} // namespace rodozidi
