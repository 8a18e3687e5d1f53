// Helpers of the OpenGL ES tests: the shared log capture and a current context
// that fails the test (never skips it) when EGL cannot give one.
#pragma once

#include "gpu/gles/GlesContext.h"
#include "support/LogCapture.h"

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

} // namespace rodozidi::test
