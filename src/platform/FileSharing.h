// What the options menu of a shared file does on a desktop: save a copy
// into a folder, open the file with the desktop's program for it, show it in
// its folder, or put it on the clipboard. One interface, so that tests can
// record the requests; the desktop one does them.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace rodozidi {

class FileSharing {
public:
    virtual ~FileSharing() = default;
    // The path of the copy, or nullopt. A file of that name already there
    // is kept: the copy gets a number ("Picture 2.png").
    virtual std::optional<std::string> saveCopy(const std::string& file, const std::string& folder) = 0;
    virtual bool openWithDefaultProgram(const std::string& file) = 0;
    virtual bool showInFolder(const std::string& file) = 0;
    // `typeIdentifier` says what the file holds ("public.image": a picture).
    virtual bool copyToClipboard(const std::string& file, const std::string& typeIdentifier) = 0;

    static FileSharing& shared();
    static void install(std::shared_ptr<FileSharing> sharing);
};

class DesktopFileSharing final : public FileSharing {
public:
    std::optional<std::string> saveCopy(const std::string& file, const std::string& folder) override;
    bool openWithDefaultProgram(const std::string& file) override;
    bool showInFolder(const std::string& file) override;
    bool copyToClipboard(const std::string& file, const std::string& typeIdentifier) override;
};

} // namespace rodozidi
