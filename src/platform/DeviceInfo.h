// What the program knows of the device it pretends to be: the hardware
// identifier (as "iPad8,2"), the model name ("iPad"), a readable name, the
// memory, the screen and the system version. Read from the environment
// (RODOZIDI_DEVICE_<KEY>) first, then from the settings file (RODOZIDI_DEVICE_FILE,
// else device.ini in the config folder, section [device]); never guessed
// from this machine. A key given in neither place stays empty. The keys are
// listed in the README.
#pragma once

#include "platform/core/Geometry.h"

#include <optional>
#include <string>

namespace rodozidi {

struct DeviceInfo {
    std::string hardwareIdentifier;
    std::string modelName;
    std::string deviceName;
    std::string systemVersion;
    std::optional<double> totalMemory; // bytes
    std::optional<double> userMemory;  // bytes
    std::optional<Size> screenSize;    // points
    std::optional<double> screenScale; // pixels per point

    // The settings file that load() reads.
    static std::string settingsFile();
    // Malformed values are left out with a warning.
    static DeviceInfo load();
};

} // namespace rodozidi
