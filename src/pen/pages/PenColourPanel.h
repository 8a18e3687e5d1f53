// The tablet's pen panel: twelve colour dots in the pen's saturation and
// darkness, a ring of class dots around the selected one under colour
// symmetry, the group's names, and (in geometry mode) the pen slider values.
// A tap picks the pen's slot; a second tap moves the colour-symmetry index
// on; a tap at the left edge slides the panel out or back in.
#pragma once

#include "pen/PenRedrawTarget.h"
#include "platform/Label.h"
#include "platform/Slider.h"
#include "platform/View.h"

#include <array>
#include <memory>
#include <vector>

namespace rodozidi {

class DynamicPenControl;
class MyControls;
class PenPagesMaster;

class PenColourPanel : public View, public PenRedrawTarget {
public:
    static constexpr int kDots = 12;
    // The width the group name and orbifold labels may fill.
    static constexpr double kLabelRoom = 92;
    static constexpr double kPanelRight = 600;

    PenColourPanel(MyControls& controls, const Rect& frame);
    ~PenColourPanel() override;

    MyControls& controls() { return m_controls; }
    PenPagesMaster* master { nullptr };
    DynamicPenControl* dynamicPen { nullptr };
    // The optional hue slider.
    std::weak_ptr<Slider> hueSlider;

    // Dot centres of the last drawing, by slot; the touch targets.
    const std::array<Point, kDots>& colsPos() const { return m_colsPos; }
    // Class dots of the selected slot's ring as last drawn (class, centre).
    struct ClassDot {
        int colorClass;
        Point centre;
        bool light;
    };
    const std::vector<ClassDot>& ringDots() const { return m_ring; }
    // With the presets panel over them the dots are neither drawn nor tapped.
    void setDotsCovered(bool covered);
    bool dotsCovered() const { return m_dotsCovered; }
    std::shared_ptr<Label> labc() const { return m_labc; }
    std::shared_ptr<Label> lab1c() const { return m_lab1c; }
    float dynArrowOldY { 0 };

    void drawRect(QPainter& painter, const Rect& rect) override;
    void touchesBegan(const TouchSet& touches, const Event& event) override;

    // Slides out when slid in, and back in otherwise.
    void sideClick();
    void sliderHueAction(Slider* slider);
    void adaptSlider();

    // PenRedrawTarget.
    void setNeedsDisplay() override { View::setNeedsDisplay(); }
    void setNeedsDisplayInRect(const Rect& rect) override;
    // Rectangles asked for since the last drawing.
    const std::vector<Rect>& dirtyRects() const { return m_dirty; }

    // What the slider numbers show, in the order size, saturation, darkness,
    // opacity, blur; empty while they are not drawn.
    std::vector<std::string> numberTexts() const;

private:
    void drawBorder(QPainter& painter);
    void drawColorDots(QPainter& painter, int selected);
    void drawGroupName(int group);
    void drawNumbers(QPainter& painter);
    bool eraser() const;
    bool zoll11() const;

    MyControls& m_controls;
    bool m_dotsCovered { false };
    std::weak_ptr<const void> m_controlsLifetime;
    std::array<Point, kDots> m_colsPos {};
    std::vector<ClassDot> m_ring;
    std::shared_ptr<Label> m_labc, m_lab1c;
    std::vector<Rect> m_dirty;
};

} // namespace rodozidi
