// Every image and caption the menu code asks for is in the bundle, in both
// languages; the presets' icons on one sheet for a person to look at.
#include "MenuTestSupport.h"

#include "menus/PresetViewTables.h"
#include "platform/Image.h"

#include <QPainter>

#include <cctype>
#include <fstream>
#include <set>
#include <sstream>

namespace rodozidi {
namespace {

namespace fs = std::filesystem;

// Scans the menu sources as plain text for quoted names and checks that the bundle or the string
// tables can supply them, so a new image or caption is covered without editing a list.
// quotedInMenuSources() reads through readAll() and returns a set, which drops repeats. The last
// test starts from the preset tables instead and draws their icons on one sheet.
std::string readAll(const fs::path& file)
{
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// isalnum is undefined for negative values, which a plain char above 127 can be, hence the cast.
bool isNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Quoted names in the menu sources: those ending in `suffix` (".png"), or
// those right after `prefix` ("localized(").
std::set<std::string> quotedInMenuSources(const std::string& prefix, const std::string& suffix)
{
    std::set<std::string> found;
    for (const auto& entry : fs::directory_iterator(fs::path(RODOZIDI_TEST_SOURCE_DIR) / "src" / "menus")) {
        const std::string text = readAll(entry.path());
        const std::string opening = prefix + "\"";
        for (std::size_t at = text.find(opening); at != std::string::npos; at = text.find(opening, at + 1)) {
            std::size_t end = at + opening.size();
            while (end < text.size() && (isNameChar(text[end]) || text[end] == '.'))
                ++end;
            // The run must end at a closing quote: "Pen.png" is taken, while a text with a space
            // or a slash stops early and is skipped.
            if (end >= text.size() || text[end] != '"')
                continue;
            const std::string name = text.substr(at + opening.size(), end - at - opening.size());
            if (!name.empty() && name.size() > suffix.size() && name.ends_with(suffix))
                found.insert(name);
        }
    }
    return found;
}

using MenuResources = test::MenuTest;

TEST_F(MenuResources, EveryImageIsInTheBundle)
{
    const auto names = quotedInMenuSources("", ".png");
    // Without a lower bound, a scan that found nothing would let the loop below pass with no check
    // made.
    EXPECT_GE(names.size(), 28U);
    for (const std::string& name : names)
        EXPECT_FALSE(Image::named(name).isNull()) << name;
}

TEST_F(MenuResources, EveryCaptionIsInBothLanguages)
{
    const auto keys = quotedInMenuSources("localized(", "");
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
    // Adding 7 rounds the row count up: 17 names need (17 + 7) / 8 = 3 rows, so 330 pixels.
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
        // More than a fortieth of the pixels must be fairly opaque: for a 60 by 60 icon, over 90
        // of 3600.
        EXPECT_GT(drawn, pixels.width() * pixels.height() / 40) << names[i];
        // i / 8 is an integer division inside the cast, so it gives the row: icon 10 goes to
        // column 2, row 1, at (225, 115).
        const QRectF place(static_cast<double>(i % 8) * 110 + 5, static_cast<double>(i / 8) * 110 + 5,
                           image.size().width * 2, image.size().height * 2);
        painter.drawImage(place, pixels);
    }
    // Finishes the drawing before the sheet is saved.
    painter.end();
    test::saveMenuScreenshot(sheet, "preset_icons.png");
}

} // namespace
} // namespace rodozidi
