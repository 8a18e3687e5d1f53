/*
 * Converts between RGB and HSB in double precision; the float forms widen their input, use the
 * same arithmetic and round the result once. Saturation and brightness outside 0 to 1 pass through
 * unclamped, while hue is wrapped into one turn.
 */
#include "platform/core/Color.h"

#include <algorithm>
#include <cmath>

namespace rodozidi {

HSBA toHSBA(const RGBA& c)
{
    const double mx = std::max({ c.r, c.g, c.b });
    const double mn = std::min({ c.r, c.g, c.b });
    const double delta = mx - mn;
    HSBA out;
    out.b = mx;
    out.a = c.a;
    out.s = mx > 0 ? delta / mx : 0;
    // Greys leave with hue 0 before the divisions by delta; the negated test also catches a NaN.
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
    // (1, 0, 0.5) gives -0.5 / 6, about -0.083, which wraps to 0.917.
    if (h < 0)
        h += 1;
    // A tiny negative hue plus 1 can round to exactly 1.
    if (h >= 1)
        h -= 1;
    out.h = h;
    return out;
}

RGBA fromHSBA(const HSBA& hsb)
{
    double h = hsb.h - std::floor(hsb.h);
    if (!(h < 1) || !(h >= 0))
        h = 0; // 1.0 after wrapping a tiny negative, or not a number
    const double s = hsb.s, v = hsb.b;
    const double h6 = h * 6;
    const int sector = std::min(5, static_cast<int>(h6));
    const double f = h6 - sector;
    // p is the smallest component, q falls and t rises across the sector. Hue 0.5 with s = v = 1
    // gives sector 3, f = 0, p = 0, q = 1: cyan (0, 1, 1).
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

HSB toHSB(const Color& c)
{
    const HSBA d = toHSBA(RGBA(c));
    return { static_cast<float>(d.h), static_cast<float>(d.s), static_cast<float>(d.b), c.a };
}

Color fromHSB(const HSB& hsb)
{
    return fromHSBA(HSBA { hsb.h, hsb.s, hsb.b, hsb.a }).toColor();
}

Color Color::fromHSB(float hue, float saturation, float brightness, float alpha)
{
    return rodozidi::fromHSB(HSB { hue, saturation, brightness, alpha });
}

} // namespace rodozidi
