// Design mode: the lattice lock, the kept-group table and the naming of a
// drawing's symmetry, the symmetry record and the return to the last stroke.
#include "support/SymmetryGroupAnalysis.h"
#include "SymmetryPrinters.h"
#include "support/SymmetrySwitchFakes.h"
#include "symmetry/DesignMode.h"
#include "symmetry/GroupSwitch.h"
#include "symmetry/Rosette.h"
#include "symmetry/SymmetryEngine.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>

using namespace rodozidi;
using namespace rodozidi::test;

namespace {

// Checks the engine's design mode against two sources: written-out tables of expected results, and
// the transformation lists the engine itself builds. Groups are bits in a mask, so what a drawing
// keeps is the intersection of its strokes' masks, and that mask leads to a name. buildPlain() and
// derivedKeptGroups() work the masks out anew; later tests attach a SymmetrySwitchRecorder to an
// engine, fill its stroke lists, and compare the engine's fields and the call log. Attaching comes
// before any engine setting, since it replaces the engine.
struct BuiltList {
    std::vector<AffineTransform> list;
    Point bas1, bas2;
};

// The locks run from 1 to 5 and the array below is in that order, so lock n is found at index n -
// 1.
struct LockLattice {
    std::int64_t lock;
    double shear;
    double squeeze;
};
// Every lock on a lattice it is chosen for (square and triangle ignore both).
constexpr LockLattice kLockLattices[] = { { 1, 0, 0 }, { 2, 0, 0 }, { 3, 0, 0.5 }, { 4, 0.3, 0.4 }, { 5, 0, -0.6 } };

BuiltList buildPlain(int group, const LockLattice& lattice)
{
    SymmetryEngine engine;
    // The lock, the distortion and the group are set before initGroup(), which builds the list and
    // the base vectors from them.
    engine.designGrid = lattice.lock;
    engine.shear = lattice.shear;
    engine.squeeze = lattice.squeeze;
    engine.group = group;
    engine.initGroup(true);
    return { engine.transformations, engine.bas1, engine.bas2 };
}

// The groups h offered by the lock whose list entries and lattice translations
// are all symmetries of g's list, everything built on the lock's lattice.
GroupCompatibilityMask derivedKeptGroups(int g, const LockLattice& lattice)
{
    const BuiltList own = buildPlain(g, lattice);
    // Without an exact form of the list nothing can be compared. The 0 returned then lacks even
    // g's own bit, so a test that expects that bit fails instead of passing unnoticed.
    const auto entries = exactEntries(own.list, own.bas1, own.bas2);
    if (!entries)
        return 0;
    std::set<std::string> members;
    // The printed form serves as the key, so membership relies on equal maps printing alike.
    for (const LatticeMap& m : *entries)
        members.insert(testing::PrintToString(m));
    auto isMember = [&](const AffineTransform& map) {
        // The map is written in g's base vectors and reduced by whole lattice steps, so a
        // translation by a full base vector becomes the identity and is found. A map that has no
        // such form is no member.
        const auto m = LatticeMap::fromDocument(map, own.bas1, own.bas2);
        return m && members.count(testing::PrintToString(m->modLattice())) == 1;
    };
    GroupCompatibilityMask keep = 0;
    for (int h = 0; h <= 16; ++h) {
        if (!(groupsOfferedByLock(lattice.lock) & groupBit(h)))
            continue;
        const BuiltList other = buildPlain(h, lattice);
        // The list of h stands only for maps up to h's own lattice translations. If that lattice
        // were finer than g's, its entries alone could match while its translations do not, so
        // both base vectors are tested too.
        bool inside = isMember(AffineTransform::makeTranslation(other.bas1.x, other.bas1.y))
                      && isMember(AffineTransform::makeTranslation(other.bas2.x, other.bas2.y));
        for (const AffineTransform& t : other.list)
            inside = inside && isMember(t);
        if (inside)
            keep |= groupBit(h);
    }
    return keep;
}

std::string maskNames(GroupCompatibilityMask m)
{
    // Writes a mask as labels in group order, for failure messages; an empty mask gives an empty
    // text.
    std::string out;
    for (int g = 0; g <= 16; ++g)
        if (m & groupBit(g))
            out += std::string(out.empty() ? "" : ", ") + planeGroupLabel(g);
    return out;
}

TEST(KeptGroups, EveryRowFollowsTheEngineListsOnItsLockedLattice)
{
    for (int g = 0; g <= 16; ++g) {
        // Without shear or squeeze, groups 0 to 16 get lock 1 or 2. Group 17 would get 0 and index
        // before the array, so the loop must end at 16.
        const std::int64_t lock = designGridFor(0, 0, g);
        const LockLattice& lattice = kLockLattices[lock - 1];
        const GroupCompatibilityMask derived = derivedKeptGroups(g, lattice);
        EXPECT_EQ(keptGroups(g), derived) << planeGroupLabel(g) << ": table " << maskNames(keptGroups(g))
                                          << " / lists " << maskNames(derived);
        // Guards the comparison above: a zero row in the table and a failed derivation would agree
        // with each other.
        EXPECT_TRUE(keptGroups(g) & groupBit(g)) << planeGroupLabel(g);
    }
}

TEST(KeptGroups, HoldOnTheSqueezedAndShearedLockedLattices)
{
    for (const LockLattice& lattice : kLockLattices) {
        const GroupCompatibilityMask offered = groupsOfferedByLock(lattice.lock);
        for (int g = 0; g <= 16; ++g) {
            if (!(offered & groupBit(g)))
                continue;
            // The table row may hold groups that this lock does not offer and that the derivation
            // skips, so the row is cut down to the offered ones first.
            EXPECT_EQ(keptGroups(g) & offered, derivedKeptGroups(g, lattice))
                << planeGroupLabel(g) << " lock " << lattice.lock;
        }
    }
}

// The rows whose former values kept groups that are no symmetry of the strokes.
TEST(KeptGroups, HexagonalRowsKeepOnlyTrueSubgroups)
{
    // Bit h stands for group h. For example 0x47 has bits 0, 1, 2 and 6, so Pmm keeps P1, P2, Pm
    // and itself; 0x3001 for P3m1 has bits 0, 12 and 13 and thus no Cm (bit 4).
    const std::pair<int, unsigned> rows[] = {
        { 0, 0x1 },     { 1, 0x3 },     { 2, 0x5 },     { 3, 0x9 },     { 4, 0x11 },     { 5, 0x29 },
        { 6, 0x47 },    { 7, 0x83 },    { 8, 0x113 },   { 9, 0x203 },   { 10, 0x757 },   { 11, 0xA83 },
        { 12, 0x1001 }, { 13, 0x3001 }, { 14, 0x5011 }, { 15, 0x9003 }, { 16, 0x1F113 },
    };
    for (const auto& [g, mask] : rows)
        EXPECT_EQ(keptGroups(g), mask) << planeGroupLabel(g);
    // Numbers outside 0 to 16 keep nothing, and that includes the rosette's 20, whose set comes
    // from keptGroupsForRosette().
    EXPECT_EQ(keptGroups(-1), 0u);
    EXPECT_EQ(keptGroups(17), 0u);
    EXPECT_EQ(keptGroups(20), 0u);
}


using Records = std::vector<std::optional<SymmetryRecord>>;

SymmetryRecord plane(int g) { return symmetryRecord(float(g)); }
SymmetryRecord rosette(int order, bool mirrored) { return symmetryRecord(20, float(order), mirrored ? 1.0f : 0.0f); }

// The name comes from the shared mask: P4m (0x757) and P6m (0x1F113) have 0x113 in common, which
// is Cmm. Rosettes among themselves reduce to a common order instead, so 6 and 4 give 2, with D
// only if both are mirrored. `same` is false once two records differ, even when the name is that
// of one of them.
TEST(WhoAmI, NamesTheSymmetryADrawingStillHas)
{
    // Converting a NaN to an integer is undefined in C++, so these rows need the value caught
    // before the conversion; they expect the lowest group or order.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Row {
        const char* what;
        Records records;
        const char* name;
        bool same;
    };
    // Strokes without a record take no part: they neither narrow the mask nor make the symmetry
    // differ. With no record at all the result stays at the widest group, P6m. Fractions are
    // dropped, so order 7.9 with mirrors 0.5 is the unmirrored rosette 7.
    const Row rows[] = {
        { "no strokes", {}, "P6m", true },
        { "strokes without record", { std::nullopt, std::nullopt }, "P6m", true },
        { "P4m and P6m", { plane(10), plane(16) }, "Cmm", false },
        { "P3 and P6", { plane(12), plane(15) }, "P3", false },
        { "Pmg", { plane(5) }, "Pmg", true },
        { "Pmg and Pmm", { plane(5), plane(6) }, "P1", false },
        { "two P4", { plane(9), plane(9) }, "P4", true },
        { "P4 and P4m", { plane(9), plane(10) }, "P4", false },
        { "mirrored rosettes 6 and 4", { rosette(6, true), rosette(4, true) }, "D2", false },
        { "rosette 7", { rosette(7, false) }, "C7", true },
        { "rosettes 5 mirrored and not", { rosette(5, true), rosette(5, false) }, "C5", false },
        { "rosette 12 twice", { rosette(12, true), std::nullopt, rosette(12, true) }, "D12", true },
        { "rosette and a plane stroke", { rosette(4, true), plane(10) }, "P4m", false },
        { "plane stroke, then rosette", { plane(6), rosette(6, true) }, "Pmm", false },
        { "rosette 6 and P6m", { rosette(6, true), plane(16) }, "P2", false },
        { "mirrored rosette 5 and Pm", { rosette(5, true), plane(2) }, "P1", false },
        { "mirrored rosette 6 and Pm", { rosette(6, true), plane(2) }, "Pm", false },
        // Rows of the hexagonal groups keep only true subgroups.
        { "P3m1 and P31m", { plane(13), plane(14) }, "P3", false },
        { "P3m1 and Cm", { plane(13), plane(4) }, "P1", false },
        { "P31m and Cm", { plane(14), plane(4) }, "Cm", false },
        { "P6 and Cmm", { plane(15), plane(8) }, "P2", false },
        { "P3 and P2", { plane(12), plane(1) }, "P1", false },
        { "P6m and Cmm", { plane(16), plane(8) }, "Cmm", false },
        // Records from documents are clamped before the table lookup.
        { "group 18", { symmetryRecord(18) }, "P6m", true },
        { "group -4", { symmetryRecord(-4) }, "P1", true },
        { "group NaN", { symmetryRecord(nan) }, "P1", true },
        { "rosette order 0", { rosette(0, true) }, "D1", true },
        { "rosette order NaN", { symmetryRecord(20, nan, 1) }, "D1", true },
        { "rosette order 7.9", { symmetryRecord(20, 7.9f, 0.5f) }, "C7", true },
    };
    for (const Row& row : rows) {
        const DrawingSymmetry got = recognizeDrawingSymmetry(row.records);
        EXPECT_EQ(got.name, row.name) << row.what;
        EXPECT_EQ(got.sameSymmetry, row.same) << row.what;
    }
    // An empty mask has no group to name and gives a placeholder.
    EXPECT_EQ(nameForKeptGroups(0), "___");
    EXPECT_EQ(nameForKeptGroups(groupBit(2) | groupBit(3)), "Pm") << "Pm comes after Pg";
    EXPECT_EQ(nameForKeptGroups(groupBit(10) | groupBit(11)), "P4m") << "P4m comes after P4g";
}

