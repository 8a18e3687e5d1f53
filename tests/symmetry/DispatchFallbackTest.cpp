// Which (group, variant) pairs the dispatchers build plain: exactly those whose
// own list, as the renderer draws it, is not the group (exact lattice analysis
// for the plane groups, the composition of the rosette's entries for rosettes).
#include "SymmetryPrinters.h"
#include "support/SymmetryFakes.h"
#include "support/SymmetryGroupAnalysis.h"
#include "symmetry/SymmetryEngine.h"

#include <gtest/gtest.h>

#include <string>

using namespace rodozidi;
using namespace rodozidi::test;

namespace {

const char* const kPlaneNames[17] = { "P1",  "P2",  "Pm",  "Pg",   "Cm",   "Pmg", "Pmm", "Pgg", "Cmm",
                                      "P4",  "P4m", "P4g", "P3",   "P3m1", "P31m", "P6", "P6m" };

// The pair's own list and colour count, as the dispatcher leaves them without any fallback.
struct OwnList {
    std::vector<AffineTransform> list;
    Point bas1, bas2;
    int colours { 1 };
};

OwnList ownList(int group, int variant, int rosetteN = 7, bool rosetteMir = true)
{
    SymmetryRecorder host;
    SymmetryEngine engine;
    host.attach(engine);
    engine.group = group;
    engine.colorVar = variant;
    engine.rosetteN = rosetteN;
    engine.rosetteMir = rosetteMir;
    engine.setzoom(1.0); // what the variant dispatchers start from
    const auto own = colorVariantBuilder(group, variant);
    EXPECT_TRUE(own);
    engine.runBuilder(own->builder);
    if (own->colorsAfter != 0)
        engine.nColors = own->colorsAfter;
    return { engine.transformations, engine.bas1, engine.bas2, engine.numberOfColors() };
}

// The entries the renderer draws: count·n + k for count below length / n.
std::vector<AffineTransform> drawn(const OwnList& own)
{
    const size_t count = own.list.size() / size_t(own.colours) * size_t(own.colours);
    return { own.list.begin(), own.list.begin() + std::ptrdiff_t(count) };
}

bool planeListDrawsGroup(const OwnList& own, int group)
{
    const auto entries = exactEntries(drawn(own), own.bas1, own.bas2);
    if (!entries || entries->empty())
        return false;
    for (const LatticeMap& a : *entries)
        for (const LatticeMap& b : *entries)
            if (indexModLattice(*entries, a.then(b)) < 0)
                return false;
    return planeGroupName(*entries, own.bas1, own.bas2) == kPlaneNames[group];
}

bool sameMap(const AffineTransform& s, const AffineTransform& t)
{
    return std::abs(s.a - t.a) + std::abs(s.b - t.b) + std::abs(s.c - t.c) + std::abs(s.d - t.d) < 1e-9
           && std::abs(s.tx - t.tx) + std::abs(s.ty - t.ty) < 1e-6;
}

// A rosette's drawn entries are its group when they are as many as the group's
// elements (n, or 2n with mirrors), distinct, and closed under composition.
bool rosetteListDrawsGroup(const OwnList& own, int n, bool mirrors)
{
    const auto entries = drawn(own);
    if (int(entries.size()) != (mirrors ? 2 * n : n))
        return false;
    auto contains = [&](const AffineTransform& t) {
        for (const AffineTransform& e : entries)
            if (sameMap(e, t))
                return true;
        return false;
    };
    for (size_t i = 0; i < entries.size(); ++i)
        for (size_t j = 0; j < entries.size(); ++j) {
            if (i != j && sameMap(entries[i], entries[j]))
                return false;
            if (!contains(entries[i].concat(entries[j])))
                return false;
        }
    return true;
}

} // namespace

TEST(DispatchFallback, PlanePairsFallBackExactlyWhereTheirListIsNotTheGroup)
{
    std::vector<std::string> plain;
    for (int group = 0; group <= 16; ++group)
        for (int variant = 0; variant <= 3; ++variant) {
            SCOPED_TRACE(std::string(kPlaneNames[group]) + " variant " + std::to_string(variant));
            const bool draws = planeListDrawsGroup(ownList(group, variant), group);
            EXPECT_EQ(dispatchDrawsItsGroup(group, variant, 7, true), draws);
            if (offersColorVariant(group, variant, 7, true)) {
                EXPECT_TRUE(draws) << "an offered pair must draw its group";
            }
            if (!draws)
                plain.push_back(std::string(kPlaneNames[group]) + " v" + std::to_string(variant));

            // The fallback is the plain list in one colour; the others keep their own.
            const auto got = effectiveDispatch(group, variant, 7, true);
            ASSERT_TRUE(got);
            if (draws) {
                EXPECT_EQ(*got, *colorVariantBuilder(group, variant));
            } else {
                EXPECT_EQ(*got, (GroupDispatch { colorVariantBuilder(group, 0)->builder, 1 }));
            }
        }
    EXPECT_EQ(plain, (std::vector<std::string> { "P1 v3", "Pg v2" }));
}

TEST(DispatchFallback, RosettePairsFallBackExactlyWhereCopiesWouldBeLeftOut)
{
    int kept = 0, fallen = 0;
    for (int n = 1; n <= 64; ++n)
        for (bool mirrors : { false, true })
            for (int variant = 0; variant <= 3; ++variant) {
                SCOPED_TRACE("N " + std::to_string(n) + (mirrors ? " mirrors" : "") + " variant "
                             + std::to_string(variant));
                const bool draws = rosetteListDrawsGroup(ownList(kGroupRosette, variant, n, mirrors), n, mirrors);
                EXPECT_EQ(dispatchDrawsItsGroup(kGroupRosette, variant, n, mirrors), draws);
                if (offersColorVariant(kGroupRosette, variant, n, mirrors)) {
                    EXPECT_TRUE(draws);
                } else {
                    (draws ? kept : fallen) += 1;
                }
            }
    EXPECT_GT(kept, 0);
    EXPECT_GT(fallen, 0);

    // The mirrored order 7 keeps the two colours of its second list under variant 2.
    SymmetryRecorder host;
    SymmetryEngine engine;
    host.attach(engine);
    engine.group = kGroupRosette;
    engine.rosetteN = 7;
    engine.rosetteMir = true;
    engine.colorVar = 2;
    engine.initGroupForColorVar(true);
    EXPECT_EQ(engine.transformations, rosetteTransformations(7, true, RosetteLayout::Grouped));
    EXPECT_EQ(engine.numberOfColors(), 2);
}

TEST(DispatchFallback, ALoadedPairKeepsItsColouringThroughTheGroupSwitch)
{
    // A document carries Cm with variant 2, which no button offers: drawn in Cm's two colours.
    SymmetryRecorder host;
    SymmetryEngine engine;
    host.attach(engine);
    engine.colorVar = 2;
    engine.innerSetGroup(4, true);
    EXPECT_EQ(engine.transformations.size(), 2u);
    EXPECT_EQ(engine.numberOfColors(), 2);
    // Pg with variant 2 would draw Pm: the plain Pg list in one colour instead.
    engine.innerSetGroup(3, true);
    EXPECT_EQ(engine.numberOfColors(), 1);
    EXPECT_EQ(planeGroupName(*exactEntries(engine.transformations, engine.bas1, engine.bas2), engine.bas1, engine.bas2),
              "Pg");
}
