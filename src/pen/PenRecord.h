// The dynamic pen's settings as they travel with every stroke: 19 numbers,
// each a 32-bit float (integer settings stored as floats). Strokes of older
// drawings carry 15 numbers (no nib settings) or 18 (no hue strength).
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rodozidi {

// Positions inside a PenRecord.
enum class PenRecordField : std::size_t {
    SizeType = 0,
    SizeIncDec = 1,
    SizeControl = 2,
    SatType = 3,
    SatIncDec = 4,
    SatControl = 5,
    DarkType = 6,
    DarkIncDec = 7,
    DarkControl = 8,
    HueType = 9,
    HueIncDec = 10,
    HueControl = 11,
    AlphaType = 12,
    AlphaIncDec = 13,
    AlphaControl = 14,
    NibType = 15,
    NibIncDec = 16,
    NibControl = 17,
    HueStrength = 18,
};

class PenRecord {
public:
    static constexpr std::size_t kFullLength = 19; // current form
    static constexpr std::size_t kWithoutHueStrength = 18; // nib, no hue strength
    static constexpr std::size_t kWithoutNib = 15; // oldest form

    PenRecord() = default;
    // Keeps the numbers as given, whatever their count, so a stored record
    // that cannot be loaded is still written back unchanged.
    explicit PenRecord(std::vector<float> values) : m_values(std::move(values)) {}

    // The reset values of the dynamic pen in the current 19-number form.
    static PenRecord resetValues();

    // Reads the decimal texts of a stored record. A text that does not read as
    // a number gives 0; only its leading number counts ("0.5abc" reads 0.5).
    static PenRecord fromTexts(std::span<const std::string> texts);
    static PenRecord fromTexts(std::span<const std::string_view> texts);
    // Shortest decimal text that reads back to the same float ("0.5", "-1").
    std::vector<std::string> toTexts() const;
    // The texts joined by "$", the stroke journal's form of the field.
    std::string joined(char separator = '$') const;

    const std::vector<float>& values() const { return m_values; }
    std::size_t size() const { return m_values.size(); }
    bool empty() const { return m_values.empty(); }

    // A record the dynamic pen can load: 15, 18 or 19 numbers.
    bool isLoadable() const;
    bool hasNib() const { return m_values.size() >= kWithoutHueStrength; }
    bool hasHueStrength() const { return m_values.size() >= kFullLength; }

    // Float value of an element; 0 past the end.
    float floatAt(std::size_t index) const;
    float floatAt(PenRecordField field) const { return floatAt(static_cast<std::size_t>(field)); }
    // Integer value of an element: truncated toward zero; NaN gives 0 and
    // values beyond the int range are clamped to it.
    int integerAt(std::size_t index) const;
    int integerAt(PenRecordField field) const { return integerAt(static_cast<std::size_t>(field)); }

    bool operator==(const PenRecord&) const = default;

private:
    std::vector<float> m_values;
};

// Leading decimal number of a text as a float (0 when there is none).
float penRecordFloatFromText(std::string_view text);
// Integer conversion used for the integer settings.
int penRecordIntegerFromFloat(float value);

} // namespace rodozidi
