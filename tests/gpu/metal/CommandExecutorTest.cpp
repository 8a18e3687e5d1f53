// Committed command buffers run on the executor while the committing thread
// goes on: whatever the CPU reads or writes of a buffer or texture waits for
// the committed commands that use it, and the commands run in commit order.
// The executor is held inside a completed handler so that a committed draw
// is certain not to have run yet. Devices of two threads or fewer run
// every commit at once.
#include "MetalTestKit.h"

#include "gpu/metal/CommandBuffer.h"
#include "gpu/metal/RenderPassDescriptor.h"
#include "gpu/metal/Texture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <future>

namespace rodozidi::test {
namespace {

using namespace mtl;
using namespace std::chrono_literals;

// A device that runs its command buffers ahead of the committing thread.
const DeviceOptions kAhead { 8 };

// Holds the executor in a completed handler until released.
class HeldExecutor {
public:
    // Commits an empty 1x1 pass whose completed handler blocks, so whatever the kit commits next
    // stays queued behind it. The kit needs more than two threads: where commits run at once,
    // commit() would wait here for a release that nobody can make yet.
    explicit HeldExecutor(MetalKit& kit)
    {
        auto commands = kit.queue->commandBuffer();
        RenderPassDescriptor pass;
        pass.colorAttachments[0].texture = kit.texture(1, 1);
        commands->renderCommandEncoder(pass)->endEncoding();
        // A shared future can be copied, so the lambda stays copyable and holds its own share of
        // the state the promise sets.
        auto released = m_release.get_future().share();
        commands->addCompletedHandler([released](CommandBuffer&) { released.wait(); });
        commands->commit();
    }
    ~HeldExecutor() { release(); }
    void release()
    {
        // A second set_value on a promise throws, so the flag lets an explicit release be followed
        // by the one in the destructor. The flag is a plain bool: release from one thread only.
        if (!m_released) m_release.set_value();
        m_released = true;
    }

private:
    std::promise<void> m_release;
    bool m_released { false };
};

// Only x differs from one call to the next, so passes that overlap share everything but their
// position.
std::vector<BrushVertex> stampsAt(float x)
{
    std::vector<BrushVertex> stamps;
    const float colour[4] = { 0.8f, 0.2f, 0.1f, 0.8f };
    appendBrushStamp(stamps, x, 0.0f, 0.4f, 0.3f, colour, 0);
    return stamps;
}

std::shared_ptr<Texture> whiteBrush(MetalKit& kit)
{
    auto brush = kit.texture(8, 8, PixelFormat::RGBA8Unorm, true);
    const std::vector<uint8_t> white(8 * 8 * 4, 255);
    brush->replaceRegion(Region::make2D(0, 0, 8, 8), 0, white.data(), 8 * 4);
    brush->generateMipmaps(nullptr);
    return brush;
}

// What the stamps draw when every pass is waited for.
std::vector<uint8_t> expectedBytes(const std::vector<std::vector<BrushVertex>>& passes)
{
    // Each pass is waited for before the next is encoded, so the result doesn't depend on how far
    // the executor runs ahead.
    MetalKit kit;
    auto target = kit.texture(32, 32);
    auto brush = whiteBrush(kit);
    for (const auto& stamps : passes) {
        auto vertices = kit.device->newBuffer(stamps.data(), stamps.size() * sizeof(BrushVertex));
        kit.drawBrushBuffer(target, brush, vertices, static_cast<uint32_t>(stamps.size()))->waitUntilCompleted();
    }
    return bytesOf(*target);
}

TEST(CommandExecutor, ReadingATextureWaitsForTheDrawsCommittedToIt)
{
    MetalKit kit(kAhead);
    auto target = kit.texture(32, 32);
    auto brush = whiteBrush(kit);
    const auto first = stampsAt(-0.3f), second = stampsAt(0.2f);
    // Declared outside the held scope because the destructor of a future from std::async waits for
    // its task. Declared after held in that scope, it would be destroyed first and wait for a read
    // that needs the release.
    std::future<std::vector<uint8_t>> read;
    {
        HeldExecutor held(kit);
        auto a = kit.device->newBuffer(first.data(), first.size() * sizeof(BrushVertex));
        auto b = kit.device->newBuffer(second.data(), second.size() * sizeof(BrushVertex));
        auto drawA = kit.drawBrushBuffer(target, brush, a, static_cast<uint32_t>(first.size()));
        auto drawB = kit.drawBrushBuffer(target, brush, b, static_cast<uint32_t>(second.size()));
        EXPECT_EQ(drawA->status(), CommandBufferStatus::Committed);
        EXPECT_EQ(drawB->status(), CommandBufferStatus::Committed);
        read = std::async(std::launch::async, [&] { return bytesOf(*target); });
        // A slow machine can't fail this check, since a read that has not started yet times out
        // too. It fails only when the read finishes while the draws are still queued.
        EXPECT_EQ(read.wait_for(50ms), std::future_status::timeout) << "the read did not wait for the draws";
    }
    EXPECT_EQ(read.get(), expectedBytes({ first, second }));
}

TEST(CommandExecutor, WritingABufferWaitsForTheDrawThatReadsIt)
{
    MetalKit kit(kAhead);
    auto target = kit.texture(32, 32);
    auto brush = whiteBrush(kit);
    const auto drawn = stampsAt(-0.3f), later = stampsAt(0.4f);
    auto vertices = kit.device->newBuffer(drawn.data(), drawn.size() * sizeof(BrushVertex));
    std::future<void> write;
    {
        HeldExecutor held(kit);
        kit.drawBrushBuffer(target, brush, vertices, static_cast<uint32_t>(drawn.size()));
        // contents() must be called inside the task, as that is where the wait happens; on this
        // thread it would block before held could be released. The copy also needs later to have
        // no more vertices than drawn.
        write = std::async(std::launch::async,
            [&] { std::memcpy(vertices->contents(), later.data(), later.size() * sizeof(BrushVertex)); });
        EXPECT_EQ(write.wait_for(50ms), std::future_status::timeout) << "the write did not wait for the draw";
    }
    // Joins the writer first, so the buffer already holds the later stamps when the target is
    // compared with the drawn ones.
    write.get();
    EXPECT_EQ(bytesOf(*target), expectedBytes({ drawn }));
}

TEST(CommandExecutor, WaitingForABufferRunsWhatWasCommittedBeforeIt)
{
    MetalKit kit(kAhead);
    auto target = kit.texture(32, 32);
    auto brush = whiteBrush(kit);
    std::vector<std::vector<BrushVertex>> passes;
    std::vector<std::shared_ptr<Buffer>> buffers;
    std::shared_ptr<CommandBuffer> last;
    // Twelve passes with x from -0.6 to 0.5 in steps of 0.1; only the last is waited for, so the
    // comparison also covers the eleven before it.
    for (int i = 0; i < 12; ++i) {
        passes.push_back(stampsAt(-0.6f + 0.1f * static_cast<float>(i)));
        buffers.push_back(kit.device->newBuffer(passes.back().data(), passes.back().size() * sizeof(BrushVertex)));
        last = kit.drawBrushBuffer(target, brush, buffers.back(), static_cast<uint32_t>(passes.back().size()));
    }
    last->waitUntilCompleted();
    EXPECT_EQ(last->status(), CommandBufferStatus::Completed);
    EXPECT_EQ(bytesOf(*target), expectedBytes(passes));
}

TEST(CommandExecutor, CommittedWorkOutlivesEveryOtherReferenceToItsObjects)
{
    std::future<std::vector<uint8_t>> read;
    std::shared_ptr<CommandBuffer> after;
    {
        MetalKit kit(kAhead);
        // Locals go in reverse order: other and target are destroyed while the executor is still
        // held, then held releases it, and kit goes last.
        HeldExecutor held(kit);
        auto target = kit.texture(32, 32);
        const auto stamps = stampsAt(0.0f);
        // The brush, the vertex buffer and the returned command buffer are temporaries, gone from
        // the test when this statement ends.
        kit.drawBrushBuffer(target, whiteBrush(kit),
            kit.device->newBuffer(stamps.data(), stamps.size() * sizeof(BrushVertex)),
            static_cast<uint32_t>(stamps.size()));
        // The kit, the target and the pass's objects go; the queued pass keeps them.
        MetalKit other(kAhead);
        auto commands = other.queue->commandBuffer();
        RenderPassDescriptor pass;
        pass.colorAttachments[0].texture = other.texture(1, 1);
        commands->renderCommandEncoder(pass)->endEncoding();
        commands->commit();
        after = commands;
    }
    after->waitUntilCompleted();
    EXPECT_EQ(after->status(), CommandBufferStatus::Completed);
}

TEST(CommandExecutor, DevicesOfTwoThreadsOrFewerRunEveryCommitAtOnce)
{
    for (int threads : { 1, 2 }) {
        SCOPED_TRACE(threads);
        MetalKit kit(DeviceOptions { threads });
        auto target = kit.texture(32, 32);
        const auto stamps = stampsAt(0.1f);
        auto commands = kit.drawBrushBuffer(target, whiteBrush(kit),
            kit.device->newBuffer(stamps.data(), stamps.size() * sizeof(BrushVertex)),
            static_cast<uint32_t>(stamps.size()));
        // Nothing waits before this check: the commit itself must have finished the work. A
        // HeldExecutor can't be used here, as its constructor would never return.
        EXPECT_EQ(commands->status(), CommandBufferStatus::Completed);
        EXPECT_FALSE(target->deviceUse().inUse());
    }
}

} // namespace
} // namespace rodozidi::test
