/*
 * Turns numbers into the texts the drawing files hold and reads them back from the start of a
 * text. The writers of fractions build on std::to_chars and the readers on std::from_chars or a
 * plain digit loop, so neither depends on the locale. The readers report no errors: intValue
 * clamps, doubleValue may give zero, a NaN or an infinity, and floatValue narrows what doubleValue
 * returns. A caller that needs a finite value has to test for it.
 */
#include "paint/document/DocumentNumbers.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <limits>

namespace rodozidi::DocumentNumbers {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t skipBlanks(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    return i;
}

// "nan", "inf" and "infinity" in any case, as the C library reads them.
bool startsWithWord(std::string_view text, std::string_view word)
{
    if (text.size() < word.size())
        return false;
    for (std::size_t k = 0; k < word.size(); ++k)
        if ((text[k] | 0x20) != word[k])
            return false;
    return true;
}

} // namespace

std::string fixed6(double value)
{
    if (!std::isfinite(value))
        value = 0;
    // The largest double has 309 digits before the point; with sign, point and six decimals that
    // makes 317 characters, so the buffer is long enough.
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 6);
    std::string s(buf, r.ptr);
    // A value such as -0.0000001 rounds to zero but keeps its sign, which is dropped here.
    if (s == "-0.000000")
        s = "0.000000";
    return s;
}

std::string integer(long long value) { return std::to_string(value); }

// Rounds in scientific form, then places the point by hand. 12.5 gives 1.250000e+01: digits 125,
// exponent 1, so two digits stand before the point. 0.025 gives 2.500000e-02: digits 25, exponent
// -2, so one zero goes between "0." and the digits.
std::string recordNumber(float value)
{
    if (!std::isfinite(value) || value == 0)
        return "0";
    // Seven significant digits as d.dddddde±x, then spelled out without exponent.
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, static_cast<double>(value), std::chars_format::scientific, 6);
    std::string_view sci(buf, static_cast<std::size_t>(r.ptr - buf));
    const bool negative = sci.front() == '-';
    if (negative)
        sci.remove_prefix(1);
    const auto e = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, e))
        if (isDigit(c))
            digits += c;
    int exponent = 0;
    // from_chars refuses a leading plus but takes a minus, so only the plus is stepped over.
    std::from_chars(sci.data() + e + (sci[e + 1] == '+' ? 2 : 1), sci.data() + sci.size(), exponent);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::string out;
    if (negative)
        out += '-';
    if (exponent >= 0) {
        const auto intDigits = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= intDigits) {
            out += digits;
            out.append(intDigits - digits.size(), '0');
        } else {
            out += digits.substr(0, intDigits);
            out += '.';
            out += digits.substr(intDigits);
        }
    } else {
        out += "0.";
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out += digits;
    }
    return out;
}

std::string pointCoordinate(double value)
{
    // Catches negative zero too, which to_chars would write as "-0".
    if (!std::isfinite(value) || value == 0)
        return "0";
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    return std::string(buf, r.ptr);
}

// DocumentReader splits this text at the braces and the comma, so they must stay. The blank after
// the comma is skipped by the number readers.
std::string pointText(double x, double y)
{
    std::string out = "NSPoint: {";
    out.append(pointCoordinate(x));
    out.append(", ");
    out.append(pointCoordinate(y));
    out += '}';
    return out;
}

int intValue(std::string_view text)
{
    std::size_t i = skipBlanks(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long v = 0;
    bool overflow = false;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        if (!overflow) {
            v = v * 10 + (text[i] - '0');
            // One above INT_MAX is let through so that "-2147483648" reads exactly; without the
            // minus it is clamped below. After an overflow further digits are passed over but not
            // added, so v itself stays in range.
            if (v > static_cast<long long>(INT_MAX) + 1)
                overflow = true;
        }
    }
    if (negative)
        v = -v;
    if (overflow || v > INT_MAX)
        return negative ? INT_MIN : INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return static_cast<int>(v);
}

// Builds a clean copy of the number for from_chars and counts digits on the way, to tell too large
// from too small afterwards.
double doubleValue(std::string_view text)
{
    std::size_t i = skipBlanks(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    const std::size_t afterSign = i;

    // Collect a normalised copy: digits, point, digits, exponent.
    std::string number;
    std::size_t mantissaDigits = 0;
    long long leadingIntDigits = 0; // integer digits after dropping leading zeros
    bool seenNonZero = false;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        if (text[i] != '0')
            seenNonZero = true;
        if (seenNonZero)
            ++leadingIntDigits;
        number += text[i];
        ++mantissaDigits;
    }
    long long leadingFracZeros = 0;
    if (i < text.size() && text[i] == '.') {
        std::string frac;
        for (++i; i < text.size() && isDigit(text[i]); ++i) {
            if (!seenNonZero && text[i] == '0')
                ++leadingFracZeros;
            else
                seenNonZero = true;
            frac += text[i];
            ++mantissaDigits;
        }
        if (!frac.empty()) {
            number += '.';
            number.append(frac);
        }
    }
    if (mantissaDigits == 0) {
        // No value can be made of these, as of a number too large for a
        // float: the callers refuse them alike.
        const std::string_view rest = text.substr(afterSign);
        if (startsWithWord(rest, "nan"))
            return std::numeric_limits<double>::quiet_NaN();
        if (startsWithWord(rest, "inf"))
            return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
        return 0;
    }
    long long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        bool expNegative = false;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            expNegative = text[j++] == '-';
        // An "e" without digits is no exponent: "2e" reads 2. The cap below keeps a very long
        // exponent from overflowing.
        if (j < text.size() && isDigit(text[j])) {
            for (; j < text.size() && isDigit(text[j]); ++j)
                if (exponent < 100000)
                    exponent = exponent * 10 + (text[j] - '0');
            if (expNegative)
                exponent = -exponent;
            number += 'e';
            number.append(std::to_string(exponent));
        }
    }
    // Zero is settled here whatever its exponent, because the estimate below needs a non-zero
    // digit.
    if (!seenNonZero)
        return negative ? -0.0 : 0.0;

    double value = 0;
    auto r = std::from_chars(number.data(), number.data() + number.size(), value, std::chars_format::general);
    // from_chars leaves value unset here. "1e400" counts 1 + 400 = 401, an infinity; "0.001e-400"
    // counts -2 - 400 = -402, a zero.
    if (r.ec == std::errc::result_out_of_range) {
        // Decimal magnitude decides between overflow and underflow.
        const long long magnitude = (leadingIntDigits > 0 ? leadingIntDigits : -leadingFracZeros) + exponent;
        value = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (r.ec != std::errc {}) {
        value = 0;
    }
    return negative ? -value : value;
}

float floatValue(std::string_view text)
{
    const double d = doubleValue(text);
    // Casting a double beyond the float range is undefined, so it becomes an infinity first. A NaN
    // fails both tests and stays a NaN.
    if (std::isinf(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        return d < 0 ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
    return static_cast<float>(d);
}

} // namespace rodozidi::DocumentNumbers
