// Shared pieces of the tip tests: a recording main screen, a scratch bundle
// with a coloured page for every tip (so a picture tells which page shows),
// and where screenshots go.
#pragma once

#include "help/TipCarousel.h"
#include "help/TipHost.h"
#include "help/TipPageTable.h"
#include "platform/Bundle.h"
#include "platform/Image.h"
#include "platform/LocalizedStrings.h"
#include "platform/Paths.h"
#include "platform/UserDefaults.h"
#include "platform/View.h"
#include "platform/core/Clock.h"
#include "support/PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rodozidi::test {

// Answers the carousel as the main screen would and writes down what it asked.
class RecordingTipHost final : public TipHost {
public:
    std::shared_ptr<View> root = View::make<View>(Rect { 0, 0, 1024, 768 });
    std::shared_ptr<View> wrapper = View::make<View>(Rect { 0, 0, 1024, 768 });
    std::shared_ptr<View> controls = View::make<View>(Rect { 0, 0, 50, 600 });
    bool tipSelected { false }, blocked { false }, isPortrait { false }, pro { false }, proSelected { false };
    int proMenus { 0 }, sideBoxCloses { 0 }, hintsHidden { 0 };
    std::vector<std::string> links;

    RecordingTipHost()
    {
        root->addSubview(wrapper);
        wrapper->addSubview(controls);
    }
    // Puts the screen into a window's root view instead.
    void attachTo(const std::shared_ptr<View>& windowRoot)
    {
        root = windowRoot;
        wrapper->setFrame(root->bounds());
        root->addSubview(wrapper);
    }

    View* rootView() override { return root.get(); }
    View* noRotateWrapper() override { return wrapper.get(); }
    void setTipButtonSelected(bool selected) override { tipSelected = selected; }
    bool blockTipMove() const override { return blocked; }
    void setBlockTipMove(bool block) override { blocked = block; }
    bool portrait() const override { return isPortrait; }
    bool proActive() const override { return pro; }
    bool proButtonSelected() const override { return proSelected; }
    // The column shows at once, as the main screen sets its flag at once.
    void showProMenu() override
    {
        ++proMenus;
        pro = proSelected = true;
    }
    void hideiPhoneUIs() override { ++sideBoxCloses; }
    View* myControls() override { return controls.get(); }
    void hideHint() override { ++hintsHidden; }
    void gotoWeb() override { links.push_back("gotoWeb"); }
    void gotoWebQWE() override { links.push_back("gotoWebQWE"); }
    void gotoWebInsta() override { links.push_back("gotoWebInsta"); }
    void gotoWebAppStore() override { links.push_back("gotoWebAppStore"); }
    void gotoZRQ() override { links.push_back("gotoZRQ"); }
    // Controls placed by the test, in window points; the others are not on screen.
    std::map<HelpControl, Rect> frames;
    std::optional<Rect> controlFrame(HelpControl control) override
    {
        const auto it = frames.find(control);
        return it == frames.end() ? std::nullopt : std::optional<Rect>(it->second);
    }
};

// The colour of a tip's page in the scratch bundle: distinct for neighbours.
inline Rgba tipPageColour(int tip)
{
    static const Rgba colours[] = { { 220, 40, 40, 255 }, { 40, 200, 60, 255 }, { 50, 90, 230, 255 } };
    return colours[tip % 3];
}

inline std::string hex(const Rgba& c)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
    return text;
}

// A bundle of the built icons and texts plus, unless told otherwise, one page
// per tip name, device and language: a coloured block and its name.
class ScratchTipBundle {
public:
    explicit ScratchTipBundle(bool withPages = true)
    {
        namespace fs = std::filesystem;
        const fs::path bundle(RODOZIDI_TEST_BUNDLE);
        for (const char* file : { "CrossZ.png", "Next.png", "Back.png", "TipArrow.png" }) {
            const std::string path = findIn(bundle, file);
            if (!path.empty())
                fs::copy_file(path, root() + "/" + file, fs::copy_options::overwrite_existing);
        }
        for (const char* file : { "en.strings", "de.strings" })
            fs::copy_file(findIn(bundle, file), root() + "/" + file, fs::copy_options::overwrite_existing);
        if (!withPages)
            return;
        for (bool phone : { false, true }) {
            const auto write = [&](int tip, std::string_view name) {
                for (const char* language : { "en", "de" }) {
                    const std::string page = TipPageTable::resourceName(std::string(name), phone, language);
                    std::ofstream(root() + "/" + page + ".html")
                        << "<html><body><table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\"><tr>"
                        << "<td bgcolor=\"" << hex(tipPageColour(tip)) << "\" height=\"300\">"
                        << "<font color=\"#ffffff\" size=\"6\">" << page << "</font></td></tr></table>"
                        << "<p><font color=\"#ffffff\">Tip " << tip << "</font></p></body></html>";
                }
            };
            if (phone)
                for (std::size_t i = 0; i < kPhoneTipPages.size(); ++i)
                    write(static_cast<int>(i), kPhoneTipPages[i]);
            else
                for (std::size_t i = 0; i < kTabletTipPages.size(); ++i)
                    write(static_cast<int>(i), kTabletTipPages[i]);
        }
    }

    std::string root() const { return m_dir.path().toStdString(); }

    static std::string findIn(const std::filesystem::path& folder, const std::string& file)
    {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
            if (entry.is_regular_file() && entry.path().filename() == file)
                return entry.path().string();
        return {};
    }

private:
    QTemporaryDir m_dir;
};

// Bundle, language, user defaults and image cache set for one test, undone after.
class TipBundleScope {
public:
    explicit TipBundleScope(const std::string& bundle, const std::string& language = "en")
    {
        Paths::setBundleFolder(bundle);
        Bundle::reset();
        Image::clearCache();
        LocalizedStrings::setLanguage(language);
        UserDefaults::installStandard(defaults);
    }
    ~TipBundleScope()
    {
        UserDefaults::installStandard(nullptr);
        LocalizedStrings::setLanguage("en");
        Paths::setBundleFolder(RODOZIDI_TEST_BUNDLE);
        Bundle::reset();
        Image::clearCache();
    }
    std::shared_ptr<MemoryUserDefaults> defaults = std::make_shared<MemoryUserDefaults>();
};

inline std::filesystem::path tipShotFolder()
{
    const auto dir = std::filesystem::path(RODOZIDI_TEST_BUNDLE).parent_path() / "screenshots" / "help";
    std::filesystem::create_directories(dir);
    return dir;
}

inline TipDevice tabletDevice() { return {}; }
inline TipDevice phoneDevice() { return { false, true, true, false }; }

} // namespace rodozidi::test
