// The settings of one start with a virtual wall clock and a given time zone:
// the dated windows open and close at local midnight, both edges included;
// the engine choice; the first launch, the second start and the light.
#include "app/AppSettings.h"
#include "app/StartupSettings.h"
#include "platform/Bundle.h"
#include "platform/Paths.h"
#include "platform/UserDefaults.h"
#include "platform/core/Clock.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <string>
#include <vector>

namespace rodozidi {
namespace {

// Runs the startup settings at chosen instants in chosen time zones and checks the flags they
// return, the keys they leave in the defaults and the lines they log. A test names a local time
// with at(), and the fixture sets the virtual clock to it, builds a StartupSettings over its
// shared defaults and calls run(). Because the defaults outlive one run, a second run() in the
// same test acts as the next start of an installed app. A few tests call a single step, such as
// launchCounters() or datedSwitches(), instead of the whole run.
QTimeZone zone(const char* id)
{
    QTimeZone z { QByteArray(id) };
    // EXPECT and not ASSERT: a fatal gtest assertion needs a function returning void, and this one
    // returns the zone.
    EXPECT_TRUE(z.isValid()) << id;
    return z;
}

// Seconds since 1970 of a local time in a zone.
double at(const char* zoneId, int y, int m, int d, int hh = 0, int mm = 0, int ss = 0)
{
    // Whole seconds, which a double holds exactly, so adding or subtracting 1 lands precisely
    // beside a window's edge.
    return static_cast<double>(QDateTime(QDate(y, m, d), QTime(hh, mm, ss), zone(zoneId)).toSecsSinceEpoch());
}

const std::vector<std::string> kNames { "alpha-one", "beta-two", "gamma-three" };

class Startup : public ::testing::Test {
protected:
    // Builds new settings over the same defaults, so calling it twice within a test is two starts
    // of one installation.
    StartupSettings settingsAt(double seconds, const char* zoneId = "Europe/Berlin")
    {
        // The clock has to be set before the constructor runs, because the settings take their
        // time there and ignore later changes of the clock.
        clock.set(seconds);
        return StartupSettings(defaults, clock, zone(zoneId));
    }
    StartupFlags run(double seconds, const char* zoneId = "Europe/Berlin")
    {
        return settingsAt(seconds, zoneId).run(kNames);
    }

