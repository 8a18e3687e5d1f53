// Whether a screen cell may wrap its lookups past the tile's edge to the
// opposite edge: only where the tile square repeats with the lattice.
#include "gpu/ScreenLayout.h"

#include <gtest/gtest.h>

#include <cmath>

namespace rodozidi::layout {
namespace {

TEST(TileRepeats, OnlyWhereTheTileSideIsALatticeTranslation)
{
    const double c = std::exp(0.8947 * std::log(2.0));
    const struct {
        const char* name;
        Point bas1, bas2;
        double expand;
        bool repeats;
    } cases[] = {
        { "square lattice, tile of one cell", { 256, 0 }, { 0, 256 }, 2, true },
        { "square lattice, tile of four cells", { 256, 0 }, { 0, 256 }, 1, true },
        { "squeezed to 512 by 128", { 512, 0 }, { 0, 128 }, 1, true },
        { "squeezed by 2^0.8947", { 256 * c, 0 }, { 0, 256 / c }, 1, false },
        { "sheared by 0.25", { 256, 64 }, { 0, 256 }, 2, false },
        { "sheared by 1", { 256, 256 }, { 0, 256 }, 2, true },
        { "hexagonal", { 256, 0 }, { 128, 221.70250336881628 }, 2, false },
        { "flat", { 256, 0 }, { 512, 0 }, 2, false },
    };
    for (const auto& k : cases)
        EXPECT_EQ(tileRepeats(k.bas1, k.bas2, k.expand), k.repeats) << k.name;
}

} // namespace
} // namespace rodozidi::layout
