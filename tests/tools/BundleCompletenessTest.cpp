// The bundle is complete: every image, text, page, figure and shader the
// sources ask for is in the built bundle, every text in English and German,
// and nothing in it is a placeholder. Names the code builds at run time are
// listed here as the tables expand them.
#include "BundleScan.h"

#include "platform/Bundle.h"
#include "platform/Image.h"
#include "platform/LocalizedStrings.h"
#include "platform/Paths.h"
#include "platform/PdfDocument.h"

#include <QImage>
#include <QString>

#include <gtest/gtest.h>


namespace {

using namespace bundlescan;

const std::vector<std::string> kGroupInfixes = { "P1", "P2", "Pm", "Pg", "Cm", "Pmm", "Pmg", "Pgg", "Cmm",
                                                  "P4", "P4m", "P4g", "P3", "P3m1", "P31m", "P6", "P6m" };

// Keys the code builds from parts or keeps in tables of its own.
std::set<std::string> builtKeys()
{
    std::set<std::string> keys = {
        // The pen sliders' captions, the dynamic pen's headers and inputs.
        "Prev1", "Prev2", "Prev3", "Prev4", "Prev5", "V2influence", "V2control", "V2effect", "V2time", "V2pressure",
        "V2tilt", "V2length", "V2manual",
        // The gallery's buttons on both devices.
        "SaveLoad1", "SaveLoad2", "SaveLoad1iP", "SaveLoad2iP",
        // The design mode's page is named by its text.
        "DesignModeText",
    };
    // The sampler's annotation of each plane group.
    for (const std::string& infix : kGroupInfixes)
        for (const char* part : { "_Head", "_Group", "_Text" })
            keys.insert("Vantry_" + infix + part);
    return keys;
}

// Every key the sources name: the argument of a lookup, a key constant, a
// page's caption, and the built ones.
std::map<std::string, std::set<std::string>> keysTheCodeAsksFor()
{
    std::map<std::string, std::set<std::string>> keys;
    const std::pair<const char*, const char*> patterns[] = {
        { "localized(", R"re(\blocalized\(\s*"([^"\\]+)")re" },
        // The fallback lookups that keep an English text of their own.
        { "text(\"", R"re(\btext\(\s*"(\w+)",)re" },
        // Key constants handed to a lookup elsewhere.
        { "constexpr const char* k",
          R"re(\bk(?:\w*TitleKey|\w*ButtonTitle|NotSavedHead|\w*Drawing\w*)\s*=\s*"(\w+)")re" },
        { "Key() const override", R"re(\w+Key\(\) const override \{ return "(\w+)")re" },
    };
    for (const auto& [hint, pattern] : patterns)
        for (auto& [key, files] : matches(hint, pattern))
            if (!key.ends_with("_")) // the front of a name built at run time
                keys[key].insert(files.begin(), files.end());
    for (const std::string& key : builtKeys())
        keys[key].insert("(built)");
    return keys;
}

TEST(BundleStrings, BothLanguagesHoldTheSameKeys)
{
    const auto en = stringsTable("en"), de = stringsTable("de");
    ASSERT_GT(en.size(), 300u);
    for (const auto& [key, text] : en)
        EXPECT_TRUE(de.count(key)) << key << " has no German text";
    for (const auto& [key, text] : de)
        EXPECT_TRUE(en.count(key)) << key << " has no English text";
}

TEST(BundleStrings, EveryTextIsWrittenOut)
{
    const auto en = stringsTable("en"), de = stringsTable("de");
    const QRegularExpression placeholder(R"(TODO|FIXME|Lorem|ipsum|XXX|\?\?\?)");
    const QRegularExpression argument(R"(%(?:\d|@|l?[dis]))");
    const QRegularExpression word(R"([A-Za-z]{4,})");
    auto arguments = [&](const std::string& text) {
        std::multiset<std::string> found;
        for (const auto& m : findAll(text, argument))
            found.insert(m.at(0));
        return found;
    };
    for (const auto& [key, english] : en) {
        SCOPED_TRACE(key);
        const std::string german = de.count(key) ? de.at(key) : std::string {};
        EXPECT_FALSE(english.empty());
        EXPECT_FALSE(german.empty());
        EXPECT_FALSE(containsMatch(english, placeholder)) << english;
        EXPECT_FALSE(containsMatch(german, placeholder)) << german;
        // The keys are English words: a German text that reads as its key
        // was never written, nor was a sentence left in English (group
        // names, "OK" and "Film" are the same in both).
        EXPECT_NE(german, key);
        if (findAll(english, word).size() >= 2) {
            EXPECT_NE(german, english) << "untranslated";
        }
        // Both fill in the same values.
        EXPECT_EQ(arguments(german), arguments(english)) << english << " / " << german;
    }
}

TEST(BundleStrings, EveryKeyTheCodeAsksForIsInBothLanguages)
{
    const auto en = stringsTable("en"), de = stringsTable("de");
    const auto keys = keysTheCodeAsksFor();
    EXPECT_GT(keys.size(), 150u);
    for (const auto& [key, files] : keys) {
        EXPECT_TRUE(en.count(key)) << key << " (asked for in " << *files.begin() << ") has no English text";
        EXPECT_TRUE(de.count(key)) << key << " (asked for in " << *files.begin() << ") has no German text";
    }
}

// ---- Images ----------------------------------------------------------------

// Images the code builds from parts.
std::set<std::string> builtImages()
{
    std::set<std::string> names;
    auto add = [&](const std::string& name) { names.insert(name + ".png"); };
    for (int n = 1; n <= 3; ++n) {
        add("Layer" + std::to_string(n));
        add("Layer" + std::to_string(n) + "B");
    }
    for (int k = 1; k <= 8; ++k) {
        add("NibIcon" + std::to_string(k));
        add("NibIcon" + std::to_string(k) + "Bl");
        add("digit" + std::to_string(k));
    }
    for (int k = 1; k <= 6; ++k) {
        add("RBut" + std::to_string(k));
        add("Prototile" + std::to_string(k));
        add("Sbut" + std::to_string(k));
    }
    for (const char* input : { "DynSpeed", "DynPressure", "DynTilt", "DynLength", "DynManual" }) {
        add(input);
        add(std::string(input) + "B");
    }
    // The symmetry chooser's group buttons, plain ("d") and selected ("q").
    for (const char* group : { "p1", "p2", "pm", "pg", "cm", "pmm", "pmg", "pgg", "cmm", "p4", "p4m", "p4g", "p3",
                               "p3m1", "p31m", "p6", "p6m" }) {
        add(std::string("d") + group);
        add(std::string("q") + group);
    }
    // The main screen's outlets name their pictures without the type.
    const std::string layout = readText(std::filesystem::path(RODOZIDI_TEST_SOURCE_DIR) / "resources/layout/MainScreen.json");
    const QRegularExpression picture(R"re("(?:image|selected)":\s*"(\w+)")re");
    for (const auto& m : findAll(layout, picture))
        add(m.at(1));
    return names;
}

TEST(BundleImages, EveryImageTheCodeNamesIsThere)
{
    // Names of files in the user's documents, not in the bundle, and the
    // blank variant that is never loaded.
    const std::set<std::string> notInTheBundle = { "Thmb.png", "rodozidi.png", "AlphaZero.png", "public.png" };
    // Whole names: the pieces joined to a number or a state ("B.png") are
    // listed below.
    auto names = matches(".", R"re((?:^|[^+\s])\s*"([A-Za-z0-9_]{3,}\.(?:png|jpg))")re");
    for (const std::string& name : builtImages())
        names[name].insert("(built)");
    EXPECT_GT(names.size(), 250u);
    for (const auto& [name, files] : names) {
        if (notInTheBundle.count(name))
            continue;
        EXPECT_TRUE(hasImage(name)) << name << " (asked for in " << *files.begin() << ") is not in the bundle";
    }
}

TEST(BundleImages, NoneIsBlankOrOneColour)
{
    // Plain on purpose: the white paper.
    const std::set<std::string> plain = { "White.png" };
    int checked = 0;
    for (const std::string& name : bundleFiles()) {
        const bool picture = name.ends_with(".png") || name.ends_with(".jpg");
        if (!picture || plain.count(name))
            continue;
        SCOPED_TRACE(name);
        const QImage image = QImage(QString::fromStdString(bundlePath(name).string())).convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(image.isNull()) << "unreadable";
        const QRgb first = image.pixel(0, 0);
        bool varies = false, visible = false;
        for (int y = 0; y < image.height() && !(varies && visible); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                varies = varies || row[x] != first;
                visible = visible || qAlpha(row[x]) > 0;
            }
        }
        EXPECT_TRUE(varies) << "one colour";
        EXPECT_TRUE(visible) << "clear";
        ++checked;
    }
    EXPECT_GT(checked, 500);
}

// ---- Pages, figures, shaders and settings ---------------------------------

TEST(BundlePages, EveryPageInBothLanguagesWithItsPictures)
{
    const QRegularExpression placeholder(R"(TODO|FIXME|Lorem|ipsum)");
    const QRegularExpression picture(R"re(<img[^>]*\bsrc="([^"]+)")re");
    int pages = 0;
    for (const std::string& name : bundleFiles()) {
        if (!name.ends_with(".html"))
            continue;
        SCOPED_TRACE(name);
        ++pages;
        // The German page is "de.<name>" (the design mode's is "<name>DE").
        const bool german = name.starts_with("de.") || name.ends_with("DE.html");
        std::string other;
        if (name.starts_with("de."))
            other = name.substr(3);
        else if (name.ends_with("DE.html"))
            other = name.substr(0, name.size() - 7) + ".html";
        else
            other = name == "DesignMode.html" ? "DesignModeDE.html" : "de." + name;
        EXPECT_TRUE(bundleFiles().count(other)) << (german ? "no English page " : "no German page ") << other;

        const std::string text = readText(bundlePath(name));
        EXPECT_GT(text.size(), 100u);
        EXPECT_FALSE(containsMatch(text, placeholder));
        for (const auto& m : findAll(text, picture)) {
            const std::string file = std::filesystem::path(m.at(1)).filename().string();
            EXPECT_TRUE(bundleFiles().count(file)) << "the page shows " << file << ", which is not in the bundle";
        }
    }
    EXPECT_GT(pages, 250);
}

TEST(BundlePages, EveryPageTheCodeNamesIsThere)
{
    // Book and explanation documents by their stems, both languages.
    auto stems = matches("Doc", R"re("(\w*Doc(?:_\w+|iP)?)")re");
    for (const auto& [stem, files] : stems) {
        if (stem == "QilaDoc_") // the prefix of the names above
            continue;
        for (const std::string& page : { stem + ".html", "de." + stem + ".html" })
            EXPECT_TRUE(bundleFiles().count(page)) << page << " (asked for in " << *files.begin() << ")";
    }
    EXPECT_GT(stems.size(), 20u);
    // The design mode's page is named by its localised text.
    for (const char* language : { "en", "de" }) {
        const auto table = stringsTable(language);
        ASSERT_TRUE(table.count("DesignModeText"));
        EXPECT_TRUE(bundleFiles().count(table.at("DesignModeText") + ".html")) << language;
    }
}

TEST(BundleFiles, FiguresShadersAndSettings)
{
    // The usage screen's figure has a page to draw.
    const auto usage = bundlePath("Usage.pdf");
    ASSERT_FALSE(usage.empty());
    const auto figure = rodozidi::PdfDocument::open(usage.string());
    ASSERT_TRUE(figure);
    EXPECT_GE(figure->pageCount(), 1);

    // Every shader description the code names, and the sources it lists.
    const auto descriptions = matches(".plist", R"re("(\w+\.plist)")re");
    EXPECT_GE(descriptions.size(), 12u);
    const QRegularExpression file(R"(<string>(\w+\.[fv]sh)</string>)");
    for (const auto& [name, files] : descriptions) {
        SCOPED_TRACE(name);
        const auto path = bundlePath(name);
        ASSERT_FALSE(path.empty()) << "asked for in " << *files.begin();
        const std::string text = readText(path);
        int sources = 0;
        for (const auto& m : findAll(text, file)) {
            EXPECT_GT(readText(bundlePath(m.at(1))).size(), 20u) << m.at(1);
            ++sources;
        }
        EXPECT_EQ(sources, 2);
    }
    for (const char* settings : { "AppSettings.ini", "OutsideLinks.ini", "MainScreen.json", "en.strings", "de.strings" })
        EXPECT_TRUE(bundleFiles().count(settings)) << settings;
}

// ---- What the running program did not find -------------------------------

TEST(BundleMissing, LookupsNoteWhatTheyGiveUpOn)
{
    rodozidi::Paths::setBundleFolder(RODOZIDI_TEST_BUNDLE);
    rodozidi::Bundle::reset();
    rodozidi::Bundle::clearMissing();
    rodozidi::Image::clearCache();
    const std::string language = rodozidi::LocalizedStrings::language();
    rodozidi::LocalizedStrings::setLanguage("de");

    // Found, and the probe for a 2x picture that is not there: nothing noted.
    EXPECT_FALSE(rodozidi::Image::named("Gear.png").isNull());
    EXPECT_FALSE(rodozidi::Image::named("White.png").isNull());
    EXPECT_NE(rodozidi::localized("SaveLoadHead"), "SaveLoadHead");
    EXPECT_FALSE(rodozidi::Bundle::pathForResource("de.QilaDoc_0", "html").empty());
    EXPECT_TRUE(rodozidi::Bundle::missingNames().empty());

    // Not found: each noted once, in order.
    EXPECT_TRUE(rodozidi::Image::named("NoSuchPicture.png").isNull());
    EXPECT_EQ(rodozidi::localized("NoSuchKey"), "NoSuchKey");
    EXPECT_EQ(rodozidi::localized("NoSuchKey"), "NoSuchKey");
    EXPECT_TRUE(rodozidi::Bundle::pathForResource("NoSuchPage", "html").empty());
    EXPECT_TRUE(rodozidi::Bundle::pathForResource("NoSuchFigure", "pdf").empty());
    const std::vector<std::string> expected = { "file NoSuchFigure.pdf", "image NoSuchPicture.png", "page NoSuchPage.html",
                                                "string de:NoSuchKey" };
    EXPECT_EQ(rodozidi::Bundle::missingNames(), expected);

    rodozidi::Bundle::clearMissing();
    EXPECT_TRUE(rodozidi::Bundle::missingNames().empty());
    rodozidi::LocalizedStrings::setLanguage(language);
    rodozidi::Image::clearCache();
}

} // namespace