TEST(WhoAmI, RosetteStrokesKeepStepByStep)
{
    // Order 8 keeps the same groups as order 4, since it contains the quarter turns. Order 6
    // unmirrored has only the half turn to offer, giving P1 and P2 (0x3), and the odd orders here
    // keep P1 alone.
    const std::pair<std::pair<int, bool>, unsigned> rows[] = {
        { { 4, true }, 0x647 },  { { 8, true }, 0x647 }, { { 4, false }, 0x203 },
        { { 6, true }, 0x47 },   { { 6, false }, 0x3 },  { { 5, true }, 0x1 },
        { { 7, false }, 0x1 },
    };
    for (const auto& [rosette, mask] : rows)
        EXPECT_EQ(keptGroupsForRosette(rosette.first, rosette.second), mask)
            << rosette.first << (rosette.second ? " mirrored" : "");
}

// A plane group stays in a rosette stroke's kept set when every entry of its
// list (on the square lattice of the rosette's lock) is one of the rosette's maps.
TEST(WhoAmI, RosetteKeptSetsFollowTheEngineLists)
{
    const int candidates[] = { 0, 1, 2, 6, 9, 10 }; // the groups a rosette can keep at all
    for (int order = 1; order <= 64; ++order) {
        for (bool mirrored : { false, true }) {
            // The layout sets only the order of the maps, which does not matter here because each
            // map is looked up by value.
            const auto maps = rosetteTransformations(order, mirrored, RosetteLayout::Interleaved);
            auto inRosette = [&](const AffineTransform& t) {
                for (const AffineTransform& r : maps)
                    if (std::abs(r.a - t.a) < 1e-9 && std::abs(r.b - t.b) < 1e-9 && std::abs(r.c - t.c) < 1e-9
                        && std::abs(r.d - t.d) < 1e-9 && std::abs(t.tx) < 1e-9 && std::abs(t.ty) < 1e-9)
                        return true;
                return false;
            };
            GroupCompatibilityMask derived = 0;
            for (int h : candidates) {
                bool inside = true;
                // Looping over a member of the temporary BuiltList keeps the whole temporary alive
                // until the loop ends.
                for (const AffineTransform& t : buildPlain(h, kLockLattices[0]).list)
                    inside = inside && inRosette(t);
                if (inside)
                    derived |= groupBit(h);
            }
            EXPECT_EQ(keptGroupsForRosette(order, mirrored), derived) << order << (mirrored ? " mirrored" : "");
        }
    }
}

