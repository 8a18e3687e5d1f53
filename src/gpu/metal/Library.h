// Shader functions of the Metal-like API: plain C++ functions registered in a
// Library by name. A vertex function turns one vertex into a clip-space
// position plus interpolated and flat values; a fragment function gets the
// interpolated values, their per-pixel gradients and the attachment's current
// colour, and returns the colour to store (no fixed-function blending: a
// fragment function that blends does it itself) or false to discard.
#pragma once

#include "gpu/metal/Buffer.h"
#include "gpu/metal/MetalTypes.h"
#include "gpu/metal/SamplerState.h"

#include <array>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace rodozidi::mtl {

class Buffer;
class Texture;

constexpr int kMaxBufferBindings = 8;
constexpr int kMaxTextureBindings = 8;
constexpr int kMaxSamplerBindings = 4;
constexpr int kMaxVaryings = 16;
constexpr int kMaxFlats = 8;

struct BufferBinding {
    const Buffer* buffer { nullptr };
    size_t offset { 0 };
};

// What one shader stage sees of the encoder's bindings.
struct StageBindings {
    std::array<BufferBinding, kMaxBufferBindings> buffers {};
    std::array<const Texture*, kMaxTextureBindings> textures {};
    std::array<const SamplerState*, kMaxSamplerBindings> samplers {};

    // Bytes of buffer `index` from its binding offset on; null when unbound.
    // Inline: vertex functions fetch through them once per vertex.
    const uint8_t* bufferBytes(int index) const
    {
        if (index < 0 || index >= kMaxBufferBindings) return nullptr;
        const BufferBinding& b = buffers[static_cast<size_t>(index)];
        if (!b.buffer || b.offset > b.buffer->length()) return nullptr;
        return b.buffer->bytes() + b.offset;
    }
    // Bytes after the offset.
    size_t bufferLength(int index) const
    {
        if (!bufferBytes(index)) return 0;
        const BufferBinding& b = buffers[static_cast<size_t>(index)];
        return b.buffer->length() - b.offset;
    }
    // Element i of an array of T in buffer `index`, copied out; a zeroed T when
    // it lies outside the buffer, so a shader can never read past the end.
    template <class T>
    T fetch(int index, size_t i = 0) const
    {
        T value {};
        const uint8_t* p = bufferBytes(index);
        if (p && (i + 1) * sizeof(T) <= bufferLength(index)) std::memcpy(&value, p + i * sizeof(T), sizeof(T));
        return value;
    }
    const Texture* texture(int index) const { return index >= 0 && index < kMaxTextureBindings ? textures[static_cast<size_t>(index)] : nullptr; }
    const SamplerState* sampler(int index) const { return index >= 0 && index < kMaxSamplerBindings ? samplers[static_cast<size_t>(index)] : nullptr; }
};

struct VertexOut {
    float4 position { 0, 0, 0, 1 };
    float varyings[kMaxVaryings] {};
    float flat[kMaxFlats] {}; // taken from the first vertex of each triangle
};

struct FragmentIn {
    FragmentIn(float2 p, const float* v, const float* dx, const float* dy, const float* f, float4 d, bool front)
        : position(p), varyings(v), ddx(dx), ddy(dy), flat(f), destination(d), frontFacing(front) {}

    float2 position;          // pixel centre in target pixels: (column + 0.5, row + 0.5)
    const float* varyings;    // interpolated (perspective-correct when w differs from 1)
    const float* ddx;         // d varying / d x per target pixel, constant per triangle
    const float* ddy;
    const float* flat;
    float4 destination;       // the attachment's current colour
    bool frontFacing { true };

    float2 varying2(int i) const { return { varyings[i], varyings[i + 1] }; }
    // Samples texture t with sampler s at varyings (i, i + 1); the level of
    // detail comes from their gradients and is worked out once per triangle.
    float4 sample(const StageBindings& b, int t, int s, int i) const
    {
        const Texture* texture = b.texture(t);
        const SamplerState* sampler = b.sampler(s);
        if (!texture || !sampler) return {};
        const float lod = samplerNeedsLod(*texture, *sampler) ? levelOfDetailFor(*texture, i) : 0.0f;
        return sampleTextureLod(texture, sampler, { varyings[i], varyings[i + 1] }, lod);
    }
    float levelOfDetailFor(const Texture& texture, int i) const;

private:
    struct LodEntry {
        const Texture* texture;
        int varying;
        float lod;
    };
    mutable LodEntry m_lods[4] {};
    mutable int m_lodCount { 0 };
};

using VertexFunction = void (*)(uint32_t vertexId, const StageBindings& bindings, VertexOut& out);
using FragmentFunction = bool (*)(const FragmentIn& in, const StageBindings& bindings, float4& out);
// The colour a fragment function returns everywhere, when that depends on the
// bindings alone; lets a full-target pass become a plain fill.
using ConstantColorFunction = bool (*)(const StageBindings& bindings, float4& out);

// A run of pixels of one row for a full-target draw whose texture
// coordinates land exactly on the texel centres of same-sized textures.
struct AlignedRow {
    int y { 0 }, x0 { 0 }, count { 0 };
    const uint8_t* textures[kMaxTextureBindings] {}; // each at (x0, y); null when not needed
    bool texturesBGRA[kMaxTextureBindings] {};
    uint8_t* destination { nullptr };                 // the target at (x0, y)
    bool destinationBGRA { false };
    const StageBindings* bindings { nullptr };
};
using AlignedRowFunction = void (*)(const AlignedRow& row);

