/*
 * Checks the list of floats in which a pen's settings are saved, and its text form. The length
 * decides which form a record has and whether it can be loaded, while reads by index stay lenient:
 * bad text or a missing field gives a number, not an error.
 */
#include "pen/PenRecord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace rodozidi {
namespace {

TEST(PenRecord, ResetValuesAreTheNineteenNumberForm)
{
    const PenRecord reset = PenRecord::resetValues();
    ASSERT_EQ(reset.size(), PenRecord::kFullLength);
    EXPECT_EQ(reset.integerAt(PenRecordField::SizeType), 0);
    EXPECT_EQ(reset.integerAt(PenRecordField::NibIncDec), -1);
    EXPECT_EQ(reset.floatAt(PenRecordField::HueStrength), 0.5f);
    EXPECT_TRUE(reset.isLoadable());
}

TEST(PenRecord, OnlyFifteenEighteenAndNineteenNumbersAreLoadable)
{
    // The optional parts are judged by minimum length but loading by exact length, so 20 numbers
    // have a nib and a hue strength and are still refused.
    for (std::size_t n = 0; n <= 21; ++n) {
        const PenRecord record(std::vector<float>(n, 1.0f));
        const bool expected = n == 15 || n == 18 || n == 19;
        EXPECT_EQ(record.isLoadable(), expected) << n;
        EXPECT_EQ(record.hasNib(), n >= 18) << n;
        EXPECT_EQ(record.hasHueStrength(), n >= 19) << n;
    }
}

TEST(PenRecord, TextsRoundTripEveryFloatExactly)
{
    // Chosen to need full precision: neighbours of 0.5 and 5, the smallest normal and the largest
    // float. A fixed number of decimals would lose some of them.
    const std::vector<float> values { 0, -1, 0.5f, 5, 1, 0.1f, 0.3333333f, 1e-7f, -2.75f,
        123456.78f, std::nextafter(0.5f, 1.0f), std::numeric_limits<float>::min(),
        std::numeric_limits<float>::max(), -0.0f, 2, 3, 4, 4.9999995f, 0.123f };
    const PenRecord record(values);
    const auto texts = record.toTexts();
    EXPECT_EQ(texts[0], "0");
    EXPECT_EQ(texts[1], "-1");
    EXPECT_EQ(texts[2], "0.5");
    const PenRecord back = PenRecord::fromTexts(texts);
    ASSERT_EQ(back.size(), values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(back.floatAt(i), values[i]) << i << " " << texts[i];
}

TEST(PenRecord, JoinedUsesDollarSigns)
{
    EXPECT_EQ(PenRecord({ 2, -1, 0.25f }).joined(), "2$-1$0.25");
    EXPECT_EQ(PenRecord().joined(), "");
}

TEST(PenRecord, TextsThatAreNotNumbersReadAsZero)
{
    struct Case {
        std::string text;
        float value;
        int integer;
    };
    // A leading number is used and the rest ignored. Integers are cut towards zero, so -2.9 gives
    // -2, and values too large for an int stop at its limits instead of overflowing.
    const std::vector<Case> cases {
        { "", 0, 0 },
        { "abc", 0, 0 },
        { "0.5abc", 0.5f, 0 },
        { " 2", 2, 2 },
        { "+3", 3, 3 },
        { "-1.000000", -1, -1 },
        { "2.9", 2.9f, 2 },
        { "-2.9", -2.9f, -2 },
        { "1e40", std::numeric_limits<float>::infinity(), std::numeric_limits<int>::max() },
        { "-1e40", -std::numeric_limits<float>::infinity(), std::numeric_limits<int>::min() },
        { "1e-50", 0, 0 },
        { "nan", std::numeric_limits<float>::quiet_NaN(), 0 },
    };
    for (const auto& c : cases) {
        const std::vector<std::string> texts { c.text };
        const PenRecord record = PenRecord::fromTexts(texts);
        // NaN is not equal to itself, so it needs a check of its own.
        if (std::isnan(c.value))
            EXPECT_TRUE(std::isnan(record.floatAt(0))) << c.text;
        else
            EXPECT_EQ(record.floatAt(0), c.value) << c.text;
        EXPECT_EQ(record.integerAt(0), c.integer) << c.text;
    }
}

TEST(PenRecord, ReadingPastTheEndGivesZero)
{
    const PenRecord record({ 1, 2 });
    EXPECT_EQ(record.floatAt(5), 0.0f);
    EXPECT_EQ(record.integerAt(PenRecordField::HueStrength), 0);
}

} // namespace
} // namespace rodozidi
