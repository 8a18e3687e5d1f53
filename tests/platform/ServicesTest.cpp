// The platform's services with recording fakes and the virtual clock: URL
// opening, sharing a file, the rating prompt, device motion, the calendar,
// device information and the shared defaults suite.
#include "support/LogCapture.h"
#include "support/PlatformFakes.h"
#include "support/PlatformTestSupport.h"

#include "platform/AlertController.h"
#include "platform/Button.h"
#include "platform/Calendar.h"
#include "platform/core/Clock.h"
#include "platform/DeviceInfo.h"
#include "platform/DocumentInteractionController.h"
#include "platform/MotionManager.h"
#include "platform/Paths.h"
#include "platform/RatingPrompt.h"
#include "platform/ScriptedMotionSource.h"
#include "platform/UserDefaults.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace rodozidi;

namespace {

// In seconds, the unit the virtual clock is moved in, so 3 * kDay is 259200.
constexpr double kDay = 24 * 60 * 60;

// The process id in the folder name keeps test processes that run at the same time out of each
// other's files. The folder is made again on every call, but the named file or subfolder is not:
// callers create it themselves or use the path as one that does not exist.
std::filesystem::path scratch(const std::string& name)
{
    const auto dir = std::filesystem::temp_directory_path() / ("rodozidi-services-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir / name;
}

class Services : public test::VirtualTimeTest {
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        // The shared services are process-wide, so the fakes go in before a test body runs and
        // TearDown takes them out again. The fakes are members of the fixture, so each test starts
        // with empty recordings and empty defaults.
        UrlOpener::install(opener);
        FileSharing::install(sharing);
        UserDefaults::installStandard(defaults);
        window = std::make_unique<Window>(Size { 1024, 768 });
        // The same size as the canvas, so one canvas point is one window pixel in these tests.
        window->resize(1024, 768);
        script = std::make_unique<test::TouchScript>(*window);
    }
    void TearDown() override
    {
        // The script was built on *window, so it goes before the window does.
        script.reset();
        window.reset();
        UrlOpener::install(nullptr);
        FileSharing::install(nullptr);
        UserDefaults::installStandard(nullptr);
        // scratch("") ends in a separator, and parent_path() strips just that, which leaves the
        // folder itself. As scratch() also creates the folder, this works for tests that wrote no
        // files too.
        std::filesystem::remove_all(scratch("").parent_path());
        VirtualTimeTest::TearDown();
    }
    // The alert shown at the top of the window, if any.
    Point centreOf(const AlertController& dialog, int index)
    {
        auto button = dialog.buttonForAction(index);
        return button ? button->convertPoint(button->bounds().center(), nullptr) : Point { -1, -1 };
    }

    std::shared_ptr<test::RecordingUrlOpener> opener = std::make_shared<test::RecordingUrlOpener>();
    std::shared_ptr<test::RecordingFileSharing> sharing = std::make_shared<test::RecordingFileSharing>();
    std::shared_ptr<MemoryUserDefaults> defaults = std::make_shared<MemoryUserDefaults>();
    std::unique_ptr<Window> window;
    std::unique_ptr<test::TouchScript> script;
};

} // namespace

TEST_F(Services, TheDesktopOpenerKnowsWebAddressesAndRegisteredSchemes)
{
    // A desktop file that claims a scheme, in a config folder of our own.
    const auto config = scratch("config");
    std::filesystem::create_directories(config);
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the opener looks for it. The other tests write their files the same way.
    std::ofstream(config / "mimeapps.list") << "[Default Applications]\nx-scheme-handler/wendelomorvane=morvane.desktop\n";
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // Copied because the text that getenv points to may not survive the setenv below. After that,
    // the old pointer is only compared with null.
    const std::string saved = old ? old : "";
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    DesktopUrlOpener desktop;
    EXPECT_TRUE(desktop.canOpenURL("https://example.com/page"));
    // The scheme is registered in lower case and asked for in mixed case, so the lookup has to
    // ignore case.
    EXPECT_TRUE(desktop.canOpenURL("WendeloMorvane://"));
    EXPECT_FALSE(desktop.canOpenURL("NoSuchCompanion://"));
    EXPECT_FALSE(desktop.canOpenURL("not an address"));
    // Capturing starts after the canOpenURL calls, so the count of one belongs to openURL alone.
    test::LogCapture log;
    EXPECT_FALSE(desktop.openURL("::"));
    EXPECT_EQ(log.count("Not an address"), 1);
    // A variable that was set to nothing is not the same as one that was absent, so the two cases
    // are restored differently.
    if (old)
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
    // The recording fake stands in for it everywhere else.
    EXPECT_TRUE(UrlOpener::shared().openURL("https://example.com/qwe"));
    EXPECT_EQ(opener->opened, std::vector<std::string> { "https://example.com/qwe" });
}

