/*
 * Checks which thread may use a GL context, first directly and then through the thread that owns
 * one. Pixels are the proof: a clear followed by a read-back only gives the right colour if the
 * context was really current. The direct tests take the context, try it from short-lived threads
 * and release it, while the last test hands closures to the GL thread, which runs them and passes
 * results back. Refusals are counted in the captured log as well as in return values.
 */
#include "gpu/gles/GlesContext.h"
#include "gpu/gles/GlesThread.h"

#include "GlesTestUtil.h"

#include <GLES2/gl2.h>

#include <gtest/gtest.h>

#include <array>
#include <thread>

using namespace rodozidi;
using rodozidi::test::LogCapture;

namespace {

// Clears a fresh 4x4 framebuffer to the colour and reads its first pixel back.
std::array<uint8_t, 4> clearAndRead(float r, float g, float b, float a)
{
    test::GlesTarget t = test::makeClearedTarget(4, r, g, b, a);
    std::array<uint8_t, 4> px {};
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // The target is unbound before its framebuffer and texture are deleted, so successive calls
    // leave nothing bound.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &t.framebuffer);
    glDeleteTextures(1, &t.texture);
    return px;
}

} // namespace

TEST(GlesContext, SurfacelessContextDrawsIntoAFramebuffer)
{
    auto ctx = test::makeCurrentContext();
    ASSERT_TRUE(ctx->isCurrent());
    EXPECT_EQ(GlesContext::current(), ctx.get());
    const std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    EXPECT_NE(version.find("OpenGL ES"), std::string::npos) << version;
    EXPECT_EQ(clearAndRead(1, 0, 0, 1), (std::array<uint8_t, 4> { 255, 0, 0, 255 }));
    ctx->doneCurrent();
    EXPECT_FALSE(ctx->isCurrent());
    EXPECT_EQ(GlesContext::current(), nullptr);
}

TEST(GlesContext, ASecondThreadIsRefusedWhileTheOwnerHoldsIt)
{
    LogCapture log;
    auto ctx = test::makeCurrentContext();
    ASSERT_TRUE(ctx->isCurrent());
    bool tookIt = true;
    std::thread([&] { tookIt = ctx->makeCurrent(); }).join();
    EXPECT_FALSE(tookIt);
    // A second refused attempt adds no second log line.
    std::thread([&] { tookIt = ctx->makeCurrent(); }).join();
    EXPECT_EQ(log.count("owned by another thread"), 1);
    // Released, it can move to another thread (the redraw queue does this).
    ctx->doneCurrent();
    // The borrowing thread must release the context before it ends, or the takeover by the test
    // thread below would be refused.
    std::thread([&] {
        tookIt = ctx->makeCurrent();
        ctx->doneCurrent();
    }).join();
    EXPECT_TRUE(tookIt);
    EXPECT_TRUE(ctx->makeCurrent());
    ctx->doneCurrent();
}

TEST(GlesContext, ADeadContextRefusesWorkAndSaysSoOnce)
{
    LogCapture log;
    auto ctx = test::makeCurrentContext();
    ASSERT_TRUE(ctx->isCurrent());
    ctx->invalidate();
    EXPECT_FALSE(ctx->valid());
    EXPECT_FALSE(ctx->isCurrent());
    EXPECT_EQ(GlesContext::current(), nullptr);
    EXPECT_FALSE(ctx->makeCurrent());
    EXPECT_FALSE(ctx->makeCurrent());
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.count("not available"), 1);
}

TEST(GlesThread, OtherThreadsHandWorkToTheGlThread)
{
    GlesThread gl;
    ASSERT_TRUE(gl.valid()) << gl.context()->failureReason();
    EXPECT_FALSE(gl.isGlThread());
    // Work from two other threads runs on the GL thread with the context current.
    std::array<uint8_t, 4> a {}, b {};
    bool currentThere = false;
    std::thread t1([&] { a = gl.run([] { return clearAndRead(0, 1, 0, 1); }); });
    std::thread t2([&] {
        b = gl.run([&] {
            currentThere = gl.isGlThread() && gl.context()->isCurrent();
            return clearAndRead(0, 0, 1, 1);
        });
    });
    t1.join();
    t2.join();
    EXPECT_TRUE(currentThere);
    EXPECT_EQ(a, (std::array<uint8_t, 4> { 0, 255, 0, 255 }));
    EXPECT_EQ(b, (std::array<uint8_t, 4> { 0, 0, 255, 255 }));
    // Nested run from the GL thread does not deadlock.
    EXPECT_EQ(gl.run([&] { return gl.run([] { return 7; }); }), 7);
    // The context stays with its thread.
    EXPECT_FALSE(gl.context()->makeCurrent());
    int order = 0;
    // Digits record the sequence: 0 * 10 + 1 = 1, then 1 * 10 + 2 = 12, while the reverse order
    // would give 21. The empty run waits its turn behind both posts, so order is final when read.
    gl.post([&] { order = order * 10 + 1; });
    gl.post([&] { order = order * 10 + 2; });
    gl.run([] {});
    EXPECT_EQ(order, 12);
}