// With reporting on, one shared symmetry enables design mode and differing ones disable it; an
// empty drawing counts as shared. With reporting off, the name is still worked out but no command
// goes out.
TEST(WhoAmI, EngineReadsTheStrokesAndReportsTheDesignSwitch)
{
    struct Row {
        std::vector<FakeStroke> strokes;
        bool report;
        const char* who;
        std::vector<std::string> calls;
    };
    const Row rows[] = {
        { {}, true, "P6m", { "enableDesignMode" } },
        { { makeStroke(plane(9)), makeStroke(plane(9)) }, true, "P4", { "enableDesignMode" } },
        { { makeStroke(plane(9)), makeStroke(plane(10)) }, true, "P4", { "disableDesignMode" } },
        { { makeStroke(rosette(8, true)), makeStroke(rosette(8, false)) }, true, "C8", { "disableDesignMode" } },
        { { makeStroke(plane(9)), makeStroke(plane(10)) }, false, "P4", {} },
    };
    for (const Row& row : rows) {
        SymmetrySwitchRecorder host;
        SymmetryEngine engine;
        host.attach(engine);
        host.strokes = row.strokes;
        engine.whoAmI(row.report);
        EXPECT_EQ(engine.who, row.who);
        EXPECT_EQ(host.calls, row.calls);
    }
}

