/*
 * Creates the objects of the rendering API and sets how many threads rasterize. Textures and
 * pipelines are checked here and refused with null, so callers must test those results. Command
 * queues keep the device alive through a shared pointer, which is why a device has to be made by
 * create() or systemDefaultDevice() before newCommandQueue is called.
 */
#include "gpu/metal/Device.h"

#include "gpu/metal/Buffer.h"
#include "gpu/metal/ShaderLibrary.h"
#include "platform/core/Cores.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace rodozidi::mtl {

// A positive environment value wins, capped at 64: "12" gives 12 and "100" gives 64. Zero,
// negative or non-numeric text falls through to the allowed cores, held between 1 and 8. A
// positive thread count in DeviceOptions bypasses both limits.
int defaultRasterThreads()
{
    if (const char* env = std::getenv("RODOZIDI_RASTER_THREADS")) {
        const int n = std::atoi(env);
        if (n > 0) return std::min(n, 64);
    }
    return std::clamp(allowedCores(), 1, 8);
}

Device::Device(DeviceOptions options)
    : m_pool(options.threads > 0 ? options.threads : defaultRasterThreads())
    , m_fastPaths(options.fastPaths)
{
}

std::shared_ptr<Device> Device::create(DeviceOptions options)
{
    return std::make_shared<Device>(options);
}

std::shared_ptr<Device> Device::systemDefaultDevice()
{
    static std::mutex mutex;
    static std::shared_ptr<Device> device;
    // The lock makes concurrent first calls share one device, which the static pointer then keeps
    // until the process exits.
    std::lock_guard lock(mutex);
    if (!device) device = create();
    return device;
}

std::shared_ptr<Buffer> Device::newBuffer(size_t length)
{
    return std::make_shared<Buffer>(length);
}

std::shared_ptr<Buffer> Device::newBuffer(const void* bytes, size_t length)
{
    return std::make_shared<Buffer>(bytes, length);
}

std::shared_ptr<Texture> Device::newTexture(const TextureDescriptor& d)
{
    constexpr int kMaxSide = 16384;
    // Sides from 1 to 16384 are accepted, both ends included.
    if (d.width < 1 || d.height < 1 || d.width > kMaxSide || d.height > kMaxSide || d.pixelFormat == PixelFormat::Invalid) {
        logWarning("newTexture refused: %dx%d %s", d.width, d.height, pixelFormatName(d.pixelFormat));
        return nullptr;
    }
    return std::make_shared<Texture>(d);
}

std::shared_ptr<SamplerState> Device::newSamplerState(const SamplerDescriptor& d)
{
    return std::make_shared<SamplerState>(d);
}

std::shared_ptr<Library> Device::newDefaultLibrary()
{
    auto library = std::make_shared<Library>();
    addDefaultShaderFunctions(*library);
    return library;
}

std::shared_ptr<Library> Device::newLibrary()
{
    return std::make_shared<Library>();
}

// The checks stop at the first failure and put its reason in error, if given; success clears it.
// Function type is tested before vertex() or fragment() is read, so each is asked only of a
// function of its own kind.
std::shared_ptr<RenderPipelineState> Device::newRenderPipelineState(const RenderPipelineDescriptor& d, std::string* error)
{
    auto fail = [&](const std::string& why) -> std::shared_ptr<RenderPipelineState> {
        if (error) *error = why;
        return nullptr;
    };
    if (!d.vertexFunction) return fail("no vertex function");
    if (d.vertexFunction->functionType() != FunctionType::Vertex || !d.vertexFunction->vertex().function)
        return fail("function \"" + d.vertexFunction->name() + "\" is not a vertex function");
    if (!d.fragmentFunction) return fail("no fragment function");
    if (d.fragmentFunction->functionType() != FunctionType::Fragment || !d.fragmentFunction->fragment().function)
        return fail("function \"" + d.fragmentFunction->name() + "\" is not a fragment function");
    const PixelFormat format = d.colorAttachments[0].pixelFormat;
    if (format != PixelFormat::RGBA8Unorm && format != PixelFormat::BGRA8Unorm)
        return fail("colour attachment 0 has no renderable pixel format");
    if (error) error->clear();
    return std::make_shared<RenderPipelineState>(d.vertexFunction->vertex(), d.fragmentFunction->fragment(), format,
        d.vertexFunction->name(), d.fragmentFunction->name(), d.label.empty() ? d.fragmentFunction->name() : d.label);
}

std::shared_ptr<CommandQueue> Device::newCommandQueue()
{
    return std::make_shared<CommandQueue>(shared_from_this());
}

} // namespace rodozidi::mtl
