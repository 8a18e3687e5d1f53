/*
 * Checks the symmetry set-ups of a small painting canvas, groups 0 to 16, as plain arithmetic with
 * no view. Most tests get a fresh object from setUp, which sets the group number and then runs
 * initGroup; that order matters, since initGroup reads the number to fill the basis vectors and
 * the list of maps. Maps are compared up to lattice translations, by writing vectors as multiples
 * of the two basis vectors. Further tests cover the folding and copying of points, the cells
 * needed for a view and a map built from point pairs, and the last holds the lists against the
 * main engine's.
 */
#include "book/MiniPaintGroups.h"

#include <gtest/gtest.h>

#include <cmath>

namespace rodozidi::test {
namespace {

// The coefficients of v in the basis (b1, b2).
Point inBasis(Point v, Point b1, Point b2)
{
    // Cramer's rule; the basis vectors must not be parallel, or det is 0. With (150, 0) and (0,
    // 150), det is 22500 and the vector (300, 75) gives the coefficients (2, 0.5).
    const double det = b1.x * b2.y - b1.y * b2.x;
    return { (b2.y * v.x - b2.x * v.y) / det, (b1.x * v.y - b1.y * v.x) / det };
}

// Compares with the nearest whole number, so a rounding error on either side of it is accepted.
bool isWhole(double x) { return std::abs(x - std::round(x)) < 1e-9; }

// Equal up to a lattice translation.
bool sameModLattice(const AffineTransform& s, const AffineTransform& t, const MiniPaintGroups& g)
{
    // The linear parts must agree first; only then does the difference of the translations decide.
    // On a square lattice of side 150, translations (150, -75) and (0, 75) differ by (150, -150),
    // one step along each vector, and count as equal. Against (0, 0) the second coefficient is
    // -0.5, and they do not.
    const double lin = std::abs(s.a - t.a) + std::abs(s.b - t.b) + std::abs(s.c - t.c) + std::abs(s.d - t.d);
    if (lin > 1e-9)
        return false;
    const Point k = inBasis({ s.tx - t.tx, s.ty - t.ty }, g.bas1, g.bas2);
    return isWhole(k.x) && isWhole(k.y);
}

MiniPaintGroups setUp(int group)
{
    MiniPaintGroups g;
    g.group = group;
    g.initGroup();
    return g;
}

TEST(MiniPaintGroups, ListsStartWithTheIdentityAndHaveTheGroupsSizes)
{
    // One size per group number, counting the maps that differ by more than a lattice translation:
    // group 0 has the identity alone, group 16 has twelve.
    const int sizes[] = { 1, 2, 2, 2, 2, 4, 4, 4, 4, 4, 8, 8, 3, 6, 6, 6, 12 };
    for (int group = 0; group < 17; ++group) {
        const MiniPaintGroups g = setUp(group);
        ASSERT_EQ(static_cast<int>(g.transformations.size()), sizes[group]) << "group " << group;
        EXPECT_TRUE(sameModLattice(g.transformations[0], {}, g)) << group;
        EXPECT_EQ(g.transformations[0].tx, 0) << group;
        // Both vectors are 150 long in every group, the hexagonal ones included.
        EXPECT_NEAR(std::hypot(g.bas1.x, g.bas1.y), 150, 1e-9);
        EXPECT_NEAR(std::hypot(g.bas2.x, g.bas2.y), 150, 1e-9);
    }
}

// Every product of two maps of a list is a map of the list up to a lattice
// translation; every map keeps the lattice and is an isometry; no two maps
// are the same modulo the lattice.
TEST(MiniPaintGroups, EveryListIsClosedModuloItsLattice)
{
    for (int group = 0; group < 17; ++group) {
        const MiniPaintGroups g = setUp(group);
        const auto& list = g.transformations;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const AffineTransform& t = list[i];
            // The determinant is -1 for mirrors and glides and 1 for turns, hence the absolute
            // value.
            EXPECT_NEAR(std::abs(t.determinant()), 1, 1e-12) << group << ":" << i;
            EXPECT_NEAR(t.a * t.a + t.b * t.b, 1, 1e-12) << group << ":" << i;
            for (Point b : { g.bas1, g.bas2 }) {
                // applyToVector leaves the translation out. Whole coefficients for both images
                // mean that lattice vectors go to lattice vectors.
                const Point k = inBasis(t.applyToVector(b), g.bas1, g.bas2);
                EXPECT_TRUE(isWhole(k.x) && isWhole(k.y)) << group << ":" << i << " keeps the lattice";
            }
            for (std::size_t j = 0; j < list.size(); ++j) {
                // Each pair is compared once, and a map is never compared with itself.
                if (j > i) {
                    EXPECT_FALSE(sameModLattice(t, list[j], g)) << group << ": " << i << " and " << j;
                }
                // Both indices run over the whole list, so either order of two maps is tried. A
                // product often lands a lattice step away: the glide (-1, 0, 0, 1, 150, -75) of
                // group 3 done twice moves y by -150 and leaves x alone, which counts as the
                // identity.
                const AffineTransform product = t.concat(list[j]);
                bool found = false;
                for (const auto& u : list)
                    found = found || sameModLattice(product, u, g);
                EXPECT_TRUE(found) << "group " << group << ": " << i << " then " << j << " leaves the list";
            }
        }
    }
}

TEST(MiniPaintGroups, RecordsOfTheGlidesMirrorsAndHexagonalLattices)
{
    // Pins single entries exactly, translation included. The closure test would also accept an
    // entry shifted by a whole cell, but such a shift changes these numbers.
    struct Case {
        int group;
        std::size_t index;
        AffineTransform expected;
    };
    // h is the sine of 60 and of 120 degrees, so entry 1 of group 12, with -0.5 and h, is a turn
    // by 120 degrees. r is about 43.30, a third of the height 129.90 of the hexagonal cell.
    const double h = std::sqrt(3.0) / 2;
    const double r = 25 * std::sqrt(3.0);
    const Case cases[] = {
        { 3, 1, { -1, 0, 0, 1, 150, -75 } },
        { 5, 2, { -1, 0, 0, -1, 150, 75 } },
        { 5, 3, { 1, 0, 0, -1, 0, 0 } },
        { 7, 2, { -1, 0, 0, 1, 75, -75 } },
        { 7, 3, { 1, 0, 0, -1, -75, 75 } },
        { 8, 2, { 0, -1, -1, 0, 150, 150 } },
        { 8, 3, { -1, 0, 0, -1, 150, 150 } },
        { 9, 2, { 0, 1, -1, 0, 0, 0 } },
        { 10, 7, { 0, -1, -1, 0, 0, 0 } },
        { 11, 6, { 0, 1, 1, 0, -75, -75 } },
        { 11, 7, { 0, -1, -1, 0, 75, 75 } },
        { 12, 1, { -0.5, h, -h, -0.5, 0, 0 } },
        { 13, 3, { 0.5, h, h, -0.5, 0, 0 } },
        { 13, 4, { -1, 0, 0, 1, 0, 0 } },
        { 14, 3, { 1, 0, 0, -1, -75, r } },
        { 14, 4, { -0.5, -h, -h, 0.5, -75, r } },
        { 16, 11, { 1, 0, 0, -1, 0, 0 } },
    };
    for (const Case& c : cases) {
        // at() throws when a list is too short, so a missing entry cannot be read as a wrong one.
        const AffineTransform t = setUp(c.group).transformations.at(c.index);
        for (auto [got, want] : { std::pair { t.a, c.expected.a }, { t.b, c.expected.b }, { t.c, c.expected.c },
                                  { t.d, c.expected.d }, { t.tx, c.expected.tx }, { t.ty, c.expected.ty } })
            EXPECT_NEAR(got, want, 1e-12) << "group " << c.group << " entry " << c.index;
    }
    // The second vector is 150 long: 150 cos 120° is -75, 150 cos 60° is 75 and 150 sin 60° is
    // 129.90.
    EXPECT_NEAR(setUp(12).bas2.x, -75, 1e-12) << "P3 alone turns its second vector by 120 degrees";
    EXPECT_NEAR(setUp(15).bas2.x, 75, 1e-12);
    EXPECT_NEAR(setUp(15).bas2.y, 129.9038105676658, 1e-12);
}

TEST(MiniPaintGroups, ValuesOutsideThePlaneGroupsKeepTheSetUp)
{
    MiniPaintGroups g = setUp(16);
    // Copies, so the later calls to initGroup cannot change what they are compared with.
    const auto before = g.transformations;
    const auto cells = g.shiftpoints2;
    // -1 and 17 lie just outside the valid range at either end. The group is not set back in
    // between, so the set-up of group 16 has to survive all four calls in a row.
    for (int value : { 20, -1, 17, 1000 }) {
        g.group = value;
        g.initGroup();
        EXPECT_EQ(g.transformations, before) << value;
        EXPECT_EQ(g.shiftpoints2, cells) << value;
        EXPECT_NEAR(g.bas2.x, 75, 1e-12) << value;
    }
}

TEST(MiniPaintGroups, FoldingIntoTheBaseCellAndCopiesOverTheTextureCells)
{
    MiniPaintGroups g = setUp(0);
    // Four shifts each way along the two vectors. From -1 to 2 cells of 150 points gives the
    // bounds -150 and 300 below.
    ASSERT_EQ(g.shiftpoints2.size(), 16u) << "k, l from -1 to 2";
    for (const Point& p : g.shiftpoints2) {
        EXPECT_GE(p.x, -150);
        EXPECT_LE(p.x, 300);
    }
    struct Fold {
        PatternPoint in, out;
    };
    // Each coordinate is brought into the range from 0 up to but not including 150: -10 becomes
    // 140, 150 becomes 0, and -450.5 needs four cells to reach 149.5.
    const Fold folds[] = {
        { { -10, -10 }, { 140, 140 } },
        { { 150, 0 }, { 0, 0 } },
        { { 300, 75 }, { 0, 75 } },
        { { 10, 160 }, { 10, 10 } },
        { { -450.5f, 20 }, { 149.5f, 20 } },
    };
    for (const Fold& f : folds) {
        // Starts with one point to show that symRender appends and does not clear. Group 0 has a
        // single map, so 16 cells add 16 points, and the loop below skips the first.
        std::vector<PatternPoint> buffer { { 1, 1 } };
        g.symRender(f.in.x, f.in.y, buffer);
        ASSERT_EQ(buffer.size(), 17u) << "appended, one per texture cell";
        bool home = false;
        for (std::size_t i = 1; i < buffer.size(); ++i) {
            const PatternPoint q = buffer[i];
            const Point k = inBasis({ q.x - f.in.x, q.y - f.in.y }, g.bas1, g.bas2);
            // The tolerance is wider than in isWhole because pattern points hold single-precision
            // numbers; 1e-4 of a cell is 0.015 points.
            EXPECT_NEAR(k.x, std::round(k.x), 1e-4) << "a lattice copy of the point";
            EXPECT_NEAR(k.y, std::round(k.y), 1e-4);
            home = home || (std::abs(q.x - f.out.x) < 1e-3f && std::abs(q.y - f.out.y) < 1e-3f);
        }
        EXPECT_TRUE(home) << f.in.x << "," << f.in.y << " folds to " << f.out.x << "," << f.out.y;
    }
    // The hexagonal lattice: every copy of a folded point covers the texture.
    g = setUp(16);
    std::vector<PatternPoint> buffer;
    g.symRender(12, 34, buffer);
    // The limit of 160 is slightly more than the length of a basis vector.
    for (Point probe : { Point { 0, 0 }, Point { 255, 0 }, Point { 0, 255 }, Point { 255, 255 } }) {
        bool near = false;
        for (const PatternPoint& q : buffer)
            near = near || std::hypot(q.x - probe.x, q.y - probe.y) < 160;
        EXPECT_TRUE(near) << "a copy within one cell of every texture corner";
    }
}

TEST(MiniPaintGroups, ViewCellsFollowTheViewTransformAndTheFrame)
{
    struct Case {
        double scale;
        Size frame;
        std::size_t cells;
        int lo, hi;
    };
    // At scale 1 a frame of 450 shows exactly three cells of 150; at 0.7 a frame of 320 shows
    // about 457 points, just over three. The range grows by one cell at each end, from 5 by 5 to 7
    // by 7.
    const Case cases[] = { { 1, { 450, 450 }, 25, -1, 3 }, { 0.7, { 320, 320 }, 49, -2, 4 } };
    for (const Case& c : cases) {
        MiniPaintGroups g;
        // The view transform and the frame size are set before personalInit, which works out the
        // cells from them.
        g.globalTrafo = AffineTransform::makeScale(c.scale, c.scale);
        g.frameSize = c.frame;
        g.personalInit();
        ASSERT_EQ(g.shiftpoints.size(), c.cells) << c.scale;
        for (const Point& p : g.shiftpoints) {
            EXPECT_GE(p.x / 150, c.lo);
            EXPECT_LE(p.x / 150, c.hi);
            EXPECT_GE(p.y / 150, c.lo);
            EXPECT_LE(p.y / 150, c.hi);
        }
        // The area of the base cell, 150 times 150.
        EXPECT_FLOAT_EQ(g.gitterdet, 22500);
    }
}

TEST(MiniPaintGroups, TheMapOfThreePointPairs)
{
    // The targets come first and the sources last: the fourth point goes to the first and the
    // fifth to the second.
    const AffineTransform t = MiniPaintGroups::transFrom({ 0, 0 }, { 150, 0 }, { 0, 150 }, { 75, 43.30127018922193 },
                                                         { 225, 43.30127018922193 }, { 150, -86.60254037844386 });
    const Point a = t.apply(Point { 75, 43.30127018922193 });
    const Point b = t.apply(Point { 225, 43.30127018922193 });
    EXPECT_NEAR(a.x, 0, 1e-9);
    EXPECT_NEAR(a.y, 0, 1e-9);
    EXPECT_NEAR(b.x, 150, 1e-9);
    EXPECT_NEAR(b.y, 0, 1e-9);
}

} // namespace
} // namespace rodozidi::test

