// The transformation lists of the plane groups, checked exactly in lattice
// coordinates: each list with its colour count must be a colour group.
#include "support/SymmetryGroupAnalysis.h"
#include "SymmetryPrinters.h"
#include "support/SymmetryFakes.h"
#include "symmetry/SymmetryEngine.h"

#include <gtest/gtest.h>

#include <numbers>
#include <set>
#include <string>

using namespace rodozidi;
using namespace rodozidi::test;

namespace {

// Runs the engine's list builders and dispatchers, turns the lists they leave into lattice
// coordinates and tests them there as groups. Entry i has colour class i % n, so the order of a
// list carries its colouring and a swap of two entries can break a test without changing the drawn
// group. The two structs here carry the inputs: shapes of the lattice go into a fresh engine, and
// a copy of its list, bases and colour count comes out for the group test. Later tests name the
// groups drawn, then pin single entries, where one engine is reused from builder to builder.
struct ListUse {
    std::string label;
    // Held by value, as are the bases: the engine that built them is destroyed at the end of its
    // loop turn, long before the test reads the uses.
    std::vector<AffineTransform> list;
    Point bas1;
    Point bas2;
    // At least 1, because the test divides by it with %.
    int colours;
};

struct Lattice {
    double squeeze;
    double shear;
};
// The order matters: the undistorted shape comes first and serves as the reference that the
// isometry test compares the other two with.
constexpr Lattice kLattices[] = { { 0, 0 }, { 0.5, 0.3 }, { -0.7, -0.45 } };

// Every builder with one colour and with its own colour count, and every
// (group, variant) pair through the dispatchers with the count they leave.
std::vector<ListUse> allListUses()
{
    std::vector<ListUse> uses;
    for (const Lattice& lattice : kLattices) {
        const std::string where = " squeeze " + std::to_string(lattice.squeeze) + " shear "
                                  + std::to_string(lattice.shear);
        for (ListBuilder builder : allPlaneListBuilders()) {
            // A new pair for each builder, so nothing carries over from the last one. Locals are
            // destroyed in reverse order, so the recorder declared first outlives the engine
            // attached to it.
            SymmetryRecorder host;
            SymmetryEngine engine;
            host.attach(engine);
            engine.squeeze = lattice.squeeze;
            engine.shear = lattice.shear;
            engine.runBuilder(builder);
            // One colour puts the whole list in a single class and so tests the plain group. The
            // set drops a second 1 when the recipe also says 1.
            std::set<int> counts { 1 };
            // A recipe count of 0 is left out, since it would end up as the divisor in length % n.
            if (listRecipe(builder).nColors != 0)
                counts.insert(listRecipe(builder).nColors);
            for (int n : counts)
                uses.push_back({ std::string(builderName(builder)) + " colours " + std::to_string(n) + where,
                                 engine.transformations, engine.bas1, engine.bas2, n });
        }
        for (int group = 0; group <= 16; ++group) {
            // All four variants run for each group, even those offersColorVariant would refuse: 17
            // groups by 4 variants give 68 uses per lattice, 204 over the three.
            for (int variant = 0; variant <= 3; ++variant) {
                SymmetryRecorder host;
                SymmetryEngine engine;
                host.attach(engine);
                engine.squeeze = lattice.squeeze;
                engine.shear = lattice.shear;
                engine.group = group;
                engine.colorVar = variant;
                engine.initGroupForColorVar(true);
                // The count is read after the dispatcher has run, so list and colours belong to
                // the same set-up.
                uses.push_back({ "group " + std::to_string(group) + " variant " + std::to_string(variant) + where,
                                 engine.transformations, engine.bas1, engine.bas2, engine.numberOfColors() });
            }
        }
    }
    return uses;
}

TEST(TransformationLists, AreColourGroupsModuloTheWrapLattice)
{
    for (const ListUse& use : allListUses()) {
        SCOPED_TRACE(use.label);
        // The result is empty when an entry does not fit the lattice, so it must be asserted
        // before it is dereferenced.
        const auto entries = exactEntries(use.list, use.bas1, use.bas2);
        ASSERT_TRUE(entries) << "an entry is not an integral lattice map with rational translation";
        const int n = use.colours;
        // Signed, to compare with indices that are negative when a map is not found.
        const int length = int(entries->size());
        // An empty list would pass the next check, as 0 % n is 0, and then skip the loops.
        ASSERT_GT(length, 0);
        // Equal classes need a whole number of rounds: 16 entries in 2 colours give 8 each, while
        // 16 in 3 would leave one class larger.
        ASSERT_EQ(length % n, 0) << "length " << length << " is not a multiple of " << n;

        // No two entries differ only by a wrap-cell translation.
        for (int i = 0; i < length; ++i)
            for (int j = i + 1; j < length; ++j)
                EXPECT_NE((*entries)[i], (*entries)[j]) << "entries " << i << " and " << j;

        // Closed under composition up to wrap-cell translations.
        for (int i = 0; i < length; ++i)
            for (int j = 0; j < length; ++j)
                ASSERT_GE(indexModLattice(*entries, (*entries)[i].then((*entries)[j])), 0)
                    << "entry " << i << " then entry " << j << " is not in the list";

        // An entry of the identity's class first, then one of class k: class k.
        const int identity = indexModLattice(*entries, LatticeMap::identity());
        // The identity may stand anywhere in the list; personalInitP4MV3 has it at index 1. Only
        // its presence is required, and its remainder then tells which class keeps the colours.
        ASSERT_GE(identity, 0);
        // Steps through the identity's class only. With the identity at index 4 and 3 colours, h
        // runs 1, 4, 7 and so on.
        for (int h = identity % n; h < length; h += n)
            for (int g = 0; g < length; ++g) {
                // Never negative here: the closure loop above has already looked up each such pair
                // and ends the test on a miss. A negative index would also give a negative
                // remainder.
                const int product = indexModLattice(*entries, (*entries)[h].then((*entries)[g]));
                EXPECT_EQ(product % n, g % n) << "entry " << h << " then entry " << g;
            }
    }
}

TEST(TransformationLists, EntriesAreIsometriesThatFollowTheLattice)
{
    for (ListBuilder builder : allPlaneListBuilders()) {
        SCOPED_TRACE(builderName(builder));
        // Filled from the first lattice and kept for the other two, but started afresh for each
        // builder.
        std::optional<std::vector<LatticeMap>> plain;
        for (const Lattice& lattice : kLattices) {
            SymmetryRecorder host;
            SymmetryEngine engine;
            host.attach(engine);
            engine.squeeze = lattice.squeeze;
            engine.shear = lattice.shear;
            engine.runBuilder(builder);
            for (const AffineTransform& t : engine.transformations) {
                // Columns of unit length and orthogonal.
                EXPECT_NEAR(t.a * t.a + t.b * t.b, 1, 1e-12);
                // The second column and the dot product complete the check: a squeezed or sheared
                // basis may deform the cell, but the entries must still be rotations, mirrors or
                // glides that keep lengths and angles.
                EXPECT_NEAR(t.c * t.c + t.d * t.d, 1, 1e-12);
                EXPECT_NEAR(t.a * t.c + t.b * t.d, 0, 1e-12);
            }
            const auto entries = exactEntries(engine.transformations, engine.bas1, engine.bas2);
            ASSERT_TRUE(entries);
            if (!plain)
                plain = entries;
            // The integer matrices and fractional translations must not depend on the cell's
            // shape; only the bases they refer to change. On the first turn the list is compared
            // with itself.
            EXPECT_EQ(*entries, *plain) << "squeeze " << lattice.squeeze << " shear " << lattice.shear;
        }
    }
}

TEST(TransformationLists, RunningABuilderTwiceGivesTheSameList)
{
    for (ListBuilder builder : allPlaneListBuilders()) {
        SymmetryRecorder host;
        SymmetryEngine engine;
        host.attach(engine);
        engine.runBuilder(builder);
        // A copy, not a reference, as the second run writes to the same member. A builder that
        // appended without clearing would leave a list twice as long.
        const auto first = engine.transformations;
        engine.runBuilder(builder);
        EXPECT_EQ(engine.transformations, first) << builderName(builder);
        EXPECT_EQ(first.size(), listRecipe(builder).entries.size()) << builderName(builder);
    }
}

// Which group each list draws, with the wrap-cell translations.
struct NamedList {
    ListBuilder builder;
    const char* group;
};

TEST(TransformationLists, EachListDrawsItsGroup)
{
    using B = ListBuilder;
    const NamedList table[] = {
        { B::P1, "P1" },         { B::P1V1, "P1" },      { B::P1V2, "P1" },       { B::P1Triang, "P1" },
        { B::P1C, "P1" },        { B::P2, "P2" },        { B::P2V2, "P2" },       { B::P2V3, "P2" },
        { B::P2Triang, "P2" },   { B::P2C, "P2" },       { B::PM, "Pm" },         { B::PMV2, "Pm" },
        { B::PMV3, "Pm" },
        // A mirror on the triangle lattice always makes a centred pattern.
        { B::PMTriang, "Cm" },   { B::PG, "Pg" },
        // The half-cell translations turn the glides into mirrors (the variant is not offered).
        { B::PGV2, "Pm" },       { B::CM, "Cm" },        { B::CMTriang, "Cm" },   { B::PMG, "Pmg" },
        { B::PMGV2, "Pmg" },     { B::PMGV3, "Pmg" },    { B::PMM, "Pmm" },       { B::PMMV2, "Pmm" },
        { B::PGG, "Pgg" },       { B::PGGV2, "Pgg" },    { B::CMM, "Cmm" },       { B::CMMV2, "Cmm" },
        { B::PMMTriang, "Cmm" }, { B::P4, "P4" },        { B::P4Col, "P4" },      { B::P4M, "P4m" },
        { B::P4MV2, "P4m" },     { B::P4MV3, "P4m" },    { B::P4G, "P4g" },       { B::P4GV2, "P4g" },
        { B::P3, "P3" },         { B::P3V2, "P3" },      { B::P3M1, "P3m1" },     { B::P3M1V1, "P3m1" },
        { B::P3M1V2, "P3m1" },   { B::P31M, "P31m" },    { B::P31MV2, "P31m" },   { B::P6, "P6" },
        { B::P6V3, "P6" },       { B::P6M, "P6m" },      { B::P6MV1, "P6m" },     { B::P6MV2, "P6m" },
    };
    // A builder added to the engine's count fails here until it gets a row.
    ASSERT_EQ(std::size(table), size_t(kPlaneListBuilderCount));
    for (const NamedList& row : table) {
        SymmetryRecorder host;
        SymmetryEngine engine;
        host.attach(engine);
        engine.squeeze = 0.4;
        engine.runBuilder(row.builder);
        const auto entries = exactEntries(engine.transformations, engine.bas1, engine.bas2);
        ASSERT_TRUE(entries);
        EXPECT_EQ(planeGroupName(*entries, engine.bas1, engine.bas2), row.group) << builderName(row.builder);
    }
}

// The group that the identity's colour class forms with the wrap-cell translations.
struct ColourSubgroup {
    int group;
    int variant;
    const char* subgroup;
};

TEST(TransformationLists, TheIdentitysClassFormsTheNamedSubgroup)
{
    const ColourSubgroup table[] = {
        { 0, 1, "P1" },   { 0, 2, "P1" },   { 1, 1, "P1" },   { 1, 2, "P2" },   { 1, 3, "P2" },
        { 2, 1, "P1" },   { 2, 2, "Cm" },   { 2, 3, "Pm" },   { 3, 1, "P1" },   { 4, 1, "P1" },
        { 5, 1, "P2" },   { 5, 2, "Pm" },   { 5, 3, "Pg" },   { 6, 1, "Pm" },   { 6, 2, "P2" },
        { 7, 1, "Pg" },   { 7, 2, "Pg" },   { 8, 1, "Cm" },   { 8, 2, "P2" },   { 9, 1, "P2" },
        { 9, 2, "P4" },   { 9, 3, "P1" },   { 10, 1, "Cmm" }, { 10, 2, "P4" },  { 10, 3, "Pmm" },
        { 11, 1, "Cmm" }, { 11, 2, "Pgg" }, { 12, 1, "P1" },  { 12, 2, "P3" },  { 13, 1, "P3" },
        { 13, 2, "Cm" },  { 13, 3, "P31m" }, { 14, 1, "Cm" }, { 14, 2, "P3m1" }, { 15, 1, "P3" },
        { 15, 2, "P2" },  { 15, 3, "P6" },  { 16, 1, "P6" },  { 16, 2, "P3m1" }, { 16, 3, "Cmm" },
    };
    // Counts the pairs the engine offers, 40 of the 51 possible, so that the table cannot fall
    // behind when a variant is added or withdrawn. Variant 0 is not part of the table.
    int offered = 0;
    for (int group = 0; group <= 16; ++group)
        for (int variant = 1; variant <= 3; ++variant)
            offered += offersColorVariant(group, variant, 7, true) ? 1 : 0;
    ASSERT_EQ(std::size(table), size_t(offered));

    for (const ColourSubgroup& row : table) {
        SCOPED_TRACE("group " + std::to_string(row.group) + " variant " + std::to_string(row.variant));
        SymmetryRecorder host;
        SymmetryEngine engine;
        host.attach(engine);
        engine.group = row.group;
        engine.colorVar = row.variant;
        engine.initGroupForColorVar(true);
        const auto entries = exactEntries(engine.transformations, engine.bas1, engine.bas2);
        ASSERT_TRUE(entries);
        const int n = engine.numberOfColors();
        const int identity = indexModLattice(*entries, LatticeMap::identity());
        std::vector<LatticeMap> subgroup;
        // Picks one class out of the interleaved list. With 16 entries, 2 colours and the identity
        // at index 0 these are entries 0, 2, up to 14: half the list, forming a group of their
        // own.
        for (size_t i = size_t(identity % n); i < entries->size(); i += size_t(n))
            subgroup.push_back((*entries)[i]);
        EXPECT_EQ(planeGroupName(subgroup, engine.bas1, engine.bas2), row.subgroup);
    }
}

// ---------------------------------------------------------------- single entries

TEST(SquareLists, AreExactAndBeginAsTabulated)
{
    // One engine serves all four builders, so each block of expectations must stay directly behind
    // its own call. Quarter turns hold only 0, 1 and -1, and 128 is exact in a double, so no
    // tolerance is needed.
    SymmetryRecorder host;
    SymmetryEngine engine;
    host.attach(engine);

    engine.personalInitP4Col();
    EXPECT_EQ(engine.bas1, Point(256, 0));
    EXPECT_EQ(engine.bas2, Point(0, 256));
    ASSERT_EQ(engine.transformations.size(), 16u);
    EXPECT_EQ(engine.rodozidiScale, 2);
    EXPECT_EQ(engine.nColors, 2);
    EXPECT_EQ(engine.transformations[5], AffineTransform(0, 1, -1, 0, 128, 0));
    // R90 + (1/2, 0) twice is R180 + (1/2, 1/2), a class 0 entry.
    const AffineTransform twice = engine.transformations[5].concat(engine.transformations[5]);
    // Traced on a point: (x, y) goes to (128 - y, x), then to (128 - x, 128 - y). Index 5 is odd
    // and 10 is even, so two colour swaps cancel.
    EXPECT_EQ(twice, engine.transformations[10]);

    engine.personalInitP4MV3();
    // The quarter turn comes before the identity here, so code that looks for the identity must
    // search for it.
    EXPECT_EQ(engine.transformations[0], AffineTransform(0, 1, -1, 0, 0, 0));
    EXPECT_TRUE(engine.transformations[1].isIdentity());

    engine.personalInitP4M();
    const AffineTransform expected[] = {
        { 1, 0, 0, 1, 0, 0 },  { 0, 1, -1, 0, 0, 0 }, { -1, 0, 0, -1, 0, 0 }, { 0, -1, 1, 0, 0, 0 },
        { 0, 1, 1, 0, 0, 0 },  { -1, 0, 0, 1, 0, 0 }, { 0, -1, -1, 0, 0, 0 }, { 1, 0, 0, -1, 0, 0 },
    };
    EXPECT_EQ(engine.transformations, std::vector<AffineTransform>(std::begin(expected), std::end(expected)));

    engine.personalInitP4G();
    // Entries 4 to 7 have the same matrices in the same order as those of personalInitP4M above,
    // now with half-cell shifts. Applying this one twice gives (x - 256, y - 256), a pure
    // translation.
    EXPECT_EQ(engine.transformations[4], AffineTransform(0, 1, 1, 0, -128, -128));
    EXPECT_EQ(engine.transformations[5], AffineTransform(-1, 0, 0, 1, 128, -128));
    EXPECT_EQ(engine.transformations[6], AffineTransform(0, -1, -1, 0, 128, 128));
    EXPECT_EQ(engine.transformations[7], AffineTransform(1, 0, 0, -1, -128, 128));
    EXPECT_EQ(engine.hypType, 1);
}

TEST(HexagonalLists, ZoomedBuildersLeaveTheirWrapCell)
{
    SymmetryRecorder host;
    SymmetryEngine engine;
    host.attach(engine);
    engine.personalInitP6V3();
    EXPECT_EQ(engine.bas1, Point(256, 0));
    EXPECT_NEAR(engine.bas2.x, 128, 1e-12);
    // This is 128 / sqrt(3), a third of the height 221.7 of a triangle with side 256, so the wrap
    // cell has a third of the area of the full triangular cell. The wider tolerance allows for the
    // four decimals written here.
    EXPECT_NEAR(engine.bas2.y, 73.9008, 1e-4);
    EXPECT_EQ(engine.rodozidiScale, 3);
    EXPECT_EQ(engine.nColors, 3);
    EXPECT_EQ(engine.exporttype, 2);
    EXPECT_TRUE(engine.transformations[0].isIdentity());
    // Entries 1 and 2 are shifts by one and two thirds of bas1. With three colours they fall in
    // classes 1 and 2, so each shift changes the colour.
    EXPECT_NEAR(engine.transformations[1].tx, 256.0 / 3, 1e-12);
    EXPECT_NEAR(engine.transformations[2].tx, 512.0 / 3, 1e-12);

    engine.personalInitP3V2();
    // The same height with x negated: this bas2 lies at 150 degrees to bas1, where the one above
    // lies at 30.
    EXPECT_NEAR(engine.bas2.x, -128, 1e-12);
    EXPECT_NEAR(engine.bas2.y, 73.9008, 1e-4);
}

TEST(HexagonalLists, RotationsAreThoseOfThePlatform)
{
    SymmetryRecorder host;
    SymmetryEngine engine;
    host.attach(engine);
    engine.personalInitP6();
    for (int k = 0; k < 6; ++k) {
        // Entry k must be the turn by k times 60 degrees, so the order is checked as well as the
        // set. Sines and cosines are rounded, hence the tolerances.
        const AffineTransform expected = AffineTransform::makeRotation(k * std::numbers::pi / 3);
        const AffineTransform& got = engine.transformations[size_t(k)];
        EXPECT_NEAR(got.a, expected.a, 1e-12) << k;
        EXPECT_NEAR(got.b, expected.b, 1e-12) << k;
        EXPECT_NEAR(got.c, expected.c, 1e-12) << k;
        EXPECT_NEAR(got.d, expected.d, 1e-12) << k;
        EXPECT_NEAR(got.tx, 0, 1e-12) << k;
        EXPECT_NEAR(got.ty, 0, 1e-12) << k;
    }
}

TEST(HexagonalLists, MirrorsAreTheTabulatedLatticeMatrices)
{
    SymmetryRecorder host;
    SymmetryEngine engine;
    host.attach(engine);
    engine.personalInitP6M();
    const auto entries = exactEntries(engine.transformations, engine.bas1, engine.bas2);
    ASSERT_TRUE(entries);
    // The mirror line at 30 degrees halves the 60 degrees between bas1 and bas2, so it swaps them.
    EXPECT_EQ((*entries)[6].m, (std::array<int, 4> { 0, 1, 1, 0 })); // M30
    // Read row by row, this keeps bas1 and sends bas2 to bas1 - bas2, which is bas2 reflected in
    // the line of bas1.
    EXPECT_EQ((*entries)[11].m, (std::array<int, 4> { 1, 1, 0, -1 })); // M0
    // M30 exchanges bas1 and bas2 to double precision.
    const AffineTransform m30 = engine.transformations[6];
    EXPECT_NEAR(m30.apply(engine.bas1).x, engine.bas2.x, 1e-12);
    EXPECT_NEAR(m30.apply(engine.bas1).y, engine.bas2.y, 1e-12);

    // In the two-colour P6m list, R60 (class 1) followed by M30 (class 0) is M0 (class 1).
    engine.personalInitP6MV2();
    const auto v2 = exactEntries(engine.transformations, engine.bas1, engine.bas2);
    ASSERT_TRUE(v2);
    // A direction t turns to t + 60, and M30 sends that to 60 - (t + 60) = -t, which is M0. The
    // order counts: the mirror first would give 120 - t. Index 11 is odd, hence class 1.
    EXPECT_EQ(indexModLattice(*v2, (*v2)[1].then((*v2)[2])), 11);
}

TEST(ObliqueLists, HalfTurnsAreExactOnEveryBasis)
{
    SymmetryRecorder host;
    SymmetryEngine engine;
    host.attach(engine);
    engine.squeeze = 0.37;
    engine.shear = 0.11;
    engine.personalInitP2();
    EXPECT_TRUE(engine.transformations[0].isIdentity());
    // Minus the identity is the same matrix in any basis, so the skewed cell brings in no rounding
    // and the comparison can be exact.
    EXPECT_EQ(engine.transformations[1], AffineTransform(-1, 0, 0, -1, 0, 0));

    // Squeeze 0: the centred mirror is the diagonal (x, y) -> (y, x).
    engine.squeeze = 0;
    // Only the squeeze is reset. The shear is still 0.11, and the diagonal mirror is expected all
    // the same.
    engine.personalInitCM();
    EXPECT_EQ(engine.transformations[1], AffineTransform(0, 1, 1, 0, 0, 0));

    // P2 under three colours puts the half turn about the origin in class 2.
    engine.personalInitP2V3();
    // Index 11 leaves remainder 2 on division by 3, which is the class meant.
    EXPECT_EQ(engine.transformations[11], AffineTransform(-1, 0, 0, -1, 0, 0));
}

} // namespace
