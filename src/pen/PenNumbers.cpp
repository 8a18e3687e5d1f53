/*
 * Both percentage texts start from one truncating conversion, so the padded and the plain form
 * show the same number.
 */
#include "pen/PenNumbers.h"

#include <cmath>
#include <cstdio>

namespace rodozidi {

namespace {

int truncatedPercent(float v)
{
    // NaN fails every comparison, so the negated test below sends it to 0 as well.
    const float p = v * 100.0f;
    // Values far outside any slider's range would overflow the int.
    if (!(std::fabs(p) < 1e9f))
        return 0;
    return static_cast<int>(p);
}

} // namespace

std::string formatNumber(float v)
{
    const int n = truncatedPercent(v);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, n < 10 ? "  %i" : n < 100 ? " %i" : "%i", n);
    return buffer;
}

std::string percentText(float v)
{
    return std::to_string(truncatedPercent(v));
}

float sizeRowValue(float size)
{
    // fmax turns a negative or NaN size into 0.
    const float root = std::sqrt(std::fmax(size, 0.0f));
    return 0.01f * ((root - 0.15f) / 1.05f * 99.0f + 1.0f);
}

std::string degreesText(int degrees)
{
    return std::to_string(degrees) + "\u00B0";
}

} // namespace rodozidi
