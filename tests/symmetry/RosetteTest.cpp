// Rosettes: the two list layouts, their colour counts under every colour
// variant, the view transform, order and mirror changes, and leaving the rosette.
#include "SymmetryPrinters.h"
#include "support/SymmetrySwitchFakes.h"
#include "symmetry/Rosette.h"
#include "symmetry/SymmetryEngine.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

using namespace rodozidi;
using namespace rodozidi::test;

namespace {

using L = RosetteLayout;

// Turn by 2 * pi * k / n about the origin, with x' = a x + c y and y' = b x + d y. For n = 4 and k
// = 1 it sends (1, 0) to (0, 1).
AffineTransform rotation(int k, int n)
{
    const double theta = (double(k) * 2.0) * std::numbers::pi / double(n);
    return { std::cos(theta), std::sin(theta), -std::sin(theta), std::cos(theta), 0, 0 };
}

// Mirror in the line through the origin at half of theta. k = 0 is the mirror in the x axis, (1,
// 0, 0, -1); for n = 4 and k = 1 theta is 90 degrees, and x and y change places.
AffineTransform reflection(int k, int n)
{
    const double theta = (double(k) * 2.0) * std::numbers::pi / double(n);
    return { std::cos(theta), std::sin(theta), std::sin(theta), -std::cos(theta), 0, 0 };
}

void expectNear(const AffineTransform& got, const AffineTransform& want, const std::string& what)
{
    const double g[] = { got.a, got.b, got.c, got.d, got.tx, got.ty };
    const double w[] = { want.a, want.b, want.c, want.d, want.tx, want.ty };
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(g[i], w[i], 1e-12) << what << " component " << i;
}

// An entry of a rosette list as an element of the dihedral group: (k, reflected).
struct Element {
    // Index of the angle 2 * pi * k / n, kept in 0 to n - 1 so that equal elements compare equal.
    int k;
    bool reflected;
};

// Recovers (k, reflected) from a matrix. The first column is (cos theta, sin theta) for rotations
// and mirrors alike, so atan2 finds the angle for both and the sign of the determinant tells them
// apart. lround absorbs the error of the trigonometry.
Element identify(const AffineTransform& t, int n)
{
    const bool reflected = t.determinant() < 0;
    double turns = std::atan2(t.b, t.a) / (2 * std::numbers::pi) * n;
    int k = int(std::lround(turns)) % n;
    // atan2 returns angles from -pi to pi, so the second half of the turn comes out negative: for
    // n = 4 a turn by 270 degrees reads as -1 and becomes 3.
    if (k < 0)
        k += n;
    return { k, reflected };
}

// p after q: R_a R_b = R_(a+b), R_a M_b = M_(a+b), M_a R_b = M_(a-b), M_a M_b = R_(a-b).
Element compose(Element p, Element q, int n)
{
    // With n = 4, M1 after R3 has k = 1 - 3 = -2, which wraps to 2, and one reflection, giving M2.
    const int k = p.reflected ? p.k - q.k : p.k + q.k;
    // In C++ % keeps the sign of its left operand, hence the added n and the second %. Two
    // reflections cancel, so the flags combine as an exclusive or.
    return { ((k % n) + n) % n, p.reflected != q.reflected };
}

TEST(RosetteList, EntriesAndOrderOfBothLayouts)
{
    for (int n : { 1, 2, 4, 6, 7, 9 }) {
        for (bool mirrors : { false, true }) {
            for (L layout : { L::Interleaved, L::Grouped }) {
                const std::string what = "N " + std::to_string(n) + (mirrors ? " mirrors" : "")
                                         + (layout == L::Grouped ? " grouped" : " interleaved");
                const auto list = rosetteTransformations(n, mirrors, layout);
                ASSERT_EQ(list.size(), size_t(mirrors ? 2 * n : n)) << what;
                EXPECT_TRUE(list[0].isIdentity()) << what;
                for (int k = 0; k < n; ++k) {
                    // Without mirrors the list is just the rotations in order of k, the same for
                    // both layouts.
                    if (!mirrors) {
                        expectNear(list[size_t(k)], rotation(k, n), what + " R" + std::to_string(k));
                        continue;
                    }
                    // Interleaved puts each rotation next to its mirror, R0 M0 R1 M1; grouped puts
                    // the rotations before the mirrors. For n = 4 and k = 3 the rotation is at 6
                    // or 3, and the mirror is at 7 either way.
                    const size_t r = layout == L::Interleaved ? size_t(2 * k) : size_t(k);
                    const size_t m = layout == L::Interleaved ? size_t(2 * k + 1) : size_t(n + k);
                    expectNear(list[r], rotation(k, n), what + " R" + std::to_string(k));
                    expectNear(list[m], reflection(k, n), what + " M" + std::to_string(k));
                }
                if (mirrors) {
                    EXPECT_EQ(list[layout == L::Interleaved ? 1 : size_t(n)], AffineTransform(1, 0, 0, -1, 0, 0))
                        << what;
                }
            }
        }
    }
    // The half turn of N = 2 is cos and sin of pi in double precision.
    const auto half = rosetteTransformations(2, false, L::Interleaved);
    // sin(pi) in double precision is about 1.2e-16, not 0, and the exact comparison requires the
    // list to keep that residue.
    EXPECT_EQ(half[1], AffineTransform(std::cos(std::numbers::pi), std::sin(std::numbers::pi),
                                       -std::sin(std::numbers::pi), std::cos(std::numbers::pi), 0, 0));
}

TEST(RosetteList, ColourCountOfEachLayout)
{
    struct Row {
        int n;
        bool mirrors;
        int interleaved;
        int grouped;
    };
    // The rows follow divisibility. Interleaved without mirrors gives 2 for even n, otherwise 3
    // for a multiple of 3, otherwise 1; with mirrors it gives 2. Grouped without mirrors gives 3
    // for a multiple of 3, otherwise 1; with mirrors it gives 3 for an odd multiple of 3 and
    // otherwise 2, as 9 against 6 shows.
    const Row rows[] = {
        { 1, false, 1, 1 }, { 1, true, 2, 2 }, { 2, false, 2, 1 }, { 2, true, 2, 2 },
        { 4, false, 2, 1 }, { 4, true, 2, 2 }, { 6, false, 2, 3 }, { 6, true, 2, 2 },
        { 7, false, 1, 1 }, { 7, true, 2, 2 }, { 9, false, 3, 3 }, { 9, true, 2, 3 },
        { 3, false, 3, 3 }, { 12, false, 2, 3 }, { 15, true, 2, 3 },
    };
    for (const Row& row : rows) {
        EXPECT_EQ(rosetteColorCount(row.n, row.mirrors, L::Interleaved), row.interleaved)
            << row.n << (row.mirrors ? " mirrors" : "");
        EXPECT_EQ(rosetteColorCount(row.n, row.mirrors, L::Grouped), row.grouped)
            << row.n << (row.mirrors ? " mirrors" : "");
    }
}

// What an engine held after one build, copied out because the engine and its host end with
// dispatchRosette.
struct Dispatched {
    std::vector<AffineTransform> list;
    int nColors;
    int numberOfColors;
};

// Sets the rosette fields directly and rebuilds through initGroupForColorVar. colorsBefore plants
// an old colour count, so a build that did not set its own would show it.
Dispatched dispatchRosette(int n, bool mirrors, int variant, int colorsBefore = 5)
{
    SymmetryRecorder host;
    SymmetryEngine engine;
    host.attach(engine);
    engine.group = kGroupRosette;
    engine.rosetteN = n;
    engine.rosetteMir = mirrors;
    engine.colorVar = variant;
    engine.nColors = colorsBefore;
    engine.initGroupForColorVar(true);
    return { engine.transformations, engine.nColors, engine.numberOfColors() };
}

// What the engine draws for (N, mirrors, variant); of the variants the colour
// buttons do not offer, those whose list would leave copies out are drawn plain.
TEST(RosetteList, DispatchTableForOrderMirrorsAndVariant)
{
    struct Row {
        int n;
        bool mirrors;
        // Indexed by colour variant, like colours below. Without mirrors both layouts hold the
        // same transformations, so there only the colour count tells them apart.
        L layout[4];
        int colours[4]; // numberOfColors per variant
    };
    const L I = L::Interleaved, G = L::Grouped;
    const Row rows[] = {
        { 1, false, { I, I, I, I }, { 1, 1, 1, 1 } },
        { 1, true, { I, I, G, I }, { 1, 2, 2, 1 } },
        { 2, false, { I, I, I, I }, { 1, 2, 1, 1 } },
        { 2, true, { I, I, G, I }, { 1, 2, 2, 1 } },
        { 4, false, { I, I, I, I }, { 1, 2, 1, 1 } },
        { 4, true, { I, I, G, I }, { 1, 2, 2, 1 } },
        { 6, false, { I, I, G, I }, { 1, 2, 3, 3 } },
        { 6, true, { I, I, G, I }, { 1, 2, 2, 3 } },
        { 7, false, { I, I, I, I }, { 1, 1, 1, 1 } },
        { 7, true, { I, I, G, I }, { 1, 2, 2, 1 } },
        { 9, false, { I, I, G, I }, { 1, 3, 3, 3 } },
        { 9, true, { I, I, G, I }, { 1, 2, 3, 3 } },
    };
    for (const Row& row : rows) {
        for (int v = 0; v < 4; ++v) {
            SCOPED_TRACE("N " + std::to_string(row.n) + (row.mirrors ? " mirrors" : "") + " variant "
                         + std::to_string(v));
            // Variant 0 is one colour throughout. In these rows variant 3 gives three colours
            // where N is divisible by 3: N = 6 with mirrors has 12 copies, four per colour. N = 4
            // with mirrors has 8, which 3 does not divide, and stays plain.
            const Dispatched got = dispatchRosette(row.n, row.mirrors, v);
            EXPECT_EQ(got.list, rosetteTransformations(row.n, row.mirrors, row.layout[v]));
            EXPECT_EQ(got.numberOfColors, row.colours[v]);
        }
    }
}

// Every copy is drawn, and each colour variant the buttons offer colours the
// rosette so that its symmetries permute the colours (a colour symmetry, not a
// random one). A loaded document may carry another variant; it keeps the
// colours of its list (two for a mirrored odd order under variant 2), which
// need not be a colour symmetry.
TEST(RosetteList, EveryOrderDrawsEveryCopyInAConsistentColouring)
{
    for (int n = 1; n <= 64; ++n) {
        for (bool mirrors : { false, true }) {
            for (int v = 0; v < 4; ++v) {
                for (int before : { 1, 2, 5 }) {
                    SCOPED_TRACE("N " + std::to_string(n) + (mirrors ? " mirrors" : "") + " variant "
                                 + std::to_string(v) + " colours before " + std::to_string(before));
                    const Dispatched got = dispatchRosette(n, mirrors, v, before);
                    const int length = int(got.list.size());
                    const int colours = got.numberOfColors;
                    ASSERT_EQ(length, mirrors ? 2 * n : n);
                    ASSERT_GE(colours, 1);
                    // Colours are dealt out cyclically along the list, so divisibility gives each
                    // colour the same number of copies.
                    EXPECT_EQ(length % colours, 0);

                    std::vector<Element> elements;
                    for (const AffineTransform& t : got.list)
                        elements.push_back(identify(t, n));
                    // Colour class of an element: its position in the list modulo the colour
                    // count. Products of list entries must be in the list again, so a failed
                    // lookup means that the list is not closed as a group.
                    auto classOf = [&](Element e) {
                        for (int i = 0; i < length; ++i)
                            if (elements[size_t(i)].k == e.k && elements[size_t(i)].reflected == e.reflected)
                                return i % colours;
                        ADD_FAILURE() << "not in the list";
                        return -1;
                    };
                    if (!offersColorVariant(kGroupRosette, v, n, mirrors))
                        continue;
                    // Applying any symmetry g maps copy h (class c) to copy g∘h; the class
                    // of g∘h must depend on c only.
                    for (const Element g : elements) {
                        // image[c] is the colour to which g sends class c, with -1 for not seen
                        // yet. The first copy of a class fixes it and later copies must agree. For
                        // N = 3 without mirrors and three colours, R1 gives { 1, 2, 0 }.
                        std::vector<int> image(size_t(colours), -1);
                        for (int i = 0; i < length; ++i) {
                            const int from = i % colours;
                            const int to = classOf(compose(g, elements[size_t(i)], n));
                            if (image[size_t(from)] == -1)
                                image[size_t(from)] = to;
                            EXPECT_EQ(image[size_t(from)], to) << "class " << from;
                        }
                    }
                }
            }
        }
    }
}

TEST(RosetteBuilder, SetsBasisCellListAndColoursWhateverCameBefore)
{
    SymmetryRecorder host;
    SymmetryEngine engine;
    host.attach(engine);
    engine.rosetteN = 7;
    engine.rosetteMir = true;
    engine.nColors = 5;
    engine.personalInitRosetteV2();
    EXPECT_EQ(engine.bas1, Point(100, 100));
    EXPECT_EQ(engine.bas2, Point(100, -100));
    EXPECT_EQ(engine.shiftpoints, std::vector<Point> { Point(-256, -256) });
    EXPECT_EQ(engine.shiftpoints2, std::vector<Point> { Point(256, 256) });
    EXPECT_EQ(engine.transformations.size(), 14u);
    EXPECT_EQ(engine.nColors, 2); // set explicitly, not the 5 left from before

    // Orders from a document are clamped before they reach the list.
    for (const auto& [order, length] : { std::pair { 0, 1 }, { -3, 1 }, { 65, 64 }, { 1000, 64 } }) {
        // With mirrors off the list length equals the order in use, which makes the limits 1 and
        // 64 visible.
        engine.rosetteN = order;
        engine.rosetteMir = false;
        engine.personalInitRosette();
        EXPECT_EQ(engine.transformations.size(), size_t(length)) << order;
    }
}

TEST(RosetteTrafo, TabletAndPhoneViewTransforms)
{
    struct Row {
        SymmetryEngine::Kind kind;
        bool iPad, iPhone;
        Point centre, unit; // view points of document (0, 0) and (100, 0)
    };
    // The phone's rosette stands in the middle of its 320 points, as large on
    // both engines: the Metal view's points are 667 / 768 of the phone's.
    const double m = 768.0 / 667.0;
    // On the tablet, document (100, 0) lies 200 points from the centre, so the scale is 2. On the
    // phone the Metal scale is 0.6 and the legacy one about 0.521, because 60 Metal points cover
    // 60 * 667 / 768 = 52.1 phone points.
    const Row rows[] = {
        { SymmetryEngine::Kind::Metal, true, false, { 367, 384 }, { 567, 384 } },
        { SymmetryEngine::Kind::Legacy, true, false, { 367, 384 }, { 567, 384 } },
        { SymmetryEngine::Kind::Metal, false, true, { 160 * m, 320 * m }, { 160 * m + 60, 320 * m } },
        { SymmetryEngine::Kind::Legacy, false, true, { 160, 320 }, { 160 + 60 / m, 320 } },
    };
    for (const Row& row : rows) {
        SymmetryEngine engine(row.kind);
        engine.iPad = row.iPad;
        engine.iPhone = row.iPhone;
        engine.rosetteTrafo();
        EXPECT_NEAR(engine.globalTrafo.apply(Point(0, 0)).x, row.centre.x, 1e-9);
        EXPECT_NEAR(engine.globalTrafo.apply(Point(0, 0)).y, row.centre.y, 1e-9);
        EXPECT_NEAR(engine.globalTrafo.apply(Point(100, 0)).x, row.unit.x, 1e-9);
        EXPECT_NEAR(engine.globalTrafo.apply(Point(100, 0)).y, row.unit.y, 1e-9);
        // The view is committed at once: current and old copies agree, the inverses match, and the
        // zoom restarts at 1, so a later setzoom scales relative to this frame.
        EXPECT_EQ(engine.oldglobalTrafo, engine.globalTrafo);
        EXPECT_EQ(engine.iglobalTrafo, engine.globalTrafo.inverted());
        EXPECT_EQ(engine.oldiglobalTrafo, engine.iglobalTrafo);
        EXPECT_EQ(engine.rodozidiScale, 1.0);
    }
    EXPECT_EQ(AffineTransform(2, 0, 0, 2, 367, 384),
              [] {
                  SymmetryEngine e;
                  e.iPad = true;
                  e.rosetteTrafo();
                  return e.globalTrafo;
              }());

    // Geometry mode, or neither device flag, keeps the transforms.
    for (bool geo : { true, false }) {
        SymmetryEngine engine;
        engine.iPad = geo;
        engine.geomode = geo;
        const AffineTransform before { 3, 0, 0, 3, 10, 20 };
        engine.globalTrafo = engine.oldglobalTrafo = before;
        // The inverses get the same matrix and not the true inverse, so in geometry mode a
        // recomputed one would be noticed. The pass without device flags does not compare
        // iglobalTrafo.
        engine.iglobalTrafo = engine.oldiglobalTrafo = before;
        engine.rosetteTrafo();
        EXPECT_EQ(engine.globalTrafo, before);
        EXPECT_EQ(engine.oldglobalTrafo, before);
        if (geo) {
            EXPECT_EQ(engine.iglobalTrafo, before);
        }
    }
}

TEST(RosetteEngine, EnteringFromAPlaneGroupUsesTheRosetteFrame)
{
    SymmetrySwitchRecorder host;
    SymmetryEngine engine;
    host.attach(engine);
    engine.iPad = true;
    engine.setGroup(13);
    engine.rosetteMode = true;
    engine.setGroup(kGroupRosette);
    EXPECT_EQ(engine.group, kGroupRosette);
    // setGroup remembers the plane group that was in force; restoreFromRosette later returns to
    // it.
    EXPECT_EQ(engine.lastPlaneGroup, 13);
    EXPECT_EQ(engine.globalTrafo, AffineTransform(2, 0, 0, 2, 367, 384));
    // The test sets neither order nor mirrors, so these are the engine's defaults: 14
    // transformations. rottransformations has one entry per step of the order and does not count
    // the mirrors.
    EXPECT_EQ(engine.transformations, rosetteTransformations(7, true, L::Interleaved));
    EXPECT_EQ(engine.expand, 1.0);
    EXPECT_EQ(engine.rottransformations.size(), 7u);
}

TEST(RosetteEngine, NewOrderOrMirrorsRebuildTheFirstListAndRedraw)
{
    SymmetrySwitchRecorder host;
    SymmetryEngine engine;
    host.attach(engine);
    engine.setGroup(kGroupRosette);
    engine.setColorMode(2); // the grouped layout, offered or not
    ASSERT_EQ(engine.transformations, rosetteTransformations(7, true, L::Grouped));
    // A new order builds the interleaved list although colour mode 2 is in force. The grouped list
    // comes back once the colour mode is chosen anew.
    engine.setRosetteValues(true, 6);
    ASSERT_EQ(engine.transformations, rosetteTransformations(6, true, L::Interleaved));
    engine.setColorMode(0);
    engine.setColorMode(2);
    ASSERT_EQ(engine.transformations, rosetteTransformations(6, true, L::Grouped));

    host.calls.clear();
    engine.setRosetteValues(true, 6);
    EXPECT_TRUE(host.calls.empty()) << "unchanged values do nothing";

    engine.setRosetteValues(false, 9);
    // Comparing the whole list of calls checks their order and also rules out a second redraw.
    EXPECT_EQ(host.calls, (std::vector<std::string> { "updateInfoForLocalSym", "redrawIfNotDesignMode" }));
    EXPECT_EQ(engine.rosetteN, 9);
    EXPECT_FALSE(engine.rosetteMir);
    // The first builder whatever the variant: interleaved layout and its count.
    EXPECT_EQ(engine.transformations, rosetteTransformations(9, false, L::Interleaved));
    EXPECT_EQ(engine.nColors, 3);
    EXPECT_EQ(engine.rottransformations.size(), 9u);

    // A replayed record's order is clamped before it is compared and built.
    engine.setRosetteValues(false, 0);
    EXPECT_EQ(engine.rosetteN, 1);
    EXPECT_EQ(engine.transformations.size(), 1u);
    host.calls.clear();
    // -4 is clamped to 1, which is already the order, so no change is found and the host hears
    // nothing. Comparing before clamping would rebuild and redraw the same rosette.
    engine.setRosetteValues(false, -4);
    EXPECT_TRUE(host.calls.empty());
    engine.setRosetteValues(true, 500);
    EXPECT_EQ(engine.rosetteN, 64);
    EXPECT_EQ(engine.transformations.size(), 128u);
}

TEST(RosetteEngine, LeavingReturnsToTheRememberedPlaneGroup)
{
    SymmetrySwitchRecorder host;
    SymmetryEngine engine;
    host.attach(engine);
    engine.setGroup(10);
    engine.setGroup(kGroupRosette);
    ASSERT_EQ(engine.lastPlaneGroup, 10);
    // Drops the calls of the setup, so that front() below is the first call made by leaving the
    // rosette.
    host.calls.clear();
    std::vector<std::string> lines;
    setLogSink([&lines](const std::string& line) { lines.push_back(line); });
    engine.restoreFromRosette();
    // Removed before the assertions, because a failing ASSERT returns at once and would leave the
    // sink referring to a vector that no longer exists.
    setLogSink(nullptr);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "CALL RESOTER FROm ROSETTE");
    EXPECT_EQ(host.calls.front(), "selGroupNr 10");
    EXPECT_EQ(engine.group, 10);
    EXPECT_EQ(engine.lastPlaneGroup, 10);
    EXPECT_EQ(engine.rodozidiScale, 1.0);
    // Group 10 has a list of eight; the 14 entries of the default rosette are gone.
    EXPECT_EQ(engine.transformations.size(), 8u);
}

