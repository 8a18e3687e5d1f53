/*
 * Turns raw pen input into the rounded hundredths a stroke stores, and answers questions about a
 * record's length and colour class. Whether a record counts samples or legacy points depends on
 * its format version field, which is 0, meaning legacy, until it is set.
 */
#include "paint/document/StrokeRecord.h"

#include <cmath>

namespace rodozidi {

StrokeSample StrokeSample::encode(Point position, float force, float angle, float manual)
{
    // std::round and std::roundf take halves away from zero.
    StrokeSample s;
    // A coordinate of 0.125 becomes 13, so storedPosition() gives 0.13.
    s.x = std::round(position.x * 100.0);
    s.y = std::round(position.y * 100.0);
    s.force = std::roundf(force * 100.0f);
    s.angle = std::roundf(angle * 100.0f);
    s.manual = std::roundf(manual * 100.0f);
    return s;
}

Point StrokeSample::storedPosition(Point position)
{
    const StrokeSample s = encode(position, 0, 0, 0);
    return { s.x / 100, s.y / 100 };
}

std::size_t StrokeRecord::fieldCount() const
{
    return kHeaderFields + (isLegacy() ? legacyPoints.size() : samples.size() * kSampleFields);
}

void StrokeRecord::storeNewSample(Point position, float force, float angle, float manual)
{
    samples.push_back(StrokeSample::encode(position, force, angle, manual));
}

int StrokeRecord::shiftIndexFor(int colourCount) const
{
    if (colourCount <= 1)
        return 0;
    const float v = (*this)[StrokeField::ShiftIndex];
    if (!std::isfinite(v))
        return 0;
    // Reducing as a float first keeps huge values within the integer's range. The second step
    // lifts negatives: -1 with 3 classes gives 2.
    const long long i = static_cast<long long>(std::fmod(std::trunc(v), static_cast<float>(colourCount)));
    return static_cast<int>((i % colourCount + colourCount) % colourCount);
}

} // namespace rodozidi
