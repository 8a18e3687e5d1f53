// Plain lines on standard error, with a level. Debug lines (the engine's
// diagnostics) show only with RODOZIDI_LOG=debug; warnings and errors always.
#pragma once

#include <functional>
#include <string>

namespace rodozidi {

enum class LogLevel { Debug, Warning, Error };

[[gnu::format(printf, 1, 2)]] void logDebug(const char* format, ...);
[[gnu::format(printf, 1, 2)]] void logWarning(const char* format, ...);
[[gnu::format(printf, 1, 2)]] void logError(const char* format, ...);

// Whether lines of this level reach standard error.
bool logShows(LogLevel level);
// Overrides RODOZIDI_LOG (tests, command-line switches).
void setLogThreshold(LogLevel level);

// Tests capture every line, whatever its level, instead of printing it; pass
// nullptr to restore.
void setLogSink(std::function<void(const std::string&)> sink);

} // namespace rodozidi
