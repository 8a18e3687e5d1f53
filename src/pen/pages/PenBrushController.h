// The brush tab of the tool menu: eight nib brushes, a dial for the nib
// angle with a turning picture of the nib, and the nib-dynamics row.
#pragma once

#include "pen/pages/DynamicInputRow.h"
#include "platform/ImageView.h"
#include "platform/View.h"

#include <array>
#include <memory>
#include <string>

namespace rodozidi {

class DynamicPenControl;
class PenPagesMaster;

class PenBrushController : public View {
public:
    static constexpr Rect kFrame { 0, 50, 450, 490 };
    static constexpr int kBrushes = 8;
    // The nib sensitivity is the slider's value times this (0..5).
    static constexpr float kNibScale = 5;
    static const Color kSelectedBorder;

    explicit PenBrushController(const Rect& frame = kFrame);

    // Builds the page; the first argument is not used.
    void setup(const std::shared_ptr<View>& unused, PenPagesMaster* master);
    PenPagesMaster* master { nullptr };
    DynamicPenControl* dynamicPen { nullptr };

    // Shows the paint view's brush and nib angle.
    void update();
    void toggleBrush(Button* brush);
    void toggleBrushLight(Button* brush);
    void setPreview();
    // Image name of nib 1..8 (the brush button's picture).
    static std::string nibImage(int nib);

    // --- the dial
    float ang { 0 };
    bool inDrag { false };
    const std::string& angleText() const { return m_angleText; }
    void drawRect(QPainter& painter, const Rect& rect) override;
    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;

    // --- the nib-dynamics row
    void createPenButtons();
    void toggleActive(Button* input) { m_row->toggleActive(input); }
    void toggleIncDec(Button* direction) { m_row->toggleIncDec(direction); }
    void sliderVal(Slider* slider);
    DynamicInputRow& row() { return *m_row; }

    std::shared_ptr<Button> brushButton(int position) const;
    std::shared_ptr<Button> selbrush() const { return m_selbrush.lock(); }
    std::shared_ptr<ImageView> brushPreview() const { return m_brushPreview; }

private:
    std::shared_ptr<Button> imageButtonFrom(const std::string& image, const Rect& frame);
    void setDialAngle(float angle);
    bool blocked() const;
    void lookAll(Color border, double alpha);

    std::array<std::weak_ptr<Button>, kBrushes> m_brushGroup;
    std::weak_ptr<Button> m_selbrush;
    std::shared_ptr<ImageView> m_brushPreview;
    std::unique_ptr<DynamicInputRow> m_row;
    std::string m_angleText;
};

} // namespace rodozidi
