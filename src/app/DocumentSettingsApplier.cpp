/*
 * Carries a loaded drawing's group, colour, sphere and rosette values into the mode controls, the
 * controller's state and the paint view's symmetry. setGroup first clears what the drawing before
 * left, then decodes the sphere number, sets group, rosette and colours, and last opens the sphere
 * or hyperbolic view. That one number covers several cases: -1 and 100 mean neither view, 0 to 99
 * a sphere, 101 to 200 the hyperbolic view, and more than 200 an egg. The controls and the paint
 * view may each be absent, and their steps are then skipped.
 */
#include "app/DocumentSettingsApplier.h"

#include "app/ModeControlsStandIn.h"
#include "app/RodozidiViewController.h"
#include "paint/document/DocumentReaderPort.h"
#include "paint/render/PaintViewEngine.h"
#include "pen/MyControls.h"
#include "platform/Button.h"
#include "platform/Slider.h"
#include "symmetry/PlaneGroupLists.h"
#include "symmetry/SymmetryEngine.h"

namespace rodozidi {

// Switching off leaves the order, mirror and shape controls as they are; they are set only for a
// rosette drawing.
void DocumentSettingsApplier::rosette(ModeControlsStandIn& modes, bool on, bool mirrors, int order, bool square)
{
    if (!on) {
        modes.coldSwitchRosette(false);
        return;
    }
    if (modes.RosetteOrderSlider) {
        modes.RosetteOrderSlider->setValue(static_cast<float>(order));
        modes.RosetteOrderSlider->setNeedsDisplay();
    }
    modes.rosN();
    if (mirrors)
        modes.rosMirrorCold();
    else
        modes.rosRotateCold();
    modes.coldSwitchRosette(true);
    if (square)
        modes.rosSquare();
    else
        modes.rosRound();
}

void DocumentSettingsApplier::colourVariants(ModeControlsStandIn& modes, int group, int color)
{
    const auto light = [&modes](int i, bool on) {
        if (const auto& b = modes.ColorVariantButtons[static_cast<std::size_t>(i)]) {
            b->setSelected(on);
            b->setAlpha(on ? 1 : 0.5);
        }
    };
    // In pro mode all four buttons are set, so exactly the chosen one is lit, or none when the
    // colour is outside 0 to 3.
    if (m_c.proActive) {
        modes.adjustColorVariations(group);
        for (int i = 0; i < 4; ++i)
            light(i, i == color);
    }
    // Works without pro mode too, but touches only two buttons: colour 2 lights button 2 and dims
    // button 0. The range test also keeps a drawing's colour from indexing outside the buttons.
    if (color >= 1 && color <= 3) {
        modes.adjustColorVariations(group);
        light(color, true);
        light(0, false);
    }
}

void DocumentSettingsApplier::apply(const GroupHandOff& h)
{
    setGroup(h.group, h.colorVar, h.sphere, h.rosetteMir, h.rosetteN, h.squareRosettes, h.texture);
}

void DocumentSettingsApplier::setGroup(int group, int color, int sphere, bool rosetteMir, int rosetteN,
                                       bool squareRosette, int /*texture: the reader gave it to the paint view*/)
{
    ModeControlsStandIn* modes = m_c.modes.get();
    PaintViewEngine* pv = m_c.myPaintView.get();
    if (modes)
        modes->hideButtons();
    // Cleared before anything is decided, because a plane drawing opens no view further down that
    // would replace the old state.
    if (pv) {
        pv->properties().showSphere = false;
        pv->properties().showHyperbolic = false;
    }
    m_c.sphereActive = false;
    m_c.eggActive = false;
    if (modes) {
        for (const auto& b : { modes->SphereButton, modes->EggButton, modes->HyperbolicButton })
            if (b)
                b->setSelected(false);
        if (modes->EggGridButton)
            modes->EggGridButton->setAlpha(0);
    }
    if (m_c.myControls)
        m_c.myControls->selectedGroup = group;
    m_c.reallyEgg = false;
    // An egg is stored as its sphere number plus 200: 203 becomes 3 with reallyEgg set. This has
    // to come before the tests against 100, which would otherwise take it for hyperbolic.
    if (sphere > 200) {
        sphere -= 200;
        m_c.reallyEgg = true;
    }
    // The OpenGL ES engine has no egg view: an egg drawing opens in the plane.
    if (m_c.reallyEgg && pv && !pv->isMetal()) {
        m_c.reallyEgg = false;
        sphere = -1;
    }
    if (modes) {
        if (sphere > 100)
            modes->hideNonHyperbolicGroups();
        else
            modes->showNonHyperbolicGroups();
    }
    // The rosette shares switch 11, but the engine still gets the group's own number. lastGroup
    // keeps the latest group that was not a rosette, and a number outside 0 to 16 changes neither.
    const int switchGroup = group == kGroupRosette ? 11 : group;
    if (modes && switchGroup >= 0 && switchGroup <= 16) {
        modes->selectSwitch(switchGroup);
        if (group != kGroupRosette)
            m_c.lastGroup = group;
    }
    // These are in place before innerSetGroup is called with the group below.
    if (pv) {
        pv->symmetry().colorVar = color;
        pv->symmetry().rosetteMir = rosetteMir;
        pv->symmetry().rosetteN = rosetteN;
    }
    if (modes)
        rosette(*modes, group == kGroupRosette, rosetteMir, rosetteN, squareRosette);
    if (auto panel = m_c.controlsPanel.lock())
        panel->setNeedsDisplay();
    // A drawing that uses a colour variant or a special view opens the pro menu. Sphere 4 does not
    // count: colour 0 with sphere 4 leaves it closed, sphere 2 opens it.
    if (modes && !m_c.proActive && (color != 0 || (sphere != -1 && sphere != 4))) {
        modes->showProMenu(true);
        if (m_c.iPhone)
            modes->addProButtons();
        if (auto pro = m_c.proButton.lock())
            pro->setSelected(true);
    }
    if (modes)
        colourVariants(*modes, group, color);
    if (pv)
        pv->symmetry().innerSetGroup(group, true);
    if (sphere == -1 || sphere >= 100) {
        if (m_c.iPhone && modes)
            modes->prepareiPhoneForSphereOff();
    } else {
        if (m_c.iPhone) {
            if (modes)
                modes->prepareiPhoneForSphere();
            if (auto panel = m_c.controlsPanel.lock())
                panel->setTransform(m_c.controlsClosedBox);
        }
        if (modes)
            modes->showSphereView(sphere, group);
    }
    if (sphere > 100 && modes) {
        if (modes->HyperbolicButton)
            modes->HyperbolicButton->setSelected(false);
        modes->coldShowHyperbolicView();
        // 101 to 104 choose variants 0 to 3, so 103 calls var(2); higher numbers open the view
        // without choosing one.
        if (sphere >= 101 && sphere <= 104)
            modes->var(sphere - 101);
        modes->hideNonHyperbolicGroups();
    }
}

} // namespace rodozidi