#include "symmetry/PlaneGroupLists.h"

#include <algorithm>
#include <set>
#include <utility>

namespace rodozidi::test {
namespace {

// The rotations and reflections of a list, as (determinant, trace) of its
// distinct linear parts in lattice coordinates: the same for a group
// whichever basis and origin it was set up on.
std::multiset<std::pair<int, int>> pointGroup(const std::vector<std::array<int, 4>>& linear)
{
    // The set drops repeated linear parts, while the multiset keeps different ones of the same
    // kind. The turns by 120 and 240 degrees both have determinant 1 and trace -1, so that pair is
    // counted twice.
    std::set<std::array<int, 4>> distinct(linear.begin(), linear.end());
    std::multiset<std::pair<int, int>> kinds;
    for (const auto& m : distinct)
        kinds.insert({ m[0] * m[3] - m[1] * m[2], m[0] + m[3] });
    return kinds;
}

// Each of the canvas's set-ups has the point group of the main engine's list
// for the same group number: the page's buttons name the groups they draw.
TEST(MiniPaintGroups, SameRotationsAndReflectionsAsTheEnginesGroups)
{
    for (int group = 0; group < 17; ++group) {
        MiniPaintGroups g;
        g.group = group;
        g.initGroup();
        std::vector<std::array<int, 4>> ours;
        for (const AffineTransform& t : g.transformations) {
            // Only the four whole numbers of the linear part are kept, so a different origin makes
            // no difference and a glide counts like the mirror with the same axis direction.
            const auto lattice = LatticeMap::fromDocument(t, g.bas1, g.bas2);
            ASSERT_TRUE(lattice) << "group " << group << ": a map of the lattice onto itself";
            ours.push_back(lattice->m);
        }
        const auto dispatch = colorVariantBuilder(group, 0);
        ASSERT_TRUE(dispatch) << group;
        std::vector<std::array<int, 4>> engine;
        for (const LatticeMap& e : listRecipe(dispatch->builder).entries)
            engine.push_back(e.m);
        EXPECT_EQ(pointGroup(ours), pointGroup(engine)) << "group " << group;
        // pointGroup counts distinct linear parts, so equal sizes mean that no two maps of the
        // list differ by a translation alone.
        EXPECT_EQ(pointGroup(ours).size(), g.transformations.size()) << "group " << group << ": one map per rotation or reflection";
    }
}

} // namespace
} // namespace rodozidi::test
