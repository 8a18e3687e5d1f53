/*
 * Looks up a plane group's two names in parallel tables indexed by group number, after a range
 * check that answers an empty string.
 */
#include "pen/GroupNames.h"

#include <array>

namespace rodozidi {

namespace {

// Row n here and row n of the orbifold table must describe the same group. A missing last entry
// would still compile and read as empty.
constexpr std::array<std::string_view, kPlaneGroupCount> kGroupNameTable {
    "P1", "P2", "Pm", "Pg", "Cm", "Pmg", "Pmm", "Pgg", "Cmm",
    "P4", "P4m", "P4g", "P3", "P3m1", "P31m", "P6", "P6m",
};

// The star is U+2731 HEAVY ASTERISK.
constexpr std::array<std::string_view, kPlaneGroupCount> kOrbifoldSymbolTable {
    "o", "2222", "\u2731\u2731", "xx", "\u2731x", "22\u2731", "\u2731" "2222", "22x", "2\u2731" "22",
    "442", "\u2731" "442", "4\u2731" "2", "333", "\u2731" "333", "3\u2731" "3", "632", "\u2731" "632",
};

} // namespace

std::string_view groupName(int groupNumber)
{
    // The array index is unchecked, and a negative number would turn into a huge one in the cast.
    if (groupNumber < 0 || groupNumber >= kPlaneGroupCount)
        return "";
    return kGroupNameTable[static_cast<std::size_t>(groupNumber)];
}

std::string_view orbifoldSymbol(int groupNumber)
{
    if (groupNumber < 0 || groupNumber >= kPlaneGroupCount)
        return "";
    return kOrbifoldSymbolTable[static_cast<std::size_t>(groupNumber)];
}

} // namespace rodozidi
