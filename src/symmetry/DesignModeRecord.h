// The symmetry record kept with every stroke (field 18 of a stroke record):
// 14 single-precision numbers that let design mode redraw each stroke with the
// symmetry it was drawn with.
#pragma once

#include <array>
#include <cstddef>

namespace rodozidi {

using SymmetryRecord = std::array<float, 14>;

// Positions in a SymmetryRecord.
namespace symrec {
inline constexpr std::size_t kGroup = 0;          // GroupNumber (20 for a rosette)
inline constexpr std::size_t kColorVariant = 1;
inline constexpr std::size_t kRosetteOrder = 2;
inline constexpr std::size_t kRosetteMirrors = 3; // 1 mirrored, 0 not
inline constexpr std::size_t kSquareRosettes = 4;
inline constexpr std::size_t kShape = 5;          // 1 for a closed shape of the geometry mode
inline constexpr std::size_t kLocalSymmetry = 6;  // 6..13: the local-symmetry numbers
inline constexpr std::size_t kLocalCount = 8;
} // namespace symrec

// Where the record sits in a stroke record, and where the samples start; a
// sample is four entries: point (hundredths of document units), force, angle,
// manual value.
namespace symrec {
inline constexpr std::size_t kField = 18;
inline constexpr std::size_t kFirstSample = 19;
inline constexpr std::size_t kSampleEntries = 4;
} // namespace symrec

} // namespace rodozidi
