// The exchange text that carries a drawing to another installation:
// "Wendelo|strokes|group|thumbnail", fields joined by "|".
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace rodozidi {

struct ExchangeText {
    std::string strokeText;
    std::string groupText;
    // Base64 PNG in 64-character CR LF lines.
    std::string thumbnailText;

    bool operator==(const ExchangeText&) const = default;

    std::string compose() const;
    // A text that begins with "Wendelo" and has at least four fields; later fields are ignored.
    static std::optional<ExchangeText> parse(std::string_view text);
};

} // namespace rodozidi