TEST(DesignLock, RulesApplyInOrder)
{
    struct Row {
        double shear, squeeze;
        int group;
        std::int64_t lock;
    };
    // Groups 9 to 11 and the rosette take lock 1, and 12 to 16 take lock 2, whatever the
    // distortion. Among the rest, a squeeze gives 5 for Cm and Cmm and 3 for the others, as in {
    // 0.3, 0.5, 2 }, where Pm ignores the shear. Group 17 gets 0, no lock.
    const Row rows[] = {
        { 0.3, 0.5, 0, 4 },  // shear wins over squeeze for P1
        { 0.3, 0, 1, 4 },    { -0.2, 0, 2, 1 }, // shear counts only for P1 and P2
        { 0.3, 0.5, 2, 3 },  { 0, 0.5, 4, 5 },  { 0.3, 0.5, 4, 5 }, { 0, -0.5, 8, 5 },
        { 0, 0.5, 6, 3 },    { 0, 0.5, 0, 3 },  { 0, 0.5, 9, 1 },   { 0, 0, 0, 1 },
        { 0, 0, 11, 1 },     { 0, 0.5, 12, 2 }, { 0.3, 0, 16, 2 },  { 0, 0, 20, 1 },
        { 0.3, 0.5, 20, 1 }, { 0, 0, 17, 0 },
    };
    for (const Row& row : rows)
        EXPECT_EQ(designGridFor(row.shear, row.squeeze, row.group), row.lock)
            << row.shear << " " << row.squeeze << " " << row.group;
}

