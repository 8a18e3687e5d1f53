// Seeded noise that repeats exactly over the unit square, so textures sampled
// at u = x / width tile without a seam. All lattices wrap by their cell count.
#pragma once

#include <cstdint>

namespace rodozidi::resgen {

// Integer hash of a lattice point; the same inputs give the same value on
// every platform (no library random generators).
uint32_t hash(int32_t x, int32_t y, uint32_t seed);
// The hash mapped into [0, 1).
float unitHash(int32_t x, int32_t y, uint32_t seed);

// Smooth value noise in [0, 1], period 1 in u and v; the lattice has
// cellsU by cellsV cells (unequal counts make streaks).
float periodicNoise(float u, float v, int cellsU, int cellsV, uint32_t seed);

// Sum of octaves of periodicNoise, cells doubling and amplitude scaled by
// gain per octave, normalised to [0, 1].
float periodicFbm(float u, float v, int cells, int octaves, float gain, uint32_t seed);

// Cellular noise with one jittered feature point per cell of a cells by cells
// lattice, distances measured on the torus (in units of one cell).
struct Cellular {
    float f1; // distance to the nearest feature
    float f2; // distance to the second nearest
    uint32_t id; // hash of the nearest feature's cell
};
Cellular periodicCellular(float u, float v, int cells, uint32_t seed);

} // namespace rodozidi::resgen
