/*
 * Draws a colour wheel on which palette slots and colour class dots can be dragged, and holds the
 * input row and two sliders for the pen's dynamic hue. The palette lives in the attached
 * MyControls and the hue settings in dynamicPen; this view changes them and asks for a repaint.
 * Drawing records where the dots landed, in m_colsrPos and m_innerPos, and the touch methods test
 * against those places. A drag becomes a hue, and respace then adjusts the wheel's slots around
 * the moved one.
 */
#include "pen/pages/MyColorControl.h"

#include "pen/HueShift.h"
#include "pen/MyControls.h"
#include "pen/PenNumbers.h"
#include "pen/pages/DynamicPenControl.h"
#include "pen/pages/PenPainting.h"
#include "pen/pages/WidgetFactory.h"
#include "platform/LocalizedStrings.h"
#include "platform/Touch.h"
#include "platform/UserDefaults.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rodozidi {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr Color kTextBlue { 0.3f, 0.5f, 1.0f, 1.0f };

// Left squared to spare the root; the touch code compares it with 400, a radius of 20 points.
double squaredDistance(Point a, Point b)
{
    const Point d = a - b;
    return d.x * d.x + d.y * d.y;
}

} // namespace

// m_geometry's initialiser reads m_iPhone, and members are initialised in declaration order, so
// m_iPhone has to stay declared before it.
MyColorControl::MyColorControl(const Rect& frame)
    : View(frame)
    , m_iPhone(UserDefaults::standard().boolForKey("iPhone"))
    , m_geometry(m_iPhone ? &WheelGeometry::phone() : &WheelGeometry::tablet())
{
    setBackgroundColor(std::nullopt);
    setClipsToBounds(true);
    opaque = false;
    DynamicInputRow::Writers writers;
    // This row drives hue alone, so the writers ignore the property they are passed. They look at
    // dynamicPen when called, so the pen may be attached after construction.
    writers.property = [] { return int(DynamicPropertyHue); };
    writers.input = [this](int, int input) {
        if (dynamicPen) {
            // The type is stored first because both checks read it from the pen's settings.
            dynamicPen->setHueTypeFromColorMenu(input);
            dynamicPen->checkSliderVisibility();
            dynamicPen->checkSmallIcons();
        }
        setNeedsDisplay();
    };
    writers.incDec = [this](int, int incDec) {
        if (dynamicPen)
            dynamicPen->setHueIncDecFromColorMenu(incDec);
        setNeedsDisplay();
    };
    m_row = std::make_unique<DynamicInputRow>(DynamicInputRow::Behaviour {}, std::move(writers));
}

// The lifetime token is tested before m_controls is touched, as the controls may be gone by now.
// Their pointer is cleared only if it still names this view, so a view that registered later keeps
// its place.
MyColorControl::~MyColorControl()
{
    if (m_controls && !m_controlsLifetime.expired() && m_controls->colorController == this)
        m_controls->colorController = nullptr;
}

void MyColorControl::setColorMaster(MyControls* controls)
{
    m_controls = controls;
    if (m_controls) {
        m_controls->colorController = this;
        m_controlsLifetime = m_controls->lifetime();
    }
}

// Two of the colours have no place on the wheel. With maxCol() at 2 or below, or without controls,
// the result is 0, and adjustCols relies on that zero as its null test.
int MyColorControl::wheelSlots() const
{
    if (!m_controls)
        return 0;
    return std::clamp(m_controls->maxCol() - 2, 0, kWheelSlots);
}

int MyColorControl::classCount() const
{
    return m_controls ? std::clamp(m_controls->numberSymColors, 0, ColorShiftTable::kClasses) : 0;
}

bool MyColorControl::selectedOnWheel() const
{
    return m_controls && m_controls->selectedCol() >= 0 && m_controls->selectedCol() < wheelSlots();
}

void MyColorControl::setActive(bool active)
{
    m_active = active;
    // Group and pen changes while hidden were not drawn.
    if (active)
        setNeedsDisplay();
}