// The engine points at the recorder and the recorder back at the engine, so a host must not be
// copied or moved. The recorder is declared first and therefore outlives the engine.
struct DesignHost {
    SymmetrySwitchRecorder recorder;
    SymmetryEngine engine;
    DesignHost() { recorder.attach(engine); }
};

TEST(DesignLock, SetByTheFirstStrokeAndKeptWhileDesignModeIsOn)
{
    std::vector<std::string> lines;
    // The sink refers to a local vector, so it has to be removed before the test returns. The
    // checks in between are EXPECT, which do not leave the function early.
    setLogSink([&lines](const std::string& line) { lines.push_back(line); });
    DesignHost host;
    host.recorder.design = true;
    host.engine.group = 15;
    host.engine.setDesignMode();
    // An empty drawing has no symmetry to protect, so design mode is enabled with every group
    // still on offer.
    EXPECT_EQ(host.engine.designGrid, 0) << "no strokes";
    EXPECT_EQ(host.recorder.calls, (std::vector<std::string> { "showAllGroups", "enableDesignMode" }));

    host.recorder.strokes = { makeStroke(plane(15)) };
    host.recorder.calls.clear();
    host.engine.setDesignMode();
    // P6 is a triangle group, hence lock 2. writeGroup comes first in the log, and only in this
    // call, which takes the lock.
    EXPECT_EQ(host.engine.designGrid, 2);
    EXPECT_EQ(host.recorder.calls,
              (std::vector<std::string> { "writeGroup", "hideNonTriangleGroups", "enableDesignMode" }));
    // The log spans both calls so far: the second line about design data shows up only once a
    // stroke exists.
    EXPECT_EQ(lines, (std::vector<std::string> { "SET DESIGN MODE!!", "SET DESIGN MODE!!",
                                                 "!!!!!!!!!!!!!MEMORIZE DESIGN DATA!!" }));
    EXPECT_EQ(host.engine.who, "P6");

    // The lock stays whatever group is current.
    host.engine.group = 0;
    // Group P1 with a shear would give lock 4 if it were chosen anew, so a lock still at 2 shows
    // that the first choice is kept.
    host.engine.shear = 0.4;
    host.recorder.strokes.push_back(makeStroke(plane(0)));
    host.recorder.calls.clear();
    host.engine.setDesignMode();
    EXPECT_EQ(host.engine.designGrid, 2);
    // P6 and P1 strokes differ, so the report turns to disabling, while the filter still follows
    // the kept lock. No writeGroup appears, as nothing was locked anew.
    EXPECT_EQ(host.recorder.calls, (std::vector<std::string> { "hideNonTriangleGroups", "disableDesignMode" }));

    // Design mode off: no lock, all groups, no report.
    host.recorder.design = false;
    host.recorder.calls.clear();
    host.engine.setDesignMode();
    EXPECT_EQ(host.engine.designGrid, 0);
    EXPECT_EQ(host.recorder.calls, std::vector<std::string> { "showAllGroups" });
    EXPECT_EQ(host.engine.who, "P1");
    setLogSink(nullptr);
}

