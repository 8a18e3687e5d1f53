/*
 * Holds the plane-group lists as data and decides which list is built for a group and colour
 * variant. makeRecipes fills a vector indexed by ListBuilder, which listRecipe builds once on
 * first use; kDispatch turns a pair into a builder and an optional forced colour count.
 * effectiveDispatch asks dispatchDrawsItsGroup about the pair and falls back to variant 0 in one
 * colour when the answer is no. The tables are indexed by enum value, group number or variant, so
 * their order must follow those numbers.
 */
#include "symmetry/PlaneGroupLists.h"

#include "symmetry/GroupSwitch.h"
#include "symmetry/Rosette.h"

namespace rodozidi {

namespace {

using Matrix = std::array<int, 4>; // rows (p, q) and (r, s)

constexpr Fraction half { 1, 2 };
constexpr Fraction third { 1, 3 };
constexpr Fraction twoThirds { 2, 3 };

// The matrix acts first and the translation is added after it, in units of bas1 and bas2.
// X(HalfTurn, 1, 1) takes (u, v) to (1 - u, 1 - v), a half turn about (1/2, 1/2).
LatticeMap X(Matrix m, Fraction e = 0, Fraction f = 0) { return { m, e, f }; }
LatticeMap T(Fraction e, Fraction f) { return LatticeMap::translation(e, f); }

// Oblique, rectangular and centred lattices.
constexpr Matrix I { 1, 0, 0, 1 };
// Minus the identity is a half turn on any basis, so the square and hexagonal lists can share this
// matrix.
constexpr Matrix HalfTurn { -1, 0, 0, -1 };
// This and MirrorV preserve lengths only where bas1 and bas2 are at right angles.
constexpr Matrix MirrorU { -1, 0, 0, 1 };  // (u, v) -> (-u, v): mirror lines along bas2
constexpr Matrix MirrorV { 1, 0, 0, -1 };  // (u, v) -> (u, -v): mirror lines along bas1
// This and NegSwap exchange the basis vectors up to sign, so they are true reflections only where
// bas1 and bas2 have equal length.
constexpr Matrix Swap { 0, 1, 1, 0 };      // mirror in u = v
constexpr Matrix NegSwap { 0, -1, -1, 0 }; // mirror in u = -v

// Square lattice: rotations and reflections through the origin.
constexpr Matrix R0 = I;
// The columns are the images of the basis vectors: bas1 goes to (0, 1) = bas2 and bas2 to (-1, 0)
// = -bas1, a quarter turn from bas1 towards bas2.
constexpr Matrix R90 { 0, -1, 1, 0 };
constexpr Matrix R180 = HalfTurn;
constexpr Matrix R270 { 0, 1, -1, 0 };
// The number in an M name is the angle of the mirror line measured from bas1: M0 keeps bas1 fixed,
// M90 keeps bas2 fixed.
constexpr Matrix M0 = MirrorV;
constexpr Matrix M45 = Swap;
constexpr Matrix M90 = MirrorU;
constexpr Matrix M135 = NegSwap;

// Hexagonal lattice, 60 degrees between bas1 and bas2.
namespace hex {
constexpr Matrix R0 = I;
// bas1 goes to bas2, and bas2 to (-1, 1) = bas2 - bas1, which lies at 120 degrees. This holds only
// for a 60 degree basis.
constexpr Matrix R60 { 0, -1, 1, 1 };
constexpr Matrix R120 { -1, -1, 1, 0 };
constexpr Matrix R180 = HalfTurn;
constexpr Matrix R240 { 0, 1, -1, -1 };
constexpr Matrix R300 { 1, 1, -1, 0 };
// Mirror names count the angle of the line from bas1 here too: M0 keeps bas1 and sends bas2 to (1,
// -1), which lies at -60 degrees; M60 keeps bas2.
constexpr Matrix M0 { 1, 1, 0, -1 };
constexpr Matrix M30 { 0, 1, 1, 0 };
constexpr Matrix M60 { -1, 0, 1, 1 };
constexpr Matrix M90 { -1, -1, 0, 1 };
constexpr Matrix M120 { 0, -1, -1, 0 };
constexpr Matrix M150 { 1, 0, -1, -1 };
} // namespace hex

// Hexagonal lattice, 120 degrees between bas1 and bas2 (P3 only).
namespace hex120 {
// The same turn as hex::R120 but on another basis, so the numbers differ and the two must not be
// mixed. Here bas1 goes to bas2, and bas2 to (-1, -1) = -bas1 - bas2.
constexpr Matrix R120 { 0, -1, 1, -1 };
constexpr Matrix R240 { -1, 1, -1, 0 };
} // namespace hex120

// X+j: X followed by the translation by j motif cells along bas1.
LatticeMap plus(Matrix m, int j) { return X(m, j, 0); }

// X, X+1, X+2 for each X in order: the lists that colour by the three motif cells.
std::vector<LatticeMap> withMotifSteps(std::initializer_list<Matrix> maps)
{
    std::vector<LatticeMap> list;
    // The step is the inner loop, so entry i has matrix i / 3 and step i % 3. With three colours
    // the class is then the step alone: entry 4 is the second matrix moved by one cell, in class
    // 1.
    for (const Matrix& m : maps)
        for (int j = 0; j < 3; ++j)
            list.push_back(plus(m, j));
    return list;
}

// The order runs round the cell so that two colours form a chequerboard: (0, 0) and (1/2, 1/2)
// fall in class 0, (1/2, 0) and (0, 1/2) in class 1. Sorting the entries by row would give stripes
// instead.
std::vector<LatticeMap> halfTranslations() { return { T(0, 0), T(half, 0), T(half, half), T(0, half) }; }

std::vector<LatticeMap> thirdTranslations()
{
    // Entry i has class (3e + 3f) mod 3, which makes diagonal stripes: (2/3, 1/3) at index 3 gives
    // 3 mod 3 = 0, and (0, 1/3) at index 4 gives 1.
    return { T(0, 0),     T(third, 0),         T(twoThirds, 0),         T(twoThirds, third), T(0, third),
             T(third, third), T(third, twoThirds), T(twoThirds, twoThirds), T(0, twoThirds) };
}

// The entries of b keep their order but start at index a.size(). After four half steps in two
// colours, or nine third steps in three, b begins again at class 0.
std::vector<LatticeMap> concat(std::vector<LatticeMap> a, const std::vector<LatticeMap>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<ListRecipe> makeRecipes()
{
    // Slots start as default recipes, so a plane builder without a set call below would end up
    // with an empty list.
    std::vector<ListRecipe> r(kPlaneListBuilderCount);
    auto set = [&r](ListBuilder b, int group, int basisType, int zoom, int nColors, std::vector<LatticeMap> entries,
                    bool hexWrapCell = false) {
        r[size_t(b)] = ListRecipe { group, basisType, zoom, nColors, hexWrapCell, std::move(entries) };
    };
    using B = ListBuilder;

    // P1: the plain list colours nothing; the zoomed lists colour the motif cells.
    set(B::P1, 0, 1, 1, 0, { X(I) });
    set(B::P1V1, 0, 1, 2, 2, halfTranslations());
    set(B::P1V2, 0, 1, 3, 3, thirdTranslations());
    set(B::P1Triang, 0, 6, 1, 0, { X(I) });
    set(B::P1C, 0, 3, 1, 0, { X(I) });

    set(B::P2, 1, 1, 1, 2, { X(I), X(HalfTurn) });
    set(B::P2V2, 1, 1, 2, 2,
        concat(halfTranslations(),
               { X(HalfTurn), X(HalfTurn, half, 0), X(HalfTurn, half, half), X(HalfTurn, 0, half) }));
    set(B::P2V3, 1, 1, 3, 3,
        concat(thirdTranslations(),
               { X(HalfTurn, third, 0), X(HalfTurn, twoThirds, 0), X(HalfTurn, 0, 0), X(HalfTurn, 0, third),
                 X(HalfTurn, third, third), X(HalfTurn, twoThirds, third), X(HalfTurn, twoThirds, twoThirds),
                 X(HalfTurn, 0, twoThirds), X(HalfTurn, third, twoThirds) }));
    set(B::P2Triang, 1, 6, 1, 2, { X(I), X(HalfTurn) });
    set(B::P2C, 1, 3, 1, 2, { X(I), X(HalfTurn, 1, 1) }); // half turn about the cell centre

    set(B::PM, 2, 2, 1, 2, { X(I), X(MirrorU) });
    set(B::PMV2, 2, 2, 2, 2,
        concat(halfTranslations(),
               { X(MirrorU), X(MirrorU, half, 0), X(MirrorU, half, half), X(MirrorU, 0, half) }));
    set(B::PMV3, 2, 2, 2, 2,
        { T(0, 0), T(half, 0), T(0, half), T(half, half), X(MirrorU, 0, half), X(MirrorU, half, half), X(MirrorU),
          X(MirrorU, half, 0) });
    set(B::PMTriang, 2, 6, 1, 2, { X(I), X(Swap) });

    set(B::PG, 3, 2, 1, 2, { X(I), X(MirrorU, 1, -half) });
    set(B::PGV2, 3, 2, 2, 2,
        concat(halfTranslations(), { X(MirrorU, 1, -half), X(MirrorU, Fraction(3, 2), -half),
                                     X(MirrorU, Fraction(3, 2), 0), X(MirrorU, 1, 0) }));

    set(B::CM, 4, 3, 1, 2, { X(I), X(Swap) });
    set(B::CMTriang, 4, 6, 1, 2, { X(I), X(NegSwap) });

    set(B::PMG, 5, 2, 1, 2, { X(I), X(MirrorU, 1, -half), X(HalfTurn, 1, half), X(MirrorV) });
    set(B::PMGV2, 5, 2, 1, 2, { X(I), X(MirrorU, 1, -half), X(MirrorV), X(HalfTurn, 1, half) });
    set(B::PMGV3, 5, 2, 1, 2, { X(I), X(HalfTurn, 1, half), X(MirrorU, 1, -half), X(MirrorV) });

    set(B::PMM, 6, 2, 1, 2, { X(I), X(MirrorU), X(MirrorV), X(HalfTurn) });
    set(B::PMMV2, 6, 2, 1, 2, { X(I), X(MirrorU), X(HalfTurn), X(MirrorV) });

    set(B::PGG, 7, 2, 1, 2, { X(I), X(HalfTurn), X(MirrorU, half, -half), X(MirrorV, -half, half) });
    set(B::PGGV2, 7, 2, 1, 2, { X(I), X(HalfTurn), X(MirrorV, -half, half), X(MirrorU, half, -half) });

    set(B::CMM, 8, 3, 1, 2, { X(I), X(Swap), X(NegSwap, 1, 1), X(HalfTurn, 1, 1) });
    set(B::CMMV2, 8, 3, 1, 2, { X(I), X(Swap), X(HalfTurn, 1, 1), X(NegSwap, 1, 1) });
    set(B::PMMTriang, 8, 6, 1, 2, { X(I), X(HalfTurn), X(Swap), X(NegSwap) });

    // Square groups.
    set(B::P4, 9, 4, 1, 2, { X(R0), X(R90), X(R180), X(R270) });
    {
        std::vector<LatticeMap> list;
        // Sixteen entries: entry i has rotation i / 4 and half step i % 4. In two colours the
        // class depends on the half step alone, so all four rotations of a motif cell share a
        // colour. Entry 5 is R90 with (1/2, 0), in class 1.
        for (const Matrix& rot : { R0, R90, R180, R270 })
            for (const LatticeMap& t : halfTranslations())
                list.push_back(X(rot, t.e, t.f));
        set(B::P4Col, 9, 4, 2, 2, std::move(list));
    }
    set(B::P4M, 10, 4, 1, 2, { X(R0), X(R90), X(R180), X(R270), X(M45), X(M90), X(M135), X(M0) });
    set(B::P4MV2, 10, 4, 1, 2, { X(R0), X(M45), X(R90), X(M90), X(R180), X(M135), X(R270), X(M0) });
    // The one list whose identity is not first.
    set(B::P4MV3, 10, 4, 1, 2, { X(R90), X(R0), X(M45), X(M90), X(R270), X(R180), X(M135), X(M0) });
    set(B::P4G, 11, 4, 1, 2,
        { X(R0), X(R270), X(R180), X(R90), X(M45, -half, -half), X(M90, half, -half), X(M135, half, half),
          X(M0, -half, half) });
    set(B::P4GV2, 11, 4, 1, 2,
        { X(R0), X(R270), X(R180), X(R90), X(M0, -half, half), X(M45, -half, -half), X(M90, half, -half),
          X(M135, half, half) });

    // Hexagonal groups.
    set(B::P3, 12, 5, 1, 3, { X(I), X(hex120::R120), X(hex120::R240) });
    set(B::P3V2, 12, 5, 3, 3,
        { plus(I, 0), plus(I, 1), plus(I, 2), plus(hex120::R120, 2), plus(hex120::R120, 0), plus(hex120::R120, 1),
          plus(hex120::R240, 1), plus(hex120::R240, 2), plus(hex120::R240, 0) },
        true);
    set(B::P3M1, 13, 6, 1, 3, { X(hex::R0), X(hex::R120), X(hex::R240), X(hex::M30), X(hex::M90), X(hex::M150) });
    // The dispatcher forces two colours on this list.
    set(B::P3M1V1, 13, 6, 1, 3,
        { X(hex::R0), X(hex::M30), X(hex::R120), X(hex::M90), X(hex::R240), X(hex::M150) });
    set(B::P3M1V2, 13, 6, 3, 3,
        withMotifSteps({ hex::R0, hex::R120, hex::R240, hex::M90, hex::M150, hex::M30 }), true);
    set(B::P31M, 14, 6, 1, 3, { X(hex::R0), X(hex::R120), X(hex::R240), X(hex::M60), X(hex::M120), X(hex::M0) });
    set(B::P31MV2, 14, 6, 3, 3,
        withMotifSteps({ hex::R0, hex::R120, hex::R240, hex::M120, hex::M0, hex::M60 }), true);
    set(B::P6, 15, 6, 1, 3,
        { X(hex::R0), X(hex::R60), X(hex::R120), X(hex::R180), X(hex::R240), X(hex::R300) });
    set(B::P6V3, 15, 6, 3, 3,
        withMotifSteps({ hex::R0, hex::R120, hex::R240, hex::R300, hex::R60, hex::R180 }), true);
    set(B::P6M, 16, 6, 1, 3,
        { X(hex::R0), X(hex::R60), X(hex::R120), X(hex::R180), X(hex::R240), X(hex::R300), X(hex::M30),
          X(hex::M60), X(hex::M90), X(hex::M120), X(hex::M150), X(hex::M0) });
    set(B::P6MV1, 16, 6, 1, 2,
        { X(hex::R0), X(hex::M30), X(hex::R60), X(hex::M60), X(hex::R120), X(hex::M90), X(hex::R180),
          X(hex::M120), X(hex::R240), X(hex::M150), X(hex::R300), X(hex::M0) });
    set(B::P6MV2, 16, 6, 1, 2,
        { X(hex::R0), X(hex::R60), X(hex::M30), X(hex::M60), X(hex::R120), X(hex::R180), X(hex::M90),
          X(hex::M120), X(hex::R240), X(hex::R300), X(hex::M150), X(hex::M0) });
    return r;
}

// Indexed by the ListBuilder value, so the names must stay in the order of the enum, with the two
// rosette builders last.
constexpr const char* kBuilderNames[] = {
    "personalInitP1",      "personalInitP1V1",   "personalInitP1V2",    "personalInitP1Triang",
    "personalInitP1C",     "personalInitP2",     "personalInitP2V2",    "personalInitP2V3",
    "personalInitP2Triang", "personalInitP2C",   "personalInitPM",      "personalInitPMV2",
    "personalInitPMV3",    "personalInitPMTriang", "personalInitPG",    "personalInitPGV2",
    "personalInitCM",      "personalInitCMTriang", "personalInitPMG",   "personalInitPMGV2",
    "personalInitPMGV3",   "personalInitPMM",    "personalInitPMMV2",   "personalInitPGG",
    "personalInitPGGV2",   "personalInitCMM",    "personalInitCMMV2",   "personalInitPMMTriang",
    "personalInitP4",      "personalInitP4Col",  "personalInitP4M",     "personalInitP4MV2",
    "personalInitP4MV3",   "personalInitP4G",    "personalInitP4GV2",   "personalInitP3",
    "personalInitP3V2",    "personalInitP3M1",   "personalInitP3M1V1",  "personalInitP3M1V2",
    "personalInitP31M",    "personalInitP31MV2", "personalInitP6",      "personalInitP6V3",
    "personalInitP6M",     "personalInitP6MV1",  "personalInitP6MV2",   "personalInitRosette",
    "personalInitRosetteV2",
};
// Compares the number of names only; a new builder also needs its name at the matching position.
static_assert(std::size(kBuilderNames) == size_t(ListBuilder::RosetteV2) + 1);

// Rows: GroupNumber 0..16, then the rosette; columns: ColorVariant 0..3.
using B = ListBuilder;
// The optional second value overrides the colour count of the list. P4 with 4 gives each of its
// four rotations its own colour; P3M1V1 with 2 separates rotations from mirrors, because its
// entries alternate between them. Where it is left out it is 0 and the builder's own count stands.
// Column 0 is also what effectiveDispatch falls back to.
constexpr GroupDispatch kDispatch[18][4] = {
    { { B::P1 }, { B::P1V1 }, { B::P1V2 }, { B::P1 } },
    { { B::P2 }, { B::P2 }, { B::P2V2 }, { B::P2V3 } },
    { { B::PM }, { B::PM }, { B::PMV2 }, { B::PMV3 } },
    { { B::PG }, { B::PG }, { B::PGV2 }, { B::PG } },
    { { B::CM }, { B::CM }, { B::CM }, { B::CM } },
    { { B::PMG }, { B::PMG }, { B::PMGV2 }, { B::PMGV3 } },
    { { B::PMM }, { B::PMM }, { B::PMMV2 }, { B::PMM } },
    { { B::PGG }, { B::PGG }, { B::PGGV2 }, { B::PGG } },
    { { B::CMM }, { B::CMM }, { B::CMMV2 }, { B::CMM } },
    { { B::P4 }, { B::P4 }, { B::P4Col }, { B::P4, 4 } },
    { { B::P4M }, { B::P4M }, { B::P4MV2 }, { B::P4MV3 } },
    { { B::P4G }, { B::P4G }, { B::P4GV2 }, { B::P4G } },
    { { B::P3 }, { B::P3 }, { B::P3V2 }, { B::P3 } },
    { { B::P3M1 }, { B::P3M1V1, 2 }, { B::P3M1 }, { B::P3M1V2 } },
    { { B::P31M }, { B::P31M }, { B::P31MV2 }, { B::P31M } },
    { { B::P6 }, { B::P6, 2 }, { B::P6 }, { B::P6V3 } },
    { { B::P6M }, { B::P6MV1 }, { B::P6MV2 }, { B::P6M } },
    { { B::Rosette }, { B::Rosette }, { B::RosetteV2 }, { B::Rosette, 3 } },
};

// Variants the colour buttons leave disabled, as bits 1 << variant, per plane GroupNumber.
constexpr unsigned kPlaneVariantsNotOffered[17] = {
    1u << 3,               // P1
    0,                     // P2
    0,                     // Pm
    (1u << 2) | (1u << 3), // Pg
    (1u << 2) | (1u << 3), // Cm
    0,                     // Pmg
    1u << 3,               // Pmm
    1u << 3,               // Pgg
    1u << 3,               // Cmm
    0,                     // P4
    0,                     // P4m
    1u << 3,               // P4g
    1u << 3,               // P3
    0,                     // P3m1
    1u << 3,               // P31m
    0,                     // P6
    0,                     // P6m
};

// Pairs whose own list draws no group or another one, as bits 1 << variant:
// P1's variant 3 is its one entry in two colours, Pg's variant 2 is a Pm list.
constexpr unsigned kPlaneVariantsDrawingNoGroup[17] = { 1u << 3, 0, 0, 1u << 2 };

} // namespace

// Unlike listRecipe, this covers the rosette builders as well.
const char* builderName(ListBuilder builder) { return kBuilderNames[size_t(builder)]; }

const std::array<ListBuilder, kPlaneListBuilderCount>& allPlaneListBuilders()
{
    // Filled once on the first call, in enum order, and kept until the program ends, so callers
    // may hold on to the reference.
    static const auto all = [] {
        std::array<ListBuilder, kPlaneListBuilderCount> a {};
        for (int i = 0; i < kPlaneListBuilderCount; ++i)
            a[size_t(i)] = ListBuilder(i);
        return a;
    }();
    return all;
}

const ListRecipe& listRecipe(ListBuilder builder)
{
    // Built on the first call and not changed afterwards, so references to recipes stay valid.
    static const std::vector<ListRecipe> recipes = makeRecipes();
    static const ListRecipe none {};
    // The vector has no slots for the rosette builders, so they get the empty recipe instead of an
    // index past its end.
    return isPlaneListBuilder(builder) ? recipes[size_t(builder)] : none;
}

std::optional<GroupDispatch> colorVariantBuilder(int group, int colorVariant)
{
    if (colorVariant < 0 || colorVariant > 3)
        return std::nullopt;
    // Both indices have been checked by this point.
    if (group >= 0 && group <= 16)
        return kDispatch[group][colorVariant];
    // The rosette's number is 20 but its row is 17, so it can't index the table directly. Numbers
    // 17 to 19 and kGroupNone fall through to nullopt.
    if (group == kGroupRosette)
        return kDispatch[17][colorVariant];
    return std::nullopt;
}

bool offersColorVariant(int group, int colorVariant, int rosetteN, bool rosetteMir)
{
    // Comes before the group is looked at, so variant 0 is reported as offered even for a group
    // number without a list.
    if (colorVariant == 0)
        return true;
    if (colorVariant < 0 || colorVariant > 3)
        return false;
    // Pg's mask has bits 2 and 3 set, which is 12: variant 1 tests bit value 2 and is offered,
    // variant 2 tests 4 and is not.
    if (group >= 0 && group <= 16)
        return (kPlaneVariantsNotOffered[group] & (1u << colorVariant)) == 0;
    if (group != kGroupRosette)
        return false;
    // The answers follow which colourings fit the order. Order 4 without mirrors offers variant 1
    // only, and order 6 offers variants 1 and 2. With mirrors, order 5 offers variant 1 only,
    // order 9 adds variant 2, and order 6 has all three.
    const bool even = rosetteN % 2 == 0;
    const bool byThree = rosetteN % 3 == 0;
    if (rosetteMir) {
        switch (colorVariant) {
        case 1: return true;
        case 2: return even || byThree;
        default: return even && byThree;
        }
    }
    // Without mirrors, variant 1 already uses three colours for an odd multiple of three. The
    // grouped list of variant 2 adds a different colouring only when the order is divisible by 6.
    switch (colorVariant) {
    case 1: return even || byThree;
    case 2: return even && byThree;
    default: return false;
    }
}

bool dispatchDrawsItsGroup(int group, int colorVariant, int rosetteN, bool rosetteMir)
{
    // This lookup also guards the mask table below: an unknown group has no builder and returns
    // before it is used as an index.
    const auto own = colorVariantBuilder(group, colorVariant);
    if (!own)
        return false;
    if (group != kGroupRosette)
        return (kPlaneVariantsDrawingNoGroup[group] & (1u << colorVariant)) == 0;
    // Every rosette list is its whole group; the count decides how much is drawn.
    const int order = clampRosetteOrder(rosetteN);
    // Has to match the length of the list from rosetteTransformations, which also holds one
    // reflection per rotation when there are mirrors.
    const int length = rosetteMir ? 2 * order : order;
    // The layout follows from the builder and matters because rosetteColorCount may give different
    // counts for the two: order 6 without mirrors has two colours interleaved and three grouped.
    const RosetteLayout layout = own->builder == ListBuilder::RosetteV2 ? RosetteLayout::Grouped : RosetteLayout::Interleaved;
    // Variant 0 counts as one colour, then a forced count wins, and otherwise the layout decides.
    const int colours = colorVariant == 0 ? 1 : own->colorsAfter != 0 ? own->colorsAfter : rosetteColorCount(order, rosetteMir, layout);
    // A remainder means entries that would not be drawn. With mirrors and variant 3, order 5 gives
    // 10 % 3 = 1 and fails, while order 6 gives 12 % 3 = 0 and passes.
    return length % colours == 0;
}

std::optional<GroupDispatch> effectiveDispatch(int group, int colorVariant, int rosetteN, bool rosetteMir)
{
    if (dispatchDrawsItsGroup(group, colorVariant, rosetteN, rosetteMir))
        return colorVariantBuilder(group, colorVariant);
    // Also reached for a known group with a variant outside 0 to 3, which is then built plain. Pg
    // with variant 2 becomes the PG list in one colour instead of PGV2.
    auto plain = colorVariantBuilder(group, 0);
    // Empty only when the group itself is unknown; the result then stays nullopt. Otherwise the
    // forced 1 replaces the list's own colour count, which is 2 for PG.
    if (plain)
        plain->colorsAfter = 1;
    return plain;
}

} // namespace rodozidi
