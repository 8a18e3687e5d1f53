// Opening addresses outside the program (web pages, the store, the
// companion app's scheme), behind one interface so tests can record what
// would have been opened. The desktop opener hands the address to
// QDesktopServices (no shell); it can open a scheme when the desktop has a
// handler registered for it.
#pragma once

#include <memory>
#include <string>

namespace rodozidi {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual bool canOpenURL(const std::string& url) = 0;
    // False when the address is malformed or nothing took it.
    virtual bool openURL(const std::string& url) = 0;

    // The process's opener: the desktop one unless another was installed.
    static UrlOpener& shared();
    static void install(std::shared_ptr<UrlOpener> opener);
};

class DesktopUrlOpener final : public UrlOpener {
public:
    bool canOpenURL(const std::string& url) override;
    bool openURL(const std::string& url) override;
    // Whether a desktop file claims "x-scheme-handler/<scheme>" in the
    // usual mimeapps.list and mimeinfo.cache files.
    static bool hasSchemeHandler(const std::string& scheme);
};

} // namespace rodozidi
