// Asks now and then for a rating in the store. It counts uses (launches and
// returns to the foreground) and significant events per version of the
// program, remembers when it was first used, whether this version was
// rated or the user declined, and when to remind; all in a user defaults
// store under "rating." keys. When allowed to and the conditions are met, it
// shows an alert in the view it was given; rating opens the configured
// address through the URL opener.
#pragma once

#include <memory>
#include <string>

namespace rodozidi {

class UrlOpener;
class UserDefaults;
class View;

struct RatingPromptSettings {
    std::string appName { "rodozidi" };
    // The identifier the store knows the program by.
    std::string appIdentifier;
    // Where rating happens (the store's review page).
    std::string reviewURL;
    double daysUntilPrompt { 2.0 };
    int usesUntilPrompt { 3 };
    // -1: events do not count.
    int significantEventsUntilPrompt { -1 };
    double daysBeforeReminding { 4.0 };
    // Shows the prompt at every chance.
    bool debug { false };
};

class RatingPrompt {
public:
    RatingPrompt(UserDefaults& store, UrlOpener& opener, std::string version);

    void configure(const RatingPromptSettings& settings) { m_settings = settings; }
    const RatingPromptSettings& settings() const { return m_settings; }
    // The view the prompt is shown over (the main screen's root view).
    void setPresentingView(std::weak_ptr<View> view) { m_presenter = std::move(view); }

    void appLaunched(bool canPrompt);
    void appEnteredForeground(bool canPrompt);
    void userDidSignificantEvent(bool canPrompt);
    // Records this version as rated and opens the review address.
    void rateApp();
    void remindLater();
    void declineToRate();

    int uses() const;
    int significantEvents() const;
    bool ratedThisVersion() const;
    bool declinedThisVersion() const;
    bool conditionsMet() const;
    bool isShowing() const { return m_showing; }

private:
    void startVersion();
    void count(const char* key, bool canPrompt);
    void showPrompt();
    double daysSince(const char* key) const;

    UserDefaults& m_store;
    UrlOpener& m_opener;
    std::string m_version;
    RatingPromptSettings m_settings;
    std::weak_ptr<View> m_presenter;
    bool m_showing { false };
    std::shared_ptr<bool> m_alive { std::make_shared<bool>(true) };
};

} // namespace rodozidi
