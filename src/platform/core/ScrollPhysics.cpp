/*
 * Models a glide as exponential decay with a time constant, which gives both its resting place and
 * its position at a given time. Dragging past an edge and choosing a page are separate formulas
 * that keep no state.
 */
#include "platform/core/ScrollPhysics.h"

#include <algorithm>
#include <cmath>

namespace rodozidi::ScrollPhysics {

namespace {
// How stiff the rubber band is.
constexpr double kRubberBandStiffness = 0.55;
}

double timeConstant(double rate)
{
    // Keeps the logarithm negative and away from zero. A rate of 0.998 gives about 0.5 s.
    rate = std::clamp(rate, 0.5, 0.9999);
    return -1 / (1000 * std::log(rate));
}

double restingOffset(double offset, double velocity, double rate) { return offset + velocity * timeConstant(rate); }

double rubberBand(double beyond, double dimension)
{
    if (dimension <= 0)
        return 0;
    const double sign = beyond < 0 ? -1 : 1;
    const double x = std::abs(beyond);
    // Dragging 100 past the edge of a 100-point view shows (1 - 1 / 1.55) * 100, about 35.5
    // points.
    return sign * (1 - 1 / (x * kRubberBandStiffness / dimension + 1)) * dimension;
}

double glide(double from, double to, double tau, double t)
{
    if (tau <= 0 || t <= 0)
        return t <= 0 ? from : to;
    return to + (from - to) * std::exp(-t / tau);
}

double pageOffset(double offset, double velocity, double pageSize, double maxOffset)
{
    if (pageSize <= 0)
        return std::clamp(offset, 0.0, std::max(0.0, maxOffset));
    const double at = offset / pageSize;
    double page = std::round(at);
    // Floor plus one, not ceil, so a flick from exactly page 1 still moves to page 2.
    if (velocity > kPageFlickSpeed)
        page = std::floor(at) + 1;
    else if (velocity < -kPageFlickSpeed)
        page = std::ceil(at) - 1;
    // A partial last page counts: maxOffset 250 with pages of 100 gives page 3, which then rests
    // at 250. The 1e-9 stops rounding from adding a page.
    const double lastPage = std::ceil(std::max(0.0, maxOffset) / pageSize - 1e-9);
    page = std::clamp(page, 0.0, lastPage);
    return std::min(page * pageSize, std::max(0.0, maxOffset));
}

} // namespace rodozidi::ScrollPhysics
