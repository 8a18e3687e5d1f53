// The device flags every part reads from the standard user defaults: fourteen
// derived at launch from the hardware identifier and the screen's shape, five
// more from the device class and screen height at start-up. Pure rules over
// plain input values; where the values come from is DeviceInputReader's job.
#pragma once

#include <string>

namespace rodozidi {

class UserDefaults;

// The system version our view layer stands for: it has the look of version 7
// and later (tinted tracks, image thumbs).
inline constexpr double kPlatformSystemVersion = 17.0;

// What the device tells about itself. The screen is given in points with its
// scale (pixels per point), as the platform reports the main screen.
struct DeviceInputs {
    std::string identifier;   // hardware model identifier, e.g. "iPad8,5"
    std::string modelName;    // device class: "iPad" for tablets, else a phone
    double screenWidth { 0 };  // points
    double screenHeight { 0 }; // points
    double screenScale { 1 };  // pixels per point
    std::string deviceName;    // readable, for the log only
    double totalMemory { 0 };  // bytes, 0 when unknown; log only
    double userMemory { 0 };   // bytes, 0 when unknown; log only
    double systemVersion { kPlatformSystemVersion };
};

// The fourteen launch flags, in the order they are written.
struct DeviceProfile {
    bool legacy { false };
    bool noHomeButton { false };
    bool zoll11 { false };
    bool tilt { false };
    bool force { false };
    bool pressurePen { false };
    bool highres { false };
    bool highperformance { false };
    bool touch3D { false };
    bool iPadPro { false };
    bool faceID { false };
    bool iPadNewAir { false };
    bool bigscreen { false };
    bool uhrPossible { false };

    // `pixelWidth` and `pixelHeight` are the screen's bounds times its scale.
    static DeviceProfile fromHardware(const std::string& identifier, float pixelWidth, float pixelHeight);
    // Narrower than 4:3 by the 0.95 margin: short / long < 0.7125.
    static bool isNarrow(float pixelWidth, float pixelHeight);
    void write(UserDefaults& defaults) const;
    bool operator==(const DeviceProfile&) const = default;
};

// The five flags the start-up adds about the device class.
struct StartupDeviceFlags {
    bool iPad { false };
    bool iPhone { false };
    bool iPhone5 { false };
    bool iPhoneX { false };
    bool iPad1 { false }; // never set: no device is that old

    // `screenHeight` in points; `faceID` is the stored launch flag.
    static StartupDeviceFlags from(const std::string& modelName, double screenHeight, bool faceID);
    void write(UserDefaults& defaults) const;
    bool operator==(const StartupDeviceFlags&) const = default;
};

} // namespace rodozidi