TEST_F(Services, AnOfferedFileGoesWhereTheChosenEntrySays)
{
    const auto file = scratch("Wendelo_Image.png");
    std::ofstream(file) << "png";
    auto offer = DocumentInteractionController::create(file.string());
    offer->typeIdentifier = "public.image";
    offer->annotation = std::map<std::string, std::string> { { "InstagramCaption", "#wendelo" } };
    // The share folder is looked up on each call of options(): setting the key afterwards adds a
    // fifth entry to the same offer, without creating it anew.
    EXPECT_EQ(offer->options().size(), 4u) << "no share folder set";
    defaults->setString(DocumentInteractionController::kShareFolderKey, scratch("Shared").string());
    const auto options = offer->options();
    ASSERT_EQ(options.size(), 5u);
    // The title shows only the last part of the folder's path.
    EXPECT_EQ(offer->titleOf(ShareOption::SaveToFolder), "Save to Shared");

    offer->presentOptionsMenu({ 835, 700, 0, 0 }, *window->rootView(), true);
    advance(0.5);
    ASSERT_TRUE(offer->isMenuShown());
    // Performs the entries in the order the menu offers them, so the list of requests below also
    // fixes that order: pictures folder, share folder, open, show, copy.
    for (std::size_t i = 0; i < options.size(); ++i) {
        offer->perform(options[i]);
    }
    using R = test::RecordingFileSharing::Request;
    EXPECT_EQ(sharing->requests, (std::vector<R> { { "save", file.string(), Paths::picturesFolder() },
                                                   { "save", file.string(), scratch("Shared").string() },
                                                   { "open", file.string(), "" },
                                                   { "show", file.string(), "" },
                                                   { "copy", file.string(), "public.image" } }));
    // Escape closes the menu without doing anything.
    script->key(QKeyCombination(Qt::Key_Escape));
    advance(0.5);
    EXPECT_FALSE(offer->isMenuShown());
    // Still the five requests from the loop: closing the menu added none.
    EXPECT_EQ(sharing->requests.size(), 5u);
}

TEST_F(Services, TheDesktopKeepsEveryCopy)
{
    const auto file = scratch("Wendelo_Image.png");
    std::ofstream(file) << "first";
    DesktopFileSharing desktop;
    const auto folder = scratch("Pictures");
    // scratch() made only the parent of "Pictures", so the first saveCopy has to create the folder
    // itself.
    const auto first = desktop.saveCopy(file.string(), folder.string());
    const auto second = desktop.saveCopy(file.string(), folder.string());
    ASSERT_TRUE(first && second);
    EXPECT_EQ(std::filesystem::path(*first).filename(), "Wendelo_Image.png");
    // A name already taken gets a number before the extension, starting at 2, so the first copy is
    // not overwritten.
    EXPECT_EQ(std::filesystem::path(*second).filename(), "Wendelo_Image 2.png");
    test::LogCapture log;
    // A missing source gives an empty result and one log line, not an exception.
    EXPECT_FALSE(desktop.saveCopy(scratch("missing.png").string(), folder.string()));
    EXPECT_EQ(log.count("no such file"), 1);
}

