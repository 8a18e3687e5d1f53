// Which hint is due when a touch on the drawing ends: the tablet's and the
// phone's tables of launch counts, exact stroke counts and flags. Every entry
// is tried in table order; the first that holds shows its bubble and the
// later ones find a bubble up and stay due.
#pragma once

#include "help/HintBubbleTable.h"

#include <array>

namespace rodozidi {

class HintBubbles;

enum class HintCondition { None, ProActive, GeometryShownAndProActive, Zrq, Zorbit };

struct HintScheduleEntry {
    HintBubble bubble;
    int launchesAtLeast;
    int strokes;
    // BOOL user defaults that must read NO (null: none).
    std::array<const char*, 2> flagsNo;
    HintCondition condition;
};

inline constexpr std::array<HintScheduleEntry, 11> kTabletHintSchedule { {
    { HintBubble::Pinch, 1, 3, { "didPinch", nullptr }, HintCondition::None },
    { HintBubble::Glow, 1, 5, { "didGlow", nullptr }, HintCondition::None },
    { HintBubble::Dynamic, 1, 7, { "didShowDynamicHint", nullptr }, HintCondition::None },
    { HintBubble::Vers2Tip, 2, 4, { "didShowVers2TipHint", nullptr }, HintCondition::None },
    { HintBubble::Design, 4, 6, { "didDesign", nullptr }, HintCondition::None },
    { HintBubble::Preset, 3, 5, { "didPreset", nullptr }, HintCondition::None },
    { HintBubble::Geometry, 4, 8, { "didGeometry", nullptr }, HintCondition::ProActive },
    { HintBubble::GeometryLong, 5, 7, { "didGeometryLong", nullptr }, HintCondition::GeometryShownAndProActive },
    { HintBubble::ZRQ, 11, 4, { "didShowZRQHint", "showedSomething" }, HintCondition::Zrq },
    { HintBubble::Zorbit, 6, 4, { "didShowZorbitHint", "showedSomething" }, HintCondition::Zorbit },
    { HintBubble::Instagram, 5, 5, { "didShowInstagramHint", "showedSomething" }, HintCondition::None },
} };

// The phone's promotion bubbles test their own day switches.
inline constexpr std::array<HintScheduleEntry, 4> kPhoneHintSchedule { {
    { HintBubble::ZRQPhone, 11, 5, { "didShowZRQHint", "showedSomething" }, HintCondition::None },
    { HintBubble::InstagramPhone, 6, 5, { "didShowInstagramHint", "showedSomething" }, HintCondition::None },
    { HintBubble::ZorbitPhone, 5, 4, { "didShowZorbitHint", "showedSomething" }, HintCondition::None },
    { HintBubble::Vers2Phone, 2, 4, { "didShowVers2Hint", "showedSomething" }, HintCondition::None },
} };

// The launch counter the schedule reads.
inline constexpr const char* kLaunchCountKey = "numberOfLaunches";

class HintSchedule {
public:
    struct State {
        bool iPad { true };
        int strokes { 0 };
        bool proActive { false };
        bool zrq { false };
        bool zorbit { false };
    };
    // The tablet's table on tablets, the phone's otherwise.
    static void checkForHints(const State& state, HintBubbles& bubbles);
    static void checkForHintsiPhone(const State& state, HintBubbles& bubbles);
};

} // namespace rodozidi
