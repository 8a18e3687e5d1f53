/*
 * Records drawing, mipmap, copy and present work as a list of commands and replays it on the CPU.
 * An encoder gathers its commands privately and hands them to its command buffer when it ends, so
 * encode, endEncoding, then commit is the required order. Committing either runs the list on the
 * calling thread or counts its resources as in use and queues it; both ways lead to run(), which
 * executes, calls the handlers, releases the uses and marks completion. An encoder holds a bare
 * pointer to its command buffer, which must still exist when endEncoding is called.
 */
#include "gpu/metal/CommandBuffer.h"

#include "gpu/metal/Buffer.h"
#include "gpu/metal/CommandExecutor.h"
#include "gpu/metal/DeviceUse.h"
#include "gpu/metal/Device.h"
#include "gpu/metal/MetalLayer.h"
#include "gpu/metal/Rasterizer.h"
#include "gpu/metal/RenderPipelineState.h"
#include "gpu/metal/Texture.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <cstring>

namespace rodozidi::mtl {

// The result borrows bare pointers, so it is valid only while these bindings live. During a run
// the command buffer's list keeps them, and it is cleared after the last command.
StageBindings RetainedBindings::view() const
{
    StageBindings b;
    for (size_t i = 0; i < buffers.size(); ++i) b.buffers[i] = { buffers[i].get(), offsets[i] };
    for (size_t i = 0; i < textures.size(); ++i) b.textures[i] = textures[i].get();
    for (size_t i = 0; i < samplers.size(); ++i) b.samplers[i] = samplers[i].get();
    return b;
}

// --- RenderCommandEncoder

RenderCommandEncoder::RenderCommandEncoder(CommandBuffer* owner, RenderPassDescriptor descriptor)
    : m_owner(owner)
{
    m_pass.descriptor = std::move(descriptor);
}

// The inline setters for culling, winding and scissor skip this check; after the end they only
// alter m_state, which no further draw can copy.
bool RenderCommandEncoder::usable(const char* what) const
{
    if (m_ended) logWarning("render encoder: %s after endEncoding ignored", what);
    return !m_ended;
}

void RenderCommandEncoder::setRenderPipelineState(std::shared_ptr<RenderPipelineState> pipeline)
{
    if (usable("setRenderPipelineState")) m_state.pipeline = std::move(pipeline);
}

namespace {

template <class Array>
bool validIndex(const Array& a, int index, const char* what)
{
    if (index >= 0 && static_cast<size_t>(index) < a.size()) return true;
    logWarning("render encoder: %s index %d out of range", what, index);
    return false;
}

} // namespace

// A null buffer empties the slot. The offset is stored as given, with no check against the
// buffer's length.
void RenderCommandEncoder::setVertexBuffer(std::shared_ptr<Buffer> buffer, size_t offset, int index)
{
    if (!usable("setVertexBuffer") || !validIndex(m_state.vertex.buffers, index, "vertex buffer")) return;
    m_state.vertex.buffers[static_cast<size_t>(index)] = std::move(buffer);
    m_state.vertex.offsets[static_cast<size_t>(index)] = offset;
}

void RenderCommandEncoder::setFragmentBuffer(std::shared_ptr<Buffer> buffer, size_t offset, int index)
{
    if (!usable("setFragmentBuffer") || !validIndex(m_state.fragment.buffers, index, "fragment buffer")) return;
    m_state.fragment.buffers[static_cast<size_t>(index)] = std::move(buffer);
    m_state.fragment.offsets[static_cast<size_t>(index)] = offset;
}

// Each call makes a fresh buffer, so the caller may reuse its memory at once and earlier draws
// keep the bytes they were recorded with.
void RenderCommandEncoder::setVertexBytes(const void* bytes, size_t length, int index)
{
    setVertexBuffer(std::make_shared<Buffer>(bytes, length), 0, index);
}

void RenderCommandEncoder::setFragmentBytes(const void* bytes, size_t length, int index)
{
    setFragmentBuffer(std::make_shared<Buffer>(bytes, length), 0, index);
}

void RenderCommandEncoder::setVertexTexture(std::shared_ptr<Texture> texture, int index)
{
    if (usable("setVertexTexture") && validIndex(m_state.vertex.textures, index, "vertex texture"))
        m_state.vertex.textures[static_cast<size_t>(index)] = std::move(texture);
}

void RenderCommandEncoder::setFragmentTexture(std::shared_ptr<Texture> texture, int index)
{
    if (usable("setFragmentTexture") && validIndex(m_state.fragment.textures, index, "fragment texture"))
        m_state.fragment.textures[static_cast<size_t>(index)] = std::move(texture);
}

void RenderCommandEncoder::setFragmentSamplerState(std::shared_ptr<SamplerState> sampler, int index)
{
    if (usable("setFragmentSamplerState") && validIndex(m_state.fragment.samplers, index, "fragment sampler"))
        m_state.fragment.samplers[static_cast<size_t>(index)] = std::move(sampler);
}

void RenderCommandEncoder::drawPrimitives(PrimitiveType, uint32_t vertexStart, uint32_t vertexCount)
{
    if (!usable("drawPrimitives")) return;
    if (!m_state.pipeline) {
        logWarning("render encoder: draw without a pipeline state skipped");
        return;
    }
    constexpr uint32_t kMaxVertices = 1u << 24; // far beyond any buffer of ours; keeps a bad count from eating memory
    // Exactly 16,777,216 vertices still pass; one more and the draw is dropped whole, not
    // shortened.
    if (vertexCount > kMaxVertices) {
        logWarning("render encoder: draw of %u vertices refused", vertexCount);
        return;
    }
    // The draw takes a copy of all current state, so later setters affect later draws only. The
    // copy shares the bound objects: bytes written to a bound buffer before the commands run are
    // seen by this draw too.
    DrawCommand draw = m_state;
    draw.vertexStart = vertexStart;
    draw.vertexCount = vertexCount;
    m_pass.draws.push_back(std::move(draw));
}

void RenderCommandEncoder::endEncoding()
{
    if (m_ended) return;
    m_ended = true;
    m_owner->m_encoderOpen = false;
    // A pass without draws is handed over as well, because its clear must still happen. m_pass is
    // moved from here, and m_ended keeps a second call from appending the empty remains.
    m_owner->append(std::move(m_pass));
}

// --- BlitCommandEncoder

void BlitCommandEncoder::generateMipmapsForTexture(std::shared_ptr<Texture> texture)
{
    if (!m_ended && texture) m_commands.emplace_back(GenerateMipmapsCommand { std::move(texture), std::nullopt });
}

void BlitCommandEncoder::generateMipmapsForTexture(std::shared_ptr<Texture> texture, PixelBox changed)
{
    if (!m_ended && texture) m_commands.emplace_back(GenerateMipmapsCommand { std::move(texture), changed });
}

void BlitCommandEncoder::copyFromTexture(std::shared_ptr<Texture> source, int sourceLevel, Origin sourceOrigin, Size size,
    std::shared_ptr<Texture> destination, int destinationLevel, Origin destinationOrigin)
{
    if (m_ended || !source || !destination) return;
    m_commands.emplace_back(CopyTextureCommand { std::move(source), std::move(destination), sourceLevel, destinationLevel,
        sourceOrigin, destinationOrigin, size });
}

void BlitCommandEncoder::endEncoding()
{
    if (m_ended) return;
    m_ended = true;
    m_owner->m_encoderOpen = false;
    // Commands go over one by one in recorded order, so a copy followed by mipmap generation on
    // the same texture reads the copied texels.
    for (auto& c : m_commands) m_owner->append(std::move(c));
    m_commands.clear();
}

// --- CommandBuffer

std::shared_ptr<RenderCommandEncoder> CommandBuffer::renderCommandEncoder(const RenderPassDescriptor& descriptor)
{
    // One open encoder at a time keeps the passes from interleaving: the next can begin only after
    // the previous one has appended its commands.
    if (m_status != CommandBufferStatus::NotEnqueued || m_encoderOpen) {
        logWarning("command buffer: render encoder refused (%s)", m_encoderOpen ? "another encoder is open" : "already committed");
        return nullptr;
    }
    const auto& attachment = descriptor.colorAttachments[0];
    // runPass dereferences the texture and uses the level without testing them again, so this
    // check is what it relies on. With three mip levels, levels 0 to 2 are accepted.
    if (!attachment.texture || attachment.level < 0 || attachment.level >= attachment.texture->mipmapLevelCount()) {
        logWarning("command buffer: render pass without a valid colour attachment");
        return nullptr;
    }
    m_encoderOpen = true;
    return std::shared_ptr<RenderCommandEncoder>(new RenderCommandEncoder(this, descriptor));
}

std::shared_ptr<BlitCommandEncoder> CommandBuffer::blitCommandEncoder()
{
    if (m_status != CommandBufferStatus::NotEnqueued || m_encoderOpen) {
        logWarning("command buffer: blit encoder refused (%s)", m_encoderOpen ? "another encoder is open" : "already committed");
        return nullptr;
    }
    m_encoderOpen = true;
    return std::shared_ptr<BlitCommandEncoder>(new BlitCommandEncoder(this));
}

// The command is appended at once, even while an encoder is open, and would then come before that
// encoder's work. End the encoder first to present what it draws.
void CommandBuffer::presentDrawable(std::shared_ptr<Drawable> drawable)
{
    if (drawable) append(PresentCommand { std::move(drawable) });
}

// Add handlers before committing: run() calls those it finds and then empties the list.
void CommandBuffer::addCompletedHandler(std::function<void(CommandBuffer&)> handler)
{
    if (handler) m_completed.push_back(std::move(handler));
}

// Once the buffer is committed the command is dropped silently, which is also what happens to an
// encoder that ends too late. The list therefore stays unchanged while another thread may be
// reading it.
void CommandBuffer::append(Command command)
{
    if (status() == CommandBufferStatus::NotEnqueued) m_commands.push_back(std::move(command));
}

bool CommandBuffer::markCommitted()
{
    if (status() != CommandBufferStatus::NotEnqueued) {
        logWarning("command buffer: commit twice ignored");
        return false;
    }
    if (m_encoderOpen) logWarning("command buffer: committed with an encoder still open; its commands are dropped");
    m_status.store(CommandBufferStatus::Committed, std::memory_order_release);
    return true;
}

// No uses are counted here, since the buffer has already run when this returns; run() then finds
// m_uses empty.
void CommandBuffer::commitAndWait()
{
    if (markCommitted()) CommandExecutor::shared().runNow(*this);
}

void CommandBuffer::commit()
{
    if (!markCommitted()) return;
    const bool presents = std::any_of(m_commands.begin(), m_commands.end(),
        [](const Command& c) { return std::holds_alternative<PresentCommand>(c); });
    // The executor needs shared ownership to keep the buffer alive until it runs. A buffer not
    // owned by a shared_ptr yields null here and runs on this thread instead.
    auto self = weak_from_this().lock();
    // Presenting hands a frame to the window at once, on the committing thread.
    if (presents || !self || !m_queue->device()->runsCommandsAhead()) {
        CommandExecutor::shared().runNow(*this);
        return;
    }
    // Uses must be counted before queuing. The other way round, the executor could run the buffer
    // and walk m_uses while it is still being filled, and a CPU access in between would see the
    // resource as unused.
    beginUses();
    CommandExecutor::shared().enqueue(std::move(self));
}

// A buffer that was never committed returns at once, as the condition only waits for Committed to
// pass.
void CommandBuffer::waitUntilCompleted() const
{
    if (status() == CommandBufferStatus::Completed) return;
    CommandExecutor::shared().helpUntil([this] { return status() != CommandBufferStatus::Committed; });
}

// A resource named several times is counted each time: a texture bound in three draws gets three
// begin() calls and three entries, which run() matches with three end() calls. Each entry also
// holds the resource, keeping its DeviceUse pointer valid until then.
void CommandBuffer::beginUses()
{
    auto use = [this](const auto& resource) {
        if (!resource) return;
        DeviceUse& u = resource->deviceUse();
        u.begin();
        m_uses.emplace_back(resource, &u);
    };
    auto bindings = [&](const RetainedBindings& b) {
        for (const auto& buffer : b.buffers) use(buffer);
        for (const auto& texture : b.textures) use(texture);
    };
    // Presents have no branch because commit runs a presenting buffer directly and never gets here
    // with one.
    for (const Command& command : m_commands) {
        if (auto* pass = std::get_if<RenderPassCommand>(&command)) {
            use(pass->descriptor.colorAttachments[0].texture);
            for (const DrawCommand& d : pass->draws) {
                bindings(d.vertex);
                bindings(d.fragment);
            }
        } else if (auto* mips = std::get_if<GenerateMipmapsCommand>(&command)) {
            use(mips->texture);
        } else if (auto* copy = std::get_if<CopyTextureCommand>(&command)) {
            use(copy->source);
            use(copy->destination);
        }
    }
}

// The flag covers both commands and handlers, which run while this buffer's uses are still
// counted. Its previous value is put back, not simply false, so a run inside another leaves the
// outer one's flag set.
void CommandBuffer::run()
{
    const bool outer = device::t_runningCommands;
    device::t_runningCommands = true;
    m_queue->execute(*this);
    for (auto& h : m_completed) h(*this);
    device::t_runningCommands = outer;
    m_completed.clear();
    for (auto& [resource, use] : m_uses) use->end();
    m_uses.clear();
    m_commands.clear();
    // Stored last, with release order: a thread that reads Completed through status() also sees
    // the finished texture writes and the emptied lists.
    m_status.store(CommandBufferStatus::Completed, std::memory_order_release);
}

// --- CommandQueue

std::shared_ptr<CommandBuffer> CommandQueue::commandBuffer()
{
    return std::make_shared<CommandBuffer>(shared_from_this());
}

namespace {

// The clear is handed to the first draw that is really rasterized and then forgotten. If the first
// of three draws has the wrong format, the second carries the clear and the third gets null; if
// all are skipped, or there are none, clearLevel does it alone.
void runPass(Device& device, const RenderPassCommand& pass)
{
    const auto& a = pass.descriptor.colorAttachments[0];
    Texture& target = *a.texture;
    const ClearColor* pending = a.loadAction == LoadAction::Clear ? &a.clearColor : nullptr;
    for (const DrawCommand& d : pass.draws) {
        if (d.pipeline->colorPixelFormat() != target.pixelFormat()) {
            logWarning("render pass: pipeline %s renders %s, the attachment is %s; draw skipped", d.pipeline->label().c_str(),
                pixelFormatName(d.pipeline->colorPixelFormat()), pixelFormatName(target.pixelFormat()));
            continue;
        }
        DrawRequest req;
        req.target = &target;
        req.level = a.level;
        req.pipeline = d.pipeline.get();
        req.vertex = d.vertex.view();
        req.fragment = d.fragment.view();
        req.cullMode = d.cullMode;
        req.winding = d.winding;
        req.vertexStart = d.vertexStart;
        req.vertexCount = d.vertexCount;
        req.scissor = d.scissor;
        req.scissorBoxes = d.scissorBoxes.get();
        rasterize(device.workers(), device.fastPaths(), req, pending);
        pending = nullptr;
    }
    if (pending) clearLevel(device.workers(), target, a.level, *pending);
}

void runCopy(const CopyTextureCommand& c)
{
    Texture& s = *c.source;
    Texture& d = *c.destination;
    // The copy is refused whole, never clipped: 64 texels at x 192 fit a level 256 wide, at x 224
    // they reach 288 and fail. The level tests come first so that the sizes are asked only of
    // levels that exist. An empty size passes and copies nothing.
    const bool ok = c.sourceLevel >= 0 && c.sourceLevel < s.mipmapLevelCount() && c.destinationLevel >= 0
        && c.destinationLevel < d.mipmapLevelCount() && c.size.width >= 0 && c.size.height >= 0
        && c.sourceOrigin.x >= 0 && c.sourceOrigin.y >= 0 && c.destinationOrigin.x >= 0 && c.destinationOrigin.y >= 0
        && c.sourceOrigin.x + c.size.width <= s.levelWidth(c.sourceLevel)
        && c.sourceOrigin.y + c.size.height <= s.levelHeight(c.sourceLevel)
        && c.destinationOrigin.x + c.size.width <= d.levelWidth(c.destinationLevel)
        && c.destinationOrigin.y + c.size.height <= d.levelHeight(c.destinationLevel)
        && s.pixelFormat() == d.pixelFormat();
    if (!ok) {
        logWarning("blit: texture copy outside the textures or between formats refused");
        return;
    }
    // Rows are copied singly because the two levels may differ in stride. Texels take 4 bytes, so
    // with 1024 bytes per row, origin (2, 1) starts at 1024 + 8 = 1032. memmove permits a row to
    // overlap itself when both sides are the same level.
    for (int y = 0; y < c.size.height; ++y)
        std::memmove(d.levelData(c.destinationLevel) + static_cast<size_t>(c.destinationOrigin.y + y) * d.levelBytesPerRow(c.destinationLevel)
                + static_cast<size_t>(c.destinationOrigin.x) * 4,
            s.levelData(c.sourceLevel) + static_cast<size_t>(c.sourceOrigin.y + y) * s.levelBytesPerRow(c.sourceLevel)
                + static_cast<size_t>(c.sourceOrigin.x) * 4,
            static_cast<size_t>(c.size.width) * 4);
    // The box ends are exclusive: x 2 with width 3 is noted as 2 to 5.
    d.noteWrittenLevel(c.destinationLevel, { c.destinationOrigin.x, c.destinationOrigin.y,
        c.destinationOrigin.x + c.size.width, c.destinationOrigin.y + c.size.height });
}

} // namespace

void CommandQueue::execute(CommandBuffer& buffer)
{
    // Held for the whole list, so buffers of one queue cannot mix their commands. It is released
    // before run() calls the completion handlers.
    std::lock_guard lock(m_mutex);
    Device& device = *m_device;
    for (const Command& command : buffer.m_commands) {
        if (auto* pass = std::get_if<RenderPassCommand>(&command)) runPass(device, *pass);
        else if (auto* mips = std::get_if<GenerateMipmapsCommand>(&command)) mips->texture->generateMipmaps(&device.workers(), mips->changed.value_or(PixelBox { 0, 0, mips->texture->width(), mips->texture->height() }));
        else if (auto* copy = std::get_if<CopyTextureCommand>(&command)) runCopy(*copy);
        else if (auto* present = std::get_if<PresentCommand>(&command)) present->drawable->present();
    }
}

} // namespace rodozidi::mtl
