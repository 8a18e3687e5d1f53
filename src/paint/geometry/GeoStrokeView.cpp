/*
 * Builds the row of shape buttons and the smoothness slider and turns their events into calls on
 * GeometryMode. create() lays out and wires the controls; setMaster() and setStroke() must follow
 * before a choice can draw the stroke's shape. choose() rebuilds the shape from the kept stroke,
 * while change() works on the last stroke in the document. Without a master the buttons still
 * change their look, but no shape is made.
 */
#include "paint/geometry/GeoStrokeView.h"

#include "paint/geometry/GeometryMode.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Slider.h"
#include "platform/core/Assert.h"

namespace rodozidi {

namespace {

std::size_t indexOf(GeoShapeType type)
{
    // Line (1) lands at 0 and FreestyleUni (6) at 5; None would give -1 and trips the assertion.
    const int i = static_cast<int>(type) - 1;
    RODOZIDI_ASSERT(i >= 0 && i < 6);
    return static_cast<std::size_t>(i);
}

} // namespace

GeoStrokeView::GeoStrokeView(const Rect& frame) : View(frame) {}

std::shared_ptr<GeoStrokeView> GeoStrokeView::create(const Rect& frame, bool narrow)
{
    auto view = View::make<GeoStrokeView>(frame);
    struct Entry {
        double x;
        const char* image;
        GeoShapeType type;
        void (GeoStrokeView::*action)();
    };
    // Left to right; the uniform freestyle comes before the plain one, which
    // only strokes with force data offer.
    static constexpr Entry kButtons[] = {
        { 10, "GeoLine", GeoShapeType::Line, &GeoStrokeView::line },
        { 60, "GeoTriangle", GeoShapeType::Triangle, &GeoStrokeView::triangle },
        { 110, "GeoSquare", GeoShapeType::Square, &GeoStrokeView::square },
        { 160, "GeoCircle", GeoShapeType::Circle, &GeoStrokeView::circle },
        { 210, "GeoFree2", GeoShapeType::FreestyleUni, &GeoStrokeView::freestyleuni },
        { 260, "GeoFree1", GeoShapeType::Freestyle, &GeoStrokeView::freestyle },
    };
    double narrowX = 4;
    for (const Entry& e : kButtons) {
        // Narrow positions run 4, 49, 94 and on to 229, so the last button ends at 269, clear of
        // the slider at 330.
        auto button = view->createButton(e.image, { narrow ? narrowX : e.x, 10, 40, 40 });
        narrowX += kNarrowStep;
        // Held weakly: the panel owns its buttons.
        button->addTarget(view.get(), e.action, ControlEvent::TouchUpInside);
        view->m_buttons[indexOf(e.type)] = button;
    }

    auto slider = View::make<Slider>(Rect { 330, 10, 200, 40 });
    slider->setBackgroundColor(Color::clear());
    slider->setMinimumValue(0);
    slider->setMaximumValue(10);
    slider->continuous = true;
    slider->setValue(0);
    const Image thumb = Image::named("Sli.png");
    slider->setThumbImage(thumb, ControlState::Normal);
    slider->setThumbImage(thumb, ControlState::Highlighted);
    slider->setThumbTintColor(Color::white());
    slider->setMaximumTrackTintColor(Color::grey(0.2f));
    slider->setMinimumTrackTintColor(Color::grey(0.4f));
    slider->addTarget(view.get(), &GeoStrokeView::change, ControlEvent::ValueChanged);
    view->addSubview(slider);
    view->m_slider = slider;
    return view;
}

std::shared_ptr<Button> GeoStrokeView::createButton(const char* image, const Rect& at)
{
    auto button = View::make<Button>(at, ButtonType::Custom);
    button->setImage(Image::named(image), ControlState::Normal);
    button->setAlpha(1.0);
    button->setSelected(false);
    addSubview(button);
    return button;
}

void GeoStrokeView::setStroke(const StrokeRecord& stroke)
{
    m_stroke = stroke;
    if (stroke[StrokeField::PenFlag] != 1.0f) {
        // m_buttons still holds the button, so choose() can go on setting its state. The slider
        // moves from 330 to 280, which keeps the gap of 30 to the last button of the wide row, now
        // ending at 250.
        button(GeoShapeType::Freestyle).removeFromSuperview();
        m_slider->setTransform(AffineTransform::makeTranslation(-kSliderShift, 0));
    }
}

Button& GeoStrokeView::button(GeoShapeType type) const { return *m_buttons[indexOf(type)]; }

void GeoStrokeView::choose(GeoShapeType type)
{
    const StrokeRecord copy = m_stroke;
    for (int t = 1; t <= 6; ++t) {
        Button& b = button(static_cast<GeoShapeType>(t));
        const bool chosen = static_cast<GeoShapeType>(t) == type;
        b.setSelected(chosen);
        b.setAlpha(chosen ? 1.0 : 0.5);
    }
    if (!m_paintmaster)
        return;
    // The new shape is built at the handles of the old one.
    const Point n1 = m_paintmaster->nibble1();
    const Point n2 = m_paintmaster->nibble2();
    // transformSilent() puts both handles back where the stroke itself has them, so they are read
    // before it and set again after it.
    m_paintmaster->transformSilent(type, copy);
    m_paintmaster->setNibble1(n1);
    m_paintmaster->setNibble2(n2);
    m_paintmaster->generateGeoStroke(copy);
}

void GeoStrokeView::change(Slider* sender)
{
    if (!m_paintmaster || !sender)
        return;
    // The value runs from 0 to 10. The call after it keeps the shape and its handles and builds
    // the points anew.
    m_paintmaster->setGeoSmooth(sender->value());
    m_paintmaster->generateGeoStroke();
}

} // namespace rodozidi
