// Ranges of the symmetry settings, for values that arrive from a document (the
// group file, a stroke's symmetry record) before they reach a list builder.
#pragma once

#include "platform/core/Geometry.h"

#include <cstdint>

namespace rodozidi {

inline constexpr int kRosetteOrderMin = 1;
inline constexpr int kRosetteOrderMax = 64;

// Truncates toward zero and clamps into [low, high]; NaN gives low.
int clampToRange(double value, int low, int high);

// 0..16 or 20; anything else is clamped into 0..16.
int clampGroupNumber(double group);
int clampColorVariant(double variant);
int clampRosetteOrder(double order);
std::int64_t clampDesignGrid(double kind);

// A stored sample point (hundredths of document units) carried through a
// lattice change, rounded to whole hundredths with halves away from zero.
Point remapStrokePoint(const AffineTransform& change, Point hundredths);

} // namespace rodozidi