TEST_F(Services, TheRatingPromptCountsRemembersAndOpensItsAddress)
{
    // A fixed starting date, so the day counts below do not depend on when the test runs.
    clock->setWallTime(1.6e9);
    // The prompt keeps its counts in the defaults it is given. The later prompts in this test use
    // the same store and differ in the version string, which is what separates their counts.
    RatingPrompt prompt(*defaults, *opener, "2.0");
    RatingPromptSettings settings;
    settings.reviewURL = "https://example.com/review";
    prompt.configure(settings);
    prompt.setPresentingView(window->rootView());
    const auto shown = [&] { return prompt.isShowing(); };

    // The argument says whether the alert may be shown now. A launch and a return to the
    // foreground count as one use each, which makes two; a significant event is counted
    // separately.
    prompt.appLaunched(true);
    prompt.appEnteredForeground(true);
    prompt.userDidSignificantEvent(false);
    EXPECT_EQ(prompt.uses(), 2);
    EXPECT_EQ(prompt.significantEvents(), 1);
    EXPECT_FALSE(prompt.conditionsMet()) << "too few uses, too early";
    // Three days pass and the next call makes the third use, so both the count and the waiting
    // time are now enough.
    clock->advance(3 * kDay);
    prompt.appEnteredForeground(false);
    EXPECT_TRUE(prompt.conditionsMet());
    EXPECT_FALSE(shown()) << "not allowed to show: it only records";
    prompt.userDidSignificantEvent(false);
    EXPECT_FALSE(shown());

    // Allowed: the alert comes; "Remind me later" puts it off for four days.
    prompt.appEnteredForeground(true);
    ASSERT_TRUE(shown());
    script->key(QKeyCombination(Qt::Key_Escape)); // "No, thanks" is the cancel
    advance(0.5);
    // Declining outweighs the counts: there are enough uses and days by now, yet the conditions no
    // longer hold for this version.
    EXPECT_TRUE(prompt.declinedThisVersion());
    EXPECT_FALSE(prompt.conditionsMet());

    // A new version counts afresh.
    RatingPrompt next(*defaults, *opener, "2.1");
    next.configure(settings);
    next.appLaunched(false);
    // The first version had reached four uses in the same store, so a count of one shows that the
    // new version string started it again.
    EXPECT_EQ(next.uses(), 1);
    EXPECT_FALSE(next.declinedThisVersion());
    next.appLaunched(false);
    next.appLaunched(false);
    // Three launches and two days are enough under the settings in use.
    clock->advance(2 * kDay);
    EXPECT_TRUE(next.conditionsMet());
    next.remindLater();
    EXPECT_FALSE(next.conditionsMet());
    // The delay is measured on the same clock as the first wait, so advancing the virtual time
    // ends it.
    clock->advance(4 * kDay);
    EXPECT_TRUE(next.conditionsMet());
    // Rating at once (the outside link) records it and opens the review page.
    next.rateApp();
    // This prompt was given no presenting view, so rating directly works without an alert. The
    // single opened address also shows that declining earlier opened nothing.
    EXPECT_TRUE(next.ratedThisVersion());
    EXPECT_FALSE(next.conditionsMet());
    EXPECT_EQ(opener->opened, std::vector<std::string> { "https://example.com/review" });
    // Significant events count only when configured to.
    settings.significantEventsUntilPrompt = 5;
    RatingPrompt events(*defaults, *opener, "3.0");
    events.configure(settings);
    for (int i = 0; i < 3; ++i)
        events.appLaunched(false);
    // Three launches and three days satisfied the first prompt, so the missing events are all that
    // holds this one back. The requirements are joined by "and".
    clock->advance(3 * kDay);
    EXPECT_FALSE(events.conditionsMet());
    for (int i = 0; i < 5; ++i)
        events.userDidSignificantEvent(false);
    EXPECT_TRUE(events.conditionsMet());
}

