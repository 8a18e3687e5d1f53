// "Cannot happen" checks: on in debug and sanitizer builds, gone in release.
// Outside input (files, settings, events) is validated, never asserted.
#pragma once

#include <cstdio>
#include <cstdlib>

#if !defined(NDEBUG) || defined(RODOZIDI_CHECKED)
#define RODOZIDI_ASSERT(condition)                                                                                 \
    ((condition) ? static_cast<void>(0) : ::rodozidi::assertionFailed(#condition, __FILE__, __LINE__))
#else
#define RODOZIDI_ASSERT(condition) static_cast<void>(0)
#endif

namespace rodozidi {

[[noreturn]] inline void assertionFailed(const char* condition, const char* file, int line)
{
    std::fprintf(stderr, "%s:%d: assertion failed: %s\n", file, line, condition);
    std::abort();
}

} // namespace rodozidi
