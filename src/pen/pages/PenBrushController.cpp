/*
 * Shows the pen's nib choice and nib angle and passes changes to the page master, its paint view
 * and the dynamic pen. A tap on a brush button changes its look, gives the master the button's tag
 * as the brush type and then refreshes the preview from the master's nib. A touch on the dial sets
 * the angle here first, then writes it to the paint view; update() goes the other way and reads
 * the paint view's state into the controls. Taps and slider moves in the dynamics row reach the
 * dynamic pen through callbacks set in the constructor. setup() builds the controls and should run
 * after dynamicPen is set, or the slider's starting value is not written to it.
 */
#include "pen/pages/PenBrushController.h"

#include "pen/NibDial.h"
#include "pen/pages/DynamicPenControl.h"
#include "pen/pages/PenPagesMaster.h"
#include "pen/pages/PenPainting.h"
#include "pen/pages/WidgetFactory.h"
#include "platform/Touch.h"
#include "platform/UserDefaults.h"

#include <QPainter>

#include <cmath>
#include <numbers>

namespace rodozidi {

namespace {

constexpr double kHalfPi = std::numbers::pi / 2;
constexpr Color kBrushTextBlue { 0.3f, 0.5f, 1.0f, 1.0f };
// Indexed by nib number minus one, in the same order as the buttons.
constexpr const char* kNibImages[PenBrushController::kBrushes] = {
    "Brush9_2.png", "Brush10.png", "Brush11.png", "Brush13.png",
    "Brush14.png", "Brush15.png", "Brush16.png", "Brush17.png",
};

} // namespace

const Color PenBrushController::kSelectedBorder { 0.3f, 0.8f, 1.0f, 1.0f };

PenBrushController::PenBrushController(const Rect& frame) : View(frame)
{
    setBackgroundColor(std::nullopt);
    opaque = false;
    DynamicInputRow::Behaviour behaviour;
    behaviour.sensitivityScale = kNibScale;
    DynamicInputRow::Writers writers;
    // This row edits one property, so the callbacks below ignore their first argument. They read
    // dynamicPen when called, which lets it be set after construction.
    writers.property = [] { return int(DynamicPropertyNib); };
    writers.input = [this](int, int input) {
        if (dynamicPen) {
            dynamicPen->setNibTypeFromBrushMenu(input);
            dynamicPen->checkSliderVisibility();
        }
        setNeedsDisplay();
    };
    writers.incDec = [this](int, int incDec) {
        if (dynamicPen)
            dynamicPen->setNibIncDecFromBrushMenu(incDec);
        setNeedsDisplay();
    };
    writers.sensitivity = [this](int, float v) {
        if (dynamicPen)
            dynamicPen->setNibSensitivityFromBrushMenu(v);
        setNeedsDisplay();
    };
    m_row = std::make_unique<DynamicInputRow>(behaviour, std::move(writers));
}

std::string PenBrushController::nibImage(int nib)
{
    // A nib outside 1..8 gets the first picture; nib 3 gives index 2, "Brush11.png".
    return nib >= 1 && nib <= kBrushes ? kNibImages[nib - 1] : kNibImages[0];
}

std::shared_ptr<Button> PenBrushController::brushButton(int position) const
{
    return position >= 0 && position < kBrushes ? m_brushGroup[static_cast<std::size_t>(position)].lock() : nullptr;
}

std::shared_ptr<Button> PenBrushController::imageButtonFrom(const std::string& image, const Rect& frame)
{
    auto button = Button::create(ButtonType::Custom);
    button->setFrame(frame);
    button->opaque = true;
    auto picture = View::make<ImageView>(Rect { 5, 5, frame.width() - 10, frame.height() - 10 });
    picture->setImage(Image::named(image));
    // The 45-point button leaves a 35-point picture, which turned by 45 degrees is about 49.5
    // across. Clipping, set below, cuts off the corners that stick out.
    picture->setTransform(AffineTransform::makeRotation(std::numbers::pi / 4));
    // The picture covers most of the button, so it must let touches through to it.
    picture->userInteractionEnabled = false;
    button->addSubview(picture);
    button->setBorderWidth(2);
    button->setBorderColor(Color::grey(0.5f));
    button->setCornerRadius(7);
    button->setClipsToBounds(true);
    button->setAlpha(0.8);
    button->showsTouchWhenHighlighted = true;
    addSubview(button);
    return button;
}

void PenBrushController::setup(const std::shared_ptr<View>&, PenPagesMaster* pageMaster)
{
    master = pageMaster;
    for (int k = 0; k < kBrushes; ++k) {
        // The buttons are 52 apart: the last starts at 20 + 52 * 7 = 384 and ends at 429, inside
        // the 450-wide frame.
        auto button = imageButtonFrom(kNibImages[k], { 20 + 52.0 * k, 40, 45, 45 });
        // Tags are the brush types sent to the master: 3 for nib 1 up to 10 for nib 8. They start
        // at 3 because update() takes lower types to mean that no nib brush is chosen.
        button->tag = k + 3;
        button->addTarget(this, &PenBrushController::toggleBrush, ControlEvent::TouchUpInside);
        m_brushGroup[static_cast<std::size_t>(k)] = button;
    }
    m_brushPreview = View::make<ImageView>(Rect { NibDial::kCenterX - 30, NibDial::kCenterY - 30, 60, 60 });
    m_brushPreview->setImage(Image::named(kNibImages[0]));
    m_brushPreview->userInteractionEnabled = false;
    addSubview(m_brushPreview);
    // Comes after the preview is made, so that the picture is turned along with the knob.
    setDialAngle(NibDial::kStartAngle);
    createPenButtons();
}

bool PenBrushController::blocked() const
{
    PenPaintView* pv = master ? master->penPaintView() : nullptr;
    // With no master or no paint view, nothing blocks the buttons.
    return pv && pv->fullBlock();
}

void PenBrushController::lookAll(Color border, double alpha)
{
    for (const auto& weak : m_brushGroup)
        if (auto b = weak.lock()) {
            b->setBorderColor(border);
            b->setAlpha(alpha);
        }
}

void PenBrushController::toggleBrush(Button* brush)
{
    if (!brush || blocked())
        return;
    // A second tap on the selected brush clears the selection and sends type 0. The preview keeps
    // its last picture, because this path returns before setPreview().
    if (brush == selbrush().get()) {
        lookAll(Color::grey(0.5f), 0.8);
        m_selbrush.reset();
        if (master)
            master->setBrushType(0);
        return;
    }
    toggleBrushLight(brush);
    if (master)
        master->setBrushType(brush->tag);
    // The preview asks the master for its nib, so this must follow setBrushType().
    setPreview();
}

void PenBrushController::toggleBrushLight(Button* brush)
{
    // Changes only the look and the remembered selection and tells the master nothing, which is
    // why update() can use it to show a state without writing it back.
    if (!brush || blocked())
        return;
    // All buttons are dimmed first, so only the one lit next stands out.
    lookAll(Color::grey(0.3f), 0.5);
    brush->setBorderColor(kSelectedBorder);
    brush->setAlpha(1.0);
    m_selbrush = std::static_pointer_cast<Button>(brush->shared_from_this());
}

void PenBrushController::setPreview()
{
    const int nib = master ? master->nibType() : 1;
    if (m_brushPreview)
        m_brushPreview->setImage(Image::named(nibImage(nib)));
}

void PenBrushController::update()
{
    PenPaintView* pv = master ? master->penPaintView() : nullptr;
    const int nib = master ? master->nibType() : 1;
    const int brush = pv ? pv->brushType() : 0;
    // Without a paint view the dial keeps its present angle.
    setDialAngle(pv ? pv->kalialpha() : ang);
    for (const auto& weak : m_brushGroup)
        if (auto b = weak.lock())
            b->setSelected(false);
    // Cleared first, so that no selection is left when the brush type is below 3.
    m_selbrush.reset();
    if (brush >= 3) {
        // Nib numbers start at 1 and positions at 0; a nib outside 1..8 finds no button and
        // nothing is lit.
        if (auto b = brushButton(nib - 1))
            toggleBrushLight(b.get());
    } else {
        lookAll(Color::grey(0.3f), 0.5);
    }
}

void PenBrushController::setDialAngle(float angle)
{
    ang = angle;
    // The picture is unturned at an angle of pi/2. The null check allows calls before setup() has
    // made the preview.
    if (m_brushPreview)
        m_brushPreview->setTransform(AffineTransform::makeRotation(ang - kHalfPi));
    setNeedsDisplay();
}

void PenBrushController::drawRect(QPainter& painter, const Rect&)
{
    const double ox = NibDial::kCenterX, oy = NibDial::kCenterY, r = NibDial::kRadius;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(roundPen(Color::grey(0.7f), 2));
    painter.drawEllipse(QPointF(ox, oy), r, r);
    // y grows downwards, so angle 0 puts the knob at the right, pi/2 at the bottom, and larger
    // angles run clockwise.
    const QPointF knob(ox + r * std::cos(ang), oy + r * std::sin(ang));
    painter.setBrush(Qt::black);
    painter.setPen(roundPen(kSelectedBorder, 1.5));
    painter.drawEllipse(knob, 7, 7);
    // Stored while drawing, so angleText() gives the text as last drawn.
    m_angleText = NibDial::angleText(ang);
    drawPlainText(painter, { 17, 240, 60, 30 }, m_angleText, Font::systemFont(10), kBrushTextBlue);
}

void PenBrushController::touchesBegan(const TouchSet& touches, const Event&)
{
    if (touches.empty())
        return;
    const Point p = touches.front()->locationInView(this);
    const float dx = static_cast<float>(p.x) - NibDial::kCenterX, dy = static_cast<float>(p.y) - NibDial::kCenterY;
    // Decided once per touch: if the dial is not grabbed here, later moves are ignored.
    inDrag = NibDial::grabs(dx, dy);
    if (!inDrag)
        return;
    setDialAngle(NibDial::beginAngle(dx, dy));
    // Written after setDialAngle(), so the paint view gets the angle the dial now shows.
    if (PenPaintView* pv = master ? master->penPaintView() : nullptr)
        pv->setKalialpha(ang);
}

void PenBrushController::touchesMoved(const TouchSet& touches, const Event&)
{
    if (!inDrag || touches.empty())
        return;
    const Point p = touches.front()->locationInView(this);
    const float dx = static_cast<float>(p.x) - NibDial::kCenterX, dy = static_cast<float>(p.y) - NibDial::kCenterY;
    setDialAngle(NibDial::dragAngle(dx, dy));
    if (PenPaintView* pv = master ? master->penPaintView() : nullptr)
        pv->setKalialpha(ang);
}

void PenBrushController::createPenButtons()
{
    const UserDefaults& defaults = UserDefaults::standard();
    const bool phone = defaults.boolForKey("iPhone");
    const bool tilt = defaults.boolForKey("tilt");
    const bool touch3D = defaults.boolForKey("touch3D");
    struct Place {
        int input;
        Rect tablet, phone;
        double phoneRight, tabletRight; // moves when buttons are missing
    };
    // The tilt entry has an empty phone frame because the loop skips it on a phone.
    const Place places[] = {
        { DynamicInputTime, { 160, 140, 45, 45 }, { 170, 190, 55, 55 }, 10, 20 },
        { DynamicInputLength, { 215, 140, 45, 45 }, { 240, 190, 55, 55 }, 20, 50 },
        { DynamicInputManual, { 270, 140, 45, 45 }, { 310, 190, 55, 55 }, 30, 80 },
        { DynamicInputPressure, { 325, 140, 45, 45 }, { 380, 190, 55, 55 }, 0, 0 },
        { DynamicInputTilt, { 380, 140, 45, 45 }, { 0, 0, 0, 0 }, 0, 0 },
    };
    for (const Place& p : places) {
        // A phone never gets the tilt button, and gets pressure only with touch3D. A tablet gets
        // both or neither, depending on tilt.
        if (phone && (p.input == DynamicInputTilt || (p.input == DynamicInputPressure && !touch3D)))
            continue;
        if (!phone && !tilt && (p.input == DynamicInputTilt || p.input == DynamicInputPressure))
            continue;
        const Rect frame = phone ? p.phone : p.tablet;
        auto button = WidgetFactory::createButtonImg(*this, dynamicInputImage(p.input, false), "", frame,
                                                     WidgetFactory::Captions::first);
        button->setImage(Image::named(dynamicInputImage(p.input, true)), ControlState::Selected);
        button->addTarget(this, &PenBrushController::toggleActive, ControlEvent::TouchUpInside);
        // Spreads the three remaining buttons over the freed space. On a tablet without tilt, x
        // goes from 160, 215, 270 to 180, 265, 350; on a phone without touch3D, from 170, 240, 310
        // to 180, 260, 340.
        const double shift = phone ? (touch3D ? 0 : p.phoneRight) : (tilt ? 0 : p.tabletRight);
        if (shift != 0)
            button->setTransform(AffineTransform::makeTranslation(shift, 0));
        m_row->setInputButton(p.input, button);
    }

    auto slider = WidgetFactory::createSliderAt(phone ? Rect { 130, 315, 190, 20 } : Rect { 225, 220, 130, 20 }, this,
                                                WidgetFactory::SliderRange::Unit);
    slider->addTarget(this, &PenBrushController::sliderVal, ControlEvent::ValueChanged);
    m_row->setSlider(slider);
    // The set-up writes what the slider will write: five times its value.
    if (dynamicPen)
        dynamicPen->setNibSensitivityFromBrushMenu(slider->value() * kNibScale);

    auto dec = WidgetFactory::imageButtonFrom("RotL.png");
    auto inc = WidgetFactory::imageButtonFrom("RotR.png");
    dec->setFrame(phone ? Rect { 70, 310, 50, 30 } : Rect { 160, 205, 40, 40 });
    inc->setFrame(phone ? Rect { 330, 310, 50, 30 } : Rect { 380, 205, 40, 40 });
    for (const auto& b : { dec, inc }) {
        b->setAlpha(0.7);
        b->addTarget(this, &PenBrushController::toggleIncDec, ControlEvent::TouchUpInside);
        addSubview(b);
    }
    m_row->setDirectionButtons(dec, inc);
    // Starts on the left-turn button by the same call a tap makes, once the row has been given
    // both buttons.
    m_row->toggleIncDec(dec.get());
}

void PenBrushController::sliderVal(Slider* slider)
{
    m_row->sliderVal(slider);
}

} // namespace rodozidi