TEST_F(Services, DeviceMotionFromAScriptOrFromNothing)
{
    // Hides the fixture's touch script of the same name for the rest of this test.
    auto script = std::make_shared<ScriptedMotionSource>();
    script->add(now(), { 0, 0, -1 });
    script->add(now() + 0.35, { 0.5, 0, -0.8 });
    MotionManager motion(script);
    motion.accelerometerUpdateInterval = 0.1;
    ASSERT_TRUE(motion.isAccelerometerAvailable());
    std::vector<Acceleration> samples;
    motion.startAccelerometerUpdates([&](const Acceleration& a) { samples.push_back(a); });
    EXPECT_TRUE(motion.isAccelerometerActive());
    // With an interval of 0.1, samples fall at 0.1 and 0.2. The second script entry starts at
    // 0.35, so both still carry the first value.
    advance(0.25);
    EXPECT_EQ(samples, (std::vector<Acceleration> { { 0, 0, -1 }, { 0, 0, -1 } }));
    // Now at 0.45: the sample at 0.3 repeats the first value and the one at 0.4 is the first to
    // see the second entry, which makes four.
    advance(0.2);
    ASSERT_EQ(samples.size(), 4u);
    EXPECT_EQ(samples.back(), (Acceleration { 0.5, 0, -0.8 }));
    EXPECT_EQ(motion.accelerometerData(), (Acceleration { 0.5, 0, -0.8 }));
    motion.stopAccelerometerUpdates();
    // Long enough for ten more samples, had the updates not stopped. Stopping the manager also
    // stops its source.
    advance(1);
    EXPECT_EQ(samples.size(), 4u);
    EXPECT_FALSE(script->isRunning());

    // Without a sensor nothing starts and nothing arrives.
    MotionManager none(std::make_shared<NoMotionSource>());
    EXPECT_FALSE(none.isAccelerometerAvailable());
    none.startAccelerometerUpdates([&](const Acceleration& a) { samples.push_back(a); });
    advance(1);
    EXPECT_FALSE(none.isAccelerometerActive());
    EXPECT_EQ(samples.size(), 4u);
    // Tests may make a script the default for everything made later.
    MotionManager::installDefaultSource(script);
    EXPECT_TRUE(MotionManager().isAccelerometerAvailable());
    // The default source is process-wide and TearDown does not reset it, so it is cleared here
    // before other tests create managers.
    MotionManager::installDefaultSource(nullptr);
}

TEST_F(Services, TheCalendarCountsDaysInItsTimeZone)
{
    // A fixed offset in seconds, not a named zone, so daylight saving time cannot shift the
    // expected values.
    const QTimeZone berlinWinter(3600);
    Calendar calendar(berlinWinter);
    // Local midnight of 1 March 2020 is 23:00 UTC the day before.
    EXPECT_EQ(calendar.startOfDay(1, 3, 2020).value_or(0), 1583020800.0 - 3600);
    // West of UTC midnight comes later: five hours behind, the day starts at 05:00 UTC, so the
    // offset is added. A failed conversion would turn into 0 and fail the comparison.
    EXPECT_EQ(Calendar(QTimeZone(-5 * 3600)).startOfDay(1, 3, 2020).value_or(0), 1583020800.0 + 5 * 3600);
    EXPECT_FALSE(calendar.startOfDay(30, 2, 2020)) << "no such day";
    // "Today" comes from the clock: 23:30 UTC on the 23rd is the 24th there.
    clock->setWallTime(1584919800 + 23 * 3600 + 30 * 60 - 3600 * 0); // 2020-03-23 23:30 UTC
    // One hour ahead of UTC the date has already changed, while the same instant is still the 23rd
    // in UTC.
    const DateComponents today = calendar.today();
    EXPECT_EQ(today.day, 24);
    EXPECT_EQ(today.hour, 0);
    EXPECT_EQ(Calendar(QTimeZone(0)).today().day, 23);
    advance(3600);
    EXPECT_EQ(Calendar(QTimeZone(0)).today().day, 24) << "the wall time moves with the clock";
    // Twelve hours behind, it is still the 23rd although UTC has moved on to the 24th. The setting
    // is static, so the empty value at the end undoes it for later tests.
    Calendar::setCurrentTimeZone(QTimeZone(-12 * 3600));
    EXPECT_EQ(Calendar::current().today().day, 23);
    Calendar::setCurrentTimeZone(std::nullopt);
}

