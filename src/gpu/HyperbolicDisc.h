// The disc pass's geometry, shared by both engines and by the mask
// generator: a disc point is folded into the fundamental triangle of its
// tiling's triangle group and mapped onto the matching triangle of the plane
// pattern (see the shader library header for the rule).
#pragma once

#include <array>
#include <string>
#include <vector>

namespace rodozidi::hyp {

// A tiling's triangle: rotation orders p at the disc centre O, q at Q on the
// positive x axis, r at R = |R| (cos pi/p, sin pi/p); side QR on the circle
// (mx, my), radius^2 rho2, orthogonal to the unit circle.
struct Triangle {
    int p { 4 }, q { 4 }, r { 2 };
    float qx { 0 };
    float rx { 0 }, ry { 0 };
    float mx { 0 }, my { 0 }, rho2 { 0 };

    static Triangle make(int p, int q, int r);
    bool valid() const { return p >= 2 && q >= 2 && r >= 2 && rho2 > 0; }
};

// The folded point (in F) and the parity of the reflections used.
struct Fold {
    float x { 0 }, y { 0 };
    bool odd { false };
};
constexpr int kMaxFoldSteps = 48;
Fold fold(const Triangle& t, float x, float y);

// Texture coordinate of the composite (before the wrap) for a disc point of
// the tiling, family 1 p4, 2 p6, 3 p3.
struct PatternPoint {
    float u { 0 }, v { 0 };
    bool odd { false };
};
PatternPoint patternPoint(const Triangle& t, int family, float x, float y);

// The Euclidean triangle O', Q', R' of a family in composite coordinates.
std::array<float, 6> euclideanTriangle(int family);

// w = M^-1(z) for the disc map (a + ib, c + id).
void inverseMap(float a, float b, float c, float d, float zx, float zy, float& wx, float& wy);

// The composite coordinate wrap of the shader library.
void wrapCoordinate(bool hexagonal, float& u, float& v);

struct MaskInfo {
    const char* name;
    int family;
    int p, q, r;
};
// The twelve tilings' masks.
const std::vector<MaskInfo>& masks();
const MaskInfo* maskNamed(const std::string& name);

constexpr int kMaskSide = 512;
// The mask image of a tiling: kMaskSide^2 RGBA bytes, top row first.
std::vector<unsigned char> maskImage(const MaskInfo& info);

} // namespace rodozidi::hyp
