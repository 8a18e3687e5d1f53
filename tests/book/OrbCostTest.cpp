// The orbifold count's arithmetic: the sums the strip writes out, the group
// keys, and that every row of cost 2 names its group.
#include "book/OrbCost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

using namespace rodozidi;

namespace {

constexpr OrbSymbolTag o = kOrbHandle, X = kOrbCrossCap, M = kOrbMirror;

// The texts of a sum, in the order they are drawn, fraction parts as "n/d".
std::vector<std::string> shown(const OrbSum& sum)
{
    std::vector<std::string> out;
    const auto& t = sum.texts;
    for (size_t i = 0; i < t.size(); ++i) {
        // A fraction is numerator, denominator and bar in one column.
        if (i + 2 < t.size() && t[i + 2].text.starts_with("__")) {
            out.push_back(t[i].text + "/" + t[i + 1].text);
            i += 2;
        } else {
            out.push_back(t[i].text);
        }
    }
    return out;
}

} // namespace

TEST(OrbCost, StripTextsForTheRows)
{
    struct Case {
        std::vector<OrbSymbolTag> row;
        std::vector<std::string> texts;
        bool two;
    };
    const Case cases[] = {
        { { o }, { "2", "=", "2" }, true },
        { { M, 6, 3, 2 }, { "1", "+", "5/12", "+", "1/3", "+", "1/4", "=", "2" }, true },
        { { 2, M, 2, 2 }, { "1/2", "+", "1", "+", "1/4", "+", "1/4", "=", "2" }, true },
        { { M, 2, 2 }, { "1", "+", "1/4", "+", "1/4", "=", "1", "1/2" }, false },
        { { M, 2, 2 }, { "1", "+", "1/4", "+", "1/4", "=", "1", "1/2" }, false },
        { { X, 3 }, { "1", "+", "2/3", "=", "1", "2/3" }, false },
        { { 4 }, { "3/4", "=", "3/4" }, false },
        { { o, o }, { "2", "+", "2", "=", "4" }, false },
        { { M, 6, 3, 2 }, { "1", "+", "5/12", "+", "1/3", "+", "1/4", "=", "2" }, true },
        { { 2, M, 2, 2 }, { "1/2", "+", "1", "+", "1/4", "+", "1/4", "=", "2" }, true },
        { { M, 2, 2, 4 }, { "1", "+", "1/4", "+", "1/4", "+", "3/8", "=", "1", "7/8" }, false },
        { { X, 3 }, { "1", "+", "2/3", "=", "1", "2/3" }, false },
        { { M, 7, 8, 5 }, { "1", "+", "3/7", "+", "7/16", "+", "2/5", "=", "2", "149/560" }, false },
        { { M, M, 8 }, { "1", "+", "1", "+", "7/16", "=", "2", "7/16" }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.row));
        const auto sum = orbSum(c.row);
        ASSERT_TRUE(sum);
        EXPECT_EQ(shown(*sum), c.texts);
        EXPECT_EQ(sum->isTwo, c.two);
        // Terms on their columns, "=" after the last, the total green or red.
        EXPECT_EQ(sum->texts.front().rect.origin.x, 0);
        const Color total = sum->texts.back().color;
        EXPECT_EQ(total, c.two ? Color(0.6f, 1, 0.6f, 1) : Color(1, 0.6f, 0.6f, 1));
        EXPECT_EQ(sum->texts.front().color, Color(0.6f, 0.6f, 1, 1));
        const auto eq = std::find_if(sum->texts.begin(), sum->texts.end(), [](const OrbText& t) { return t.text == "="; });
        ASSERT_NE(eq, sum->texts.end());
        EXPECT_EQ(eq->rect.origin.x, 63.0 * double(c.row.size() - 1) + 40);
    }
    // Built term by term, never reduced: mirror, 6, 3, 2 is 576 / 288.
    const auto sum = orbSum({ M, 6, 3, 2 });
    EXPECT_EQ(sum->numerator, 576);
    EXPECT_EQ(sum->denominator, 288);
    // The total stands at 63 n + 20, a whole number in the 30-point font.
    EXPECT_EQ(sum->texts.back().rect, Rect(63 * 4 + 20, 13, 63, 40));
    EXPECT_EQ(sum->texts.back().fontSize, 30);
    EXPECT_FALSE(orbSum({}));
}

