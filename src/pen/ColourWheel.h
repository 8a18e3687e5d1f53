// The colour menu's wheel: where hues sit, how a dragged slot pushes the
// others along, how far the dynamic hue can move the colour, and which spread
// factor puts a colour-class dot under the finger. Shared by the menu's
// drawing and its touches.
#pragma once

#include "pen/PenPalette.h"
#include "platform/core/Geometry.h"

#include <array>
#include <vector>

namespace rodozidi {

inline constexpr int kWheelSlots = 10; // palette slots 0..9, the chromatic ones
inline constexpr double kWheelGap = 0.03; // least distance of neighbouring slots, in turns

struct WheelGeometry {
    double cx, cy;
    double ringRadius, ringDot;
    double innerRadius;
    double slotRadius, slotDot;
    double classRadius, classDot;

    static const WheelGeometry& tablet();
    static const WheelGeometry& phone();

    // The point at `angle` (radians, counter-clockwise, y down) and `radius`.
    Point at(double angle, double radius) const;
    // The hue of a page point, in (−1/2, 1/2].
    double hueAt(Point p) const;
};

// A hue in [0, 1).
double wrapHue(double h);

// The wheel hues after slot `anchor` was moved: order around the wheel
// kept, neighbours at least kWheelGap apart, every result in [0, 1). The
// tablet's wheel has ten slots; a short phone bar shows fewer.
std::vector<double> adjustCols(std::vector<double> hues, int anchor);
// The same for a drag that took the anchor from hue `from` to its hue in
// `hues` in one move. One pass keeps the order only for moves shorter than
// the slots it may jump (a fast finger skips past several), so a long move
// is taken the short way round in steps of at most the gap, as a slow finger
// would make it: the anchor pushes the slots it passes instead of jumping them.
std::vector<double> adjustColsAlong(std::vector<double> hues, int anchor, double from);

// The lengths in radians of the hue-range arcs counter-clockwise (left) and
// clockwise (right) of the selected slot, from the dynamic hue's input,
// direction and sensitivity.
struct HueRange {
    float left { 0 }, right { 0 };
    constexpr bool operator==(const HueRange&) const = default;
};
HueRange hueRangeArcs(int input, int incDec, float sensitivity);

// The spread factor of class j of n that puts its dot at hue `touchHue`,
// measured from the selected slot's hue `slotHue` (in (−1/2, 1/2]).
double classFactorForDrag(double touchHue, double slotHue, int classCount, int colorClass);

// Default colours of the ten wheel slots.
const std::array<PaletteEntry, kWheelSlots>& wheelResetColours();

} // namespace rodozidi
