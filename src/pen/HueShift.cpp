#include "pen/HueShift.h"

#include <algorithm>
#include <cmath>

namespace rodozidi {

namespace {

double wrapTurns(double x)
{
    return x - std::floor(x);
}

double limitUnit(double v)
{
    if (!(v > 0))
        return 0; // NaN included
    return v < 1 ? v : 1;
}

} // namespace

HSBA toHSBA(const RGBA& c)
{
    const double mx = std::max({ c.r, c.g, c.b });
    const double mn = std::min({ c.r, c.g, c.b });
    const double delta = mx - mn;
    HSBA out;
    out.b = mx;
    out.a = c.a;
    out.s = mx > 0 ? delta / mx : 0;
    if (!(delta > 0))
        return out;
    double h;
    if (mx == c.r)
        h = (c.g - c.b) / delta;
    else if (mx == c.g)
        h = 2 + (c.b - c.r) / delta;
    else
        h = 4 + (c.r - c.g) / delta;
    h /= 6;
    if (h < 0)
        h += 1;
    if (h >= 1)
        h -= 1;
    out.h = h;
    return out;
}

RGBA fromHSBA(const HSBA& hsb)
{
    double h = wrapTurns(hsb.h);
    if (!(h < 1) || !(h >= 0))
        h = 0; // 1.0 after wrapping a tiny negative, or not a number
    const double s = hsb.s, v = hsb.b;
    const double h6 = h * 6;
    const int sector = std::min(5, static_cast<int>(h6));
    const double f = h6 - sector;
    const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (sector) {
    case 0: return { v, t, p, hsb.a };
    case 1: return { q, v, p, hsb.a };
    case 2: return { p, v, t, hsb.a };
    case 3: return { p, q, v, hsb.a };
    case 4: return { t, p, v, hsb.a };
    default: return { v, p, q, hsb.a };
    }
}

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
