// Shader functions of the Metal-like API: plain C++ functions registered in a
// Library by name. A vertex function turns one vertex into a clip-space
// position plus interpolated and flat values; a fragment function gets the
// interpolated values, their per-pixel gradients and the attachment's current
// colour, and returns the colour to store (no fixed-function blending: a
// fragment function that blends does it itself) or false to discard.
#pragma once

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
    const uint8_t* bufferBytes(int index) const;
    size_t bufferLength(int index) const; // bytes after the offset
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
    float2 position;          // pixel centre in target pixels: (column + 0.5, row + 0.5)
    const float* varyings;    // interpolated (perspective-correct when w differs from 1)
    const float* ddx;         // d varying / d x per target pixel, constant per triangle
    const float* ddy;
    const float* flat;
    float4 destination;       // the attachment's current colour
    bool frontFacing { true };

    float2 varying2(int i) const { return { varyings[i], varyings[i + 1] }; }
    // Samples texture t with sampler s at varyings (i, i + 1), with their gradients.
    float4 sample(const StageBindings& b, int t, int s, int i) const
    {
        return sampleTexture(b.texture(t), b.sampler(s), { varyings[i], varyings[i + 1] },
            { ddx[i], ddx[i + 1] }, { ddy[i], ddy[i + 1] });
    }
};

using VertexFunction = void (*)(uint32_t vertexId, const StageBindings& bindings, VertexOut& out);
using FragmentFunction = bool (*)(const FragmentIn& in, const StageBindings& bindings, float4& out);
// The colour a fragment function returns everywhere, when that depends on the
// bindings alone; lets a full-target pass become a plain fill.
using ConstantColorFunction = bool (*)(const StageBindings& bindings, float4& out);

struct VertexFunctionInfo {
    VertexFunction function { nullptr };
    int varyingCount { 0 };
    int flatCount { 0 };
};

struct FragmentFunctionInfo {
    FragmentFunction function { nullptr };
    // Optional fast paths, both exact equivalents of `function`:
    ConstantColorFunction constantColor { nullptr };
    // >= 0: the result is the texel of this texture at varyings (copyVarying,
    // copyVarying + 1) and nothing else; a full-target quad that maps pixel
    // centres onto texel centres of a texture of the target's size is a copy.
    int copiesTexture { -1 };
    int copyVarying { 0 };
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
