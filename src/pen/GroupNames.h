// Names of the 17 plane groups by GroupNumber, for the pen panel and export.
#pragma once

#include <string_view>

namespace rodozidi {

inline constexpr int kPlaneGroupCount = 17;

// "P1" .. "P6m" for 0..16; "" for anything else (20, a rosette, included).
std::string_view groupName(int groupNumber);
// Conway's orbifold symbols ("o", "2222", "✱✱", ...); "" outside 0..16.
std::string_view orbifoldSymbol(int groupNumber);

} // namespace rodozidi
