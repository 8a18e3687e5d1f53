// Sampler states of the Metal-like API and the texture sampling that shader
// functions call. Level of detail comes from the texture-coordinate gradients
// per target pixel (constant over a triangle, see FragmentIn).
#pragma once

#include "gpu/metal/MetalTypes.h"

#include <string>

namespace rodozidi::mtl {

class Texture;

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
// Whether the level of detail matters for this texture and sampler at all.
bool samplerNeedsLod(const Texture& texture, const SamplerState& sampler);
// sampleTexture with the level of detail already known.
float4 sampleTextureLod(const Texture* texture, const SamplerState* sampler, float2 uv, float lod);

} // namespace rodozidi::mtl
