/*
 * Holds one replaceable sharing service for the process, and the desktop version that copies
 * files, opens URLs and fills the clipboard. shared() creates the desktop version on demand unless
 * install() has filled the slot first. Saving and clipboard copying log a warning when they fail
 * and tell the caller through their result.
 */
#include "platform/FileSharing.h"

#include "platform/core/Log.h"
#include "platform/UrlOpener.h"

#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QUrl>

#include <filesystem>
#include <mutex>

namespace rodozidi {

namespace {

std::mutex gMutex;
// Built at first use, so it doesn't depend on the order of static initialisation. Callers hold
// gMutex.
std::shared_ptr<FileSharing>& slot()
{
    static std::shared_ptr<FileSharing> sharing;
    return sharing;
}

// "name.ext", then "name 2.ext", "name 3.ext", ... : the first free one.
std::filesystem::path freeName(const std::filesystem::path& folder, const std::filesystem::path& file)
{
    const auto stem = file.stem().string(), extension = file.extension().string();
    std::filesystem::path candidate = folder / file.filename();
    // With "Picture.png" and "Picture 2.png" present this gives "Picture 3.png". The search stops
    // at 9999, and the name it returns then may be taken.
    for (int n = 2; std::filesystem::exists(candidate) && n < 10000; ++n)
        candidate = folder / (stem + " " + std::to_string(n) + extension);
    return candidate;
}

bool isPicture(const std::string& type) { return type == "public.image" || type == "public.png" || type == "public.jpeg"; }

} // namespace

FileSharing& FileSharing::shared()
{
    std::lock_guard lock(gMutex);
    auto& sharing = slot();
    if (!sharing)
        sharing = std::make_shared<DesktopFileSharing>();
    return *sharing;
}

// A reference obtained earlier from shared() stays valid only while something still owns that
// object, so install before the service is in use. An empty pointer makes the next shared() build
// the desktop version.
void FileSharing::install(std::shared_ptr<FileSharing> sharing)
{
    std::lock_guard lock(gMutex);
    slot() = std::move(sharing);
}

std::optional<std::string> DesktopFileSharing::saveCopy(const std::string& file, const std::string& folder)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        logWarning("Cannot share %s: no such file\n", file.c_str());
        return std::nullopt;
    }
    // The error is not examined here: a folder that could not be made shows up as a failed copy
    // below.
    std::filesystem::create_directories(folder, ec);
    const auto target = freeName(folder, file);
    // QFile::copy refuses to overwrite, so a name taken in the meantime fails the save and leaves
    // the existing file alone.
    if (!QFile::copy(QString::fromStdString(file), QString::fromStdString(target.string()))) {
        logWarning("Cannot save a copy of %s in %s\n", file.c_str(), folder.c_str());
        return std::nullopt;
    }
    return target.string();
}

bool DesktopFileSharing::openWithDefaultProgram(const std::string& file)
{
    return UrlOpener::shared().openURL(QUrl::fromLocalFile(QString::fromStdString(file)).toString().toStdString());
}

bool DesktopFileSharing::showInFolder(const std::string& file)
{
    // Opens the containing folder, without selecting the file. The path is made absolute because a
    // file URL needs a full one.
    const QString folder = QFileInfo(QString::fromStdString(file)).absolutePath();
    return UrlOpener::shared().openURL(QUrl::fromLocalFile(folder).toString().toStdString());
}

bool DesktopFileSharing::copyToClipboard(const std::string& file, const std::string& typeIdentifier)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    QFile in(QString::fromStdString(file));
    if (!clipboard || !in.open(QIODevice::ReadOnly)) {
        logWarning("Cannot copy %s to the clipboard\n", file.c_str());
        return false;
    }
    auto data = std::make_unique<QMimeData>();
    data->setUrls({ QUrl::fromLocalFile(QString::fromStdString(file)) });
    const QByteArray bytes = in.readAll();
    if (isPicture(typeIdentifier)) {
        QImage picture;
        // Bytes that don't decode as a picture leave just the file URL on the clipboard, and the
        // call still succeeds.
        if (picture.loadFromData(bytes))
            data->setImageData(picture);
    } else {
        // Text files (the exchange text) go as their text too.
        data->setText(QString::fromUtf8(bytes));
    }
    // The clipboard takes ownership of the data, hence release().
    clipboard->setMimeData(data.release());
    return true;
}

} // namespace rodozidi
