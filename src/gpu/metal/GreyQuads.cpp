/*
 * Turns a texture's levels, in order, into packed words for bilinear lookups, giving up with null
 * at the first level or texel that does not qualify. Each level is first reduced to one byte per
 * texel, then packed with its wrapped neighbours while the box of non-zero words grows. The sides
 * must be powers of two because wrapping is a bit mask.
 */
#include "gpu/metal/GreyQuads.h"

#include "gpu/metal/Texture.h"

#include <algorithm>

namespace rodozidi::mtl {

namespace {

bool powerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

} // namespace

std::shared_ptr<const GreyQuads> GreyQuads::make(const Texture& texture)
{
    auto quads = std::make_shared<GreyQuads>();
    for (int i = 0; i < texture.mipmapLevelCount(); ++i) {
        const Texture::Level& l = texture.level(i);
        if (!powerOfTwo(l.width) || !powerOfTwo(l.height)) return nullptr;
        const size_t texels = static_cast<size_t>(l.width) * static_cast<size_t>(l.height);
        std::vector<uint8_t> grey(texels);
        for (size_t t = 0; t < texels; ++t) {
            const uint8_t* p = l.data + 4 * t;
            if (p[0] != p[1] || p[1] != p[2] || p[2] != p[3]) return nullptr;
            grey[t] = p[0];
        }
        Level out;
        out.width = l.width;
        out.height = l.height;
        while ((1 << out.widthShift) < l.width) ++out.widthShift;
        out.words.resize(texels);
        const int wm = l.width - 1, hm = l.height - 1;
        for (int y = 0; y < l.height; ++y) {
            const uint8_t* row0 = grey.data() + static_cast<size_t>(y) * static_cast<size_t>(l.width);
            const uint8_t* row1 = grey.data() + static_cast<size_t>((y + 1) & hm) * static_cast<size_t>(l.width);
            uint32_t* words = out.words.data() + static_cast<size_t>(y) * static_cast<size_t>(l.width);
            for (int x = 0; x < l.width; ++x) {
                // In a level 4 wide, x = 3 gives 4 & 3 = 0, the first column; a level 1 wide gives
                // the texel itself.
                const int x1 = (x + 1) & wm;
                words[x] = uint32_t { row0[x] } | uint32_t { row0[x1] } << 8 | uint32_t { row1[x] } << 16
                    | uint32_t { row1[x1] } << 24;
                if (words[x] == 0) continue;
                // right < left still means an empty box here, so left must be set before right.
                // Wrapping can widen the box: a lone texel at column 0 of 4 also marks column 3,
                // giving 0..3.
                out.left = out.right < out.left ? x : std::min(out.left, x);
                out.right = std::max(out.right, x);
                out.top = out.bottom < out.top ? y : out.top;
                out.bottom = y;
            }
        }
        quads->levels.push_back(std::move(out));
    }
    return quads;
}

} // namespace rodozidi::mtl
