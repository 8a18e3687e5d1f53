/*
 * Turns a symmetry group and its colour variant into the lists the drawing code works with: a
 * lattice basis, the maps that copy a motif within one cell, and the cell shifts for the screen
 * and the stored tile. setGroup and setColorMode lead to dispatch, which settles zoom, export type
 * and tile expansion, then runs one builder. Most builders go through buildList, where the zoom is
 * set first, then the basis, then the shift lists, because each step reads what the one before it
 * stored. The orientation-preserving maps are extracted last, from the finished list.
 */
#include "symmetry/SymmetryEngine.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rodozidi {

// ---------------------------------------------------------------- lattice

namespace {

// Squeeze and shear enter the basis in single precision.
double stretchFactor(double squeeze) { return std::exp(squeeze * std::log(2.0)); }

} // namespace

// Squeeze stretches bas1 by c and shrinks bas2 by 1/c, so the cell area stays 256 * 256 whatever
// the squeeze; shear only tilts bas1 and leaves the area alone. With squeeze 1 and no shear, c = 2
// gives (512, 0) and (0, 128).
void SymmetryEngine::calculateBasType1()
{
    double s = float(squeeze), h = float(shear);
    // Design grid 1 ignores both sliders and yields the plain 256 square.
    if (designGrid == 1)
        s = h = 0;
    const double c = stretchFactor(s);
    bas1 = { 256 * c, 256 * h * c };
    bas2 = { 0, 256 / c };
    if (m_kind == Kind::Legacy)
        logDebug("SIDES: %f %f", 256 * c, 256 / c);
}

// The rectangular form of type 1: squeeze applies, shear is not read, so the basis vectors stay
// perpendicular.
void SymmetryEngine::calculateBasType2()
{
    const double s = designGrid == 1 ? 0.0 : double(float(squeeze));
    const double c = stretchFactor(s);
    bas1 = { 256 * c, 0 };
    bas2 = { 0, 256 / c };
}

// Both vectors have the same length and mirror each other in the line x = y, so the cell is a
// rhombus at any squeeze. With squeeze 1, c = 2 gives (320, 192) and (192, 320), whose determinant
// 102400 - 36864 is again 65536. At squeeze 0 it is the plain square.
void SymmetryEngine::calculateBasType3()
{
    const double s = designGrid == 1 ? 0.0 : double(float(squeeze));
    const double c = stretchFactor(s);
    bas1 = { 128 * (c + 1 / c), 128 * (c - 1 / c) };
    bas2 = { 128 * (c - 1 / c), 128 * (c + 1 / c) };
}

void SymmetryEngine::calculateBasType4()
{
    bas1 = { 256, 0 };
    bas2 = { 0, 256 };
}

void SymmetryEngine::calculateBasType5()
{
    const double angle = 2 * std::numbers::pi / 3;
    bas1 = { 256, 0 };
    bas2 = { 256 * std::cos(angle), 256 * std::sin(angle) };
    // Replaces the export type 1 that dispatch stores before it runs the builder; setting it in
    // dispatch after the builder would lose this value.
    exporttype = 2;
}

// The same hexagonal lattice as type 5, described by a 60 degree pair: bas2 is about (128, 221.7)
// here and (-128, 221.7) there.
void SymmetryEngine::calculateBasType6()
{
    const double angle = std::numbers::pi / 3;
    bas1 = { 256, 0 };
    bas2 = { 256 * std::cos(angle), 256 * std::sin(angle) };
    exporttype = 2;
}

// A type outside 1 to 6 leaves the previous basis in place.
void SymmetryEngine::calculateBasType(int type)
{
    switch (type) {
    case 1: calculateBasType1(); break;
    case 2: calculateBasType2(); break;
    case 3: calculateBasType3(); break;
    case 4: calculateBasType4(); break;
    case 5: calculateBasType5(); break;
    case 6: calculateBasType6(); break;
    default: break;
    }
}

