/*
 * Checks in one table that symmetryDescriptor() turns the selected symmetry into a name, a
 * semicolon and a variant digit. plane() and rosette() build the inputs, and each row pairs them
 * with the expected text.
 */
#include "export/SymmetryDescriptor.h"

#include <gtest/gtest.h>

using namespace rodozidi;

namespace {

struct DescriptorCase {
    const char* what;
    SymmetryDescriptorInputs in;
    const char* expected;
};

// Fields not set here keep their defaults, so a plane case relies on rosetteMode being off by
// default.
SymmetryDescriptorInputs plane(int group, bool pro, std::array<bool, 4> buttons, bool hyperbolic = false)
{
    SymmetryDescriptorInputs in;
    in.selectedGroup = group;
    in.proActive = pro;
    in.variationSelected = buttons;
    in.hyperbolicSelected = hyperbolic;
    return in;
}

SymmetryDescriptorInputs rosette(bool mirrors, int n, int group, std::array<bool, 4> buttons)
{
    // Starts from plane() with the tool column shown. The group is passed on to show that rosette
    // mode ignores it: group 10 with six mirrors still gives "D6;0".
    SymmetryDescriptorInputs in = plane(group, true, buttons);
    in.rosetteMode = true;
    in.rosetteMir = mirrors;
    in.rosetteN = n;
    return in;
}

constexpr std::array<bool, 4> kPlain { true, false, false, false };
// The position in the array is the digit: index 2 gives ";2".
constexpr std::array<bool, 4> kSecond { false, false, true, false };
constexpr std::array<bool, 4> kNoVariant { false, false, false, false };

} // namespace

TEST(SymmetryDescriptor, Table)
{
    const DescriptorCase cases[] = {
        { "rosette with mirrors, whatever group was selected before", rosette(true, 6, 10, kPlain), "D6;0" },
        { "rosette without mirrors, order written in full", rosette(false, 12, 0, { false, true, false, false }),
          "C12;1" },
        { "plane group, tool column shown", plane(10, true, kPlain), "P4m;0" },
        { "variant 2", plane(8, true, kSecond), "Cmm;2" },
        { "several buttons: the highest wins", plane(16, true, { true, false, true, true }), "P6m;3" },
        { "no button selected: empty variant", plane(15, true, kNoVariant), "P6;" },
        { "tool column hidden: always 0", plane(8, false, kSecond), "Cmm;0" },
        { "hyperbolic view: always 0", plane(12, true, kSecond, true), "P3;0" },
        { "P31m", plane(14, true, kPlain), "P31m;0" },
        { "P1", plane(0, false, kNoVariant), "P1;0" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(symmetryDescriptor(c.in), c.expected) << c.what;
}
