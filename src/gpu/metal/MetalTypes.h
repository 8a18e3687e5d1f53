// Value types of our Metal-like API (namespace rodozidi::mtl), which runs on
// the CPU rasterizer in this folder.
//
// Row order. Row 0 of every texture level is the first row in memory. It lies
// at clip-space y = -1 and at texture coordinate v = 0; rows, clip y and v all
// grow together (x, u and columns likewise from clip x = -1 and u = 0). A
// full-target quad whose corner (-1,-1) carries (0,0) and (1,1) carries (1,1)
// therefore copies a texture texel for texel. Presenting a drawable shows row 0
// as the bottom row of the window: canvas y (clip y = (y-384)/384) points up,
// as drawing y does.
//
// Channel order. Shader functions always see and return colours as
// (r, g, b, a) floats in 0..1. The pixel format decides only the byte order in
// memory: RGBA8Unorm stores R, G, B, A; BGRA8Unorm stores B, G, R, A. Values
// are stored as they are (no sRGB curve); layers hold premultiplied alpha.
// Floats are written as round(clamp(c, 0, 1) * 255).
#pragma once

#include <cmath>
#include <cstddef>
#include <bit>
#include <cstdint>

namespace rodozidi::mtl {

struct float2 {
    float x { 0 }, y { 0 };
    constexpr bool operator==(const float2&) const = default;
};

struct float4 {
    float x { 0 }, y { 0 }, z { 0 }, w { 0 };
    constexpr bool operator==(const float4&) const = default;
    // Colour aliases: x, y, z, w are r, g, b, a.
    constexpr float r() const { return x; }
    constexpr float g() const { return y; }
    constexpr float b() const { return z; }
    constexpr float a() const { return w; }
};

constexpr float4 operator+(float4 p, float4 q) { return { p.x + q.x, p.y + q.y, p.z + q.z, p.w + q.w }; }
constexpr float4 operator-(float4 p, float4 q) { return { p.x - q.x, p.y - q.y, p.z - q.z, p.w - q.w }; }
constexpr float4 operator*(float4 p, float4 q) { return { p.x * q.x, p.y * q.y, p.z * q.z, p.w * q.w }; }
constexpr float4 operator*(float4 p, float s) { return { p.x * s, p.y * s, p.z * s, p.w * s }; }

enum class PixelFormat : uint32_t {
    Invalid = 0,
    RGBA8Unorm = 70,
    BGRA8Unorm = 80,
};

// Both formats take four bytes per texel.
constexpr size_t bytesPerPixel(PixelFormat f) { return f == PixelFormat::Invalid ? 0 : 4; }
const char* pixelFormatName(PixelFormat f);

enum class LoadAction { DontCare, Load, Clear };
enum class StoreAction { DontCare, Store };
enum class PrimitiveType { Triangle };
enum class CullMode { None, Front, Back };
// Winding is judged in clip space (x right, y up).
enum class Winding { Clockwise, CounterClockwise };

enum class SamplerAddressMode { Repeat, ClampToEdge };
enum class SamplerMinMagFilter { Nearest, Linear };
enum class SamplerMipFilter { NotMipmapped, Nearest, Linear };

enum TextureUsage : uint32_t {
    TextureUsageShaderRead = 1,
    TextureUsageShaderWrite = 2,
    TextureUsageRenderTarget = 4,
};

struct ClearColor {
    double red { 0 }, green { 0 }, blue { 0 }, alpha { 1 };
};

struct Origin {
    int x { 0 }, y { 0 };
};

struct Size {
    int width { 0 }, height { 0 };
};

// Pixels x0 .. x1 - 1 of rows y0 .. y1 - 1.
struct PixelBox {
    int x0 { 0 }, y0 { 0 }, x1 { 0 }, y1 { 0 };
    bool empty() const { return x0 >= x1 || y0 >= y1; }
    // The smallest box holding both.
    PixelBox united(const PixelBox& o) const
    {
        if (o.empty()) return *this;
        if (empty()) return o;
        return { x0 < o.x0 ? x0 : o.x0, y0 < o.y0 ? y0 : o.y0, x1 > o.x1 ? x1 : o.x1, y1 > o.y1 ? y1 : o.y1 };
    }
    PixelBox clipped(int width, int height) const
    {
        return { x0 > 0 ? x0 : 0, y0 > 0 ? y0 : 0, x1 < width ? x1 : width, y1 < height ? y1 : height };
    }
    bool operator==(const PixelBox&) const = default;
};

struct Region {
    Origin origin;
    Size size;
    static constexpr Region make2D(int x, int y, int w, int h) { return { { x, y }, { w, h } }; }
};

// std::llround for |x| < 2^52, inline: the set-up snaps every corner with it.
// x - trunc(x) is exact there, so the halves round away from zero as llround
// does.
inline int64_t roundHalfAway(double x)
{
    int64_t i = static_cast<int64_t>(x);
    const double fraction = x - static_cast<double>(i);
    if (fraction >= 0.5) ++i;
    else if (fraction <= -0.5) --i;
    return i;
}

// Conversion between stored bytes and shader floats.
inline uint8_t unormFromFloat(float c)
{
    if (!(c > 0.0f)) return 0; // also NaN
    if (c >= 1.0f) return 255;
    return static_cast<uint8_t>(c * 255.0f + 0.5f);
}

// A shader float kept to the 11 significant bits a texel carries.
constexpr float texelPrecision(float q) { return std::bit_cast<float>(std::bit_cast<uint32_t>(q) & 0xFFFFE000u); }

// Byte to shader float: b / 255 at texel precision; unormFromFloat gives b back.
extern const float kUnormToFloat[256];

// One texel of either format, as shader colours.
inline float4 loadUnormPixel(const uint8_t* p, bool bgra)
{
    if (bgra) return { kUnormToFloat[p[2]], kUnormToFloat[p[1]], kUnormToFloat[p[0]], kUnormToFloat[p[3]] };
    return { kUnormToFloat[p[0]], kUnormToFloat[p[1]], kUnormToFloat[p[2]], kUnormToFloat[p[3]] };
}

inline void storeUnormPixel(uint8_t* p, float4 c, bool bgra)
{
    p[bgra ? 2 : 0] = unormFromFloat(c.x);
    p[1] = unormFromFloat(c.y);
    p[bgra ? 0 : 2] = unormFromFloat(c.z);
    p[3] = unormFromFloat(c.w);
}

} // namespace rodozidi::mtl
