// The device flags a book, page or demo reads when it is built, from the
// profile the application wrote into the user defaults.
#pragma once

#include <string>

namespace rodozidi {

class UserDefaults;

struct PageDevice {
    bool iPad { true };
    bool iPhone5 { false };
    bool iPhoneX { false };
    bool zoll11 { false };

    static PageDevice from(const UserDefaults& defaults);
    // The standard user defaults.
    static PageDevice current();
};

// The reader's first preferred language ("de-DE", "en-US" …): the system's
// list unless a test set its own.
std::string bookPreferredLanguage();
// Empty restores the system's list.
void setBookPreferredLanguageForTesting(const std::string& language);

} // namespace rodozidi