TEST_F(Services, DeviceInformationComesFromSettingsOrTheEnvironmentOnly)
{
    const auto file = scratch("device.ini");
    std::ofstream(file) << "[device]\nidentifier=iPad8,2\nmodel=iPad\nmemory=4G\nscreen=1024x768\nscreenScale=2\n"
                           "userMemory=lots\n";
    setenv("RODOZIDI_DEVICE_FILE", file.c_str(), 1);
    setenv("RODOZIDI_DEVICE_NAME", "Desk tablet", 1);
    // The file says iPad for the same value. The environment replaces single values, so the
    // identifier and the memory still come from the file.
    setenv("RODOZIDI_DEVICE_MODEL", "iPhone", 1);
    test::LogCapture log;
    const DeviceInfo info = DeviceInfo::load();
    EXPECT_EQ(info.hardwareIdentifier, "iPad8,2");
    EXPECT_EQ(info.modelName, "iPhone") << "the environment wins";
    EXPECT_EQ(info.deviceName, "Desk tablet");
    // The suffix G counts in powers of 1024. The leading 4.0 makes the product a double; as int it
    // would overflow at 2^32.
    EXPECT_EQ(info.totalMemory, 4.0 * 1024 * 1024 * 1024);
    EXPECT_FALSE(info.userMemory) << "malformed values are left out";
    // The bad value is reported by its key and does not stop the other values from loading.
    EXPECT_EQ(log.count("userMemory"), 1);
    EXPECT_EQ(info.screenSize, (Size { 1024, 768 }));
    EXPECT_EQ(info.screenScale, 2.0);
    EXPECT_TRUE(info.systemVersion.empty());
    // Cleared before the second load, which would otherwise still find the model and the name in
    // the environment.
    unsetenv("RODOZIDI_DEVICE_NAME");
    unsetenv("RODOZIDI_DEVICE_MODEL");
    // Without a file nothing is made up.
    setenv("RODOZIDI_DEVICE_FILE", scratch("none.ini").c_str(), 1);
    const DeviceInfo empty = DeviceInfo::load();
    EXPECT_TRUE(empty.hardwareIdentifier.empty());
    EXPECT_TRUE(empty.modelName.empty());
    EXPECT_FALSE(empty.totalMemory);
    EXPECT_FALSE(empty.screenSize);
    unsetenv("RODOZIDI_DEVICE_FILE");
}

TEST_F(Services, TheSharedSuiteKeepsBytesForTheCompanion)
{
    std::string jpeg = "\xFF\xD8\xFF";
    // The explicit length keeps the leading zero byte, at which a plain C string would end. Ten
    // takes in the nine characters written and the literal's closing zero, so zeros are tested
    // inside the data and at its end.
    jpeg += std::string("\0\x01\x7F\x80 tile", 10);
    const auto path = scratch("rodozidi-shared.ini");
    {
        // The block destroys the first suite before the second opens the file, so what is read
        // back has come from disk.
        IniUserDefaults suite(path.string());
        // A semicolon can start a comment in an INI file, so this value shows that it is kept as
        // text.
        suite.setString("type", "D6;0");
        suite.setData("tileimage", jpeg);
    }
    IniUserDefaults again(path.string());
    EXPECT_EQ(again.stringForKey("type"), "D6;0");
    EXPECT_EQ(again.dataForKey("tileimage"), jpeg);
    // A missing key reads as empty, so callers cannot tell it from stored empty data.
    EXPECT_EQ(again.dataForKey("missing"), "");
    MemoryUserDefaults memory;
    memory.setData("tileimage", jpeg);
    EXPECT_EQ(memory.dataForKey("tileimage"), jpeg);
    EXPECT_TRUE(memory.boolForKey("tileimage"));
}
