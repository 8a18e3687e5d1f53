// One plain line per event on standard error; no levels.
#pragma once

#include <functional>
#include <string>

namespace rodozidi {

[[gnu::format(printf, 1, 2)]] void logLine(const char* format, ...);

// Tests capture lines instead of printing them; pass nullptr to restore.
void setLogSink(std::function<void(const std::string&)> sink);

} // namespace rodozidi