// Needs bas1, bas2, globalTrafo and expand to be final, since every list below is derived from
// them. Call it again after changing the basis, the zoom or the expansion.
void SymmetryEngine::calculateGridData()
{
    if (rosetteMode) {
        calculateGridDataRosette();
        return;
    }
    const Size frame = m_ports.paintView ? m_ports.paintView->frameSize() : Size {};
    const float width = float(frame.width), height = float(frame.height);
    // The square root of the determinant is the linear zoom: a transform that doubles lengths has
    // determinant 4 and gives 2.
    scalefactor = std::sqrt(double(float(globalTrafo.determinant())));

    std::vector<Point> screen, screenIndex, tile;
    // The signed cell area. It is stored before the tile loop because cellReachesTile reads it to
    // reject flat cells.
    gitterdet = float(bas1.x) * float(bas2.y) - float(bas1.y) * float(bas2.x);
    // Scaled with the zoom so that the margin covers the same document distance at any zoom: at
    // zoom 0.5 the Metal engine keeps cells up to 400 view units outside the frame.
    const float margin = float((m_kind == Kind::Metal ? 800 : 400) * scalefactor);

    // Screen cells, in single precision like the view they are compared with.
    const float b1x = float(bas1.x), b1y = float(bas1.y), b2x = float(bas2.x), b2y = float(bas2.y);
    // The test uses the cell's centre, but the list keeps its corner, in document coordinates.
    const float halfX = (b1x + b2x) / 2, halfY = (b1y + b2y) / 2;
    for (int i = -40; i < 40; ++i) {
        for (int j = -40; j < 40; ++j) {
            const float px = float(j) * b1x + float(i) * b2x;
            const float py = float(j) * b1y + float(i) * b2y;
            const Point view = globalTrafo.apply(Point { px + halfX, py + halfY });
            const float x = float(view.x), y = float(view.y);
            if (x > -margin && x < width + margin && y > -margin && y < height + margin) {
                screen.push_back({ px, py });
                // Parallel to the screen list: entry n holds the multiples of bas1 and bas2 that
                // produce shift n. Both must be pushed together.
                screenIndex.push_back({ double(j), double(i) });
            }
        }
    }

    // Tile cells: document coordinates around the tile square. The window
    // on the cell centres keeps the lists that drawings were stored with;
    // the cells it misses that still reach into the tile (a squeezed or
    // sheared cell larger than the window allows for) join in list order,
    // or part of the tile would never be inked.
    const double side = tileSide();
    const Point centre = (bas1 + bas2) * 0.5;
    // With the plain 256 square, the cell at multiple -1 has its centre at -128 and is kept, while
    // the one at -2 has it at -384 and fails the window.
    const float low = -200, high = backsize + 200;
    for (int k = -30; k < 30; ++k) {
        for (int l = -30; l < 30; ++l) {
            const Point p = bas1 * k + bas2 * l;
            const float qx = float(p.x + centre.x), qy = float(p.y + centre.y);
            if ((qx > low && qx < high && qy > low && qy < high) || cellReachesTile(p, side))
                tile.push_back(p);
        }
    }
    // The square and hexagonal groups take the 3 x 3 block, and any further
    // cell that reaches into the tile after it.
    if (group > 8) {
        tile.clear();
        for (int m = -1; m <= 1; ++m)
            for (int n = -1; n <= 1; ++n)
                tile.push_back(bas1 * m + bas2 * n);
        // The index test skips the nine cells already pushed, so no shift appears twice and a
        // motif is not laid down double.
        for (int k = -30; k < 30; ++k)
            for (int l = -30; l < 30; ++l)
                if ((std::abs(k) > 1 || std::abs(l) > 1) && cellReachesTile(bas1 * k + bas2 * l, side))
                    tile.push_back(bas1 * k + bas2 * l);
    }

    // Nine by nine shifts around the origin, independent of view and tile; the zero shift sits in
    // the middle, at index 40.
    std::vector<Point> block;
    block.reserve(81);
    for (int n = -4; n <= 4; ++n)
        for (int k = -4; k <= 4; ++k)
            block.push_back(bas1 * n + bas2 * k);

    shiftpoints = std::move(screen);
    shiftpointsindex = std::move(screenIndex);
    shiftpoints2 = std::move(tile);
    shiftpoints3 = std::move(block);
}

// The side of the square tile in document units: half of backsize at expand 2, all of it at expand
// 1. A zero, negative, infinite or NaN expand counts as 2, so the division stays finite.
double SymmetryEngine::tileSide() const
{
    const double e = expand > 0 && std::isfinite(expand) ? expand : 2.0;
    return double(backsize) / e;
}

