/*
 * Checks affine maps, rectangles, colours, the clock, stored settings, string tables, folders and
 * the core count against worked values. The geometry and colour tests compute on local values,
 * while the clock, bundle, language and environment tests change state that the whole process
 * shares. Those must set it before they look anything up. The clock, home folder and core tests
 * undo their change at the end; the string table test leaves its bundle folder and the language
 * "en" in place.
 */
#include "platform/Bundle.h"
#include "platform/core/Clock.h"
#include "platform/core/Color.h"
#include "platform/core/Cores.h"
#include "platform/core/Geometry.h"
#include "platform/LocalizedStrings.h"
#include "platform/Paths.h"
#include "platform/UserDefaults.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>

using namespace rodozidi;

namespace {

// Compares with an absolute tolerance, because a rotation by pi/2 in doubles leaves a cosine of
// about 6e-17 instead of 0 and exact equality would fail.
void expectNear(Point p, Point q)
{
    EXPECT_NEAR(p.x, q.x, 1e-12);
    EXPECT_NEAR(p.y, q.y, 1e-12);
}

} // namespace

TEST(AffineTransform, ConcatAppliesTheFirstMapFirst)
{
    const auto t = AffineTransform::makeTranslation(10, 0);
    const auto r = AffineTransform::makeRotation(std::numbers::pi / 2);
    // Translate, then rotate: (1,0) -> (11,0) -> (0,11).
    expectNear(t.concat(r).apply(Point { 1, 0 }), Point { 0, 11 });
    // Rotate, then translate: (1,0) -> (0,1) -> (10,1).
    expectNear(r.concat(t).apply(Point { 1, 0 }), Point { 10, 1 });
    // The platform's "translatedBy" puts the translation first.
    expectNear(r.translatedBy(10, 0).apply(Point { 1, 0 }), Point { 0, 11 });
}

TEST(AffineTransform, InvertRoundTripsAndLeavesSingularMapsAlone)
{
    // The determinant is 2 * 3 - 1 * (-0.5) = 6.5, so an inverse exists.
    const AffineTransform m { 2, 1, -0.5, 3, 7, -4 };
    const Point p { 3.25, -8.5 };
    expectNear(m.inverted().apply(m.apply(p)), p);
    EXPECT_TRUE(m.concat(m.inverted()).isIdentity() || std::abs(m.concat(m.inverted()).a - 1) < 1e-12);
    // Here the determinant is 1 * 4 - 2 * 2 = 0. `inverted` has no inverse to give and returns the
    // map unchanged, so a caller gets no error to notice.
    const AffineTransform singular { 1, 2, 2, 4, 1, 1 };
    EXPECT_EQ(singular.inverted(), singular);
}

TEST(Rect, IntersectionUnionAndHalfOpenContains)
{
    const Rect a { 0, 0, 10, 10 }, b { 5, 5, 10, 10 };
    EXPECT_EQ(a.intersection(b), (Rect { 5, 5, 5, 5 }));
    EXPECT_EQ(a.united(b), (Rect { 0, 0, 15, 15 }));
    // The second rectangle starts at x = 10, just where `a` ends: touching edges share no area.
    EXPECT_TRUE(a.intersection(Rect { 10, 0, 5, 5 }).isEmpty());
    // The minimum edges belong to the rectangle and the maximum edges do not, so adjoining
    // rectangles never both claim a point.
    EXPECT_TRUE(a.contains({ 0, 0 }));
    EXPECT_FALSE(a.contains({ 10, 5 }));
}

