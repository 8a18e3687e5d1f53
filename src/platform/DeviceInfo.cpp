/*
 * Gathers the device facts from environment variables and one INI file. load() builds a single
 * Source, whose constructor reads the file once into a map, then asks it for each field as text,
 * as a number or as a screen size. The number and screen readers parse what text() returns, so the
 * precedence of environment over file is settled in that one place. A missing or malformed value
 * leaves its field empty and load() carries on with the rest.
 */
#include "platform/DeviceInfo.h"

#include "platform/core/Log.h"
#include "platform/Paths.h"

#include <QSettings>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>

namespace rodozidi {

namespace {

// The keys: settings-file name and environment variable.
struct Key {
    const char* name;
    const char* environment;
};
constexpr Key kIdentifier { "identifier", "RODOZIDI_DEVICE_IDENTIFIER" };
constexpr Key kModel { "model", "RODOZIDI_DEVICE_MODEL" };
constexpr Key kName { "name", "RODOZIDI_DEVICE_NAME" };
constexpr Key kSystem { "systemVersion", "RODOZIDI_DEVICE_SYSTEM_VERSION" };
constexpr Key kMemory { "memory", "RODOZIDI_DEVICE_MEMORY" };
constexpr Key kUserMemory { "userMemory", "RODOZIDI_DEVICE_USER_MEMORY" };
constexpr Key kScreen { "screen", "RODOZIDI_DEVICE_SCREEN" };
constexpr Key kScale { "screenScale", "RODOZIDI_DEVICE_SCREEN_SCALE" };

// The file is a snapshot from construction, while the environment is looked up again at each
// request.
class Source {
public:
    Source()
    {
        const std::string file = DeviceInfo::settingsFile();
        std::error_code ec;
        // The error_code overload reports a missing file without throwing. The map then stays
        // empty and the environment alone supplies values.
        if (!std::filesystem::is_regular_file(file, ec))
            return;
        QSettings settings(QString::fromStdString(file), QSettings::IniFormat);
        settings.beginGroup("device");
        for (const QString& key : settings.childKeys()) {
            // An unquoted "iPad8,2" reads as a list of two.
            const QVariant value = settings.value(key);
            // toString() on a list of two gives an empty string, so the parts "iPad8" and "2" are
            // joined back into "iPad8,2".
            const QString text = value.typeId() == QMetaType::QStringList ? value.toStringList().join(',') : value.toString();
            m_file[key.toStdString()] = text.trimmed().toStdString();
        }
    }
    std::string text(const Key& key) const
    {
        // A variable that is set but empty counts as unset, so the file's value still applies.
        if (const char* value = std::getenv(key.environment); value && *value)
            return value;
        const auto it = m_file.find(key.name);
        return it == m_file.end() ? std::string {} : it->second;
    }
    // A positive number, with an optional unit for memory (K, M, G).
    std::optional<double> number(const Key& key, bool memory) const
    {
        const std::string t = text(key);
        if (t.empty())
            return std::nullopt;
        char* end = nullptr;
        double v = std::strtod(t.c_str(), &end);
        std::string unit(end ? end : "");
        if (memory && !unit.empty()) {
            const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(unit[0])));
            // For "2G", strtod leaves "G" and the value becomes 2 * 1024^3 = 2147483648. An
            // unknown letter multiplies by 0, which the v <= 0 test below then rejects.
            v *= u == 'K' ? 1024.0 : u == 'M' ? 1024.0 * 1024 : u == 'G' ? 1024.0 * 1024 * 1024 : 0;
            unit = unit.substr(1);
            // Accepts "512MB" like "512M". Whatever else is left in unit makes the value
            // malformed.
            if (!unit.empty() && (unit == "B" || unit == "b"))
                unit.clear();
        }
        if (!unit.empty() || !std::isfinite(v) || v <= 0) {
            logWarning("Device setting %s: \"%s\" is not a positive number; left out\n", key.name, t.c_str());
            return std::nullopt;
        }
        return v;
    }
    // "width x height" in points, optionally "@scale" (pixels per point).
    struct Screen {
        Size size;
        std::optional<double> scale;
    };
    std::optional<Screen> screen(const Key& key) const
    {
        const std::string t = text(key);
        if (t.empty())
            return std::nullopt;
        double w = 0, h = 0, scale = 0;
        char x = 0, at = 0, extra = 0;
        // The count tells the forms apart: "1024x768" gives 3 and "1024x768@2" gives 5. Trailing
        // text fills extra and gives 6, and a bare "@" at the end gives 4, so both are refused.
        const int n = std::sscanf(t.c_str(), "%lf %c %lf %c %lf %c", &w, &x, &h, &at, &scale, &extra);
        const bool sized = (n == 3 || (n == 5 && at == '@' && scale > 0 && std::isfinite(scale))) && (x == 'x' || x == 'X')
                           && w > 0 && h > 0 && std::isfinite(w) && std::isfinite(h) && w <= 100000 && h <= 100000;
        if (!sized) {
            logWarning("Device setting %s: \"%s\" is not a size like 1024x768 or 1024x768@2; left out\n", key.name,
                       t.c_str());
            return std::nullopt;
        }
        return Screen { Size { w, h }, n == 5 ? std::optional<double>(scale) : std::nullopt };
    }

private:
    std::map<std::string, std::string> m_file;
};

} // namespace

std::string DeviceInfo::settingsFile()
{
    if (const char* file = std::getenv("RODOZIDI_DEVICE_FILE"); file && *file)
        return file;
    return Paths::configFolder() + "/device.ini";
}

DeviceInfo DeviceInfo::load()
{
    const Source source;
    DeviceInfo info;
    info.hardwareIdentifier = source.text(kIdentifier);
    info.modelName = source.text(kModel);
    info.deviceName = source.text(kName);
    info.systemVersion = source.text(kSystem);
    info.totalMemory = source.number(kMemory, true);
    info.userMemory = source.number(kUserMemory, true);
    const auto screen = source.screen(kScreen);
    info.screenSize = screen ? std::optional<Size>(screen->size) : std::nullopt;
    info.screenScale = source.number(kScale, false);
    // The separate scale setting wins. With "1024x768@2" and a screenScale of 3 the result is 3;
    // without that setting it is 2.
    if (!info.screenScale && screen)
        info.screenScale = screen->scale;
    return info;
}

} // namespace rodozidi
