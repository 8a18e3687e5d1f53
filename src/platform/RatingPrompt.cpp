/*
 * Decides from counters in the defaults store when to ask for a rating. Launches, returns to the
 * foreground and events all go through count(), which resets the records for a new version, adds
 * one, saves, and then shows the alert if allowed. Each answer stores a flag or a date that
 * conditionsMet() reads at the next count.
 */
#include "platform/RatingPrompt.h"

#include "platform/AlertController.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/LocalizedStrings.h"
#include "platform/UrlOpener.h"
#include "platform/UserDefaults.h"
#include "platform/View.h"

namespace rodozidi {

namespace {
constexpr const char* kVersion = "rating.version";
constexpr const char* kFirstUse = "rating.firstUse";
constexpr const char* kUses = "rating.uses";
constexpr const char* kEvents = "rating.significantEvents";
constexpr const char* kRated = "rating.rated";
constexpr const char* kDeclined = "rating.declined";
constexpr const char* kRemindAfter = "rating.remindFrom";
constexpr double kDay = 24 * 60 * 60;

std::string text(const std::string& key, const std::string& english, const std::string& name = {})
{
    // Getting the key itself back is taken as having no translation, and the English text, which
    // already holds the name, is used. Otherwise the first %1 is replaced: "Rate %1" with the name
    // "rodozidi" becomes "Rate rodozidi".
    std::string found = localized(key);
    if (found == key)
        return english;
    // The program's name goes where the table's text says.
    if (const auto at = found.find("%1"); at != std::string::npos)
        found.replace(at, 2, name);
    return found;
}
} // namespace

RatingPrompt::RatingPrompt(UserDefaults& store, UrlOpener& opener, std::string version)
    : m_store(store)
    , m_opener(opener)
    , m_version(std::move(version))
{
}

void RatingPrompt::startVersion()
{
    // A new version starts counting afresh.
    if (m_store.stringForKey(kVersion) == m_version && m_store.hasKey(kFirstUse))
        return;
    // Days are counted from the first use of this version, not of the program. Earlier answers and
    // a pending reminder are dropped too, so a new version may ask again.
    m_store.setString(kVersion, m_version);
    m_store.setDouble(kFirstUse, Clock::current().wallTime());
    m_store.setInteger(kUses, 0);
    m_store.setInteger(kEvents, 0);
    m_store.setBool(kRated, false);
    m_store.setBool(kDeclined, false);
    m_store.removeKey(kRemindAfter);
}

void RatingPrompt::count(const char* key, bool canPrompt)
{
    startVersion();
    m_store.setInteger(key, m_store.integerForKey(key) + 1);
    // Saved before any alert, so the use counts whether or not a prompt may be shown.
    m_store.synchronize();
    if (canPrompt && conditionsMet())
        showPrompt();
}

void RatingPrompt::appLaunched(bool canPrompt) { count(kUses, canPrompt); }
void RatingPrompt::appEnteredForeground(bool canPrompt) { count(kUses, canPrompt); }
void RatingPrompt::userDidSignificantEvent(bool canPrompt) { count(kEvents, canPrompt); }

int RatingPrompt::uses() const { return static_cast<int>(m_store.integerForKey(kUses)); }
int RatingPrompt::significantEvents() const { return static_cast<int>(m_store.integerForKey(kEvents)); }
bool RatingPrompt::ratedThisVersion() const { return m_store.stringForKey(kVersion) == m_version && m_store.boolForKey(kRated); }
bool RatingPrompt::declinedThisVersion() const
{
    return m_store.stringForKey(kVersion) == m_version && m_store.boolForKey(kDeclined);
}

// The result keeps its fraction: 36 hours give 1.5 days.
double RatingPrompt::daysSince(const char* key) const
{
    return (Clock::current().wallTime() - m_store.doubleForKey(key)) / kDay;
}

bool RatingPrompt::conditionsMet() const
{
    // Debug skips the tests below, the rated and declined flags included.
    if (m_settings.debug)
        return true;
    if (ratedThisVersion() || declinedThisVersion())
        return false;
    // Both limits must be reached. With the defaults of 2 days and 3 uses, a third launch after
    // 1.9 days is still too early.
    if (daysSince(kFirstUse) < m_settings.daysUntilPrompt || uses() < m_settings.usesUntilPrompt)
        return false;
    // A negative setting turns this test off.
    if (m_settings.significantEventsUntilPrompt >= 0 && significantEvents() < m_settings.significantEventsUntilPrompt)
        return false;
    // Without a reminder date nobody has postponed, so nothing more holds the prompt back.
    return !m_store.hasKey(kRemindAfter) || Clock::current().wallTime() >= m_store.doubleForKey(kRemindAfter);
}

void RatingPrompt::rateApp()
{
    // This may be called before anything was counted. Without it the flag could land in an older
    // version's records and be wiped by the next count.
    startVersion();
    m_store.setBool(kRated, true);
    m_store.synchronize();
    if (m_settings.reviewURL.empty()) {
        logWarning("No review address configured\n");
        return;
    }
    m_opener.openURL(m_settings.reviewURL);
}

void RatingPrompt::remindLater()
{
    // The default setting puts this four days ahead. The counters stay as they are, so once the
    // date passes the next count that may prompt can ask again.
    m_store.setDouble(kRemindAfter, Clock::current().wallTime() + m_settings.daysBeforeReminding * kDay);
    m_store.synchronize();
}

void RatingPrompt::declineToRate()
{
    m_store.setBool(kDeclined, true);
    m_store.synchronize();
}

void RatingPrompt::showPrompt()
{
    auto view = m_presenter.lock();
    if (!view || m_showing)
        return; // nobody to show it: it only records
    const std::string name = m_settings.appName;
    auto alert = AlertController::create(text("RateTitle", "Rate " + name, name),
                                         text("RateMessage",
                                              "If you enjoy " + name + ", would you take a moment to rate it?", name),
                                         AlertStyle::Alert);
    // The prompt may go before the alert does.
    std::weak_ptr<bool> alive = m_alive;
    // Wraps a choice for an alert button. Destroying the prompt releases m_alive, so a button
    // pressed after that finds the weak pointer expired and does not touch the dead object.
    const auto answer = [this, alive](void (RatingPrompt::*choice)()) {
        return [this, alive, choice] {
            if (alive.expired())
                return;
            m_showing = false;
            (this->*choice)();
        };
    };
    alert->addAction({ text("RateNow", "Rate " + name, name), AlertActionStyle::Default, answer(&RatingPrompt::rateApp) });
    alert->addAction({ text("RateLater", "Remind me later"), AlertActionStyle::Default,
                       answer(&RatingPrompt::remindLater) });
    alert->addAction({ text("RateNever", "No, thanks"), AlertActionStyle::Cancel, answer(&RatingPrompt::declineToRate) });
    // Index 0 is the rating action, so it must stay the first one added.
    alert->setPreferredAction(0);
    // Keeps a count that arrives while the alert is up from showing a second one.
    m_showing = true;
    alert->present(*view, true);
}

} // namespace rodozidi
