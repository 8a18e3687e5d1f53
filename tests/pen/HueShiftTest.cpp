/*
 * Exercises turning a colour's hue with both forms of shiftRGBColor: the short one takes a colour
 * and a shift, the long one adds a saturation factor, a brightness factor, a second hue offset and
 * an alpha argument. Hues and shifts are fractions of a turn, so 1/3 takes red to green. The tests
 * share no state and can run in any order. Results are compared exactly where rounding must not
 * show, and within a small tolerance elsewhere.
 */
#include "pen/HueShift.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace rodozidi {
namespace {

constexpr double kRounding = 1e-12;

void expectNear(const RGBA& actual, const RGBA& expected, double tolerance = kRounding)
{
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
    // Alpha takes no part in the hue arithmetic, so it gets no tolerance.
    EXPECT_EQ(actual.a, expected.a);
}

TEST(HueShift, GreysStayGrey)
{
    // Besides plain fractions, the list has a negative shift and one of more than seven turns, so
    // wrapping is covered too.
    const std::vector<double> shifts { 0, 0.1, 1.0 / 3, 0.5, -0.25, 7.3 };
    for (const double level : { 0.0, 0.25, 0.5, 1.0 }) {
        const RGBA grey(level, level, level, 0.8);
        for (const double shift : shifts) {
            EXPECT_EQ(shiftRGBColor(grey, shift), grey) << level << " " << shift;
            // The long form keeps it grey whatever the saturation factor,
            // and scales its brightness.
            const RGBA scaled = shiftRGBColor(grey, shift, 3.0, 0.5, 0.2, 1);
            // Zero saturation times 3 is still zero, and level 0.5 at brightness factor 0.5 gives
            // 0.25. Alpha stays 0.8 although 1 is passed.
            EXPECT_EQ(scaled, RGBA(level * 0.5, level * 0.5, level * 0.5, 0.8)) << level << " " << shift;
        }
    }
}

TEST(HueShift, RedTurnsGreenAndBlueByThirds)
{
    const RGBA red(1, 0, 0);
    struct Case {
        double shift;
        RGBA expected;
    };
    const std::vector<Case> cases {
        { 1.0 / 3, RGBA(0, 1, 0) },
        { -1.0 / 3, RGBA(0, 0, 1) },
        { 2.0 / 3, RGBA(0, 0, 1) },
        { 0.5, RGBA(0, 1, 1) },
        { -0.25, RGBA(0.5, 0, 1) }, // wraps to 0.75
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shift);
        expectNear(shiftRGBColor(red, c.shift), c.expected);
        // The same turn passed as the hue offset, with a shift of 0, must reach the same colour.
        expectNear(shiftRGBColor(red, 0, 1, 1, c.shift, 1), c.expected);
    }
}

TEST(HueShift, WholeTurnsLeaveTheColour)
{
    const std::vector<RGBA> colours { RGBA(1, 0.5, 0), RGBA(0.2, 0.4, 0.6), RGBA(0.9, 0.1, 0.5, 0.3) };
    for (const auto& colour : colours)
        for (const double turns : { 1.0, 2.0, -1.0, -3.0, 5.0 }) {
            SCOPED_TRACE(turns);
            expectNear(shiftRGBColor(colour, turns), colour);
        }
}

TEST(HueShift, TinyNegativeSumWrapsToRed)
{
    // -1e-17 - floor(-1e-17) rounds to exactly 1.0, which is red like 0.
    const double x = -1e-17;
    // Checks the premise first: if the wrap did not round up to 1.0, the lines below would miss
    // the edge case.
    ASSERT_EQ(x - std::floor(x), 1.0);
    EXPECT_EQ(shiftRGBColor(RGBA(1, 0, 0), x), RGBA(1, 0, 0));
    EXPECT_EQ(shiftRGBColor(RGBA(1, 0, 0), 0, 1, 1, x, 1), RGBA(1, 0, 0));
    EXPECT_EQ(fromHSBA(HSBA { 1.0, 1, 1, 1 }), RGBA(1, 0, 0));
}

TEST(HueShift, AlphaIsKeptWhateverTheAlphaArgument)
{
    const RGBA colour(0.3, 0.6, 0.9, 0.7);
    for (const double alpha : { 0.0, 0.5, 1.0, 2.0 })
        EXPECT_EQ(shiftRGBColor(colour, 0.1, 0.8, 0.9, 0.05, alpha).a, 0.7) << alpha;
    EXPECT_EQ(shiftRGBColor(colour, 0.4).a, 0.7);
}

TEST(HueShift, LongFormWithNeutralFactorsEqualsShortForm)
{
    const std::vector<RGBA> colours { RGBA(1, 0.5, 0), RGBA(0.2, 0.4, 0.6), RGBA(0, 0, 0), RGBA(0.9, 0.1, 0.5) };
    for (const auto& colour : colours)
        for (const double shift : { 0.0, 0.2, 0.75, -0.4 })
            EXPECT_EQ(shiftRGBColor(colour, shift, 1, 1, 0, 0), shiftRGBColor(colour, shift));
}

TEST(HueShift, ShiftAndHueOffsetAdd)
{
    // The two turns add up: 0 + 0.25 + 0.1 = 0.35.
    const RGBA result = shiftRGBColor(RGBA(1, 0, 0), 0.25, 1, 1, 0.1, 1);
    EXPECT_NEAR(toHSBA(result).h, 0.35, kRounding);
    EXPECT_NEAR(toHSBA(result).s, 1, kRounding);
    EXPECT_NEAR(toHSBA(result).b, 1, kRounding);
}

TEST(HueShift, BlackStaysBlack)
{
    const RGBA black(0, 0, 0);
    EXPECT_EQ(shiftRGBColor(black, 0.3), black);
    EXPECT_EQ(shiftRGBColor(black, 0.3, 2, 5, 0.1, 1), black);
}

TEST(HueShift, SaturationAndBrightnessScale)
{
    // Orange (hue 1/12) at half saturation and 0.4 brightness.
    const RGBA result = shiftRGBColor(RGBA(1, 0.5, 0), 0, 0.5, 0.4, 0, 1);
    const HSBA hsb = toHSBA(result);
    EXPECT_NEAR(hsb.h, 1.0 / 12, kRounding);
    EXPECT_NEAR(hsb.s, 0.5, kRounding);
    EXPECT_NEAR(hsb.b, 0.4, kRounding);
}

TEST(HueShift, FactorsAboveOneStillGiveAValidColour)
{
    // Saturation 0.5 × 4 = 2 and brightness 0.5 × 5 = 2.5 are both limited to 1, which at hue 0 is
    // pure red.
    const RGBA result = shiftRGBColor(RGBA(0.5, 0.25, 0.25), 0, 4, 5, 0, 1);
    EXPECT_EQ(result, RGBA(1, 0, 0));
}

TEST(HueShift, HsbOfGreysHasHueZero)
{
    const HSBA grey = toHSBA(RGBA(0.4, 0.4, 0.4));
    EXPECT_EQ(grey.h, 0);
    EXPECT_EQ(grey.s, 0);
    EXPECT_EQ(grey.b, 0.4);
    EXPECT_NEAR(toHSBA(RGBA(0, 0, 1)).h, 2.0 / 3, kRounding);
    // Blue exceeds green by half the range, so the hue is -0.5 / 6 = -1/12, which wraps to 11/12.
    EXPECT_NEAR(toHSBA(RGBA(1, 0, 0.5)).h, 11.0 / 12, kRounding);
}

} // namespace
} // namespace rodozidi
