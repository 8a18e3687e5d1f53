// The spinning spokes shown while work goes on; hidden when stopped unless
// told otherwise. Turns once a second on the clock.
#pragma once

#include "platform/core/DisplayLink.h"
#include "platform/View.h"

namespace rodozidi {

enum class ActivityIndicatorStyle { WhiteLarge, White, Gray };

class ActivityIndicatorView : public View {
public:
    explicit ActivityIndicatorView(ActivityIndicatorStyle style = ActivityIndicatorStyle::White);
    ~ActivityIndicatorView() override;

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return m_animating; }
    bool hidesWhenStopped() const { return m_hidesWhenStopped; }
    void setHidesWhenStopped(bool hides);
    Color color() const { return m_color; }
    void setColor(Color color);
    ActivityIndicatorStyle style() const { return m_style; }

    // The spoke drawn brightest at `time`, 0 to 11.
    static int leadingSpoke(double time);

    void drawRect(QPainter& painter, const Rect& rect) override;

private:
    ActivityIndicatorStyle m_style;
    Color m_color;
    bool m_animating { false };
    bool m_hidesWhenStopped { true };
    std::shared_ptr<DisplayLink> m_link;
};

} // namespace rodozidi
