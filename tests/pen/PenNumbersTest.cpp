/*
 * Checks the numbers shown beside the pen sliders and the geometry of the round nib dial. Values
 * go through small stateless functions: settings become percent texts, and a touch offset from the
 * dial's centre becomes an angle, which angleText turns into degrees.
 */
#include "pen/NibDial.h"
#include "pen/PenNumbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace rodozidi {
namespace {

constexpr float kDeg = std::numbers::pi_v<float> / 180;

TEST(PenNumbers, SensitivitiesArePaddedToThreeCharacters)
{
    // Fractions are cut off, not rounded: 0.999 is 99.9 percent and shows as 99. Values above 1
    // are not capped, so 5.0 gives 500.
    const std::vector<std::pair<float, std::string>> cases {
        { 0.0f, "  0" }, { 0.05f, "  5" }, { 0.5f, " 50" }, { 0.999f, " 99" }, { 1.0f, "100" }, { 5.0f, "500" },
    };
    for (const auto& [v, text] : cases)
        EXPECT_EQ(formatNumber(v), text) << v;
    EXPECT_EQ(percentText(0.257f), "25");
    EXPECT_EQ(percentText(std::nanf("")), "0"); // nothing strange on the screen
}

TEST(PenNumbers, SizeRowShowsOneToAHundred)
{
    // The row receives the squared size and shows the slider position. Slider 0.5 lies a third of
    // the way from 0.15 to 1.2, hence 1 + 99 / 3 = 34.
    const std::vector<std::pair<float, std::string>> cases { { 0.15f, "1" }, { 0.5f, "34" }, { 1.2f, "100" } };
    for (const auto& [slider, text] : cases)
        EXPECT_EQ(percentText(sizeRowValue(slider * slider)), text) << slider;
}

TEST(NibDialTest, GrabsWithinAHundredPoints)
{
    EXPECT_FALSE(NibDial::grabs(100, 0));
    EXPECT_TRUE(NibDial::grabs(99.9f, 0));
    // The offset (60, 80) is exactly 100 long, so the limit itself is already outside.
    EXPECT_FALSE(NibDial::grabs(60, 80));
    EXPECT_TRUE(NibDial::grabs(0, -99));
}

TEST(NibDialTest, DragsSnapByDistance)
{
    struct Case {
        float distance, degrees;
        float expectedDegrees;
    };
    const std::vector<Case> cases {
        { 50, 20, 15 }, // within 77.5 points: 15° steps
        { 50, 23, 30 },
        { 50, 7.5f, 15 }, // halves go away from zero
        { 50, -7.5f, -15 },
        { 80, 20.4f, 20 }, // further out: 1° steps
        { 80, -33.6f, -34 },
        { 3, 20.4f, 20.4f }, // next to the centre: the raw angle
    };
    for (const Case& c : cases) {
        const float a = c.degrees * kDeg;
        const float got = NibDial::dragAngle(c.distance * std::cos(a), c.distance * std::sin(a));
        EXPECT_NEAR(got / kDeg, c.expectedDegrees, 1e-3) << c.distance << " at " << c.degrees;
    }
    // The first angle of a grab is never snapped.
    EXPECT_NEAR(NibDial::beginAngle(50 * std::cos(20 * kDeg), 50 * std::sin(20 * kDeg)) / kDeg, 20, 1e-3);
}

TEST(NibDialTest, AngleTextReadsFromTheLeft)
{
    // The text is 180 minus the angle, wrapped into the half turn either side of 0: -90 degrees
    // gives 270, shown as -90.
    const std::vector<std::pair<float, std::string>> cases {
        { NibDial::kStartAngle, "177\u00B0" },
        { 0, "180\u00B0" }, // knob right of the centre
        { std::numbers::pi_v<float> / 2, "90\u00B0" }, // below
        { std::numbers::pi_v<float>, "0\u00B0" }, // left
        { -std::numbers::pi_v<float> / 2, "-90\u00B0" }, // above
        { -std::numbers::pi_v<float> * 0.99f, "-2\u00B0" }, // just above the left
    };
    for (const auto& [angle, text] : cases)
        EXPECT_EQ(NibDial::angleText(angle), text) << angle;
}

} // namespace
} // namespace rodozidi
