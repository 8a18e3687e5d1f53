// A CPU-visible buffer of the Metal-like API: zeroed at creation, written
// directly through contents(), read by shader functions at execution time.
#pragma once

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
    void* contents() { return m_data.get(); }
    const void* contents() const { return m_data.get(); }
    uint8_t* bytes() { return static_cast<uint8_t*>(m_data.get()); }
    const uint8_t* bytes() const { return static_cast<const uint8_t*>(m_data.get()); }

    std::string label;

private:
    struct FreeDeleter {
        void operator()(void* p) const;
    };
    std::unique_ptr<void, FreeDeleter> m_data;
    size_t m_length { 0 };
};

} // namespace rodozidi::mtl
