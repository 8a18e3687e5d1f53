/*
 * Converts between local dates and seconds since 1970 in the zone each Calendar holds. current()
 * copies the process-wide zone from a function static, so a later setCurrentTimeZone leaves
 * existing Calendars as they are.
 */
#include "platform/Calendar.h"

#include "platform/core/Clock.h"

#include <QDate>
#include <QDateTime>

#include <cmath>

namespace rodozidi {

namespace {
std::optional<QTimeZone>& zoneSlot()
{
    static std::optional<QTimeZone> zone;
    return zone;
}
} // namespace

Calendar::Calendar(QTimeZone zone) : m_zone(zone.isValid() ? std::move(zone) : QTimeZone::systemTimeZone()) {}

Calendar Calendar::current() { return Calendar(zoneSlot().value_or(QTimeZone::systemTimeZone())); }

void Calendar::setCurrentTimeZone(std::optional<QTimeZone> zone) { zoneSlot() = std::move(zone); }

double Calendar::now() { return Clock::current().wallTime(); }

std::optional<double> Calendar::startOfDay(int day, int month, int year) const
{
    // Rejects days such as 29 February 2023.
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return static_cast<double>(date.startOfDay(m_zone).toSecsSinceEpoch());
}

DateComponents Calendar::components(double secondsSince1970) const
{
    // Rounds down, not towards zero: -0.5 becomes -1, in UTC 23:59:59 on 31 December 1969, not the
    // first second of 1970.
    const QDateTime t = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(std::floor(secondsSince1970)), m_zone);
    const QDate d = t.date();
    const QTime h = t.time();
    return { d.year(), d.month(), d.day(), h.hour(), h.minute(), h.second() };
}

} // namespace rodozidi