// The spread buttons start invisible, and drawClassDots raises them when there is more than one
// class. On phones they join no view and only weak references are kept, so test them after
// locking.
void MyColorControl::initialize()
{
    const Rect resetFrame = m_iPhone ? Rect { 20, 240, 55, 55 } : Rect { 390, 265, 50, 50 };
    auto reset = WidgetFactory::imageButtonFrom("Undo.png");
    reset->setFrame(resetFrame);
    reset->showsTouchWhenHighlighted = true;
    reset->addTarget(this, &MyColorControl::resetColor, ControlEvent::TouchUpInside);
    reset->setAlpha(0.6);
    addSubview(reset);
    m_reset = reset;

    auto spread1 = WidgetFactory::imageButtonFrom("SmallSpread.png");
    spread1->setFrame({ 175, 150, 50, 50 });
    spread1->addTarget(this, &MyColorControl::setSpread1, ControlEvent::TouchUpInside);
    auto spread2 = WidgetFactory::imageButtonFrom("BigSpread.png");
    spread2->setFrame({ 225, 150, 50, 50 });
    spread2->addTarget(this, &MyColorControl::setSpread2, ControlEvent::TouchUpInside);
    for (const auto& b : { spread1, spread2 }) {
        b->showsTouchWhenHighlighted = true;
        b->setAlpha(0);
        if (!m_iPhone)
            addSubview(b);
    }
    m_spread1 = spread1;
    m_spread2 = spread2;
    buildRow();
}

// Phones never show tilt and show pressure only with touch3D. On tablets the tilt flag alone
// decides over both tilt and pressure, unlike the pen tab, where pressure follows the force flag.
void MyColorControl::buildRow()
{
    const UserDefaults& defaults = UserDefaults::standard();
    const bool touch3D = defaults.boolForKey("touch3D");
    const bool tilt = defaults.boolForKey("tilt");
    struct Place {
        int input;
        Rect tablet, phone;
        double phoneDown, tabletRight; // moves when buttons are missing
    };
    const Place places[] = {
        { DynamicInputTime, { 30, 340, 50, 50 }, { 370, 20, 55, 55 }, 10, 30 },
        { DynamicInputLength, { 115, 340, 50, 50 }, { 370, 105, 55, 55 }, 20, 85 },
        { DynamicInputManual, { 200, 340, 50, 50 }, { 370, 190, 55, 55 }, 30, 140 },
        { DynamicInputTilt, { 285, 340, 50, 50 }, { 0, 0, 0, 0 }, 0, 0 },
        { DynamicInputPressure, { 370, 340, 50, 50 }, { 370, 275, 55, 55 }, 0, 0 },
    };
    for (const Place& p : places) {
        if (m_iPhone && (p.input == DynamicInputTilt || (p.input == DynamicInputPressure && !touch3D)))
            continue;
        if (!m_iPhone && !tilt && (p.input == DynamicInputTilt || p.input == DynamicInputPressure))
            continue;
        Rect frame = m_iPhone ? p.phone : p.tablet;
        // Three buttons share the column instead of four, so their y values become 30, 125 and
        // 220. The tablet shift below likewise gives x 60, 200 and 340.
        if (m_iPhone && !touch3D)
            frame.origin.y += p.phoneDown;
        if (!m_iPhone && !tilt)
            frame.origin.x += p.tabletRight;
        auto button = WidgetFactory::createButtonImg(*this, dynamicInputImage(p.input, false),
                                                     localized(dynamicInputCaptionKey(p.input)), frame, WidgetFactory::Captions::second(m_iPhone));
        button->setImage(Image::named(dynamicInputImage(p.input, true)), ControlState::Selected);
        button->addTarget(this, &MyColorControl::toggleActive, ControlEvent::TouchUpInside);
        m_row->setInputButton(p.input, button);
    }

    auto sensitivity = WidgetFactory::createSliderAt(m_iPhone ? Rect { 80, 325, 190, 20 } : Rect { 125, 432, 200, 20 }, this,
                                                       WidgetFactory::SliderRange::Unit);
    // The phone's speed slider sits under its sensitivity one, with room
    // between them for the sensitivity's number and caption.
    auto speed = WidgetFactory::createSliderAt(m_iPhone ? Rect { 80, 359, 190, 20 } : Rect { 125, 466, 200, 20 }, this,
                                               WidgetFactory::SliderRange::Unit);
    for (const auto& s : { sensitivity, speed })
        s->addTarget(this, &MyColorControl::sliderVal, ControlEvent::ValueChanged);
    m_sensitivity = sensitivity;
    m_speed = speed;
    // The row knows only the sensitivity slider; the speed slider is filled by setPenControls and
    // read by sliderVal.
    m_row->setSlider(sensitivity);

    auto dec = WidgetFactory::imageButtonFrom("DynDecrease.png");
    auto inc = WidgetFactory::imageButtonFrom("DynIncrease.png");
    dec->setFrame(m_iPhone ? Rect { 20, 320, 50, 30 } : Rect { 35, 450, 60, 20 });
    inc->setFrame(m_iPhone ? Rect { 280, 320, 50, 30 } : Rect { 355, 450, 60, 20 });
    for (const auto& b : { dec, inc }) {
        b->addTarget(this, &MyColorControl::toggleIncDec, ControlEvent::TouchUpInside);
        b->setAlpha(0.7);
        addSubview(b);
    }
    m_row->setDirectionButtons(dec, inc);
    m_row->toggleIncDec(dec.get());
}

