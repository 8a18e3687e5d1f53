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
    void setProgress(float progress, bool animated = false);
    std::optional<Color> progressTintColor;
    std::optional<Color> trackTintColor;

    void drawRect(QPainter& painter, const Rect& rect) override;

private:
    float m_progress { 0 };
};

} // namespace rodozidi
