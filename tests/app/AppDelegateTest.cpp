// The launch and the life-cycle hooks: the crash marker over several runs
// that share their settings, what reaches the main view controller's side,
// the rating prompt, and Qt's application states turned into hooks.
#include "app/ApplicationStateRelay.h"
#include "app/DeviceInputReader.h"
#include "app/RodozidiAppDelegate.h"
#include "platform/RatingPrompt.h"
#include "platform/UserDefaults.h"
#include "support/DocumentFakes.h"
#include "support/LogCapture.h"
#include "support/PlatformFakes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace rodozidi {
namespace {

using Calls = std::vector<std::string>;

struct RecordingRoot final : AppDelegateRoot {
    Calls calls;
    void createThmb() override { calls.push_back("createThmb"); }
    void recoverPaintViewFromSleep() override { calls.push_back("paintView"); }
    void recoverStrokePreviewFromSleep() override { calls.push_back("strokePreview"); }
};

// One process of the program: a delegate over the settings that outlive it.
struct Process {
    // Members are built in this order and destroyed in reverse: the prompt is given the opener,
    // and the delegate is given the prompt and later the root, so the delegate has to come last.
    test::RecordingUrlOpener opener;
    RatingPrompt prompt;
    RecordingRoot root;
    RodozidiAppDelegate delegate;

    explicit Process(UserDefaults& defaults)
        : prompt(defaults, opener, "0.1"), delegate(defaults, DeviceInputReader::defaults(false), prompt, "org.example.app", "0.1")
    {
        // Set before the launch hook, so a call that launching made to the root would be recorded
        // too; HooksReachTheMainControllerInOrder relies on this when it expects an empty list.
        delegate.setRoot(&root);
        delegate.didFinishLaunching();
    }
};

// Holds the settings and at most one running process. GoogleTest builds a new fixture for each
// test, so settings carry over between runs within a test but not between tests.
class CrashMarker : public ::testing::Test {
protected:
    // Each step is a hook of the running process; "kill" ends the process
    // where it stands, "launch" starts the next one.
    void play(const std::vector<std::string>& steps)
    {
        // The hook steps dereference run, so they are valid only between a launch and the next
        // kill or terminate. An unknown step fails the test and leaves play(), but the calling
        // test body continues.
        for (const std::string& step : steps) {
            if (step == "launch")
                run = std::make_unique<Process>(defaults);
            else if (step == "kill")
                run.reset();
            else if (step == "background")
                run->delegate.applicationDidEnterBackground();
            else if (step == "foreground")
                run->delegate.applicationWillEnterForeground();
            else if (step == "terminate") {
                // The hook runs before the process is dropped; this is the sole difference from a
                // kill, which destroys the delegate without telling it.
                run->delegate.applicationWillTerminate();
                run.reset();
            } else
                FAIL() << step;
        }
    }
    // False both for a missing key and for another value; tests that need the key to be gone ask
    // hasKey instead.
    bool marked() const { return defaults.stringForKey(RodozidiAppDelegate::kCrashMarkerKey) == "HERE"; }

