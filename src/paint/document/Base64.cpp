/*
 * Turns bytes into Base64 lines and back, using one alphabet string and a reverse table built from
 * it at compile time, so the two directions cannot disagree. Encoding makes one unbroken text and
 * then cuts it into lines; decoding shifts six bits per character through a small buffer. No state
 * is kept between calls.
 */
#include "paint/document/Base64.h"

#include <array>

namespace rodozidi::Base64 {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<signed char, 256> makeTable()
{
    std::array<signed char, 256> t {};
    // Zero is the value of 'A', so characters outside the alphabet need -1 to stay distinct.
    for (auto& v : t)
        v = -1;
    for (int i = 0; i < 64; ++i)
        t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<signed char>(i);
    return t;
}

constexpr auto kTable = makeTable();

} // namespace

std::string encodeLines(std::string_view bytes)
{
    std::string plain;
    // Rounded up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    plain.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 | static_cast<unsigned char>(bytes[i + 1]) << 8
            | static_cast<unsigned char>(bytes[i + 2]);
        plain += kAlphabet[v >> 18 & 63];
        plain += kAlphabet[v >> 12 & 63];
        plain += kAlphabet[v >> 6 & 63];
        plain += kAlphabet[v & 63];
    }
    if (const std::size_t rest = bytes.size() - i) {
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (rest == 2)
            v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        plain += kAlphabet[v >> 18 & 63];
        plain += kAlphabet[v >> 12 & 63];
        // Two bytes left over end in one "=", a single byte in two.
        plain += rest == 2 ? kAlphabet[v >> 6 & 63] : '=';
        plain += '=';
    }

    std::string out;
    out.reserve(plain.size() + plain.size() / kLineLength * 2);
    for (std::size_t p = 0; p < plain.size(); p += kLineLength) {
        if (p)
            out += "\r\n";
        out.append(plain, p, kLineLength);
    }
    return out;
}

std::string decode(std::string_view text)
{
    std::string out;
    out.reserve(text.size() / 4 * 3);
    unsigned buffer = 0;
    int bits = 0;
    for (char c : text) {
        const int v = kTable[static_cast<unsigned char>(c)];
        if (v < 0)
            continue;
        // At most 6 bits are pending here, so the mask only drops bits already written out.
        buffer = (buffer << 6 | static_cast<unsigned>(v)) & 0xFFFFFF;
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>(buffer >> bits & 0xFF);
        }
    }
    return out;
}

} // namespace rodozidi::Base64