    // gtest makes a new fixture object for each test, so a test begins with its own defaults and
    // clock.
    MemoryUserDefaults defaults;
    VirtualClock clock;
    test::LogCapture log;
};

TEST_F(Startup, DateConvertIsLocalMidnightOfTheGregorianDay)
{
    // 1 November 2017 00:00 in Berlin is 31 October 23:00 UTC.
    EXPECT_EQ(StartupSettings::dateConvert(1, 11, 2017, zone("Europe/Berlin")), 1509490800);
    // UTC midnight comes one hour after Berlin's, hence 3600 more; Los Angeles, seven hours behind
    // UTC on that day, adds 25200.
    EXPECT_EQ(StartupSettings::dateConvert(1, 11, 2017, zone("UTC")), 1509494400);
    EXPECT_EQ(StartupSettings::dateConvert(1, 11, 2017, zone("America/Los_Angeles")), 1509519600);
    // A real date can also give 0, so the result 0 for an impossible day below cannot be told from
    // this one.
    EXPECT_EQ(StartupSettings::dateConvert(1, 1, 1970, zone("UTC")), 0);
    // A day whose midnight the clock skips begins at its first moment:
    // Sao Paulo went from 23:59:59 straight to 01:00 on 4 November 2018.
    EXPECT_EQ(StartupSettings::dateConvert(4, 11, 2018, zone("America/Sao_Paulo")),
              at("America/Sao_Paulo", 2018, 11, 4, 1, 0, 0));
    EXPECT_EQ(StartupSettings::dateConvert(31, 2, 2019, zone("UTC")), 0) << "no such day";
}

TEST_F(Startup, WindowsIncludeBothLocalMidnights)
{
    // The zone is part of the case because one instant can lie inside the window in one place and
    // outside it in another.
    struct Case {
        const char* zoneId;
        double seconds;
        bool zorbit;
    };
    // The last second inside is the midnight that begins 6 January; the rest of that day is
    // already outside. Midnight of 1 November in Tokyo is 11:00 on 31 October in New York, which
    // is why that instant is still too early there.
    const Case zorbit[] = {
        { "Europe/Berlin", at("Europe/Berlin", 2017, 11, 1) - 1, false },
        { "Europe/Berlin", at("Europe/Berlin", 2017, 11, 1), true },
        { "Europe/Berlin", at("Europe/Berlin", 2017, 12, 24, 12), true },
        { "Europe/Berlin", at("Europe/Berlin", 2018, 1, 6), true },
        { "Europe/Berlin", at("Europe/Berlin", 2018, 1, 6) + 1, false },
        // The same instant is inside in Tokyo, where midnight came earlier,
        // and not yet inside in New York.
        { "Asia/Tokyo", at("Asia/Tokyo", 2017, 11, 1), true },
        { "America/New_York", at("Asia/Tokyo", 2017, 11, 1), false },
        { "America/New_York", at("America/New_York", 2017, 11, 1), true },
    };
    for (const Case& c : zorbit)
        EXPECT_EQ(run(c.seconds, c.zoneId).zorbit, c.zorbit) << c.zoneId << " " << c.seconds;

    // The egg window on the Metal-like engine.
    const double eggEnd = at("Europe/Berlin", 2020, 5, 10);
    // The egg flag also needs the engine that is not legacy. This test stores neither startMode
    // nor legacy, so the dates alone decide here. Berlin's clocks change within the window: it
    // opens at 23:00 UTC on 29 February and closes at 22:00 UTC on 9 May.
    EXPECT_FALSE(run(at("Europe/Berlin", 2020, 3, 1) - 1).eggs);
    EXPECT_TRUE(run(at("Europe/Berlin", 2020, 3, 1)).eggs);
    EXPECT_TRUE(run(eggEnd).eggs);
    EXPECT_FALSE(run(eggEnd + 1).eggs);
    // One second past the end in Sydney is only 16:00 on 9 May in Berlin, so the same instant is
    // over in one zone and inside in the other.
    EXPECT_FALSE(run(at("Australia/Sydney", 2020, 5, 10) + 1, "Australia/Sydney").eggs);
    EXPECT_TRUE(run(at("Australia/Sydney", 2020, 5, 10) + 1, "Europe/Berlin").eggs);
    // The current day: outside every window.
    EXPECT_FALSE(run(at("Europe/Berlin", 2024, 6, 1)).eggs);
    EXPECT_FALSE(run(at("Europe/Berlin", 2024, 6, 1)).zorbit);
}

TEST_F(Startup, Day24OfAnyMonthInTheLocalCalendar)
{
    for (int month = 1; month <= 12; ++month) {
        // Unlike the end day of a dated window, the 24th counts in full, from 00:00:00 to
        // 23:59:59.
        EXPECT_TRUE(run(at("Europe/Berlin", 2023, month, 24)).zrq) << month;
        EXPECT_TRUE(run(at("Europe/Berlin", 2023, month, 24, 23, 59, 59)).zrq) << month;
        EXPECT_FALSE(run(at("Europe/Berlin", 2023, month, 23, 23, 59, 59)).zrq) << month;
        EXPECT_FALSE(run(at("Europe/Berlin", 2023, month, 25)).zrq) << month;
    }
    // 24 March 00:30 in Berlin is still the 23rd in UTC.
    log.clear();
    const double t = at("Europe/Berlin", 2023, 3, 24, 0, 30);
    EXPECT_TRUE(run(t, "Europe/Berlin").zrq);
    EXPECT_FALSE(run(t, "UTC").zrq);
    // Comes from the UTC run alone. The log was cleared first because the loop above also ran on
    // the 23rd of twelve months.
    EXPECT_EQ(log.count("DAY: 23"), 1);
}

TEST_F(Startup, StartModeTable)
{
    struct Case {
        long long startMode; // -1: absent
        bool deviceLegacy;
        bool legacy;
    };
    // Absent and 0 follow the device's legacy setting, 2 forces the legacy engine, and the other
    // numbers tried, negative and large ones included, choose the newer one whatever the device
    // says.
    const Case cases[] = {
        { -1, false, false }, { -1, true, true }, { 0, false, false }, { 0, true, true },
        { 1, false, false },  { 1, true, false }, { 2, false, true },  { 2, true, true },
        { 3, true, false },   { -7, true, false }, { 99, false, false },
    };
    // A fixed date inside the egg window, so that the egg flag can differ between cases only
    // through the engine.
    const double insideEggWindow = at("Europe/Berlin", 2020, 4, 1);
    for (const Case& c : cases) {
        // Without this the absent cases would read the startMode that an earlier case stored.
        defaults.removeKey("startMode");
        if (c.startMode != -1)
            defaults.setInteger("startMode", c.startMode);
        // This key is the input for the device; flags.legacy below is the resulting choice, and
        // the two differ for startMode 1, for example.
        defaults.setBool("legacy", c.deviceLegacy);
        const StartupFlags flags = run(insideEggWindow);
        EXPECT_EQ(flags.legacy, c.legacy) << c.startMode << " " << c.deviceLegacy;
        // The egg projection needs the Metal-like engine.
        EXPECT_EQ(flags.eggs, !c.legacy) << c.startMode << " " << c.deviceLegacy;
    }
}

TEST_F(Startup, FirstLaunchWritesItsDefaultsOnce)
{
    const StartupFlags flags = run(at("Europe/Berlin", 2024, 2, 2));
    EXPECT_EQ(log.count("THE VERY FIRST TIME"), 1);
    EXPECT_EQ(log.count("FIRST LAUNCH"), 1);
    EXPECT_TRUE(defaults.boolForKey("launch"));
    // The key's presence is checked apart from its value, since a stored 0 has to be told from a
    // key that was never written.
    EXPECT_TRUE(defaults.hasKey("tipNumber"));
    EXPECT_EQ(defaults.integerForKey("tipNumber"), 0);
    // Compared as float, because 0.6f widened to double is not the double 0.6.
    EXPECT_FLOAT_EQ(static_cast<float>(defaults.doubleForKey("filmSpeed")), 0.6f);
    EXPECT_TRUE(defaults.boolForKey("createFilm"));
    // These hints must be written as false, not merely be missing, so both presence and value are
    // checked.
    for (const char* key : { "didRotate", "didPinch", "didGlow", "didDesign", "didPreset", "didGeometry",
                             "didGeometryLong", "didShowVers2TipHint", "didShowZRQHint", "didShowBrevantHint",
                             "didShowZorvappHint", "didShowKPXHint", "didShowZorbitHint", "didShowInstagramHint",
                             "didShowDynamicHint" }) {
        EXPECT_TRUE(defaults.hasKey(key)) << key;
        EXPECT_FALSE(defaults.boolForKey(key)) << key;
    }
    // Counted right after: the first launch is launch number 1.
    EXPECT_EQ(defaults.integerForKey("numberOfLaunches"), 1);
    EXPECT_EQ(defaults.integerForKey("numberOfProLaunches"), 1);
    EXPECT_FALSE(defaults.boolForKey("design"));
    EXPECT_FALSE(defaults.boolForKey("showedSomething"));
    EXPECT_EQ(flags.eggRodureN, 10);
    EXPECT_FALSE(flags.eggDoubleDense || flags.brevant || flags.zorvapp || flags.KPX);
    // The light's first position.
    EXPECT_TRUE(defaults.boolForKey("launchLamp"));
    // The first start puts the light at x -0.3; later starts use -0.2, so this value shows which
    // branch ran.
    EXPECT_EQ(static_cast<float>(defaults.doubleForKey("lampX")), -0.3f);
    EXPECT_EQ(static_cast<float>(defaults.doubleForKey("lampY")), 0.3f);
}

TEST_F(Startup, SecondStartCountsAndResetsWithoutRewritingDefaults)
{
    // Fills the defaults as a first launch does, so that the next run finds the launch key set.
    run(at("Europe/Berlin", 2024, 2, 2));
    // What the user changed since.
    defaults.setBool("didPinch", true);
    // The values differ from what a first launch writes (0.6, true and 0), so rewriting them by
    // mistake would show.
    defaults.setDouble("filmSpeed", 0.2);
    defaults.setBool("createFilm", false);
    defaults.setInteger("tipNumber", 7);
    defaults.setDouble("lampX", 0.8);
    defaults.setDouble("lampY", -0.5);
    // Both were false after the first start; setting them to true is what makes their reset
    // visible.
    defaults.setBool("design", true);
    defaults.setBool("showedSomething", true);
    // Drops the first start's messages, or the count of 0 for the first launch below could not
    // hold.
    log.clear();

    run(at("Europe/Berlin", 2024, 2, 3));
    EXPECT_EQ(log.count("DID IT BEFORE"), 1);
    EXPECT_EQ(log.count("OTHER LAUNCH"), 1);
    EXPECT_EQ(log.count("FIRST LAUNCH"), 0);
    EXPECT_TRUE(defaults.boolForKey("didPinch"));
    EXPECT_DOUBLE_EQ(defaults.doubleForKey("filmSpeed"), 0.2);
    EXPECT_FALSE(defaults.boolForKey("createFilm"));
    EXPECT_EQ(defaults.integerForKey("tipNumber"), 7);
    EXPECT_EQ(defaults.integerForKey("numberOfLaunches"), 2);
    EXPECT_EQ(defaults.integerForKey("numberOfProLaunches"), 2);
    // The light goes back to its later-start place, whatever the user left.
    EXPECT_EQ(static_cast<float>(defaults.doubleForKey("lampX")), -0.2f);
    EXPECT_EQ(static_cast<float>(defaults.doubleForKey("lampY")), 0.3f);
    EXPECT_FALSE(defaults.boolForKey("design"));
    EXPECT_FALSE(defaults.boolForKey("showedSomething"));

    // A third start shows that the counters go on by one and do not stop at 2.
    run(at("Europe/Berlin", 2024, 2, 4));
    EXPECT_EQ(defaults.integerForKey("numberOfLaunches"), 3);
    EXPECT_EQ(defaults.integerForKey("numberOfProLaunches"), 3);
}

TEST_F(Startup, CountersContinueFromStoredValuesOfAnOlderInstallation)
{
    // The launch key alone marks the installation as already started.
    defaults.setBool("launch", true);
    defaults.setInteger("numberOfLaunches", 41);
    StartupSettings settings = settingsAt(0);
    // Returns false when the launch key is already there.
    EXPECT_FALSE(settings.firstLaunchDefaults());
    settings.launchCounters();
    EXPECT_EQ(defaults.integerForKey("numberOfLaunches"), 42);
    // This counter had no stored value, so it begins at 1 and does not copy the 41 of the other
    // one.
    EXPECT_EQ(defaults.integerForKey("numberOfProLaunches"), 1);
}

TEST_F(Startup, SpecialAccessByExactName)
{
    struct Case {
        const char* stored; // nullptr: absent
        bool special;
    };
    // The near misses cover case, a trailing space and the mere beginning of a name: "beta" is not
    // "beta-two".
    const Case cases[] = {
        { nullptr, false },     { "", false },          { "alpha-one", true },  { "gamma-three", true },
        { "Alpha-one", false }, { "alpha-one ", false }, { "beta", false },     { "beta-two", true },
    };
    for (const Case& c : cases) {
        // Keeps the absent case independent of its place in the table.
        defaults.removeKey("submitName");
        if (c.stored)
            defaults.setString("submitName", c.stored);
        EXPECT_EQ(run(0).specialAccess, c.special) << (c.stored ? c.stored : "(absent)");
    }
    // A configured entry left empty never matches an empty stored name.
    defaults.setString("submitName", "");
    EXPECT_FALSE(settingsAt(0).specialAccessFlag({ "", "x", "y" }));
}

TEST_F(Startup, TheBundleConfiguresThreeSpecialAccessNames)
{
    Paths::setBundleFolder(RODOZIDI_TEST_BUNDLE);
    Bundle::reset();
    const AppSettings settings = AppSettings::fromBundle();
    // Fatal, because the names are indexed below.
    ASSERT_EQ(settings.specialAccessNames.size(), 3u);
    for (const std::string& name : settings.specialAccessNames)
        EXPECT_FALSE(name.empty());
    EXPECT_FALSE(settings.appIdentifier.empty());
    // Takes the middle name, to show that the search goes past the first entry.
    defaults.setString("submitName", settings.specialAccessNames[1]);
    EXPECT_TRUE(settingsAt(0).run(settings.specialAccessNames).specialAccess);
    EXPECT_EQ(log.count("special-access"), 0);
}

TEST_F(Startup, TheTimeIsTakenOnce)
{
    // The last second inside the window. If the hour added next were seen, the flag would be
    // false.
    StartupSettings settings = settingsAt(at("Europe/Berlin", 2018, 1, 6));
    clock.advance(3600);
    StartupFlags flags;
    settings.datedSwitches(flags);
    EXPECT_TRUE(flags.zorbit);
    // The time is held as a 32-bit number of seconds; here it is 1515193200, within that range.
    EXPECT_EQ(settings.now(), static_cast<std::int32_t>(at("Europe/Berlin", 2018, 1, 6)));
}

} // namespace
} // namespace rodozidi
