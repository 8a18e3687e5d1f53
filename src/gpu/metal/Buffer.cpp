#include "gpu/metal/Buffer.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace rodozidi::mtl {

void Buffer::FreeDeleter::operator()(void* p) const { std::free(p); }

// calloc leaves big untouched buffers to the kernel's zero pages, so the large
// rings cost nothing until they are written.
Buffer::Buffer(size_t length)
    : m_data(std::calloc(length == 0 ? 1 : length, 1))
    , m_length(length)
{
    if (!m_data) throw std::bad_alloc();
}

Buffer::Buffer(const void* bytes, size_t length)
    : Buffer(length)
{
    if (bytes && length) std::memcpy(m_data.get(), bytes, length);
}

} // namespace rodozidi::mtl
