/*
 * Converts colours between RGB and HSB by cutting the hue circle into six sectors of 1/6 each,
 * with alpha passed through.
 */
#include "platform/Color.h"

#include <algorithm>
#include <cmath>

namespace rodozidi {

HSB toHSB(const Color& c)
{
    const float mx = std::max({ c.r, c.g, c.b });
    const float mn = std::min({ c.r, c.g, c.b });
    const float delta = mx - mn;
    HSB out;
    out.b = mx;
    out.a = c.a;
    out.s = mx > 0 ? delta / mx : 0;
    // A grey has no spread to divide by, so hue keeps its default of 0.
    if (delta <= 0)
        return out;
    float h;
    if (mx == c.r)
        h = (c.g - c.b) / delta;
    else if (mx == c.g)
        h = 2 + (c.b - c.r) / delta;
    else
        h = 4 + (c.r - c.g) / delta;
    h /= 6;
    // Reds leaning to blue come out negative: (1, 0, 0.5) gives -0.083, wrapped to 0.917.
    if (h < 0)
        h += 1;
    // Adding 1 to a tiny negative hue can round to exactly 1.
    if (h >= 1)
        h -= 1;
    out.h = h;
    return out;
}

Color fromHSB(const HSB& hsb)
{
    float h = hsb.h - std::floor(hsb.h);
    if (h >= 1)
        h = 0;
    const float s = hsb.s, v = hsb.b;
    const float h6 = h * 6;
    const int sector = std::min(5, static_cast<int>(h6));
    const float f = h6 - static_cast<float>(sector);
    // For hue 0.75 with s = v = 1, sector is 4 and f is 0.5, giving (0.5, 0, 1).
    const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (sector) {
    case 0: return { v, t, p, hsb.a };
    case 1: return { q, v, p, hsb.a };
    case 2: return { p, v, t, hsb.a };
    case 3: return { p, q, v, hsb.a };
    case 4: return { t, p, v, hsb.a };
    default: return { v, p, q, hsb.a };
    }
}

Color Color::fromHSB(float hue, float saturation, float brightness, float alpha)
{
    return rodozidi::fromHSB(HSB { hue, saturation, brightness, alpha });
}

} // namespace rodozidi
