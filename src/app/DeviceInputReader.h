// Where the device profile's inputs come from on a desktop: the platform's
// device information (device.ini or RODOZIDI_DEVICE_*), the one source of
// device settings. What it leaves out takes the values of a recent large
// tablet, or of a phone in the phone layout.
#pragma once

#include "app/DeviceProfile.h"
#include "platform/DeviceInfo.h"

namespace rodozidi {

class DeviceInputReader {
public:
    explicit DeviceInputReader(DeviceInfo info = DeviceInfo::load()) : m_info(std::move(info)) {}

    DeviceInputs read(bool phoneLayout) const;
    // The profile a machine gets when nothing is configured.
    static DeviceInputs defaults(bool phoneLayout);

private:
    DeviceInfo m_info;
};

} // namespace rodozidi
