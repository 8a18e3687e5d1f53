/*
 * Works out the two ends of a layer animation from whichever of its three optional values are set,
 * takes the rest from the current value, and blends them.
 */
#include "platform/BasicAnimation.h"

namespace rodozidi {

namespace {
// a + sign * b for numbers and points; other kinds have no sum.
std::optional<LayerValue> offset(const LayerValue& a, const LayerValue& b, double sign)
{
    if (a.index() != b.index())
        return std::nullopt;
    if (const auto* x = std::get_if<double>(&a))
        return *x + sign * std::get<double>(b);
    if (const auto* p = std::get_if<Point>(&a))
        return *p + std::get<Point>(b) * sign;
    return std::nullopt;
}
} // namespace

std::optional<LayerValue> BasicAnimation::valueAt(double progress, const LayerValue& current) const
{
    LayerValue from = current, to = current;
    // With both ends given, byValue is ignored.
    if (fromValue && toValue) {
        from = *fromValue;
        to = *toValue;
    } else if (fromValue) {
        from = *fromValue;
        to = byValue ? offset(from, *byValue, 1).value_or(current) : current;
    } else if (toValue) {
        to = *toValue;
        // With toValue 10 and byValue 4 the start is 10 - 4 = 6. If the kinds differ or have no
        // sum, it is the current value.
        from = byValue ? offset(to, *byValue, -1).value_or(current) : current;
    } else if (byValue) {
        to = offset(current, *byValue, 1).value_or(current);
    }
    return blend(from, to, progress);
}

} // namespace rodozidi
