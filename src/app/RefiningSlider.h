// A slider for fine adjustment: while dragging, the value follows the
// finger's horizontal movement at a speed that drops in steps the further the
// finger has moved up or down from where the drag began. Coming back towards
// that height, the thumb catches up with where one-to-one tracking would be.
#pragma once

#include "platform/Slider.h"

#include <cstddef>
#include <limits>
#include <vector>

namespace rodozidi {

class RefiningSlider : public Slider {
public:
    // What indexOfLowerScrubbingSpeed answers when no band lies further out.
    static constexpr std::ptrdiff_t kNotFound = std::numeric_limits<std::ptrdiff_t>::max();

    explicit RefiningSlider(const Rect& frame = {});

    float scrubbingSpeed { 1.0f };
    // Where one-to-one tracking would have put the value; not clamped.
    float realPositionValue { 0 };
    // The thumb's centre when the drag began, in own coordinates.
    Point beganTrackingLocation;

    const std::vector<float>& scrubbingSpeeds() const { return m_speeds; }
    const std::vector<float>& scrubbingSpeedChangePositions() const { return m_changePositions; }
    // Both lists at once, so they can be checked together: equal lengths,
    // not empty, positions rising strictly from 0. A pair that breaks this is
    // refused with a log line and the slider keeps its tables.
    bool setScrubbingTables(std::vector<float> speeds, std::vector<float> changePositions);

    static std::vector<float> defaultScrubbingSpeeds();
    static std::vector<float> defaultScrubbingSpeedChangePositions();
    // The index of the first position strictly greater than `offset`.
    static std::ptrdiff_t indexOfLowerScrubbingSpeed(const std::vector<float>& changePositions, float offset);

    bool beginTracking(const Touch& touch, const Event& event) override;
    bool continueTracking(const Touch& touch, const Event& event) override;
    void endTracking(const Touch& touch, const Event& event) override;

private:
    std::vector<float> m_speeds;
    std::vector<float> m_changePositions;
};

} // namespace rodozidi
