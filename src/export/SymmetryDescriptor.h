// The short text that names a drawing's symmetry in exported PNGs and in the
// companion hand-off: "P4m;0", "Cmm;2", "D6;0", "C12;1". The name field is
// the rosette ("D" with mirrors, "C" without, then the order) or the plane
// group; after ";" the colour variant digit, "0" while the tool column is
// hidden or the hyperbolic view is shown, empty when no variation button is
// selected.
#pragma once

#include <array>
#include <string>

namespace rodozidi {

struct SymmetryDescriptorInputs {
    bool rosetteMode { false };
    bool rosetteMir { false };
    int rosetteN { 6 };
    // GroupNumber of the pen state's selected group (0..16).
    int selectedGroup { 0 };
    bool proActive { false };
    bool hyperbolicSelected { false };
    // The four colour-variation buttons: plain, 1, 2, 3.
    std::array<bool, 4> variationSelected { true, false, false, false };
};

// The name field alone ("P4m", "D6").
std::string symmetryName(const SymmetryDescriptorInputs& in);
// The variant field alone ("0".."3" or empty).
std::string symmetryVariant(const SymmetryDescriptorInputs& in);
// Name, ";", variant.
std::string symmetryDescriptor(const SymmetryDescriptorInputs& in);

} // namespace rodozidi
