#include "pen/ColorShiftTable.h"
#include "pen/ColourWheel.h"
#include "pen/HueShift.h"
#include "pen/PenPalette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace rodozidi {
namespace {

constexpr double kTurn = 2 * std::numbers::pi;

std::vector<double> resetHues(int n = kWheelSlots)
{
    std::vector<double> hues;
    for (int i = 0; i < n; ++i) {
        const PaletteEntry& e = wheelResetColours()[static_cast<std::size_t>(i)];
        hues.push_back(toHSBA({ e.red, e.green, e.blue, 1 }).h);
    }
    return hues;
}

// Forward distance from a to b round the wheel, in [0, 1).
double ahead(double a, double b)
{
    return wrapHue(b - a);
}

TEST(ColourWheel, RandomDragsKeepTheOrderAndTheGaps)
{
    // A property over many drags: whichever slot goes wherever, the slots
    // stay in their order round the wheel, neighbours at least 0.03 turn
    // apart (up to rounding), every hue in [0, 1), the dragged slot under the
    // finger.
    for (int n : { kWheelSlots, 8 }) {
        std::mt19937 rng(1234 + n);
        std::uniform_int_distribution<int> slot(0, n - 1);
        std::uniform_real_distribution<double> hue(-0.5, 0.5);
        std::vector<double> hues = resetHues(n);
        for (int drag = 0; drag < 4000; ++drag) {
            const int a = slot(rng);
            const double t = wrapHue(hue(rng));
            const double from = hues[static_cast<std::size_t>(a)];
            hues[static_cast<std::size_t>(a)] = t;
            hues = adjustColsAlong(hues, a, from);
            ASSERT_EQ(static_cast<int>(hues.size()), n);
            EXPECT_NEAR(hues[static_cast<std::size_t>(a)], t, 1e-12) << "drag " << drag;
            double total = 0;
            for (int i = 0; i < n; ++i) {
                const double h = hues[static_cast<std::size_t>(i)];
                ASSERT_TRUE(h >= 0 && h < 1) << h;
                const double gap = ahead(h, hues[static_cast<std::size_t>((i + 1) % n)]);
                EXPECT_GE(gap, kWheelGap - 1e-9) << "drag " << drag << " slots " << i << ", " << (i + 1) % n;
                total += gap;
            }
            // Going once round, slot by slot, is exactly one turn: the order holds.
            ASSERT_NEAR(total, 1.0, 1e-9) << "drag " << drag;
        }
    }
}

TEST(ColourWheel, OnePassJumpsSlotsOnALongMove)
{
    // Why long moves go in steps: slot 0 taken from 0.1475 straight past
    // three slots to 0.4765 in one pass leaves the wheel wound twice round.
    std::vector<double> hues { 0.1475, 0.1775, 0.2075, 0.4678, 0.4978, 0.7840, 0.0275, 0.0575, 0.0875, 0.1175 };
    std::vector<double> jumped = hues;
    jumped[0] = 0.4765;
    jumped = adjustCols(jumped, 0);
    double total = 0;
    for (int i = 0; i < kWheelSlots; ++i)
        total += ahead(jumped[static_cast<std::size_t>(i)], jumped[static_cast<std::size_t>((i + 1) % kWheelSlots)]);
    EXPECT_NEAR(total, 2.0, 1e-9);

    std::vector<double> stepped = hues;
    stepped[0] = 0.4765;
    stepped = adjustColsAlong(stepped, 0, 0.1475);
    total = 0;
    for (int i = 0; i < kWheelSlots; ++i)
        total += ahead(stepped[static_cast<std::size_t>(i)], stepped[static_cast<std::size_t>((i + 1) % kWheelSlots)]);
    EXPECT_NEAR(total, 1.0, 1e-9);
    EXPECT_NEAR(stepped[3], 0.4765 + 3 * kWheelGap, 1e-9); // pushed ahead, not jumped
}

TEST(ColourWheel, ADragAcrossANeighbourPushesItAlong)
{
    std::vector<double> hues = resetHues();
    // Slot 0 (red, 0) moved just past orange (slot 1, about 0.083).
    hues[0] = 0.1;
    hues = adjustCols(hues, 0);
    EXPECT_DOUBLE_EQ(hues[0], 0.1);
    EXPECT_NEAR(hues[1], 0.13, 1e-12);
    EXPECT_GE(ahead(hues[1], hues[2]), kWheelGap - 1e-12);
    // A slot far from the anchor stays where it was.
    EXPECT_NEAR(hues[5], resetHues()[5], 1e-12);
}

TEST(ColourWheel, RangeArcsFollowInputDirectionAndSensitivity)
{
    struct Case {
        int input, incDec;
        float sensitivity;
        HueRange expected;
    };
    const std::vector<Case> cases {
        { 0, 1, 0.5f, { 0, 0 } },
        { 1, 1, 0.5f, { 2, 0 } }, // time, increase: one arc counter-clockwise
        { 1, -1, 0.5f, { 0, 2 } },
        { 4, 1, 0.25f, { 1, 0 } },
        { 2, 1, 0.5f, { 1, 1 } }, // pressure: both sides
        { 3, -1, 0.5f, { 1, 1 } },
        { 5, 1, 1.0f, { 2, 2 } },
        { 9, 1, 0.5f, { 0, 0 } }, // unknown inputs act like none
    };
    for (const Case& c : cases)
        EXPECT_EQ(hueRangeArcs(c.input, c.incDec, c.sensitivity), c.expected) << c.input << " " << c.incDec;
}

TEST(ColourWheel, SpreadFactorsPlaceTheClassDots)
{
    // The class dots sit at hue offsets u/n × factor from the selected colour.
    const RGBA red { 1, 0, 0, 1 };
    struct Case {
        double factor;
        double offsets[4];
    };
    const Case cases[] = { { 0.15, { 0, 0.0375, 0.075, 0.1125 } }, { 1.0, { 0, 0.25, 0.5, 0.75 } } };
    for (const Case& c : cases)
        for (int u = 0; u < 4; ++u) {
            const double h = toHSBA(shiftRGBColor(red, colorClassHueShift(u, 4, c.factor))).h;
            EXPECT_NEAR(h, c.offsets[u], 1e-9) << c.factor << " class " << u;
        }
}

TEST(ColourWheel, ClassDragPutsTheDotUnderTheFinger)
{
    struct Case {
        double touch, slot;
        int n, j;
        double factor;
    };
    const std::vector<Case> cases {
        { 0.25, 0.0, 4, 1, 1.0 }, // a quarter turn for class 1 of 4
        { 0.0, 0.0, 3, 2, 0.0 }, // onto the slot itself, hue at most 1/2: factor 0
        { 0.3, 0.3, 2, 1, 0.0 },
        { -0.4, 0.4, 2, 1, 0.4 }, // the finger at 0.6 is 0.2 ahead of the slot
        { 0.45, 0.5, 3, 1, 2.85 }, // behind the slot: once more round
    };
    for (const Case& c : cases)
        EXPECT_NEAR(classFactorForDrag(c.touch, c.slot, c.n, c.j), c.factor, 1e-12) << c.touch << " " << c.slot;
    EXPECT_EQ(classFactorForDrag(0.3, 0.1, 3, 0), 0.0);
}

TEST(ColourWheel, GeometryMapsHuesToPointsAndBack)
{
    const WheelGeometry& g = WheelGeometry::tablet();
    for (double h : { 0.0, 0.1, 0.25, 0.5, 0.75, 0.9 }) {
        const Point p = g.at(h * kTurn, g.slotRadius);
        EXPECT_NEAR(wrapHue(g.hueAt(p)), h, 1e-12);
    }
    // Hue 1/4 sits straight above the centre (y grows downwards).
    const Point top = g.at(kTurn / 4, 100);
    EXPECT_NEAR(top.x, 225, 1e-9);
    EXPECT_NEAR(top.y, 75, 1e-9);
    EXPECT_EQ(WheelGeometry::phone().cx, 185);
}

} // namespace
} // namespace rodozidi
