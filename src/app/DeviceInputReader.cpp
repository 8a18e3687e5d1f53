#include "app/DeviceInputReader.h"

#include "platform/UserDefaults.h"
#include "platform/core/Log.h"

#include <QRegularExpression>
#include <QString>
#include <QSysInfo>

#include <cmath>
#include <cstdlib>
#include <unistd.h>

namespace rodozidi {

namespace {

std::optional<std::string> processEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    if (!value)
        return std::nullopt;
    return std::string(value);
}

double physicalMemory()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    return pages > 0 && pageSize > 0 ? static_cast<double>(pages) * static_cast<double>(pageSize) : 0;
}

bool plausible(double value) { return std::isfinite(value) && value > 0 && value <= 100000; }

} // namespace

DeviceInputReader::DeviceInputReader(UserDefaults& settings, Environment environment)
    : m_settings(settings), m_environment(environment ? std::move(environment) : processEnvironment)
{
}

std::optional<std::string> DeviceInputReader::lookup(const char* variable, const char* key) const
{
    if (auto value = m_environment(variable); value && !value->empty())
        return value;
    if (m_settings.hasKey(key)) {
        std::string value = m_settings.stringForKey(key);
        if (!value.empty())
            return value;
    }
    return std::nullopt;
}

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

std::optional<DeviceInputReader::Screen> DeviceInputReader::parseScreen(const std::string& text)
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\s*([0-9]+(?:\.[0-9]+)?)\s*[xX]\s*([0-9]+(?:\.[0-9]+)?)\s*(?:@\s*([0-9]+(?:\.[0-9]+)?))?\s*$)"));
    const QRegularExpressionMatch match = pattern.match(QString::fromStdString(text));
    if (!match.hasMatch())
        return std::nullopt;
    const QString scale = match.captured(3);
    Screen screen { match.captured(1).toDouble(), match.captured(2).toDouble(), scale.isEmpty() ? 1.0 : scale.toDouble() };
    const bool sane = plausible(screen.width) && plausible(screen.height) && plausible(screen.scale);
    if (!sane)
        return std::nullopt;
    return screen;
}

DeviceInputs DeviceInputReader::read(bool phoneLayout) const
{
    DeviceInputs inputs = defaults(phoneLayout);
    if (auto identifier = lookup(kIdentifierVariable, kIdentifierKey))
        inputs.identifier = *identifier;
    if (auto text = lookup(kScreenVariable, kScreenKey)) {
        if (auto screen = parseScreen(*text)) {
            inputs.screenWidth = screen->width;
            inputs.screenHeight = screen->height;
            inputs.screenScale = screen->scale;
        } else {
            logWarning("The device screen \"%s\" is not of the form 1024x1366@2; the default screen is used",
                       text->c_str());
        }
    }
    inputs.deviceName = QSysInfo::prettyProductName().toStdString();
    inputs.totalMemory = physicalMemory();
    inputs.userMemory = inputs.totalMemory;
    return inputs;
}

} // namespace rodozidi
