// Recording fakes of the platform's outside services: what would have been
// opened or shared is written down instead. Install them with
// UrlOpener::install / FileSharing::install and remove them afterwards.
#pragma once

#include "platform/FileSharing.h"
#include "platform/UrlOpener.h"

#include <set>
#include <string>
#include <vector>

namespace rodozidi::test {

class RecordingUrlOpener final : public UrlOpener {
public:
    // Schemes that count as installed (http and https always do).
    std::set<std::string> installedSchemes { "http", "https" };
    std::vector<std::string> opened;
    std::vector<std::string> asked;

    bool canOpenURL(const std::string& url) override
    {
        asked.push_back(url);
        const auto colon = url.find(':');
        return colon != std::string::npos && installedSchemes.count(url.substr(0, colon)) > 0;
    }
    bool openURL(const std::string& url) override
    {
        opened.push_back(url);
        return canOpenURL(url);
    }
};

class RecordingFileSharing final : public FileSharing {
public:
    struct Request {
        std::string what; // "save", "open", "show", "copy"
        std::string file;
        std::string detail; // the folder or the type
        bool operator==(const Request&) const = default;
    };
    std::vector<Request> requests;

    std::optional<std::string> saveCopy(const std::string& file, const std::string& folder) override
    {
        requests.push_back({ "save", file, folder });
        return folder + "/copy";
    }
    bool openWithDefaultProgram(const std::string& file) override
    {
        requests.push_back({ "open", file, {} });
        return true;
    }
    bool showInFolder(const std::string& file) override
    {
        requests.push_back({ "show", file, {} });
        return true;
    }
    bool copyToClipboard(const std::string& file, const std::string& type) override
    {
        requests.push_back({ "copy", file, type });
        return true;
    }
};

} // namespace rodozidi::test
