/*
 * Reads the shell's settings from an INI file through QSettings. The bundle lookup only finds the
 * path and hands it to the file reader; a missing file is logged and leaves every field empty.
 */
#include "app/AppSettings.h"

#include "platform/Bundle.h"
#include "platform/core/Log.h"

#include <QFileInfo>
#include <QSettings>

namespace rodozidi {

AppSettings AppSettings::fromBundle()
{
    const std::string path = Bundle::pathForResource("AppSettings", "ini");
    if (path.empty()) {
        logWarning("AppSettings.ini is missing from the bundle; special access stays off");
        return {};
    }
    return fromFile(path);
}

AppSettings AppSettings::fromFile(const std::string& path)
{
    AppSettings result;
    const QString file = QString::fromStdString(path);
    if (!QFileInfo::exists(file)) {
        logWarning("Settings file %s not found", path.c_str());
        return result;
    }
    const QSettings settings(file, QSettings::IniFormat);
    // Keys count from 1, so name1 lands at index 0. Once the file exists, the list gets three
    // entries, blank ones included.
    for (int i = 1; i <= kSpecialAccessNameCount; ++i) {
        const QString key = QStringLiteral("specialAccess/name%1").arg(i);
        const std::string name = settings.value(key).toString().toStdString();
        if (name.empty())
            logWarning("%s has no special-access name %d", path.c_str(), i);
        // An empty entry stays in place but can never match: an empty stored
        // name does not count as a name.
        result.specialAccessNames.push_back(name);
    }
    // A missing key reads as an empty string, here without a warning.
    result.appIdentifier = settings.value("ratingPrompt/appIdentifier").toString().toStdString();
    result.reviewURL = settings.value("ratingPrompt/reviewURL").toString().toStdString();
    return result;
}

} // namespace rodozidi
