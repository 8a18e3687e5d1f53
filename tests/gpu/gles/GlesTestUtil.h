// Helpers of the OpenGL ES tests: the shared log capture and a current context
// that fails the test (never skips it) when EGL cannot give one.
#pragma once

#include "gpu/gles/GlesContext.h"
#include "support/LogCapture.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <memory>

namespace rodozidi::test {

// Creates a context and makes it current on this thread; ASSERT in the caller
// with ASSERT_TRUE(ctx && ctx->isCurrent()).
inline std::shared_ptr<GlesContext> makeCurrentContext()
{
    auto ctx = GlesContext::create();
    EXPECT_TRUE(ctx->valid()) << "no OpenGL ES context: " << ctx->failureReason();
    if (ctx->valid()) {
        EXPECT_TRUE(ctx->makeCurrent());
    }
    return ctx;
}

struct GlesTarget {
    GLuint texture { 0 };
    GLuint framebuffer { 0 };
};

// A texture-backed side x side framebuffer, left bound with the viewport on
// it and cleared to the colour.
inline GlesTarget makeClearedTarget(int side, float r, float g, float b, float a)
{
    GlesTarget t;
    glGenTextures(1, &t.texture);
    glBindTexture(GL_TEXTURE_2D, t.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, side, side, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &t.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture, 0);
    glViewport(0, 0, side, side);
    glClearColor(r, g, b, a);
    glClear(GL_COLOR_BUFFER_BIT);
    return t;
}

} // namespace rodozidi::test