// A refused return leaves the rosette in force instead of group -1 with the rosette list.
TEST(RosetteEngine, RefusedLeavingKeepsTheRosette)
{
    enum Refusal { Blocked, Touched, Stroking, MasterRefuses };
    for (Refusal refusal : { Blocked, Touched, Stroking, MasterRefuses }) {
        SCOPED_TRACE(refusal);
        SymmetrySwitchRecorder host;
        SymmetryEngine engine;
        host.attach(engine);
        engine.setGroup(4);
        engine.setGroup(kGroupRosette);
        const auto list = engine.transformations;
        const AffineTransform view = engine.globalTrafo;
        // Each pass turns on one reason for refusal and sets the other three to values that permit
        // leaving.
        host.blocked = refusal == Blocked;
        host.touches = refusal == Touched ? 1 : 0;
        host.stroking = refusal == Stroking;
        host.acceptSelection = refusal != MasterRefuses;
        engine.restoreFromRosette();
        EXPECT_EQ(engine.group, kGroupRosette);
        EXPECT_EQ(engine.transformations, list);
        // The remembered group survives the refusal, so a later attempt can still return to it.
        EXPECT_EQ(engine.lastPlaneGroup, 4);
        // The first three reasons stop the return before the host is asked to select a group, so
        // the view is unchanged and no call is recorded. When the host itself refuses, the view
        // and the calls are not checked.
        if (refusal != MasterRefuses) {
            EXPECT_EQ(engine.globalTrafo, view);
            EXPECT_EQ(host.count("selGroupNr 4"), 0);
        }
    }
}

} // namespace
