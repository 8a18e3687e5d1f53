/*
 * Draws the outline of one fundamental region for the current group, using the big pen of whatever
 * surface it is given. fundamental sets a default grey, then picks the outline function from a
 * table by group number, or the rosette outline. Outlines are built from the two basis vectors and
 * may change the pen between lines. They are often left open, since the painting surface repeats
 * each line through the group's transformations.
 */
#include "paint/render/FundamentalRegionOverlay.h"

#include "symmetry/PlaneGroupLists.h"

#include <cmath>
#include <iterator>
#include <numbers>

namespace rodozidi {

namespace {

// The big pen in the lattice of the geometry: grey or white lines.
class Outline {
public:
    // Copies the basis vectors but keeps only a reference to the surface, which must outlive the
    // outline.
    Outline(AnnotationSurface& surface, const OverlayGeometry& g) : s(surface), a(g.bas1), b(g.bas2) {}

    void grey(double alpha) { s.bigColorBrush(kFundamentalGrey, kFundamentalGrey, kFundamentalGrey, alpha); }
    void white(double alpha) { s.bigColorBrush(1, 1, 1, alpha); }
    void line(Point from, Point to) { s.renderLineFromPointAnnot(from, to); }
    // The quarter cell of the rectangular groups.
    void quarter()
    {
        line(O, a * 0.5);
        line(O, b * 0.5);
        line(a * 0.5, (a + b) * 0.5);
        line(b * 0.5, (a + b) * 0.5);
    }

