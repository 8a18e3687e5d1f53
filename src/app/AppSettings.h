// The shell's own settings, shipped in the bundle as settings/AppSettings.ini:
// the special-access names and the identifier the rating prompt uses.
#pragma once

#include <string>
#include <vector>

namespace rodozidi {

struct AppSettings {
    static constexpr int kSpecialAccessNameCount = 3;

    std::vector<std::string> specialAccessNames;
    std::string appIdentifier;
    // Where the rating prompt sends a person who wants to rate.
    std::string reviewURL;

    // From the bundle; a missing or short file logs a warning and leaves the
    // names it lacks empty, which never match.
    static AppSettings fromBundle();
    static AppSettings fromFile(const std::string& path);
};

} // namespace rodozidi
