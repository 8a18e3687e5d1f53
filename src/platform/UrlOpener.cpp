/*
 * Decides whether an address could be opened and hands addresses to the desktop. Both instance
 * methods of the desktop opener run the text through parse first, so a bad address turns into an
 * empty QUrl and is refused. The opener in use sits in one slot guarded by gMutex: shared fills it
 * on first use and install replaces it.
 */
#include "platform/UrlOpener.h"

#include "platform/core/Log.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QUrl>

#include <mutex>

namespace rodozidi {

namespace {

std::mutex gMutex;
std::shared_ptr<UrlOpener>& slot()
{
    static std::shared_ptr<UrlOpener> opener;
    return opener;
}

// A well-formed absolute address, or an empty one.
QUrl parse(const std::string& url)
{
    // Strict mode rejects malformed text instead of repairing it. Text without a scheme, such as
    // "page/one", is refused as well.
    const QUrl parsed(QString::fromStdString(url), QUrl::StrictMode);
    if (!parsed.isValid() || parsed.scheme().isEmpty())
        return {};
    return parsed;
}

bool fileClaims(const QString& path, const QString& mime)
{
    QFile file(path);
    // Candidate files may be absent; one that can't be read claims nothing.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        // "x-scheme-handler/foo=app.desktop;" in lists, "MimeType=...x-scheme-handler/foo;..." in caches.
        if (line.startsWith(mime + "=") || (line.contains(mime + ";") && !line.startsWith("#")))
            return true;
    }
    return false;
}

} // namespace

UrlOpener& UrlOpener::shared()
{
    std::lock_guard lock(gMutex);
    auto& opener = slot();
    // Installing a null opener empties the slot, so the next call builds the desktop one again.
    if (!opener)
        opener = std::make_shared<DesktopUrlOpener>();
    return *opener;
}

void UrlOpener::install(std::shared_ptr<UrlOpener> opener)
{
    std::lock_guard lock(gMutex);
    slot() = std::move(opener);
}

bool DesktopUrlOpener::hasSchemeHandler(const std::string& scheme)
{
    // Scheme "Foo" is looked up as "x-scheme-handler/foo".
    const QString mime = "x-scheme-handler/" + QString::fromStdString(scheme).toLower();
    QStringList files;
    for (const QString& dir : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
        files << dir + "/mimeapps.list";
    for (const QString& dir : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation))
        files << dir + "/mimeapps.list" << dir + "/mimeinfo.cache";
    for (const QString& file : files)
        if (fileClaims(file, mime))
            return true;
    return false;
}

bool DesktopUrlOpener::canOpenURL(const std::string& url)
{
    const QUrl parsed = parse(url);
    if (parsed.isEmpty())
        return false;
    const QString scheme = parsed.scheme().toLower();
    // These four are answered without reading the desktop's files.
    if (scheme == "http" || scheme == "https" || scheme == "mailto" || scheme == "file")
        return true;
    return hasSchemeHandler(scheme.toStdString());
}

bool DesktopUrlOpener::openURL(const std::string& url)
{
    const QUrl parsed = parse(url);
    if (parsed.isEmpty()) {
        logWarning("Not an address: %s\n", url.c_str());
        return false;
    }
    if (!QDesktopServices::openUrl(parsed)) {
        logWarning("Nothing opened %s\n", url.c_str());
        return false;
    }
    return true;
}

} // namespace rodozidi