    AnnotationSurface& s;
    const Point a, b, O {};
};

// One outline per group, drawn after the grey pen at 0.5 is set.

void p1(Outline& o, const OverlayGeometry&)
{
    // Two sides are enough, as the neighbouring cells supply the opposite ones.
    o.line(o.O, o.a);
    o.line(o.O, o.b);
}

void p2(Outline& o, const OverlayGeometry&)
{
    o.line(o.O, (o.a + o.b) * 0.5);
    o.line(o.a * 0.5, o.b * 0.5);
}

void pm(Outline& o, const OverlayGeometry&)
{
    o.line(o.O, o.a * 0.5);
    o.line(o.O, o.b);
    o.line(o.a * 0.5, o.a * 0.5 + o.b);
}

void pg(Outline& o, const OverlayGeometry&)
{
    o.line(o.O, o.a * 0.5);
    o.line(o.O, o.b * 0.5);
    o.line(o.a * 0.5, (o.a + o.b) * 0.5);
}

void cm(Outline& o, const OverlayGeometry& g)
{
    // Grid 2 takes the full diagonal a - b where the other grids stop at its middle, and it keeps
    // the default grey of 0.5.
    if (g.designGrid == 2) {
        o.line(o.O, o.a - o.b);
        o.line(o.O, o.a + o.b);
        return;
    }
    o.line(o.O, o.a + o.b);
    o.line(o.O, (o.a - o.b) * 0.5);
}

void pmg(Outline& o, const OverlayGeometry&)
{
    // A pen call holds for all lines after it, so this replaces the default grey for the whole
    // quarter.
    o.grey(0.2);
    o.quarter();
}

// Pmm and Pgg.
void rectangularQuarter(Outline& o, const OverlayGeometry&)
{
    o.grey(0.15);
    o.quarter();
}

void cmm(Outline& o, const OverlayGeometry& g)
{
    if (g.designGrid == 2) {
        o.line(o.O, o.a - o.b);
        o.line(o.O, (o.a + o.b) * 0.5);
        o.line(o.O, o.a);
        return;
    }
    o.grey(0.2);
    o.line(o.O, (o.a + o.b) * 0.5);
    o.line(o.O, (o.a - o.b) * 0.5);
    // The inner line is white to stand apart from the two grey sides.
    o.white(0.4);
    o.line(o.O, o.a * 0.5);
}

void p4(Outline& o, const OverlayGeometry&)
{
    o.grey(0.4);
    o.line(o.O, o.a * 0.5);
    o.line(o.a * 0.5, (o.a + o.b) * 0.5);
}

void p4m(Outline& o, const OverlayGeometry&)
{
    o.grey(0.4);
    o.line(o.O, o.a * 0.5);
    o.line(o.O, (o.a + o.b) * 0.5);
    o.line(o.a * 0.5, (o.a + o.b) * 0.5);
}

void p4g(Outline& o, const OverlayGeometry&)
{
    o.grey(0.4);
    o.line(o.O, o.a * 0.5);
    o.line(o.a * 0.5, o.b * 0.5);
    o.line(o.a * 0.5, (o.a + o.b) * 0.5);
}

void p3(Outline& o, const OverlayGeometry&)
{
    o.grey(0.4);
    // All three lines end at a / 3, the corner they share.
    o.line(o.O, o.a * (1.0 / 3));
    o.line((o.a * 2 + o.b) * (1.0 / 3), o.a * (1.0 / 3));
    o.line((o.a - o.b) * (1.0 / 3), o.a * (1.0 / 3));
}

void p3m1(Outline& o, const OverlayGeometry&)
{
    // Ending short of the lattice point.
    o.grey(0.4);
    // The three pieces follow the diagonal a + b and meet at its thirds.
    o.line(o.O, (o.a + o.b) * (1.0 / 3));
    o.line((o.a + o.b) * (2.0 / 3), (o.a + o.b) * (1.0 / 3));
    o.line((o.a + o.b) * (2.0 / 3), (o.a + o.b) * 0.999);
}

void p31m(Outline& o, const OverlayGeometry&)
{
    // A fixed downward shift by the x component of bas1 alone.
    const Point h { 0, o.a.x * std::sqrt(4.0 / 3.0) / 2 };
    // Still in the default grey of 0.5, since the weaker pen is set only afterwards. With bas1.x =
    // 256 the shift h is about 147.8.
    o.line((o.a + o.b) * (2.0 / 3) - h, o.a + (o.a + o.b) * (2.0 / 3) - h);
    o.grey(0.4);
    o.line(o.O - h, (o.a + o.b) * (1.0 / 3) - h);
}

void p6(Outline& o, const OverlayGeometry&)
{
    o.grey(0.4);
    o.line(o.O, (o.a + o.b) * (1.0 / 3));
    o.white(0.2);
    o.line(o.a * 0.5, (o.a + o.b) * (1.0 / 3));
}

void p6m(Outline& o, const OverlayGeometry&)
{
    o.grey(0.2);
    o.line(o.O, o.a * 0.5);
    o.grey(0.4);
    o.line(o.O, (o.a + o.b) * 0.5);
}

void rosette(Outline& o, const OverlayGeometry& g)
{
    // An order below 1 counts as 1, which also keeps the division by n further down valid.
    const int n = g.rosetteN >= 1 ? g.rosetteN : 1;
    if (n == 1) {
        // With no rotation a mirror splits the plane along the x axis; without the mirror there is
        // no border to draw.
        if (g.rosetteMir) {
            o.grey(0.4);
            o.line({ 256, 0 }, { -256, 0 });
        }
        return;
    }
    o.grey(0.4);
    if (g.rosetteMir) {
        o.grey(0.2);
        // A mirror halves the sector of 2 * pi / n. For n = 4 the second border is at 45 degrees
        // and ends near (181, 181).
        const double t = std::numbers::pi / n;
        o.line({ 256 * std::cos(t), 256 * std::sin(t) }, o.O);
    }
    // Lengths are fixed in pattern units, because a rosette has no lattice to scale by.
    o.line({ 200, 0 }, o.O);
}

using Region = void (*)(Outline&, const OverlayGeometry&);

// Groups 0 to 16.
constexpr Region kRegions[] = { p1, p2, pm, pg, cm, pmg, rectangularQuarter, rectangularQuarter, cmm, p4, p4m, p4g,
    p3, p3m1, p31m, p6, p6m };
// Guards the number of entries but not their order, which must follow the group numbers.
static_assert(std::size(kRegions) == 17);

} // namespace

void fundamental(AnnotationSurface& s, const OverlayGeometry& g)
{
    Outline outline(s, g);
    // Set before the choice of group, as p1, p2, pm and pg never pick a pen. An unknown group
    // draws no line but still leaves this pen selected.
    outline.grey(0.5);
    if (g.group == kGroupRosette)
        rosette(outline, g);
    else if (g.group >= 0 && g.group <= 16)
        kRegions[g.group](outline, g);
}

} // namespace rodozidi
