/*
 * Formats one printf-style line and passes it to the sink, or to standard error with a newline
 * when no sink is set.
 */
#include "platform/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace rodozidi {

namespace {
std::mutex g_mutex;
std::function<void(const std::string&)> g_sink;
}

void logLine(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    // Only measures, using up the copy so that args is still whole for the second pass. n leaves
    // out the closing zero, hence the + 1 below.
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line;
    if (n > 0) {
        std::vector<char> buf(static_cast<size_t>(n) + 1);
        std::vsnprintf(buf.data(), buf.size(), format, args);
        line.assign(buf.data(), static_cast<size_t>(n));
    }
    va_end(args);
    // The sink runs under this lock, so it must not call logLine or setLogSink.
    std::lock_guard lock(g_mutex);
    if (g_sink)
        g_sink(line);
    else
        std::fprintf(stderr, "%s\n", line.c_str());
}

void setLogSink(std::function<void(const std::string&)> sink)
{
    std::lock_guard lock(g_mutex);
    g_sink = std::move(sink);
}

} // namespace rodozidi
