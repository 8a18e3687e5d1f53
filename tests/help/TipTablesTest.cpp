// The tip ring's rules as tables: numbering and wrap-around, the page
// behind each number on tablets and phones in both languages, the link
// bands, and what a finger's travel and time turn into.
#include "help/SwipeOverlay.h"
#include "help/TipArrowTable.h"
#include "help/TipCarousel.h"
#include "help/TipPageTable.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace rodozidi::test {
namespace {

// Both rings count from 0 and close on themselves: the step after the last number gives 0 and the
// step before 0 gives the last. The rows take both ends of each ring and the number just before
// the last, so an off-by-one in the wrap shows up on either side of the seam.
TEST(TipRing, WrapsAroundAtBothEndsOnEachDevice)
{
    struct Case {
        bool iPad;
        int n, next, prev;
    };
    const Case cases[] = {
        { true, 0, 1, 53 }, { true, 52, 53, 51 }, { true, 53, 0, 52 }, { true, 29, 30, 28 },
        { false, 0, 1, 50 }, { false, 49, 50, 48 }, { false, 50, 0, 49 },
    };
    for (const Case& c : cases) {
        // The two checks below print only the numbers they compare, so the trace tells which ring
        // and which start failed.
        SCOPED_TRACE(std::string(c.iPad ? "tablet " : "phone ") + std::to_string(c.n));
        EXPECT_EQ(TipPageTable::nextTipNumb(c.n, c.iPad), c.next);
        EXPECT_EQ(TipPageTable::prevTipNumb(c.n, c.iPad), c.prev);
    }
    // The last numbers are written out rather than taken from the page lists, so adding or
    // removing a page fails here until the wrap and clamp rows are brought into line.
    EXPECT_EQ(TipPageTable::lastTipNumber(true), 53);
    EXPECT_EQ(TipPageTable::lastTipNumber(false), 50);
}

TEST(TipRing, StoredNumbersOutsideTheRingAreClamped)
{
    struct Case {
        bool iPad;
        // Wider than int on purpose, since a stored value can lie outside int's range and must be
        // clamped before it is narrowed. The low 32 bits of 1LL << 40 are all zero, so narrowing
        // first would typically give tip 0 instead of 53.
        long long stored;
        int tip;
    };
    const Case cases[] = {
        { true, -4, 0 }, { true, 0, 0 }, { true, 53, 53 }, { true, 54, 53 }, { true, 1LL << 40, 53 },
        { false, 51, 50 }, { false, 53, 50 }, { false, -1, 0 }, { false, 27, 27 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(TipPageTable::clampTipNumber(c.stored, c.iPad), c.tip) << c.stored;
}

TEST(TipRing, EachNumberNamesItsPageOnTabletsAndPhones)
{
    struct Case {
        bool iPad;
        int n;
        const char* page;
    };
    // The rows sit where the two rings drift apart. TipP00 is tablet number 5 but phone number 39,
    // so Tip04 is 6 on a tablet and 5 on a phone. Without Tip25a and Tip25b the phone falls two
    // further behind, with Tip26 at 30 and 27. Losing Tip_2_10 makes it four, until TipP00 comes
    // back in and TipP01 stands at 43 and 40.
    const Case cases[] = {
        { true, 0, "Tip00" }, { true, 4, "Tip03a" }, { true, 5, "TipP00" }, { true, 6, "Tip04" },
        { true, 27, "Tip25" }, { true, 28, "Tip25a" }, { true, 29, "Tip25b" }, { true, 30, "Tip26" },
        { true, 31, "Tip_2_1" }, { true, 40, "Tip_2_10" }, { true, 42, "Tip_2_12" }, { true, 43, "TipP01" },
        { true, 53, "TipP11" },
        { false, 0, "Tip00" }, { false, 4, "Tip03a" }, { false, 5, "Tip04" }, { false, 26, "Tip25" },
        { false, 27, "Tip26" }, { false, 28, "Tip_2_1" }, { false, 36, "Tip_2_9" }, { false, 37, "Tip_2_11" },
        { false, 38, "Tip_2_12" }, { false, 39, "TipP00" }, { false, 40, "TipP01" }, { false, 50, "TipP11" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(TipPageTable::tipContent(c.n, c.iPad), c.page) << (c.iPad ? "tablet " : "phone ") << c.n;

    // Every page once per ring; the phone's ring lacks exactly three tablet pages.
    const std::set<std::string_view> tablet(kTabletTipPages.begin(), kTabletTipPages.end());
    const std::set<std::string_view> phone(kPhoneTipPages.begin(), kPhoneTipPages.end());
    // A set drops duplicates, so a page listed twice would make its size fall short of the 54 or
    // 51 numbers in the ring.
    EXPECT_EQ(tablet.size(), 54u);
    EXPECT_EQ(phone.size(), 51u);
    std::set<std::string_view> missing;
    // This looks one way only, for tablet pages the phone lacks. The sizes settle the other way:
    // 54 less the 3 missing leaves 51, so the phone has no page of its own.
    for (auto name : tablet)
        if (!phone.contains(name))
            missing.insert(name);
    EXPECT_EQ(missing, (std::set<std::string_view> { "Tip25a", "Tip25b", "Tip_2_10" }));
    // The link pages and the version-2 landing places.
    EXPECT_EQ(TipPageTable::tipContent(TipPageTable::kTabletLinkTip, true), "Tip26");
    EXPECT_EQ(TipPageTable::tipContent(TipPageTable::kPhoneLinkTip, false), "Tip26");
    EXPECT_EQ(TipPageTable::tipContent(TipPageTable::kTabletVers2Tip, true), "Tip26");
    EXPECT_EQ(TipPageTable::tipContent(TipPageTable::kPhoneVers2Tip, false), "Tip_2_1");
}

TEST(TipRing, ResourceNamesPutGermanFirstAndThePhoneMarkAfter)
{
    struct Case {
        const char* page;
        bool phone;
        const char* language;
        const char* resource;
    };
    // Only "de" adds a prefix; "fr" and an empty language both give the plain name. The phone mark
    // is added even when the page name has its own P, hence PTipP00.
    const Case cases[] = {
        { "Tip00", false, "en", "Tip00" }, { "Tip00", false, "de", "de.Tip00" },
        { "Tip00", true, "en", "PTip00" }, { "Tip03", true, "de", "de.PTip03" },
        { "TipP00", true, "de", "de.PTipP00" }, { "Tip_2_1", false, "fr", "Tip_2_1" },
        { "Tip26", true, "", "PTip26" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(TipPageTable::resourceName(c.page, c.phone, c.language), c.resource);
}

TEST(TipLinkBands, TapsOpenTheirLinkByHeightWithStrictBounds)
{
    struct Case {
        bool iPad;
        int tip;
        double y;
        TipLink link;
    };
    // Tip 29 is Tip25b on a tablet, and Tip26 is 30 there but 27 on a phone. Bounds are strict, so
    // at y 150 on tip 29 neither of the two touching bands answers.
    const Case cases[] = {
        { true, 29, 101, TipLink::WebQWE }, { true, 29, 149, TipLink::WebQWE }, { true, 29, 150, TipLink::None },
        { true, 29, 151, TipLink::WebInsta }, { true, 29, 299, TipLink::WebInsta }, { true, 29, 300, TipLink::None },
        { true, 29, 100, TipLink::None }, { true, 29, 450, TipLink::None },
        { true, 30, 120, TipLink::Web }, { true, 30, 150, TipLink::None }, { true, 30, 230, TipLink::None },
        { true, 30, 231, TipLink::ZRQ }, { true, 30, 419, TipLink::ZRQ }, { true, 30, 420, TipLink::None },
        { true, 30, 421, TipLink::WebAppStore }, { true, 30, 499, TipLink::WebAppStore },
        { true, 30, 500, TipLink::None }, { true, 27, 300, TipLink::None }, { true, 0, 120, TipLink::None },
        { false, 27, 81, TipLink::Web }, { false, 27, 160, TipLink::None }, { false, 27, 211, TipLink::ZRQ },
        { false, 27, 370, TipLink::None }, { false, 27, 371, TipLink::WebAppStore },
        { false, 27, 599, TipLink::WebAppStore }, { false, 27, 600, TipLink::None },
        // The tablet's link pages are other pages on a phone.
        { false, 30, 300, TipLink::None }, { false, 29, 120, TipLink::None },
    };
    for (const Case& c : cases)
        EXPECT_EQ(tipLinkAt(c.iPad, c.tip, c.y), c.link)
            << (c.iPad ? "tablet" : "phone") << " tip " << c.tip << " y " << c.y;
}

TEST(SwipeDecisions, TravelTimeAndStartPickOneMessage)
{
    struct Case {
        // dx is signed, and a leftward (negative) travel goes forward. startX counts from the left
        // edge, so the right edge zone depends on width: 370 of 400 is 30 points from the edge and
        // turns the page, 340 is 60 away and is a plain tap.
        double dx, duration, startX, width;
        SwipeDecision decision;
        const char* what;
    };
    // Rows come in pairs on either side of a limit. A slow drag must pass 200 points and a quick
    // flick 20, while a tap stays under 10, so a quick travel of 15 is neither and the page stays.
    const Case cases[] = {
        { -30, 0.1, 300, 600, SwipeDecision::Forward, "quick flick left" },
        { -30, 0.2, 300, 600, SwipeDecision::Stay, "the same, slowly" },
        { 250, 3.0, 100, 600, SwipeDecision::Back, "slow long drag right" },
        { -250, 3.0, 500, 600, SwipeDecision::Forward, "slow long drag left" },
        { 200, 0.5, 100, 600, SwipeDecision::Stay, "exactly 200 falls through" },
        { 200, 0.1, 100, 600, SwipeDecision::Back, "exactly 200, quick: a flick" },
        { 20, 0.1, 300, 600, SwipeDecision::Stay, "exactly 20 falls through to the middle" },
        { 21, 0.1, 300, 600, SwipeDecision::Back, "quick flick right" },
        { 0, 0.05, 30, 600, SwipeDecision::Back, "tap near the left edge" },
        { 0, 0.05, 570, 600, SwipeDecision::Forward, "tap near the right edge" },
        { 0, 0.05, 370, 400, SwipeDecision::Forward, "tap near a phone's right edge" },
        { 0, 0.05, 340, 400, SwipeDecision::Tap, "tap inside a phone's page" },
        { 4, 0.05, 300, 600, SwipeDecision::Tap, "tap in the middle" },
        { -9.9, 0.05, 300, 600, SwipeDecision::Tap, "under 10 points is a tap" },
        { 15, 0.05, 300, 600, SwipeDecision::Stay, "15 points: no link, back" },
        { -10, 0.05, 300, 600, SwipeDecision::Stay, "10 points is no tap" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(swipeDecision(c.dx, c.duration, c.startX, c.width), c.decision) << c.what;
}

TEST(TipArrowRows, FlagsAreOnlyHiddenShownOrShownWithTheColumn)
{
    // Flags are bits, and 3 is 1 and 2 together. A lone 2, the column without its arrow, is
    // refused in both orientations.
    for (std::size_t n = 0; n < TipArrowTable::kRows.size(); ++n)
        for (const TipArrowRow& row : { TipArrowTable::kRows[n].landscape, TipArrowTable::kRows[n].portrait })
            EXPECT_TRUE(row.flags == 0 || row.flags == 1 || row.flags == 3) << "tip " << n;
    // One row for each tablet number, so a page added to that ring without an arrow row fails
    // here.
    EXPECT_EQ(TipArrowTable::kRows.size(), kTabletTipPages.size());
}

} // namespace
} // namespace rodozidi::test