// The covered pixels of one affine triangle (w = 1 at every corner) in rows
// y0 .. y0 + rows - 1: row y0 + i covers x0[i] .. x0[i] + count[i] - 1
// (count 0: none). Varying k at pixel (x, y) is, in float,
// (C[k] + B[k] (y + 0.5)) + A[k] (x + 0.5) with planes = A, B, C per varying:
// exactly what the per-pixel path interpolates.
struct FragmentSpan {
    int y0 { 0 }, rows { 0 };
    const int* x0 { nullptr };
    const int* count { nullptr };
    const float* planes { nullptr };
    const float* ddx { nullptr };
    const float* ddy { nullptr };
    const float* flat { nullptr };
    bool frontFacing { true };
    uint8_t* target { nullptr }; // pixel (0, 0) of the target
    size_t stride { 0 };         // bytes per target row
    bool targetBGRA { false };

    float rowBase(int k, int y) const { return planes[3 * k + 2] + planes[3 * k + 1] * (static_cast<float>(y) + 0.5f); }
    float planeX(int k) const { return planes[3 * k]; }
    uint8_t* pixel(int x, int y) const { return target + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 4; }
};
using FragmentSpanFunction = void (*)(const FragmentSpan& span, const StageBindings& bindings);

// The shading of a draw of stamps, made once per draw: what its lookups need
// is worked out before the first pixel, not per triangle and tile.
class StampShader {
public:
    virtual ~StampShader() = default;
    // The covered pixels of one triangle in one tile, stored as the span
    // function would store them (same arithmetic, so the same bytes).
    virtual void shade(const FragmentSpan& span) const = 0;
    // A stamp's two triangles in one tile, side by side in every row: each
    // row's run (left's x0 and count) holds left's pixels before split[i]
    // and right's from there on. The spans differ only in their planes and
    // gradients.
    virtual void shadePair(const FragmentSpan& left, const FragmentSpan& right, const int* split) const = 0;
};
// shadePair as two calls of shade(), for shaders with no better way.
void shadePairApart(const StampShader& shader, const FragmentSpan& left, const FragmentSpan& right, const int* split);
// bindings outlive the shader; lanes8: the eight-lane forms may be used.
using StampShaderFunction = std::unique_ptr<StampShader> (*)(const StageBindings& bindings, bool lanes8);

// Vertices first .. first + count - 1, one after another into out, each as
// its position (4 floats), varyings and flats: the floats `function` gives,
// without a call and a cleared record per vertex.
using VertexBatchFunction = void (*)(uint32_t first, uint32_t count, const StageBindings& bindings, float* out);

struct VertexFunctionInfo {
    VertexFunction function { nullptr };
    int varyingCount { 0 };
    int flatCount { 0 };
    VertexBatchFunction batch { nullptr }; // optional
};

struct FragmentFunctionInfo {
    FragmentFunction function { nullptr };
    // Optional fast paths, all exact equivalents of `function` (taken only
    // when the device has fast paths on):
    ConstantColorFunction constantColor { nullptr };
    // >= 0: the result is the texel of this texture at varyings (copyVarying,
    // copyVarying + 1) and nothing else; a full-target quad that maps pixel
    // centres onto texel centres of a texture of the target's size is a copy.
    int copiesTexture { -1 };
    int copyVarying { 0 };
    // The function over a whole row when every texture in alignedTextures (a
    // bit mask of indices) has the target's size and varyings (alignedVarying,
    // + 1) put each pixel centre on its texel centre; same arithmetic, so the
    // same bytes.
    AlignedRowFunction alignedRow { nullptr };
    uint32_t alignedTextures { 0 };
    int alignedVarying { 0 };
    // The function over the pixels of an affine triangle in one tile, storing
    // every pixel it computes as `function` would (same arithmetic, so the
    // same bytes); lets a function set up its lookups once, not per pixel.
    FragmentSpanFunction span { nullptr };
    // Eight-lane forms (Lanes8.h) of span and alignedRow, same bytes again; a
    // pipeline state made where the processor has the lanes takes them.
    FragmentSpanFunction span8 { nullptr };
    AlignedRowFunction alignedRow8 { nullptr };
    // Stamps: a draw whose vertices come as quads of six, two triangles each
    // (a brush stamp: corners A, B, C and C, B, D), all affine. The rasterizer
    // sets each quad's two triangles up together, bins the quad once, and
    // shades with one StampShader per draw; the bytes are those of `span`.
    StampShaderFunction stamps { nullptr };
};

enum class FunctionType { Vertex, Fragment };

class Function {
public:
    Function(std::string name, VertexFunctionInfo v) : m_name(std::move(name)), m_type(FunctionType::Vertex), m_vertex(v) {}
    Function(std::string name, FragmentFunctionInfo f) : m_name(std::move(name)), m_type(FunctionType::Fragment), m_fragment(f) {}

    const std::string& name() const { return m_name; }
    FunctionType functionType() const { return m_type; }
    const VertexFunctionInfo& vertex() const { return m_vertex; }
    const FragmentFunctionInfo& fragment() const { return m_fragment; }

private:
    std::string m_name;
    FunctionType m_type;
    VertexFunctionInfo m_vertex {};
    FragmentFunctionInfo m_fragment {};
};

class Library {
public:
    void addVertexFunction(const std::string& name, VertexFunctionInfo info);
    void addFragmentFunction(const std::string& name, FragmentFunctionInfo info);
    // Null for an unknown name.
    std::shared_ptr<Function> newFunction(const std::string& name) const;
    std::vector<std::string> functionNames() const;

private:
    std::map<std::string, std::shared_ptr<Function>> m_functions;
};

} // namespace rodozidi::mtl
