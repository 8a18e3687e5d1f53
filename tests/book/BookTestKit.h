// What the book's tests share: a virtual clock, the bundle, memory user
// defaults with a tablet's or a phone's profile, a chosen language, and a
// page that counts its cleanups.
#pragma once

#include "book/Page.h"
#include "book/PageDevice.h"
#include "book/PageTable.h"
#include "platform/LocalizedStrings.h"
#include "platform/Paths.h"
#include "platform/UserDefaults.h"
#include "platform/Image.h"
#include "platform/Bundle.h"
#include "support/PlatformTestSupport.h"

#include <map>
#include <memory>
#include <string>

namespace rodozidi::test {

struct DeviceSetup {
    bool phone { false };
    bool tall { true };
    bool zoll11 { false };
};

class BookTest : public VirtualTimeTest {
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        ensureGuiApp();
        Paths::setBundleFolder(RODOZIDI_TEST_BUNDLE);
        Bundle::reset();
        defaults = std::make_shared<MemoryUserDefaults>();
        UserDefaults::installStandard(defaults);
        useDevice({});
        LocalizedStrings::setLanguage("en");
        setBookPreferredLanguageForTesting("en-GB");
    }
    void TearDown() override
    {
        PageTable::setPageMakerForTesting(nullptr);
        setBookPreferredLanguageForTesting("");
        UserDefaults::installStandard(nullptr);
        VirtualTimeTest::TearDown();
    }
    void useDevice(DeviceSetup d)
    {
        defaults->setBool("iPad", !d.phone);
        defaults->setBool("iPhone", d.phone);
        defaults->setBool("iPhone5", d.phone && d.tall);
        defaults->setBool("iPhoneX", false);
        defaults->setBool("zoll11", !d.phone && d.zoll11);
    }
    std::shared_ptr<MemoryUserDefaults> defaults;
};

// A plain page that remembers its name and counts the cleanups it received.
class CountingPage : public Page {
public:
    CountingPage(const Rect& frame, std::string name) : Page(frame), pageName(std::move(name)) {}
    std::string headLine() const override { return pageName; }
    // No document: the page is the book's frame only.
    std::string contentLoaction() const override { return {}; }
    void cleanup() override { ++cleanups; }
    void setDemoPaused(bool paused) override { this->paused = paused; }
    std::string pageName;
    int cleanups { 0 };
    bool paused { false };
};

} // namespace rodozidi::test