// Carries the pen's hue settings into the widgets, the reverse of sliderVal. Call it after the pen
// or its settings changed elsewhere. Without a pen the widgets keep what they show.
void MyColorControl::setPenControls()
{
    if (dynamicPen) {
        const DynamicPenSettings& s = dynamicPen->settings();
        m_row->showSettings({ s.huetype, s.hueIncDec, s.huecontrol });
        if (auto speed = m_speed.lock())
            speed->setValue(s.huestrength);
    }
    setNeedsDisplay();
}

void MyColorControl::toggleActive(Button* input)
{
    m_row->toggleActive(input);
}

void MyColorControl::toggleIncDec(Button* direction)
{
    m_row->toggleIncDec(direction);
}

// Writes both values whichever slider moved. It goes to the pen directly, as the constructor gives
// the row no sensitivity writer.
void MyColorControl::sliderVal(Slider*)
{
    if (dynamicPen) {
        if (auto s = m_sensitivity.lock())
            dynamicPen->setHueSensitivityFromColorMenu(s->value());
        if (auto s = m_speed.lock())
            dynamicPen->setHueStrengthFromColorMenu(s->value());
    }
    setNeedsDisplay();
}

// With no pen, or with a selected colour off the wheel, both fields get HueRange's defaults.
// drawRect calls this before drawRanges reads them.
void MyColorControl::setLRValues()
{
    HueRange range;
    if (dynamicPen && selectedOnWheel()) {
        const DynamicPenSettings& s = dynamicPen->settings();
        range = hueRangeArcs(s.huetype, s.hueIncDec, s.huecontrol);
    }
    left = range.left;
    right = range.right;
}

void MyColorControl::redrawPanelPart()
{
    if (m_controls && m_controls->panel) {
        if (m_iPhone)
            m_controls->panel->setNeedsDisplay();
        else
            m_controls->panel->setNeedsDisplayInRect(kPanelRect);
    }
}

// The loop rewrites only the wheel's slots, with full alpha, and leaves colours past the wheel
// alone. The controls are initialised afterwards, when the reset colours are already in place.
void MyColorControl::resetColor()
{
    if (!m_controls)
        return;
    for (int i = 0; i < wheelSlots(); ++i) {
        const PaletteEntry& e = wheelResetColours()[static_cast<std::size_t>(i)];
        m_controls->setColAt(i, { e.red, e.green, e.blue, 1 });
    }
    m_controls->initialize();
    if (m_controls->panel)
        m_controls->panel->setNeedsDisplay();
    setNeedsDisplay();
}

void MyColorControl::setSpread1()
{
    if (!m_controls)
        return;
    m_controls->setSpread(0.15);
    if (m_controls->panel)
        m_controls->panel->setNeedsDisplay();
    setNeedsDisplay();
}

