#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace rodozidi::Paths {

namespace {
std::mutex g_mutex;
std::string g_bundleOverride;

std::string ensure(const std::string& path)
{
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return path;
}

std::string homeOverride()
{
    const char* home = std::getenv("RODOZIDI_HOME");
    return home && *home ? std::string(home) : std::string {};
}

std::string executableFolder()
{
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string {} : exe.parent_path().string();
}
} // namespace

std::string documentsFolder()
{
    if (auto h = homeOverride(); !h.empty())
        return ensure(h + "/Documents");
    auto base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString();
    if (base.empty())
        base = QDir::homePath().toStdString() + "/.local/share";
    return ensure(base + "/rodozidi/Documents");
}

std::string configFolder()
{
    if (auto h = homeOverride(); !h.empty())
        return ensure(h + "/config");
    auto base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).toStdString();
    if (base.empty())
        base = QDir::homePath().toStdString() + "/.config";
    return ensure(base + "/rodozidi");
}

std::string picturesFolder()
{
    if (auto h = homeOverride(); !h.empty())
        return ensure(h + "/Pictures");
    auto base = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation).toStdString();
    if (base.empty())
        base = QDir::homePath().toStdString() + "/Pictures";
    return ensure(base);
}

std::string bundleFolder()
{
    {
        std::lock_guard lock(g_mutex);
        if (!g_bundleOverride.empty())
            return g_bundleOverride;
    }
    if (const char* b = std::getenv("RODOZIDI_BUNDLE"); b && *b)
        return b;
    return executableFolder() + "/resources";
}

void setBundleFolder(const std::string& path)
{
    std::lock_guard lock(g_mutex);
    g_bundleOverride = path;
}

} // namespace rodozidi::Paths
