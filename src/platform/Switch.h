// An on/off switch of the platform's fixed size. A tap toggles it and sends
// value-changed; setOn from code sends nothing.
#pragma once

#include "platform/Control.h"

#include <optional>

namespace rodozidi {

class Switch : public Control {
public:
    static constexpr double kWidth = 51, kHeight = 31;

    // Only the frame's origin is used.
    explicit Switch(const Rect& frame = {});

    bool isOn() const { return m_on; }
    void setOn(bool on, bool animated = false);
    std::optional<Color> onTintColor() const { return m_onTint; }
    void setOnTintColor(std::optional<Color> color);
    std::optional<Color> thumbTintColor() const { return m_thumbTint; }
    void setThumbTintColor(std::optional<Color> color);

    void endTracking(const Touch& touch, const Event& event) override;
    bool yieldsTouchesToScrolling() const override { return false; }
    void drawRect(QPainter& painter, const Rect& rect) override;
    Size sizeThatFits(Size) const override { return { kWidth, kHeight }; }

private:
    bool m_on { false };
    std::optional<Color> m_onTint;
    std::optional<Color> m_thumbTint;
};

} // namespace rodozidi