void MyColorControl::setSpread2()
{
    if (!m_controls)
        return;
    m_controls->setSpread(1.0);
    if (m_controls->panel)
        m_controls->panel->setNeedsDisplay();
    setNeedsDisplay();
}

double MyColorControl::slotHue(int slot) const
{
    return toHSBA(m_controls->getColAt(slot)).h;
}

void MyColorControl::adjustCols()
{
    if (m_touchedSlot >= 0 && m_touchedSlot < wheelSlots())
        respace(slotHue(m_touchedSlot));
}

// Expects the touched slot to hold its new hue already, with from as the hue it had before. All
// hues are read, adjusted together and then written back, so no slot is worked out from a
// half-updated palette.
void MyColorControl::respace(double from)
{
    const int n = wheelSlots();
    if (!m_controls || m_touchedSlot < 0 || m_touchedSlot >= n)
        return;
    std::vector<double> hues(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        hues[static_cast<std::size_t>(i)] = slotHue(i);
    hues = adjustColsAlong(std::move(hues), m_touchedSlot, from);
    m_colsrPos.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double h = hues[static_cast<std::size_t>(i)];
        // Saturation and brightness are written as 1, so a paler or darker colour in a wheel slot
        // becomes a pure one here.
        m_controls->setColAt(i, fromHSBA({ h, 1, 1, 1 }));
        // Kept current here because the next touchesMoved may come before a redraw and measures
        // from these places.
        m_colsrPos[static_cast<std::size_t>(i)] = m_geometry->at(h * kTwoPi, m_geometry->slotRadius);
    }
}

// Needs controls and a valid slot. It also makes that slot the touched one, since respace takes
// m_touchedSlot as its anchor.
void MyColorControl::rehue(int slot, double hue)
{
    m_touchedSlot = slot;
    // Read before the colour is replaced, or respace would get the new hue as the old one.
    const double from = slotHue(slot);
    m_controls->setColAt(slot, fromHSBA({ wrapHue(hue), 1, 1, 1 }));
    respace(from);
}

Color MyColorControl::shown(const RGBA& colour) const
{
    return MyControls::displayMix(colour, m_controls->sat, m_controls->dark).toColor();
}

// The order matters: setLRValues prepares the arcs, the spread buttons are hidden before
// drawClassDots may bring them back, and drawSlots supplies the angle from which drawRanges
// starts.
void MyColorControl::drawRect(QPainter& painter, const Rect&)
{
    if (!m_controls)
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    setLRValues();
    for (const auto& b : { m_spread1.lock(), m_spread2.lock() })
        if (b)
            b->setAlpha(0);
    drawHueRing(painter);
    const SelectedSlot selected = drawSlots(painter);
    drawRanges(painter, selected.angle);
    drawClassDots(painter);
    m_degreesLabel = degreesText(selectedOnWheel() ? selected.degrees : 0);
    drawPlainText(painter, { 30, 30, 90, 60 }, m_degreesLabel, Font::systemFont(20), kTextBlue);
}

