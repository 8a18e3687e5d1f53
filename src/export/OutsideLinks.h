// The link operations that leave the program for an outside page. The
// addresses are not in the code: they come from the bundle's
// settings/OutsideLinks.ini, so a build can point them elsewhere.
#pragma once

#include <string>

namespace rodozidi {

class RatingPrompt;
class UrlOpener;

struct OutsideAddresses {
    std::string web;
    std::string webQWE;
    std::string webZorbit;
    // The companion app's page: other languages and German, tablet and phone.
    std::string morvane;
    std::string morvanePhone;
    std::string morvaneDe;
    std::string morvaneDePhone;
    std::string zrq;
    std::string insta;
    // The companion's own scheme: what is asked whether it can be opened,
    // and the address that opens it ("%1" and "%2" take the two parameters).
    std::string companionProbe;
    std::string companionOpen;

    // From the bundle; missing entries stay empty and are logged.
    static OutsideAddresses fromBundle();
    static OutsideAddresses fromFile(const std::string& path);
};

class OutsideLinks {
public:
    // rating may be null (then gotoWebAppStore does nothing).
    OutsideLinks(OutsideAddresses addresses, UrlOpener& opener, RatingPrompt* rating = nullptr);

    void gotoWeb();
    void gotoWebQWE();
    void gotoWebZorbit();
    // By the localised key "language" ("de" or not) and the phone layout.
    void gotoMorvane(bool iPhone);
    void gotoMorvane(const std::string& language, bool iPhone);
    void gotoZRQ();
    void gotoWebInsta();
    // Records this version as rated and opens the review page.
    void gotoWebAppStore();

    const OutsideAddresses& addresses() const { return m_addresses; }

private:
    void open(const std::string& address, const char* what);

    OutsideAddresses m_addresses;
    UrlOpener& m_opener;
    RatingPrompt* m_rating;
};

} // namespace rodozidi
