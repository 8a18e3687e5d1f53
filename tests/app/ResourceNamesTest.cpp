// Every resource the code asks for by a literal name is in the bundle: images
// (generated at build time, or named in the main screen's layout file),
// localised keys in English and German, PDF and HTML pages, and the OpenGL
// ES programs' description files with their shader sources. A step that adds
// a name adds the resource.
#include "app/MainScreenLayout.h"
#include "gpu/gles/GlesPrograms.h"
#include "platform/Bundle.h"
#include "platform/Image.h"
#include "platform/LocalizedStrings.h"
#include "platform/Paths.h"
#include "support/PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QString>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace rodozidi::test {
namespace {

namespace fs = std::filesystem;

// Reads the bytes unchanged, with no line-ending conversion. A path that cannot be opened yields
// an empty string rather than an error, so namesInSources simply finds no names in such a file.
std::string slurp(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The first capture of every match in every source file, with where it was.
std::map<std::string, std::string> namesInSources(const char* expression)
{
    // Keyed by the captured name. emplace leaves an existing entry alone, so a name used in
    // several files keeps the first file visited, and directory iteration order is unspecified.
    // The file is only a hint for the failure message.
    std::map<std::string, std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(RODOZIDI_TEST_SOURCE_DIR) / "src")) {
        const auto ext = entry.path().extension();
        if (ext != ".cpp" && ext != ".h")
            continue;
        // The whole file is searched as one text, so a name inside a comment counts just like one
        // in code.
        const QString text = QString::fromStdString(slurp(entry.path()));
        const QRegularExpression pattern { QString::fromLatin1(expression) };
        for (auto it = pattern.globalMatch(text); it.hasNext();)
            found.emplace(it.next().captured(1).toStdString(), entry.path().filename().string());
    }
    return found;
}

// Uses EXPECT rather than ASSERT because a fatal assertion needs a function returning void. A
// table that is missing or does not parse comes back empty, so the caller goes on and reports its
// keys as missing too.
std::map<std::string, std::string> table(const std::string& language)
{
    const auto text = Bundle::contentsOfResource(language, "strings");
    EXPECT_TRUE(text) << language << ".strings is missing";
    auto parsed = text ? LocalizedStrings::parse(*text) : std::nullopt;
    EXPECT_TRUE(parsed) << language << ".strings does not parse";
    return parsed ? *parsed : std::map<std::string, std::string> {};
}

class ResourceNames : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureGuiApp();
        Paths::setBundleFolder(RODOZIDI_TEST_BUNDLE);
        Bundle::reset();
    }
};

TEST_F(ResourceNames, EveryImageTheCodeOrTheLayoutNamesExists)
{
    // Only a literal directly inside the call matches. Names passed through a variable escape the
    // pattern, which is why the layouts and the hand-kept list below are merged in. A name already
    // found in the sources keeps its source file as its origin.
    auto names = namesInSources(R"re(Image::named\("([^"]+)"\))re");
    for (auto form : { MainScreenLayout::Form::Tablet, MainScreenLayout::Form::Phone }) {
        const MainScreenLayout layout = MainScreenLayout::fromBundle(form);
        ASSERT_FALSE(layout.empty()) << "the main screen's layout file";
        for (const std::string& image : layout.images())
            names.emplace(image, "MainScreen.json");
    }
    // Images the main screen sets by name at run time.
    for (const char* image : { "Trash.png", "TrashFull.png", "Layer2B.png", "Layer3B.png", "Sphere.png", "Egg.png",
                               "EggGrid.png", "Hyperbolic.png", "Geometric.png" })
        names.emplace(image, "main screen");
    // Guards the scan itself: if the pattern or the source folder stopped matching, the loop below
    // would have little to check and would pass. At least 21 distinct names are needed.
    ASSERT_GT(names.size(), 20u);
    for (const auto& [name, where] : names)
        EXPECT_FALSE(Image::named(name).isNull()) << name << " (asked for in " << where << ")";
}

TEST_F(ResourceNames, EveryLocalisedKeyIsInEnglishAndGerman)
{
    // Three patterns feed one set. The second captures the constant's text, not its identifier, so
    // the Head and Not filter looks at the key itself: a value such as "PageHead" is kept, while
    // "Rotate" would be dropped.
    auto keys = namesInSources(R"re(localized\("([^"]+)"\))re");
    // Keys kept in constants and tables.
    for (auto& [k, v] : namesInSources(R"re(constexpr const char\* k\w+ = "([A-Z][A-Za-z0-9]+)";)re"))
        if (k.find("Head") != std::string::npos || k.find("Not") != std::string::npos)
            keys.emplace(k, v);
    // Catches keys assigned to a variable or field whose name ends in key. A comparison with ==
    // does not match, because the pattern wants a single equals sign between spaces.
    for (auto& [k, v] : namesInSources(R"re(key = "([A-Za-z0-9]+)")re"))
        keys.emplace(k, v);
    for (const char* key : { "Rotate" })
        keys.emplace(key, "main screen");
    ASSERT_GT(keys.size(), 15u);
    const auto en = table("en");
    const auto de = table("de");
    for (const auto& [key, where] : keys) {
        EXPECT_TRUE(en.contains(key)) << key << " (asked for in " << where << ") is missing in English";
        EXPECT_TRUE(de.contains(key)) << key << " (asked for in " << where << ") is missing in German";
    }
    // What one table says, the other says too.
    for (const auto& [key, text] : en)
        EXPECT_TRUE(de.contains(key)) << key << " is English only";
    // The loop above sees only keys missing from German; this one finds the reverse. Together they
    // require equal key sets, including keys that no source file asks for.
    for (const auto& [key, text] : de)
        EXPECT_TRUE(en.contains(key)) << key << " is German only";
}

TEST_F(ResourceNames, EveryPageAndFigureExists)
{
    // The outer group takes the full name with its extension, which is the capture namesInSources
    // reads; the inner group only chooses between html and pdf. The opening quote must come right
    // before the name, so a literal containing a folder path is not picked up.
    const auto pages = namesInSources(R"re("([A-Za-z0-9_]+\.(html|pdf))")re");
    for (const auto& [page, where] : pages)
        EXPECT_FALSE(Bundle::pathForResource(page, "").empty()) << page << " (asked for in " << where << ")";
}

TEST_F(ResourceNames, EveryShaderProgramHasItsDescriptionAndSources)
{
    // Matches a string element only when its entire content is a shader file name, so other
    // strings in the description are ignored.
    const QRegularExpression source(QStringLiteral(R"re(<string>([A-Za-z0-9_]+\.(vsh|fsh))</string>)re"));
    for (const GlesProgramDescription& program : kGlesEnginePrograms) {
        SCOPED_TRACE(program.name);
        const auto plist = Bundle::contentsOfResource(program.file, "");
        // Has to be fatal, since the loop below dereferences the optional. It ends the whole test,
        // so later programs go unchecked in that run.
        ASSERT_TRUE(plist) << program.file;
        int sources = 0;
        // The count rises once per match, whether or not the file is found, so a missing shader
        // and a wrong number of entries are reported separately.
        for (auto it = source.globalMatch(QString::fromStdString(*plist)); it.hasNext(); ++sources) {
            const std::string file = it.next().captured(1).toStdString();
            EXPECT_TRUE(Bundle::contentsOfResource(file, "")) << file;
        }
        EXPECT_EQ(sources, 2) << "a vertex and a fragment shader";
    }
}

} // namespace
} // namespace rodozidi::test
