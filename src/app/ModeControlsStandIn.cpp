/*
 * Keeps the mode buttons and the paint view's state in step for group, layer, eraser and view
 * mode. A group choice passes through selGroupNr to the symmetry engine first and to the switches
 * after it, while layer and eraser taps arrive through the button actions set in prepareProMenu.
 * Until that method has made the tool column and its buttons, the methods that use them skip them,
 * as they do a missing paint view. Many methods also append an entry to a shared call list on
 * entry, whether or not anything else changes.
 */
#include "app/ModeControlsStandIn.h"

#include "app/RodozidiViewController.h"
#include "paint/render/PaintViewEngine.h"
#include "pen/MyControls.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/Slider.h"
#include "symmetry/PlaneGroupLists.h"
#include "symmetry/SymmetryEngine.h"

#include <cmath>

namespace rodozidi {

ModeControlsStandIn::ModeControlsStandIn(RodozidiViewController& controller) : m_c(controller) {}

// Adds the button to the tool column, so the column must exist before the first call. An empty
// image name or title leaves that part of the button unset.
std::shared_ptr<Button> ModeControlsStandIn::columnButton(const Rect& frame, const std::string& image,
                                                           const std::string& title)
{
    auto button = Button::create();
    button->setFrame(frame);
    if (!image.empty())
        button->setImage(Image::named(image), ControlState::Normal);
    if (!title.empty()) {
        button->setTitle(title, ControlState::Normal);
        button->setTitleFont(Font::boldSystemFont(14));
        button->setTitleColor(Color::grey(0.85f), ControlState::Normal);
        button->setTitleColor(Color(0.3f, 0.8f, 1.0f), ControlState::Selected);
    }
    toolColumn->addSubview(button);
    return button;
}

void ModeControlsStandIn::prepareProMenu(View& parent, const Rect& frame)
{
    toolColumn = View::make<View>(frame);
    toolColumn->setBackgroundColor(Color::grey(0.06f, 0.9f));
    toolColumn->setCornerRadius(8);
    toolColumn->setAlpha(0);
    parent.addSubview(toolColumn);
    SphereButton = columnButton({ 2, 110, 40, 40 }, "Sphere.png");
    HyperbolicButton = columnButton({ 2, 155, 40, 40 }, "Hyperbolic.png");
    EggButton = columnButton({ 2, 200, 40, 40 }, "Egg.png");
    EggGridButton = columnButton({ 2, 245, 40, 40 }, "EggGrid.png");
    EggGridButton->setAlpha(0);
    // The four buttons start at 295, 333, 371 and 409; the last ends at 443, which leaves a gap
    // before the first layer button at 455.
    for (int i = 0; i < 4; ++i) {
        ColorVariantButtons[static_cast<std::size_t>(i)] =
            columnButton({ 2, 295.0 + 38 * i, 40, 34 }, {}, std::to_string(i));
        ColorVariantButtons[static_cast<std::size_t>(i)]->setAlpha(0.5);
    }
    // The first variant starts as the chosen one, at full alpha against 0.5 for the others.
    ColorVariantButtons[0]->setSelected(true);
    ColorVariantButtons[0]->setAlpha(1);
    for (int i = 0; i < 3; ++i) {
        auto button = columnButton({ 2, 455.0 + 45 * i, 40, 40 }, "Layer" + std::to_string(i + 1) + "B.png");
        // The loop index is captured by value and raised by one, because selectLayer counts layers
        // from 1.
        button->addAction([this, i](Control&) { selectLayer(i + 1); }, ControlEvent::TouchUpInside);
        layerButtons[static_cast<std::size_t>(i)] = button;
    }
    layerButtons[0]->setSelected(true);
    // The eraser lives in the tool column and is moved onto the pen panel.
    eraser = Button::create();
    eraser->setImage(Image::named("Eraser.png"), ControlState::Normal);
    eraser->setAlpha(0.5);
    eraser->addAction([this](Control&) { toggleEraser(); }, ControlEvent::TouchUpInside);
}

// The position in this list is the group number, from 0 for p1 to 16 for p6m, so the order must
// not change. A switch that is gone stays in the list as null to keep the later numbers right;
// callers have to check for it.
std::vector<std::shared_ptr<Button>> ModeControlsStandIn::groupSwitches() const
{
    std::vector<std::shared_ptr<Button>> all;
    for (const auto* outlet : { &m_c.p1Switch, &m_c.p2Switch, &m_c.pmSwitch, &m_c.pgSwitch, &m_c.cmSwitch,
                                &m_c.pmgSwitch, &m_c.pmmSwitch, &m_c.pggSwitch, &m_c.cmmSwitch, &m_c.p4Switch,
                                &m_c.p4mSwitch, &m_c.p4gSwitch, &m_c.p3Switch, &m_c.p3m1Switch, &m_c.p31mSwitch,
                                &m_c.p6Switch, &m_c.p6mSwitch })
        all.push_back(outlet->lock());
    return all;
}

void ModeControlsStandIn::hideButtons()
{
    calls.push_back("hideButtons");
    for (const auto& button : groupSwitches())
        if (button) {
            button->setSelected(false);
            button->setAlpha(1);
        }
}

// Numbers outside 0 to 16 are ignored. A silent call skips the engine and brings only the switches
// and the remembered group up to date.
void ModeControlsStandIn::selGroupNr(int group, bool silent)
{
    const auto switches = groupSwitches();
    if (group < 0 || group >= static_cast<int>(switches.size()))
        return;
    if (!silent && m_c.myPaintView) {
        SymmetryEngine& sym = m_c.myPaintView->symmetry();
        // Leaving here, before any button is touched, keeps the switches and lastGroup on the
        // group the engine still has when it refuses the change or a stroke is running.
        if (sym.switchRefused() || m_c.myPaintView->properties().inStroke)
            return;
        sym.setGroup(group);
    }
    // Resets every switch to unselected and full alpha, which also lifts any dimming by
    // hideNonHyperbolicGroups, before the new one is marked.
    hideButtons();
    selectSwitch(group);
    m_c.lastGroup = group;
    if (m_c.myControls)
        m_c.myControls->selectedGroup = group;
    if (auto panel = m_c.controlsPanel.lock())
        panel->setNeedsDisplay();
}

void ModeControlsStandIn::selectSwitch(int group)
{
    const auto switches = groupSwitches();
    if (group < 0 || group >= static_cast<int>(switches.size()))
        return;
    for (const auto& other : switches)
        if (other)
            other->setSelected(false);
    if (auto button = switches[static_cast<std::size_t>(group)]) {
        button->setAlpha(1);
        button->setSelected(true);
    }
}

void ModeControlsStandIn::hideNonHyperbolicGroups()
{
    calls.push_back("hideNonHyperbolicGroups");
    // Groups without three-, four- or sixfold turns have no hyperbolic form.
    const auto switches = groupSwitches();
    // Numbers 0 to 8 are p1 to cmm; p4 at 9 is the first to keep its alpha. The dimming changes
    // only the look, not the selection.
    for (std::size_t g = 0; g < switches.size(); ++g)
        if (switches[g] && g < 9)
            switches[g]->setAlpha(0.2);
}

void ModeControlsStandIn::showNonHyperbolicGroups()
{
    calls.push_back("showNonHyperbolicGroups");
    for (const auto& button : groupSwitches())
        if (button && button->alpha() < 1)
            button->setAlpha(1);
}

void ModeControlsStandIn::showProMenu(bool show)
{
    calls.push_back(show ? "showProMenu:YES" : "showProMenu:NO");
    // Set even when there is no column yet, so the flag follows the last request.
    m_c.proActive = show;
    if (toolColumn)
        toolColumn->setAlpha(show ? 1 : 0);
}

void ModeControlsStandIn::setProOri(const AffineTransform& transform)
{
    // Each button turns in place while the column itself keeps its position and shape.
    if (toolColumn)
        for (const auto& button : toolColumn->subviews())
            button->setTransform(transform);
    for (const auto* outlet : { &m_c.HomeButton })
        if (auto b = outlet->lock())
            b->setTransform(transform);
    if (m_c.geo)
        m_c.geo->setTransform(transform);
}

// Takes 1 to 3 and ignores other numbers, as well as calls during a stroke. The paint view counts
// its layers from 0, so layer 3 is passed on as 2.
void ModeControlsStandIn::selectLayer(int n)
{
    if (n < 1 || n > 3 || (m_c.myPaintView && m_c.myPaintView->properties().inStroke))
        return;
    for (int i = 0; i < 3; ++i)
        if (layerButtons[static_cast<std::size_t>(i)])
            layerButtons[static_cast<std::size_t>(i)]->setSelected(i + 1 == n);
    if (m_c.myPaintView)
        m_c.myPaintView->setLayer(n - 1);
    if (m_c.layerButton)
        m_c.layerButton->setImage(Image::named("Layer" + std::to_string(n) + "B.png"), ControlState::Normal);
}

void ModeControlsStandIn::rotateLayerChoice()
{
    for (int i = 0; i < 3; ++i)
        if (layerButtons[static_cast<std::size_t>(i)] && layerButtons[static_cast<std::size_t>(i)]->isSelected()) {
            // Steps to the next layer and wraps: index 0 gives layer 2, index 2 gives layer 1. The
            // return is needed because selectLayer moves the selection ahead of the loop, which
            // would otherwise find the new button and step again.
            selectLayer((i + 1) % 3 + 1);
            return;
        }
}

void ModeControlsStandIn::toggleEraser()
{
    if (!eraser || (m_c.myPaintView && m_c.myPaintView->properties().inStroke))
        return;
    // The button's selected state holds the setting; its alpha and the paint view's erase mode are
    // derived from it.
    eraser->setSelected(!eraser->isSelected());
    eraser->setAlpha(eraser->isSelected() ? 1 : 0.5);
    if (m_c.myPaintView)
        m_c.myPaintView->properties().eraseMode = eraser->isSelected();
}

void ModeControlsStandIn::adjustColorVariations(int group) { calls.push_back("adjustColorVariations:" + std::to_string(group)); }

void ModeControlsStandIn::rosN()
{
    calls.push_back("rosN");
    // Snaps the slider to a whole order, so 5.4 becomes 5 and 5.5 becomes 6.
    if (RosetteOrderSlider)
        RosetteOrderSlider->setValue(std::round(RosetteOrderSlider->value()));
}

void ModeControlsStandIn::rosMirrorCold()
{
    calls.push_back("rosMirrorCold");
    if (rosetteMirrorButton)
        rosetteMirrorButton->setSelected(true);
}

void ModeControlsStandIn::rosRotateCold()
{
    calls.push_back("rosRotateCold");
    if (rosetteMirrorButton)
        rosetteMirrorButton->setSelected(false);
}

// Changes only the switch's selected state, besides recording the call.
void ModeControlsStandIn::coldSwitchRosette(bool on)
{
    calls.push_back(on ? "coldSwitchRosette:YES" : "coldSwitchRosette:NO");
    if (auto rosette = m_c.rosetteSwitch.lock())
        rosette->setSelected(on);
}

void ModeControlsStandIn::rosSquare()
{
    calls.push_back("rosSquare");
    if (rosetteSquareButton)
        rosetteSquareButton->setSelected(true);
    if (m_c.myPaintView)
        m_c.myPaintView->symmetry().squareRosettes = true;
}

void ModeControlsStandIn::rosRound()
{
    calls.push_back("rosRound");
    if (rosetteSquareButton)
        rosetteSquareButton->setSelected(false);
    if (m_c.myPaintView)
        m_c.myPaintView->symmetry().squareRosettes = false;
}

void ModeControlsStandIn::showSphereView(int sphereType, int group)
{
    calls.push_back("showSphereView:" + std::to_string(sphereType) + ":" + std::to_string(group));
    m_c.sphereActive = true;
    if (m_c.myPaintView) {
        m_c.myPaintView->properties().sphereType = sphereType;
        m_c.myPaintView->properties().showSphere = true;
    }
    // An egg is shown as a kind of sphere view: sphereActive and showSphere are set for both, and
    // reallyEgg decides which of the two buttons is lit.
    if (SphereButton)
        SphereButton->setSelected(!m_c.reallyEgg);
    if (m_c.reallyEgg) {
        if (EggButton)
            EggButton->setSelected(true);
        m_c.eggActive = true;
    }
}

void ModeControlsStandIn::coldShowHyperbolicView()
{
    calls.push_back("coldShowHyperbolicView");
    if (HyperbolicButton)
        HyperbolicButton->setSelected(true);
    if (m_c.myPaintView)
        m_c.myPaintView->properties().showHyperbolic = true;
}

// The call is recorded even when the variant is not taken over, which happens without a paint
// view, while it is fully blocked or during a stroke.
void ModeControlsStandIn::var(int n)
{
    calls.push_back("var" + std::to_string(n));
    if (m_c.myPaintView && !m_c.myPaintView->properties().fullBlock && !m_c.myPaintView->properties().inStroke)
        m_c.myPaintView->properties().hypVar = n;
}

} // namespace rodozidi
