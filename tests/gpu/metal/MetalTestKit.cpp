/*
 * Gives tests a small set of shader functions, one-call render passes, stamp and quad geometry,
 * and ways to fill and read texels. The constructor adds the test functions to the library, and
 * pipeline() later finds them there by name, next to the brush functions. Both drawing paths load
 * the target's old contents and bind vertices, texture and sampler at slot 0. draw() waits for its
 * commands to finish, while drawBrushBuffer() hands back the committed command buffer and leaves
 * the waiting to its caller. Texels travel as tightly packed rows of four bytes per pixel.
 */
#include "MetalTestKit.h"

#include "gpu/metal/Library.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <cstring>

namespace rodozidi::test {

using namespace mtl;

namespace {

// Passes the clip position through untouched, w included, and leaves (u, v) in varyings 0 and 1,
// where fragmentUV picks them up.
void vertexTest(uint32_t vid, const StageBindings& b, VertexOut& out)
{
    const TestVertex v = b.fetch<TestVertex>(0, vid);
    out.position = { v.x, v.y, v.z, v.w };
    out.varyings[0] = v.u;
    out.varyings[1] = v.v;
}

// Adds one to every channel: the bytes count how often a pixel was drawn.
bool fragmentCount(const FragmentIn& in, const StageBindings&, float4& out)
{
    // One step of an 8-bit normalised channel: a stored 3 is read as 3/255, becomes 4/255 and is
    // written back as 4. Such a channel stops at 255, so larger counts are lost.
    const float step = 1.0f / 255.0f;
    out = in.destination + float4 { step, step, step, step };
    return true;
}

bool fragmentSample(const FragmentIn& in, const StageBindings& b, float4& out)
{
    out = in.sample(b, 0, 0, 0);
    return true;
}

bool fragmentUV(const FragmentIn& in, const StageBindings&, float4& out)
{
    out = { in.varyings[0], in.varyings[1], 0, 1 };
    return true;
}

} // namespace

MetalKit::MetalKit(DeviceOptions options)
    : device(Device::create(options))
    , queue(device->newCommandQueue())
    , library(device->newDefaultLibrary())
{
    // These names are the strings tests pass to pipeline(), so renaming one here breaks its
    // callers at run time, not at compile time.
    library->addVertexFunction("test_vertex", { vertexTest, 2, 0 });
    library->addFragmentFunction("test_count", { fragmentCount });
    library->addFragmentFunction("test_sample", { fragmentSample });
    library->addFragmentFunction("test_uv", { fragmentUV });
}

// Only attachment 0 gets a format, and it has to match the target's. The error text stays local,
// so the returned pointer is all a caller has to go by.
std::shared_ptr<RenderPipelineState> MetalKit::pipeline(const std::string& vertex, const std::string& fragment, PixelFormat format)
{
    RenderPipelineDescriptor d;
    d.vertexFunction = library->newFunction(vertex);
    d.fragmentFunction = library->newFunction(fragment);
    d.colorAttachments[0].pixelFormat = format;
    std::string error;
    return device->newRenderPipelineState(d, &error);
}

std::shared_ptr<Texture> MetalKit::texture(int w, int h, PixelFormat format, bool mipmapped)
{
    return device->newTexture(TextureDescriptor::texture2D(format, w, h, mipmapped));
}

std::shared_ptr<SamplerState> MetalKit::sampler(SamplerAddressMode address, SamplerMinMagFilter filter, SamplerMipFilter mip)
{
    SamplerDescriptor d;
    d.sAddressMode = d.tAddressMode = address;
    d.minFilter = d.magFilter = filter;
    d.mipFilter = mip;
    return device->newSamplerState(d);
}

void MetalKit::draw(const std::shared_ptr<Texture>& target, const std::shared_ptr<RenderPipelineState>& pipe,
    const std::vector<TestVertex>& vertices, const std::shared_ptr<Texture>& texture0,
    const std::shared_ptr<SamplerState>& sampler0, CullMode cull)
{
    auto buffer = device->newBuffer(vertices.data(), vertices.size() * sizeof(TestVertex));
    auto commands = queue->commandBuffer();
    RenderPassDescriptor pass;
    pass.colorAttachments[0].texture = target;
    // Load keeps what earlier passes drew. The test_count function depends on it, since it adds to
    // the destination colour.
    pass.colorAttachments[0].loadAction = LoadAction::Load;
    auto encoder = commands->renderCommandEncoder(pass);
    encoder->setRenderPipelineState(pipe);
    encoder->setVertexBuffer(buffer, 0, 0);
    // Both bindings may be null, as they are by default; test_count and test_uv never sample.
    encoder->setFragmentTexture(texture0, 0);
    encoder->setFragmentSamplerState(sampler0, 0);
    encoder->setCullMode(cull);
    encoder->setFrontFacingWinding(Winding::CounterClockwise);
    encoder->drawPrimitives(PrimitiveType::Triangle, 0, static_cast<uint32_t>(vertices.size()));
    encoder->endEncoding();
    commands->commit();
    // Waiting here lets a caller read the target as soon as draw() returns.
    commands->waitUntilCompleted();
}

void MetalKit::drawBrushStamps(const std::shared_ptr<Texture>& target, const std::shared_ptr<Texture>& brush,
    const std::vector<BrushVertex>& stamps)
{
    // The returned command buffer is dropped, so a test that must wait for this very pass calls
    // drawBrushBuffer itself.
    drawBrushBuffer(target, brush, device->newBuffer(stamps.data(), stamps.size() * sizeof(BrushVertex)),
        static_cast<uint32_t>(stamps.size()));
}

std::shared_ptr<CommandBuffer> MetalKit::drawBrushBuffer(const std::shared_ptr<Texture>& target,
    const std::shared_ptr<Texture>& brush, const std::shared_ptr<Buffer>& vertices, uint32_t count)
{
    auto commands = queue->commandBuffer();
    RenderPassDescriptor pass;
    pass.colorAttachments[0].texture = target;
    pass.colorAttachments[0].loadAction = LoadAction::Load;
    auto encoder = commands->renderCommandEncoder(pass);
    // Uses the default format of pipeline(), so the target is expected to be RGBA8Unorm.
    encoder->setRenderPipelineState(pipeline("vertex_brush", "fragment_brush"));
    encoder->setVertexBuffer(vertices, 0, 0);
    encoder->setFragmentTexture(brush, 0);
    encoder->setFragmentSamplerState(sampler(SamplerAddressMode::Repeat, SamplerMinMagFilter::Linear, SamplerMipFilter::Linear), 0);
    encoder->drawPrimitives(PrimitiveType::Triangle, 0, count);
    encoder->endEncoding();
    commands->commit();
    return commands;
}

void appendBrushStamp(std::vector<BrushVertex>& stamps, float cx, float cy, float r, float t, const float col[4],
    int modif)
{
    // (ex, ey) is the turned half edge along the stamp's u axis, and (-ey, ex) the one along v.
    // Each corner is the centre plus or minus both: with r = 2, t = 0 and centre (0, 0) they are
    // (-2, -2), (2, -2), (-2, 2) and (2, 2).
    const float ex = r * std::cos(t), ey = r * std::sin(t);
    const float corners[4][2] = { { cx - ex + ey, cy - ey - ex }, { cx + ex + ey, cy + ey - ex },
        { cx - ex - ey, cy - ey + ex }, { cx + ex - ey, cy + ey + ex } };
    const float uv[4][2] = { { 0, 0 }, { 1, 0 }, { 0, 1 }, { 1, 1 } };
    // The triangles share the diagonal from corner 1 to corner 2 and wind the same way, so they
    // cover the square without overlapping.
    for (int k : { 0, 1, 2, 2, 1, 3 }) {
        BrushVertex v {};
        v.position[0] = corners[k][0];
        v.position[1] = corners[k][1];
        v.position[3] = 1;
        v.texCoord[0] = uv[k][0];
        v.texCoord[1] = uv[k][1];
        std::memcpy(v.color, col, 4 * sizeof(float));
        v.modif = modif;
        stamps.push_back(v);
    }
}

std::vector<uint8_t> bytesOf(const Texture& t, int level)
{
    const int w = t.levelWidth(level), h = t.levelHeight(level);
    std::vector<uint8_t> out(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    t.getBytes(out.data(), static_cast<size_t>(w) * 4, Region::make2D(0, 0, w, h), level);
    return out;
}

size_t residentPages(const Texture& t)
{
    const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    const size_t bytes = static_cast<size_t>(t.width()) * static_cast<size_t>(t.height()) * 4;
    // mincore writes one byte per page, so a partial last page counts too: 40000 bytes in
    // 4096-byte pages need 10 entries.
    std::vector<unsigned char> in((bytes + page - 1) / page);
    // If the query fails, every page is reported as resident.
    if (::mincore(const_cast<uint8_t*>(t.levelData(0)), bytes, in.data()) != 0)
        return in.size();
    size_t n = 0;
    // Only the lowest bit of an entry tells residency; the others are masked off.
    for (unsigned char c : in) n += c & 1;
    return n;
}

void fillRandom(Texture& t, std::mt19937& rng, bool premultiplied)
{
    std::vector<uint8_t> data(static_cast<size_t>(t.width()) * static_cast<size_t>(t.height()) * 4);
    std::uniform_int_distribution<int> byte(0, 255);
    for (size_t i = 0; i < data.size(); i += 4) {
        const int alpha = byte(rng);
        // Integer division rounds down, so a premultiplied colour never exceeds its alpha: 200
        // under alpha 128 gives 100. Both branches draw one number, so the flag does not change
        // how far rng advances.
        for (size_t c = 0; c < 3; ++c) data[i + c] = static_cast<uint8_t>(premultiplied ? byte(rng) * alpha / 255 : byte(rng));
        data[i + 3] = static_cast<uint8_t>(alpha);
    }
    t.replaceRegion(Region::make2D(0, 0, t.width(), t.height()), 0, data.data(), static_cast<size_t>(t.width()) * 4);
}

std::vector<TestVertex> fullQuad()
{
    // The two triangles wind in opposite directions, so with front or back culling one half of the
    // target stays undrawn.
    return {
        { -1, 1, 0, 1, 0, 1 }, { -1, -1, 0, 1, 0, 0 }, { 1, -1, 0, 1, 1, 0 },
        { -1, 1, 0, 1, 0, 1 }, { 1, 1, 0, 1, 1, 1 }, { 1, -1, 0, 1, 1, 0 },
    };
}

} // namespace rodozidi::test
