// The bundle's brush images, composed at any blur, are grey (all four
// channels of every texel equal), and so is the CPU engine's texture of
// them: its stamps take the one-channel lookups, not the four-channel ones.
#include "gpu/metal/Device.h"
#include "gpu/metal/GreyQuads.h"
#include "gpu/metal/MBETextureLoader.h"
#include "gpu/metal/Texture.h"
#include "paint/render/BrushTextures.h"
#include "platform/Paths.h"

#include <gtest/gtest.h>

using namespace rodozidi;

namespace {

TEST(BundleBrushes, AreGreyAtEveryBlur)
{
    Paths::setBundleFolder(RODOZIDI_TEST_BUNDLE);
    const BrushImageLoader images = bundleBrushImages();
    for (int n = 0; hasBrushRow(n); ++n)
        for (double blur : { 0.0, 0.4, 1.0 }) {
            SCOPED_TRACE(testing::Message() << "brush " << n << ", blur " << blur);
            const std::optional<ComposedBrush> brush = composeBrush(brushRow(n, blur), blur, images);
            ASSERT_TRUE(brush);
            long coloured = 0;
            const std::vector<uint8_t>& p = brush->image.pixels;
            for (size_t i = 0; i < p.size(); i += 4)
                coloured += !(p[i] == p[i + 1] && p[i + 1] == p[i + 2] && p[i + 2] == p[i + 3]);
            EXPECT_EQ(coloured, 0);
            if (n % 4 == 0 && blur > 0.5) {
                auto device = mtl::Device::create({ 1, true });
                MBETextureLoader loader;
                const auto texture = loader.texture2DWithUIImage(brush->image, true, device->newCommandQueue());
                ASSERT_TRUE(texture);
                EXPECT_TRUE(texture->greyQuads());
            }
        }
}

} // namespace
