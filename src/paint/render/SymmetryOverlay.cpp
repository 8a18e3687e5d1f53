/*
 * Draws the mirrors, glide lines and rotation centres of one symmetry group onto an annotation
 * surface. symmetries wraps the surface and the two basis vectors in a Painter and picks a figure
 * function by group number. The figure lists segments in lattice coordinates, and row or marker
 * sets the pen once and sends them through line to the surface. The pen is state of the surface,
 * so a colour holds until the next pen call. Figures draw only a part of an element where the
 * group's own operations yield the rest, so a segment count is right for its own group only.
 */
#include "paint/render/SymmetryOverlay.h"

#include "platform/core/Log.h"
#include "symmetry/PlaneGroupLists.h"

#include <cmath>
#include <initializer_list>
#include <iterator>
#include <numbers>
#include <utility>

namespace rodozidi {

namespace {

enum class Pen { Small, Medium, Big };
enum class Line { Solid, Dotted };

// In a row both ends are places on the canvas; in a marker they are offsets from the centre, in
// surface units and not in lattice steps.
struct Segment {
    Point from, to;
};

// Marker segments about the centre of an element; the group completes them.
const double k5r3 = 5 * std::sqrt(3.0);
// kL and kR are the two upper sides of a rhombus 20 wide and 10 high. A half-turn takes kL to (10,
// 0), (0, -5), which is the lower right side, and kR to the lower left one, so two segments give
// the full figure.
const Segment kL { { -10, 0 }, { 0, 5 } };
const Segment kR { { 10, 0 }, { 0, 5 } };
const Segment kR2 { { 10, 0 }, { 0, -5 } };
const Segment kQ { { -10, 0 }, { 0, 10 } };
// One side of a triangle whose corners lie 10 from the centre: (8.66, -5) and (0, 10). Third-turns
// add the other two sides. The initialiser reads k5r3, so k5r3 must stay defined above it.
const Segment kT { { k5r3, -5 }, { 0, 10 } };
const Segment kT2 { { k5r3, -5 }, { -k5r3, -5 } };
const Segment kT3 { { 5, -k5r3 }, { -10, 0 } };
// One side of a hexagon of radius 10, from 60 degrees to 0; sixth-turns close it.
const Segment kH { { 5, k5r3 }, { 10, 0 } };
// kD and kD2 share the corner (8, 8), the long end of a rhombus turned onto the diagonal. Its
// short ends are (-4, 4) and (4, -4), and a half-turn adds the two sides that meet at (-8, -8).
const Segment kD { { 8, 8 }, { -4, 4 } };
const Segment kD2 { { 8, 8 }, { 4, -4 } };

// Holds the surface by reference and lives for one symmetries call. a and b are copies of the
// basis vectors.
class Painter {
public:
    Painter(AnnotationSurface& surface, const OverlayGeometry& g) : s(surface), a(g.bas1), b(g.bas2) {}

    // The lattice point x·bas1 + y·bas2.
    Point at(double x, double y) const { return a * x + b * y; }

    void pen(Pen pen, OverlayColour c, double alpha)
    {
        switch (pen) {
        case Pen::Small: s.smallColorBrush(c.r, c.g, c.b, alpha); break;
        case Pen::Medium: s.medColorBrush(c.r, c.g, c.b, alpha); break;
        case Pen::Big: s.bigColorBrush(c.r, c.g, c.b, alpha); break;
        }
    }
    // Rows and markers both end here, so offset shifts mirrors, glides and centres alike and a
    // figure has to set it before its first line.
    void line(Line kind, Point from, Point to)
    {
        from = from + offset;
        to = to + offset;
        if (kind == Line::Solid)
            s.renderLineFromPointAnnot(from, to);
        else
            s.renderLineFromPointDotted(from, to);
    }
    // A mirror or glide row: one pen, the segments in order.
    void row(Pen p, OverlayColour c, double alpha, Line kind, std::initializer_list<Segment> segments)
    {
        pen(p, c, alpha);
        for (const Segment& seg : segments)
            line(kind, seg.from, seg.to);
    }
    // A marker row: the small pen, solid segments placed at the centre.
    void marker(OverlayColour c, double alpha, Point centre, std::initializer_list<Segment> segments)
    {
        pen(Pen::Small, c, alpha);
        for (const Segment& seg : segments)
            line(Line::Solid, centre + seg.from, centre + seg.to);
    }

