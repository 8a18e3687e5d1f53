// The transformation lists of the 17 plane groups and their colour variants as
// exact data, and the table that picks a list for a (group, colour variant) pair.
// Entry i of a list is drawn in colour class i modulo the number of colours, so
// the order of the entries is part of the data.
#pragma once

#include "symmetry/LatticeMap.h"

#include <array>
#include <optional>
#include <vector>

namespace rodozidi {

// GroupNumber values that are not plane groups.
inline constexpr int kGroupRosette = 20;
inline constexpr int kGroupNone = -1;

// One value per list builder; the names follow the builders (see builderName).
enum class ListBuilder {
    P1, P1V1, P1V2, P1Triang, P1C,
    P2, P2V2, P2V3, P2Triang, P2C,
    PM, PMV2, PMV3, PMTriang,
    PG, PGV2,
    CM, CMTriang,
    PMG, PMGV2, PMGV3,
    PMM, PMMV2,
    PGG, PGGV2,
    CMM, CMMV2, PMMTriang,
    P4, P4Col, P4M, P4MV2, P4MV3, P4G, P4GV2,
    P3, P3V2, P3M1, P3M1V1, P3M1V2, P31M, P31MV2, P6, P6V3, P6M, P6MV1, P6MV2,
    Rosette, RosetteV2,
};

inline constexpr int kPlaneListBuilderCount = int(ListBuilder::P6MV2) + 1;

// "personalInitP1", "personalInitP4Col", ...
const char* builderName(ListBuilder builder);
constexpr bool isPlaneListBuilder(ListBuilder builder) { return builder < ListBuilder::Rosette; }
const std::array<ListBuilder, kPlaneListBuilderCount>& allPlaneListBuilders();

// How a plane list builder lays out its lattice and list.
struct ListRecipe {
    int group { 0 };          // GroupNumber of the list
    int basisType { 1 };      // calculateBasType1 .. 6
    int zoom { 1 };           // 2 or 3 for lists that colour by translation over a larger wrap cell
    int nColors { 0 };        // 0: the builder leaves nColors as it is
    bool hexWrapCell { false }; // entries on the motif lattice; the wrap cell holds three motif cells
    // Entries in lattice coordinates of bas1 and bas2 as the builder leaves them,
    // except with hexWrapCell, where they are taken on bas1/3 and bas2/3 of the
    // basis type (the motif lattice).
    std::vector<LatticeMap> entries;
};

// Only for plane list builders.
const ListRecipe& listRecipe(ListBuilder builder);

// A dispatcher's choice: the builder, then the colour count it forces afterwards (0: none).
struct GroupDispatch {
    ListBuilder builder;
    int colorsAfter { 0 };
    constexpr bool operator==(const GroupDispatch&) const = default;
};

// The builder table of the four dispatchers for GroupNumber 0..16 and 20 and
// ColorVariant 0..3, as it stands; nullopt for any other pair.
std::optional<GroupDispatch> colorVariantBuilder(int group, int colorVariant);

// Whether the colour-variant buttons offer the variant for the group. Variant 0
// is always offered; for the rosette the answer depends on its order and mirrors.
bool offersColorVariant(int group, int colorVariant, int rosetteN, bool rosetteMir);

// Whether the dispatchers' own list for the pair draws its group: its length is
// a multiple of the colour count (the renderer draws length / count copies of
// each class), and the drawn entries are the group itself. Every offered pair
// does; of the others, P1 variant 3 draws nothing, Pg variant 2 draws Pm, and a
// rosette's variant 3 leaves copies out when 3 does not divide its length.
bool dispatchDrawsItsGroup(int group, int colorVariant, int rosetteN, bool rosetteMir);

// What the dispatchers build: a pair whose own list does not draw its group
// (a damaged or foreign document may carry one) is built as variant 0 in one
// colour; any other pair keeps its list and colours, offered or not.
// nullopt when no builder runs.
std::optional<GroupDispatch> effectiveDispatch(int group, int colorVariant, int rosetteN, bool rosetteMir);

} // namespace rodozidi
