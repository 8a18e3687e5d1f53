/*
 * Decides at program start which features are on and puts the stored defaults in order. One pass
 * fills a StartupFlags value from the stored defaults, the date and a list of names, and writes
 * defaults back on the way. The time is read once, at construction, as whole 32-bit seconds, and
 * the date checks compare against that one value. Some steps read keys that later steps write, so
 * their order matters.
 */
#include "app/StartupSettings.h"

#include "platform/UserDefaults.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <limits>

namespace rodozidi {

namespace {

// Casting a double outside the target's range is undefined in C++, so the value is clamped first:
// 3e9 gives 2147483647. Clamping would let NaN through, hence the separate check, which turns NaN
// and infinities into 0. Fractions are cut towards zero.
std::int32_t toInt32(double seconds)
{
    if (!std::isfinite(seconds))
        return 0;
    constexpr double lo = std::numeric_limits<std::int32_t>::min();
    constexpr double hi = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::trunc(std::clamp(seconds, lo, hi)));
}

// The hints and feature uses that start as not yet seen.
const char* const kFirstLaunchNoKeys[] = {
    "didRotate",
    "didPinch",
    "didGlow",
    "didDesign",
    "didPreset",
    "didGeometry",
    "didGeometryLong",
    "didShowVers2TipHint",
    "didShowZRQHint",
    "didShowBrevantHint",
    "didShowZorvappHint",
    "didShowKPXHint",
    "didShowZorbitHint",
    "didShowInstagramHint",
    "didShowDynamicHint",
};

} // namespace

// An invalid zone is replaced by the system's, so today() has a usable one.
StartupSettings::StartupSettings(UserDefaults& defaults, const Clock& wallClock, QTimeZone zone)
    : m_defaults(defaults), m_zone(zone.isValid() ? std::move(zone) : QTimeZone::systemTimeZone()),
      m_now(toInt32(wallClock.now()))
{
}

// Returns the first moment of the day in the given zone. An impossible day such as 31.2. is logged
// and gives 0, which is also the true result for 1.1.1970 in UTC.
std::int32_t StartupSettings::dateConvert(int day, int month, int year, const QTimeZone& zone)
{
    const QDate date(year, month, day);
    if (!date.isValid()) {
        logWarning("No such day: %d.%d.%d", day, month, year);
        return 0;
    }
    return toInt32(static_cast<double>(date.startOfDay(zone).toSecsSinceEpoch()));
}

int StartupSettings::today() const
{
    return QDateTime::fromSecsSinceEpoch(m_now, m_zone).date().day();
}

// Both ends are inclusive and each stands for the start of its day, so the window closes just
// after its last day begins.
bool StartupSettings::inWindow(const DateWindow& w) const
{
    return dateConvert(w.fromDay, w.fromMonth, w.fromYear) <= m_now && m_now <= dateConvert(w.toDay, w.toMonth, w.toYear);
}

bool StartupSettings::specialAccessFlag(const std::vector<std::string>& specialAccessNames) const
{
    if (!m_defaults.hasKey("submitName"))
        return false;
    const std::string name = m_defaults.stringForKey("submitName");
    bool special = false;
    // One match is enough and later names cannot undo it. Empty candidates are skipped, so an
    // empty stored name matches nothing.
    for (const std::string& candidate : specialAccessNames)
        special = (!candidate.empty() && candidate == name) || special;
    return special;
}

void StartupSettings::resetDesign() { m_defaults.setBool("design", false); }

void StartupSettings::datedSwitches(StartupFlags& flags)
{
    logDebug(m_defaults.boolForKey("launch") ? "Launch: DID IT BEFORE" : "Launch: THE VERY FIRST TIME");
    m_defaults.setBool("showedSomething", false);

    const int day = today();
    logDebug("DAY: %i", day);
    // True on the 24th of every month, whatever the year.
    flags.zrq = day == 24;
    flags.zorbit = inWindow(kZorbitWindow);
    flags.eggRodureN = 10;
    flags.eggDoubleDense = false;
    // Promotion windows that have closed for good.
    flags.brevant = false;
    flags.zorvapp = false;
    flags.KPX = false;
}

void StartupSettings::engineChoice(StartupFlags& flags) const
{
    // 1 the Metal-like engine, 2 OpenGL ES, 0 the device's choice; anything
    // else is the Metal-like engine.
    const long long mode = m_defaults.integerForKey("startMode");
    // The stored legacy choice counts only in mode 0: mode 2 is legacy without it, and mode 1 or 7
    // is not legacy even with it set.
    flags.legacy = mode == 2 || (mode == 0 && m_defaults.boolForKey("legacy"));
    // The egg projection exists only in the Metal-like engine.
    flags.eggs = inWindow(kEggWindow) && !flags.legacy;
}

void StartupSettings::lightDefaults()
{
    // The lamp has its own first-time key, independent of "launch": x is -0.3 the first time and
    // -0.2 afterwards.
    const bool first = !m_defaults.boolForKey("launchLamp");
    float x = -0.2f;
    const float y = 0.3f;
    if (first) {
        m_defaults.setBool("launchLamp", true);
        x = -0.3f;
    }
    // Every start puts the light back where a new drawing expects it.
    m_defaults.setDouble("lampX", x);
    m_defaults.setDouble("lampY", y);
    m_defaults.synchronize();
}

// Writes its values only while "launch" is unset, so later starts keep what has been stored since.
// Returns true on that first pass.
bool StartupSettings::firstLaunchDefaults()
{
    if (m_defaults.boolForKey("launch")) {
        logDebug("OTHER LAUNCH");
        return false;
    }
    logDebug("FIRST LAUNCH");
    m_defaults.setBool("launch", true);
    m_defaults.setInteger("tipNumber", 0);
    m_defaults.setDouble("filmSpeed", 0.6f);
    m_defaults.setBool("createFilm", true);
    m_defaults.setInteger("numberOfLaunches", 0);
    m_defaults.setInteger("numberOfProLaunches", 0);
    for (const char* key : kFirstLaunchNoKeys)
        m_defaults.setBool(key, false);
    return true;
}

void StartupSettings::launchCounters()
{
    const long long launches = m_defaults.integerForKey("numberOfLaunches");
    const long long proLaunches = m_defaults.integerForKey("numberOfProLaunches");
    m_defaults.setInteger("numberOfLaunches", launches + 1);
    m_defaults.setInteger("numberOfProLaunches", proLaunches + 1);
}

// datedSwitches logs whether "launch" was set, so it runs before firstLaunchDefaults sets it. The
// counters come last because firstLaunchDefaults zeroes them: the first start ends with both at 1.
StartupFlags StartupSettings::run(const std::vector<std::string>& specialAccessNames)
{
    StartupFlags flags;
    flags.specialAccess = specialAccessFlag(specialAccessNames);
    resetDesign();
    datedSwitches(flags);
    engineChoice(flags);
    lightDefaults();
    firstLaunchDefaults();
    launchCounters();
    return flags;
}

} // namespace rodozidi
