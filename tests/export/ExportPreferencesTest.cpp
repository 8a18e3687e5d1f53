// The export preferences: which key each control writes, the first-run
// states, the ultra-high row that only some devices have, the engine
// chooser behind special access, and the panel's place on tablets and phones.
#include "PanelTestKit.h"

#include "export/ExportPreferencesPanel.h"
#include "platform/ScrollView.h"
#include "platform/SegmentedControl.h"
#include "platform/Switch.h"

using namespace rodozidi;
using namespace rodozidi::test;
namespace Keys = rodozidi::ExportPreferenceKeys;

namespace {

// The tests that build the panel directly do so through open() and work its controls through
// tap(); the ones that need the engine go through the fixture's panels member instead.
class Preferences : public PanelFixture {
protected:
    // The panel is given the fixture's own defaults, so what a test stores before this call is
    // what the panel starts from, and what a tap writes can be read back there.
    std::shared_ptr<ExportPreferencesPanel> open(bool phone = false, bool special = false)
    {
        return ExportPreferencesPanel::open(*window->rootView(), defaults, phone, special);
    }
    // A tap on a control as the user makes it.
    void tap(View& control) { script->tap(control.convertPoint(control.bounds().center(), nullptr)); }
};

} // namespace

TEST_F(Preferences, EachSwitchWritesItsOwnKeyAndTheDocumentSwitchTheInverse)
{
    // Must be stored before the panel opens. Without it the ultra-high switch is null and the
    // third case would stop the test.
    defaults.setBool(Keys::uhrPossible, true);
    auto panel = open();
    struct Case {
        const char* key;
        Switch* control;
        // What the key holds while the switch is on. It is false for the document switch, because
        // its key says what to leave out.
        bool storedWhenOn;
    };
    const Case cases[] = {
        { Keys::transparentBack, panel->transparentSwitch(), true },
        { Keys::highResExport, panel->highResSwitch(), true },
        { Keys::ultraHigh, panel->ultraSwitch(), true },
        { Keys::dontexportMeta, panel->metaSwitch(), false },
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        ASSERT_NE(c.control, nullptr) << c.key;
        // From the first-run state this tap makes each key true: three switches go from off to on,
        // while the document switch goes from on to off and stores the inverse.
        tap(*c.control);
        EXPECT_TRUE(defaults.hasKey(c.key)) << c.key;
        // For the document switch after one tap, isOn() is false and storedWhenOn is false, so the
        // comparison yields true, which is the value expected under the key.
        EXPECT_EQ(defaults.boolForKey(c.key), c.control->isOn() == c.storedWhenOn) << c.key;
        // Looks only at the keys further down the table, as the earlier ones have been written by
        // their own taps. hasKey is used because a stored false would look the same as a missing
        // key.
        for (size_t later = i + 1; later < std::size(cases); ++later)
            EXPECT_FALSE(defaults.hasKey(cases[later].key)) << c.key << " wrote " << cases[later].key;
        tap(*c.control);
        EXPECT_EQ(defaults.boolForKey(c.key), c.control->isOn() == c.storedWhenOn) << c.key;
        EXPECT_FALSE(defaults.boolForKey(c.key)) << "back where it started";
    }
    EXPECT_FALSE(defaults.hasKey(Keys::startMode));
}

TEST_F(Preferences, AFirstRunShowsEverySwitchOffButTheDocumentSwitch)
{
    defaults.setBool(Keys::uhrPossible, true);
    auto panel = open(false, true);
    EXPECT_FALSE(panel->transparentSwitch()->isOn());
    EXPECT_FALSE(panel->highResSwitch()->isOn());
    EXPECT_FALSE(panel->ultraSwitch()->isOn());
    // The key is missing here and reads as false, which the inverse switch shows as on.
    EXPECT_TRUE(panel->metaSwitch()->isOn());
    ASSERT_NE(panel->engineChooser(), nullptr);
    EXPECT_EQ(panel->engineChooser()->selectedSegmentIndex(), 0);
    EXPECT_EQ(panel->expPreferences()->frame(), (Rect { 50, 50, 500, 470 }));

    // Stored values come back.
    defaults.setBool(Keys::transparentBack, true);
    // A stored true turns the document switch off, the opposite of the transparent switch one line
    // up.
    defaults.setBool(Keys::dontexportMeta, true);
    defaults.setInteger(Keys::startMode, 2);
    auto again = open(false, true);
    EXPECT_TRUE(again->transparentSwitch()->isOn());
    EXPECT_FALSE(again->metaSwitch()->isOn());
    EXPECT_EQ(again->engineChooser()->selectedSegmentIndex(), 2);
}

TEST_F(Preferences, WithoutUltraHighHardwareTheRowIsMissingAndTheSettingCleared)
{
    defaults.setBool(Keys::ultraHigh, true);
    auto panel = open();
    EXPECT_EQ(panel->ultraSwitch(), nullptr);
    // The key must still exist: opening the panel overwrites the old true with false instead of
    // removing the entry.
    EXPECT_TRUE(defaults.hasKey(Keys::ultraHigh));
    EXPECT_FALSE(defaults.boolForKey(Keys::ultraHigh));
    EXPECT_EQ(panel->expPreferences()->frame(), (Rect { 50, 50, 500, 380 }));
}