TEST(Color, HsbConversionTable)
{
    struct Case {
        Color rgb;
        HSB hsb;
    } cases[] = {
        { { 1, 0, 0 }, { 0, 1, 1 } },
        { { 0, 1, 0 }, { 1.f / 3, 1, 1 } },
        { { 0, 0, 1 }, { 2.f / 3, 1, 1 } },
        { { 0.5f, 0.5f, 0.5f }, { 0, 0, 0.5f } }, // grey: hue 0, never -1
        { { 0, 0, 0 }, { 0, 0, 0 } },
        { { 1, 0, 0.5f, 0.25f }, { 11.f / 12, 1, 1, 0.25f } },
    };
    // Each row goes to HSB and back. The last one shows the hue wrap: red is largest and blue is
    // 0.5, so the raw hue is (0 - 0.5) / 6 = -1/12, which becomes 11/12.
    for (const auto& c : cases) {
        const HSB h = toHSB(c.rgb);
        EXPECT_NEAR(h.h, c.hsb.h, 1e-6);
        EXPECT_NEAR(h.s, c.hsb.s, 1e-6);
        EXPECT_NEAR(h.b, c.hsb.b, 1e-6);
        EXPECT_FLOAT_EQ(h.a, c.rgb.a);
        const Color back = fromHSB(h);
        EXPECT_NEAR(back.r, c.rgb.r, 1e-6);
        EXPECT_NEAR(back.g, c.rgb.g, 1e-6);
        EXPECT_NEAR(back.b, c.rgb.b, 1e-6);
    }
    // Hue wraps whole turns.
    const Color c = Color::fromHSB(1.0f + 1.f / 3, 1, 1);
    // A hue of 4/3 is one full turn plus 1/3, which is pure green.
    EXPECT_NEAR(c.g, 1, 1e-6);
    EXPECT_NEAR(c.r, 0, 1e-6);
}

TEST(Clock, VirtualClockStepsAndInstalls)
{
    auto clock = std::make_shared<VirtualClock>(5);
    Clock::install(clock);
    // 5 and 5.25 are exact in binary, so plain equality is enough for the virtual times.
    EXPECT_EQ(Clock::current().now(), 5);
    clock->advance(0.25);
    EXPECT_EQ(Clock::current().now(), 5.25);
    // Installing null brings back a real clock, which also keeps this test's virtual time away
    // from later tests.
    Clock::install(nullptr);
    EXPECT_NE(dynamic_cast<RealClock*>(&Clock::current()), nullptr);
}

TEST(UserDefaults, AbsentKeysReadAsZeroAndValuesConvert)
{
    MemoryUserDefaults d;
    EXPECT_FALSE(d.boolForKey("missing"));
    EXPECT_EQ(d.integerForKey("missing"), 0);
    EXPECT_EQ(d.stringForKey("missing"), "");
    d.setInteger("startMode", 2);
    d.setDouble("lampX", 0.5);
    d.setString("CrashDetector", "HERE");
    EXPECT_EQ(d.integerForKey("startMode"), 2);
    // An integer reads as a bool by being non-zero, so 2 is true.
    EXPECT_TRUE(d.boolForKey("startMode"));
    EXPECT_EQ(d.doubleForKey("lampX"), 0.5);
    EXPECT_EQ(d.stringForKey("CrashDetector"), "HERE");
    d.removeKey("CrashDetector");
    EXPECT_FALSE(d.hasKey("CrashDetector"));
}

TEST(UserDefaults, IniFilePersistsAcrossInstances)
{
    const auto dir = std::filesystem::temp_directory_path() / "rodozidi-defaults-test";
    // Clears what an interrupted earlier run may have left, so old values cannot satisfy the
    // checks.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "d.ini").string();
    {
        IniUserDefaults d(path);
        d.setInteger("backcol3", 7);
        d.setDouble("lampY", -0.25);
        d.setBool("legacy", true);
        d.setString("a/b", "slash key");
    }
    // The first instance died with the block above, so these values can only come from the file.
    IniUserDefaults d(path);
    EXPECT_EQ(d.integerForKey("backcol3"), 7);
    EXPECT_EQ(d.doubleForKey("lampY"), -0.25);
    EXPECT_TRUE(d.boolForKey("legacy"));
    EXPECT_EQ(d.stringForKey("a/b"), "slash key");
    EXPECT_FALSE(d.boolForKey("nothing"));
    std::filesystem::remove_all(dir);
}

