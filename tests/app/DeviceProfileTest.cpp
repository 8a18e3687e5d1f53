// The device flags from the hardware identifier and the screen's shape, the
// start-up's device-class flags, and where a desktop reads its inputs from.
#include "app/DeviceInputReader.h"
#include "app/DeviceProfile.h"
#include "platform/UserDefaults.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

namespace rodozidi {
namespace {

// The flags set for an identifier, by name, on a 4:3 screen (never narrow).
std::vector<std::string> flagsOf(const std::string& identifier, float w = 1536, float h = 2048)
{
    // The default 1536 x 2048 is a ratio of 0.75, so zoll11 can come here only from the
    // identifier, never from the screen.
    const DeviceProfile p = DeviceProfile::fromHardware(identifier, w, h);
    // The order of this table is the order of the returned names. The expected lists below are
    // compared as vectors, so they must name their flags in the same order: moving an entry here
    // breaks rows whose flags have not changed. A flag missing from this table would go unchecked
    // in all rows.
    const std::pair<const char*, bool> all[] = {
        { "legacy", p.legacy },   { "noHomeButton", p.noHomeButton },   { "zoll11", p.zoll11 },
        { "tilt", p.tilt },       { "force", p.force },                 { "pressurePen", p.pressurePen },
        { "highres", p.highres }, { "highperformance", p.highperformance }, { "touch3D", p.touch3D },
        { "iPadPro", p.iPadPro }, { "faceID", p.faceID },               { "iPadNewAir", p.iPadNewAir },
        { "bigscreen", p.bigscreen }, { "uhrPossible", p.uhrPossible },
    };
    std::vector<std::string> set;
    for (auto [name, on] : all)
        if (on)
            set.push_back(name);
    return set;
}

using Flags = std::vector<std::string>;

// One row of the table test. The list is complete: a flag that is set but not listed fails the row
// just as a listed one that is not set.
struct IdentifierCase {
    const char* identifier;
    Flags flags;
};

class IdentifierTable : public ::testing::TestWithParam<IdentifierCase> { };

TEST_P(IdentifierTable, SetsExactlyTheFlagsOfItsPrefixes)
{
    // The identifier is printed with a failure because the two lists of flags alone do not tell
    // which row they belong to.
    EXPECT_EQ(flagsOf(GetParam().identifier), GetParam().flags) << GetParam().identifier;
}

// Neighbouring identifiers pin where one rule ends and the next begins. "iPad8,2" and "iPad8,5"
// get the same screen and differ in zoll11 for the first and bigscreen for the second; "iPad11,1"
// differs from "iPad11,3" by iPadPro alone, and "iPhone8,4" from "iPhone8,1" by force.
const IdentifierCase kIdentifiers[] = {
    // The 11-inch tablet is narrow whatever its screen says.
    { "iPad8,2", { "noHomeButton", "zoll11", "tilt", "force", "pressurePen", "highres", "highperformance", "iPadPro",
                   "uhrPossible" } },
    { "iPad6,3", { "tilt", "force", "pressurePen", "highres", "highperformance", "uhrPossible" } },
    { "iPad11,3", { "noHomeButton", "tilt", "force", "pressurePen", "highres", "highperformance", "iPadPro",
                    "uhrPossible" } },
    { "iPad11,1", { "noHomeButton", "tilt", "force", "pressurePen", "highres", "highperformance", "uhrPossible" } },
    { "iPad2,5", { "legacy" } },
    { "iPad3,4", { "legacy", "highres" } },
    { "iPhone5,1", { "legacy" } },
    { "iPhone10,3", { "force", "highres", "highperformance", "touch3D", "faceID" } },
    { "iPhone10,1", { "force", "highres", "highperformance", "touch3D" } },
    { "iPod5,1", { "legacy" } },
    { "iPod7,1", { "highres", "highperformance" } },
    { "iPad13,1", { "noHomeButton", "tilt", "pressurePen", "highres", "highperformance", "iPadPro", "iPadNewAir",
                    "uhrPossible" } },
    { "iPad8,5", { "noHomeButton", "tilt", "force", "pressurePen", "highres", "highperformance", "iPadPro",
                   "bigscreen", "uhrPossible" } },
    { "iPad14,1", { "tilt", "pressurePen", "highres", "highperformance", "uhrPossible" } },
    { "iPhone8,1", { "force", "highres", "highperformance", "touch3D" } },
    { "iPhone8,4", { "highres", "highperformance", "touch3D" } },
    // "iPad2" (without a comma) also catches later two-digit generations.
    { "iPad20,1", { "highres" } },
    // A processor name, as a simulator reports: only the "none of" flags.
    { "x86_64", { "highres", "highperformance" } },
    { "", { "highres", "highperformance" } },
};

// Each row runs as a test of its own, named by its index, so a row put in the middle shifts the
// names of those after it.
INSTANTIATE_TEST_SUITE_P(Devices, IdentifierTable, ::testing::ValuesIn(kIdentifiers));

// The shape is the shorter side over the longer one, so turning the screen changes nothing: 1536 x
// 2048 and 2048 x 1536 both give 0.75. Below 0.7125 the screen counts as narrow.
TEST(DeviceProfileScreen, NarrowScreensBelowTheFourToThreeMargin)
{
    struct Case {
        float w, h;
        bool narrow;
    };
    // The rows around the limit fix a strict comparison: 1424 / 2000 = 0.712 is narrow, 1425 /
    // 2000 = 0.7125 is not. Sizes are floats, so rearranging the formula may tip the second one
    // over by rounding. 0 x 0 has no ratio at all and must still answer false.
    const Case cases[] = {
        { 640, 960, true },    // 0.667
        { 1668, 2388, true },  // 0.699
        { 1536, 2048, false }, // 0.75
        { 2048, 1536, false }, // landscape, same shape
        { 1125, 2436, true },  // a tall phone
        { 1424, 2000, true },  // just below 0.7125
        { 1425, 2000, false }, // exactly 0.7125
        { 0, 0, false },       // no screen
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DeviceProfile::isNarrow(c.w, c.h), c.narrow) << c.w << " x " << c.h;
        // zoll11 follows the screen for any identifier.
        EXPECT_EQ(DeviceProfile::fromHardware("iPad6,3", c.w, c.h).zoll11, c.narrow) << c.w << " x " << c.h;
        // A second identifier of quite another kind. Neither of the two has zoll11 in the table
        // above, so the flag seen here comes from the screen alone.
        EXPECT_EQ(DeviceProfile::fromHardware("x86_64", c.w, c.h).zoll11, c.narrow) << c.w << " x " << c.h;
    }
    // Exactly 0.75 on the 11-inch identifier: narrow by its name alone.
    EXPECT_TRUE(DeviceProfile::fromHardware("iPad8,2", 1536, 2048).zoll11);
}

// Two profiles are written into one store, as by two launches on different devices. A flag that is
// off must be written as false: if write skipped it, a true from the earlier launch would remain.
TEST(DeviceProfileScreen, EveryLaunchOverwritesAllFourteenKeys)
{
    MemoryUserDefaults defaults;
    DeviceProfile::fromHardware("iPhone10,3", 1125, 2436).write(defaults);
    EXPECT_TRUE(defaults.boolForKey("faceID"));
    EXPECT_TRUE(defaults.boolForKey("zoll11"));

    // This device is the opposite of the first in all the flags read back below: legacy turns on,
    // faceID, zoll11 and highres turn off. Its screen, 768 / 1024 = 0.75, is not narrow, while
    // 1125 / 2436 = 0.46 was.
    DeviceProfile::fromHardware("iPad2,5", 768, 1024).write(defaults);
    // Presence is asked apart from the value, since most of these flags are off for this device.
    for (const char* key : { "legacy", "noHomeButton", "zoll11", "tilt", "force", "pressurePen", "highres",
                             "highperformance", "touch3D", "iPadPro", "faceID", "iPadNewAir", "bigscreen",
                             "uhrPossible" })
        EXPECT_TRUE(defaults.hasKey(key)) << key;
    EXPECT_TRUE(defaults.boolForKey("legacy"));
    EXPECT_FALSE(defaults.boolForKey("faceID"));
    EXPECT_FALSE(defaults.boolForKey("zoll11"));
    EXPECT_FALSE(defaults.boolForKey("highres"));
}

TEST(StartupDeviceFlags, DeviceClassScreenHeightAndFaceRecognition)
{
    // The expected values stand in the order iPad, iPhone, iPhone5, iPhoneX, and a last one that
    // is false in all rows.
    struct Case {
        const char* model;
        double height;
        bool faceID;
        StartupDeviceFlags expected;
    };
    // Height decides iPhone5 for phones: 568 sets it and 480 does not. For an iPad it has no say,
    // as 1366 leaves the flag off.
    const Case cases[] = {
        { "iPad", 1366, false, { true, false, false, false, false } },
        { "iPad Simulator", 768, false, { true, false, false, false, false } },
        { "iPhone", 568, false, { false, true, true, false, false } },
        { "iPhone", 480, false, { false, true, false, false, false } },
        { "iPhone", 812, true, { false, true, true, true, false } },
        // The model name decides, not the identifier; iPhoneX follows faceID on any device.
        { "iPod touch", 1366, true, { false, true, true, true, false } },
        { "iPad", 1366, true, { true, false, false, true, false } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(StartupDeviceFlags::from(c.model, c.height, c.faceID), c.expected) << c.model << " " << c.height;

    // A height of 667 lies above the 568 that already sets iPhone5, and faceID is given as true,
    // so three keys are on. iPad1 is off but must still be written.
    MemoryUserDefaults defaults;
    StartupDeviceFlags::from("iPhone", 667, true).write(defaults);
    EXPECT_TRUE(defaults.boolForKey("iPhone"));
    EXPECT_TRUE(defaults.boolForKey("iPhone5"));
    EXPECT_TRUE(defaults.boolForKey("iPhoneX"));
    EXPECT_FALSE(defaults.boolForKey("iPad"));
    EXPECT_TRUE(defaults.hasKey("iPad1"));
    EXPECT_FALSE(defaults.boolForKey("iPad1"));
}

// --- the desktop's inputs -----------------------------------------------------

TEST(DeviceInputReader, UnconfiguredDesktopIsARecentLargeTablet)
{
    // Handing in a DeviceInfo keeps this test apart from the device file and variables, which the
    // tests further down set up for the reader made without arguments. The argument of read
    // chooses between tablet (false) and phone (true).
    const DeviceInputs tablet = DeviceInputReader(DeviceInfo {}).read(false);
    EXPECT_EQ(tablet.identifier, "iPad8,5");
    EXPECT_EQ(tablet.modelName, "iPad");
    // The profile takes the size in pixels, points times scale, whereas StartupDeviceFlags below
    // takes the height in points. Scaling both sides leaves their ratio, and so zoll11, as it was.
    const DeviceProfile profile = DeviceProfile::fromHardware(
        tablet.identifier, float(tablet.screenWidth * tablet.screenScale), float(tablet.screenHeight * tablet.screenScale));
    // Pen with pressure and tilt, the full engine, and the 4:3 layout.
    EXPECT_FALSE(profile.legacy);
    EXPECT_TRUE(profile.tilt && profile.pressurePen && profile.force);
    EXPECT_TRUE(profile.highres && profile.highperformance);
    EXPECT_FALSE(profile.zoll11);
    EXPECT_EQ(StartupDeviceFlags::from(tablet.modelName, tablet.screenHeight, profile.faceID).iPad, true);

    const DeviceInputs phone = DeviceInputReader(DeviceInfo {}).read(true);
    EXPECT_EQ(phone.modelName, "iPhone");
    EXPECT_EQ(phone.screenHeight, 667);
    EXPECT_TRUE(StartupDeviceFlags::from(phone.modelName, phone.screenHeight, false).iPhone5);
}

// One source: the device file, with the environment over it.
class DeviceSettings : public ::testing::Test {
protected:
    // The file is named but not created, so a test that writes none reads the built-in defaults.
    // The process id keeps test programs running side by side from sharing it, and the 1 replaces
    // a value inherited from the shell.
    void SetUp() override
    {
        file = std::filesystem::temp_directory_path() / ("rodozidi-device-" + std::to_string(::getpid()) + ".ini");
        setenv("RODOZIDI_DEVICE_FILE", file.c_str(), 1);
    }
    // Variables belong to the whole process, so one left set would change what later tests read.
    // Removing a file that was never written is no error.
    void TearDown() override
    {
        for (const char* v : { "RODOZIDI_DEVICE_FILE", "RODOZIDI_DEVICE_IDENTIFIER", "RODOZIDI_DEVICE_SCREEN" })
            unsetenv(v);
        std::filesystem::remove(file);
    }
    std::filesystem::path file;
};

TEST_F(DeviceSettings, FileThenEnvironmentOverride)
{
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // reader opens the file.
    std::ofstream(file) << "[device]\nidentifier=\"iPad6,3\"\nscreen=768x1024@2\n";
    DeviceInputs in = DeviceInputReader().read(false);
    EXPECT_EQ(in.identifier, "iPad6,3");
    EXPECT_EQ(in.screenWidth, 768);
    EXPECT_EQ(in.screenHeight, 1024);
    EXPECT_EQ(in.screenScale, 2);

    setenv("RODOZIDI_DEVICE_IDENTIFIER", "iPad8,2", 1);
    // The variable replaces the file's screen entry as a whole: it names no scale, so the scale
    // becomes 1 and the file's 2 is not carried over. Spaces around the x are accepted.
    setenv("RODOZIDI_DEVICE_SCREEN", "834 x 1194", 1);
    in = DeviceInputReader().read(false);
    EXPECT_EQ(in.identifier, "iPad8,2");
    EXPECT_EQ(in.screenWidth, 834);
    EXPECT_EQ(in.screenHeight, 1194);
    EXPECT_EQ(in.screenScale, 1);

    // An empty variable does not count as set.
    setenv("RODOZIDI_DEVICE_IDENTIFIER", "", 1);
    EXPECT_EQ(DeviceInputReader().read(false).identifier, "iPad6,3");
}

TEST_F(DeviceSettings, UnreadableScreenKeepsTheDefaultWithAWarning)
{
    test::LogCapture log;
    // A text is taken whole or not at all: "1024x768@0" has a usable size, but its zero scale
    // refuses it and the height stays at the default 1366, not 768.
    for (const char* text : { "big", "1024", "0x768", "1024x768@0", "-5x3", "1e9x2", "1024x768@2x" }) {
        setenv("RODOZIDI_DEVICE_SCREEN", text, 1);
        const DeviceInputs in = DeviceInputReader().read(false);
        EXPECT_EQ(in.screenWidth, 1024) << text;
        EXPECT_EQ(in.screenHeight, 1366) << text;
    }
    // The log is not cleared inside the loop, so this is one warning for each of the seven texts;
    // a text added above raises the number.
    EXPECT_EQ(log.count("not a size"), 7);
    // Fractions are valid in both the size and the scale.
    setenv("RODOZIDI_DEVICE_SCREEN", "1024.5x768@1.5", 1);
    EXPECT_EQ(DeviceInputReader().read(false).screenScale, 1.5);
}

} // namespace
} // namespace rodozidi
