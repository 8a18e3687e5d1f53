/*
 * Reduces a texture, a sampler and a level of detail to one or two mip levels, a filter and a
 * blend weight for the lookups to read.
 */
#include "gpu/metal/SpanSampler.h"

namespace rodozidi::mtl {

// The choices of sampleTextureLod, made once.
SpanSampler::SpanSampler(const Texture* t, const SamplerState* s, float lod)
    : m_texture(t)
    , m_sampler(s)
    , m_lod(lod)
{
    // The level count stays 0 here, which makes sample() return zeros before it touches a level.
    if (!t || !s) return;
    const SamplerDescriptor& d = s->descriptor();
    m_s = d.sAddressMode;
    m_t = d.tAddressMode;
    m_bgra = t->pixelFormat() == PixelFormat::BGRA8Unorm;
    auto use = [&](int slot, int level) {
        const Texture::Level& l = t->level(level);
        m_level[slot] = { l.data, l.width, l.height, static_cast<float>(l.width), static_cast<float>(l.height),
            static_cast<size_t>(l.width) * 4 };
        m_levelIndex[slot] = level;
    };
    auto single = [&](int level, SamplerMinMagFilter filter) {
        use(0, level);
        m_linear = filter == SamplerMinMagFilter::Linear;
        m_levelCount = 1;
    };

    const int levels = t->mipmapLevelCount();
    const bool useMips = levels > 1 && d.mipFilter != SamplerMipFilter::NotMipmapped;
    // With one filter and no mips, lod cannot change the result, so this exit comes before lod is
    // read.
    if (!useMips && d.minFilter == d.magFilter) {
        single(0, d.minFilter);
        return;
    }
    // NaN would slip past the comparison below and reach the integer casts.
    if (std::isnan(lod)) lod = 0;
    if (lod <= 0.0f) {
        single(0, d.magFilter);
        return;
    }
    if (!useMips) {
        single(0, d.minFilter);
        return;
    }
    lod = std::min(lod, static_cast<float>(levels - 1));
    if (d.mipFilter == SamplerMipFilter::Nearest) {
        // Halves round up: lod 1.5 reads level 2.
        single(std::min(levels - 1, static_cast<int>(std::floor(lod + 0.5f))), d.minFilter);
        return;
    }
    const int l0 = static_cast<int>(std::floor(lod));
    const float f = lod - static_cast<float>(l0);
    // Lod 2.25 blends levels 2 and 3 with weight 0.25; a whole lod, or the last level, keeps this
    // single level.
    single(l0, d.minFilter);
    if (f == 0.0f || l0 + 1 >= levels) return;
    use(1, l0 + 1);
    m_weight = f;
    m_levelCount = 2;
}

} // namespace rodozidi::mtl
