#include "app/DeviceInputReader.h"

#include <QString>
#include <QSysInfo>

#include <cstdlib>
#include <unistd.h>

namespace rodozidi {

namespace {

double physicalMemory()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    return pages > 0 && pageSize > 0 ? static_cast<double>(pages) * static_cast<double>(pageSize) : 0;
}

} // namespace

DeviceInputs DeviceInputReader::defaults(bool phoneLayout)
{
    DeviceInputs inputs;
    // A recent large tablet with a pen (pressure and tilt) and a 4:3 screen,
    // the shape the tablet canvas is laid out for; in the phone layout a
    // phone whose screen is 667 points high, as the phone canvas.
    inputs.identifier = phoneLayout ? "iPhone10,4" : "iPad8,5";
    inputs.modelName = phoneLayout ? "iPhone" : "iPad";
    inputs.screenWidth = phoneLayout ? 375 : 1024;
    inputs.screenHeight = phoneLayout ? 667 : 1366;
    inputs.screenScale = 2;
    return inputs;
}

DeviceInputs DeviceInputReader::read(bool phoneLayout) const
{
    DeviceInputs inputs = defaults(phoneLayout);
    if (!m_info.hardwareIdentifier.empty())
        inputs.identifier = m_info.hardwareIdentifier;
    if (!m_info.modelName.empty())
        inputs.modelName = m_info.modelName;
    if (m_info.screenSize) {
        inputs.screenWidth = m_info.screenSize->width;
        inputs.screenHeight = m_info.screenSize->height;
        inputs.screenScale = m_info.screenScale.value_or(1);
    } else if (m_info.screenScale) {
        inputs.screenScale = *m_info.screenScale;
    }
    inputs.deviceName = m_info.deviceName.empty() ? QSysInfo::prettyProductName().toStdString() : m_info.deviceName;
    inputs.totalMemory = m_info.totalMemory.value_or(physicalMemory());
    inputs.userMemory = m_info.userMemory.value_or(inputs.totalMemory);
    if (!m_info.systemVersion.empty()) {
        char* end = nullptr;
        const double version = std::strtod(m_info.systemVersion.c_str(), &end);
        if (end != m_info.systemVersion.c_str() && version > 0)
            inputs.systemVersion = version;
    }
    return inputs;
}

} // namespace rodozidi
