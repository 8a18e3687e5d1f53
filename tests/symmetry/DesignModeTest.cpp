// Design mode: the lattice lock, the kept-group table and the naming of a
// drawing's symmetry, the symmetry record and the return to the last stroke.
#include "support/SymmetryGroupAnalysis.h"
#include "SymmetryPrinters.h"
#include "support/SymmetrySwitchFakes.h"
#include "symmetry/DesignMode.h"
#include "symmetry/GroupSwitch.h"
#include "symmetry/SymmetryEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>

using namespace rodozidi;
using namespace rodozidi::test;

namespace {

struct BuiltList {
    std::vector<AffineTransform> list;
    Point bas1, bas2;
};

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
    engine.designGrid = lattice.lock;
    engine.shear = lattice.shear;
    engine.squeeze = lattice.squeeze;
    engine.group = group;
    engine.initGroup(true);
    return { engine.transformations, engine.bas1, engine.bas2 };
}

// The groups h offered by the lock whose list entries and lattice translations
// are all symmetries of g's list, everything built on the lock's lattice.
GroupMask derivedKeptGroups(int g, const LockLattice& lattice)
{
    const BuiltList own = buildPlain(g, lattice);
    const auto entries = exactEntries(own.list, own.bas1, own.bas2);
    if (!entries)
        return 0;
    std::set<std::string> members;
    for (const LatticeMap& m : *entries)
        members.insert(testing::PrintToString(m));
    auto isMember = [&](const AffineTransform& map) {
        const auto m = LatticeMap::fromDocument(map, own.bas1, own.bas2);
        return m && members.count(testing::PrintToString(m->modLattice())) == 1;
    };
    GroupMask keep = 0;
    for (int h = 0; h <= 16; ++h) {
        if (!(groupsOfferedByLock(lattice.lock) & groupBit(h)))
            continue;
        const BuiltList other = buildPlain(h, lattice);
        bool inside = isMember(AffineTransform::makeTranslation(other.bas1.x, other.bas1.y))
                      && isMember(AffineTransform::makeTranslation(other.bas2.x, other.bas2.y));
        for (const AffineTransform& t : other.list)
            inside = inside && isMember(t);
        if (inside)
            keep |= groupBit(h);
    }
    return keep;
}

std::string maskNames(GroupMask m)
{
    std::string out;
    for (int g = 0; g <= 16; ++g)
        if (m & groupBit(g))
            out += std::string(out.empty() ? "" : ", ") + planeGroupLabel(g);
    return out;
}

TEST(KeptGroups, EveryRowFollowsTheEngineListsOnItsLockedLattice)
{
    for (int g = 0; g <= 16; ++g) {
        const std::int64_t lock = designGridFor(0, 0, g);
        const LockLattice& lattice = kLockLattices[lock - 1];
        const GroupMask derived = derivedKeptGroups(g, lattice);
        EXPECT_EQ(keptGroups(g), derived) << planeGroupLabel(g) << ": table " << maskNames(keptGroups(g))
                                          << " / lists " << maskNames(derived);
        EXPECT_TRUE(keptGroups(g) & groupBit(g)) << planeGroupLabel(g);
    }
}

TEST(KeptGroups, HoldOnTheSqueezedAndShearedLockedLattices)
{
    for (const LockLattice& lattice : kLockLattices) {
        const GroupMask offered = groupsOfferedByLock(lattice.lock);
        for (int g = 0; g <= 16; ++g) {
            if (!(offered & groupBit(g)))
                continue;
            EXPECT_EQ(keptGroups(g) & offered, derivedKeptGroups(g, lattice))
                << planeGroupLabel(g) << " lock " << lattice.lock;
        }
    }
}

// The rows whose former values kept groups that are no symmetry of the strokes.
TEST(KeptGroups, HexagonalRowsKeepOnlyTrueSubgroups)
{
    const std::pair<int, unsigned> rows[] = {
        { 0, 0x1 },     { 1, 0x3 },     { 2, 0x5 },     { 3, 0x9 },     { 4, 0x11 },     { 5, 0x29 },
        { 6, 0x47 },    { 7, 0x83 },    { 8, 0x113 },   { 9, 0x203 },   { 10, 0x757 },   { 11, 0xA83 },
        { 12, 0x1001 }, { 13, 0x3001 }, { 14, 0x5011 }, { 15, 0x9003 }, { 16, 0x1F113 },
    };
    for (const auto& [g, mask] : rows)
        EXPECT_EQ(keptGroups(g), mask) << planeGroupLabel(g);
    EXPECT_EQ(keptGroups(-1), 0u);
    EXPECT_EQ(keptGroups(17), 0u);
    EXPECT_EQ(keptGroups(20), 0u);
}

} // namespace
