// A CPU-visible buffer of the Metal-like API: zeroed at creation, written
// directly through contents(), read by shader functions at execution time.
// contents() waits until no committed command buffer still uses it.
#pragma once

#include "gpu/metal/DeviceUse.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace rodozidi::mtl {

class Buffer {
public:
    explicit Buffer(size_t length);
    Buffer(const void* bytes, size_t length);

    size_t length() const { return m_length; }
    void* contents()
    {
        m_use.awaitUnused();
        return m_data.get();
    }
    const void* contents() const
    {
        m_use.awaitUnused();
        return m_data.get();
    }
    uint8_t* bytes() { return static_cast<uint8_t*>(contents()); }
    const uint8_t* bytes() const { return static_cast<const uint8_t*>(contents()); }
    DeviceUse& deviceUse() const { return m_use; }

    std::string label;

private:
    struct FreeDeleter {
        void operator()(void* p) const;
    };
    std::unique_ptr<void, FreeDeleter> m_data;
    size_t m_length { 0 };
    mutable DeviceUse m_use;
};

} // namespace rodozidi::mtl
