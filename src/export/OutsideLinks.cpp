/*
 * Opens outside pages whose addresses are read from an ini file. The addresses are loaded once
 * into a struct and handed to the link object, whose goto methods each pick one and pass it to a
 * shared open step. An address that is missing stays empty all the way through, so it costs a log
 * line and a link that does nothing, never a failed start. The rating page goes its own way
 * through the rating prompt.
 */
#include "export/OutsideLinks.h"

#include "platform/Bundle.h"
#include "platform/LocalizedStrings.h"
#include "platform/RatingPrompt.h"
#include "platform/UrlOpener.h"
#include "platform/core/Log.h"

#include <QFileInfo>
#include <QSettings>

namespace rodozidi {

OutsideAddresses OutsideAddresses::fromBundle()
{
    const std::string path = Bundle::pathForResource("OutsideLinks", "ini");
    if (path.empty()) {
        logWarning("OutsideLinks.ini is missing from the bundle; outside links open nothing");
        return {};
    }
    return fromFile(path);
}

OutsideAddresses OutsideAddresses::fromFile(const std::string& path)
{
    OutsideAddresses a;
    const QString file = QString::fromStdString(path);
    // QSettings accepts a missing file as an empty one, so without this test the log would show
    // only eleven absent addresses and not the real cause.
    if (!QFileInfo::exists(file)) {
        logWarning("Settings file %s not found", path.c_str());
        return a;
    }
    const QSettings settings(file, QSettings::IniFormat);
    // Pairs each ini key with the member it fills; a new address needs a member and a line here.
    // The part before the slash is the ini section.
    const std::pair<const char*, std::string OutsideAddresses::*> entries[] = {
        { "links/web", &OutsideAddresses::web },
        { "links/webQWE", &OutsideAddresses::webQWE },
        { "links/webZorbit", &OutsideAddresses::webZorbit },
        { "links/morvane", &OutsideAddresses::morvane },
        { "links/morvanePhone", &OutsideAddresses::morvanePhone },
        { "links/morvaneDe", &OutsideAddresses::morvaneDe },
        { "links/morvaneDePhone", &OutsideAddresses::morvaneDePhone },
        { "links/zrq", &OutsideAddresses::zrq },
        { "links/insta", &OutsideAddresses::insta },
        { "companion/probe", &OutsideAddresses::companionProbe },
        { "companion/open", &OutsideAddresses::companionOpen },
    };
    for (const auto& [key, field] : entries) {
        // An absent key reads as an empty string, the same as a key with no value. QSettings
        // splits a value at unquoted commas into a list, which also reads as empty here, so an
        // address with a comma needs quotes.
        a.*field = settings.value(QString::fromLatin1(key)).toString().toStdString();
        if ((a.*field).empty())
            logWarning("%s has no address %s", path.c_str(), key);
    }
    return a;
}

// The opener and the rating prompt are not owned and must outlive this object.
OutsideLinks::OutsideLinks(OutsideAddresses addresses, UrlOpener& opener, RatingPrompt* rating)
    : m_addresses(std::move(addresses)), m_opener(opener), m_rating(rating)
{
}

// `what` only names the link in the log.
void OutsideLinks::open(const std::string& address, const char* what)
{
    if (address.empty()) {
        logWarning("No address configured for %s", what);
        return;
    }
    // What the desktop does with it is not looked at; the screen stays as it is.
    m_opener.openURL(address);
}

void OutsideLinks::gotoWeb() { open(m_addresses.web, "web"); }
void OutsideLinks::gotoWebQWE() { open(m_addresses.webQWE, "webQWE"); }
void OutsideLinks::gotoWebZorbit() { open(m_addresses.webZorbit, "webZorbit"); }
void OutsideLinks::gotoZRQ() { open(m_addresses.zrq, "zrq"); }
void OutsideLinks::gotoWebInsta() { open(m_addresses.insta, "insta"); }

void OutsideLinks::gotoMorvane(bool iPhone) { gotoMorvane(localized("language"), iPhone); }

// Only exactly "de" counts as German: "de" on the phone gives morvaneDePhone, "fr" on the tablet
// gives morvane. If the chosen entry is empty, no other one is tried in its place.
void OutsideLinks::gotoMorvane(const std::string& language, bool iPhone)
{
    const bool de = language == "de";
    const std::string& address = de ? (iPhone ? m_addresses.morvaneDePhone : m_addresses.morvaneDe)
                                    : (iPhone ? m_addresses.morvanePhone : m_addresses.morvane);
    open(address, "the companion's page");
}

void OutsideLinks::gotoWebAppStore()
{
    if (m_rating)
        m_rating->rateApp();
}

} // namespace rodozidi
