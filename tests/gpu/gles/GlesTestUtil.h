// Helpers of the OpenGL ES tests: a captured log and a current context that
// fails the test (never skips it) when EGL cannot give one.
#pragma once

#include "gpu/gles/GlesContext.h"
#include "platform/Log.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

namespace rodozidi::test {

class LogCapture {
public:
    LogCapture()
    {
        setLogSink([this](const std::string& line) {
            std::lock_guard lock(m_mutex);
            m_lines.push_back(line);
        });
    }
    ~LogCapture() { setLogSink(nullptr); }

    std::vector<std::string> lines() const
    {
        std::lock_guard lock(m_mutex);
        return m_lines;
    }
    int count(const std::string& part) const
    {
        int n = 0;
        for (const auto& l : lines())
            n += l.find(part) != std::string::npos;
        return n;
    }
    void clear()
    {
        std::lock_guard lock(m_mutex);
        m_lines.clear();
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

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