void MyColorControl::drawHueRing(QPainter& painter) const
{
    const WheelGeometry& g = *m_geometry;
    painter.setPen(Qt::NoPen);
    for (int a = 0; a < 360; a += 3) {
        const Point c = g.at(a * kTwoPi / 360, g.ringRadius);
        painter.setBrush(toQColor(shown(fromHSBA({ a / 360.0, 1, 0.5, 1 }))));
        painter.drawEllipse(QPointF(c.x, c.y), g.ringDot / 2, g.ringDot / 2);
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(roundPen(Color::grey(0.2f), 4));
    for (double r : { g.ringRadius - g.ringDot / 2, g.ringRadius + g.ringDot / 2 })
        painter.drawEllipse(QPointF(g.cx, g.cy), r, r);
}

// Also records the slots' places for the touch code. A selection off the wheel matches no i, so
// the result keeps its defaults.
MyColorControl::SelectedSlot MyColorControl::drawSlots(QPainter& painter)
{
    const WheelGeometry& g = *m_geometry;
    const int slots = wheelSlots();
    const int selected = m_controls->selectedCol();
    m_colsrPos.resize(static_cast<std::size_t>(slots));
    SelectedSlot chosen;
    for (int i = 0; i < slots; ++i) {
        const double h = slotHue(i);
        const Point c = g.at(h * kTwoPi, g.slotRadius);
        m_colsrPos[static_cast<std::size_t>(i)] = c;
        outlinedDot(painter, c, g.slotDot, shown(m_controls->getColAt(i)), i == selected ? 0.7f : 0.1f, 4, 3);
        // The cast cuts off the fraction: hue 0.999 gives 359.64 and is shown as 359.
        if (i == selected)
            chosen = { h * kTwoPi, static_cast<int>(h * 360) };
    }
    return chosen;
}

void MyColorControl::drawRanges(QPainter& painter, double selectedAngle) const
{
    // How far the dynamic hue can move the colour, along the slots.
    const WheelGeometry& g = *m_geometry;
    const double arcRadius = g.slotRadius + g.slotDot / 2;
    // Traces the arc in short lines of 0.01 radians. The sign of length picks the direction, and a
    // rest below one step is dropped: 0.505 gives 50 steps.
    auto arc = [&](double length) {
        QPainterPath path;
        const double step = length > 0 ? 0.01 : -0.01;
        const int steps = static_cast<int>(std::fabs(length) / 0.01);
        Point p = g.at(selectedAngle, arcRadius);
        path.moveTo(p.x, p.y);
        for (int k = 1; k <= steps; ++k) {
            p = g.at(selectedAngle + k * step, arcRadius);
            path.lineTo(p.x, p.y);
        }
        painter.setBrush(Qt::NoBrush);
        painter.setPen(roundPen(kTextBlue, 1));
        painter.drawPath(path);
    };
    if (left != 0)
        arc(left);
    // The numbers and names show while the dynamic hue is on, also for a
    // selected colour off the wheel, which has no arcs.
    const DynamicPenSettings* hue = dynamicPen ? &dynamicPen->settings() : nullptr;
    // Worked out again instead of using left and right, because setLRValues leaves those at their
    // defaults for a colour off the wheel.
    const HueRange range = hue ? hueRangeArcs(hue->huetype, hue->hueIncDec, hue->huecontrol) : HueRange {};
    if (hue && (range.left != 0 || range.right != 0)) {
        const DynamicPenSettings& s = *hue;
        const Font font = Font::systemFont(12);
        // Under each slider: its number at the start, its name at the end.
        struct Row {
            double y, numberX, captionX;
        };
        const Row extent = m_iPhone ? Row { 338, 85, 235 } : Row { 445, 130, 290 };
        const Row speed = m_iPhone ? Row { 370, 85, 235 } : Row { 477, 130, 290 };
        drawPlainText(painter, { extent.numberX, extent.y, 30, 60 }, percentText(s.huecontrol), font, kTextBlue);
        drawPlainText(painter, { speed.numberX, speed.y, 30, 60 }, percentText(s.huestrength), font, kTextBlue);
        drawPlainText(painter, { extent.captionX, extent.y, 90, 60 }, localized("Extent"), font, kTextBlue);
        drawPlainText(painter, { speed.captionX, speed.y, 90, 60 }, localized("Speed"), font, kTextBlue);
        // setHueSensitivityFromColorMenu does not touch the number labels on the pen tab, so they
        // are brought up to date here.
        dynamicPen->updatePreviewNumbers();
    }
    if (right != 0)
        arc(-right);
}

void MyColorControl::drawClassDots(QPainter& painter)
{
    // One dot per colour class inside the wheel, in the colour it draws with.
    const WheelGeometry& g = *m_geometry;
    const int n = classCount();
    // Cleared before the early return, so dots from an earlier drawing cannot be hit once there is
    // only one class.
    m_innerPos.clear();
    if (n <= 1)
        return;
    for (const auto& b : { m_spread1.lock(), m_spread2.lock() })
        if (b)
            b->setAlpha(0.8);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(roundPen(Color::grey(0.6f), 4));
    painter.drawEllipse(QPointF(g.cx, g.cy), g.innerRadius, g.innerRadius);
    const RGBA selectedColour = m_controls->getColAt(m_controls->selectedCol());
    for (int u = 0; u < n; ++u) {
        // Class u is shifted by u/n times its own factor: with 4 classes, class 1 moves by 0.25 at
        // factor 1 and by 0.0375 at factor 0.15. The cast to double prevents an integer division
        // that would give 0.
        const RGBA c = shiftRGBColor(selectedColour, double(u) / n * m_controls->getCurrentShiftAt(u));
        const double angle = toHSBA(c).h * kTwoPi;
        const Point centre = g.at(angle, g.classRadius);
        m_innerPos.push_back(centre);
        const Point inner = g.at(angle, g.innerRadius);
        painter.setPen(roundPen(Color::grey(0.6f), 4));
        painter.drawLine(QPointF(centre.x, centre.y), QPointF(inner.x, inner.y));
        const bool light = u == m_touchedCopy || (u == 0 && m_touchedCopy == -1);
        outlinedDot(painter, centre, g.classDot, shown(c), light ? 0.7f : 0.1f, 4, 3);
    }
}

// Tests the places recorded earlier. The loops do not stop at a hit, so where dots overlap the
// highest index wins, and one touch can pick a slot and a class dot together.
void MyColorControl::touchesBegan(const TouchSet& touches, const Event&)
{
    if (!m_controls || touches.empty())
        return;
    const Point p = touches.front()->locationInView(this);
    m_touchedSlot = m_touchedCopy = -1;
    for (int i = 0; i < static_cast<int>(m_colsrPos.size()); ++i) {
        if (squaredDistance(p, m_colsrPos[static_cast<std::size_t>(i)]) < 400) {
            m_touchedSlot = i;
            m_controls->setSelectedCol(i);
            setNeedsDisplay();
            redrawPanelPart();
        }
    }
    // The class count may have changed since the last drawing, so the smaller number bounds the
    // index.
    const int n = std::min(classCount(), static_cast<int>(m_innerPos.size()));
    for (int j = 0; j < n; ++j) {
        if (squaredDistance(p, m_innerPos[static_cast<std::size_t>(j)]) < 400) {
            m_touchedCopy = j;
            m_controls->shiftindex = j;
            setNeedsDisplay();
            redrawPanelPart();
        }
    }
}

void MyColorControl::touchesMoved(const TouchSet& touches, const Event&)
{
    if (!m_controls || touches.empty())
        return;
    const Point p = touches.front()->locationInView(this);
    const double t = m_geometry->hueAt(p);
    if (m_touchedSlot != -1) {
        rehue(m_touchedSlot, t);
        setNeedsDisplay();
        redrawPanelPart();
    }
    // A class dot measures from the selected slot's place on the wheel; a
    // slot past the wheel (white, black, the custom colour) has none.
    const int selected = m_controls->selectedCol();
    if (m_touchedCopy == -1 || !selectedOnWheel() || selected >= static_cast<int>(m_colsrPos.size()))
        return;
    // Class 0 has no shift of its own, as drawClassDots multiplies its factor by 0, so dragging it
    // moves the selected slot instead. For the others the drag is measured from that slot's hue,
    // a.
    if (m_touchedCopy > 0) {
        const double a = m_geometry->hueAt(m_colsrPos[static_cast<std::size_t>(selected)]);
        m_controls->setCurrentShiftAt(m_touchedCopy, classFactorForDrag(t, a, classCount(), m_touchedCopy));
    } else {
        rehue(selected, t);
    }
    setNeedsDisplay();
    redrawPanelPart();
}

// m_touchedCopy stays set, so the last touched class dot remains lit until the next touch. The
// whole panel is repainted because drags on tablets refresh only kPanelRect.
void MyColorControl::touchesEnded(const TouchSet&, const Event&)
{
    m_touchedSlot = -1;
    if (m_controls && m_controls->panel)
        m_controls->panel->setNeedsDisplay();
}

// A cancelled drag is not undone: the palette keeps the last colours set while moving.
void MyColorControl::touchesCancelled(const TouchSet& touches, const Event& event)
{
    touchesEnded(touches, event);
}

} // namespace rodozidi
