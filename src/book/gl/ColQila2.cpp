/*
 * Turns a copy of a repeated picture about a symmetry centre near the tap, then fades it out.
 * rotateAction asks searchCentre for the centre and its order; on a hit startRotAnimation resets
 * the counters and starts a timer that calls anim. anim leaves the turned transform in globalTrafo
 * and the opacity in copyAlpha, then renders. setIm must have chosen a type with a scale first,
 * since the transforms start as all zeros.
 */
#include "book/gl/ColQila2.h"

#include "platform/UserDefaults.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rodozidi {

namespace {

constexpr double kPi = std::numbers::pi;

// The second remainder makes negative indices wrap too: v = -1 with m = 6 gives 5, where plain %
// gives -1. Taps left of or above the origin need this.
int mod(long v, int m) { return int(((v % m) + m) % m); }

struct Stage {
    double gx, gy;
    int order;
};

// One stage of the search on the grid (gx, gy): the candidate nearest the
// tap, and whether its index residues are accepted.
template<class Accept>
ColQila2::Search stage(Point tap, double gx, double gy, int order, const char* name, int modX, int modY,
                       Accept accept)
{
    const long i = std::lround(tap.x / gx), j = std::lround(tap.y / gy);
    ColQila2::Search s;
    s.at = { gx * double(i), gy * double(j) };
    s.order = order;
    const int t = mod(i, modX), r = mod(j, modY);
    logDebug("%s:>>> %i %i", name, t, r);
    const double dx = s.at.x - tap.x, dy = s.at.y - tap.y;
    // The reach is about 24.5 units (the root of 600). Only the nearest candidate is tested: if
    // its residues are refused, no neighbour is tried. at and order are filled in even on a miss.
    s.found = dx * dx + dy * dy < 600 && accept(t, r);
    return s;
}

} // namespace

ColQila2::ColQila2(const Rect& frame, Environment environment)
    : TileView(GLDemoClass::colQila2(), frame, std::move(environment))
{
    addPresenter();
    inited = true;
    const auto& defaults = UserDefaults::standard();
    timeframe = timeframeFor(defaults.boolForKey("iPhone"), defaults.boolForKey("iPhone5"));
    tralpha = 0.8;
    setType(2, "ColorQilaKachel5.jpg");
    render();
}

// The number is ignored; only the picture changes, and imtype and the scale are left to setIm.
void ColQila2::setType(int, const std::string& name)
{
    m_picture = name;
    setPicture(name);
}

std::optional<AffineTransform> ColQila2::tileScale(int type)
{
    // r3 is 1 / sqrt(3), about 0.577, close to the cell's 150 to 260 ratio used in searchCentre.
    const double r3 = 1 / (2 * std::sqrt(0.75));
    switch (type) {
    case 0:
    case 7:
    case 9:
        return AffineTransform::makeScale(1, r3);
    case 1:
        return AffineTransform::makeScale(1.0 / 3, r3);
    case 5:
        return AffineTransform::makeScale(0.5, 0.5);
    case 6:
        return AffineTransform::makeScale(1, 1);
    case 8:
        return AffineTransform::makeScale(0.5, r3 / 2);
    default:
        return std::nullopt;
    }
}

void ColQila2::setIm(const std::string& name, int type)
{
    logDebug(">>>>>>>>>>>>>  %i", type);
    setType(type, name);
    imtype = type;
    shift = 150;
    shifty = 260;
    sx = shift;
    sy = shifty;
    if (const auto scale = tileScale(type))
        ts = *scale;
    globalTrafoB = ts;
    globalTrafo = ts;
}

