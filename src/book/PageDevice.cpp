/*
 * Answers which device layout and which language the book uses, reading the device flags from the
 * user defaults at each call.
 */
#include "book/PageDevice.h"

#include "platform/UserDefaults.h"

#include <QLocale>

namespace rodozidi {

namespace {
std::string g_languageOverride;
}

PageDevice PageDevice::from(const UserDefaults& defaults)
{
    PageDevice d;
    d.iPad = defaults.boolForKey("iPad");
    d.iPhone5 = defaults.boolForKey("iPhone5");
    d.iPhoneX = defaults.boolForKey("iPhoneX");
    d.zoll11 = defaults.boolForKey("zoll11");
    return d;
}

PageDevice PageDevice::current() { return from(UserDefaults::standard()); }

std::string bookPreferredLanguage()
{
    // A set override wins; clearing it brings the system's language back.
    if (!g_languageOverride.empty())
        return g_languageOverride;
    // Qt lists the languages by preference, so the first one decides.
    const QStringList languages = QLocale::system().uiLanguages();
    return languages.isEmpty() ? std::string {} : languages.front().toStdString();
}

void setBookPreferredLanguageForTesting(const std::string& language) { g_languageOverride = language; }

} // namespace rodozidi
