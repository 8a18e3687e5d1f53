// The device of the Metal-like API: makes buffers, textures, samplers,
// pipelines, libraries and command queues, and owns the rasterizer's worker
// threads.
#pragma once

#include "gpu/metal/CommandBuffer.h"
#include "gpu/metal/RenderPipelineState.h"
#include "gpu/metal/SamplerState.h"
#include "gpu/metal/Texture.h"
#include "gpu/metal/WorkerPool.h"
#include "platform/core/Cores.h"

#include <memory>
#include <string>

namespace rodozidi::mtl {

using rodozidi::allowedCores;
// RODOZIDI_RASTER_THREADS when set, else the allowed cores, at most 8.
int defaultRasterThreads();

struct DeviceOptions {
    int threads { 0 };     // 0: defaultRasterThreads()
    bool fastPaths { true }; // fills, copies, row and span forms of shader functions (same bytes either way)
};

class Device : public std::enable_shared_from_this<Device> {
public:
    static std::shared_ptr<Device> create(DeviceOptions options = {});
    // One per process; RODOZIDI_RASTER_THREADS sets its thread count.
    static std::shared_ptr<Device> systemDefaultDevice();

    explicit Device(DeviceOptions options);

    std::shared_ptr<Buffer> newBuffer(size_t length);
    std::shared_ptr<Buffer> newBuffer(const void* bytes, size_t length);
    // Null (and one log line) for a size outside 1..16384 or an invalid format.
    std::shared_ptr<Texture> newTexture(const TextureDescriptor& descriptor);
    std::shared_ptr<SamplerState> newSamplerState(const SamplerDescriptor& descriptor);
    // The shader functions of the application (ShaderLibrary.h).
    std::shared_ptr<Library> newDefaultLibrary();
    std::shared_ptr<Library> newLibrary();
    // Null with the reason in *error when the functions or the format do not fit.
    std::shared_ptr<RenderPipelineState> newRenderPipelineState(const RenderPipelineDescriptor& descriptor, std::string* error);
    std::shared_ptr<CommandQueue> newCommandQueue();

    WorkerPool& workers() { return m_pool; }
    int threadCount() const { return m_pool.threadCount(); }
    // Whether committed command buffers run on the command executor while
    // the committing thread goes on. With two threads or fewer both cores
    // are busy rasterizing already, and a third thread only takes turns.
    bool runsCommandsAhead() const { return m_pool.threadCount() >= 3; }
    bool fastPaths() const { return m_fastPaths; }

private:
    WorkerPool m_pool;
    bool m_fastPaths;
};

} // namespace rodozidi::mtl
