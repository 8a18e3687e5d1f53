// Design mode: the lattice lock, and the recognition of the symmetry that a
// drawing of strokes with different groups still has.
#pragma once

#include "symmetry/DesignModeRecord.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rodozidi {

// Bit g stands for plane GroupNumber g.
using GroupCompatibilityMask = std::uint32_t;
inline constexpr GroupCompatibilityMask kAllPlaneGroups = 0x1FFFF;
constexpr GroupCompatibilityMask groupBit(int g) { return GroupCompatibilityMask(1) << g; }

// The plane groups whose buttons a design lattice lock leaves enabled.
GroupCompatibilityMask groupsOfferedByLock(std::int64_t designGrid);

// The plane groups that a drawing holding a stroke of plane group g can still
// have: those that g's design lock offers and whose list, on that lattice, is
// a subgroup of g's.
GroupCompatibilityMask keptGroups(int planeGroup);

// The kept set after a rosette stroke of this order and mirror setting.
GroupCompatibilityMask keptGroupsForRosette(int order, bool mirrored);

// "P1", "Pmg", "P4m", ...; nullptr outside 0..16.
const char* planeGroupLabel(int group);

// The name whoAmI: gives a kept set: the last kept group in the order
// P1, P2, Pg, Pm, Cm, Pmm, Pmg, Pgg, Cmm, P4, P4g, P4m, P3, P3m1, P31m, P6, P6m;
// "___" when nothing is kept.
std::string nameForKeptGroups(GroupCompatibilityMask keep);

// The lattice lock (DesignGridKind) for the first stroke; 0 when no rule applies.
std::int64_t designGridFor(double shear, double squeeze, int group);

// Fields of a stroke's record as the recognition reads them (clamped, since
// records come from documents).
struct RecordedSymmetry {
    int group;
    int order;
    bool mirrored;
};
RecordedSymmetry readRecordedSymmetry(const SymmetryRecord& record);

struct DrawingSymmetry {
    std::string name;
    bool sameSymmetry { true }; // every stroke with a record has the same symmetry
    GroupCompatibilityMask keep { kAllPlaneGroups };
};

// Strokes without a record (nullopt) are skipped.
DrawingSymmetry recognizeDrawingSymmetry(const std::vector<std::optional<SymmetryRecord>>& records);

} // namespace rodozidi
