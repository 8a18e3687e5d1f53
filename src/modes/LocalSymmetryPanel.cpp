/*
 * Builds and tears down the control strip for local symmetry and carries its settings to the
 * engine. Opening copies the engine's settings into m_settings, builds the controls from them and
 * switches the mode on; after that each control changes one field, pushes the whole struct and,
 * where the drawing depends on it, asks for a new layout. The main button's selected flag is the
 * record of whether the mode is on. Closing drops the view, so handlers reach the panel's controls
 * through weak pointers and must expect them to be gone.
 */
#include "modes/LocalSymmetryPanel.h"

#include "modes/ModeControls.h"
#include "modes/ModeHost.h"
#include "modes/ModeWidgets.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Slider.h"
#include "platform/UserDefaults.h"

#include <cmath>
#include <cstdio>

namespace rodozidi {

namespace W = ModeWidgets;

namespace {

// Alphas for a selected and an unselected control; the radius and magnet pictures use kImageOn
// when selected.
constexpr double kOn = 1.0;
constexpr double kOff = 0.3;
constexpr double kImageOn = 0.7;
// A button whose page is not built yet.
constexpr double kUnbuilt = 0.2;
// The phone's panel ends before the column of the book's buttons (x 278).
constexpr double kPhonePanelWidth = 274;

std::shared_ptr<Label> makeLabel(const Rect& frame, double fontSize, View& parent)
{
    auto label = std::make_shared<Label>(frame);
    label->setFont(Font::systemFont(fontSize));
    label->setTextColor(Color::white());
    parent.addSubview(label);
    return label;
}

std::shared_ptr<Slider> makeSlider(const Rect& frame, float maximum, View& parent)
{
    auto slider = std::make_shared<Slider>(frame);
    // Orders start at 1, so neither slider can bring the repetition count down to 0.
    slider->setMinimumValue(1);
    slider->setMaximumValue(maximum);
    parent.addSubview(slider);
    return slider;
}

// As createButton:At:Image:To: makes a button, then moved to its frame.
std::shared_ptr<Button> pictureAt(const char* image, const Rect& frame, View& parent)
{
    auto button = W::pictureButton(image, frame, &parent);
    button->setFrame(frame);
    return button;
}

// Sets the selected flag and the alpha together so they cannot disagree. A control that was not
// built, or went with its panel, is skipped.
void show(const std::weak_ptr<Button>& weak, bool selected, double on, double off)
{
    if (auto button = weak.lock()) {
        button->setSelected(selected);
        button->setAlpha(selected ? on : off);
    }
}

} // namespace

int LocalSymmetryPanel::repetitionCount(int order, int innerOrder, bool mirrors, int transformations)
{
    // Order 6, inner order 2, mirrors on and 4 transformations give 6 * 2 * 2 * 4 = 96. The
    // sliders' maxima, 32 and 12, give up to 768 per transformation with mirrors.
    return order * innerOrder * (mirrors ? 2 : 1) * transformations;
}

std::string LocalSymmetryPanel::repetitionText(int count)
{
    // Room enough for the longer text with any int.
    char text[64];
    std::snprintf(text, sizeof text, count > kSlowRepetitions ? "%i repetitions (may be slow)" : "%i repetitions",
                  count);
    return text;
}

LocalSymmetryPanel::LocalSymmetryPanel(ModeControls& controls, ModeEngine& engine, ModeHost& host)
    : m_controls(controls)
    , m_engine(engine)
    , m_host(host)
{
}

LocalSymmetryPanel::~LocalSymmetryPanel() = default;

bool LocalSymmetryPanel::isOn() const { return m_button && m_button->isSelected(); }

std::shared_ptr<Button> LocalSymmetryPanel::makeLocalSymmetryButton(View* parent, const Rect& frame)
{
    m_button = W::imageButton("Local.png", frame, parent);
    m_button->setImage(Image::named("LocalB.png"), ControlState::Selected);
    // The phone's button has its own look and its own action, which does not test for a solid or
    // the egg.
    if (m_host.isPhone()) {
        m_button->setAlpha(0.5);
        m_button->setBorderColor(Color::white());
        m_button->setBorderWidth(2);
        m_button->setCornerRadius(5);
        m_button->showsTouchWhenHighlighted = true;
        m_button->addAction([this](Control&) { activateLocalSymiP(); }, ControlEvent::TouchUpInside);
    } else {
        m_button->addAction([this](Control&) { activateLocalSym(); }, ControlEvent::TouchUpInside);
    }
    return m_button;
}

Rect LocalSymmetryPanel::panelFrame() const
{
    if (m_host.isPhone())
        // Left of the book's buttons at the right edge.
        return { 0, 0, kPhonePanelWidth, 60.0 + (m_host.iPhoneX() ? 30 : 0) };
    // Special access widens the strip from 530 to 690, which makes room for the inner-order slider
    // that starts at x 560.
    const double e = m_host.specialAccess() ? 160 : 0;
    if (m_host.noHomeButton()) {
        // With zoll11 set the strip sits at y 658 instead of 688.
        const double s = UserDefaults::standard().boolForKey("zoll11") ? 30 : 0;
        return { 20, 688 - s, 530 + e, 60 };
    }
    return { 0, 708, 530 + e, 60 };
}

// ---------------------------------------------------------------- on and off

void LocalSymmetryPanel::activateLocalSym()
{
    if (m_engine.blocked() || !m_button)
        return;
    // A solid or the egg keeps the mode from starting, not from ending.
    if (!m_button->isSelected() && (m_controls.sphereActive() || m_controls.reallyEgg()))
        return;
    toggle(!m_button->isSelected());
}

void LocalSymmetryPanel::activateLocalSymiP()
{
    if (m_engine.blocked() || !m_button)
        return;
    toggle(!m_button->isSelected());
}

void LocalSymmetryPanel::toggle(bool on)
{
    // The flag must be set before building: updateInfoForLocalSym, called during the build,
    // returns early unless isOn is true.
    m_button->setSelected(on);
    if (on)
        buildPanel();
    else
        closePanel();
}

void LocalSymmetryPanel::turnOffLocalSym()
{
    // While the engine is blocked the cross does nothing and the panel stays open.
    if (m_engine.blocked())
        return;
    closePanel();
}

// Closes even while the engine is blocked, which turnOffLocalSym refuses to do.
void LocalSymmetryPanel::closeCold() { closePanel(); }

void LocalSymmetryPanel::closePanel()
{
    if (m_view) {
        // Unregistered while m_view still holds the view, since the host is given its raw pointer.
        m_host.unregisterPLView(m_view.get());
        m_view->removeFromSuperview();
        m_view.reset();
    }
    // Runs with or without a view, so closing a panel that is already closed still leaves mode and
    // button off.
    m_engine.setLocalSymMode(false);
    if (m_button)
        m_button->setSelected(false);
    // A blocked engine is composed again by whoever blocked it.
    if (!m_engine.blocked())
        m_engine.relayout();
}

void LocalSymmetryPanel::buildPanel()
{
    const bool onPhone = m_host.isPhone();
    // Shifts the phone's controls down by the same 30 points that panelFrame adds to the height.
    const double t = onPhone && m_host.iPhoneX() ? 30 : 0;
    m_view = View::make(panelFrame());
    if (!onPhone) {
        if (m_host.noHomeButton())
            m_view->setCornerRadius(10);
        const double e = m_host.specialAccess() ? 160 : 0;
        // Half of the extra width goes into each coordinate: without a home button, e = 160 gives
        // { 320, -315 } instead of { 240, -235 }.
        const Point portrait { (m_host.noHomeButton() ? 240 : 230) + e / 2, -235 - e / 2 };
        // The host puts a registered view in its place for the screen's
        // orientation at once, with the same turn as later turns give it.
        m_host.registerPLView(m_view, { 0, 0 }, portrait);
    }
    m_view->setBackgroundColor(Color::grey(0.05f, 0.9f));
    W::addTo(m_view, m_host.paintView());

    // Must come before the controls are built, since the sliders take their start values from this
    // copy and every later push sends all of it back.
    m_settings = m_engine.localSymmetry();
    buildSliders(*m_view, t);
    buildButtons(*m_view, t);
    m_engine.relayout();
}

void LocalSymmetryPanel::buildSliders(View& panel, double t)
{
    const bool onPhone = m_host.isPhone();
    auto slider = makeSlider(onPhone ? Rect { 166, 20 + t, 60, 20 } : Rect { 290, 20, 130, 20 }, 32, panel);
    m_slider = slider;
    // The mode is on before buildButtons runs, because the steps there already ask the engine for
    // layouts.
    m_engine.setLocalSymMode(true);
    auto sub = makeSlider({ 560, 20, 80, 20 }, 12, panel);
    m_subSlider = sub;
    m_label = makeLabel(onPhone ? Rect { 138, 20 + t, 26, 20 } : Rect { 260, 20, 50, 20 }, onPhone ? 16 : 24, panel);
    m_subLabel = makeLabel({ 535, 20, 50, 20 }, 16, panel);
    if (!onPhone) {
        auto warning = makeLabel({ 295, 37, 250, 20 }, 10, panel);
        warning->setTextColor(Color { 1.0f, 0.6f, 0.6f, 0.6f });
        m_warning = warning;
    }
    slider->addAction([this](Control&) { localN(); }, ControlEvent::TouchDragInside | ControlEvent::TouchDragOutside);
    slider->addAction([this](Control&) { localNSubmit(); }, ControlEvent::TouchUpInside | ControlEvent::TouchUpOutside);
    sub->addAction([this](Control&) { localSubN(); }, ControlEvent::TouchDragInside | ControlEvent::TouchDragOutside);
    sub->addAction([this](Control&) { localSubNSubmit(); }, ControlEvent::TouchUpInside | ControlEvent::TouchUpOutside);
    slider->setValue(static_cast<float>(m_settings.n));
    sub->setValue(static_cast<float>(m_settings.subN));
    auto rad = pictureAt("LocalRad.png", { 645, 5, 50, 50 }, panel);
    rad->setBorderWidth(0);
    m_rad = rad;
    rad->addAction([this](Control&) { localRad(); }, ControlEvent::TouchUpInside);
    // Radius changing starts off at each opening, whatever the engine had kept; button and setting
    // are cleared together.
    show(m_rad, false, kImageOn, kOff);
    m_settings.changeRad = false;
    // The special-access controls lie beyond the phone's panel, which has none.
    if (!m_host.specialAccess() || onPhone) {
        // Built first and then taken out, so the lines above need no cases of their own. The label
        // is held only weakly here and goes with its parent.
        sub->removeFromSuperview();
        rad->removeFromSuperview();
        if (auto label = m_subLabel.lock())
            label->removeFromSuperview();
    }
}

void LocalSymmetryPanel::buildButtons(View& panel, double t)
{
    const bool onPhone = m_host.isPhone();
    auto mir = pictureAt("RosBut2.png", onPhone ? Rect { 52, 10 + t, 40, 40 } : Rect { 130, 10, 40, 40 }, panel);
    auto rot = pictureAt("RosBut1.png", onPhone ? Rect { 95, 10 + t, 40, 40 } : Rect { 190, 10, 40, 40 }, panel);
    m_mir = mir;
    m_rot = rot;
    mir->addAction([this](Control&) { localMir(); }, ControlEvent::TouchUpInside);
    rot->addAction([this](Control&) { localRot(); }, ControlEvent::TouchUpInside);

    auto edit = std::make_shared<Button>(onPhone ? Rect { 0, 10 + t, 50, 40 } : Rect { 60, 10, 60, 40 },
                                         ButtonType::Custom);
    edit->setTitle("Edit", ControlState::Normal);
    edit->setTitleColor(Color::white(), ControlState::Normal);
    panel.addSubview(edit);
    edit->addAction([this](Control&) { localEdit(); }, ControlEvent::TouchUpInside);
    m_edit = edit;

    auto close = W::imageButton("CrossY.png", onPhone ? Rect { 230, 10 + t, 40, 40 } : Rect { 490, -5, 40, 40 }, &panel);
    close->setAlpha(0.7);
    close->addAction([this](Control&) { turnOffLocalSym(); }, ControlEvent::TouchUpInside);
    if (!onPhone) {
        auto help = W::imageButton("Explain.png", { 10, 10, 40, 40 }, &panel);
        help->setAlpha(0.7);
        help->addAction([this](Control&) { m_host.explainLocal(); }, ControlEvent::TouchUpInside);
        // Until the explanation page exists the button shows dimmed and takes no taps.
        if (!m_host.explanationsBuilt()) {
            help->setEnabled(false);
            help->setAlpha(kUnbuilt);
        }
        auto magnet = W::imageButton("Magnet.png", { 440, 10, 40, 40 }, &panel);
        magnet->addAction([this](Control&) { localMagnet(); }, ControlEvent::TouchUpInside);
        m_magnet = magnet;
    }

    // The engine's figure: order, inner order and mirrors as it kept them.
    sliderMoved(localSymSlider().get(), localSymLab().get(), &LocalSymmetrySettings::n);
    // Rounds the start value, fills the label and pushes, just as a drag does. If the slider is
    // gone, sliderMoved returns at once and subN keeps the engine's value.
    sliderMoved(localSymSubSlider().get(), m_subLabel.lock().get(), &LocalSymmetrySettings::subN);
    // The first counts were made before either button was selected, so they left the mirrors out.
    // Going through the handlers selects one button and counts again.
    if (m_settings.mir)
        localMir();
    else
        localRot();
    // Edit, faint and snap start on at each opening, replacing what the engine had kept.
    show(m_edit, true, kOn, kOff);
    m_settings.edit = true;
    m_settings.faint = true;
    // The phone has no magnet button, so this does nothing there, but snap is still switched on
    // below.
    show(m_magnet, true, kImageOn, kOff);
    m_settings.snap = true;
    // The pushes above went out before these three flags were set, so one more is needed.
    pushSettings();
}

// ---------------------------------------------------------------- the figure

void LocalSymmetryPanel::pushSettings() { m_engine.setLocalSymmetry(m_settings); }

void LocalSymmetryPanel::sliderMoved(Slider* slider, Label* label, int LocalSymmetrySettings::*field)
{
    if (!slider)
        return;
    // The slider runs continuously while orders are whole: 5.6 becomes 6, and the knob is put back
    // on 6 so that it matches the label.
    const int value = static_cast<int>(std::lround(slider->value()));
    slider->setValue(static_cast<float>(value));
    if (label)
        label->setText(std::to_string(value));
    // The member pointer lets both sliders share this path: n for the order, subN for the inner
    // order.
    m_settings.*field = value;
    // Pushed before the relayout, so that the engine lays out with the new order.
    pushSettings();
    updateInfoForLocalSym();
    m_engine.relayout();
}

void LocalSymmetryPanel::localN() { sliderMoved(localSymSlider().get(), localSymLab().get(), &LocalSymmetrySettings::n); }

void LocalSymmetryPanel::localSubN()
{
    sliderMoved(localSymSubSlider().get(), m_subLabel.lock().get(), &LocalSymmetrySettings::subN);
}

void LocalSymmetryPanel::localMir() { chooseMirrors(true); }
void LocalSymmetryPanel::localRot() { chooseMirrors(false); }

void LocalSymmetryPanel::chooseMirrors(bool mirrors)
{
    // The two buttons act as a pair with exactly one selected. They change before the count below,
    // which reads the mirror button and not m_settings.mir.
    show(m_rot, !mirrors, kOn, kOff);
    show(m_mir, mirrors, kOn, kOff);
    m_settings.mir = mirrors;
    pushSettings();
    updateInfoForLocalSym();
    m_engine.relayout();
}

bool LocalSymmetryPanel::flip(const std::weak_ptr<Button>& weak, double on, double off)
{
    // Returns the state after the flip. A missing button gives false, so a caller that stores the
    // result stores off.
    auto button = weak.lock();
    if (!button)
        return false;
    show(weak, !button->isSelected(), on, off);
    return button->isSelected();
}

void LocalSymmetryPanel::localEdit()
{
    m_settings.edit = flip(m_edit, kOn, kOff);
    pushSettings();
    m_engine.relayout();
}

void LocalSymmetryPanel::localFaint()
{
    // No shown control carries the faint flag; it is the engine's alone.
    m_settings.faint = m_faint.lock() ? flip(m_faint, kOn, kOff) : !m_settings.faint;
    pushSettings();
    m_engine.relayout();
}

void LocalSymmetryPanel::localMagnet()
{
    // Only pushed, with no relayout, as in localRad.
    m_settings.snap = flip(m_magnet, kImageOn, kOff);
    pushSettings();
}

void LocalSymmetryPanel::localRad()
{
    m_settings.changeRad = flip(m_rad, kImageOn, kOff);
    pushSettings();
}

void LocalSymmetryPanel::updateInfoForLocalSym()
{
    // Slider and mirror handlers come through here; with the mode off there is no count to show.
    if (!isOn())
        return;
    const auto mir = m_mir.lock();
    const int count = repetitionCount(m_settings.n, m_settings.subN, mir && mir->isSelected(),
                                      m_engine.transformationCount());
    // The phone's panel has no such label, so the count is not shown there.
    if (auto warning = m_warning.lock())
        warning->setText(repetitionText(count));
}

} // namespace rodozidi
