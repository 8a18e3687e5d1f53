/*
 * Builds the symmetry text from the pen and view state by joining a name and a variant digit with
 * a semicolon.
 */
#include "export/SymmetryDescriptor.h"

#include "pen/GroupNames.h"

namespace rodozidi {

std::string symmetryName(const SymmetryDescriptorInputs& in)
{
    if (in.rosetteMode) {
        std::string name(1, in.rosetteMir ? 'D' : 'C');
        name.append(std::to_string(in.rosetteN));
        return name;
    }
    return std::string(groupName(in.selectedGroup));
}

std::string symmetryVariant(const SymmetryDescriptorInputs& in)
{
    if (!in.proActive || in.hyperbolicSelected)
        return "0";
    // Examined in order; with several selected the highest wins.
    std::string digit;
    // With buttons 1 and 3 selected, digit becomes "1" and then "3". With none selected it stays
    // empty, and the descriptor ends in the semicolon.
    for (int i = 0; i < 4; ++i)
        if (in.variationSelected[static_cast<std::size_t>(i)])
            digit = std::to_string(i);
    return digit;
}

std::string symmetryDescriptor(const SymmetryDescriptorInputs& in)
{
    std::string text = symmetryName(in);
    text.push_back(';');
    text.append(symmetryVariant(in));
    return text;
}

} // namespace rodozidi
