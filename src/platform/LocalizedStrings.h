// Localised texts from the bundle's "strings/<language>.strings" tables
// ("key" = "text"; lines). A missing key shows the key itself.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace rodozidi {

class LocalizedStrings {
public:
    // Parses the .strings syntax: comments, escapes \" \\ \n \t. Returns nullopt
    // with a reason when the text is malformed.
    static std::optional<std::map<std::string, std::string>> parse(const std::string& text, std::string* error = nullptr);

    // The process-wide table; "en" unless set (RODOZIDI_LANGUAGE or LANG starting with "de" picks "de").
    static const std::string& language();
    static void setLanguage(const std::string& language);
    static std::string localized(const std::string& key);
};

// Shorthand used across the app.
inline std::string localized(const std::string& key) { return LocalizedStrings::localized(key); }

} // namespace rodozidi
