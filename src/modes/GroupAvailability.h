// The 17 group buttons in their screen order (GroupSwitchArray), and which of
// them, with the rosette switch, the user may touch: one function of the
// design lattice lock, hyperbolic mode, rosette mode and the device, so the
// buttons never depend on the order in which the filters ran.
#pragma once

#include <array>

namespace rodozidi {

inline constexpr int kGroupButtonCount = 17;

// GroupNumber of the button at each position: positions 5 to 8 hold Cmm, Pmm,
// Pmg and Pgg, whose numbers are 8, 6, 5 and 7.
inline constexpr std::array<int, kGroupButtonCount> kGroupAtPosition { 0, 1, 2, 3, 4, 8, 6, 5, 7, 9,
                                                                       10, 11, 12, 13, 14, 15, 16 };
// The button's title ("P1", "Cmm", ...).
const char* groupButtonTitle(int position);
// The position of a GroupNumber's button; the rosette (20) shows P4g's; -1 for others.
int positionOfGroup(int group);

struct ButtonLook {
    bool enabled { true };
    double alpha { 1.0 };
    bool operator==(const ButtonLook&) const = default;
};

struct GroupAvailability {
    std::array<ButtonLook, kGroupButtonCount> groups;
    ButtonLook rosetteSwitch;
    // The phone's pen-state panel gives its place to the disc's controls.
    bool penPanelShown { true };
};

// Whether a design lattice lock (DesignGridKind 0 to 5) keeps a button
// usable; position kGroupButtonCount is the rosette switch.
bool designLockKeeps(long designGrid, int position);
// Whether hyperbolic mode keeps it: the groups with 3-, 4- or 6-fold centres.
bool hyperbolicKeeps(int position);

// Usable: every active filter keeps it. Usable buttons are shown at 1.0,
// the others dimmed to 0.5; in rosette mode the group buttons give way to
// the rosette panel (alpha 0).
GroupAvailability groupAvailability(long designGrid, bool hyperbolic, bool rosette, bool phone);

} // namespace rodozidi
