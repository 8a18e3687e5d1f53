/*
 * Sets up the lattice and the symmetry maps of a plane group, and spreads a point over the lattice
 * cells around the pattern. Each group's init first reaches setBasis, directly or through another
 * init, which stores the basis, recomputes the cell sets and empties the map list; the init then
 * appends its maps, the identity first. symRender reads only the basis, its determinant and the
 * texture cells, not the maps, so a basis must be set before it is called.
 */
#include "book/MiniPaintGroups.h"

#include <array>
#include <cmath>
#include <numbers>

namespace rodozidi {

namespace {

constexpr double kPi = std::numbers::pi;
const AffineTransform kIdentity {};
const AffineTransform kHalfTurn { -1, 0, 0, -1, 0, 0 };

AffineTransform rotation(int sixths) { return AffineTransform::makeRotation(sixths * kPi / 3); }

} // namespace

AffineTransform MiniPaintGroups::transFrom(Point a, Point b, Point c, Point a2, Point b2, Point c2)
{
    // Each matrix sends (1, 0), (0, 1) and (0, 0) to the points of its triple, so undoing m2 and
    // then applying m carries one triple onto the other. The points a2, b2, c2 must not lie on one
    // line, or m2 has no inverse.
    const AffineTransform m { a.x - c.x, a.y - c.y, b.x - c.x, b.y - c.y, c.x, c.y };
    const AffineTransform m2 { a2.x - c2.x, a2.y - c2.y, b2.x - c2.x, b2.y - c2.y, c2.x, c2.y };
    return m2.inverted().concat(m);
}

void MiniPaintGroups::setBasis(Point b1, Point b2)
{
    bas1 = b1;
    bas2 = b2;
    // Reads the basis just stored. Since the maps are cleared here too, setBasis has to come
    // before the first addTrafo of a group.
    calculateGridData();
    transformations.clear();
}

void MiniPaintGroups::initGroup()
{
    using Init = void (MiniPaintGroups::*)();
    // The position in this table is the group number: 0 is P1, 10 is P4M, 16 is P6M.
    static constexpr std::array<Init, kGroupCount> kInits {
        &MiniPaintGroups::personalInitP1, &MiniPaintGroups::personalInitP2, &MiniPaintGroups::personalInitPM,
        &MiniPaintGroups::personalInitPG, &MiniPaintGroups::personalInitCM, &MiniPaintGroups::personalInitPMG,
        &MiniPaintGroups::personalInitPMM, &MiniPaintGroups::personalInitPGG, &MiniPaintGroups::personalInitCMM,
        &MiniPaintGroups::personalInitP4, &MiniPaintGroups::personalInitP4M, &MiniPaintGroups::personalInitP4G,
        &MiniPaintGroups::personalInitP3, &MiniPaintGroups::personalInitP3M1, &MiniPaintGroups::personalInitP31M,
        &MiniPaintGroups::personalInitP6, &MiniPaintGroups::personalInitP6M,
    };
    if (group < 0 || group >= kGroupCount)
        return;
    (this->*kInits[static_cast<std::size_t>(group)])();
}

// The square groups share one lattice; the mirrors and glides come from
// point triples on it, the first triple always (0, 0), bas1, bas2.
namespace {
constexpr Point kO { 0, 0 };
constexpr Point kX { MiniPaintGroups::kSide, 0 };
constexpr Point kY { 0, MiniPaintGroups::kSide };
constexpr double kH = MiniPaintGroups::kSide / 2;
} // namespace

void MiniPaintGroups::personalInitP1()
{
    setBasis(kX, kY);
    addTrafo(kIdentity);
}

void MiniPaintGroups::personalInitP2()
{
    setBasis(kX, kY);
    addTrafo(kIdentity);
    addTrafo(kHalfTurn);
}

void MiniPaintGroups::personalInitPM()
{
    setBasis(kX, kY);
    addTrafo(kIdentity);
    // Only the second point differs: (-150, 0) goes to (150, 0), so the map is (x, y) to (-x, y).
    addTrafo(transFrom(kO, kX, kY, kO, { -kSide, 0 }, kY));
}

void MiniPaintGroups::personalInitPG()
{
    setBasis(kX, kY);
    addTrafo(kIdentity);
    // Mirror in x = 75, then down by half a cell.
    addTrafo(transFrom(kO, kX, kY, { kSide, kH }, { 0, kH }, { kSide, kSide + kH }));
}

void MiniPaintGroups::personalInitCM()
{
    setBasis(kX, kY);
    addTrafo(kIdentity);
    addTrafo(transFrom(kO, kX, kY, kO, kY, kX));
}

void MiniPaintGroups::personalInitPMG()
{
    setBasis(kX, kY);
    addTrafo(kIdentity);
    // The three maps send (x, y) to (150 - x, y - 75), a glide, to (150 - x, 75 - y), a half turn
    // about (75, 37.5), and to (x, -y), a mirror.
    addTrafo(transFrom(kO, kX, kY, { kSide, kH }, { 0, kH }, { kSide, kSide + kH }));
    addTrafo(transFrom(kO, kX, kY, { kSide, kH }, { 0, kH }, { kSide, -kH }));
    addTrafo(transFrom(kO, kX, kY, kO, kX, { 0, -kSide }));
}

void MiniPaintGroups::personalInitPMM()
{
    setBasis(kX, kY);
    addTrafo(kIdentity);
    addTrafo(transFrom(kO, kX, kY, kO, { -kSide, 0 }, kY));
    addTrafo(transFrom(kO, kX, kY, kO, kX, { 0, -kSide }));
    addTrafo(kHalfTurn);
}

void MiniPaintGroups::personalInitPGG()
{
    setBasis(kX, kY);
    addTrafo(kIdentity);
    addTrafo(kHalfTurn);
    // Two glides with axes off the origin: (75 - x, y - 75) and then (x - 75, 75 - y).
    addTrafo(transFrom(kO, kX, kY, { kH, kH }, { -kH, kH }, { kH, kSide + kH }));
    addTrafo(transFrom(kO, kX, kY, { kH, kH }, { kSide + kH, kH }, { kH, -kH }));
}

void MiniPaintGroups::personalInitCMM()
{
    setBasis(kX, kY);
    addTrafo(kIdentity);
    addTrafo(transFrom(kO, kX, kY, kO, kY, kX));
    // Sends (x, y) to (150 - y, 150 - x), the mirror in x + y = 150; the map after it is the half
    // turn about (75, 75).
    addTrafo(transFrom(kO, kX, kY, { kSide, kSide }, { kSide, 0 }, { 0, kSide }));
    addTrafo(transFrom(kO, kX, kY, { kSide, kSide }, { 0, kSide }, { kSide, 0 }));
}

void MiniPaintGroups::personalInitP4()
{
    setBasis(kX, kY);
    addTrafo(kIdentity);
    addTrafo(kHalfTurn);
    // The quarter turns are written out as whole numbers: (x, y) goes to (-y, x) here and to (y,
    // -x) next.
    addTrafo({ 0, 1, -1, 0, 0, 0 });
    addTrafo({ 0, -1, 1, 0, 0, 0 });
}

void MiniPaintGroups::personalInitP4M()
{
    // Has to come first, because it resets the map list; the four mirrors through the origin are
    // then added to its four turns.
    personalInitP4();
    addTrafo(transFrom(kO, kX, kY, kO, { -kSide, 0 }, kY));
    addTrafo(transFrom(kO, kX, kY, kO, kX, { 0, -kSide }));
    addTrafo(transFrom(kO, kX, kY, kO, kY, kX));
    addTrafo(transFrom(kO, kX, kY, kO, { 0, -kSide }, { -kSide, 0 }));
}

void MiniPaintGroups::personalInitP4G()
{
    personalInitP4();
    // The four maps give (x - 75, 75 - y), (75 - x, y - 75), (y - 75, x - 75) and (75 - y, 75 -
    // x).
    addTrafo(transFrom(kO, kX, kY, { kH, kH }, { kSide + kH, kH }, { kH, -kH }));
    addTrafo(transFrom(kO, kX, kY, { kH, kH }, { -kH, kH }, { kH, kSide + kH }));
    addTrafo(transFrom(kO, kX, kY, { kH, kH }, { kH, kSide + kH }, { kSide + kH, kH }));
    addTrafo(transFrom(kO, kX, kY, { kH, kH }, { kH, -kH }, { -kH, kH }));
}

void MiniPaintGroups::hexagonal(bool p3)
{
    // The second basis vector is about (-75, 129.9) at 120 degrees and (75, 129.9) at 60 degrees,
    // both of length 150.
    const double theta = p3 ? 2 * kPi / 3 : kPi / 3;
    setBasis(kX, { kSide * std::cos(theta), kSide * std::sin(theta) });
}

void MiniPaintGroups::personalInitP3()
{
    hexagonal(true);
    addTrafo(kIdentity);
    addTrafo(rotation(2));
    addTrafo(rotation(4));
}

void MiniPaintGroups::personalInitP3M1()
{
    hexagonal(false);
    addTrafo(kIdentity);
    addTrafo(rotation(2));
    addTrafo(rotation(4));
    // The mirror that exchanges the two basis vectors.
    const AffineTransform s = transFrom(kO, bas1, bas2, kO, bas2, bas1);
    addTrafo(s);
    // The left operand of concat acts first, so this mirrors and then turns by 120 degrees.
    addTrafo(s.concat(rotation(2)));
    addTrafo(s.concat(rotation(4)));
}

void MiniPaintGroups::personalInitP31M()
{
    hexagonal(false);
    addTrafo(kIdentity);
    addTrafo(rotation(2));
    addTrafo(rotation(4));
    const double r = 25 * std::sqrt(3.0);
    // With r about 43.3, (75, r) is the centre of the triangle 0, bas1, bas2 and goes to the
    // origin. The whole map is (x - 75, r - y), a glide along x. Below, the turns act before it.
    const AffineTransform t = transFrom(kO, bas1, bas2, { 75, r }, { 225, r }, { 150, -2 * r });
    addTrafo(t);
    addTrafo(rotation(2).concat(t));
    addTrafo(rotation(4).concat(t));
}

void MiniPaintGroups::personalInitP6()
{
    hexagonal(false);
    // The half turn uses the exact constant, so no rounding from the sine of pi enters it.
    for (int k = 0; k < 6; ++k)
        addTrafo(k == 0 ? kIdentity : k == 3 ? kHalfTurn : rotation(k));
}

void MiniPaintGroups::personalInitP6M()
{
    personalInitP6();
    // Mirrors in the 30 degree line between the basis vectors. Followed by each of the five other
    // turns, it brings the list to twelve maps.
    const AffineTransform s = transFrom(kO, bas1, bas2, kO, bas2, bas1);
    addTrafo(s);
    for (int k = 1; k < 6; ++k)
        addTrafo(s.concat(k == 3 ? kHalfTurn : rotation(k)));
}

void MiniPaintGroups::calculateGridData()
{
    const float w = static_cast<float>(frameSize.width);
    const float h = static_cast<float>(frameSize.height);
    shiftpoints.clear();
    shiftpoints2.clear();
    // The determinant is signed and must not be zero, since symRender divides by it: 22500 for the
    // square lattice, about 19486 for the hexagonal one.
    gitterdet = static_cast<float>(bas1.x * bas2.y - bas1.y * bas2.x);
    const float b1x = float(bas1.x), b1y = float(bas1.y), b2x = float(bas2.x), b2y = float(bas2.y);
    const float ga = float(globalTrafo.a), gb = float(globalTrafo.b), gc = float(globalTrafo.c);
    const float gd = float(globalTrafo.d), gtx = float(globalTrafo.tx), gty = float(globalTrafo.ty);
    for (int i = -30; i < 30; ++i)
        for (int j = -30; j < 30; ++j) {
            const float px = float(i) * b1x + float(j) * b2x;
            const float py = float(i) * b1y + float(j) * b2y;
            // A cell is judged by its centre after the view transform, but stored as its
            // untransformed corner in pattern space.
            const float cx = px + (b1x + b2x) / 2;
            const float cy = py + (b1y + b2y) / 2;
            const float x = ga * cx + gc * cy + gtx;
            const float y = gb * cx + gd * cy + gty;
            if (x > -200 && x < w + 200 && y > -200 && y < h + 200)
                shiftpoints.push_back({ px, py });
        }
    // The same test without the view transform, as the texture lies in pattern space. No corner is
    // more than 130 units from its cell's centre, so the margin of 200 keeps each cell that
    // touches the texture. With the square lattice and a side of 256, k and l run from -1 to 2,
    // which gives 16 cells.
    for (int k = -10; k < 10; ++k)
        for (int l = -10; l < 10; ++l) {
            const Point p { k * bas1.x + l * bas2.x, k * bas1.y + l * bas2.y };
            const Point c { p.x + (bas1.x + bas2.x) / 2, p.y + (bas1.y + bas2.y) / 2 };
            if (c.x > -200 && c.x < backsize + 200 && c.y > -200 && c.y < backsize + 200)
                shiftpoints2.push_back(p);
        }
}

void MiniPaintGroups::symRender(float px, float py, std::vector<PatternPoint>& buffer) const
{
    const float b1x = float(bas1.x), b1y = float(bas1.y), b2x = float(bas2.x), b2y = float(bas2.y);
    // Solves for the lattice coordinates and drops their whole parts, also for negative values. On
    // the square lattice (-30, 200) gives u = -0.2 and v = 1.33, which become 0.8 and 0.33, so the
    // folded point is (120, 50).
    float u = (b2y * px - b2x * py) / gitterdet;
    float v = (b1x * py - b1y * px) / gitterdet;
    u -= std::floor(u);
    v -= std::floor(v);
    const float fx = u * b1x + v * b2x;
    const float fy = u * b1y + v * b2y;
    for (const Point& s : shiftpoints2)
        buffer.push_back({ fx + float(s.x), fy + float(s.y) });
}

} // namespace rodozidi