TEST(DesignLock, EachLockSelectsItsGroupFilter)
{
    struct Row {
        double shear, squeeze;
        int group;
        const char* filter;
    };
    // The rows lead to locks 4, 5, 3, 1 and 2 in turn, so each of the five filters is reached
    // once.
    const Row rows[] = {
        { 0.3, 0.5, 1, "hideNonShearableGroups" }, { 0, 0.5, 4, "hideNonSqueezableCGroups" },
        { 0, 0.5, 7, "hideNonSqueezablePGroups" }, { 0, 0, 20, "hideNonSquareGroups" },
        { 0, 0, 13, "hideNonTriangleGroups" },
    };
    for (const Row& row : rows) {
        DesignHost host;
        host.recorder.design = true;
        // For group 20 this makes a mirrored rosette of order 7, from the defaults of
        // symmetryRecord().
        host.recorder.strokes = { makeStroke(plane(row.group)) };
        host.engine.shear = row.shear;
        host.engine.squeeze = row.squeeze;
        host.engine.group = row.group;
        host.engine.setDesignMode();
        EXPECT_EQ(host.recorder.count(row.filter), 1) << row.filter;
    }
}

TEST(SymmetryRecordData, FourteenNumbersOfTheCurrentSettings)
{
    DesignHost host;
    host.engine.group = kGroupRosette;
    host.engine.colorVar = 2;
    host.engine.rosetteN = 9;
    host.engine.rosetteMir = false;
    host.engine.squareRosettes = true;
    host.recorder.local = { true, 5, true, { 12.5, -3.25 }, 0.7, 3, 40.5 };
    // The order is group, colour variant, rosette order, mirrors, square rosettes and the shape
    // mark, then the eight local symmetry values. The 0.7 is narrowed to float first because the
    // arrays are compared exactly; 12.5, -3.25 and 40.5 have exact float forms.
    const SymmetryRecord want { 20, 2, 9, 0, 1, 0, 1, 5, 1, 12.5f, -3.25f, float(0.7), 3, 40.5f };
    EXPECT_EQ(host.engine.additionalData(), want);
    SymmetryRecord geo = want;
    // The geometric variant differs from the plain record in this one field.
    geo[5] = 1;
    EXPECT_EQ(host.engine.additionalDataGeo(), geo);
    // These eight are the tail of the record above, from index 6 on.
    const std::array<float, 8> local { 1, 5, 1, 12.5f, -3.25f, float(0.7), 3, 40.5f };
    EXPECT_EQ(host.engine.localSymData(), local);

    DesignHost plain;
    plain.engine.group = 4;
    plain.engine.rosetteN = 7;
    // The 1 at index 3 shows that a new engine starts with mirrored rosettes; the recorder's
    // untouched local settings give the zeros at the end.
    const SymmetryRecord mirrored { 4, 0, 7, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 };
    EXPECT_EQ(plain.engine.additionalData(), mirrored);
}

