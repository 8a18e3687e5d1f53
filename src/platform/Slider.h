// A horizontal slider. The thumb follows the finger from where it was
// grabbed; value-changed goes out while dragging (continuous) or once at the
// end. setValue from code clamps and sends nothing.
#pragma once

#include "platform/Control.h"
#include "platform/Image.h"

#include <map>
#include <optional>

namespace rodozidi {

// Values are held as float, while positions are worked out in double. The minimum and maximum
// setters move the opposite limit if needed, so the range is never reversed.
class Slider : public Control {
public:
    static constexpr double kTrackHeight = 4;
    static constexpr double kThumbSize = 28;

    explicit Slider(const Rect& frame = {});

    float value() const { return m_value; }
    void setValue(float value, bool animated = false);
    float minimumValue() const { return m_minimum; }
    void setMinimumValue(float minimum);
    float maximumValue() const { return m_maximum; }
    void setMaximumValue(float maximum);
    // When false, the value still changes during the drag, but the action waits for the end and is
    // sent only if the value differs from the one at the start.
    bool continuous { true };

    void setThumbImage(const Image& image, ControlStates state);
    Image thumbImage(ControlStates state) const;
    // Looked up by the present state, so the thumb's size, and with it the travel, can change with
    // the state.
    Image currentThumbImage() const { return thumbImage(state()); }
    std::optional<Color> thumbTintColor() const { return m_thumbTint; }
    void setThumbTintColor(std::optional<Color> color);
    std::optional<Color> minimumTrackTintColor() const { return m_minimumTrackTint; }
    void setMinimumTrackTintColor(std::optional<Color> color);
    std::optional<Color> maximumTrackTintColor() const { return m_maximumTrackTint; }
    void setMaximumTrackTintColor(std::optional<Color> color);

    // Overriding this moves the drawn track, the thumb's hit area and the mapping from touch to
    // value together.
    virtual Rect trackRectForBounds(const Rect& bounds) const;
    virtual Rect thumbRectForBounds(const Rect& bounds, const Rect& trackRect, float value) const;

    bool yieldsTouchesToScrolling() const override { return false; }
    bool beginTracking(const Touch& touch, const Event& event) override;
    bool continueTracking(const Touch& touch, const Event& event) override;
    void endTracking(const Touch& touch, const Event& event) override;

    void drawRect(QPainter& painter, const Rect& rect) override;

private:
    Size thumbSize() const;
    float valueForThumbCenter(double x) const;

    float m_value { 0 };
    float m_minimum { 0 };
    float m_maximum { 1 };
    // Images by exact state combination; with no match and no Normal entry, the thumb is drawn in
    // m_thumbTint or white.
    std::map<ControlStates, Image> m_thumbImages;
    std::optional<Color> m_thumbTint;
    std::optional<Color> m_minimumTrackTint;
    std::optional<Color> m_maximumTrackTint;
    // Finger x minus thumb centre x, set at the grab and subtracted from each later position.
    double m_grabOffset { 0 };
    float m_valueAtBegin { 0 };
};

} // namespace rodozidi