    // Declared before run so that it outlives the process, whose delegate and prompt were handed
    // this object.
    MemoryUserDefaults defaults;
    std::unique_ptr<Process> run;
    test::LogCapture log;
};

TEST_F(CrashMarker, Sequences)
{
    struct Case {
        const char* name;
        std::vector<std::string> before; // ends in a kill or a clean end
        // What the launch after these steps must report, not what happened during them.
        bool reported;
    };
    const Case cases[] = {
        { "first launch", {}, false },
        { "killed in the background", { "launch", "background", "kill" }, false },
        { "killed in the foreground", { "launch", "kill" }, true },
        { "ended normally", { "launch", "terminate" }, false },
        { "ended from the background", { "launch", "background", "terminate" }, false },
        // Back in the foreground the marker is set again: a later crash counts.
        { "killed after returning", { "launch", "background", "foreground", "kill" }, true },
        { "back and away again", { "launch", "background", "foreground", "background", "kill" }, false },
        { "a crash after a crash", { "launch", "kill", "launch", "kill" }, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one settings object, and the kill that ends each case leaves the marker
        // behind; without this removal "first launch" would be the only case to start unmarked.
        defaults.removeKey(RodozidiAppDelegate::kCrashMarkerKey);
        play(c.before);
        // Drops messages from the preparatory runs. In "a crash after a crash" the second launch
        // already logs one report, so the count after the final launch would be 2 instead of 1.
        log.clear();
        play({ "launch" });
        EXPECT_EQ(run->delegate.previousRunCrashed(), c.reported);
        EXPECT_EQ(log.count("THERE WAS A CRASH"), c.reported ? 1 : 0);
        // Whatever was found, this run is now marked as running.
        EXPECT_TRUE(marked());
        play({ "kill" });
    }
}

TEST_F(CrashMarker, MarkerFollowsTheRunStates)
{
    play({ "launch" });
    EXPECT_TRUE(marked());
    play({ "background" });
    EXPECT_FALSE(defaults.hasKey(RodozidiAppDelegate::kCrashMarkerKey));
    play({ "foreground" });
    EXPECT_TRUE(marked());
    play({ "terminate" });
    EXPECT_FALSE(defaults.hasKey(RodozidiAppDelegate::kCrashMarkerKey));
}

TEST_F(CrashMarker, ReachesTheSettingsFileAtOnce)
{
    // A killed process writes nothing more: the marker must be on disk as
    // soon as it is set, and gone from it as soon as it is removed.
    test::DocumentTempFolder folder;
    const std::string path = folder.file("rodozidi.ini");
    // Uses its own file-backed settings rather than the fixture's in-memory ones, which could not
    // show when a value reaches the disk.
    IniUserDefaults file(path);
    test::RecordingUrlOpener opener;
    RatingPrompt prompt(file, opener, "0.1");
    RodozidiAppDelegate delegate(file, DeviceInputReader::defaults(false), prompt, "id", "0.1");
    delegate.didFinishLaunching();
    // A second reader is opened on the path for each check, because asking the writing object
    // could be answered from memory before anything was saved.
    EXPECT_EQ(IniUserDefaults(path).stringForKey(RodozidiAppDelegate::kCrashMarkerKey), "HERE");
    delegate.applicationDidEnterBackground();
    EXPECT_FALSE(IniUserDefaults(path).hasKey(RodozidiAppDelegate::kCrashMarkerKey));
    delegate.applicationWillEnterForeground();
    EXPECT_EQ(IniUserDefaults(path).stringForKey(RodozidiAppDelegate::kCrashMarkerKey), "HERE");
    delegate.applicationWillTerminate();
    EXPECT_FALSE(IniUserDefaults(path).hasKey(RodozidiAppDelegate::kCrashMarkerKey));
}

TEST_F(CrashMarker, HooksReachTheMainControllerInOrder)
{
    play({ "launch" });
    EXPECT_TRUE(run->root.calls.empty());
    run->delegate.applicationDidEnterBackground();
    // Repeated on purpose: the second call must produce a second "createThmb", so the delegate
    // does not filter duplicates. Becoming active and resigning below must add nothing to the
    // list.
    run->delegate.applicationDidEnterBackground();
    run->delegate.applicationWillEnterForeground();
    run->delegate.applicationDidBecomeActive();
    run->delegate.applicationWillResignActive();
    EXPECT_EQ(run->root.calls, (Calls { "createThmb", "createThmb", "paintView", "strokePreview" }));

    // Before the main controller exists the hooks only do their own part.
    run->delegate.setRoot(nullptr);
    // Removes the marker even without a root, so the check after the return to the foreground
    // proves that it was set again and is not left over from earlier.
    run->delegate.applicationDidEnterBackground();
    run->delegate.applicationWillEnterForeground();
    EXPECT_TRUE(marked());
}

TEST_F(CrashMarker, LaunchWritesTheProfileAndConfiguresTheRatingPrompt)
{
    play({ "launch" });
    // The desktop default is a large pen tablet.
    EXPECT_TRUE(defaults.boolForKey("tilt"));
    EXPECT_TRUE(defaults.boolForKey("bigscreen"));
    // Checked separately from the value, since a false reading alone would not prove that the
    // launch wrote the key.
    EXPECT_TRUE(defaults.hasKey("legacy"));
    EXPECT_FALSE(defaults.boolForKey("legacy"));
    EXPECT_EQ(run->delegate.deviceProfile(), DeviceProfile::fromHardware("iPad8,5", 2048, 2732));

    const RatingPromptSettings& s = run->prompt.settings();
    EXPECT_EQ(s.appIdentifier, "org.example.app");
    EXPECT_EQ(s.daysUntilPrompt, 2.0);
    EXPECT_EQ(s.usesUntilPrompt, 3);
    EXPECT_EQ(s.significantEventsUntilPrompt, -1);
    EXPECT_EQ(s.daysBeforeReminding, 4.0);
    EXPECT_FALSE(s.debug);
    // Launches and returns to the foreground both count as uses.
    EXPECT_EQ(run->prompt.uses(), 1);
    run->delegate.applicationDidEnterBackground();
    run->delegate.applicationWillEnterForeground();
    EXPECT_EQ(run->prompt.uses(), 2);
}

// --- Qt's application states ---------------------------------------------------

struct RecordingLifecycle final : ApplicationLifecycle {
    Calls calls;
    void applicationDidEnterBackground() override { calls.push_back("background"); }
    void applicationWillEnterForeground() override { calls.push_back("foreground"); }
    void applicationDidBecomeActive() override { calls.push_back("active"); }
    void applicationWillResignActive() override { calls.push_back("resign"); }
    void applicationWillTerminate() override { calls.push_back("terminate"); }
};

TEST(ApplicationStateRelay, StatesBecomeHooks)
{
    struct Case {
        const char* name;
        std::vector<Qt::ApplicationState> states;
        Calls calls;
    };
    // The expected hooks depend on the previous state as well as the new one. Active to Hidden
    // gives "resign" then "background", and Hidden to Active gives "foreground" then "active".
    // From Inactive, hiding adds only "background" because "resign" was already sent. Hidden to
    // Suspended adds nothing, and leaving for Inactive gives "foreground" without "active".
    const Case cases[] = {
        { "start", { Qt::ApplicationActive }, { "active" } },
        { "focus away and back", { Qt::ApplicationActive, Qt::ApplicationInactive, Qt::ApplicationActive },
          { "active", "resign", "active" } },
        { "hidden and shown", { Qt::ApplicationActive, Qt::ApplicationHidden, Qt::ApplicationActive },
          { "active", "resign", "background", "foreground", "active" } },
        { "hidden from inactive", { Qt::ApplicationActive, Qt::ApplicationInactive, Qt::ApplicationHidden },
          { "active", "resign", "background" } },
        { "suspended after hidden", { Qt::ApplicationHidden, Qt::ApplicationSuspended, Qt::ApplicationInactive },
          { "background", "foreground" } },
        { "repeats", { Qt::ApplicationActive, Qt::ApplicationActive, Qt::ApplicationHidden, Qt::ApplicationHidden },
          { "active", "resign", "background" } },
    };
    for (const Case& c : cases) {
        // A new recorder and relay per case, since the relay's answer depends on the states it has
        // already seen.
        RecordingLifecycle lifecycle;
        ApplicationStateRelay relay(lifecycle);
        for (Qt::ApplicationState state : c.states)
            relay.stateChanged(state);
        EXPECT_EQ(lifecycle.calls, c.calls) << c.name;
    }
}

TEST(ApplicationStateRelay, QuitEndsOnceAndLaterStatesAreIgnored)
{
    RecordingLifecycle lifecycle;
    ApplicationStateRelay relay(lifecycle);
    relay.stateChanged(Qt::ApplicationActive);
    relay.aboutToQuit();
    // Before quitting, this change would have given "resign" and "background"; after it, neither
    // may appear. Quitting from the active state sends "terminate" alone, with no "resign" first.
    relay.stateChanged(Qt::ApplicationHidden);
    relay.aboutToQuit();
    EXPECT_EQ(lifecycle.calls, (Calls { "active", "terminate" }));
}

} // namespace
} // namespace rodozidi
