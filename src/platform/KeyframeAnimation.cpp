/*
 * Turns a progress fraction into a value from a list, stepping or blending by mode, with even
 * spacing when the key times do not fit.
 */
#include "platform/KeyframeAnimation.h"

#include <algorithm>
#include <cmath>

namespace rodozidi {

bool KeyframeAnimation::keyTimesFit() const
{
    // Discrete mode accepts one extra time, the end of the last value's share.
    const std::size_t wanted = calculationMode == CalculationMode::Discrete ? values.size() + 1 : values.size();
    if (keyTimes.size() != wanted && !(calculationMode == CalculationMode::Discrete && keyTimes.size() == values.size()))
        return false;
    return std::is_sorted(keyTimes.begin(), keyTimes.end());
}

std::optional<LayerValue> KeyframeAnimation::valueAt(double progress, const LayerValue&) const
{
    const std::size_t n = values.size();
    if (n == 0)
        return std::nullopt;
    const double p = std::clamp(progress, 0.0, 1.0);
    const bool timed = keyTimesFit();
    if (calculationMode == CalculationMode::Discrete) {
        std::size_t i = 0;
        if (timed) {
            while (i + 1 < n && keyTimes[i + 1] <= p)
                ++i;
        } else {
            // With 4 values, 0.6 gives index 2; progress 1 gives 4, which is held to 3.
            i = std::min(n - 1, static_cast<std::size_t>(std::floor(p * static_cast<double>(n))));
        }
        return values[i];
    }
    if (n == 1)
        return values[0];
    if (!timed) {
        // With 3 values, 0.75 becomes 1.5: halfway from the second to the third.
        const double at = p * static_cast<double>(n - 1);
        const std::size_t i = std::min(n - 2, static_cast<std::size_t>(std::floor(at)));
        return blend(values[i], values[i + 1], at - static_cast<double>(i));
    }
    if (p <= keyTimes.front())
        return values.front();
    if (p >= keyTimes.back())
        return values.back();
    std::size_t i = 0;
    // Stops at the last pair at the latest, so i + 1 stays a valid index.
    while (i + 2 < n && keyTimes[i + 1] <= p)
        ++i;
    const double span = keyTimes[i + 1] - keyTimes[i];
    return blend(values[i], values[i + 1], span > 0 ? (p - keyTimes[i]) / span : 1);
}

} // namespace rodozidi
