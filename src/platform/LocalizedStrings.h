// Localised texts from the bundle's "strings/<language>.strings" tables
// ("key" = "text"; lines). A missing key shows the key itself.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace rodozidi {

class LocalizedStrings {
public:
    // Parses the .strings syntax: comments, escapes \" \\ \n \t. Returns nullopt
    // with a reason when the text is malformed.
    static std::optional<std::map<std::string, std::string>> parse(const std::string& text, std::string* error = nullptr);

    // The process-wide table; unless set, chosen from the environment at first use.
    static const std::string& language();
    // "en" or "de" from the environment as `env` reads it: RODOZIDI_LANGUAGE
    // first, then as gettext chooses: LANGUAGE (a colon list; the first
    // language we have wins, ignored under the C locale), LC_ALL, LC_MESSAGES,
    // LANG. "C" and "POSIX" are English; a language we lack is English.
    static std::string chooseLanguage(const std::function<const char*(const char*)>& env);
    static void setLanguage(const std::string& language);
    static std::string localized(const std::string& key);
};

// Shorthand used across the app.
inline std::string localized(const std::string& key) { return LocalizedStrings::localized(key); }

} // namespace rodozidi
