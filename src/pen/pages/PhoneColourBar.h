// The phone's pen panel: a plain bar of 10, 12 or 14 dots (a grid of six or
// seven columns while the sphere or egg view is shown). A tap picks a dot.
#pragma once

#include "pen/PenRedrawTarget.h"
#include "platform/View.h"

#include <array>

namespace rodozidi {

class MyControlsIPhone;
class PenPagesMaster;

class PhoneColourBar : public View, public PenRedrawTarget {
public:
    static constexpr int kMaxDots = 14;

    PhoneColourBar(MyControlsIPhone& controls, const Rect& frame);
    ~PhoneColourBar() override;

    PenPagesMaster* master { nullptr };

    // Box of dot i (its top left corner) for a bar of `dots` dots.
    static Point dotOrigin(int i, int dots, bool grid, bool faceID);
    const std::array<Point, kMaxDots>& colsPos() const { return m_colsPos; }
    // How many dots the bar shows.
    int dotCount() const;
    // The dot drawn with the light outline, or −1.
    int highlightedDot() const { return m_highlighted; }

    void drawRect(QPainter& painter, const Rect& rect) override;
    void touchesBegan(const TouchSet& touches, const Event& event) override;
    // The column takes the touches on its frame; the grid, wider than the
    // frame, those near its dots only, so the canvas keeps the rest.
    bool pointInside(Point point, const Event* event = nullptr) const override;

    void setNeedsDisplay() override { View::setNeedsDisplay(); }
    void setNeedsDisplayInRect(const Rect&) override { View::setNeedsDisplay(); }

private:
    bool gridShown() const;

    MyControlsIPhone& m_controls;
    std::weak_ptr<const void> m_controlsLifetime;
    std::array<Point, kMaxDots> m_colsPos {};
    int m_highlighted { -1 };
};

} // namespace rodozidi