TEST(OrbCost, EuclidAndMixedFractionPlaces)
{
    struct G {
        int a, b, g;
    };
    for (const G& c : { G { 12, 8, 4 }, G { 8, 12, 4 }, G { 7, 0, 7 }, G { 0, 5, 5 }, G { 576, 288, 288 }, G { 17, 5, 1 } })
        EXPECT_EQ(ggt(c.a, c.b), c.g) << c.a << " " << c.b;
    // 1 1/2: whole number 10 left of the total's column, fraction 15 right.
    const auto sum = orbSum({ M, 2, 2 });
    const double x = 63 * 3 + 20;
    const auto& t = sum->texts;
    ASSERT_GE(t.size(), 4u);
    EXPECT_EQ(t[t.size() - 4].text, "1");
    EXPECT_EQ(t[t.size() - 4].rect.origin.x, x - 10);
    EXPECT_EQ(t[t.size() - 3].rect, Rect(x + 15, 0, 63, 40));
    EXPECT_EQ(t[t.size() - 2].rect, Rect(x + 15, 25, 63, 40));
    EXPECT_EQ(t[t.size() - 1].text, "__");
    EXPECT_EQ(t[t.size() - 1].fontSize, 24);
    // Two-digit parts move the fraction to 20 and a wider bar for three digits.
    const auto wide = orbSum({ M, 7, 8, 5 });
    EXPECT_EQ(wide->texts.back().text, "___");
    EXPECT_EQ(wide->texts.back().rect.origin.x, 63 * 4 + 20 + 25);
}

TEST(OrbCost, CostTableAndKeys)
{
    struct Case {
        std::vector<OrbSymbolTag> row;
        int numerator, denominator; // reduced
        const char* group;          // nullptr: no group
    };
    const Case cases[] = {
        { { o }, 2, 1, "P1" },
        { { M, 6, 3, 2 }, 2, 1, "P6m" },
        { { 2, M, 2, 2 }, 2, 1, "Cmm" },
        { { M, 2, 2 }, 3, 2, nullptr },
        { { X, 3 }, 5, 3, nullptr },
        { { 4 }, 3, 4, nullptr },
        { { o, o }, 4, 1, nullptr },
        { { M, X }, 2, 1, "Cm" },
        { { X, M }, 2, 1, "Cm" },
        { { 2, 2, M }, 2, 1, "Pmg" },
        { { M, 2, 2, 2, 2 }, 2, 1, "Pmm" },
        { { 4, M, 2 }, 2, 1, "P4g" },
        { { 3, M, 3 }, 2, 1, "P31m" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.row));
        const auto sum = orbSum(c.row);
        ASSERT_TRUE(sum);
        const int g = ggt(sum->numerator, sum->denominator);
        EXPECT_EQ(sum->numerator / g, c.numerator);
        EXPECT_EQ(sum->denominator / g, c.denominator);
        if (c.group) {
            const OrbGroup* group = orbGroupForKey(orbGroupKey(c.row));
            ASSERT_TRUE(group);
            EXPECT_STREQ(group->name, c.group);
        }
    }
    EXPECT_EQ(orbGroupKey({ M, X }), 189);
    EXPECT_STREQ(orbGroupForKey(189)->symbol, "\u2731\u00d7");
    EXPECT_EQ(orbGroupForKey(0), nullptr);
    // Every group's key is the key of its own symbol, and the symbols cost 2.
    std::set<OrbGroupKey> keys;
    for (const OrbGroup& g : orbGroupTable()) {
        SCOPED_TRACE(g.name);
        const auto tags = orbTagsOf(g.symbol);
        EXPECT_EQ(orbGroupKey(tags), g.key);
        EXPECT_TRUE(orbSum(tags)->isTwo);
        keys.insert(g.key);
    }
    EXPECT_EQ(keys.size(), 17u);
}

TEST(OrbCost, EveryRowOfCostTwoNamesItsGroup)
{
    std::map<std::vector<OrbSymbolTag>, const OrbGroup*> bySymbols;
    for (const OrbGroup& g : orbGroupTable()) {
        auto tags = orbTagsOf(g.symbol);
        std::sort(tags.begin(), tags.end());
        bySymbols[tags] = &g;
    }
    ASSERT_EQ(bySymbols.size(), 17u);

    std::set<const OrbGroup*> named;
    long rowsOfTwo = 0;
    std::vector<OrbSymbolTag> row;
    // Every row of one to six tiles over the ten tags, by counting in base 10.
    for (size_t length = 1; length <= 6; ++length) {
        std::vector<int> digit(length, 0);
        while (true) {
            row.assign(length, 0);
            for (size_t i = 0; i < length; ++i)
                row[i] = kOrbTags[size_t(digit[i])];
            if (orbTotal(row).isTwo()) {
                ++rowsOfTwo;
                const OrbGroup* group = orbGroupForKey(orbGroupKey(row));
                auto sorted = row;
                std::sort(sorted.begin(), sorted.end());
                const auto same = bySymbols.find(sorted);
                ASSERT_NE(same, bySymbols.end()) << ::testing::PrintToString(row) << " costs 2 but is no group";
                ASSERT_EQ(group, same->second) << ::testing::PrintToString(row);
                named.insert(group);
            }
            size_t i = 0;
            while (i < length && ++digit[i] == 10)
                digit[i++] = 0;
            if (i == length)
                break;
        }
    }
    EXPECT_EQ(named.size(), 17u);
    EXPECT_GT(rowsOfTwo, 17);
    // The strip agrees with the count it was checked by.
    for (const OrbGroup& g : orbGroupTable())
        EXPECT_TRUE(orbSum(orbTagsOf(g.symbol))->isTwo) << g.name;
}
