// Reader for XML property lists (<plist> with dict, array, string, integer,
// real, true, false; data and date are kept as their text). Malformed or
// hostile input gives an error message with its line, never a crash.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rodozidi {

class PlistValue {
public:
    enum class Type { String, Integer, Real, Boolean, Array, Dict, Data, Date };

    Type type { Type::String };
    std::string text;            // String, Data, Date
    long long integer { 0 };     // Integer
    double real { 0.0 };         // Real
    bool boolean { false };      // Boolean
    std::vector<PlistValue> items; // Array items, or Dict values
    std::vector<std::string> keys; // Dict keys, one per item

    bool isDict() const { return type == Type::Dict; }
    bool isArray() const { return type == Type::Array; }
    bool isString() const { return type == Type::String; }

    // Dict entry, or null (also for a non-dict).
    const PlistValue* find(std::string_view key) const;
    // The strings of an array entry; non-string items are skipped, a missing
    // key or a non-array gives an empty list.
    std::vector<std::string> stringArray(std::string_view key) const;
};

struct PlistResult {
    std::optional<PlistValue> value;
    std::string error; // "line N: ..." when value is empty
};

PlistResult parsePropertyList(std::string_view xml);

} // namespace rodozidi
