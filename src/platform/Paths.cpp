/*
 * Works out the program's folders afresh on each call, from environment variables first and
 * standard locations after. The three user folders share one helper that picks a base, adds a
 * suffix and creates the result; the bundle folder is only looked up, not created. The bundle
 * override is the one piece of shared state and is read and written under a mutex.
 */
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
    // With an error code the call reports failure without throwing; the path is returned either
    // way.
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return path;
}

std::string homeOverride()
{
    // A variable that is set but empty counts as unset.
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

namespace {
// RODOZIDI_HOME/<homeSub> when set, else <standard location or fallback>/<suffix>.
std::string userFolder(const char* homeSub, QStandardPaths::StandardLocation location, const char* fallback,
                       const char* suffix)
{
    // With RODOZIDI_HOME at /tmp/h the config folder is /tmp/h/config, and the suffix is not used.
    if (auto h = homeOverride(); !h.empty())
        return ensure(h + "/" + homeSub);
    auto base = QStandardPaths::writableLocation(location).toStdString();
    if (base.empty())
        base = QDir::homePath().toStdString() + fallback;
    return ensure(base + suffix);
}
} // namespace

std::string documentsFolder()
{
    return userFolder("Documents", QStandardPaths::GenericDataLocation, "/.local/share", "/rodozidi/Documents");
}

std::string configFolder()
{
    return userFolder("config", QStandardPaths::GenericConfigLocation, "/.config", "/rodozidi");
}

std::string picturesFolder()
{
    return userFolder("Pictures", QStandardPaths::PicturesLocation, "/Pictures", "");
}

std::string bundleFolder()
{
    {
        // The string is copied out before the lock is released.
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
