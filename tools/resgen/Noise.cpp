/*
 * Derives value noise, octave sums and cellular distances from one integer hash of lattice point
 * and seed. There is no stored state, so results do not depend on call order. Lattice indices are
 * wrapped before hashing, which is what makes opposite edges agree.
 */
#include "Noise.h"

#include <cmath>

namespace rodozidi::resgen {

namespace {

// The % operator keeps the dividend's sign, so -1 with n = 8 stays -1 and needs the added 8 to
// become 7.
int wrapIndex(int i, int n)
{
    i %= n;
    return i < 0 ? i + n : i;
}

float smooth(float t)
{
    // Quintic fade: continuous slope and curvature across cell borders.
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

} // namespace

// Works on unsigned values, where overflow wraps by definition.
uint32_t hash(int32_t x, int32_t y, uint32_t seed)
{
    uint32_t h = seed * 0x9E3779B9u;
    h ^= static_cast<uint32_t>(x) * 0x85EBCA6Bu;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<uint32_t>(y) * 0xC2B2AE35u;
    // Final avalanche of the 32-bit finalizer of MurmurHash3.
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return h;
}

float unitHash(int32_t x, int32_t y, uint32_t seed)
{
    // Keeps the top 24 bits, which a float holds exactly; the largest result stays below 1.
    return static_cast<float>(hash(x, y, seed) >> 8) / 16777216.0f;
}

float periodicNoise(float u, float v, int cellsU, int cellsV, uint32_t seed)
{
    const float fu = u * static_cast<float>(cellsU);
    const float fv = v * static_cast<float>(cellsV);
    const float iu = std::floor(fu);
    const float iv = std::floor(fv);
    const float tu = smooth(fu - iu);
    const float tv = smooth(fv - iv);
    const int x0 = wrapIndex(static_cast<int>(iu), cellsU);
    const int y0 = wrapIndex(static_cast<int>(iv), cellsV);
    const int x1 = wrapIndex(x0 + 1, cellsU);
    const int y1 = wrapIndex(y0 + 1, cellsV);
    const float a = unitHash(x0, y0, seed);
    const float b = unitHash(x1, y0, seed);
    const float c = unitHash(x0, y1, seed);
    const float d = unitHash(x1, y1, seed);
    const float top = a + (b - a) * tu;
    const float bottom = c + (d - c) * tu;
    return top + (bottom - top) * tv;
}

// Needs at least one octave, or norm is 0. Doubling a whole cell count keeps the period at 1, and
// the seed step gives octaves different lattices. With gain 0.5 and three octaves, norm is 1.75.
float periodicFbm(float u, float v, int cells, int octaves, float gain, uint32_t seed)
{
    float sum = 0;
    float norm = 0;
    float amp = 1;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * periodicNoise(u, v, cells, cells, seed + 1013u * static_cast<uint32_t>(o));
        norm += amp;
        amp *= gain;
        cells *= 2;
    }
    return sum / norm;
}

Cellular periodicCellular(float u, float v, int cells, uint32_t seed)
{
    const float fu = u * static_cast<float>(cells);
    const float fv = v * static_cast<float>(cells);
    const int cu = static_cast<int>(std::floor(fu));
    const int cv = static_cast<int>(std::floor(fv));
    Cellular best { 1e9f, 1e9f, 0 };
    // Two cells each way suffice: features outside this window are at least 2.1 cells away, while
    // the own cell's is within 1.28 and the nearer side neighbour's within 1.67.
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            // Neighbour cells wrap, their features stay in unwrapped space.
            const int nx = cu + dx;
            const int ny = cv + dy;
            const int wx = wrapIndex(nx, cells);
            const int wy = wrapIndex(ny, cells);
            const float px = static_cast<float>(nx) + 0.1f + 0.8f * unitHash(wx, wy, seed);
            const float py = static_cast<float>(ny) + 0.1f + 0.8f * unitHash(wx, wy, seed ^ 0x5bd1e995u);
            const float ex = px - fu;
            const float ey = py - fv;
            const float d = std::sqrt(ex * ex + ey * ey);
            if (d < best.f1) {
                best.f2 = best.f1;
                best.f1 = d;
                // Hashing the wrapped cell gives a feature the same id on both sides of the seam.
                best.id = hash(wx, wy, seed + 7u);
            } else if (d < best.f2) {
                best.f2 = d;
            }
        }
    }
    return best;
}

} // namespace rodozidi::resgen
