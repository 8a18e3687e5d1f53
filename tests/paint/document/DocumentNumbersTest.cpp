/*
 * Pins down how numbers become document text and come back: the writer's short and fixed forms,
 * the lenient prefix parsing of integers and floats, and the scaled storage of stroke samples. The
 * record form turns values that are not finite into 0, while float reading lets them through for
 * the caller to refuse. The tests share no state.
 */
#include "paint/document/DocumentNumbers.h"
#include "paint/document/StrokeRecord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace rodozidi;
namespace N = rodozidi::DocumentNumbers;

TEST(DocumentNumbers, WritersUseTheirFixedForms)
{
    struct Case {
        float value;
        const char* record;
    };
    // Seven significant digits, without an exponent: 1/3 gives 0.3333333, 1e-7 is spelled out, and
    // 16777216 becomes 16777220. A negative zero loses its sign.
    const Case cases[] = {
        { 3, "3" }, { 0, "0" }, { -1, "-1" }, { -0.0f, "0" }, { 0.5f, "0.5" }, { 1.0f / 3, "0.3333333" },
        { -1.5707964f, "-1.570796" }, { 12800, "12800" }, { 0.0001f, "0.0001" }, { 1e-7f, "0.0000001" },
        { 123456.7f, "123456.7" }, { 16777216, "16777220" }, { 0.8f, "0.8" },
        { std::numeric_limits<float>::quiet_NaN(), "0" }, { std::numeric_limits<float>::infinity(), "0" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(N::recordNumber(c.value), c.record) << c.value;

    EXPECT_EQ(N::fixed6(0), "0.000000");
    EXPECT_EQ(N::fixed6(1), "1.000000");
    EXPECT_EQ(N::fixed6(-0.25), "-0.250000");
    // Rounds to zero, and the minus sign must go with the digits.
    EXPECT_EQ(N::fixed6(-1e-9), "0.000000");
    EXPECT_EQ(N::fixed6(-1.0 / std::sqrt(2.0)), "-0.707107");
    EXPECT_EQ(N::pointText(1250, 30000), "NSPoint: {1250, 30000}");
    EXPECT_EQ(N::pointText(-0.125, 1280.5), "NSPoint: {-0.125, 1280.5}");
}

TEST(DocumentNumbers, IntValueReadsTheLeadingInteger)
{
    struct Case {
        const char* text;
        int value;
    };
    // A flag written as 1.000000 must read as 1, so reading stops at the point. A sign needs its
    // digit directly after it, and values beyond 32 bits stop at the limits.
    const Case cases[] = {
        { "42", 42 }, { "  -7", -7 }, { "+5x", 5 }, { "1.000000", 1 }, { "0.999", 0 }, { "x", 0 }, { "", 0 },
        { "- 3", 0 }, { "99999999999", 2147483647 }, { "-99999999999", -2147483647 - 1 }, { "\t12abc", 12 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(N::intValue(c.text), c.value) << c.text;
}

TEST(DocumentNumbers, FloatValueReadsANumberPrefix)
{
    struct Case {
        const char* text;
        float value;
    };
    // An exponent without digits is ignored, leaving the 1 before it, and "0x10" stops at the x.
    const Case cases[] = {
        { "0.5", 0.5f }, { " -1.25abc", -1.25f }, { ".5", 0.5f }, { "5.", 5 }, { "1e3", 1000 }, { "2E-2", 0.02f },
        { "1e", 1 }, { "1e+", 1 }, { "na", 0 }, { "in", 0 }, { "x1", 0 },
        { "", 0 }, { "-", 0 }, { ".", 0 }, { "0x10", 0 }, { "1,5", 1 }, { "1e-400", 0 },
        { "000000000000000000000000000000001.5", 1.5f },
    };
    for (const auto& c : cases)
        EXPECT_EQ(N::floatValue(c.text), c.value) << c.text;

    // Too large for a float, or "nan" and "inf" themselves: values the reader
    // then refuses, all alike.
    for (const char* text : { "nan", "NaN", "-nan", " nan(0x1)" })
        EXPECT_TRUE(std::isnan(N::floatValue(text))) << text;
    for (const char* text : { "inf", "-Infinity", "+INF", "infinity!" })
        EXPECT_TRUE(std::isinf(N::floatValue(text))) << text;
    EXPECT_LT(N::floatValue("-inf"), 0);
    // The largest float is about 3.4e38, so 1e39 overflows; 400 nines are too many even for a
    // double.
    EXPECT_TRUE(std::isinf(N::floatValue("1e39")));
    EXPECT_TRUE(std::isinf(N::floatValue("-1e99999999999")));
    EXPECT_TRUE(std::isinf(N::floatValue(std::string(400, '9'))));
}

TEST(DocumentNumbers, RecordNumbersReadBackToTheSameText)
{
    // Only the text has to be stable; the float read back may differ from the first in its last
    // bits.
    for (float v : { 0.1f, 0.3333333f, -1.570796f, 2.5e-5f, 9.999999f, 1234.567f, 0.7853982f, -12.5f }) {
        const std::string text = N::recordNumber(v);
        EXPECT_EQ(N::recordNumber(N::floatValue(text)), text) << text;
    }
}

TEST(StrokeRecord, SamplesAreStoredTimes100RoundedAwayFromZero)
{
    // Halves move away from zero on both sides: 12.5 becomes 13, -0.5 becomes -1 and -1.5 becomes
    // -2.
    const auto s = StrokeSample::encode({ 0.125, -0.005 }, 0.505f, -0.015f, 1.0f);
    EXPECT_EQ(s.x, 13);
    EXPECT_EQ(s.y, -1);
    EXPECT_EQ(s.force, 51);
    EXPECT_EQ(s.angle, -2);
    EXPECT_EQ(s.manual, 100);
}

TEST(StrokeRecord, ATapHas35FieldsAndTheShiftIndexStaysInItsClasses)
{
    StrokeRecord r;
    r[StrokeField::FormatVersion] = 3;
    for (int i = 0; i < 4; ++i)
        r.storeNewSample({ 5, 5 }, 0, 0, 0);
    // 19 header fields and four samples of four fields each.
    EXPECT_EQ(r.fieldCount(), 35u);

    // Classes are remainders that stay positive: -1 gives 2 for three classes, 7 gives 3 for four.
    r[StrokeField::ShiftIndex] = -1;
    EXPECT_EQ(r.shiftIndexFor(3), 2);
    r[StrokeField::ShiftIndex] = 7;
    EXPECT_EQ(r.shiftIndexFor(4), 3);
    EXPECT_EQ(r.shiftIndexFor(1), 0);
    r[StrokeField::ShiftIndex] = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(r.shiftIndexFor(2), 0);
}
