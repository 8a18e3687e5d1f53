// Base64 (standard alphabet, "=" padding) as the exchange texts carry
// thumbnails: 64-character lines separated by CR LF.
#pragma once

#include <string>
#include <string_view>

namespace rodozidi::Base64 {

inline constexpr std::size_t kLineLength = 64;

// Lines of 64 characters (the last may be shorter) joined by "\r\n"; no line end after the last.
std::string encodeLines(std::string_view bytes);
// Skips every character outside the alphabet (line breaks, blanks, padding,
// stray bytes) and decodes the rest; trailing bits that make no byte are dropped.
std::string decode(std::string_view text);

} // namespace rodozidi::Base64
