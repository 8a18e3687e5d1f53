// Where the device profile's inputs come from on a desktop: the hardware
// identifier and the screen are settings ("deviceIdentifier", "deviceScreen"
// in the standard user defaults) that the environment may override
// (RODOZIDI_DEVICE_IDENTIFIER, RODOZIDI_DEVICE_SCREEN). Without either, a
// desktop counts as a recent large tablet, or as a phone in the phone layout.
#pragma once

#include "app/DeviceProfile.h"

#include <functional>
#include <optional>
#include <string>

namespace rodozidi {

class UserDefaults;

class DeviceInputReader {
public:
    using Environment = std::function<std::optional<std::string>(const char* name)>;

    static constexpr const char* kIdentifierKey = "deviceIdentifier";
    static constexpr const char* kScreenKey = "deviceScreen";
    static constexpr const char* kIdentifierVariable = "RODOZIDI_DEVICE_IDENTIFIER";
    static constexpr const char* kScreenVariable = "RODOZIDI_DEVICE_SCREEN";

    // The process environment unless a test passes its own.
    explicit DeviceInputReader(UserDefaults& settings, Environment environment = {});

    DeviceInputs read(bool phoneLayout) const;
    // The profile a machine gets when nothing is configured.
    static DeviceInputs defaults(bool phoneLayout);

    // "1024x1366@2" (points, then pixels per point; "@2" may be left out)
    // into width, height and scale; nullopt for anything else.
    struct Screen {
        double width, height, scale;
    };
    static std::optional<Screen> parseScreen(const std::string& text);

private:
    // The environment's value, else the setting's, else nullopt.
    std::optional<std::string> lookup(const char* variable, const char* key) const;

    UserDefaults& m_settings;
    Environment m_environment;
};

} // namespace rodozidi
