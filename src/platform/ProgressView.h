// A thin bar filled to the progress, 0 to 1.
#pragma once

#include "platform/View.h"

#include <optional>

namespace rodozidi {

class ProgressView : public View {
public:
    static constexpr double kHeight = 2;

    explicit ProgressView(const Rect& frame = {});

    float progress() const { return m_progress; }
    // Values outside 0 to 1 are clamped, so 1.4 is stored as 1. The bar jumps to the new value
    // whatever `animated` says.
    void setProgress(float progress, bool animated = false);
    std::optional<Color> progressTintColor() const { return m_progressTint; }
    // An empty colour brings back the default fill, which is chosen while drawing.
    void setProgressTintColor(std::optional<Color> color);
    std::optional<Color> trackTintColor() const { return m_trackTint; }
    void setTrackTintColor(std::optional<Color> color);

    void drawRect(QPainter& painter, const Rect& rect) override;

private:
    float m_progress { 0 };
    std::optional<Color> m_progressTint;
    // While empty, drawRect() falls back to its own grey.
    std::optional<Color> m_trackTint;
};

} // namespace rodozidi
