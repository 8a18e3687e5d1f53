// The hint schedule on tablets and phones: which bubble a touch's end shows
// for a launch count, an exact stroke count, the flags already set, the tool
// column and the day's promotion switches; entries that were held back by a
// bubble on screen stay due, and an announcement ends the promotions of a launch.
#include "HintTestKit.h"

#include "help/HintSchedule.h"

#include <optional>

namespace rodozidi::test {
namespace {

// Each row of a table is turned into a touch's end and handed to HintSchedule::checkForHints, and
// the bubble then on screen is compared with the row's answer. The schedule gets its input by two
// ways: the device, strokes and switches travel in a State, while the launch count and the flags
// of earlier bubbles lie in the user defaults. Showing a bubble writes flags back there, which
// decides what later touches bring. Two further tests therefore keep one store over several
// touches and follow a bubble from held back to shown.
struct ScheduleCase {
    const char* what;
    bool iPad;
    int launches;
    int strokes;
    std::vector<const char*> alreadyYes;
    // Rows fill these by position, in the order pro, zrq, zorbit, so a swapped pair still compiles
    // and tests another case.
    bool pro { false }, zrq { false }, zorbit { false };
    // Empty means that the touch must bring no bubble; a row that leaves it out expects just that.
    std::optional<HintBubble> shows;
};

// Neighbouring rows often differ in one input, which shows what decides. On a tablet's fifth run
// at five strokes, no flags give Glow, didGlow gives Preset, didGlow with didPreset gives
// Instagram, and showedSomething on top of those gives nothing.
const std::vector<ScheduleCase> kCases = {
    // tablet, a fresh installation
    { "first run, 3 strokes", true, 1, 3, {}, false, false, false, HintBubble::Pinch },
    { "first run, 5 strokes", true, 1, 5, {}, false, false, false, HintBubble::Glow },
    { "first run, 7 strokes", true, 1, 7, {}, false, false, false, HintBubble::Dynamic },
    { "first run, 4 strokes: version 2 waits", true, 1, 4, {}, false, false, false, std::nullopt },
    { "first run, 6 strokes", true, 1, 6, {}, false, false, false, std::nullopt },
    { "second run, 4 strokes", true, 2, 4, {}, false, false, false, HintBubble::Vers2Tip },
    { "pinched already", true, 1, 3, { "didPinch" }, false, false, false, std::nullopt },
    { "fifth run, 5 strokes: glow first", true, 5, 5, {}, false, false, false, HintBubble::Glow },
    { "fifth run, 5 strokes, glow used", true, 5, 5, { "didGlow" }, false, false, false, HintBubble::Preset },
    { "third run, presets", true, 3, 5, { "didGlow" }, false, false, false, HintBubble::Preset },
    { "second run: presets wait", true, 2, 5, { "didGlow" }, false, false, false, std::nullopt },
    { "fifth run, glow and presets seen", true, 5, 5, { "didGlow", "didPreset" }, false, false, false,
      HintBubble::Instagram },
    { "an announcement this launch", true, 5, 5, { "didGlow", "didPreset", "showedSomething" }, false, false, false,
      std::nullopt },
    { "fourth run, design", true, 4, 6, {}, false, false, false, HintBubble::Design },
    { "third run: design waits", true, 3, 6, {}, false, false, false, std::nullopt },
    { "geometry without the tool column", true, 4, 8, {}, false, false, false, std::nullopt },
    { "geometry with the tool column", true, 4, 8, {}, true, false, false, HintBubble::Geometry },
    { "long press after geometry", true, 5, 7, { "didShowDynamicHint", "didGeometry" }, true, false, false,
      HintBubble::GeometryLong },
    { "long press before geometry", true, 5, 7, { "didShowDynamicHint" }, true, false, false, std::nullopt },
    { "long press without the column", true, 5, 7, { "didShowDynamicHint", "didGeometry" }, false, false, false,
      std::nullopt },
    { "fourth run: long press waits", true, 4, 7, { "didShowDynamicHint", "didGeometry" }, true, false, false,
      std::nullopt },
    { "ZRQ on its day", true, 11, 4, { "didShowVers2TipHint" }, false, true, false, HintBubble::ZRQ },
    { "ZRQ on another day", true, 11, 4, { "didShowVers2TipHint" }, false, false, false, std::nullopt },
    { "ZRQ before the campaign", true, 11, 4, { "didShowVers2TipHint" }, false, true, true, HintBubble::ZRQ },
    { "campaign in its window", true, 6, 4, { "didShowVers2TipHint" }, false, false, true, HintBubble::Zorbit },
    { "campaign seen", true, 6, 4, { "didShowVers2TipHint", "didShowZorbitHint" }, false, false, true, std::nullopt },
    // phone
    { "phone, first run", false, 1, 4, {}, false, false, false, std::nullopt },
    { "phone, first run, 3 strokes", false, 1, 3, {}, false, false, false, std::nullopt },
    { "phone, second run", false, 2, 4, {}, false, false, false, HintBubble::Vers2Phone },
    { "phone, version 2 seen", false, 2, 4, { "didShowVers2Hint" }, false, false, false, std::nullopt },
    { "phone, an announcement this launch", false, 2, 4, { "showedSomething" }, false, false, false, std::nullopt },
    { "phone, campaign", false, 5, 4, {}, false, false, true, HintBubble::ZorbitPhone },
    { "phone, no campaign: version 2", false, 5, 4, {}, false, false, false, HintBubble::Vers2Phone },
    { "phone, sixth run", false, 6, 5, {}, false, false, false, HintBubble::InstagramPhone },
    { "phone, ZRQ day", false, 11, 5, {}, false, true, false, HintBubble::ZRQPhone },
    { "phone, not the ZRQ day", false, 11, 5, {}, false, false, false, HintBubble::InstagramPhone },
    { "phone, fifth run, 5 strokes", false, 5, 5, {}, false, false, false, std::nullopt },
};

// Every "did" key any bubble writes.
const char* const kDidKeys[] = { "didPinch", "didGlow", "didShowDynamicHint", "didShowVers2TipHint", "didDesign",
                                 "didPreset", "didGeometry", "didGeometryLong", "didShowZRQHint",
                                 "didShowZorbitHint", "didShowInstagramHint", "didShowVers2Hint" };

// Both helpers need make() to have run, since they hand over the bubbles it creates, and neither
// sets the launch count: the test stores that in the defaults first.
class HintScheduleTest : public HintTest {
protected:
    void check(const ScheduleCase& k)
    {
        // The host is given the same count as the state, so the bubbles and the schedule cannot
        // disagree about the drawing.
        host.strokes = k.strokes;
        HintSchedule::State state;
        state.iPad = k.iPad;
        state.strokes = k.strokes;
        state.proActive = k.pro;
        state.zrq = k.zrq;
        state.zorbit = k.zorbit;
        HintSchedule::checkForHints(state, *bubbles);
    }
    // A touch on a tablet's drawing ends with `strokes` in it.
    void touchEnd(int strokes)
    {
        // All but the strokes stays at State's own defaults, so this helper goes with
        // make(tabletHints()) and no promotion switched on.
        HintSchedule::State state;
        state.strokes = strokes;
        HintSchedule::checkForHints(state, *bubbles);
    }
};

TEST_F(HintScheduleTest, TheTablesChooseOneBubble)
{
    for (const ScheduleCase& k : kCases) {
        SCOPED_TRACE(k.what);
        // A new store for each row, or a flag written by one bubble would silence a later row. The
        // member and the installed standard must be the same object, because the test sets and
        // reads flags through the member.
        defaults = std::make_shared<MemoryUserDefaults>();
        UserDefaults::installStandard(defaults);
        make({ k.iPad, k.zrq, k.zorbit });
        defaults->setInteger("numberOfLaunches", k.launches);
        for (const char* key : k.alreadyYes)
            defaults->setBool(key, true);
        // Flags the row sets itself are noted here, so that the count below sees only what the
        // touch added.
        std::vector<std::string> before;
        for (const char* key : kDidKeys)
            if (defaults->boolForKey(key))
                before.push_back(key);

        check(ScheduleCase(k));
        // A wrong bubble ends the whole table at that row, as the flag count would mean nothing
        // after it.
        ASSERT_EQ(bubbles->current(), k.shows);
        // Only the shown bubble wrote its flag: entries held back stay due.
        int newlySet = 0;
        // For the fifth run with didGlow set, didPreset alone is new and the count is 1. The
        // showedSomething flag is not among these keys and so never counts.
        for (const char* key : kDidKeys)
            newlySet += defaults->boolForKey(key) && std::find(before.begin(), before.end(), key) == before.end();
        const bool writesADidKey = k.shows && *k.shows != HintBubble::Rotate;
        EXPECT_EQ(newlySet, writesADidKey ? 1 : 0);
    }
}

// At five strokes on the fifth launch both Glow and Preset are due. Glow comes first, and Preset
// must keep its flag unset until a later touch at five strokes finds the screen free.
TEST_F(HintScheduleTest, AnEntryHeldBackByABubbleStaysDue)
{
    make(tabletHints());
    defaults->setInteger("numberOfLaunches", 5);
    touchEnd(5);
    ASSERT_EQ(bubbles->current(), HintBubble::Glow);
    EXPECT_FALSE(flag("didPreset"));
    // Another touch ends while the glow bubble is up: nothing new.
    touchEnd(5);
    EXPECT_EQ(bubbles->current(), HintBubble::Glow);
    // The pop-in is played to its end before the bubble is hidden, and the second after that lets
    // it leave; the next touch needs an empty screen.
    settle();
    bubbles->hideHint();
    advance(1);
    ASSERT_FALSE(bubbles->hasHint());
    // Six strokes: nothing is due at six on the fifth launch but design's.
    touchEnd(6);
    ASSERT_EQ(bubbles->current(), HintBubble::Design);
    settle();
    bubbles->hideHint();
    advance(1);
    // Back at five strokes (an undo): the presets' turn.
    touchEnd(5);
    // By now didGlow is set, so the same five strokes that brought Glow pass on to Preset.
    EXPECT_EQ(bubbles->current(), HintBubble::Preset);
}

// With didGlow and didPreset set beforehand, Instagram is all that is left at five strokes, so its
// absence after the dynamic pen bubble can only come from showedSomething.
TEST_F(HintScheduleTest, TheDynamicPenBubbleEndsThisLaunchsPromotions)
{
    make(tabletHints());
    defaults->setInteger("numberOfLaunches", 5);
    defaults->setBool("didGlow", true);
    defaults->setBool("didPreset", true);
    touchEnd(7);
    ASSERT_EQ(bubbles->current(), HintBubble::Dynamic);
    EXPECT_TRUE(flag("showedSomething"));
    settle();
    bubbles->hideHint();
    advance(1);
    touchEnd(5);
    EXPECT_FALSE(bubbles->hasHint());
    // Held back is not used up: the flag must still be unset, or the promotion could not come
    // later.
    EXPECT_FALSE(flag("didShowInstagramHint"));
    // The next launch clears "showedSomething": the promotion comes.
    defaults->setBool("showedSomething", false);
    // The launch count is still 5 and the strokes are the same, so the cleared flag alone makes
    // the difference.
    touchEnd(5);
    EXPECT_EQ(bubbles->current(), HintBubble::Instagram);
}

} // namespace
} // namespace rodozidi::test