// Stroke input is made after the engine: it answers through the relay its
// owner handed over, only while attached, and another input's leaving does
// not cut it off.
TEST(SymmetryRecordData, StrokeInputMadeLaterAnswersThroughTheRelay)
{
    SymmetrySwitchRecorder input;
    input.local = { true, 5, true, { 12.5, -3.25 }, 0.7, 3, 40.5 };
    input.stroking = true;
    SymmetrySwitchRecorder other;
    // Declared before the engine, which keeps its address, so the relay is destroyed after it.
    SymmetryStrokeInputRelay relay;
    SymmetryEngine engine(SymmetryEngine::Kind::Metal, { .strokeInput = &relay });
    const std::array<float, 8> none {};
    const std::array<float, 8> local { 1, 5, 1, 12.5f, -3.25f, float(0.7), 3, 40.5f };

    // With nothing attached the relay answers with zeros and "not in a stroke", so the engine
    // needs no check of its own.
    EXPECT_EQ(engine.localSymData(), none);
    EXPECT_FALSE(relay.inStroke());
    relay.attach(&input);
    EXPECT_EQ(engine.localSymData(), local);
    EXPECT_TRUE(relay.inStroke());
    // Detaching works only for the input that is attached; otherwise an old input going away late
    // would silence its successor.
    relay.detach(&other);
    EXPECT_EQ(engine.localSymData(), local);
    relay.detach(&input);
    EXPECT_EQ(engine.localSymData(), none);
    EXPECT_FALSE(relay.inStroke());
}

TEST(SymmetryRecordData, ReadjustRewritesEveryStroke)
{
    DesignHost host;
    SymmetryRecord shape = plane(3);
    // A shape mark that the engine's current record lacks, so the comparison below shows that the
    // whole record is replaced and not just its group.
    shape[symrec::kShape] = 1;
    host.recorder.strokes = { makeStroke(shape, { { 1, 1 } }), makeStroke(std::nullopt), makeStroke(rosette(5, true)) };
    host.recorder.redostrokes = { makeStroke(plane(2)) };
    host.engine.group = 11;
    host.engine.colorVar = 1;
    host.engine.readjustSymmetries();
    // This includes the stroke that had no record before, which gains one.
    for (const FakeStroke& s : host.recorder.strokes)
        EXPECT_EQ(std::get<SymmetryRecord>(s[symrec::kField]), host.engine.additionalData());
    // The sample behind the record keeps its place and value, and the redo list is left as it was.
    EXPECT_EQ(std::get<Point>(host.recorder.strokes[0][19]), Point(1, 1));
    EXPECT_EQ(std::get<SymmetryRecord>(host.recorder.redostrokes[0][symrec::kField]), plane(2));
}

TEST(PreviousGroup, ReturnsToTheLastStrokesSymmetry)
{
    using Settings = SymmetrySwitchRecorder::GroupSettings;
    struct Row {
        std::vector<FakeStroke> strokes;
        std::optional<Settings> want;
    };
    // Only the last stroke counts: if it has no record, no call is made, even when an earlier one
    // has. Values are clamped on the way, so group 99 becomes 16 and order 0 becomes 1. The colour
    // variant is passed as 0 even where the record holds 2.
    const Row rows[] = {
        { {}, std::nullopt },
        { { makeStroke(plane(3)), makeStroke(std::nullopt) }, std::nullopt },
        { { makeStroke(plane(3)), makeStroke(rosette(5, true)) }, Settings { 20, 0, -1, true, 5, true, 0 } },
        { { makeStroke(symmetryRecord(13, 7, 0, 2)) }, Settings { 13, 0, -1, false, 7, true, 0 } },
        { { makeStroke(symmetryRecord(99, 0, 1)) }, Settings { 16, 0, -1, true, 1, true, 0 } },
    };
    for (const Row& row : rows) {
        DesignHost host;
        // Set on the engine because the record helper leaves that field zero: the true in the
        // expected settings can only come from here.
        host.engine.squareRosettes = true;
        host.recorder.strokes = row.strokes;
        host.engine.setToPreviousGroup();
        EXPECT_EQ(host.recorder.lastSettings, row.want);
    }
}

} // namespace
