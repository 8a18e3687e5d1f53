// Group selection and filters, colour variants, design mode, local symmetry's
// close and a loaded drawing's controls. The rosette panel and the disc are in
// ModeControlsRosette.cpp and ModeControlsHyperbolic.cpp.
#include "modes/ModeControls.h"

#include "modes/GeometryButtons.h"
#include "modes/LocalSymmetryPanel.h"
#include "modes/ModeEngine.h"
#include "modes/PenToolCommands.h"
#include "modes/SphereMode.h"
#include "modes/ModeHost.h"
#include "modes/ModeWidgets.h"
#include "paint/render/MainThreadRelay.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Slider.h"
#include "platform/UserDefaults.h"
#include "platform/core/Log.h"
#include "pen/MyControls.h"

#include <algorithm>
#include <functional>
#include <string_view>

namespace rodozidi {

namespace W = ModeWidgets;

namespace {

// A variant that does not exist shows no picture at all, and a button
// that shows nothing takes no taps either.
void showVariant(Button& button, const char* name)
{
    // The names are compared by text, not by pointer. The tap flag is written on both paths, so a
    // button that was blank takes taps again once it gets a real picture; its enabled state is
    // left to the caller.
    const bool blank = std::string_view(name) == kBlankVariantImage;
    button.setImage(blank ? Image() : Image::named(name), ControlState::Normal);
    button.userInteractionEnabled = !blank;
}

} // namespace

// The helper objects receive *this before the button arrays and mode flags are initialised, since
// those members are declared later. Their constructors may keep the reference but must not call
// back through it.
ModeControls::ModeControls(ModeEngine& engine, ModeHost& host)
    : m_engine(engine)
    , m_host(host)
    , m_alive(std::make_shared<ModeControls*>(this))
    , m_sphere(std::make_unique<SphereMode>(*this, engine, host))
    , m_local(std::make_unique<LocalSymmetryPanel>(*this, engine, host))
    , m_geometry(std::make_unique<GeometryButtons>(*this, engine, host))
    , m_penTools(std::make_unique<PenToolCommands>(engine, host))
{
}

// Commands still queued for the main thread find the token gone and do nothing. It is reset by
// hand because m_alive is declared before the widgets and would otherwise be destroyed after them.
ModeControls::~ModeControls() { m_alive.reset(); }

bool ModeControls::blocked() const { return m_engine.blocked(); }
bool ModeControls::phone() const { return m_host.isPhone(); }

int ModeControls::penGroup() const
{
    // The pen's group wins; the engine's stands in while there is no pen state.
    const MyControls* pen = m_host.penState();
    return pen ? pen->selectedGroup : m_engine.group();
}

// The button's selected state is itself the flag for the disc, so this is false until the button
// is made.
bool ModeControls::hyperbolicOn() const { return m_hyperbolicButton && m_hyperbolicButton->isSelected(); }

void ModeControls::onMain(std::function<void(ModeControls&)> command)
{
    // On the main thread the command has finished when onMain returns; from another thread it runs
    // later, so a caller there cannot count on its effect yet.
    if (isMainThread())
        return command(*this);
    // Only a weak reference travels with the command, so the queue does not hold the token alive
    // past the destructor.
    std::weak_ptr<ModeControls*> alive = m_alive;
    onMainThread([alive, command = std::move(command)] {
        if (auto self = alive.lock())
            command(**self);
    });
}

// ---------------------------------------------------------------- building

void ModeControls::buildGroupButtons()
{
    View* parent = m_host.groupButtonView();
    // Tablet: three rows (the nine groups without 3-, 4- or 6-fold centres,
    // then the square and the hexagonal groups); phone: rows of six.
    const double w = phone() ? 44 : 58, h = phone() ? 34 : 40, gap = phone() ? 4 : 6;
    // Turns a position into a column and row. Position 10 gives column 1, row 1 on a tablet, so
    // its frame starts at x 6 + 64 = 70, y 6 + 46 = 52; on a phone it gives column 4, row 1, at x
    // 196, y 42.
    auto place = [&](int p) {
        if (phone())
            return Point { double(p % 6), double(p / 6) };
        return p < 9 ? Point { double(p), 0 } : p < 12 ? Point { double(p - 9), 1 } : Point { double(p - 12), 2 };
    };
    for (int p = 0; p < kGroupButtonCount; ++p) {
        const Point at = place(p);
        const Rect frame { gap + at.x * (w + gap), gap + at.y * (h + gap), w, h };
        m_groupButtons[size_t(p)] = W::groupButton(groupButtonTitle(p), frame, parent, phone() ? 12 : 15);
        // The captured p is a position in the rows, not a group number; switchToGroupAt does the
        // translation.
        m_groupButtons[size_t(p)]->addAction([this, p](Control&) { switchToGroupAt(p); }, ControlEvent::TouchUpInside);
    }
    // On the phone the switch sits below the rows, clear of the rosette panel that replaces them.
    const Rect switchFrame = phone() ? Rect { 258, 150, h, h } : Rect { gap + 6 * (w + gap), gap + 2 * (h + gap), h, h };
    // The tablet frame works out to x 390, y 98, 40 by 40: third row, column 6, past that row's
    // last button in column 4.
    m_rosetteSwitch = W::imageButton("RosetteSwitch.png", switchFrame, parent);
    m_rosetteSwitch->setImage(Image::named("RosetteSwitchB.png"), ControlState::Selected);
    m_rosetteSwitch->addAction([this](Control&) { switchRosette(); }, ControlEvent::TouchUpInside);
}

void ModeControls::buildToolButtons(View* parent, const std::array<Rect, 4>& variantFrames, const Rect& hyperbolicFrame)
{
    // Variant 0 starts out selected, so selectedVariant answers 0 rather than -1 from the
    // beginning. Variants 1 to 3 get their pictures only from adjustColorVariations below, which
    // is why it follows the loop.
    for (int v = 0; v < 4; ++v) {
        auto& button = m_variantButtons[size_t(v)];
        button = W::imageButton(v == 0 ? kPlainVariantImage : "", variantFrames[size_t(v)], parent);
        button->setAlpha(v == 0 ? W::kChosenAlpha : W::kOtherAlpha);
        button->setSelected(v == 0);
        button->addAction([this, v](Control&) { var(v); }, ControlEvent::TouchUpInside);
    }
    m_hyperbolicButton = W::imageButton("Hyp.png", hyperbolicFrame, parent);
    m_hyperbolicButton->setImage(Image::named("HypBl.png"), ControlState::Selected);
    m_hyperbolicButton->addAction([this](Control&) { hyperbolic(); }, ControlEvent::TouchUpInside);
    adjustColorVariations(m_engine.group());
    enableHyperbolic();
}

void ModeControls::start()
{
    // selGroupNr calls this too, but returns early while the engine is blocked; calling it here
    // brings the buttons' look up to date in either case.
    hideButtons();
    // 11 serves both as the group number and as the button position here, without going through
    // kGroupAtPosition.
    selGroupNr(11, m_groupButtons[11].get(), true);
}

void ModeControls::adjustModePanels()
{
    const bool on = rosetteOn();
    if (m_rosetteButtons)
        m_rosetteButtons->setAlpha(on ? 1.0 : 0.0);
    if (!phone())
        if (View* groups = m_host.groupButtonView())
            groups->setHidden(on);
}

std::shared_ptr<Button> ModeControls::groupButton(int position) const
{
    // An out-of-range position gives null, so showDocumentSymmetry can pass on positionOfGroup's
    // answer unchecked and test only the button.
    return position >= 0 && position < kGroupButtonCount ? m_groupButtons[size_t(position)] : nullptr;
}

std::shared_ptr<Button> ModeControls::variantButton(int variant) const
{
    return variant >= 0 && variant < 4 ? m_variantButtons[size_t(variant)] : nullptr;
}

// ---------------------------------------------------------------- group selection

void ModeControls::switchToGroupAt(int position)
{
    if (position < 0 || position >= kGroupButtonCount)
        return;
    selGroupNr(kGroupAtPosition[size_t(position)], m_groupButtons[size_t(position)].get(), false);
}

void ModeControls::selGroupNr(int group, Button* sender, bool silent)
{
    if (blocked())
        return;
    if (MyControls* pen = m_host.penState())
        pen->selectedGroup = group;
    // This clears the old selection and sets every look while nothing is selected, so the sender
    // has to be selected and brought to full alpha afterwards. With a null sender no button ends
    // up selected.
    hideButtons();
    if (sender) {
        sender->setSelected(true);
        if (!rosetteOn())
            sender->setAlpha(1.0);
    }
    m_host.penStateNeedsDisplay();
    // The engine takes the group before the variants are adjusted, because in disc mode that
    // adjustment makes the engine lay out again and build its thumbnail.
    m_engine.setGroup(group);
    adjustColorVariations(group);
    if (!silent)
        m_engine.redrawIfNotDesignMode();
}

void ModeControls::selGroupNr(int group)
{
    onMain([group](ModeControls& self) { self.reapplyGroup(group); });
}

void ModeControls::reapplyGroup(int group)
{
    // The block is tested when the command runs on the main thread, not when it was posted, so a
    // block that began in between still refuses it.
    if (blocked())
        return;
    if (MyControls* pen = m_host.penState())
        pen->selectedGroup = group;
    m_host.penStateNeedsDisplay();
    m_engine.setGroup(group);
    adjustColorVariations(group);
    m_engine.redrawIfNotDesignMode();
}

void ModeControls::hideButtons()
{
    for (const auto& button : m_groupButtons)
        if (button)
            button->setSelected(false);
    // Despite the name nothing is hidden outright: the selection is cleared and the lattice filter
    // goes back to the engine's design grid, replacing whatever designGroupFilter set. The
    // hyperbolic filter stays as it was.
    m_filterGrid = m_engine.designGrid();
    applyAvailability();
}

GroupAvailability ModeControls::currentAvailability() const
{
    return groupAvailability(m_filterGrid, m_hyperbolicFilter, rosetteOn(), phone());
}

void ModeControls::applyAvailability()
{
    const GroupAvailability a = currentAvailability();
    for (int p = 0; p < kGroupButtonCount; ++p) {
        Button* button = m_groupButtons[size_t(p)].get();
        if (!button)
            continue;
        // Enabling follows the table even for the current group, so its button can be fully shown
        // and still refuse taps.
        const ButtonLook& look = a.groups[size_t(p)];
        button->setEnabled(look.enabled);
        // The current group stays fully shown while the buttons are.
        button->setAlpha(button->isSelected() && look.alpha > 0 ? 1.0 : look.alpha);
    }
    if (m_rosetteSwitch) {
        m_rosetteSwitch->setEnabled(a.rosetteSwitch.enabled);
        m_rosetteSwitch->setAlpha(a.rosetteSwitch.alpha);
    }
}

void ModeControls::designGroupFilter(long designGrid)
{
    // Values outside the six filters are pulled to the nearest end: 7 becomes 5 and -1 becomes 0.
    // The filter holds until the next call here or to hideButtons.
    m_filterGrid = std::clamp(designGrid, 0L, 5L);
    applyAvailability();
}

void ModeControls::showAllGroups() { filterOnMain(0); }
void ModeControls::hideNonSquareGroups() { filterOnMain(1); }
void ModeControls::hideNonTriangleGroups() { filterOnMain(2); }
void ModeControls::hideNonSqueezablePGroups() { filterOnMain(3); }
void ModeControls::hideNonShearableGroups() { filterOnMain(4); }
void ModeControls::hideNonSqueezableCGroups() { filterOnMain(5); }

void ModeControls::filterOnMain(long designGrid)
{
    onMain([designGrid](ModeControls& self) { self.designGroupFilter(designGrid); });
}

void ModeControls::hideNonHyperbolicGroups()
{
    // Kept apart from m_filterGrid, so the lattice filter is still there when the hyperbolic one
    // is lifted.
    m_hyperbolicFilter = true;
    applyAvailability();
    if (phone())
        m_host.setPenPanelAlpha(currentAvailability().penPanelShown ? 1.0 : 0.0);
}

void ModeControls::showNonHyperbolicGroups()
{
    m_hyperbolicFilter = false;
    applyAvailability();
    if (phone())
        m_host.setPenPanelAlpha(currentAvailability().penPanelShown ? 1.0 : 0.0);
}

void ModeControls::adjustAlphaForiPhone() { applyAvailability(); }

// ---------------------------------------------------------------- colour variants

void ModeControls::selectVariantButton(int variant)
{
    // Changes only the buttons' look, never the engine. A number that matches no button, such as
    // -1, leaves all four unselected.
    for (int v = 0; v < 4; ++v) {
        if (Button* button = m_variantButtons[size_t(v)].get()) {
            button->setSelected(v == variant);
            button->setAlpha(v == variant ? W::kChosenAlpha : W::kOtherAlpha);
        }
    }
}

int ModeControls::selectedVariant() const
{
    for (int v = 0; v < 4; ++v)
        if (m_variantButtons[size_t(v)] && m_variantButtons[size_t(v)]->isSelected())
            return v;
    return -1;
}

void ModeControls::var(int variant)
{
    if (blocked())
        return;
    applyVariant(variant);
}

void ModeControls::applyVariant(int variant)
{
    if (variant < 0 || variant > 3)
        return;
    selectVariantButton(variant);
    // Design mode is offered for the plain colouring only.
    if (variant == 0)
        enableDesignMode();
    else
        disableDesignMode();
    // In disc mode the variant goes to the engine as its hyperbolic mode and the ordinary colour
    // mode is held at 0. Variant 2 thus gives colour mode 0 and hyperbolic mode 2, where the plane
    // would get colour mode 2.
    if (hyperbolicOn()) {
        m_engine.setColorMode(0);
        m_engine.setHypMode(variant);
        // A blocked engine is composed again by whoever blocked it (a load replays).
        if (!blocked())
            m_engine.relayout();
        return;
    }
    // Outside the disc, the hyperbolic button is offered with the plain colouring only, just as
    // design mode is.
    if (variant == 0) {
        enableHyperbolic();
        m_engine.setColorMode(0);
    } else {
        disableHyperbolic();
        m_engine.setColorMode(variant);
    }
}

void ModeControls::adjustColorVariations(int group)
{
    if (group < 9)
        disableHyperbolic();
    else
        enableHyperbolic();
    if (hyperbolicOn()) {
        hyperbolicVariations(group);
        return;
    }
    // The code below only ever disables, so all four are enabled first; otherwise a variant ruled
    // out for the previous group would stay disabled.
    for (const auto& button : m_variantButtons)
        if (button)
            button->setEnabled(true);
    if (Button* plain = m_variantButtons[0].get())
        showVariant(*plain, kPlainVariantImage);
    if (m_designMode) {
        for (int v = 0; v < 4; ++v)
            if (Button* button = m_variantButtons[size_t(v)].get()) {
                if (v > 0)
                    showVariant(*button, kBlankVariantImage);
                button->setEnabled(false);
            }
        var(0);
        return;
    }
    const ColorVariationRow row = colorVariationRow(group, rosetteOrder(), m_rosMirror && m_rosMirror->isSelected());
    // Only noted inside the loop and acted on after it, so the move happens once, when every
    // button already has its new picture and state.
    bool selectedDisabled = false;
    for (int v = 1; v < 4; ++v) {
        Button* button = m_variantButtons[size_t(v)].get();
        if (!button)
            continue;
        showVariant(*button, row.images[size_t(v - 1)]);
        // Bit v of the mask stands for variant v: a mask of 6, binary 110, disables variants 1 and
        // 2. Bit 0 is not looked at, and the pictures are indexed from v - 1 because the plain
        // variant has none in the row.
        if (row.disabled & (1u << v)) {
            button->setEnabled(false);
            selectedDisabled = selectedDisabled || button->isSelected();
        }
    }
    // The move is the user's action: while the engine is blocked the selection stays.
    if (selectedDisabled)
        var(row.moveTo);
}

void ModeControls::hyperbolicVariations(int /*group*/)
{
    // The group plays no part here: the disc has the same four variants whatever group is
    // selected.
    for (int v = 0; v < 4; ++v)
        if (Button* button = m_variantButtons[size_t(v)].get()) {
            button->setEnabled(true);
            showVariant(*button, kHyperbolicVariantImages[size_t(v)]);
        }
    // Re-selects the engine's own variant, which needs no user action.
    applyVariant(std::clamp(m_engine.hypVar(), 0, 3));
    for (const auto& button : m_variantButtons)
        if (button)
            button->setNeedsDisplay();
    m_engine.createThmb();
}

// ---------------------------------------------------------------- design mode

void ModeControls::switchToDesignMode()
{
    if (m_designMode)
        return;
    // Set before adjustColorVariations, which reads it to blank variants 1 to 3 and lock all four
    // buttons.
    m_designMode = true;
    m_host.setDesignSwitchOn(true);
    m_engine.readjustSymmetries();
    m_engine.writeFullData();
    adjustColorVariations(m_engine.group());
    disableSphereButtons();
    // Has to follow adjustColorVariations, which can enable the hyperbolic button again, both for
    // groups from 9 up and when it selects variant 0.
    disableHyperbolic();
}

void ModeControls::switchFromDesignMode()
{
    if (!m_designMode)
        return;
    // Cleared first, or adjustColorVariations would blank the variants again instead of showing
    // the group's own.
    m_designMode = false;
    m_host.setDesignSwitchOn(false);
    adjustColorVariations(m_engine.group());
    enableSphereButtons();
    enableHyperbolic();
    m_engine.setToPreviousGroup();
}

void ModeControls::likeADaisy()
{
    logDebug("like a daisy");
    m_designMode = false;
    m_host.setDesignSwitchOn(false);
    // designModeOn reads this stored setting and not m_designMode, so both have to be cleared.
    UserDefaults::standard().setBool("design", false);
    enableDesignMode();
    showAllGroups();
    enableSphereButtons();
    enableHyperbolic();
    // Part of loading a drawing, so not refused while the load blocks input.
    applyTurnOffLocalSym();
}

void ModeControls::enableDesignMode()
{
    onMain([](ModeControls& self) { self.m_host.toolEnableDesignMode(); });
}

void ModeControls::disableDesignMode()
{
    onMain([](ModeControls& self) { self.m_host.toolDisableDesignMode(); });
}

bool ModeControls::designModeOn() const { return UserDefaults::standard().boolForKey("design"); }

// ---------------------------------------------------------------- local symmetry

void ModeControls::turnOffLocalSym()
{
    if (blocked()) {
        logDebug("local symmetry: blocked");
        return;
    }
    applyTurnOffLocalSym();
}

void ModeControls::applyTurnOffLocalSym()
{
    // Once the panel's button exists the panel does the whole close; before that the host removes
    // its own panel and the engine's mode is switched off here.
    if (m_local->built())
        return m_local->closeCold();
    m_host.removeLocalSymmetryPanel();
    m_engine.setLocalSymMode(false);
    if (!blocked())
        m_engine.relayout();
}

// ---------------------------------------------------------------- a loaded drawing

void ModeControls::setGroupColorSphere(int group, int colorVariant, int sphere, bool rosetteMir, int rosetteN,
                                       bool squareRosettes, int texture)
{
    // The values are packed into a copy that the command owns, since it may run after this call
    // has returned. The engine takes them first because the controls then read the engine's state.
    const GroupHandOff handOff { group, colorVariant, sphere, rosetteMir, rosetteN, squareRosettes, texture };
    onMain([handOff](ModeControls& self) {
        self.m_engine.applyDocumentSymmetry(handOff);
        self.showDocumentSymmetry(handOff);
    });
}

void ModeControls::showDocumentSymmetry(const GroupHandOff& h)
{
    const int group = h.group;
    const int color = h.colorVar;
    hideButtons();
    m_engine.clearViewFlags();
    if (m_sphere->built())
        m_sphere->clearViewModes();
    else
        m_host.clearViewModes();
    if (m_hyperbolicButton)
        m_hyperbolicButton->setSelected(false);
    if (MyControls* pen = m_host.penState())
        pen->selectedGroup = group;

    // One number carries several cases: -1 is no solid, values below 100 a solid, 101 to 104 the
    // disc's variants 0 to 3, and 200 or more an egg. So 203 is the egg with type 3, and 102 is
    // the disc with variant 1.
    int sphere = h.sphere;
    // 200 + sphereType: the egg, on the cube too.
    const bool egg = sphere >= 200;
    // An engine without the egg view opens an egg drawing in the plane.
    const bool eggShown = egg && m_host.eggViewAvailable();
    m_sphere->setReallyEgg(eggShown);
    m_host.setReallyEgg(egg);
    // Taken off before the disc test below, or an egg's 203 would pass for a disc.
    if (egg)
        sphere -= 200;
    if (sphere > 100)
        hideNonHyperbolicGroups();
    else
        showNonHyperbolicGroups();

    if (Button* button = groupButton(positionOfGroup(group)).get()) {
        button->setSelected(true);
        applyAvailability();
    }

    // Comes before the variants, because adjustColorVariations picks its row by the rosette's
    // order and mirror state.
    showDocumentRosette(h);
    m_host.penStateNeedsDisplay();
    showDocumentVariant(group, color, sphere);

    // Example: 2 is a solid, and so is 202 where the egg view exists; without that view 202 is
    // not, and neither is -1 or 102.
    const bool solid = sphere != -1 && sphere < 100 && (!egg || eggShown);
    if (m_sphere->built()) {
        if (solid) {
            if (phone())
                m_sphere->prepareiPhoneForSphere(true);
            m_sphere->showSphereView(sphere, group);
        } else if (phone()) {
            m_sphere->prepareiPhoneForSphereOff();
        }
    } else {
        m_host.showDocumentSphere(solid, sphere, group);
    }

    if (sphere > 100) {
        if (m_hyperbolicButton)
            m_hyperbolicButton->setSelected(false);
        // The disc is opened before the variant is applied, because applyVariant addresses the
        // hyperbolic mode only while the hyperbolic button is selected. The clamp then turns 104
        // into variant 3, and 150 into 3 as well.
        coldShowHyperbolicView();
        // The loaded disc's variant, applied though the load blocks input.
        applyVariant(std::clamp(sphere - 101, 0, 3));
        hideNonHyperbolicGroups();
    }
    m_host.viewModesChanged();
}

void ModeControls::showDocumentRosette(const GroupHandOff& h)
{
    // Only group 20 carries a rosette; any other group switches the panel off and leaves its order
    // and shape settings alone.
    if (h.group != 20)
        return coldSwitchRosette(false);
    // The slider holds the order that rosetteOrder reports, so it gets the drawing's value before
    // rosN runs.
    if (m_rosSlider)
        m_rosSlider->setValue(static_cast<float>(h.rosetteN));
    rosN();
    // The cold forms are used because a load may be blocking user actions at this point.
    if (h.rosetteMir)
        rosMirrorCold();
    else
        rosRotateCold();
    coldSwitchRosette(true);
    if (h.squareRosettes)
        rosSquare();
    else
        rosRound();
}

void ModeControls::showDocumentVariant(int group, int color, int sphere)
{
    // A drawing with a variant, a solid or the disc opens the tool column that holds their buttons.
    if (!m_host.proActive() && (color != 0 || (sphere != -1 && sphere != 4)))
        m_host.showToolColumnForDocument();
    // Asked again because the call above may just have opened the column. The drawing's variant is
    // selected after the adjustment, which could otherwise move the selection away from it.
    if (m_host.proActive()) {
        adjustColorVariations(group);
        selectVariantButton(color);
    }
    if (color != 0) {
        adjustColorVariations(group);
        selectVariantButton(color);
    }
}

} // namespace rodozidi
