// Every image and caption the menu code asks for is in the bundle, in both
// languages; the presets' icons on one sheet for a person to look at.
#include "MenuTestSupport.h"

#include "menus/PresetViewTables.h"
#include "platform/Image.h"

#include <QPainter>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace rodozidi {
namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& file)
{
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::set<std::string> matchesInMenuSources(const std::regex& pattern)
{
    std::set<std::string> found;
    for (const auto& entry : fs::directory_iterator(fs::path(RODOZIDI_TEST_SOURCE_DIR) / "src" / "menus")) {
        const std::string text = readAll(entry.path());
        for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it)
            found.insert((*it)[1].str());
    }
    return found;
}

using MenuResources = test::MenuTest;

TEST_F(MenuResources, EveryImageIsInTheBundle)
{
    const auto names = matchesInMenuSources(std::regex(R"re("([A-Za-z0-9_]+\.png)")re"));
    EXPECT_GE(names.size(), 28U);
    for (const std::string& name : names)
        EXPECT_FALSE(Image::named(name).isNull()) << name;
}

TEST_F(MenuResources, EveryCaptionIsInBothLanguages)
{
    const auto keys = matchesInMenuSources(std::regex(R"re(localized\("([A-Za-z0-9_]+)"\))re"));
    EXPECT_GE(keys.size(), 5U);
    for (const char* language : { "en", "de" }) {
        const std::string table
            = readAll(fs::path(RODOZIDI_TEST_SOURCE_DIR) / "resources" / "strings" / (std::string(language) + ".strings"));
        for (const std::string& key : keys)
            EXPECT_NE(table.find("\"" + key + "\" = \""), std::string::npos) << language << ": " << key;
    }
}

TEST_F(MenuResources, PresetIconsSheet)
{
    std::vector<std::string> names;
    for (const ThemePreset& t : kThemePresets)
        names.push_back(t.image);
    for (const PenPreset& p : kPenPresets)
        names.push_back(p.image);
    for (const SizeDynamicPreset& s : kSizeDynamicPresets) {
        names.push_back(s.image);
        names.push_back(s.selectedImage);
    }
    for (const char* n : { "ScrollLeft.png", "ScrollRight.png", "ToPallete.png" })
        names.push_back(n);
    QImage sheet(8 * 110, static_cast<int>((names.size() + 7) / 8) * 110, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(26, 26, 26));
    QPainter painter(&sheet);
    for (std::size_t i = 0; i < names.size(); ++i) {
        const Image image = Image::named(names[i]);
        ASSERT_FALSE(image.isNull()) << names[i];
        const QImage pixels = image.displayed();
        // Something is drawn in every icon.
        int drawn = 0;
        for (int y = 0; y < pixels.height(); ++y)
            for (int x = 0; x < pixels.width(); ++x)
                drawn += qAlpha(pixels.pixel(x, y)) > 100;
        EXPECT_GT(drawn, pixels.width() * pixels.height() / 40) << names[i];
        const QRectF place(static_cast<double>(i % 8) * 110 + 5, static_cast<double>(i / 8) * 110 + 5,
                           image.size().width * 2, image.size().height * 2);
        painter.drawImage(place, pixels);
    }
    painter.end();
    test::saveMenuScreenshot(sheet, "preset_icons.png");
}

} // namespace
} // namespace rodozidi