namespace {

// Projects q onto the line through a and b and clamps the foot to the segment. For q = (5, 4), a =
// (0, 0), b = (2, 0) the raw t of 2.5 becomes 1, and the distance is measured to b: 5. A segment
// of zero length is treated as the point a.
double segmentDistance(Point q, Point a, Point b)
{
    const Point ab = b - a, aq = q - a;
    const double len2 = ab.x * ab.x + ab.y * ab.y;
    const double t = len2 > 0 ? std::clamp((aq.x * ab.x + aq.y * ab.y) / len2, 0.0, 1.0) : 0.0;
    return std::hypot(aq.x - t * ab.x, aq.y - t * ab.y);
}

// Twice the signed area of the triangle o, a, b: which side of o-a b lies on.
double turnOf(Point o, Point a, Point b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Distance of two segments: zero where they cross.
double segmentsDistance(Point a, Point b, Point c, Point d)
{
    // The segments cross properly when each one has its ends on opposite sides of the other.
    // Touching or collinear segments have a zero turn and fall through.
    const double d1 = turnOf(a, b, c), d2 = turnOf(a, b, d), d3 = turnOf(c, d, a), d4 = turnOf(c, d, b);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
        return 0;
    // Segments that do not cross are nearest at an end of one of them, so four point distances
    // suffice; a touching pair comes out as zero here.
    return std::min({ segmentDistance(a, c, d), segmentDistance(b, c, d), segmentDistance(c, a, b),
        segmentDistance(d, a, b) });
}

// Whether q lies inside the convex quadrilateral c (corners in turn).
bool insideQuad(Point q, const std::array<Point, 4>& c)
{
    int positive = 0, negative = 0;
    for (size_t i = 0; i < 4; ++i) {
        const double k = turnOf(c[i], c[(i + 1) % 4], q);
        positive += k > 0;
        negative += k < 0;
    }
    // Requiring one common sign, not a particular one, makes the test work for corners in either
    // direction, as a basis with negative determinant gives. A point on an edge adds to neither
    // count and is taken as inside.
    return positive == 0 || negative == 0;
}

} // namespace

// Tells whether the cell with corner p overlaps the tile square from 0 to side, or comes within
// kStampReach of it. The reach counts because a stamp centred in a cell can spill over its edge.
bool SymmetryEngine::cellReachesTile(Point p, double side) const
{
    // A flat cell has no inside to wrap into.
    if (!std::isfinite(gitterdet) || gitterdet == 0)
        return false;
    const double r = kStampReach;
    const std::array<Point, 4> cell { p, p + bas1, p + bas1 + bas2, p + bas2 };
    // Bounding boxes first: most candidates are far away.
    double x0 = cell[0].x, x1 = x0, y0 = cell[0].y, y1 = y0;
    for (const Point& c : cell) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    if (x1 < -r || x0 > side + r || y1 < -r || y0 > side + r)
        return false;
    const std::array<Point, 4> square { Point { 0, 0 }, Point { side, 0 }, Point { side, side }, Point { 0, side } };
    // One corner of each shape is enough: these two tests catch a shape lying wholly within the
    // other. In any other overlap the outlines meet, which the edge loop finds as distance zero.
    if (insideQuad(cell[0], square) || insideQuad(square[0], cell))
        return true;
    // Sixteen edge pairs, which also catch cells that miss the tile but lie within the reach.
    for (size_t i = 0; i < 4; ++i)
        for (size_t j = 0; j < 4; ++j)
            if (segmentsDistance(cell[i], cell[(i + 1) % 4], square[j], square[(j + 1) % 4]) <= r)
                return true;
    return false;
}

// A rosette does not repeat, so one screen shift and one tile shift replace the lattice loops. The
// two are opposite, moving by -256 and by +256 on both axes.
void SymmetryEngine::calculateGridDataRosette()
{
    scalefactor = std::sqrt(double(float(globalTrafo.determinant())));
    gitterdet = float(bas1.x) * float(bas2.y) - float(bas1.y) * float(bas2.x);
    shiftpoints = { Point { -256, -256 } };
    shiftpoints2 = { Point { 256, 256 } };
}

void SymmetryEngine::addTrafo(const AffineTransform& trafo) { transformations.push_back(trafo); }

// The result carries toA, toB, toC onto a, b, c, not the other way round. With a, b, c = (2, 0),
// (0, 2), (0, 0) and the unit triangle as targets it is a scaling by 2. The three targets must not
// be collinear, or det is zero.
AffineTransform SymmetryEngine::transFrom(Point a, Point b, Point c, Point toA, Point toB, Point toC)
{
    // M sends (1, 0), (0, 1), (0, 0) to a, b, c and F to toA, toB, toC; the
    // result is M after the inverse of F. Its linear part is M·adj(F)/det(F),
    // which is exactly the identity when both triangles are the same.
    const double ma = a.x - c.x, mb = a.y - c.y, mc = b.x - c.x, md = b.y - c.y;
    const double fa = toA.x - toC.x, fb = toA.y - toC.y, fc = toB.x - toC.x, fd = toB.y - toC.y;
    const double det = fa * fd - fb * fc;
    const double la = (ma * fd - mc * fb) / det, lb = (mb * fd - md * fb) / det;
    const double lc = (mc * fa - ma * fc) / det, ld = (md * fa - mb * fc) / det;
    return { la, lb, lc, ld, c.x - (la * toC.x + lc * toC.y), c.y - (lb * toC.x + ld * toC.y) };
}

// Takes an absolute zoom, not a factor: going from scale 1 to 2 gives r = 2, and asking for 2
// again gives r = 1. It starts from the committed transform, so changes made only to globalTrafo
// are dropped.
void SymmetryEngine::setzoom(double z)
{
    const double r = z / rodozidiScale;
    // The committed transform applied to r·p: larger about the document origin.
    // Written without the round trip through the inverse, so that the same
    // zoom again leaves the transform exactly as it is.
    globalTrafo = r == 1 ? oldglobalTrafo : AffineTransform::makeScale(r, r).concat(oldglobalTrafo);
    iglobalTrafo = globalTrafo.inverted();
    rodozidiScale = z;
    oldglobalTrafo = globalTrafo;
    oldiglobalTrafo = iglobalTrafo;
    // These resets are why buildList and the builders store their own colour count and hypType
    // after zooming, not before.
    nColors = 2;
    hypType = 1;
}

// ---------------------------------------------------------------- dispatch

void SymmetryEngine::initGroup(bool rescale) { dispatch(0, rescale); }
// For a non-zero variant the scale is reset in any case, so rescale decides only whether a
// rosette's transform is set up again.
void SymmetryEngine::initGroupVar1(bool rescale) { dispatch(1, rescale); }
void SymmetryEngine::initGroupVar2(bool rescale) { dispatch(2, rescale); }
void SymmetryEngine::initGroupVar3(bool rescale) { dispatch(3, rescale); }
void SymmetryEngine::initGroupForColorVar(bool rescale) { dispatch(colorVar, rescale); }

void SymmetryEngine::dispatch(int variant, bool rescale)
{
    // Must be settled before the builder runs, because the tile list it makes depends on tileSide.
    expand = 2.0;
    if (variant == 0) {
        exporttype = 1;
        if (rescale)
            setzoom(1.0);
    } else {
        // The colour variants always start from the plain scale.
        setzoom(1.0);
        exporttype = 1;
    }
    // A squeezed cell in groups below 9 gets the full backsize as its tile. Design grids 1 and 2
    // keep the half tile.
    if (squeeze != 0 && group < 9 && designGrid != 1 && designGrid != 2)
        expand = 1.0;

    // A variant the group does not offer is drawn as the plain group in one
    // colour; otherwise its list could be shorter than its colour count.
    if (const auto choice = effectiveDispatch(group, variant, rosetteN, rosetteMir)) {
        if (group == kGroupRosette) {
            expand = 1.0;
            if (rescale)
                rosetteTrafo();
        }
        runBuilder(choice->builder);
        // Comes after the builder, which may write its own colour count; zero means that count
        // stands.
        if (choice->colorsAfter != 0)
            nColors = choice->colorsAfter;
    }
    extractRotations();

    // The egg mesh follows the group (Metal only; the OpenGL ES engine has no egg).
    if (variant == 0 && m_kind == Kind::Metal && m_ports.master && m_ports.master->reallyEgg() && m_ports.paintView)
        m_ports.paintView->initGeometry();
}

// nColors is 2 after any zoom, even for a plain group, so it counts only while a colour variant is
// chosen.
int SymmetryEngine::numberOfColors() const { return colorVar != 0 ? nColors : 1; }

void SymmetryEngine::extractRotations()
{
    std::vector<AffineTransform> rotations;
    // A positive determinant keeps orientation: rotations and shifts pass, while mirrors and glide
    // reflections, such as the map (x, -y) with determinant -1, are left out.
    for (const AffineTransform& t : transformations)
        if (t.a * t.d - t.b * t.c > 0)
            rotations.push_back(t);
    rottransformations = std::move(rotations);
}

void SymmetryEngine::personalInit()
{
    setzoom(1.0);
    personalInitP4G();
    // Reported after the build, since both setzoom and the builder can change nColors.
    if (m_ports.ctrs)
        m_ports.ctrs->setNumberSymColors(numberOfColors());
}

void SymmetryEngine::setColorMode(int variant)
{
    if (variant == colorVar)
        return;
    // Tested before colorVar is touched, so a refused switch leaves variant and list in agreement.
    if (switchRefused()) {
        // Keep variant, group and list; only the refused switch's notifications go out.
        setGroup(group);
        return;
    }
    colorVar = variant;
    // setGroup does nothing to the list when asked for the current group, so the number is saved,
    // group is cleared, and the saved number is passed back in.
    const int g = group;
    group = kGroupNone; // makes the switch rebuild
    setGroup(g);
    if (m_ports.documentStore)
        m_ports.documentStore->redrawIfNotDesignMode();
    if (m_ports.ctrs) {
        m_ports.ctrs->setNeedsDisplay();
        if (SymmetryDisplay* menu = m_ports.ctrs->colorController())
            menu->setNeedsDisplay();
    }
}

void SymmetryEngine::setHypMode(int variant)
{
    if (m_ports.paintView)
        m_ports.paintView->setHypMode(variant, group);
}

// The two notifications at the end go out even when the switch is refused or the group is
// unchanged; only the rebuild and the annotations depend on a real change.
void SymmetryEngine::setGroup(int g, bool rescale)
{
    if (!switchRefused()) {
        logDebug(">>>SETTING GROUP %i", g);
        logDebug(">>>BACKUP GROUP %i", lastPlaneGroup);
        if (g != group) {
            switchGroup(g, rescale);
            if (m_ports.documentStore)
                m_ports.documentStore->annotationsIfDesignMode();
        }
    }
    if (m_ports.master)
        m_ports.master->updateInfoForLocalSym();
    if (m_ports.paintView)
        m_ports.paintView->conditionalClear();
}

// ---------------------------------------------------------------- builders

void SymmetryEngine::buildList(ListBuilder builder)
{
    // Zoom comes first because calculateGridData picks the screen cells through globalTrafo. A
    // recipe zoom of 1 or less leaves the current zoom as it is.
    const ListRecipe& recipe = listRecipe(builder);
    if (recipe.zoom > 1)
        setzoom(recipe.zoom);
    calculateBasType(recipe.basisType);
    if (recipe.hexWrapCell) {
        // The motif lattice is a third of the basis; the wrap cell keeps bas1
        // and takes (bas1 + bas2) / 3 (60 degrees) or (bas2 - bas1) / 3 (120 degrees)
        // as bas2: three motif cells, a lattice every rotation and mirror keeps.
        const Point motif1 { bas1.x / 3, bas1.y / 3 };
        bas2 = { bas2.x / 3, bas2.y / 3 };
        transformations = {};
        // The maps are placed with the small motif cell, so they must be made before bas2.x is
        // changed below.
        for (const LatticeMap& entry : recipe.entries)
            addTrafo(entry.toDocument(motif1, bas2));
        // For the 60 degree basis bas2 is now about (42.7, 73.9) and becomes (128, 73.9). The area
        // with bas1 is 256 * 73.9, a third of the full hexagonal cell, and the shift lists are
        // then built from this cell.
        bas2.x = bas2.x * 3;
        calculateGridData();
    } else {
        calculateGridData();
        transformations = {};
        for (const LatticeMap& entry : recipe.entries)
            addTrafo(entry.toDocument(bas1, bas2));
    }
    // Zero keeps the present count, which is 2 if a zoom was set on the way.
    if (recipe.nColors != 0)
        nColors = recipe.nColors;
}

// Design grid 2 switches to the triangular recipe and 5 to the C recipe. The plain builders for
// P2, PM, CM and CMM redirect in the same manner where they have such a recipe; the colour
// variants do not look at the grid.
void SymmetryEngine::personalInitP1()
{
    if (designGrid == 2)
        return personalInitP1Triang();
    if (designGrid == 5)
        return personalInitP1C();
    buildList(ListBuilder::P1);
}
void SymmetryEngine::personalInitP1V1() { buildList(ListBuilder::P1V1); }
void SymmetryEngine::personalInitP1V2() { buildList(ListBuilder::P1V2); }
void SymmetryEngine::personalInitP1Triang() { buildList(ListBuilder::P1Triang); }
void SymmetryEngine::personalInitP1C() { buildList(ListBuilder::P1C); }

void SymmetryEngine::personalInitP2()
{
    if (designGrid == 2)
        return personalInitP2Triang();
    if (designGrid == 5)
        return personalInitP2C();
    buildList(ListBuilder::P2);
}
void SymmetryEngine::personalInitP2V2() { buildList(ListBuilder::P2V2); }
void SymmetryEngine::personalInitP2V3() { buildList(ListBuilder::P2V3); }
void SymmetryEngine::personalInitP2Triang() { buildList(ListBuilder::P2Triang); }
void SymmetryEngine::personalInitP2C() { buildList(ListBuilder::P2C); }

void SymmetryEngine::personalInitPM()
{
    if (designGrid == 2)
        return personalInitPMTriang();
    buildList(ListBuilder::PM);
}
void SymmetryEngine::personalInitPMV2() { buildList(ListBuilder::PMV2); }
void SymmetryEngine::personalInitPMV3() { buildList(ListBuilder::PMV3); }
void SymmetryEngine::personalInitPMTriang() { buildList(ListBuilder::PMTriang); }

void SymmetryEngine::personalInitPG() { buildList(ListBuilder::PG); }
void SymmetryEngine::personalInitPGV2() { buildList(ListBuilder::PGV2); }

void SymmetryEngine::personalInitCM()
{
    if (designGrid == 2)
        return personalInitCMTriang();
    buildList(ListBuilder::CM);
}
void SymmetryEngine::personalInitCMTriang() { buildList(ListBuilder::CMTriang); }

void SymmetryEngine::personalInitPMG() { buildList(ListBuilder::PMG); }
void SymmetryEngine::personalInitPMGV2() { buildList(ListBuilder::PMGV2); }
void SymmetryEngine::personalInitPMGV3() { buildList(ListBuilder::PMGV3); }
void SymmetryEngine::personalInitPMM() { buildList(ListBuilder::PMM); }
void SymmetryEngine::personalInitPMMV2() { buildList(ListBuilder::PMMV2); }
void SymmetryEngine::personalInitPGG() { buildList(ListBuilder::PGG); }
void SymmetryEngine::personalInitPGGV2() { buildList(ListBuilder::PGGV2); }

// On design grid 2 this shares the PMMTriang list; personalInitPMM itself has no such redirection.
void SymmetryEngine::personalInitCMM()
{
    if (designGrid == 2)
        return personalInitPMMTriang();
    buildList(ListBuilder::CMM);
}
void SymmetryEngine::personalInitCMMV2() { buildList(ListBuilder::CMMV2); }
void SymmetryEngine::personalInitPMMTriang() { buildList(ListBuilder::PMMTriang); }

void SymmetryEngine::personalInitP4()
{
    buildList(ListBuilder::P4);
    // Set here because a call without rescale may reach this point without setzoom having reset
    // it. Colour variants always pass through setzoom in dispatch.
    hypType = 1;
}
void SymmetryEngine::personalInitP4Col() { buildList(ListBuilder::P4Col); }
void SymmetryEngine::personalInitP4M()
{
    buildList(ListBuilder::P4M);
    hypType = 1;
}
void SymmetryEngine::personalInitP4MV2() { buildList(ListBuilder::P4MV2); }
void SymmetryEngine::personalInitP4MV3() { buildList(ListBuilder::P4MV3); }
void SymmetryEngine::personalInitP4G()
{
    buildList(ListBuilder::P4G);
    hypType = 1;
}
void SymmetryEngine::personalInitP4GV2() { buildList(ListBuilder::P4GV2); }

void SymmetryEngine::personalInitP3() { buildList(ListBuilder::P3); }
void SymmetryEngine::personalInitP3V2() { buildList(ListBuilder::P3V2); }
void SymmetryEngine::personalInitP3M1() { buildList(ListBuilder::P3M1); }
void SymmetryEngine::personalInitP3M1V1() { buildList(ListBuilder::P3M1V1); }
void SymmetryEngine::personalInitP3M1V2() { buildList(ListBuilder::P3M1V2); }
void SymmetryEngine::personalInitP31M() { buildList(ListBuilder::P31M); }
void SymmetryEngine::personalInitP31MV2() { buildList(ListBuilder::P31MV2); }
void SymmetryEngine::personalInitP6() { buildList(ListBuilder::P6); }
void SymmetryEngine::personalInitP6V3() { buildList(ListBuilder::P6V3); }
void SymmetryEngine::personalInitP6M() { buildList(ListBuilder::P6M); }
void SymmetryEngine::personalInitP6MV1() { buildList(ListBuilder::P6MV1); }
void SymmetryEngine::personalInitP6MV2() { buildList(ListBuilder::P6MV2); }

// The rosette builders and rosetteTrafo are in Rosette.cpp.

void SymmetryEngine::runBuilder(ListBuilder builder)
{
    using B = ListBuilder;
    // Goes through the named methods and not straight to buildList, so that the design grid
    // redirections and the hypType settings take effect. A new ListBuilder value needs its own
    // case, or the old list stays in place.
    switch (builder) {
    case B::P1: return personalInitP1();
    case B::P1V1: return personalInitP1V1();
    case B::P1V2: return personalInitP1V2();
    case B::P1Triang: return personalInitP1Triang();
    case B::P1C: return personalInitP1C();
    case B::P2: return personalInitP2();
    case B::P2V2: return personalInitP2V2();
    case B::P2V3: return personalInitP2V3();
    case B::P2Triang: return personalInitP2Triang();
    case B::P2C: return personalInitP2C();
    case B::PM: return personalInitPM();
    case B::PMV2: return personalInitPMV2();
    case B::PMV3: return personalInitPMV3();
    case B::PMTriang: return personalInitPMTriang();
    case B::PG: return personalInitPG();
    case B::PGV2: return personalInitPGV2();
    case B::CM: return personalInitCM();
    case B::CMTriang: return personalInitCMTriang();
    case B::PMG: return personalInitPMG();
    case B::PMGV2: return personalInitPMGV2();
    case B::PMGV3: return personalInitPMGV3();
    case B::PMM: return personalInitPMM();
    case B::PMMV2: return personalInitPMMV2();
    case B::PGG: return personalInitPGG();
    case B::PGGV2: return personalInitPGGV2();
    case B::CMM: return personalInitCMM();
    case B::CMMV2: return personalInitCMMV2();
    case B::PMMTriang: return personalInitPMMTriang();
    case B::P4: return personalInitP4();
    case B::P4Col: return personalInitP4Col();
    case B::P4M: return personalInitP4M();
    case B::P4MV2: return personalInitP4MV2();
    case B::P4MV3: return personalInitP4MV3();
    case B::P4G: return personalInitP4G();
    case B::P4GV2: return personalInitP4GV2();
    case B::P3: return personalInitP3();
    case B::P3V2: return personalInitP3V2();
    case B::P3M1: return personalInitP3M1();
    case B::P3M1V1: return personalInitP3M1V1();
    case B::P3M1V2: return personalInitP3M1V2();
    case B::P31M: return personalInitP31M();
    case B::P31MV2: return personalInitP31MV2();
    case B::P6: return personalInitP6();
    case B::P6V3: return personalInitP6V3();
    case B::P6M: return personalInitP6M();
    case B::P6MV1: return personalInitP6MV1();
    case B::P6MV2: return personalInitP6MV2();
    case B::Rosette: return personalInitRosette();
    case B::RosetteV2: return personalInitRosetteV2();
    }
}

} // namespace rodozidi
