// Asking for memory ahead of its use where the processor cannot foresee it:
// the rows of a stamp lie a layer row apart, and a tile's stamps anywhere in
// the draw's records.
#pragma once

#include <cstddef>
#include <cstdint>

namespace rodozidi::mtl {

// An asm statement, as GCC 12 dropped __builtin_prefetch from the shaders'
// row loops (it kept the loops and lost the prefetches).
inline void prefetchLine(const void* p)
{
#if defined(__GNUC__) && defined(__x86_64__)
    asm volatile("prefetcht0 %0" : : "m"(*static_cast<const char*>(p)));
#else
    (void)p;
#endif
}

// Every line of bytes [p, p + n), n > 0: one prefetch each 64 bytes from p
// and one of the last byte.
inline void prefetchBytes(const void* p, size_t n)
{
    const auto* first = static_cast<const uint8_t*>(p);
    for (size_t at = 0; at < n; at += 64) prefetchLine(first + at);
    prefetchLine(first + n - 1);
}

} // namespace rodozidi::mtl
