// One class of symmetry elements of an opened plate: its kind, colour,
// caption and coordinate triples (held in single precision).
#pragma once

#include "platform/core/Color.h"

#include <cstdint>
#include <string>
#include <vector>

namespace rodozidi {

struct AnotationData {
    std::uint8_t visible { 0 };
    int count { 0 };
    int type { 0 }; // 1 rotation centre, 2 mirror line, 3 glide line
    std::string name;
    std::string label;
    Color color;
    std::vector<float> coordsn;
};

} // namespace rodozidi
