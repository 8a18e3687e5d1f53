/*
 * Picks a language from the environment, loads its table from the bundle at the first lookup and
 * answers later lookups from memory. The language, the table and the loaded flag are shared by the
 * process under one mutex, which loadLocked expects to be held already. Setting a language only
 * clears the flag, so the next lookup reads the new table. With a missing or malformed table,
 * lookups return their keys.
 */
#include "platform/LocalizedStrings.h"

#include "platform/Bundle.h"
#include "platform/core/Log.h"

#include <cstdlib>
#include <functional>
#include <optional>
#include <string_view>
#include <mutex>

namespace rodozidi {

namespace {

// Guards the three variables below.
std::mutex g_mutex;
std::string g_language;
std::map<std::string, std::string> g_table;
bool g_loaded = false;

// "de_AT.UTF-8" → "de".
std::string_view languageOf(std::string_view name) { return name.substr(0, name.find_first_of("_.@")); }

// The suffix is cut first, so "C.UTF-8" counts as plain C as well.
bool plainC(std::string_view name) { return languageOf(name) == "C" || languageOf(name) == "POSIX"; }

// "C" and "POSIX" are the untranslated texts, English; null: a language we lack.
std::optional<std::string> tableFor(std::string_view name)
{
    const std::string_view base = languageOf(name);
    if (plainC(name) || base == "en")
        return "en";
    if (base == "de")
        return "de";
    return std::nullopt;
}

std::string defaultLanguage()
{
    return LocalizedStrings::chooseLanguage([](const char* name) { return std::getenv(name); });
}

} // namespace

std::string LocalizedStrings::chooseLanguage(const std::function<const char*(const char*)>& env)
{
    // Unset and empty read the same, so an empty LC_ALL falls through to LC_MESSAGES.
    const auto get = [&env](const char* name) -> std::string_view {
        const char* v = env(name);
        return v ? v : "";
    };
    // Ends the search when set: a language without a table gives English here, and the locale is
    // not consulted.
    if (const std::string_view own = get("RODOZIDI_LANGUAGE"); !own.empty())
        return tableFor(own).value_or("en");
    // The locale of messages: the first of these that is set.
    std::string_view locale;
    // The first one set decides even if we lack its language: LC_ALL "fr_FR" with LANG "de_DE"
    // gives English.
    for (const char* name : { "LC_ALL", "LC_MESSAGES", "LANG" })
        if (locale = get(name); !locale.empty())
            break;
    const std::optional<std::string> fromLocale = locale.empty() ? std::nullopt : tableFor(locale);
    // As gettext does: the list of languages counts unless the locale is the plain C one.
    if (std::string_view list = get("LANGUAGE"); !list.empty() && !locale.empty() && !plainC(locale)) {
        // With LANG "fr_FR.UTF-8" and LANGUAGE "fr:de_AT", "fr" has no table, the list becomes
        // "de_AT", and the result is "de". On the last name there is no colon, and the emptied
        // list ends the loop.
        while (!list.empty()) {
            const std::size_t colon = list.find(':');
            if (const auto table = tableFor(list.substr(0, colon)))
                return *table;
            list = colon == std::string_view::npos ? std::string_view {} : list.substr(colon + 1);
        }
        // None of the listed languages is ours: the untranslated texts, as gettext shows them.
        return "en";
    }
    return fromLocale.value_or("en");
}

namespace {

void loadLocked()
{
    if (g_language.empty())
        g_language = defaultLanguage();
    g_table.clear();
    // Set before the table is read, so a missing or bad table is warned about once and not at each
    // lookup.
    g_loaded = true;
    auto text = Bundle::contentsOfResource(g_language, "strings");
    if (!text) {
        logWarning("Missing strings table %s.strings", g_language.c_str());
        return;
    }
    std::string error;
    if (auto table = LocalizedStrings::parse(*text, &error))
        g_table = std::move(*table);
    else
        logWarning("Bad strings table %s.strings: %s", g_language.c_str(), error.c_str());
}

// A cursor over the text: i only moves forward and never passes the end, and error describes the
// failure that stopped the parse. s is a reference, so the text must outlive the parser.
struct Parser {
    const std::string& s;
    size_t i { 0 };
    std::string error;

    void skipSpaceAndComments()
    {
        // Loops because spaces and comments may alternate.
        for (;;) {
            while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r'))
                ++i;
            if (s.compare(i, 2, "//") == 0) {
                while (i < s.size() && s[i] != '\n')
                    ++i;
            } else if (s.compare(i, 2, "/*") == 0) {
                auto end = s.find("*/", i + 2);
                // An unclosed comment runs to the end of the text and is no error.
                i = end == std::string::npos ? s.size() : end + 2;
            } else {
                return;
            }
        }
    }

    std::optional<std::string> quoted()
    {
        if (i >= s.size() || s[i] != '"') {
            error = "expected '\"' at offset " + std::to_string(i);
            return std::nullopt;
        }
        ++i;
        std::string out;
        while (i < s.size() && s[i] != '"') {
            char c = s[i++];
            // Other escaped characters stand for themselves, which is how an escaped quote or
            // backslash gets through without ending the string.
            if (c == '\\' && i < s.size()) {
                char e = s[i++];
                switch (e) {
                case 'n': out += '\n'; break;
                case 't': out += '\t'; break;
                case 'r': out += '\r'; break;
                default: out += e; break;
                }
            } else {
                out += c;
            }
        }
        if (i >= s.size()) {
            error = "unterminated string";
            return std::nullopt;
        }
        ++i;
        return out;
    }

    bool expect(char c)
    {
        skipSpaceAndComments();
        if (i < s.size() && s[i] == c) {
            ++i;
            return true;
        }
        error = std::string("expected '") + c + "' at offset " + std::to_string(i);
        return false;
    }
};

} // namespace

// One bad entry refuses the whole text. The end is accepted only between entries, so "a" = "b"
// without its semicolon fails, while an empty text gives an empty table.
std::optional<std::map<std::string, std::string>> LocalizedStrings::parse(const std::string& text, std::string* error)
{
    Parser p { text, 0, {} };
    std::map<std::string, std::string> out;
    for (;;) {
        p.skipSpaceAndComments();
        if (p.i >= text.size())
            return out;
        auto key = p.quoted();
        if (!key || !p.expect('='))
            break;
        p.skipSpaceAndComments();
        auto value = p.quoted();
        if (!value || !p.expect(';'))
            break;
        // A repeated key keeps its last value.
        out[*key] = *value;
    }
    if (error)
        *error = p.error;
    return std::nullopt;
}

const std::string& LocalizedStrings::language()
{
    std::lock_guard lock(g_mutex);
    if (g_language.empty())
        g_language = defaultLanguage();
    return g_language;
}

void LocalizedStrings::setLanguage(const std::string& language)
{
    std::lock_guard lock(g_mutex);
    // Not checked against the tables we have. An empty string makes the next use choose from the
    // environment again.
    g_language = language;
    g_loaded = false;
}

std::string LocalizedStrings::localized(const std::string& key)
{
    std::lock_guard lock(g_mutex);
    if (!g_loaded)
        loadLocked();
    auto it = g_table.find(key);
    if (it != g_table.end())
        return it->second;
    // The miss is noted with its language, such as "de:" followed by the key.
    Bundle::noteMissing(Bundle::Missing::String, g_language + ":" + key);
    return key;
}

} // namespace rodozidi
