/*
 * Joins a drawing's three texts into one string and splits such a string again. Nothing is
 * escaped, so a "|" inside a text shifts the fields behind it when parsed.
 */
#include "paint/document/ExchangeText.h"

#include <array>

namespace rodozidi {

std::string ExchangeText::compose() const
{
    std::string out = "Wendelo|";
    out.reserve(out.size() + strokeText.size() + groupText.size() + thumbnailText.size() + 2);
    out += strokeText;
    out += '|';
    out += groupText;
    out += '|';
    out += thumbnailText;
    return out;
}

std::optional<ExchangeText> ExchangeText::parse(std::string_view text)
{
    // Only the opening word is compared here; whatever else stands before the first "|" is dropped
    // with field 0.
    if (!text.starts_with("Wendelo"))
        return std::nullopt;
    std::array<std::string_view, 4> fields;
    std::size_t pos = 0;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // The previous field ran to the end of the text, so fewer than four fields exist.
        if (pos == std::string_view::npos)
            return std::nullopt;
        const auto end = text.find('|', pos);
        fields[i] = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        pos = end == std::string_view::npos ? std::string_view::npos : end + 1;
    }
    return ExchangeText { std::string(fields[1]), std::string(fields[2]), std::string(fields[3]) };
}

} // namespace rodozidi
