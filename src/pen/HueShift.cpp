/*
 * Recolours by converting to HSB, changing the parts and converting back, with the hue wrapped to
 * one turn.
 */
#include "pen/HueShift.h"

#include <algorithm>
#include <cmath>

namespace rodozidi {

namespace {

double wrapTurns(double x)
{
    // Rounding down also brings negative hues into range: -0.25 becomes 0.75, and 1.25 becomes
    // 0.25.
    return x - std::floor(x);
}

double limitUnit(double v)
{
    if (!(v > 0))
        return 0; // NaN included
    return v < 1 ? v : 1;
}

} // namespace

RGBA shiftRGBColor(const RGBA& color, double shift)
{
    HSBA hsb = toHSBA(color);
    hsb.h = wrapTurns(hsb.h + shift);
    return fromHSBA(hsb);
}

RGBA shiftRGBColor(const RGBA& color, double shift, double sat, double black, double hue, double /*alpha*/)
{
    HSBA hsb = toHSBA(color);
    hsb.h = wrapTurns((hsb.h + shift) + hue);
    hsb.s = limitUnit(hsb.s * sat);
    hsb.b = limitUnit(hsb.b * black);
    return fromHSBA(hsb);
}

} // namespace rodozidi
