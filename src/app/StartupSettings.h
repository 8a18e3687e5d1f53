// The settings one start reads and writes: the special-access flag, the
// engine choice, the calendar-dated feature switches, the first-launch
// defaults, the launch counters and the relief light's start position. The
// clock (seconds since 1970) and the time zone are given, so tests can
// stand on any day in any zone.
#pragma once

#include <QTimeZone>

#include <cstdint>
#include <string>
#include <vector>

namespace rodozidi {

class Clock;
class UserDefaults;

// What the rules decide for the main view controller.
struct StartupFlags {
    bool specialAccess { false };
    bool legacy { false };
    // DatedFeatureSwitches
    bool zrq { false };
    bool zorbit { false };
    bool brevant { false };
    bool zorvapp { false };
    bool KPX { false };
    bool eggs { false };
    // The egg's start density (the egg itself starts off in the sphere mode).
    int eggRodureN { 10 };
    bool eggDoubleDense { false };
};

class StartupSettings {
public:
    // The time is read once, here: a run that crosses midnight or a window's
    // edge keeps the switches it started with.
    StartupSettings(UserDefaults& defaults, const Clock& wallClock, QTimeZone zone = QTimeZone::systemTimeZone());

    // Seconds from 1970 UTC to local midnight at the start of the Gregorian
    // day in `zone`, truncated to 32 bits. A day whose midnight is skipped by
    // a clock change starts at its first moment.
    static std::int32_t dateConvert(int day, int month, int year, const QTimeZone& zone);
    std::int32_t dateConvert(int day, int month, int year) const { return dateConvert(day, month, year, m_zone); }
    std::int32_t now() const { return m_now; }
    // Day of the month of `now` in the zone.
    int today() const;

    // The rules in the order the start-up runs them.
    bool specialAccessFlag(const std::vector<std::string>& specialAccessNames) const; // 1
    void resetDesign();                                                                 // 2
    void datedSwitches(StartupFlags& flags);                                            // 3 to 5
    void engineChoice(StartupFlags& flags) const;                                       // 6 and 7
    void lightDefaults();                                                               // 8
    // True on the very first launch, when the defaults were written.
    bool firstLaunchDefaults(); // 9
    void launchCounters();      // 10

    // All of them in order, for callers that need no steps in between.
    StartupFlags run(const std::vector<std::string>& specialAccessNames);

    // Both window edges are included; they are local midnights.
    struct DateWindow {
        int fromDay, fromMonth, fromYear;
        int toDay, toMonth, toYear;
    };
    static constexpr DateWindow kZorbitWindow { 1, 11, 2017, 6, 1, 2018 };
    static constexpr DateWindow kEggWindow { 1, 3, 2020, 10, 5, 2020 };
    bool inWindow(const DateWindow& window) const;

private:
    UserDefaults& m_defaults;
    QTimeZone m_zone;
    std::int32_t m_now;
};

} // namespace rodozidi
