// Colours of the platform layer with our own RGB <-> HSB conversion
// (greys have hue 0, components are never clamped on the way in).
#pragma once

namespace rodozidi {

struct Color {
    float r { 0 }, g { 0 }, b { 0 }, a { 1 };

    constexpr Color() = default;
    constexpr Color(float pr, float pg, float pb, float pa = 1) : r(pr), g(pg), b(pb), a(pa) {}
    constexpr bool operator==(const Color&) const = default;

    static constexpr Color grey(float white, float alpha = 1) { return { white, white, white, alpha }; }
    static Color fromHSB(float hue, float saturation, float brightness, float alpha = 1);

    static constexpr Color black() { return { 0, 0, 0, 1 }; }
    static constexpr Color white() { return { 1, 1, 1, 1 }; }
    static constexpr Color clear() { return { 0, 0, 0, 0 }; }
};

struct HSB {
    float h { 0 }, s { 0 }, b { 0 }, a { 1 };
};

// Double-precision forms, for colour arithmetic that must not lose bits.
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

// Float forms; computed in double precision and rounded once.
// Hue in [0,1); a grey has hue 0 and saturation 0.
HSB toHSB(const Color& c);
// Hue is taken modulo 1; saturation and brightness are used as given.
Color fromHSB(const HSB& hsb);

} // namespace rodozidi
