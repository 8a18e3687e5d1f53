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

// Hue in [0,1); a grey has hue 0 and saturation 0.
HSB toHSB(const Color& c);
// Hue is taken modulo 1; saturation and brightness are used as given.
Color fromHSB(const HSB& hsb);

} // namespace rodozidi