TEST(LocalizedStrings, ParsesTheStringsSyntax)
{
    // After C++ has taken its own escapes, the parser still sees \" and \n inside the value and
    // must decode them itself.
    auto t = LocalizedStrings::parse("/* c */\n\"a\" = \"A\";\n// line\n\"q\" = \"say \\\"hi\\\"\\n\";\n");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->at("a"), "A");
    EXPECT_EQ(t->at("q"), "say \"hi\"\n");
    std::string error;
    // The closing semicolon is missing: parsing yields nothing and fills in the error text.
    EXPECT_FALSE(LocalizedStrings::parse("\"a\" = \"A\"", &error));
    EXPECT_FALSE(error.empty());
}

TEST(LocalizedStrings, BundleTablesAndMissingKeys)
{
    Paths::setBundleFolder(RODOZIDI_TEST_BUNDLE);
    Bundle::reset();
    LocalizedStrings::setLanguage("de");
    EXPECT_EQ(localized("language"), "de");
    LocalizedStrings::setLanguage("en");
    EXPECT_EQ(localized("language"), "en");
    // A key without an entry comes back as its own text.
    EXPECT_EQ(localized("NoSuchKey"), "NoSuchKey");
    EXPECT_FALSE(Bundle::pathForResource("en", "strings").empty());
    EXPECT_TRUE(Bundle::pathForResource("nothing", "here").empty());
}

TEST(Paths, HomeOverrideHoldsTheDocumentsFolder)
{
    const auto dir = std::filesystem::temp_directory_path() / "rodozidi-home-test";
    setenv("RODOZIDI_HOME", dir.c_str(), 1);
    EXPECT_EQ(Paths::documentsFolder(), dir.string() + "/Documents");
    // The test makes no folder itself, so asking for the path must have created it.
    EXPECT_TRUE(std::filesystem::is_directory(dir / "Documents"));
    unsetenv("RODOZIDI_HOME");
    std::filesystem::remove_all(dir);
}

namespace rodozidi {
namespace {

// Test runs start many processes side by side; RODOZIDI_CORES keeps each to
// a share of the cores, and a value that is not a count is ignored.
TEST(Cores, TheLimitIsAWholeCountFromOne)
{
    // A limit of 0 stands for "no limit". Trailing letters and an oversized count are refused,
    // while a leading blank is accepted.
    const struct {
        const char* text;
        int limit;
    } cases[] = { { nullptr, 0 }, { "", 0 }, { "2", 2 }, { "16", 16 }, { "0", 0 }, { "-3", 0 }, { "2x", 0 },
        { "abc", 0 }, { " 4", 4 }, { "99999", 0 } };
    for (const auto& c : cases)
        EXPECT_EQ(coreLimit(c.text), c.limit) << (c.text ? c.text : "(unset)");
    // The test run itself may set a limit: measured without it, and put back.
    const char* const outer = std::getenv("RODOZIDI_CORES");
    // Copied before the variable changes, since setenv and unsetenv may invalidate the pointer
    // from getenv. Afterwards `outer` is only tested for null.
    const std::string saved = outer ? outer : "";
    unsetenv("RODOZIDI_CORES");
    const int all = allowedCores();
    EXPECT_GE(all, 1);
    setenv("RODOZIDI_CORES", "1", 1);
    EXPECT_EQ(allowedCores(), 1);
    setenv("RODOZIDI_CORES", "nonsense", 1);
    // An unusable value must give the same count as no value at all.
    EXPECT_EQ(allowedCores(), all);
    if (outer)
        setenv("RODOZIDI_CORES", saved.c_str(), 1);
    else
        unsetenv("RODOZIDI_CORES");
}

} // namespace
} // namespace rodozidi
