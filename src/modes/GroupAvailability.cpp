/*
 * Works out which group buttons and whether the rosette switch can be touched, without keeping any
 * state between calls. Each lattice lock is a bit mask over screen positions, and
 * groupAvailability combines that mask with the hyperbolic rule for each position, then turns the
 * result into enabled flags and alphas. Positions and group numbers differ, so callers holding a
 * group number go through positionOfGroup first.
 */
#include "modes/GroupAvailability.h"

#include <cstddef>
#include <initializer_list>

namespace rodozidi {

namespace {

constexpr const char* kTitles[kGroupButtonCount] = { "P1",  "P2",  "Pm",  "Pg",  "Cm",   "Cmm",  "Pmm", "Pmg", "Pgg",
                                                     "P4",  "P4m", "P4g", "P3",  "P3m1", "P31m", "P6",  "P6m" };

// Per lock 1 to 5, the positions it keeps as bits (bit 17 the rosette switch).
constexpr unsigned bits(std::initializer_list<int> positions)
{
    unsigned b = 0;
    for (int p : positions)
        b |= 1u << p;
    return b;
}
// The rosette switch takes the position just after the last group button, 17.
constexpr unsigned kRosette = kGroupButtonCount;
// Indexed by the lock. Only rows 0 and 1 keep the rosette switch.
constexpr unsigned kLockKeeps[6] = {
    0x3FFFFu,                                                             // no lock
    bits({ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, kRosette }),             // square
    bits({ 0, 1, 4, 5, 12, 13, 14, 15, 16 }),                             // triangle
    bits({ 0, 1, 2, 3, 6, 7, 8 }),                                        // squeezable primitive
    bits({ 0, 1 }),                                                       // shearable
    bits({ 0, 1, 4, 5 }),                                                 // squeezable centred
};

ButtonLook look(bool usable, bool hidden)
{
    // Hiding changes the alpha only; the enabled flag still follows usable.
    return { usable, hidden ? 0.0 : usable ? 1.0 : 0.5 };
}

} // namespace

const char* groupButtonTitle(int position)
{
    return position >= 0 && position < kGroupButtonCount ? kTitles[position] : "";
}

int positionOfGroup(int group)
{
    // The rosette has no button of its own and borrows position 11.
    if (group == 20)
        group = 11;
    for (int p = 0; p < kGroupButtonCount; ++p)
        if (kGroupAtPosition[std::size_t(p)] == group)
            return p;
    return -1;
}

bool designLockKeeps(long designGrid, int position)
{
    // An unknown lock or position counts as kept. The test also bounds the table index and the
    // shift below; position 17 is allowed for the rosette switch.
    if (designGrid < 0 || designGrid > 5 || position < 0 || position > kGroupButtonCount)
        return true;
    // Lock 5 has the mask 51 (bits 0, 1, 4, 5): position 4 gives 51 >> 4 = 3, odd, so kept;
    // position 3 gives 6, even, so not.
    return (kLockKeeps[designGrid] >> position) & 1u;
}

bool hyperbolicKeeps(int position) { return position >= 9 && position < kGroupButtonCount; }

GroupAvailability groupAvailability(long designGrid, bool hyperbolic, bool rosette, bool phone)
{
    GroupAvailability a;
    for (int p = 0; p < kGroupButtonCount; ++p) {
        // Both filters must agree: lock 2 with hyperbolic mode leaves positions 12 to 16, lock 3
        // leaves none.
        const bool usable = designLockKeeps(designGrid, p) && (!hyperbolic || hyperbolicKeeps(p));
        a.groups[std::size_t(p)] = look(usable, rosette);
    }
    // Not hidden in rosette mode, unlike the group buttons.
    a.rosetteSwitch = look(designLockKeeps(designGrid, kGroupButtonCount) && !hyperbolic, false);
    a.penPanelShown = !(phone && hyperbolic);
    return a;
}

} // namespace rodozidi
