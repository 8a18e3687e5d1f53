/*
 * Picks one table by device kind and tests its entries against the launch counter, the user
 * defaults and the caller's state, passing the bubble of each entry that holds to HintBubbles.
 */
#include "help/HintSchedule.h"

#include "help/HintBubbles.h"
#include "platform/UserDefaults.h"

namespace rodozidi {

namespace {

bool holds(const HintScheduleEntry& entry, long long launches, const HintSchedule::State& state)
{
    UserDefaults& defaults = UserDefaults::standard();
    // Launches are a lower bound, strokes an exact match: the tablet's Pinch entry holds at 3
    // strokes from launch 1 on, but not at 4.
    if (launches < entry.launchesAtLeast || state.strokes != entry.strokes)
        return false;
    for (const char* flag : entry.flagsNo)
        if (flag && defaults.boolForKey(flag))
            return false;
    switch (entry.condition) {
    case HintCondition::None: return true;
    case HintCondition::ProActive: return state.proActive;
    case HintCondition::GeometryShownAndProActive: return defaults.boolForKey("didGeometry") && state.proActive;
    case HintCondition::Zrq: return state.zrq;
    case HintCondition::Zorbit: return state.zorbit;
    }
    return false;
}

template<std::size_t N>
void run(const std::array<HintScheduleEntry, N>& table, const HintSchedule::State& state, HintBubbles& bubbles)
{
    const long long launches = UserDefaults::standard().integerForKey(kLaunchCountKey);
    // Flags are read afresh for each entry. With 11 launches and 5 strokes on a phone, ZRQPhone is
    // tried before InstagramPhone.
    for (const HintScheduleEntry& entry : table)
        if (holds(entry, launches, state))
            bubbles.show(entry.bubble);
}

} // namespace

void HintSchedule::checkForHints(const State& state, HintBubbles& bubbles)
{
    if (!state.iPad) {
        checkForHintsiPhone(state, bubbles);
        return;
    }
    run(kTabletHintSchedule, state, bubbles);
}

void HintSchedule::checkForHintsiPhone(const State& state, HintBubbles& bubbles)
{
    run(kPhoneHintSchedule, state, bubbles);
}

} // namespace rodozidi
