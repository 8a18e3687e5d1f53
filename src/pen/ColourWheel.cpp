/*
 * Works out hue positions on the wheel: page points to hues and back, slot spacing after a move,
 * dynamic-hue arcs and class spread factors. Hues are counted in turns and angles in radians.
 * adjustColsAlong splits a long drag into short steps and runs adjustCols after each, so the slots
 * are pushed in order.
 */
#include "pen/ColourWheel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rodozidi {

const WheelGeometry& WheelGeometry::tablet()
{
    static const WheelGeometry g { 225, 175, 120, 20, 60, 135, 22, 105, 17 };
    return g;
}

const WheelGeometry& WheelGeometry::phone()
{
    static const WheelGeometry g { 185, 165, 110, 18, 55, 125, 22, 90, 17 };
    return g;
}

Point WheelGeometry::at(double angle, double radius) const
{
    return { cx + radius * std::cos(angle), cy - radius * std::sin(angle) };
}

double WheelGeometry::hueAt(Point p) const
{
    // The y difference is negated because page y grows downwards: a point straight above the
    // centre gives 0.25.
    return std::atan2(-(p.y - cy), p.x - cx) / (2 * std::numbers::pi);
}

double wrapHue(double h)
{
    const double w = h - std::floor(h);
    // A tiny negative h can round to exactly 1.0 after the subtraction, which would break the
    // half-open range.
    return w >= 1.0 ? 0.0 : w;
}

std::vector<double> adjustCols(std::vector<double> h, int anchor)
{
    const int N = static_cast<int>(h.size());
    constexpr double g = kWheelGap;
    if (anchor < 0 || anchor >= N)
        return h;
    // Hues must arrive in [0, 1): one added turn then puts every slot at or ahead of the anchor.
    double r = h[static_cast<std::size_t>(anchor)];
    for (double& v : h)
        if (v < r)
            v += 1;
    // Up the slot numbers each slot keeps at least g ahead of the one before.
    for (int k = 1; k < N; ++k) {
        double& v = h[static_cast<std::size_t>((anchor + k) % N)];
        // The second test catches a slot the anchor has just passed: anchor 0.50 and next slot
        // 0.48, unwrapped to 1.48, lie 0.02 apart, under 4 × 0.03, so the slot goes to 0.53
        // instead of staying behind.
        if (v - g < r || r - (v - 1) < 4 * g)
            v = r + g;
        r = v;
    }
    for (double& v : h)
        v -= std::floor(v);
    r = h[static_cast<std::size_t>(anchor)];
    for (double& v : h)
        if (v > r)
            v -= 1;
    // Down the slot numbers the same, backwards.
    for (int k = 1; k < N; ++k) {
        double& v = h[static_cast<std::size_t>(((anchor - k) % N + N) % N)];
        if (v + g > r || v + 1 - r < 4 * g)
            v = r - g;
        r = v;
    }
    for (double& v : h)
        v = wrapHue(v);
    return h;
}

std::vector<double> adjustColsAlong(std::vector<double> h, int anchor, double from)
{
    if (anchor < 0 || anchor >= static_cast<int>(h.size()))
        return h;
    const std::size_t a = static_cast<std::size_t>(anchor);
    const double to = h[a];
    // The signed short way from `from` to `to`, in (−1/2, 1/2].
    double move = wrapHue(to - from);
    if (move > 0.5)
        move -= 1;
    // A move of 0.10 takes 4 steps of 0.025; a zero move still gets one pass.
    const int steps = std::max(1, static_cast<int>(std::ceil(std::fabs(move) / kWheelGap)));
    for (int s = 1; s <= steps; ++s) {
        h[a] = s == steps ? to : wrapHue(from + move * s / steps);
        h = adjustCols(std::move(h), anchor);
    }
    return h;
}

HueRange hueRangeArcs(int input, int incDec, float sensitivity)
{
    const float x = sensitivity;
    const float k = static_cast<float>(incDec);
    switch (input) {
    case 1: // time
    case 4: // stroke length
        // Just one side opens: sensitivity 0.5 gives arcs 2 and 0 for incDec 1, and 0 and 2 for
        // −1.
        return { 2 * x * (k + 1), -2 * x * (k - 1) };
    case 2: // pressure
    case 3: // tilt
    case 5: // manual
        return { 2 * x, 2 * x };
    default:
        return {};
    }
}

double classFactorForDrag(double touchHue, double slotHue, int classCount, int colorClass)
{
    if (colorClass <= 0 || classCount <= 0)
        return 0;
    // Both hues are brought to a forward distance from the slot, then colorClassHueShift is
    // inverted: touch −0.1 becomes 0.9, and with slot 0.3, class 2 of 4 the factor is 0.6 × 4 / 2
    // = 1.2.
    double t = touchHue;
    if (t < 0)
        t += 1;
    if (t < slotHue)
        t += 1;
    return (t - slotHue) * classCount / colorClass;
}

const std::array<PaletteEntry, kWheelSlots>& wheelResetColours()
{
    static const std::array<PaletteEntry, kWheelSlots> colours = [] {
        std::array<PaletteEntry, kWheelSlots> c {};
        for (int i = 0; i < kWheelSlots; ++i)
            c[static_cast<std::size_t>(i)] = penPaletteStart()[static_cast<std::size_t>(i)];
        return c;
    }();
    return colours;
}

} // namespace rodozidi
