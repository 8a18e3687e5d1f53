// Hue rotation of one colour-symmetry copy, in double precision.
// Pure functions: the renderer calls them for every colour class of every
// stamp, on the main thread and on the redraw queue alike.
#pragma once

#include "platform/Color.h"

namespace rodozidi {

struct RGBA {
    double r { 0 }, g { 0 }, b { 0 }, a { 1 };

    constexpr RGBA() = default;
    constexpr RGBA(double pr, double pg, double pb, double pa = 1) : r(pr), g(pg), b(pb), a(pa) {}
    constexpr explicit RGBA(const Color& c) : r(c.r), g(c.g), b(c.b), a(c.a) {}
    constexpr bool operator==(const RGBA&) const = default;

    Color toColor() const
    {
        return { static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), static_cast<float>(a) };
    }
};

struct HSBA {
    double h { 0 }, s { 0 }, b { 0 }, a { 1 };
};

// Hexcone HSB: b the largest component, s = (largest - smallest) / largest,
// h in [0, 1); greys have hue 0 and saturation 0. Nothing is clamped.
HSBA toHSBA(const RGBA& c);
// A hue of 1.0 (what a sum just below 0 wraps to) is red, like 0.
RGBA fromHSBA(const HSBA& hsb);

// Rotates the hue by shift turns; saturation, brightness and alpha kept.
RGBA shiftRGBColor(const RGBA& color, double shift);

// Rotates the hue by shift + hue turns and scales saturation by sat and
// brightness by black. Scaled saturation and brightness are limited to
// [0, 1] so the result is always a valid colour (dynamic factors can
// exceed 1). The result keeps the input's alpha; alpha is not used.
RGBA shiftRGBColor(const RGBA& color, double shift, double sat, double black, double hue, double alpha);

} // namespace rodozidi