ColQila2::Search ColQila2::searchCentre(int type, Point tap)
{
    const double sx = 150, sy = 260;
    // Square lattice with step 75, where an odd index sum means a half turn and an even one a
    // quarter turn. A tap at (80, 160) rounds to indices (1, 2), so order 2 at (75, 150); the
    // squared distance 125 is below 400, so it counts.
    if (type == 5 || type == 6) {
        const long i = std::lround(tap.x / 75), j = std::lround(tap.y / 75);
        Search s;
        s.at = { 75.0 * double(i), 75.0 * double(j) };
        s.order = (i + j) % 2 != 0 ? 2 : 4;
        const double dx = s.at.x - tap.x, dy = s.at.y - tap.y;
        s.found = dx * dx + dy * dy < 400;
        return s;
    }
    // Accepts residues (0, 0) and (1, 1), which leaves a nearly regular triangular lattice with
    // neighbours about 150 apart.
    const auto lattice = [](int t, int r) { return t + r != 1; };
    const auto midpoint = [](int t, int r) {
        return (t == 1 && r == 1) || (t == 3 && r == 1) || (t == 0 && r == 0) || (t == 2 && r == 0);
    };
    const auto triangle = [](int t, int r) {
        return (t == 0 && r == 2) || (t == 0 && r == 4) || (t == 1 && r == 1) || (t == 1 && r == 5);
    };
    if (type == 9) {
        Search s = stage(tap, sx / 2, sy / 2, 3, "A", 2, 2, lattice);
        if (!s.found)
            s = stage(tap, sx / 2, sy / 6, 3, "C", 2, 6, triangle);
        return s;
    }
    const bool twice = type == 8;
    // Type 8 is searched at half size and the centre doubled back, so its reach in tap units
    // doubles as well.
    const Point p = twice ? Point { tap.x / 2, tap.y / 2 } : tap;
    // The highest order goes first because the B residues also accept the A points, which would
    // then turn by 180 degrees instead of 60. A tap at (10, 90) is refused by A and B, and C finds
    // (0, 86.67) with order 3.
    Search s = stage(p, sx / 2, sy / 2, 6, "A", 2, 2, lattice);
    if (!s.found)
        s = stage(p, sx / 4, sy / 4, 2, "B", 4, 2, midpoint);
    if (!s.found)
        s = stage(p, sx / 2, sy / 6, 3, "C", 2, 6, triangle);
    if (s.found && twice)
        s.at = { 2 * s.at.x, 2 * s.at.y };
    return s;
}

void ColQila2::rotateAction(Point tap)
{
    const Search s = searchCentre(imtype, tap);
    // Every path of the search sets an order of 2, 3, 4 or 6, so anim can divide by ind.
    ind = s.order;
    centerx = s.at.x;
    centery = s.at.y;
    if (s.found)
        startRotAnimation();
}

void ColQila2::startRotAnimation()
{
    block = true;
    count = 0;
    count2 = 0;
    runTimer(0.01, [](TileView& v, int ticks) { static_cast<ColQila2&>(v).anim(ticks); });
    sp->addCenter({ centerx, centery });
    sp->setNeedsDisplay();
    sp->show();
}

void ColQila2::anim(int steps)
{
    // Late ticks are caught up, not drawn.
    for (int step = 0; step < std::max(steps, 1) && (step == 0 || block); ++step) {
        ++count;
        const double T = timeframe;
        refl = 1;
        // Eases from 0 to 2 pi / ind: for order 6 the copy stands at 30 degrees halfway and at 60
        // when count reaches T.
        angle = (1 - std::cos(kPi * count / T)) * kPi / ind;
        const Point c { centerx / kUnit, centery / kUnit };
        // Moves the centre to the origin, turns, and moves back, all in tile units.
        const AffineTransform turn = AffineTransform::makeTranslation(-c.x, -c.y)
                                         .concat(AffineTransform::makeRotation(angle))
                                         .concat(AffineTransform::makeTranslation(c.x, c.y));
        // The turn comes before the scale; the other way round, an unequal scale would skew the
        // rotation.
        globalTrafo = turn.concat(ts);
        globalTrafoB = ts;
        copyAlpha = tralpha;
        if (count >= timeframe) {
            // Hold the last angle while the copy fades.
            count = timeframe - 1;
            // Twenty steps of 10 fade the copy. count is raised to timeframe again on each of
            // them, so the angle stays at the full turn.
            count2 += 10;
            copyAlpha = (1 - count2 / 200.0) * tralpha;
            if (count2 >= 200)
                stopAnimation();
        }
    }
    render();
}

void ColQila2::drawFrame()
{
    // Texture (0, 0) at the top left: the picture's first row lies at the top.
    static constexpr std::array<float, 8> kCorners { -1, 1, 1, 1, -1, -1, 1, -1 };
    static constexpr std::array<float, 8> kTex { 0, 0, 1, 0, 0, 1, 1, 1 };
    drawTiles(kCorners, kTex, globalTrafoB, copyAlpha);
}

} // namespace rodozidi
