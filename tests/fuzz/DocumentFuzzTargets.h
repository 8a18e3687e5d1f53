// The document reader and the exchange parser as fuzz targets. Each takes
// any bytes, must neither crash nor hang, and aborts when what it read
// breaks a rule the rest of the program relies on, so a fuzzer reports it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace rodozidi::fuzz {

// Byte 0 chooses the reader's options and the engine's group; the rest is a
// group text and a stroke text separated by the first NUL (without a NUL the
// group text is missing).
int documentReader(const std::uint8_t* data, std::size_t size);
// The bytes are an exchange text as received from another installation.
int exchangeText(const std::uint8_t* data, std::size_t size);

} // namespace rodozidi::fuzz
