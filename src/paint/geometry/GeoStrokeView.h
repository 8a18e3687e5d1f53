// The shape chooser: a dark bar over the canvas with six shape buttons and
// a smoothness slider, open while a recognised shape is edited. A button
// rebuilds the shape as another kind at the same handles, always from the
// panel's own copy of the freehand stroke, so switching back and forth never
// degrades it.
#pragma once

#include "paint/document/StrokeRecord.h"
#include "paint/geometry/GeoShapeType.h"
#include "platform/View.h"

#include <array>
#include <memory>

namespace rodozidi {

class Button;
class GeometryMode;
class Slider;

class GeoStrokeView final : public View {
public:
    static constexpr double kHeight = 60;
    static constexpr double kWidth = 1500;
    // How far the slider moves left when the plain freestyle button goes.
    static constexpr double kSliderShift = 50;

    explicit GeoStrokeView(const Rect& frame);
    // `narrow`: a phone's canvas, whose top corners hold other controls:
    // the buttons close up and start at the left edge.
    static std::shared_ptr<GeoStrokeView> create(const Rect& frame, bool narrow = false);
    // The buttons' step on a narrow canvas.
    static constexpr double kNarrowStep = 45;

    void setMaster(GeometryMode* master) { m_paintmaster = master; }
    // Keeps a copy; a stroke without force data (pen flag not 1) gets no
    // plain freestyle button, and the slider takes its place.
    void setStroke(const StrokeRecord& stroke);
    const StrokeRecord& stroke() const { return m_stroke; }

    // The six shape commands (the buttons' actions; recognition calls them).
    void line() { choose(GeoShapeType::Line); }
    void triangle() { choose(GeoShapeType::Triangle); }
    void square() { choose(GeoShapeType::Square); }
    void circle() { choose(GeoShapeType::Circle); }
    void freestyle() { choose(GeoShapeType::Freestyle); }
    void freestyleuni() { choose(GeoShapeType::FreestyleUni); }
    void choose(GeoShapeType type);
    // The slider's action on every value change.
    void change(Slider* sender);

    // The button of a shape (Line to FreestyleUni).
    Button& button(GeoShapeType type) const;
    Slider& slider() const { return *m_slider; }

private:
    std::shared_ptr<Button> createButton(const char* image, const Rect& at);

    GeometryMode* m_paintmaster { nullptr };
    StrokeRecord m_stroke;
    // Indexed by GeoShapeType - 1.
    std::array<std::shared_ptr<Button>, 6> m_buttons;
    std::shared_ptr<Slider> m_slider;
};

} // namespace rodozidi
