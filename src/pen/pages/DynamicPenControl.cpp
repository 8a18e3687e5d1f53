/*
 * Binds one picked property of the dynamic pen to an input, a direction and a sensitivity, and
 * keeps the marks around the panel in step. Picking a property stores it in m_controlling and
 * fills the input row from the pen's settings. The row reports changes through the writers set in
 * the constructor; each copies that property's channel, changes one part, stores it back and
 * refreshes numbers and slider bars. setup has to run first, as it builds the widgets and gives
 * the pen its startup settings.
 */
#include "pen/pages/DynamicPenControl.h"

#include "pen/MyControls.h"
#include "pen/PenNumbers.h"
#include "pen/pages/PenPagesMaster.h"
#include "pen/pages/WidgetFactory.h"
#include "platform/Animation.h"
#include "platform/LocalizedStrings.h"
#include "platform/UserDefaults.h"
#include "platform/core/Log.h"

#include <numbers>

namespace rodozidi {

namespace {

constexpr Color kIndicatorBlue { 0.3f, 0.5f, 1.0f, 1.0f };
constexpr Color kNumberBlue { 100 / 255.0f, 162 / 255.0f, 242 / 255.0f, 1.0f };
constexpr double kArrowWidth = 765.0 / 7.0;

// Properties count from 1 and the arrays from 0, so size (1) maps to slot 0 and hue (5) to slot 4.
// Check shownProperty first: property 0 would turn into a huge unsigned index.
std::size_t slotOf(int property)
{
    return static_cast<std::size_t>(property - 1);
}

// Turns away 0, which m_controlling holds until a property is picked, and channel 6, which has
// settings but no place on this panel.
bool shownProperty(int property)
{
    return property >= DynamicPropertySize && property <= DynamicPropertyHue;
}

// The hue and reset buttons' captions sit right under the button.
constexpr WidgetFactory::CaptionOffsets kCloseCaption { -10, 0, 20 };

} // namespace

// Offsets are relative to the arrow's container, one row per property. Normally size (1) gives y
// 38.5 and opacity (4) gives 154. With zoll11 the rows lie 7 percent closer and start higher, so
// size gives 35.805 - 14 = 21.805.
AffineTransform DynamicPenControl::arrowTransform(int property, bool zoll11)
{
    if (zoll11)
        return AffineTransform::makeTranslation(7, 38.5 * 0.93 * property - 14);
    return AffineTransform::makeTranslation(0, 38.5 * property);
}

DynamicPenControl::DynamicPenControl(DynamicPen& pen, const Rect& frame) : View(frame), m_pen(pen)
{
    setBackgroundColor(std::nullopt);
    DynamicInputRow::Behaviour behaviour;
    behaviour.resetAlpha = 0.7;
    behaviour.animateShowing = true;
    DynamicInputRow::Writers writers;
    writers.property = [this] { return m_controlling; };
    writers.input = [this](int property, int input) { writeInput(property, input); };
    writers.incDec = [this](int property, int incDec) { writeIncDec(property, incDec); };
    writers.sensitivity = [this](int property, float v) { writeSensitivity(property, v); };
    m_row = std::make_unique<DynamicInputRow>(behaviour, std::move(writers));
}

DynamicPenControl::~DynamicPenControl()
{
    // The pen holds the manual slider weakly; it may already be gone itself.
    // The indicators live in other views; they go with the panel.
    for (auto& d : m_dots)
        if (d)
            d->removeFromSuperview();
    if (m_dynArrowContainer)
        m_dynArrowContainer->removeFromSuperview();
    if (m_manualContainer)
        m_manualContainer->removeFromSuperview();
}

// Meant to run once, since each call builds and adds new widgets. The flags are read first because
// the builders take them, and the closing calls need both the settings and the widgets in place.
void DynamicPenControl::setup(const std::shared_ptr<View>& mainView, MyControls* controls,
                              const std::shared_ptr<View>& controlsView, PenPagesMaster* master)
{
    const UserDefaults& defaults = UserDefaults::standard();
    m_zoll11 = defaults.boolForKey("zoll11");
    m_mainView = mainView;
    m_controls = controls;
    m_controlsView = controlsView;
    m_master = master;
    m_iPhone = defaults.boolForKey("iPhone");
    const bool force = defaults.boolForKey("force");
    const bool tilt = defaults.boolForKey("tilt");
    m_touch3D = defaults.boolForKey("touch3D");
    m_pressurePen = defaults.boolForKey("pressurePen");
    // shared_from_this needs a shared_ptr that already owns the panel, so this registration cannot
    // move into the constructor.
    m_pen.setManualSlider(std::static_pointer_cast<const DynamicPenControl>(shared_from_this()));

    buildInputRow(m_iPhone, m_touch3D, force, tilt);
    buildPropertyButtons(m_iPhone);

    // The arrow beside the pen sliders (tablets only).
    if (!m_iPhone && mainView) {
        m_dynArrowContainer = View::make(Rect { 712, 184, kArrowWidth, 200 });
        m_dynArrowContainer->userInteractionEnabled = false;
        m_dynArrowContainer->setBackgroundColor(std::nullopt);
        m_dynArrow = View::make<ImageView>(Rect { 0, 0, kArrowWidth, 33 });
        m_dynArrow->setImage(Image::named("DynMarkArrow2.png"));
        m_dynArrow->userInteractionEnabled = false;
        m_dynArrow->setTransform(arrowTransform(1, m_zoll11));
        m_dynArrow->setAlpha(0);
        m_dynArrowContainer->addSubview(m_dynArrow);
        mainView->addSubview(m_dynArrowContainer);
    }

    m_row->setSlider(WidgetFactory::createSliderAt(Rect { 125, m_iPhone ? 300.0 : 365.0, 200, 20 }, this,
                                                     WidgetFactory::SliderRange::Unit));
    m_row->slider()->addTarget(this, &DynamicPenControl::sliderVal, ControlEvent::ValueChanged);
    buildManualSlider(m_iPhone);
    const double headerY[3] = { m_iPhone ? 15.0 : 25.0, m_iPhone ? 110.0 : 155.0, m_iPhone ? 245.0 : 310.0 };
    const char* headerKeys[3] = { "V2influence", "V2control", "V2effect" };
    for (int i = 0; i < 3; ++i)
        addSubview(WidgetFactory::header(localized(headerKeys[i]), Rect { 30, headerY[i], 200, 44 }));

    // Replaces whatever settings the pen held before. Anything that should differ from the startup
    // values, such as the size input for a pressure pen, has to be set after this line.
    m_pen.settings = DynamicPenSettings::startup(false);
    buildIndicators(m_iPhone, m_touch3D);

    if (!m_iPhone) {
        const Rect frame { 200, 410, 50, 50 };
        auto reset = WidgetFactory::createButtonImg(*this, "Undo.png", localized("reset"), frame, kCloseCaption);
        reset->showsTouchWhenHighlighted = true;
        reset->addTarget(this, &DynamicPenControl::resetAll, ControlEvent::TouchUpInside);
        m_resetBut = reset;
    }

    if (m_pressurePen) {
        // A pressure pen starts with size on pressure, shown chosen at once.
        m_pen.settings.sizetype = DynamicInputPressure;
        m_row->makeActive(m_row->inputButton(DynamicInputPressure).get());
    }
    updatePreviewNumbers();
    checkSmallIcons();
    checkSliderVisibility();
}

// Leaves out inputs the device lacks: phones never get tilt and get pressure only with touch3D,
// while tablets need the tilt and force flags. An input left out has no button in the row, so test
// what inputButton returns.
void DynamicPenControl::buildInputRow(bool phone, bool touch3D, bool force, bool tilt)
{
    struct Place {
        int input;
        double x;
    };
    const Place places[] = { { DynamicInputTime, 30 }, { DynamicInputLength, 115 }, { DynamicInputManual, 200 },
                             { DynamicInputTilt, 285 }, { DynamicInputPressure, 370 } };
    const double step = touch3D ? 105 : 160;
    int phoneIndex = 0;
    for (const Place& place : places) {
        Rect frame { place.x, 205, 50, 50 };
        if (phone) {
            if (place.input == DynamicInputTilt || (place.input == DynamicInputPressure && !touch3D))
                continue;
            // phoneIndex grows only for buttons that are really placed, so no gaps appear. With
            // touch3D the x values are 32, 137, 242 and 347; without it they are 32, 192 and 352.
            frame = { 32 + phoneIndex++ * step, 155, 65, 65 };
        } else if ((place.input == DynamicInputTilt && !tilt) || (place.input == DynamicInputPressure && !force)) {
            continue;
        }
        auto button = WidgetFactory::createButtonImg(*this, dynamicInputImage(place.input, false),
            localized(dynamicInputCaptionKey(place.input)), frame, WidgetFactory::Captions::third(phone));
        button->setImage(Image::named(dynamicInputImage(place.input, true)), ControlState::Selected);
        button->addTarget(this, &DynamicPenControl::toggleActive, ControlEvent::TouchUpInside);
        m_row->setInputButton(place.input, button);
    }
    // Without pressure the three remaining plain inputs spread out.
    if (!phone && !force) {
        // Time, length and manual end up at x 60, 200 and 340.
        const std::pair<int, double> shifts[] = { { DynamicInputTime, 30 }, { DynamicInputLength, 85 },
                                                  { DynamicInputManual, 140 } };
        for (const auto& [input, dx] : shifts)
            if (auto b = m_row->inputButton(input))
                moveWithCaption(*b, { dx, 0 });
    }

    // The same heights as the row's slider in setup, which stands between these two buttons;
    // change them together.
    const double y = phone ? 300 : 365;
    const Rect decFrame { 35, y, 60, 20 }, incFrame { 355, y, 60, 20 };
    auto dec = WidgetFactory::createButtonImg(*this, "DynDecrease.png", localized("V2dec"), decFrame,
                                              WidgetFactory::Captions::third(phone));
    auto inc = WidgetFactory::createButtonImg(*this, "DynIncrease.png", localized("V2inc"), incFrame,
                                              WidgetFactory::Captions::third(phone));
    dec->addTarget(this, &DynamicPenControl::toggleIncDec, ControlEvent::TouchUpInside);
    inc->addTarget(this, &DynamicPenControl::toggleIncDec, ControlEvent::TouchUpInside);
    m_row->setDirectionButtons(dec, inc);
    m_row->toggleIncDec(dec.get());
}

// toggleSelector reads the property back from the tag, so each button with that action must carry
// one. Entries are stored by property number, which leaves index 0 empty. Only weak references are
// kept, so read them through propertyButton.
void DynamicPenControl::buildPropertyButtons(bool phone)
{
    struct Prop {
        int property;
        const char* image;
        const char* caption;
        Rect frame;
        Rect phoneFrame;
    };
    const Prop props[] = {
        { DynamicPropertySize, "SBlurXLight.png", "V2size", { 30, 85, 50, 22 }, { 30, 60, 75, 33 } },
        { DynamicPropertySat, "SSat.png", "V2saturation", { 115, 85, 50, 22 }, { 135, 60, 75, 33 } },
        { DynamicPropertyDark, "SDark.png", "V2bright", { 200, 85, 50, 22 }, { 240, 60, 75, 33 } },
        { DynamicPropertyAlpha, "SAlpha.png", "V2alpha", { 285, 85, 50, 22 }, { 345, 60, 75, 33 } },
    };
    for (const Prop& p : props) {
        const Rect frame = phone ? p.phoneFrame : p.frame;
        auto button = WidgetFactory::createButtonImg(*this, p.image, phone ? "" : localized(p.caption), frame,
                                                     WidgetFactory::Captions::third(phone));
        button->tag = p.property;
        button->addTarget(this, &DynamicPenControl::toggleSelector, ControlEvent::TouchUpInside);
        m_propertyButtons[static_cast<std::size_t>(p.property)] = button;
    }
    if (!phone) {
        const Rect frame { 370, 70, 50, 50 };
        auto hue = WidgetFactory::createButtonImg(*this, "HueWheel2.png", localized("V2hue"), frame, kCloseCaption);
        hue->tag = DynamicPropertyHue;
        hue->addTarget(this, &DynamicPenControl::switchToColor, ControlEvent::TouchUpInside);
        m_propertyButtons[DynamicPropertyHue] = hue;
    }
}

// Dots and numbers start invisible and icons without an image; checkSmallIcons shows those that
// are in use. Phones see only four icons: they have no dots, nothing for hue, and labels that join
// no view.
void DynamicPenControl::buildIndicators(bool phone, bool touch3D)
{
    (void)touch3D;
    const Point labelAt[5] = { { 50, 60 }, { 135, 60 }, { 220, 60 }, { 305, 60 }, { 395, 45 } };
    const Point iconAt[5] = { { 70, 65 }, { 155, 65 }, { 240, 65 }, { 325, 65 }, { 413, 62 } };
    const Point phoneIconAt[4] = { { 100, 50 }, { 205, 50 }, { 310, 50 }, { 415, 50 } };
    const Point dotAt[5] = { { 55, 26 }, { 55, 64 }, { 55, 102 }, { 55, 140 }, { 270, 43 } };
    std::shared_ptr<View> sliderGroup = m_master ? m_master->sliderGroup() : nullptr;
    if (!sliderGroup)
        sliderGroup = m_mainView.lock();
    const auto controlsView = m_controlsView.lock();
    for (int i = 0; i < 5; ++i) {
        const bool hue = i == 4;
        if (!phone) {
            auto dot = View::make(Rect { dotAt[i].x, dotAt[i].y, 3, 3 });
            dot->setBackgroundColor(kIndicatorBlue);
            dot->setCornerRadius(1.5);
            dot->userInteractionEnabled = false;
            dot->setAlpha(0);
            // The hue dot goes to the controls view, the others beside the pen sliders. A dot
            // without a holder is still kept in m_dots, so placeIndicators can adopt any of the
            // first four later.
            if (auto holder = hue ? controlsView : sliderGroup)
                holder->addSubview(dot);
            m_dots[static_cast<std::size_t>(i)] = dot;
        }
        // Has to come before the position lookup: phoneIconAt has four entries, and index 4 would
        // read past its end.
        if (phone && hue)
            continue;
        const Point at = phone ? phoneIconAt[i] : iconAt[i];
        auto icon = View::make<ImageView>(Rect { at.x, at.y, 20, 20 });
        icon->userInteractionEnabled = false;
        addSubview(icon);
        m_icons[static_cast<std::size_t>(i)] = icon;

        auto label = View::make<Label>(Rect { labelAt[i].x, labelAt[i].y, 20, 40 });
        label->setText("99");
        label->setTextColor(kNumberBlue);
        label->setFont(Font::named("HelveticaNeue", 10));
        label->setBackgroundColor(std::nullopt);
        label->setAlpha(0);
        if (!phone)
            addSubview(label);
        m_labels[static_cast<std::size_t>(i)] = label;
    }
}

// The slider gets no change action, as the model reads it through manualSliderValue. With neither
// a wrapper nor a main view at hand the container is built all the same and waits for
// placeIndicators to give it a parent.
void DynamicPenControl::buildManualSlider(bool phone)
{
    std::shared_ptr<View> holder = m_master ? m_master->noRotateWrapper() : nullptr;
    if (!holder)
        holder = m_mainView.lock();
    // On the phone the left edge belongs to the colour bar, which would cover
    // the slider: it stands at the right edge there, below the tool menu.
    m_manualContainer = View::make(phone ? Rect { 190, 445, 230, 30 } : Rect { -180, 500, 420, 40 });
    // The frame is given lying down and then turned a quarter about its centre. On tablets the
    // centre is (30, 520), so the 420 by 40 strip spans x 10 to 50 and y 310 to 730, which
    // explains the negative x above.
    m_manualContainer->setTransform(AffineTransform::makeRotation(-std::numbers::pi / 2));
    // The platform has no blur here: a dark glass, or black when asked for
    // less transparency.
    const bool plain = m_master && m_master->reduceTransparency();
    m_manualContainer->setBackgroundColor(plain ? Color::grey(0, 0.8f) : Color::grey(0.12f, 0.85f));
    m_manualContainer->setCornerRadius(8);
    m_manualContainer->setClipsToBounds(true);
    m_manualContainer->setAlpha(0);
    m_manualSlider = WidgetFactory::createSliderAt(phone ? Rect { 5, 5, 220, 20 } : Rect { 10, 10, 400, 20 },
                                                   m_manualContainer.get(), WidgetFactory::SliderRange::Unit);
    if (holder)
        holder->addSubview(m_manualContainer);
}

// Can be repeated: dots already in the group are left alone. The loop stops one short because the
// last dot, for hue, belongs in the controls view. On phones the dots are null and only the manual
// slider moves.
void DynamicPenControl::placeIndicators()
{
    if (!m_master)
        return;
    if (auto group = m_master->sliderGroup())
        for (std::size_t i = 0; i + 1 < m_dots.size(); ++i)
            if (m_dots[i] && m_dots[i]->superview() != group.get())
                group->addSubview(m_dots[i]);
    if (auto wrapper = m_master->noRotateWrapper(); wrapper && m_manualContainer)
        wrapper->addSubview(m_manualContainer);
}

void DynamicPenControl::becameActive()
{
    if (m_master)
        m_master->activateSizeBars();
}

std::shared_ptr<Button> DynamicPenControl::propertyButton(int property) const
{
    if (!shownProperty(property))
        return nullptr;
    return m_propertyButtons[static_cast<std::size_t>(property)].lock();
}

std::shared_ptr<View> DynamicPenControl::dot(int property) const
{
    return shownProperty(property) ? m_dots[slotOf(property)] : nullptr;
}

std::shared_ptr<Label> DynamicPenControl::numberLabel(int property) const
{
    return shownProperty(property) ? m_labels[slotOf(property)] : nullptr;
}

std::shared_ptr<ImageView> DynamicPenControl::inputIcon(int property) const
{
    return shownProperty(property) ? m_icons[slotOf(property)] : nullptr;
}

void DynamicPenControl::toggleSelector(Button* propertyButton)
{
    if (!propertyButton)
        return;
    const int property = propertyButton->tag;
    animate(DynamicInputRow::kAnimation, [this, propertyButton] {
        // The picked button is dimmed along with the rest, so its full alpha must be set after the
        // loop. The explicit this-> is needed because the parameter hides the method of the same
        // name.
        for (int p = DynamicPropertySize; p <= DynamicPropertyHue; ++p)
            if (auto b = this->propertyButton(p))
                setAlphaWithCaption(*b, 0.3);
        setAlphaWithCaption(*propertyButton, 1.0);
    });
    setControlleeInternal(property);
    checkSliderVisibility();
}

// Takes the same path as a tap when the property has a button. Hue without a button skips the
// dimming and goes straight to the switch; any other property without one is ignored.
void DynamicPenControl::setControllee(int property)
{
    if (auto b = propertyButton(property))
        toggleSelector(b.get());
    else if (property == DynamicPropertyHue)
        setControlleeInternal(property); // phones have no hue button
}

void DynamicPenControl::setControlleeInternal(int property)
{
    logDebug("setControlleeInternal");
    // Set before the row is refilled below, because the row's property writer returns
    // m_controlling.
    m_controlling = property;
    if (auto main = m_mainView.lock(); main && m_dynArrowContainer)
        main->bringSubviewToFront(m_dynArrowContainer);
    placeArrow(property, true, false);
    if (shownProperty(property))
        showProperty(property);
}

// Changes what the row displays, not which property is controlled: the switchTo methods call this
// and leave m_controlling as it is.
void DynamicPenControl::showProperty(int property)
{
    const DynamicChannel ch = channel(property);
    setType(ch.type, ch.incDec, ch.control);
}

void DynamicPenControl::setType(int input, int incDec, float sensitivity)
{
    m_row->showSettings({ input, incDec, sensitivity });
}

// A missing master counts as neither portrait nor showing presets, but missing controls count as
// not slid in, so without them the arrow stays hidden.
bool DynamicPenControl::arrowVisible(int property) const
{
    const bool portrait = m_master && m_master->isPortrait();
    const bool presets = m_master && m_master->presetViewShowing();
    const bool slidIn = m_controls && m_controls->on;
    return property != DynamicPropertyHue && !portrait && !presets && slidIn && active;
}

// Does nothing on phones, where no arrow is built. With revert the arrow still moves to its place
// but turns invisible, whatever arrowVisible says.
void DynamicPenControl::placeArrow(int property, bool animated, bool revert)
{
    if (!m_dynArrow)
        return;
    const AffineTransform place = arrowTransform(property, m_zoll11);
    const double alpha = !revert && arrowVisible(property) ? 1.0 : 0.0;
    auto changes = [this, place, alpha] {
        m_dynArrow->setTransform(place);
        m_dynArrow->setAlpha(alpha);
    };
    if (animated)
        animate(DynamicInputRow::kAnimation, changes);
    else
        performWithoutAnimation(changes);
}

// Nothing in this class watches the orientation, the presets view, the controls or the active
// flag, so call one of the refresh methods after any of them changes.
void DynamicPenControl::refreshArrow()
{
    logDebug("REFRESH ARROW ");
    placeArrow(m_controlling, true, false);
}

void DynamicPenControl::refreshArrowSilent()
{
    logDebug("REFRESH ARROW SILENT");
    placeArrow(m_controlling, false, false);
}

void DynamicPenControl::refreshArrowSilentRevert()
{
    logDebug("REFRESH ARROW SILENT REVERT");
    placeArrow(m_controlling, false, true);
}

void DynamicPenControl::switchToColor()
{
    if (m_master)
        m_master->switchToColor();
}

// Keeps the channel's direction and sensitivity. Of the three write methods only this one can make
// the manual slider, dots or icons appear or go, so it alone runs both checks.
void DynamicPenControl::writeInput(int property, int input)
{
    if (!shownProperty(property))
        return;
    DynamicChannel ch = channel(property);
    ch.type = input;
    // channel returned a copy, so the change takes effect only through setChannel.
    m_pen.settings.setChannel(property, ch);
    checkSliderVisibility();
    checkSmallIcons();
    updateSliderBars();
}

void DynamicPenControl::writeIncDec(int property, int incDec)
{
    if (!shownProperty(property))
        return;
    DynamicChannel ch = channel(property);
    ch.incDec = incDec;
    m_pen.settings.setChannel(property, ch);
    updateSliderBars();
}

void DynamicPenControl::writeSensitivity(int property, float sensitivity)
{
    if (!shownProperty(property))
        return;
    DynamicChannel ch = channel(property);
    ch.control = sensitivity;
    m_pen.settings.setChannel(property, ch);
    updateSliderBars();
}

// Writes the pen at once but refreshes this row only while hue is the controlled property. Marks
// and the manual slider are not updated here; the colour tab calls checkSliderVisibility and
// checkSmallIcons itself afterwards.
void DynamicPenControl::setHueTypeFromColorMenu(int input)
{
    m_pen.settings.huetype = input;
    if (m_controlling == DynamicPropertyHue)
        switchToHue();
}

void DynamicPenControl::setHueIncDecFromColorMenu(int incDec)
{
    m_pen.settings.hueIncDec = incDec;
    if (m_controlling == DynamicPropertyHue)
        switchToHue();
}

void DynamicPenControl::setHueSensitivityFromColorMenu(float sensitivity)
{
    m_pen.settings.huecontrol = sensitivity;
    if (m_controlling == DynamicPropertyHue)
        if (auto s = m_row->slider())
            s->setValue(sensitivity);
}

void DynamicPenControl::setHueStrengthFromColorMenu(float strength)
{
    m_pen.settings.huestrength = strength;
}

// The nib has no button or mark on this panel, but a manual nib input counts in
// checkSliderVisibility. Call that afterwards if the manual slider should follow the change.
void DynamicPenControl::setNibTypeFromBrushMenu(int input)
{
    m_pen.settings.nibtype = input;
}

void DynamicPenControl::setNibIncDecFromBrushMenu(int incDec)
{
    m_pen.settings.nibIncDec = incDec;
}

void DynamicPenControl::setNibSensitivityFromBrushMenu(float sensitivity)
{
    m_pen.settings.nibcontrol = sensitivity;
}

// Inputs from DynamicInputTime to DynamicInputManual count as on; other values clear the icon and
// hide the dot and number. The test relies on the enum's order, so mind it when adding an input.
// The null tests cover phones, which lack the dots and the hue marks.
void DynamicPenControl::checkSmallIcons()
{
    if (m_master)
        m_master->adjustDynButtons();
    for (int property = DynamicPropertySize; property <= DynamicPropertyHue; ++property) {
        const int input = channel(property).type;
        const bool on = input >= DynamicInputTime && input <= DynamicInputManual;
        const std::size_t i = slotOf(property);
        if (m_dots[i])
            m_dots[i]->setAlpha(on ? 1 : 0);
        if (m_labels[i])
            m_labels[i]->setAlpha(on ? 1 : 0);
        if (m_icons[i])
            m_icons[i]->setImage(on ? Image::named(dynamicInputImage(input, true)) : Image {});
    }
}

// One manual slider serves all six channels, nib included, so it goes away only when the last of
// them leaves the manual input. Switching size to time keeps it up while opacity is still manual.
void DynamicPenControl::checkSliderVisibility()
{
    const DynamicPenSettings& s = m_pen.settings;
    const bool manual = s.alphatype == DynamicInputManual || s.sattype == DynamicInputManual
        || s.darktype == DynamicInputManual || s.huetype == DynamicInputManual || s.nibtype == DynamicInputManual
        || s.sizetype == DynamicInputManual;
    if (manual)
        showManual();
    else
        hideManual();
}

// Raised within its parent before fading in, so that views added since do not cover it.
void DynamicPenControl::showManual()
{
    if (m_manualContainer && m_manualContainer->superview())
        m_manualContainer->superview()->bringSubviewToFront(m_manualContainer);
    if (m_manualContainer)
        animate(DynamicInputRow::kAnimation, [this] { m_manualContainer->setAlpha(1); });
}

void DynamicPenControl::hideManual()
{
    if (m_manualContainer)
        animate(DynamicInputRow::kAnimation, [this] { m_manualContainer->setAlpha(0); });
}

void DynamicPenControl::updateSliderBars()
{
    updatePreviewNumbers();
    if (!m_master)
        return;
    for (int property : { DynamicPropertySize, DynamicPropertyDark, DynamicPropertySat, DynamicPropertyAlpha })
        m_master->adjustSliderBarHighlight(property);
}

// Reads each sensitivity afresh from the pen, so it also picks up changes made on the colour tab,
// which calls it while drawing.
void DynamicPenControl::updatePreviewNumbers()
{
    for (int property = DynamicPropertySize; property <= DynamicPropertyHue; ++property)
        if (auto& label = m_labels[slotOf(property)])
            label->setText(formatNumber(channel(property).control));
}

// The pen is reset first because the checks and slider bars further down read its settings.
void DynamicPenControl::resetAll()
{
    logDebug("RESET THE DYNAMIC PEN");
    m_pen.resetPen();
    m_row->resetActive();
    // The row shows the reset values too, not what it showed before.
    m_row->showDirection(-1);
    // This 0.5 and the -1 above are literals, not read back from the pen, so keep them equal to
    // the values resetPen leaves.
    if (auto s = m_row->slider())
        s->setValue(0.5f);
    checkSmallIcons();
    checkSliderVisibility();
    updateSliderBars();
}

// Answers the middle value, 0.5, until setup has built the slider.
float DynamicPenControl::manualSliderValue() const
{
    return m_manualSlider ? m_manualSlider->value() : 0.5f;
}

} // namespace rodozidi
