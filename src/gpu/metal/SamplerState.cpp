#include "gpu/metal/SamplerState.h"

namespace rodozidi::mtl {

float levelOfDetail(const Texture& t, float2 ddx, float2 ddy)
{
    const float w = static_cast<float>(t.width()), h = static_cast<float>(t.height());
    const float ax = ddx.x * w, ay = ddx.y * h, bx = ddy.x * w, by = ddy.y * h;
    const float rho2 = std::max(ax * ax + ay * ay, bx * bx + by * by);
    // Eight fraction bits, as GPUs keep: a rotated stamp at exactly half size
    // then reads one level, not two with a weight of 1e-7.
    return std::round(0.5f * std::log2(rho2) * 256.0f) / 256.0f;
}

float4 sampleTexture(const Texture* t, const SamplerState* s, float2 uv, float2 ddx, float2 ddy)
{
    if (!t || !s) return {};
    return sampleTextureLod(t, s, uv, samplerNeedsLod(*t, *s) ? levelOfDetail(*t, ddx, ddy) : 0.0f);
}

} // namespace rodozidi::mtl
