// The Gregorian calendar in a time zone, with "now" from the clock's wall
// time, so tests set both the date and the zone. The zone is the system's
// (TZ) unless one was set.
#pragma once

#include <QTimeZone>

#include <optional>

namespace rodozidi {

struct DateComponents {
    int year { 1970 }, month { 1 }, day { 1 };
    int hour { 0 }, minute { 0 }, second { 0 };
    bool operator==(const DateComponents&) const = default;
};

class Calendar {
public:
    explicit Calendar(QTimeZone zone);
    // In the zone set for the process, else the system's.
    static Calendar current();
    static void setCurrentTimeZone(std::optional<QTimeZone> zone);

    const QTimeZone& timeZone() const { return m_zone; }
    // Seconds since 1970 now (the clock's wall time).
    static double now();
    // Seconds since 1970 of local midnight starting that day; nullopt for no such day.
    std::optional<double> startOfDay(int day, int month, int year) const;
    DateComponents components(double secondsSince1970) const;
    DateComponents today() const { return components(now()); }

private:
    QTimeZone m_zone;
};

} // namespace rodozidi
