/*
 * Converts stored texts to floats and back, and reads single settings by position. Each text
 * yields exactly one number, even when it is unreadable, so the positions never shift. Lengths are
 * not checked on the way in; isLoadable judges them afterwards, and the element readers accept any
 * index.
 */
#include "pen/PenRecord.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace rodozidi {

PenRecord PenRecord::resetValues()
{
    // type, direction, sensitivity for size, saturation, darkness, hue,
    // opacity and nib, then the hue strength.
    return PenRecord({ 0, -1, 0.5f, 0, -1, 0.5f, 0, -1, 0.5f, 0, -1, 0.5f,
        0, -1, 0.5f, 0, -1, 0.5f, 0.5f });
}

float penRecordFloatFromText(std::string_view text)
{
    // from_chars skips no white space and accepts no plus sign, so both are stepped over here.
    std::size_t start = 0;
    while (start < text.size() && (text[start] == ' ' || text[start] == '\t' || text[start] == '\n' || text[start] == '\r'))
        ++start;
    if (start < text.size() && text[start] == '+')
        ++start;
    float value = 0;
    const char* first = text.data() + start;
    const char* last = text.data() + text.size();
    const auto result = std::from_chars(first, last, value, std::chars_format::general);
    // An out-of-range result leaves value at 0, so the text is read again as a double to tell too
    // large from too small: "-1e50" becomes minus infinity, "1e-50" becomes 0.
    if (result.ec == std::errc::result_out_of_range) {
        // Keep the sign and magnitude class the text asked for.
        const bool negative = first != last && *first == '-';
        double wide = 0;
        std::from_chars(first, last, wide, std::chars_format::general);
        if (std::fabs(wide) > 1)
            return negative ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
        return negative ? -0.0f : 0.0f;
    }
    if (result.ec != std::errc())
        return 0;
    return value;
}

int penRecordIntegerFromFloat(float value)
{
    // NaN would pass both range tests below and reach the cast, which is undefined for it.
    if (std::isnan(value))
        return 0;
    // The largest int rounds up to 2147483648 as a float, which no longer fits an int, so equality
    // must be caught too.
    if (value >= static_cast<float>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= static_cast<float>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

PenRecord PenRecord::fromTexts(std::span<const std::string> texts)
{
    std::vector<float> values;
    values.reserve(texts.size());
    for (const auto& text : texts)
        values.push_back(penRecordFloatFromText(text));
    return PenRecord(std::move(values));
}

PenRecord PenRecord::fromTexts(std::span<const std::string_view> texts)
{
    std::vector<float> values;
    values.reserve(texts.size());
    for (const auto text : texts)
        values.push_back(penRecordFloatFromText(text));
    return PenRecord(std::move(values));
}

std::vector<std::string> PenRecord::toTexts() const
{
    std::vector<std::string> texts;
    texts.reserve(m_values.size());
    for (const float value : m_values) {
        char buffer[64];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        // to_chars writes no terminating zero; result.ptr marks the end of the text.
        texts.emplace_back(buffer, result.ptr);
    }
    return texts;
}

std::string PenRecord::joined(char separator) const
{
    std::string out;
    bool first = true;
    for (const auto& text : toTexts()) {
        if (!first)
            out += separator;
        out += text;
        first = false;
    }
    return out;
}

bool PenRecord::isLoadable() const
{
    const std::size_t n = m_values.size();
    return n == kWithoutNib || n == kWithoutHueStrength || n == kFullLength;
}

float PenRecord::floatAt(std::size_t index) const
{
    // A 15-number record therefore answers 0 for its nib settings and hue strength, without the
    // caller checking the length.
    return index < m_values.size() ? m_values[index] : 0.0f;
}

int PenRecord::integerAt(std::size_t index) const
{
    return penRecordIntegerFromFloat(floatAt(index));
}

} // namespace rodozidi
