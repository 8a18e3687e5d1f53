// The colour tab of the tool menu: a hue wheel with the palette's chromatic
// slots around it (dragging a slot re-hues it and pushes the others along),
// the colour-class dots inside it (tap: the pen's starting class; drag: that
// class's spread factor), spread and reset buttons, the range arcs of the
// dynamic hue and the dynamic-hue row.
#pragma once

#include "pen/ColourWheel.h"
#include "pen/PenRedrawTarget.h"
#include "pen/pages/DynamicInputRow.h"
#include "platform/View.h"

#include <memory>
#include <string>
#include <vector>

namespace rodozidi {

class DynamicPenControl;
class MyControls;

class MyColorControl : public View, public ColourMenuTarget {
public:
    static constexpr Rect kFrame { 0, 50, 450, 490 };
    // The part of the pen panel a change here redraws.
    static constexpr Rect kPanelRect { 20, 20, 260, 200 };

    // Reads the device flag "iPhone" for the wheel's geometry.
    explicit MyColorControl(const Rect& frame = kFrame);
    ~MyColorControl() override;

    void setColorMaster(MyControls* controls);
    MyControls* colorMaster() const { return m_controls; }
    DynamicPenControl* dynamicPen { nullptr };
    // Builds the buttons and the dynamic-hue row.
    void initialize();
    // Shows the dynamic pen's hue settings on the row.
    void setPenControls();

    bool active() const override { return m_active; }
    void setActive(bool active);
    void setCurrentCol(int slot) override { currentCol = slot; }
    int currentCol { 0 };
    float left { 0 }, right { 0 };

    // Wheel slots: the palette's first maxCol − 2 slots, at most ten.
    int wheelSlots() const;
    const WheelGeometry& geometry() const { return *m_geometry; }
    bool phone() const { return m_iPhone; }

    // --- actions
    void resetColor();
    void setSpread1();
    void setSpread2();
    void toggleActive(Button* input);
    void toggleIncDec(Button* direction);
    void sliderVal(Slider* slider);
    void setLRValues();
    // Re-spaces the wheel around the held slot.
    void adjustCols();

    // --- drawing and touches
    void drawRect(QPainter& painter, const Rect& rect) override;
    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;

    // PenRedrawTarget.
    void setNeedsDisplay() override { View::setNeedsDisplay(); }
    void setNeedsDisplayInRect(const Rect&) override { View::setNeedsDisplay(); }

    // --- what the last drawing stored, for touches and tests
    const std::vector<Point>& colsrPos() const { return m_colsrPos; }
    const std::vector<Point>& innerPos() const { return m_innerPos; }
    int touchedSlot() const { return m_touchedSlot; }
    int touchedCopy() const { return m_touchedCopy; }
    const std::string& degreesLabel() const { return m_degreesLabel; }
    // Whether the selected slot sits on the wheel (slots past it have no angle).
    bool selectedOnWheel() const;

    DynamicInputRow& row() { return *m_row; }
    std::shared_ptr<Button> resetButton() const { return m_reset.lock(); }
    std::shared_ptr<Button> spreadButton(int which) const { return which == 1 ? m_spread1.lock() : m_spread2.lock(); }
    std::shared_ptr<Slider> sensitivitySlider() const { return m_sensitivity.lock(); }
    std::shared_ptr<Slider> effectSpeedSlider() const { return m_speed.lock(); }

private:
    struct SelectedSlot {
        double angle { 0 };
        int degrees { 0 };
    };
    void drawHueRing(QPainter& painter) const;
    SelectedSlot drawSlots(QPainter& painter);
    void drawRanges(QPainter& painter, double selectedAngle) const;
    void drawClassDots(QPainter& painter);
    // A palette colour as the pen's saturation and darkness show it.
    Color shown(const RGBA& colour) const;
    void buildRow();
    void redrawPanelPart();
    void rehue(int slot, double hue);
    // Re-spaces the wheel after the held slot moved from hue `from`.
    void respace(double from);
    double slotHue(int slot) const;
    int classCount() const;

    MyControls* m_controls { nullptr };
    std::weak_ptr<const void> m_controlsLifetime;
    bool m_iPhone { false };
    bool m_active { false };
    const WheelGeometry* m_geometry;
    std::unique_ptr<DynamicInputRow> m_row;
    std::weak_ptr<Button> m_reset, m_spread1, m_spread2;
    std::weak_ptr<Slider> m_sensitivity, m_speed;
    std::vector<Point> m_colsrPos;
    std::vector<Point> m_innerPos;
    int m_touchedSlot { -1 };
    int m_touchedCopy { -1 };
    std::string m_degreesLabel;
};

} // namespace rodozidi
