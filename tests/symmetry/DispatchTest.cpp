// Group dispatch, colour counts and the colour-variant change.
#include "SymmetryPrinters.h"
#include "support/SymmetryFakes.h"
#include "symmetry/SymmetryEngine.h"

#include <gtest/gtest.h>

#include <string>

using namespace rodozidi;
using rodozidi::test::SymmetryRecorder;

namespace {

using B = ListBuilder;

// One group's expected builders, one per colour variant.
struct DispatchRow {
    int group;
    // Indexed by variant 0 to 3. A second value, as in { B::P4, 4 }, is the colour count set once
    // the builder has run; where it is left out, colorsAfter keeps its default.
    GroupDispatch variants[4];
};

// The four dispatchers' builders, with the colour count forced afterwards.
const DispatchRow kDispatchTable[] = {
    { 0, { { B::P1 }, { B::P1V1 }, { B::P1V2 }, { B::P1 } } },
    { 1, { { B::P2 }, { B::P2 }, { B::P2V2 }, { B::P2V3 } } },
    { 2, { { B::PM }, { B::PM }, { B::PMV2 }, { B::PMV3 } } },
    { 3, { { B::PG }, { B::PG }, { B::PGV2 }, { B::PG } } },
    { 4, { { B::CM }, { B::CM }, { B::CM }, { B::CM } } },
    { 5, { { B::PMG }, { B::PMG }, { B::PMGV2 }, { B::PMGV3 } } },
    { 6, { { B::PMM }, { B::PMM }, { B::PMMV2 }, { B::PMM } } },
    { 7, { { B::PGG }, { B::PGG }, { B::PGGV2 }, { B::PGG } } },
    { 8, { { B::CMM }, { B::CMM }, { B::CMMV2 }, { B::CMM } } },
    { 9, { { B::P4 }, { B::P4 }, { B::P4Col }, { B::P4, 4 } } },
    { 10, { { B::P4M }, { B::P4M }, { B::P4MV2 }, { B::P4MV3 } } },
    { 11, { { B::P4G }, { B::P4G }, { B::P4GV2 }, { B::P4G } } },
    { 12, { { B::P3 }, { B::P3 }, { B::P3V2 }, { B::P3 } } },
    { 13, { { B::P3M1 }, { B::P3M1V1, 2 }, { B::P3M1 }, { B::P3M1V2 } } },
    { 14, { { B::P31M }, { B::P31M }, { B::P31MV2 }, { B::P31M } } },
    { 15, { { B::P6 }, { B::P6, 2 }, { B::P6 }, { B::P6V3 } } },
    { 16, { { B::P6M }, { B::P6MV1 }, { B::P6MV2 }, { B::P6M } } },
    { 20, { { B::Rosette }, { B::Rosette }, { B::RosetteV2 }, { B::Rosette, 3 } } },
};

// Checks the choice of builder alone: no engine is made and no list is built, so a failure here
// points at the table lookup rather than at a builder.
TEST(Dispatch, BuilderTableForAllGroupsAndVariants)
{
    for (const DispatchRow& row : kDispatchTable)
        for (int v = 0; v < 4; ++v) {
            // The result is empty for a pair that has no builder, so it is asserted before it is
            // dereferenced; otherwise one missing pair would end the whole test program.
            const auto got = colorVariantBuilder(row.group, v);
            ASSERT_TRUE(got) << row.group << " " << v;
            // Compared by name so that a failure prints readable builders; the std::string on one
            // side makes it a comparison of text.
            EXPECT_EQ(builderName(got->builder), std::string(builderName(row.variants[v].builder)))
                << "group " << row.group << " variant " << v;
            EXPECT_EQ(got->colorsAfter, row.variants[v].colorsAfter) << "group " << row.group << " variant " << v;
        }
    // Valid groups are 0 to 16 and 20, so both edges of each range and the whole gap between them
    // are probed. The variant is limited to 0 to 3 in the same way.
    for (int group : { -1, 17, 18, 19, 21 })
        EXPECT_FALSE(colorVariantBuilder(group, 0)) << group;
    EXPECT_FALSE(colorVariantBuilder(0, 4));
    EXPECT_FALSE(colorVariantBuilder(0, -1));
}

TEST(Dispatch, OfferedVariantsFollowTheColourButtons)
{
    // Disabled variants per plane group: bit v for variant v.
    const unsigned notOffered[17] = { 0b1000, 0, 0, 0b1100, 0b1100, 0, 0b1000, 0b1000, 0b1000,
                                      0,      0, 0b1000, 0b1000, 0, 0b1000, 0, 0 };
    // Example: group 3 has 0b1100, and for variant 2 the mask 1u << 2 is 0b0100, so the AND is not
    // zero and the variant is expected to be refused; for variant 1 the AND is zero and it is
    // offered. The order 7 with mirrors is the same in every call, since only the group and the
    // variant are under test here.
    for (int group = 0; group <= 16; ++group)
        for (int v = 0; v < 4; ++v)
            EXPECT_EQ(offersColorVariant(group, v, 7, true), (notOffered[group] & (1u << v)) == 0)
                << "group " << group << " variant " << v;

    // For rosettes the answer hangs on the order and the mirrors as well as on the variant, so
    // each row names all of them.
    struct RosetteRow {
        int n;
        bool mirrors;
        bool offered[4];
    };
    // The same order can differ by its mirrors: 5 offers variants 0 and 1 with them but only 0
    // without, and 4 loses variant 2 when they go. Among the mirrored rows only 6 offers all four.
    const RosetteRow rosettes[] = {
        { 5, true, { true, true, false, false } },   { 4, true, { true, true, true, false } },
        { 9, true, { true, true, true, false } },    { 6, true, { true, true, true, true } },
        { 5, false, { true, false, false, false } }, { 4, false, { true, true, false, false } },
        { 9, false, { true, true, false, false } },  { 12, false, { true, true, true, false } },
    };
    for (const RosetteRow& row : rosettes)
        for (int v = 0; v < 4; ++v)
            EXPECT_EQ(offersColorVariant(kGroupRosette, v, row.n, row.mirrors), row.offered[v])
                << "n " << row.n << " mirrors " << row.mirrors << " variant " << v;

    EXPECT_FALSE(offersColorVariant(0, 4, 7, true));
    EXPECT_FALSE(offersColorVariant(0, -1, 7, true));
}

// What a pair must leave in the engine after a full dispatch. The entries must be a multiple of
// the colours: P6 variant 3 has 18 entries in 3 colours, so 6 copies of each colour.
struct Outcome {
    int group;
    int variant;
    ListBuilder builder;
    size_t entries;
    int colours; // numberOfColors afterwards
    double zoom;
};

// Unlike the lookup test, this runs the whole dispatch, so it also covers the fallback to the
// plain list, the final colour count and the zoom.
TEST(Dispatch, EveryPairBuildsADrawableList)
{
    // Pairs the buttons do not offer are marked *; the two whose own list draws
    // no group or another one (P1 variant 3, Pg variant 2) are built plain in one colour.
    const Outcome table[] = {
        { 0, 0, B::P1, 1, 1, 1 },      { 0, 1, B::P1V1, 4, 2, 2 },    { 0, 2, B::P1V2, 9, 3, 3 },
        { 0, 3, B::P1, 1, 1, 1 }, // *
        { 1, 0, B::P2, 2, 1, 1 },      { 1, 1, B::P2, 2, 2, 1 },      { 1, 2, B::P2V2, 8, 2, 2 },
        { 1, 3, B::P2V3, 18, 3, 3 },   { 2, 0, B::PM, 2, 1, 1 },      { 2, 1, B::PM, 2, 2, 1 },
        { 2, 2, B::PMV2, 8, 2, 2 },    { 2, 3, B::PMV3, 8, 2, 2 },    { 3, 0, B::PG, 2, 1, 1 },
        { 3, 1, B::PG, 2, 2, 1 },      { 3, 2, B::PG, 2, 1, 1 }, // *
        { 3, 3, B::PG, 2, 2, 1 }, // *
        { 4, 0, B::CM, 2, 1, 1 },      { 4, 1, B::CM, 2, 2, 1 },      { 4, 2, B::CM, 2, 2, 1 }, // *
        { 4, 3, B::CM, 2, 2, 1 }, // *
        { 5, 0, B::PMG, 4, 1, 1 },     { 5, 1, B::PMG, 4, 2, 1 },     { 5, 2, B::PMGV2, 4, 2, 1 },
        { 5, 3, B::PMGV3, 4, 2, 1 },   { 6, 0, B::PMM, 4, 1, 1 },     { 6, 1, B::PMM, 4, 2, 1 },
        { 6, 2, B::PMMV2, 4, 2, 1 },   { 6, 3, B::PMM, 4, 2, 1 }, // *
        { 7, 0, B::PGG, 4, 1, 1 },     { 7, 1, B::PGG, 4, 2, 1 },     { 7, 2, B::PGGV2, 4, 2, 1 },
        { 7, 3, B::PGG, 4, 2, 1 }, // *
        { 8, 0, B::CMM, 4, 1, 1 },     { 8, 1, B::CMM, 4, 2, 1 },     { 8, 2, B::CMMV2, 4, 2, 1 },
        { 8, 3, B::CMM, 4, 2, 1 }, // *
        { 9, 0, B::P4, 4, 1, 1 },      { 9, 1, B::P4, 4, 2, 1 },      { 9, 2, B::P4Col, 16, 2, 2 },
        { 9, 3, B::P4, 4, 4, 1 },      { 10, 0, B::P4M, 8, 1, 1 },    { 10, 1, B::P4M, 8, 2, 1 },
        { 10, 2, B::P4MV2, 8, 2, 1 },  { 10, 3, B::P4MV3, 8, 2, 1 },  { 11, 0, B::P4G, 8, 1, 1 },
        { 11, 1, B::P4G, 8, 2, 1 },    { 11, 2, B::P4GV2, 8, 2, 1 },  { 11, 3, B::P4G, 8, 2, 1 }, // *
        { 12, 0, B::P3, 3, 1, 1 },     { 12, 1, B::P3, 3, 3, 1 },     { 12, 2, B::P3V2, 9, 3, 3 },
        { 12, 3, B::P3, 3, 3, 1 }, // *
        { 13, 0, B::P3M1, 6, 1, 1 },   { 13, 1, B::P3M1V1, 6, 2, 1 }, { 13, 2, B::P3M1, 6, 3, 1 },
        { 13, 3, B::P3M1V2, 18, 3, 3 }, { 14, 0, B::P31M, 6, 1, 1 },  { 14, 1, B::P31M, 6, 3, 1 },
        { 14, 2, B::P31MV2, 18, 3, 3 }, { 14, 3, B::P31M, 6, 3, 1 }, // *
        { 15, 0, B::P6, 6, 1, 1 },     { 15, 1, B::P6, 6, 2, 1 },     { 15, 2, B::P6, 6, 3, 1 },
        { 15, 3, B::P6V3, 18, 3, 3 },  { 16, 0, B::P6M, 12, 1, 1 },   { 16, 1, B::P6MV1, 12, 2, 1 },
        { 16, 2, B::P6MV2, 12, 2, 1 }, { 16, 3, B::P6M, 12, 3, 1 },
    };
    // Catches a pair dropped from the table, which the loop alone would pass over in silence. A
    // pair entered twice in place of another would still give the right count.
    ASSERT_EQ(std::size(table), 17u * 4u);
    for (const Outcome& row : table) {
        SCOPED_TRACE("group " + std::to_string(row.group) + " variant " + std::to_string(row.variant));
        SymmetryRecorder host;
        SymmetryEngine engine;
        host.attach(engine);
        // Start from a zoomed colour list so the reset shows.
        engine.group = 0;
        // P1 under variant 2 leaves nine entries, three colours and zoom 3, so a value that the
        // next dispatch fails to write differs from what most rows expect.
        engine.initGroupVar2(true);

        engine.group = row.group;
        engine.colorVar = row.variant;
        // Picks the dispatcher from colorVar, so both fields must be set before this call.
        engine.initGroupForColorVar(true);
        EXPECT_EQ(engine.transformations.size(), row.entries);
        EXPECT_EQ(engine.numberOfColors(), row.colours);
        EXPECT_EQ(engine.rodozidiScale, row.zoom);
        // The renderer works in whole runs of one entry per colour, so a remainder would leave the
        // last entries undrawn.
        EXPECT_EQ(engine.transformations.size() % size_t(engine.numberOfColors()), 0u);

        // The size cannot tell builders apart, as P3M1 and P31M both give 6 entries. A second
        // engine runs the expected builder directly, and equal lists show that the dispatcher ran
        // the same one.
        SymmetryEngine direct;
        host.attach(direct);
        direct.runBuilder(row.builder);
        EXPECT_EQ(engine.transformations, direct.transformations) << builderName(row.builder);
    }
}

// P1 has a single entry, so with any colour count above one the integer division 1 / n gives 0 and
// nothing would be drawn. One colour is the only count that keeps the entry.
TEST(Dispatch, P1WithVariantThreeDrawsItsOneEntry)
{
    SymmetryRecorder host;
    SymmetryEngine engine;
    host.attach(engine);
    engine.group = 0;
    engine.colorVar = 3;
    engine.initGroupVar3(true);
    ASSERT_EQ(engine.transformations.size(), 1u);
    EXPECT_EQ(engine.numberOfColors(), 1);
    // The renderer draws entries count·n + k for count below length / n.
    EXPECT_EQ(engine.transformations.size() / size_t(engine.numberOfColors()), 1u);

    // A variant no button has, as a damaged document may carry it.
    engine.group = 9;
    // The same engine is reused. Variant 7 must end as plain P4, four entries in one colour, and
    // not leave P1's list in place.
    engine.colorVar = 7;
    engine.initGroupForColorVar(true);
    EXPECT_EQ(engine.transformations.size(), 4u);
    EXPECT_EQ(engine.numberOfColors(), 1);
}

// Variant 0 masks nColors without clearing it, so the field may hold a stale 3 while one colour is
// in use. Code that needs the effective count has to call numberOfColors().
TEST(Dispatch, NumberOfColorsIsOneForThePlainVariant)
{
    SymmetryEngine engine;
    engine.nColors = 3;
    engine.colorVar = 0;
    EXPECT_EQ(engine.numberOfColors(), 1);
    engine.colorVar = 2;
    EXPECT_EQ(engine.numberOfColors(), 3);
}

// The steps share one engine and each builds on the state left by the one before, so their order
// matters.
TEST(Dispatch, PrologueSetsExpandExportTypeAndZoom)
{
    SymmetryRecorder host;
    SymmetryEngine engine;
    host.attach(engine);

    engine.group = 0;
    engine.initGroupVar1(true); // zoom 2
    ASSERT_EQ(engine.rodozidiScale, 2);
    engine.initGroup(false);
    EXPECT_EQ(engine.rodozidiScale, 2) << "rescale NO keeps the zoom";
    // Brings the zoom back to 2 first, since otherwise the reset checked below could not be seen.
    // Group 6 under variant 1 wants zoom 1 and gets it even though rescale is false.
    engine.initGroupVar1(true);
    engine.group = 6;
    engine.initGroupVar1(false);
    EXPECT_EQ(engine.rodozidiScale, 1) << "the variant dispatchers always reset the zoom";

    // The export type follows the group: 2 for P6m and 1 for Pmm.
    engine.group = 16;
    engine.initGroup(true);
    EXPECT_EQ(engine.exporttype, 2);
    engine.group = 6;
    engine.initGroup(true);
    EXPECT_EQ(engine.exporttype, 1);
    EXPECT_EQ(engine.expand, 2.0);

    // For Pmm a squeeze of 0.5 lowers expand from 2 to 1, and designGrid 1 lifts it to 2 again.
    // With the grid back at 0 and the squeeze still 0.5, P4m gets 2, so the squeeze does not lower
    // it there.
    engine.squeeze = 0.5;
    engine.initGroup(true);
    EXPECT_EQ(engine.expand, 1.0);
    engine.designGrid = 1;
    engine.initGroup(true);
    EXPECT_EQ(engine.expand, 2.0);
    engine.designGrid = 0;
    engine.group = 10;
    engine.initGroup(true);
    EXPECT_EQ(engine.expand, 2.0);
}

TEST(Dispatch, NoGroupKeepsTheListButRebuildsTheRotations)
{
    SymmetryRecorder host;
    SymmetryEngine engine;
    host.attach(engine);
    engine.group = 10;
    engine.initGroup(true);
    const auto list = engine.transformations;
    // The rotations and expand are spoiled on purpose, so the values found afterwards must have
    // been written by the no-group dispatch.
    engine.rottransformations.clear();
    engine.expand = 1.0;
    engine.group = kGroupNone;
    engine.initGroupVar2(true);
    EXPECT_EQ(engine.transformations, list);
    // Four of P4m's eight entries preserve orientation, and they are derived again from the list
    // that was kept.
    EXPECT_EQ(engine.rottransformations.size(), 4u);
    EXPECT_EQ(engine.expand, 2.0);
    EXPECT_EQ(engine.nColors, 2);
}

TEST(Dispatch, RosetteGroupSetsExpandAndItsColourCount)
{
    SymmetryRecorder host;
    SymmetryEngine engine;
    host.attach(engine);
    engine.group = kGroupRosette;
    engine.rosetteN = 6;
    // With mirrors order 6 has 12 copies, which three colours divide evenly into 4 each, so the
    // forced count of 3 stands.
    engine.initGroupVar3(true);
    EXPECT_EQ(engine.expand, 1.0);
    EXPECT_EQ(engine.nColors, 3);
    // Order 7 with mirrors: variant 3 would leave two of its 14 copies out, so one colour.
    engine.rosetteN = 7;
    engine.initGroupVar3(true);
    EXPECT_EQ(engine.nColors, 1);
}

// The rotations are the entries with a positive determinant. In the groups here that have mirrors
// or glides they are half the list: 1 of 2 for Pm, 2 of 4 for Pgg, 4 of 8 for P4m and 6 of 12 for
// P6m.
TEST(Dispatch, RotationsAreTheOrientationPreservingEntries)
{
    SymmetryRecorder host;
    SymmetryEngine engine;
    host.attach(engine);
    struct Row {
        int group;
        size_t rotations;
    };
    for (const Row& row : { Row { 0, 1 }, Row { 2, 1 }, Row { 7, 2 }, Row { 10, 4 }, Row { 16, 6 } }) {
        engine.group = row.group;
        engine.initGroup(true);
        EXPECT_EQ(engine.rottransformations.size(), row.rotations) << row.group;
        for (const AffineTransform& t : engine.rottransformations)
            EXPECT_GT(t.determinant(), 0);
    }
    // Looks at the list left by the last row, P6m, where the identity comes first.
    EXPECT_TRUE(engine.rottransformations[0].isIdentity());
}

// Three conditions must hold together for initGeometry: the Metal kind, the host's egg flag and
// the plain dispatcher. The host is shared and its count runs on, so a count that stays at 1 means
// the call was not made again.
TEST(Dispatch, MetalEggFollowsThePlainDispatcherOnly)
{
    SymmetryRecorder host;
    host.egg = true;
    SymmetryEngine metal(SymmetryEngine::Kind::Metal);
    host.attach(metal);
    metal.initGroup(true);
    EXPECT_EQ(host.count("initGeometry"), 1);
    metal.initGroupVar1(true);
    EXPECT_EQ(host.count("initGeometry"), 1);

    SymmetryEngine legacy(SymmetryEngine::Kind::Legacy);
    host.attach(legacy);
    legacy.initGroup(true);
    EXPECT_EQ(host.count("initGeometry"), 1);

    host.egg = false;
    metal.initGroup(true);
    EXPECT_EQ(host.count("initGeometry"), 1);
}

// Lock 2 swaps in the triangular builders for P1, P2, Pm, Cm and Cmm, where Cmm takes PMMTriang;
// lock 5 changes only P1 and P2 among the rows here. Pg, Pmg and Pgg keep their own builder under
// lock 2.
TEST(DesignLock, PlainBuildersHandOverToTheirSubstitutes)
{
    struct Row {
        int group;
        std::int64_t designGrid;
        ListBuilder expected;
    };
    const Row rows[] = {
        { 0, 2, B::P1Triang }, { 0, 5, B::P1C },    { 0, 3, B::P1 },         { 1, 2, B::P2Triang },
        { 1, 5, B::P2C },      { 1, 4, B::P2 },     { 1, 0, B::P2 },         { 2, 2, B::PMTriang },
        { 2, 5, B::PM },       { 4, 2, B::CMTriang }, { 4, 5, B::CM },       { 8, 2, B::PMMTriang },
        { 8, 5, B::CMM },      { 3, 2, B::PG },     { 5, 2, B::PMG },        { 7, 2, B::PGG },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("group " + std::to_string(row.group) + " lock " + std::to_string(row.designGrid));
        SymmetryRecorder host;
        SymmetryEngine engine;
        host.attach(engine);
        engine.squeeze = 0.3;
        engine.designGrid = row.designGrid;
        engine.group = row.group;
        engine.initGroup(true);

        // The reference engine gets the same squeeze but no lock, so the builder named in the row
        // runs as it is.
        SymmetryEngine direct;
        host.attach(direct);
        direct.squeeze = 0.3;
        direct.runBuilder(row.expected);
        EXPECT_EQ(engine.transformations, direct.transformations);
        // The bases are compared too, because the same maps over another lattice make another
        // pattern.
        EXPECT_EQ(engine.bas1, direct.bas1);
        EXPECT_EQ(engine.bas2, direct.bas2);
    }
}

// After start-up the group number and the list disagree: group is 0, which is P1, while the list
// holds P4g's eight entries. Code that runs before a group is chosen must not infer one from the
// other.
TEST(StartUp, PersonalInitBuildsP4gWithoutSelectingIt)
{
    SymmetryRecorder host;
    SymmetryEngine engine;
    host.attach(engine);
    engine.personalInit();
    EXPECT_EQ(engine.group, 0);
    EXPECT_EQ(engine.transformations.size(), 8u);
    // This entry swaps the coordinates and shifts both by -128, so (10, 20) goes to (-108, -118).
    EXPECT_EQ(engine.transformations[4], AffineTransform(0, 1, 1, 0, -128, -128));
    EXPECT_EQ(host.calls, std::vector<std::string> { "setNumberSymColors 1" });
}

// The group is left and entered again to force the rebuild, so the test checks both the final
// state and the exact order of the host calls.
TEST(ColourMode, SwitchingRebuildsThroughTheGroupSwitch)
{
    SymmetryRecorder host;
    SymmetryEngine engine;
    host.attach(engine);
    engine.group = 9;
    engine.initGroup(true);

    engine.setColorMode(3);
    EXPECT_EQ(engine.colorVar, 3);
    EXPECT_EQ(engine.group, 9);
    EXPECT_EQ(engine.numberOfColors(), 4);
    // 11 is neither the current group 9 nor the no-group, so the round trip has stored neither of
    // them.
    EXPECT_EQ(engine.lastPlaneGroup, 11) << "the transient no-group is not remembered";
    const std::vector<std::string> expected {
        "writeGroup",
        "setNumberSymColors 4",
        "colorController.setNeedsDisplay",
        "annotationsIfDesignMode",
        "updateInfoForLocalSym",
        "conditionalClear",
        "redrawIfNotDesignMode",
        "ctrs.setNeedsDisplay",
        "colorController.setNeedsDisplay",
    };
    EXPECT_EQ(host.calls, expected);

    host.calls.clear();
    engine.setColorMode(3);
    EXPECT_TRUE(host.calls.empty()) << "the current variant changes nothing";

    // Without a colour menu both controller redraws drop out, yet the list is still rebuilt, here
    // with two colours. The calls were cleared above, so the count starts from zero.
    host.hasColorMenu = false;
    engine.setColorMode(1);
    EXPECT_EQ(host.count("colorController.setNeedsDisplay"), 0);
    EXPECT_EQ(engine.numberOfColors(), 2);
}

TEST(ColourMode, ARefusedSwitchKeepsTheOldList)
{
    SymmetryRecorder host;
    SymmetryEngine engine;
    host.attach(engine);
    engine.group = 9;
    engine.initGroup(true);
    const auto list = engine.transformations;
    // An active touch makes the group switch refuse, so neither the list nor the stored group is
    // written, though the conditional clear still runs.
    host.touches = 1;
    engine.setColorMode(2);
    EXPECT_EQ(engine.transformations, list);
    EXPECT_EQ(host.count("writeGroup"), 0);
    EXPECT_EQ(host.count("conditionalClear"), 1);
}

// The variant and the current group are handed to the host in one call, and no other host call is
// made.
TEST(ColourMode, HyperbolicVariantGoesWithTheCurrentGroup)
{
    SymmetryRecorder host;
    SymmetryEngine engine;
    host.attach(engine);
    engine.group = 15;
    engine.setHypMode(2);
    EXPECT_EQ(host.calls, std::vector<std::string> { "setHypMode 2 15" });
}

} // namespace
