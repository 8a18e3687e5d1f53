/*
 * Turns a hardware identifier and the screen's size into boolean device flags and stores them in
 * the user defaults under fixed keys. fromHardware runs the prefix table, then settles the flags
 * that need more than a prefix. StartupDeviceFlags::from works from the device class and screen
 * height and takes over the launch profile's faceID, so the launch flags have to be worked out
 * first. Nothing reaches the defaults until write is called.
 */
#include "app/DeviceProfile.h"

#include "platform/UserDefaults.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

namespace rodozidi {

namespace {

// A flag is set when the identifier begins with one of its prefixes, or, for
// the "none of" rules, when it begins with none of them. The prefixes are
// compared literally: "iPad2" also matches "iPad20,1" where a rule says so.
struct PrefixRule {
    bool DeviceProfile::*flag;
    // Turns the match round: with it set, "iPad2,1" gets highres false and "iPad8,5" gets it true.
    // An empty or unknown identifier matches nothing and so gets true as well.
    bool whenNoneMatch;
    std::initializer_list<std::string_view> prefixes;
};

// Each flag has at most one row, because a row assigns its flag and a second one would overwrite
// the first. The comma in a prefix ends the number: "iPad1," takes "iPad1,1" but not "iPad13,1",
// while "iPad8,1" also takes "iPad8,10".
const PrefixRule kPrefixRules[] = {
    { &DeviceProfile::legacy, false,
      { "iPad1,", "iPad2,", "iPad3,", "iPhone1,", "iPhone2,", "iPhone3,", "iPhone4,", "iPhone5,", "iPod1", "iPod2",
        "iPod3", "iPod4", "iPod5" } },
    { &DeviceProfile::noHomeButton, false, { "iPad8", "iPad9", "iPad10", "iPad11", "iPad12", "iPad13" } },
    { &DeviceProfile::zoll11, false, { "iPad8,2" } },
    { &DeviceProfile::tilt, false,
      { "iPad6", "iPad7", "iPad8", "iPad9", "iPad10", "iPad11", "iPad12", "iPad13", "iPad14", "iPad15" } },
    { &DeviceProfile::force, false,
      { "iPad6", "iPad7", "iPad8", "iPad11", "iPhone8,1", "iPhone8,2", "iPhone9", "iPhone10", "iPhone11", "iPhone12",
        "iPhone13", "iPhone14", "iPhone15", "iPhone16" } },
    { &DeviceProfile::pressurePen, false, { "iPad6", "iPad7", "iPad8", "iPad11", "iPad12", "iPad13", "iPad14" } },
    { &DeviceProfile::highres, true, { "iPad2,", "iPhone4,", "iPhone5,", "iPod5," } },
    { &DeviceProfile::highperformance, true, { "iPad2", "iPad3,", "iPhone4,", "iPhone5,", "iPod5," } },
    { &DeviceProfile::touch3D, false, { "iPhone8", "iPhone9", "iPhone10", "iPhone11" } },
    { &DeviceProfile::iPadPro, false,
      { "iPad7,1", "iPad7,2", "iPad7,3", "iPad7,4", "iPad8", "iPad9", "iPad10", "iPad11,3", "iPad11,4", "iPad13,1",
        "iPad13,2" } },
    { &DeviceProfile::faceID, false,
      { "iPhone10,3", "iPhone10,6", "iPhone11", "iPhone12,1", "iPhone12,3", "iPhone12,5", "iPhone13", "iPhone14",
        "iPhone15" } },
    { &DeviceProfile::iPadNewAir, false, { "iPad13,1", "iPad13,2" } },
    { &DeviceProfile::bigscreen, false,
      { "iPad6,8", "iPad6,7", "iPad6,9", "iPad7", "iPad8,0", "iPad8,1", "iPad8,4", "iPad8,5", "iPad8,6", "iPad8,7",
        "iPad8,8", "iPad8,9", "iPad9" } },
};

bool beginsWithAny(std::string_view identifier, std::initializer_list<std::string_view> prefixes)
{
    return std::any_of(prefixes.begin(), prefixes.end(),
                       [identifier](std::string_view prefix) { return identifier.starts_with(prefix); });
}

// The stored order of the launch flags.
const std::pair<const char*, bool DeviceProfile::*> kStoredFlags[] = {
    { "legacy", &DeviceProfile::legacy },
    { "noHomeButton", &DeviceProfile::noHomeButton },
    { "zoll11", &DeviceProfile::zoll11 },
    { "tilt", &DeviceProfile::tilt },
    { "force", &DeviceProfile::force },
    { "pressurePen", &DeviceProfile::pressurePen },
    { "highres", &DeviceProfile::highres },
    { "highperformance", &DeviceProfile::highperformance },
    { "touch3D", &DeviceProfile::touch3D },
    { "iPadPro", &DeviceProfile::iPadPro },
    { "faceID", &DeviceProfile::faceID },
    { "iPadNewAir", &DeviceProfile::iPadNewAir },
    { "bigscreen", &DeviceProfile::bigscreen },
    { "uhrPossible", &DeviceProfile::uhrPossible },
};

} // namespace

bool DeviceProfile::isNarrow(float pixelWidth, float pixelHeight)
{
    // Sorting the sides gives the same answer in portrait and landscape.
    const float longSide = std::max(pixelWidth, pixelHeight);
    const float shortSide = std::min(pixelWidth, pixelHeight);
    // A screen without size is no screen at all; it is not called narrow.
    if (!(longSide > 0))
        return false;
    // Three quarters of the long side is the short side of a 4:3 screen. 2388 by 1668 gives 1668 /
    // 1791 = 0.93, narrow; 2732 by 2048 gives 2048 / 2049, not narrow.
    return shortSide / (longSide / 4 * 3) < 0.95f;
}

DeviceProfile DeviceProfile::fromHardware(const std::string& identifier, float pixelWidth, float pixelHeight)
{
    DeviceProfile profile;
    for (const PrefixRule& rule : kPrefixRules)
        profile.*rule.flag = beginsWithAny(identifier, rule.prefixes) != rule.whenNoneMatch;
    // Comes after the loop, which assigns zoll11 from the table and would wipe out an earlier
    // result. The shape alone is enough, so a phone screen of 1170 by 2532 sets it too (1170 /
    // 1899 = 0.62).
    profile.zoll11 = profile.zoll11 || isNarrow(pixelWidth, pixelHeight);
    // No table row sets this flag; it copies tilt, which the loop has to fill first.
    profile.uhrPossible = profile.tilt;
    return profile;
}

void DeviceProfile::write(UserDefaults& defaults) const
{
    // False is stored as well as true, so a flag from an earlier launch is overwritten.
    for (const auto& [key, flag] : kStoredFlags)
        defaults.setBool(key, this->*flag);
}

StartupDeviceFlags StartupDeviceFlags::from(const std::string& modelName, double screenHeight, bool faceID)
{
    StartupDeviceFlags flags;
    // Only these two exact names make a tablet; an empty or unknown name counts as a phone.
    flags.iPad = modelName == "iPad" || modelName == "iPad Simulator";
    flags.iPhone = !flags.iPad;
    // Strictly more than 480 points: 568 sets it, 480 does not, and a tablet never gets it.
    flags.iPhone5 = flags.iPhone && screenHeight > 480;
    flags.iPhoneX = faceID;
    flags.iPad1 = false;
    return flags;
}

void StartupDeviceFlags::write(UserDefaults& defaults) const
{
    defaults.setBool("iPhone5", iPhone5);
    defaults.setBool("iPhoneX", iPhoneX);
    defaults.setBool("iPhone", iPhone);
    defaults.setBool("iPad", iPad);
    defaults.setBool("iPad1", iPad1);
}

} // namespace rodozidi