    AnnotationSurface& s;
    Point a, b;
    // Moves every point of a block (P31m).
    Point offset;
};

// One figure per group: its mirror and glide rows and its rotation centres.

void p2(Painter& P, const OverlayGeometry&)
{
    // The four centres of a cell are not images of each other under the group, so each gets its
    // own colour. No mirror helps here, hence both kL and kR.
    P.marker(kOverlayRed, 1, P.at(0, 0), { kL, kR });
    P.marker(kOverlayGreen, 1, P.at(0.5, 0), { kL, kR });
    P.marker(kOverlayBlue, 1, P.at(0, 0.5), { kL, kR });
    P.marker(kOverlayAmber, 1, P.at(0.5, 0.5), { kL, kR });
}

void pm(Painter& P, const OverlayGeometry& g)
{
    // On design grid 2 this group gets no overlay.
    if (g.designGrid == 2)
        return;
    P.row(Pen::Medium, kOverlayRed, 0.5, Line::Solid, { { P.at(0, 0), P.at(0, 1) } });
    P.row(Pen::Medium, kOverlayBlue, 0.5, Line::Solid, { { P.at(0.5, 0), P.at(0.5, 1) } });
}

void pg(Painter& P, const OverlayGeometry&)
{
    // Half a lattice step is enough: the glide moves by half of bas2 and lays the piece from 0 to
    // 0.5 onto the one from 0.5 to 1.
    P.row(Pen::Big, kOverlayRed, 1, Line::Dotted, { { P.at(0, 0), P.at(0, 0.5) } });
    P.row(Pen::Big, kOverlayBlue, 1, Line::Dotted, { { P.at(0.5, 0), P.at(0.5, 0.5) } });
}

void cm(Painter& P, const OverlayGeometry& g)
{
    const Point a = g.bas1, b = g.bas2;
    if (g.designGrid == 2) {
        // The glide runs parallel to the mirror drawn next, along bas1 - bas2. With bas1.y at 0 it
        // goes from at(0.5, 0) to at(1.5, -1).
        P.row(Pen::Big, kOverlayBlue, 1, Line::Dotted, { { { a.x / 2, 0 }, { 1.5 * a.x - b.x, a.y - b.y } } });
        P.row(Pen::Medium, kOverlayRed, 1, Line::Solid, { { P.at(0, 0), P.at(1, -1) } });
        return;
    }
    P.row(Pen::Medium, kOverlayRed, 1, Line::Solid, { { P.at(0, 0), P.at(1, 1) } });
    P.row(Pen::Big, kOverlayBlue, 1, Line::Dotted, { { P.at(0.5, 0), P.at(1, 0.5) } });
}

void pmg(Painter& P, const OverlayGeometry&)
{
    P.row(Pen::Medium, kOverlayRed, 0.5, Line::Solid, { { P.at(0, 0), P.at(1, 0) } });
    P.row(Pen::Big, kOverlayGreen, 1, Line::Dotted, { { P.at(0, 0), P.at(0, 0.5) } });
    P.row(Pen::Big, kOverlayBlue, 1, Line::Dotted, { { P.at(0.5, 0), P.at(0.5, 0.5) } });
    // The mirror along bas1 does not pass through these centres, so only the half-turn completes
    // them and both right-hand sides are needed.
    P.marker(kOverlayAmber, 1, P.at(0, 0.25), { kR, kR2 });
    P.marker(kOverlayCyan, 1, P.at(0.5, 0.25), { kR, kR2 });
}

void pmm(Painter& P, const OverlayGeometry&)
{
    P.row(Pen::Medium, kOverlayGreen, 0.5, Line::Solid, { { P.at(0, 0), P.at(0.5, 0) } });
    P.row(Pen::Medium, kOverlayRed, 0.5, Line::Solid, { { P.at(0, 0), P.at(0, 0.5) } });
    P.row(Pen::Medium, kOverlayBlue, 0.5, Line::Solid, { { P.at(0.5, 0), P.at(0.5, 0.5) } });
    P.row(Pen::Medium, kOverlayAmber, 0.5, Line::Solid, { { P.at(0, 0.5), P.at(0.5, 0.5) } });
    // Two mirrors cross at each centre, so a single side is reflected into the whole rhombus.
    P.marker(kOverlayWhite, 1, P.at(0, 0), { kL });
    P.marker(kOverlayWhite, 1, P.at(0.5, 0), { kL });
    P.marker(kOverlayWhite, 1, P.at(0, 0.5), { kL });
    P.marker(kOverlayWhite, 1, P.at(0.5, 0.5), { kL });
}

void pgg(Painter& P, const OverlayGeometry&)
{
    P.row(Pen::Big, kOverlayRed, 1, Line::Dotted, { { P.at(0, 0.25), P.at(0.5, 0.25) } });
    P.row(Pen::Big, kOverlayBlue, 1, Line::Dotted, { { P.at(0.25, 0), P.at(0.25, 0.5) } });
    // The glide at height 0.25 takes (x, y) to (x + 0.5, 0.5 - y). The centre at (0, 0) therefore
    // also marks (0.5, 0.5), and the one at (0.5, 0) marks (0, 0.5) after a lattice step.
    P.marker(kOverlayAmber, 1, P.at(0, 0), { kL, kR });
    P.marker(kOverlayCyan, 1, P.at(0.5, 0), { kL, kR });
}

// The cmm figure for design grid 2. Its rhombus is built from the basis vectors, because the fixed
// diagonal of kD need not match the mirrors there.
void cmmTriangle(Painter& P, const OverlayGeometry& g)
{
    const Point a = g.bas1, b = g.bas2;
    // The rhombus of the 2-fold centres lies along bas1 - bas2.
    const float dx = static_cast<float>(a.x - b.x), dy = static_cast<float>(a.y - b.y);
    const float len = std::sqrt(dx * dx + dy * dy);
    // Unit vector along bas1 - bas2. When both vectors are equal it becomes zero, which avoids a
    // division by zero and shrinks the markers to points.
    const Point u { len > 0 ? dx / len : 0.0f, len > 0 ? dy / len : 0.0f };
    const Point w { u.y, -u.x };
    // w is u turned by a quarter. For bas1 - bas2 = (30, -40), u is (0.6, -0.8) and w is (-0.8,
    // -0.6), so E runs from (3, -4) to (-8, -6). E2 starts at the opposite short end and shares
    // the long one.
    const Segment E { u * 5, w * 10 }, E2 { u * -5, w * 10 };
    P.row(Pen::Medium, kOverlayBlue, 1, Line::Dotted, { { { a.x / 2, 0 }, { 1.5 * a.x - b.x, a.y - b.y } } });
    P.row(Pen::Big, kOverlayAmber, 1, Line::Dotted, { { { 0, b.y / 3 }, { a.x + b.x, a.y + 4.0 / 3.0 * b.y } } });
    P.row(Pen::Medium, kOverlayRed, 1, Line::Solid, { { P.at(0, 0), P.at(1, -1) } });
    P.row(Pen::Medium, kOverlayGreen, 0.5, Line::Solid, { { P.at(0, 0), P.at(1, 1) } });
    P.marker(kOverlayAmber, 1, P.at(0, 0), { E });
    P.marker(kOverlayCyan, 1, P.at(0.5, -0.5), { E });
    P.marker(kOverlayWhite, 1, P.at(0.5, 0), { E, E2 });
}

void cmm(Painter& P, const OverlayGeometry& g)
{
    if (g.designGrid == 2)
        return cmmTriangle(P, g);
    P.row(Pen::Medium, kOverlayRed, 0.5, Line::Solid, { { P.at(0, 0), P.at(0.5, 0.5) } });
    P.row(Pen::Medium, kOverlayGreen, 0.5, Line::Solid, { { P.at(0, 0), P.at(0.5, -0.5) } });
    // A quarter of the diagonal is enough: the half-turn about (0.5, 0) doubles the piece and the
    // glide repeats it.
    P.row(Pen::Big, kOverlayBlue, 1, Line::Dotted, { { P.at(0.5, 0), P.at(0.75, 0.25) } });
    P.row(Pen::Big, kOverlayAmber, 1, Line::Dotted, { { P.at(0.5, 0), P.at(0.75, -0.25) } });
    P.marker(kOverlayAmber, 1, P.at(0, 0), { kD });
    P.marker(kOverlayCyan, 1, P.at(0.5, 0.5), { kD });
    // No mirror passes through this centre, unlike the two above, so it takes two sides instead of
    // one.
    P.marker(kOverlayWhite, 1, P.at(0.5, 0), { kD, kD2 });
}

// The rotation centres of P4, which P4m shares.
void p4Centres(Painter& P)
{
    // The quarter-turn about the origin carries (0.5, 0) to (0, 0.5), so one 2-fold marker serves
    // both places.
    P.marker(kOverlayRed, 1, P.at(0, 0), { kQ });
    P.marker(kOverlayBlue, 1, P.at(0.5, 0.5), { kQ });
    P.marker(kOverlayAmber, 1, P.at(0.5, 0), { kL, kR });
}

void p4(Painter& P, const OverlayGeometry&) { p4Centres(P); }

void p4m(Painter& P, const OverlayGeometry&)
{
    P.row(Pen::Medium, kOverlayRed, 0.5, Line::Solid, { { P.at(0, 0), P.at(0.5, 0) } });
    P.row(Pen::Medium, kOverlayBlue, 0.5, Line::Solid, { { P.at(0.5, 0.5), P.at(0.5, 0) } });
    P.row(Pen::Big, kOverlayAmber, 1, Line::Dotted, { { P.at(0, 0.5), P.at(0.5, 0) } });
    P.row(Pen::Medium, kOverlayGreen, 0.5, Line::Solid, { { P.at(0, 0), P.at(0.5, 0.5) } });
    p4Centres(P);
}

void p4g(Painter& P, const OverlayGeometry& g)
{
    const Point a = g.bas1, b = g.bas2;
    // Starts a quarter of bas2's height up and runs half of bas1. With bas2.x at 0 that is at(0,
    // 0.25) to at(0.5, 0.25).
    P.row(Pen::Big, kOverlayRed, 1, Line::Dotted, { { { 0, b.y / 4 }, { a.x / 2, a.y / 2 + b.y / 4 } } });
    P.row(Pen::Big, kOverlayGreen, 1, Line::Dotted, { { P.at(0, 0), P.at(0.5, 0.5) } });
    P.row(Pen::Medium, kOverlayBlue, 0.5, Line::Solid, { { P.at(0.5, 0), P.at(1, 0.5) } });
    P.marker(kOverlayRed, 1, P.at(0, 0), { kQ });
    // One side is enough here, because the mirror drawn above passes through this centre along the
    // diagonal and the half-turn does the rest.
    P.marker(kOverlayWhite, 1, P.at(0.5, 0), { kD2 });
}

void p3(Painter& P, const OverlayGeometry&)
{
    P.marker(kOverlayRed, 1, P.at(0, 0), { kT });
    P.marker(kOverlayBlue, 1, P.at(2.0 / 3, 1.0 / 3), { kT });
    P.marker(kOverlayGreen, 1, P.at(1.0 / 3, 2.0 / 3), { kT });
}

void p3m1(Painter& P, const OverlayGeometry&)
{
    // The mirror in three pieces, ending short of [1, 1].
    P.row(Pen::Medium, kOverlayPeach, 0.5, Line::Solid,
        { { P.at(0, 0), P.at(1.0 / 3, 1.0 / 3) }, { P.at(2.0 / 3, 2.0 / 3), P.at(1.0 / 3, 1.0 / 3) },
            { P.at(2.0 / 3, 2.0 / 3), P.at(0.99, 0.99) } });
    P.row(Pen::Big, kOverlayBlue, 1, Line::Dotted, { { P.at(0.5, 0), P.at(1, 0.5) } });
    P.marker(kOverlayRed, 1, P.at(0, 0), { kT });
    P.marker(kOverlayBlue, 1, P.at(1.0 / 3, 1.0 / 3), { kT });
    P.marker(kOverlayGreen, 1, P.at(2.0 / 3, 2.0 / 3), { kT });
}

// Sets offset before the first row, so rows and markers move together. With bas1.x = 60 the shift
// is 34.64, and the marker given at (0, 0) is drawn about (0, -34.64).
void p31m(Painter& P, const OverlayGeometry& g)
{
    // The whole block moved down by bas1.x / sqrt(3).
    P.offset = { 0, -g.bas1.x * std::sqrt(4.0 / 3.0) / 2 };
    P.row(Pen::Medium, kOverlayAmber, 1, Line::Solid, { { P.at(2.0 / 3, 2.0 / 3), P.at(5.0 / 3, 2.0 / 3) } });
    P.row(Pen::Big, kOverlayBlue, 1, Line::Dotted, { { P.at(1.0 / 6, 1.0 / 6), P.at(1.0 / 6, 2.0 / 3) } });
    P.marker(kOverlayRed, 1, P.at(0, 0), { kT });
    P.marker(kOverlayBlue, 1, P.at(2.0 / 3, 2.0 / 3), { kT3 });
}

void p6(Painter& P, const OverlayGeometry&)
{
    P.marker(kOverlayRed, 0.5, P.at(0, 0), { kH });
    P.marker(kOverlayBlue, 0.5, P.at(2.0 / 3, 2.0 / 3), { kT2 });
    P.marker(kOverlayGreen, 1, P.at(0.5, 0), { kR, kR2 });
}

void p6m(Painter& P, const OverlayGeometry&)
{
    P.row(Pen::Medium, kOverlayBlue, 1, Line::Solid, { { P.at(0, 0), P.at(0.5, 0) } });
    P.row(Pen::Medium, kOverlayAmber, 1, Line::Solid, { { P.at(0, 0), P.at(0.5, 0.5) } });
    P.row(Pen::Big, kOverlayGreen, 1, Line::Dotted, { { P.at(0.5, 0), P.at(0.25, 0.25) } });
    P.row(Pen::Big, kOverlayRed, 1, Line::Dotted, { { P.at(0.5, 0), P.at(0.75, 0.25) } });
    P.marker(kOverlayRed, 1, P.at(0, 0), { kH });
    P.marker(kOverlayBlue, 1, P.at(2.0 / 3, 2.0 / 3), { kT2 });
    // The mirror along bas1 runs through this centre and supplies the side that p6 has to draw as
    // kR2.
    P.marker(kOverlayGreen, 1, P.at(0.5, 0), { kR });
}

void rosette(Painter& P, const OverlayGeometry& g)
{
    // The order is 1 or more; a stray value draws as order 1.
    const int n = g.rosetteN >= 1 ? g.rosetteN : 1;
    // Order 1 has no rotation centre to mark; its only element is the x axis, when the mirror is
    // on.
    if (n == 1) {
        if (g.rosetteMir)
            P.row(Pen::Medium, kOverlayBlue, 1, Line::Solid, { { { -256, 0 }, { 256, 0 } } });
        return;
    }
    if (g.rosetteMir) {
        // The mirror halfway between two images of the x axis. For n = 3 it lies at 60 degrees
        // with edge near (128, 221.7), for n = 4 at 45 degrees near (181, 181).
        const Point edge { 256 * std::cos(std::numbers::pi / n), 256 * std::sin(std::numbers::pi / n) };
        P.row(Pen::Medium, kOverlayBlue, 1, Line::Solid, { { edge, edge * -1 } });
        // Even orders have two classes of mirrors; the x axis gets red.
        if (n % 2 == 0)
            P.pen(Pen::Medium, kOverlayRed, 1);
        // For odd orders no new pen was set, so the x axis keeps the blue of the line before it:
        // its mirror belongs to the same class.
        P.line(Line::Solid, { -200, 0 }, { 200, 0 });
    }
    // Needs its own case: the general side below would run from (10, 0) to (-10, 0), a straight
    // line through the centre.
    if (n == 2) {
        P.marker(kOverlayWhite, 1, {}, { kR });
        P.marker(kOverlayWhite, 1, {}, { kL });
        return;
    }
    const double turn = 2 * std::numbers::pi / n;
    // One side of a regular n-gon of radius 10; the rotations add the others. For n = 6 it ends at
    // (5, 8.66), the same side as kH.
    P.marker(kOverlayWhite, 1, {}, { { { 10, 0 }, { 10 * std::cos(turn), 10 * std::sin(turn) } } });
}

using Figure = void (*)(Painter&, const OverlayGeometry&);

// Groups 1 to 16; P1 has no elements to mark.
constexpr Figure kFigures[] = { p2, pm, pg, cm, pmg, pmm, pgg, cmm, p4, p4m, p4g, p3, p3m1, p31m, p6, p6m };
// The position in the table is the group number minus 1, so cm, group 4, sits at index 3. The
// check covers the count alone; the order must be kept by hand.
static_assert(std::size(kFigures) == 16);

} // namespace

void symmetries(AnnotationSurface& surface, const OverlayGeometry& g)
{
    logDebug(">>>>>>>>>>>>>>>>>>>>>>REALLY DRAW THE SYMMETRIES");
    Painter P(surface, g);
    // The rosette is tested first because its number lies beyond the table. The range test in the
    // next branch guards the index.
    if (g.group == kGroupRosette)
        rosette(P, g);
    else if (g.group >= 1 && g.group <= 16)
        kFigures[g.group - 1](P, g);
}

} // namespace rodozidi
