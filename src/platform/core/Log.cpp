/*
 * Formats printf-style messages and hands them to a sink if one is set, or else to standard error
 * when their level passes the threshold. The logging functions share one path through format and
 * emit. One mutex guards the sink and keeps it in place during a call, while the threshold is a
 * separate atomic.
 */
#include "platform/core/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string_view>
#include <vector>

namespace rodozidi {

namespace {

std::mutex g_mutex;
std::function<void(const std::string&)> g_sink;

LogLevel thresholdFromEnvironment()
{
    const char* value = std::getenv("RODOZIDI_LOG");
    // Only these two spellings match; a value such as "Debug" leaves the threshold at Warning.
    if (value && (std::strcmp(value, "debug") == 0 || std::strcmp(value, "DEBUG") == 0))
        return LogLevel::Debug;
    return LogLevel::Warning;
}

std::atomic<int>& threshold()
{
    // The environment is read once, on first use, so later changes to the variable have no effect.
    static std::atomic<int> value { static_cast<int>(thresholdFromEnvironment()) };
    return value;
}

std::string format(const char* fmt, va_list args)
{
    va_list copy;
    // The measuring pass consumes its argument list, so it works on a copy and leaves args for the
    // real pass.
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (n <= 0)
        return {};
    // One extra byte for the terminator that vsnprintf writes; the returned string leaves it out.
    std::vector<char> buf(static_cast<size_t>(n) + 1);
    std::vsnprintf(buf.data(), buf.size(), fmt, args);
    return std::string(buf.data(), static_cast<size_t>(n));
}

void emit(LogLevel level, const std::string& line)
{
    std::lock_guard lock(g_mutex);
    if (g_sink) {
        // Runs with g_mutex held, so a sink must not log or call setLogSink itself.
        g_sink(line);
        return;
    }
    if (!logShows(level))
        return;
    const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    // Some diagnostics carry their own line end.
    std::string_view text(line);
    while (!text.empty() && text.back() == '\n')
        text.remove_suffix(1);
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
}

} // namespace

// A macro because va_start has to run in the variadic function itself. It expects a parameter
// named fmt and declares locals, so it fits once per scope.
#define RODOZIDI_LOG_AT(level)                                                                                     \
    va_list args;                                                                                                  \
    va_start(args, fmt);                                                                                           \
    const std::string line = format(fmt, args);                                                                    \
    va_end(args);                                                                                                  \
    emit(level, line)

void logDebug(const char* fmt, ...)
{
    // Skip the formatting when nobody reads the line.
    if (!logShows(LogLevel::Debug)) {
        // The lock ends with this block, before emit takes the same non-recursive mutex.
        std::lock_guard lock(g_mutex);
        if (!g_sink)
            return;
    }
    RODOZIDI_LOG_AT(LogLevel::Debug);
}

void logWarning(const char* fmt, ...) { RODOZIDI_LOG_AT(LogLevel::Warning); }

void logError(const char* fmt, ...) { RODOZIDI_LOG_AT(LogLevel::Error); }

#undef RODOZIDI_LOG_AT

// Relies on LogLevel being declared from least to most severe. Relaxed order is enough, as no
// other data is published through the threshold.
bool logShows(LogLevel level) { return static_cast<int>(level) >= threshold().load(std::memory_order_relaxed); }

void setLogThreshold(LogLevel level) { threshold().store(static_cast<int>(level), std::memory_order_relaxed); }

void setLogSink(std::function<void(const std::string&)> sink)
{
    std::lock_guard lock(g_mutex);
    g_sink = std::move(sink);
}

} // namespace rodozidi