TEST_F(Preferences, TheEngineChooserOnlyWithSpecialAccessAndWithinReach)
{
    struct Case {
        bool special, uhr;
        double height;
    };
    // The base height is 380 and the ultra-high row adds 90. The chooser strip ends at 370 + 50 =
    // 420, so alone it needs the taller 430, while the 470 of the ultra-high layout already has
    // room for it.
    const Case cases[] = { { false, false, 380 }, { false, true, 470 }, { true, false, 430 }, { true, true, 470 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.special) + std::to_string(c.uhr));
        // Written in both directions each round, since the defaults live on through the whole
        // loop.
        defaults.setBool(Keys::uhrPossible, c.uhr);
        auto panel = open(false, c.special);
        EXPECT_EQ(panel->expPreferences()->frame().height(), c.height);
        EXPECT_EQ(panel->engineChooser() != nullptr, c.special);
        if (c.special) {
            EXPECT_EQ(panel->chooserStrip()->frame(), (Rect { 0, 370, 320, 50 }));
            // The chooser sits inside the strip, so its bounds are converted to the panel's
            // coordinates before they are compared with the panel's height.
            const Rect chooser = panel->engineChooser()->convertRect(panel->engineChooser()->bounds(),
                                                                     panel->expPreferences().get());
            EXPECT_LE(chooser.maxY(), c.height) << "a touch must reach it";
            EXPECT_EQ(panel->engineChooser()->titleForSegment(1), "metal");
        }
        // Closed before the next round, so that the panels do not pile up on the root view.
        panel->close();
    }
}

TEST_F(Preferences, ChoosingAnEngineStoresItForTheNextLaunch)
{
    auto panel = open(false, true);
    SegmentedControl& chooser = *panel->engineChooser();
    // A first run starts on segment 0, so going 2, 1, 0 makes each tap a real change, and the last
    // one shows that 0 is written over an earlier choice.
    for (int segment : { 2, 1, 0 }) {
        const Rect bounds = chooser.bounds();
        // The middle of one of three equal segments: in a control 300 wide, segment 2 is tapped at
        // 300 * 2.5 / 3 = 250.
        const Point inSegment { bounds.width() * (segment + 0.5) / 3, bounds.midY() };
        script->tap(chooser.convertPoint(inSegment, nullptr));
        EXPECT_EQ(defaults.integerForKey(Keys::startMode), segment);
    }
    // A stored value that names no engine shows auto.
    defaults.setInteger(Keys::startMode, 7);
    EXPECT_EQ(open(false, true)->engineChooser()->selectedSegmentIndex(), 0);
}

TEST_F(Preferences, PanelsOnTabletAndPhoneAndTheirScreens)
{
    withEngine();
    host.special = true;
    // Here the panel is opened the way the program does it, with the phone and special flags
    // coming from the host instead of from arguments.
    panels->preferences();
    ASSERT_NE(panels->expPreferences(), nullptr);
    savePanelShot(screen(), "preferences_tablet_special.png");
    const QImage shot = screen();
    // Black inside, the grey border at the edge.
    EXPECT_TRUE(colorNear(shot, 300, 365, { 0, 0, 0, 255 }));
    // The panel's left edge is at x = 50, so x = 51 falls on its border. The wide tolerance of 30
    // allows for blending at the edge.
    EXPECT_TRUE(colorNear(shot, 51, 300, { 179, 179, 179, 255 }, 30));
    panels->expPreferences()->close();

    host.phone = true;
    host.special = false;
    panels->preferences();
    const Rect onScreen = panels->expPreferences()->expPreferences()->convertRect(
        panels->expPreferences()->expPreferences()->bounds(), nullptr);
    EXPECT_NEAR(onScreen.width(), 350 * ExportPreferencesPanel::kPhoneScale, 1e-9);
    EXPECT_NEAR(onScreen.midX(), 225 - 95, 1e-9);
    EXPECT_NEAR(onScreen.midY(), 240 - 80, 1e-9);
    // The centre is at x = 130 and half the unscaled width is 175, so the right edge stays within
    // 320 up to a scale of about 1.08.
    EXPECT_LE(onScreen.maxX(), 320) << "within the phone's canvas";
    savePanelShot(screen(), "preferences_phone.png");
    panels->expPreferences()->close();

    // Not while a stroke is drawn or the canvas is blocked.
    const auto before = panels->expPreferences();
    // The two states are set one after the other, never together, so each has to keep the panel
    // shut by itself. One comparison at the end covers both calls, as a panel opened by either
    // would have replaced the old pointer.
    rig->view->properties().inStroke = true;
    panels->preferences();
    rig->view->properties().inStroke = false;
    rig->view->properties().fullBlock = true;
    panels->preferences();
    EXPECT_EQ(panels->expPreferences(), before);
}

TEST_F(Preferences, TheDocumentAndResolutionSwitchesLeaveExportsByteForByte)
{
    withEngine();
    // Runs one complete export and returns the bytes of the shared file. It uses EXPECT because
    // the ASSERT macros return void and do not compile in a function that returns a value.
    const auto exported = [this] {
        EXPECT_TRUE(commands.postToOther());
        return sharedFile(PhotoShareHelper::kImageFileName);
    };
    const std::string plain = exported();
    // Without this, two failed exports would compare as equal empty strings below.
    ASSERT_FALSE(plain.empty());
    for (const char* key : { Keys::dontexportMeta, Keys::highResExport }) {
        defaults.setBool(key, true);
        EXPECT_EQ(exported(), plain) << key;
        // Reset, so that the next key is tried alone.
        defaults.setBool(key, false);
    }
    const auto decoded = decodePng(plain);
    // Both the picture and its description are checked first because the next line dereferences
    // them. As the other exports equal this one byte for byte, the result holds for them too.
    ASSERT_TRUE(decoded && decoded->description);
    EXPECT_EQ(*decoded->description, "P4m;0") << "the symmetry is always named";
}
