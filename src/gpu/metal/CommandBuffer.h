// Command buffers and their encoders. Encoding records commands; commit runs
// them, in commit order, on the device's rasterizer: a buffer that presents,
// or any buffer of a device of two threads or fewer, runs at once on the
// committing thread, any other on the command executor (CommandExecutor.h)
// while the committing thread goes on. A completed command buffer has written
// every texture it targets. Buffer contents are read when the commands run,
// as on a GPU; touching a buffer or texture from the CPU waits for the
// committed commands that use it (DeviceUse.h).
#pragma once

#include "gpu/metal/Library.h"
#include "gpu/metal/RenderPassDescriptor.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace rodozidi::mtl {

class Buffer;
class CommandQueue;
class Drawable;
class RenderPipelineState;
class SamplerState;
class Texture;

// Bindings of one stage that keep their objects alive until execution.
struct RetainedBindings {
    std::array<std::shared_ptr<Buffer>, kMaxBufferBindings> buffers {};
    std::array<size_t, kMaxBufferBindings> offsets {};
    std::array<std::shared_ptr<Texture>, kMaxTextureBindings> textures {};
    std::array<std::shared_ptr<SamplerState>, kMaxSamplerBindings> samplers {};
    StageBindings view() const;
};

struct DrawCommand {
    std::shared_ptr<RenderPipelineState> pipeline;
    RetainedBindings vertex, fragment;
    CullMode cullMode { CullMode::None };
    Winding winding { Winding::Clockwise };
    std::optional<PixelBox> scissor;
    std::shared_ptr<const std::vector<PixelBox>> scissorBoxes;
    uint32_t vertexStart { 0 }, vertexCount { 0 };
};

struct RenderPassCommand {
    RenderPassDescriptor descriptor;
    std::vector<DrawCommand> draws;
};

struct GenerateMipmapsCommand {
    std::shared_ptr<Texture> texture;
    std::optional<PixelBox> changed; // none: all of level 0
};

struct CopyTextureCommand {
    std::shared_ptr<Texture> source, destination;
    int sourceLevel { 0 }, destinationLevel { 0 };
    Origin sourceOrigin, destinationOrigin;
    Size size;
};

struct PresentCommand {
    std::shared_ptr<Drawable> drawable;
};

using Command = std::variant<RenderPassCommand, GenerateMipmapsCommand, CopyTextureCommand, PresentCommand>;

class CommandBuffer;

class RenderCommandEncoder {
public:
    void setRenderPipelineState(std::shared_ptr<RenderPipelineState> pipeline);
    void setVertexBuffer(std::shared_ptr<Buffer> buffer, size_t offset, int index);
    void setFragmentBuffer(std::shared_ptr<Buffer> buffer, size_t offset, int index);
    // Copies the bytes now, like a small constant buffer.
    void setVertexBytes(const void* bytes, size_t length, int index);
    void setFragmentBytes(const void* bytes, size_t length, int index);
    void setVertexTexture(std::shared_ptr<Texture> texture, int index);
    void setFragmentTexture(std::shared_ptr<Texture> texture, int index);
    void setFragmentSamplerState(std::shared_ptr<SamplerState> sampler, int index);
    void setCullMode(CullMode mode) { m_state.cullMode = mode; }
    void setFrontFacingWinding(Winding winding) { m_state.winding = winding; }
    // Later draws write only these pixels of the attachment (rows in storage
    // order); each pixel inside gets the bytes it would get without it. A
    // clear still clears the whole attachment.
    void setScissorRect(PixelBox box)
    {
        m_state.scissor = box;
        m_state.scissorBoxes.reset();
    }
    // The same for several disjoint boxes at once: one draw sets up and bins
    // its triangles once for all of them.
    void setScissorRects(std::vector<PixelBox> boxes)
    {
        m_state.scissor.reset();
        m_state.scissorBoxes = std::make_shared<const std::vector<PixelBox>>(std::move(boxes));
    }
    // Triangles from vertexStart; a trailing incomplete triangle is ignored.
    void drawPrimitives(PrimitiveType type, uint32_t vertexStart, uint32_t vertexCount);
    void endEncoding();

private:
    friend class CommandBuffer;
    RenderCommandEncoder(CommandBuffer* owner, RenderPassDescriptor descriptor);
    bool usable(const char* what) const;

    CommandBuffer* m_owner;
    RenderPassCommand m_pass;
    DrawCommand m_state;
    bool m_ended { false };
};

class BlitCommandEncoder {
public:
    void generateMipmapsForTexture(std::shared_ptr<Texture> texture);
    // Only the mip texels that depend on `changed` of level 0 (Texture::generateMipmaps).
    void generateMipmapsForTexture(std::shared_ptr<Texture> texture, PixelBox changed);
    void copyFromTexture(std::shared_ptr<Texture> source, int sourceLevel, Origin sourceOrigin, Size size,
        std::shared_ptr<Texture> destination, int destinationLevel, Origin destinationOrigin);
    void endEncoding();

private:
    friend class CommandBuffer;
    explicit BlitCommandEncoder(CommandBuffer* owner) : m_owner(owner) {}

    CommandBuffer* m_owner;
    std::vector<Command> m_commands;
    bool m_ended { false };
};

enum class CommandBufferStatus { NotEnqueued, Committed, Completed };

class DeviceUse;

class CommandBuffer : public std::enable_shared_from_this<CommandBuffer> {
public:
    explicit CommandBuffer(std::shared_ptr<CommandQueue> queue) : m_queue(std::move(queue)) {}

    std::shared_ptr<RenderCommandEncoder> renderCommandEncoder(const RenderPassDescriptor& descriptor);
    std::shared_ptr<BlitCommandEncoder> blitCommandEncoder();
    void presentDrawable(std::shared_ptr<Drawable> drawable);
    // Handlers run on the thread that runs the buffer, before it counts as
    // completed; they must not wait for other command buffers.
    void addCompletedHandler(std::function<void(CommandBuffer&)> handler);
    void commit();
    // Commits and runs the buffer on the calling thread, after everything
    // committed before it: for a pass whose result is needed at once, with
    // no hand-over to the executor and back.
    void commitAndWait();
    void waitUntilCompleted() const;
    CommandBufferStatus status() const { return m_status.load(std::memory_order_acquire); }

    std::string label;

private:
    friend class RenderCommandEncoder;
    friend class BlitCommandEncoder;
    friend class CommandQueue;
    friend class CommandExecutor;
    void append(Command command);
    // False (and one log line) when the buffer was committed already.
    bool markCommitted();
    // Counts the buffer as a use of every buffer and texture it names.
    void beginUses();
    // Runs the commands and completes the buffer.
    void run();

    std::shared_ptr<CommandQueue> m_queue;
    std::vector<Command> m_commands;
    std::vector<std::function<void(CommandBuffer&)>> m_completed;
    std::vector<std::pair<std::shared_ptr<const void>, DeviceUse*>> m_uses;
    std::atomic<CommandBufferStatus> m_status { CommandBufferStatus::NotEnqueued };
    bool m_encoderOpen { false };
};

class Device;

class CommandQueue : public std::enable_shared_from_this<CommandQueue> {
public:
    explicit CommandQueue(std::shared_ptr<Device> device) : m_device(std::move(device)) {}
    std::shared_ptr<CommandBuffer> commandBuffer();
    const std::shared_ptr<Device>& device() const { return m_device; }

private:
    friend class CommandBuffer;
    void execute(CommandBuffer& buffer);

    std::shared_ptr<Device> m_device;
    std::mutex m_mutex;
};

} // namespace rodozidi::mtl
