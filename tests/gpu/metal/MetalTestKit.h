// Small helpers for driving the Metal-like API in tests: test shader
// functions, one-call passes and byte read-back.
#pragma once

#include "gpu/metal/Buffer.h"
#include "gpu/metal/Device.h"
#include "gpu/metal/MetalRecords.h"

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace rodozidi::test {

// A vertex of the test functions: clip position (x, y, z, w) and (u, v).
struct TestVertex {
    float x, y, z, w, u, v;
};

struct MetalKit {
    explicit MetalKit(mtl::DeviceOptions options = {});

    std::shared_ptr<mtl::Device> device;
    std::shared_ptr<mtl::CommandQueue> queue;
    std::shared_ptr<mtl::Library> library;

    std::shared_ptr<mtl::RenderPipelineState> pipeline(const std::string& vertex, const std::string& fragment,
        mtl::PixelFormat format = mtl::PixelFormat::RGBA8Unorm);
    std::shared_ptr<mtl::Texture> texture(int w, int h, mtl::PixelFormat format = mtl::PixelFormat::RGBA8Unorm,
        bool mipmapped = false);
    std::shared_ptr<mtl::SamplerState> sampler(mtl::SamplerAddressMode address, mtl::SamplerMinMagFilter filter,
        mtl::SamplerMipFilter mip);

    // One pass on target: Load, the vertices drawn as triangles.
    void draw(const std::shared_ptr<mtl::Texture>& target, const std::shared_ptr<mtl::RenderPipelineState>& pipeline,
        const std::vector<TestVertex>& vertices, const std::shared_ptr<mtl::Texture>& texture0 = nullptr,
        const std::shared_ptr<mtl::SamplerState>& sampler0 = nullptr, mtl::CullMode cull = mtl::CullMode::None);
    // One pass on target with the engine's brush functions: Load, the stamps
    // under a mipmapped, repeating brush. Committed, not waited for.
    void drawBrushStamps(const std::shared_ptr<mtl::Texture>& target, const std::shared_ptr<mtl::Texture>& brush,
        const std::vector<BrushVertex>& stamps);
    // The same with the first `count` vertices of a buffer; returns the
    // committed command buffer.
    std::shared_ptr<mtl::CommandBuffer> drawBrushBuffer(const std::shared_ptr<mtl::Texture>& target,
        const std::shared_ptr<mtl::Texture>& brush, const std::shared_ptr<mtl::Buffer>& vertices, uint32_t count);
};

// The two triangles of a square brush stamp of half side r about (cx, cy),
// turned by t; col is premultiplied.
void appendBrushStamp(std::vector<BrushVertex>& stamps, float cx, float cy, float r, float t, const float col[4],
    int modif);

std::vector<uint8_t> bytesOf(const mtl::Texture& t, int level = 0);
// Pages of level 0 in memory; to be asked before the texels are read, since
// reading maps the kernel's zero page.
size_t residentPages(const mtl::Texture& t);
void fillRandom(mtl::Texture& t, std::mt19937& rng, bool premultiplied = true);
// Two triangles over the whole target with (u, v) = ((x + 1) / 2, (y + 1) / 2).
std::vector<TestVertex> fullQuad();

// A stamp quad over pixels [x0, x1) x [y0, y1) of an S-sided layer, as two
// triangles of clip positions.
inline std::vector<float> stampOver(int S, int x0, int y0, int x1, int y1)
{
    auto c = [S](int p) { return 2.0f * static_cast<float>(p) / static_cast<float>(S) - 1.0f; };
    return { c(x0), c(y0), c(x1), c(y0), c(x0), c(y1), c(x0), c(y1), c(x1), c(y0), c(x1), c(y1) };
}

} // namespace rodozidi::test
