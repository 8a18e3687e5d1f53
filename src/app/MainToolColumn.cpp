/*
 * Connects the tool column and the phone's tool panel to the main screen, in both directions.
 * Questions about views, frames and flags are answered from the controller at the moment of the
 * call, and button taps come in through toolAction, which passes them to the layer, eraser and
 * brush commands here or on to the mode controls. The button states, the controller's flags and
 * the paint view describe the same state, so a change to one is carried to the others.
 * prepareTablet and preparePhonePanel take the local-symmetry button from the mode controls, which
 * therefore have to exist first. selectLayer, selectBrush and toggleEraser do nothing while a
 * stroke is running.
 */
#include "app/MainToolColumn.h"

#include "app/MainHelp.h"
#include "app/MainModeHost.h"
#include "app/OrientationLayout.h"
#include "app/RodozidiViewController.h"
#include "modes/GeometryButtons.h"
#include "modes/LocalSymmetryPanel.h"
#include "modes/ModeControls.h"
#include "modes/PenToolCommands.h"
#include "modes/SphereMode.h"
#include "menus/MyMenuContainer.h"
#include "pen/pages/DynamicPenControl.h"
#include "paint/render/PaintViewEngine.h"
#include "platform/Button.h"
#include "platform/Image.h"

#include <algorithm>

namespace rodozidi {

namespace {

// The values are filled in by position, so their order must match the fields of ToolColumnDevice.
// They are read once, when the column is made; the controller's device flags must be set by then.
ToolColumnDevice deviceOf(const RodozidiViewController& c)
{
    return ToolColumnDevice { c.iPhone, c.noHomeButton, c.zoll11, c.eggs };
}

// Selection and opacity go together: 1 when on, 0.5 when off. A null button is skipped, so callers
// can pass buttons that this device's column does not have.
void select(const std::shared_ptr<Button>& button, bool on)
{
    if (!button)
        return;
    button->setSelected(on);
    button->setAlpha(on ? 1 : 0.5);
}

} // namespace

// m_c is declared before m_column in the class and is thus already bound when the column receives
// *this as its host.
MainToolColumn::MainToolColumn(RodozidiViewController& controller)
    : m_c(controller), m_column(std::make_unique<ToolColumn>(*this, deviceOf(controller)))
{
}

void MainToolColumn::prepareTablet()
{
    // First, because the steps below work on the buttons found in buttons() after it.
    m_column->prepareProMenu();
    // The local-symmetry panel answers only the button it made itself: the
    // column's own stand-in gives way to it, in the same place.
    if (const auto standIn = buttons().localSymmetry; standIn && m_c.modeControls) {
        View* parent = standIn->superview();
        const Rect frame = standIn->frame();
        standIn->removeFromSuperview();
        auto made = m_c.modeControls->localSymmetry().makeLocalSymmetryButton(parent, frame);
        made->setAlpha(standIn->alpha());
        buttons().localSymmetry = made;
    }
    columnPenTools(m_c);
    followShown();
    // The paint view counts layers from 0, the buttons and pictures from 1: engine layer 2 selects
    // the third button and shows Layer3B.png. Without a paint view the first layer is shown.
    const int layer = m_c.myPaintView ? m_c.myPaintView->layerNumber() + 1 : 1;
    for (int i = 0; i < 3; ++i)
        select(buttons().layers[std::size_t(i)], i + 1 == layer);
    if (m_c.layerButton)
        m_c.layerButton->setImage(Image::named("Layer" + std::to_string(layer) + "B.png"), ControlState::Normal);
}

void MainToolColumn::preparePhonePanel()
{
    // A button that is already there is kept, so a second call does not replace it.
    if (m_c.modeControls && !buttons().localSymmetry)
        buttons().localSymmetry = m_c.modeControls->localSymmetry().makeLocalSymmetryButton(nullptr, { 178, 214, 42, 42 });
}

void MainToolColumn::showProMenu(bool flash)
{
    m_column->showProMenu(flash);
    // The flag is set outright here, while showPro copies it from the sender's selected state.
    // Both toggles are selected because either outlet may be the one on screen.
    m_c.proActive = true;
    for (const auto* toggle : { &m_c.proButton, &m_c.bulbBut })
        if (auto button = toggle->lock())
            button->setSelected(true);
    followShown();
}

void MainToolColumn::showPro(Button* sender)
{
    m_column->showPro(sender);
    if (sender)
        m_c.proActive = sender->isSelected();
    // After the column has switched, because followShown reads the column's own proActive.
    followShown();
}

void MainToolColumn::followShown()
{
    if (View* column = columnView())
        column->userInteractionEnabled = m_column->proActive();
}

void MainToolColumn::selectLayer(int n)
{
    // A number outside 1 to 3 would match no button and send the engine an index outside 0 to 2.
    // During a stroke the layer stays as it is, so one stroke does not end up on two layers.
    if (n < 1 || n > 3 || inStroke())
        return;
    for (int i = 0; i < 3; ++i)
        select(buttons().layers[std::size_t(i)], i + 1 == n);
    if (m_c.myPaintView)
        m_c.myPaintView->setLayer(n - 1);
    if (m_c.layerButton)
        m_c.layerButton->setImage(Image::named("Layer" + std::to_string(n) + "B.png"), ControlState::Normal);
}

void MainToolColumn::rotateLayerChoice()
{
    const auto& layers = buttons().layers;
    for (std::size_t i = 0; i < layers.size(); ++i)
        if (layers[i] && layers[i]->isSelected()) {
            // i counts from 0 and selectLayer from 1. With three buttons and the last one
            // selected, i is 2, (2 + 1) % 3 is 0, and layer 1 follows.
            selectLayer(int((i + 1) % layers.size()) + 1);
            // Leaving at once matters: selectLayer has just selected the next button, and the loop
            // would find that one and move on again.
            return;
        }
}

void MainToolColumn::toggleEraser()
{
    if (PenToolCommands* pen = columnPenTools(m_c); pen && !inStroke())
        pen->eraser();
}

void MainToolColumn::showSphereView(int sphereType, int /*group: the engine keeps its own*/)
{
    // The egg counts as a solid as well, so sphereActive and showSphere are set in both cases;
    // only the selected button tells them apart.
    m_c.sphereActive = true;
    if (m_c.myPaintView) {
        m_c.myPaintView->properties().sphereType = sphereType;
        m_c.myPaintView->properties().showSphere = true;
    }
    const bool egg = m_c.reallyEgg();
    select(buttons().sphere, !egg);
    if (egg) {
        select(buttons().egg, true);
        m_c.eggActive = true;
    }
}

// Resets the screen's flags and buttons only. The paint view's showSphere property is not touched
// here.
void MainToolColumn::clearViewModes()
{
    m_c.sphereActive = false;
    m_c.eggActive = false;
    select(buttons().sphere, false);
    select(buttons().egg, false);
    if (const auto& grid = buttons().eggGrid)
        grid->setAlpha(0);
}

void MainToolColumn::syncSphereButtons()
{
    if (!m_c.modeControls)
        return;
    // The sphere mode is the source and the flags and buttons are copies. With both sphere and egg
    // active, the sphere button is dimmed to 0.5, the egg button stands at 1 and the egg grid is
    // visible.
    SphereMode& sphere = m_c.modeControls->sphereMode();
    m_c.sphereActive = sphere.sphereActive();
    m_c.eggActive = sphere.eggActive();
    select(buttons().sphere, sphere.sphereActive() && !sphere.eggActive());
    select(buttons().egg, sphere.eggActive());
    if (const auto& grid = buttons().eggGrid)
        grid->setAlpha(sphere.eggActive() ? 1 : 0);
}

void MainToolColumn::selectBrush(int slot)
{
    if (PenToolCommands* pen = columnPenTools(m_c); pen && !inStroke())
        pen->brush(slot);
}

void MainToolColumn::toolAction(ToolAction action)
{
    ModeControls* modes = m_c.modeControls.get();
    columnPenTools(m_c);
    // The first switch holds the actions that work without mode controls, and each of them
    // returns. Whatever is left needs the mode controls and goes to the second switch.
    switch (action) {
    case ToolAction::Eraser: return toggleEraser();
    case ToolAction::Layer1: return selectLayer(1);
    case ToolAction::Layer2:
        // The phone's one layer button cycles and stays chosen.
        if (PenToolCommands* pen = columnPenTools(m_c); pen && m_c.iPhone)
            return pen->layer2iPhone();
        return selectLayer(2);
    case ToolAction::Layer3: return selectLayer(3);
    case ToolAction::Brush1: return selectBrush(1);
    case ToolAction::Brush2: return selectBrush(2);
    default: break;
    }
    if (!modes)
        return;
    switch (action) {
    case ToolAction::Sphere: modes->sphereMode().sphere(); break;
    case ToolAction::Egg: modes->sphereMode().egg(); break;
    case ToolAction::EggGrid: modes->sphereMode().eggGrid(); break;
    case ToolAction::Grid: modes->geometryButtons().activateGrid(); break;
    // Returns instead of breaking, as the sphere buttons are not affected. The button's state is
    // read from isOn after the command, so it shows the outcome and not the tap.
    case ToolAction::LocalSymmetry:
        if (m_c.iPhone)
            modes->localSymmetry().activateLocalSymiP();
        else
            modes->localSymmetry().activateLocalSym();
        select(buttons().localSymmetry, modes->localSymmetry().isOn());
        return;
    default: return;
    }
    syncSphereButtons();
}

// --- ToolColumnHost

View* MainToolColumn::controlsView() { return m_c.controlsPanel.lock().get(); }
// These getters lock a pointer and return it raw. The caller owns nothing: the pointer holds only
// while the view tree or another owner keeps the view, and it is null when the view is gone.
View* MainToolColumn::rootView() { return m_c.view().get(); }
View* MainToolColumn::colorSwitch() { return m_c.colorSwitch.lock().get(); }
View* MainToolColumn::questionmark() { return m_c.questionmark.lock().get(); }
View* MainToolColumn::dynArrowContainer() { return m_c.dynamicPenControl ? m_c.dynamicPenControl->dynArrowContainer().get() : nullptr; }
View* MainToolColumn::hueMark() { return m_c.dynamicPenControl ? m_c.dynamicPenControl->hueMark().get() : nullptr; }
View* MainToolColumn::tipArrowHolder() { return m_c.help ? m_c.help->tipArrowHolder() : nullptr; }
View* MainToolColumn::uiBox() { return m_c.uiBox.lock().get(); }
View* MainToolColumn::switchBox() { return m_c.switchBox.lock().get(); }
namespace {
// The raised form of a box where it stands now: open or closed, it stays put sideways.
Rect raised(const std::weak_ptr<View>& box, const Rect& raisedForm)
{
    auto b = box.lock();
    // Only x comes from the current frame. A box at x = -200 with the raised form { 10, 600, 250,
    // 160 } gives { -200, 600, 250, 160 }.
    return b ? Rect { b->frame().origin.x, raisedForm.origin.y, raisedForm.size.width, raisedForm.size.height } : raisedForm;
}
} // namespace

Rect MainToolColumn::uiBoxFrame() { return raised(m_c.uiBox, m_c.uiBoxR1); }
Rect MainToolColumn::switchBoxFrame() { return raised(m_c.switchBox, m_c.switchBoxR1); }
ModeControls* MainToolColumn::modeControls() { return m_c.modeControls.get(); }
bool MainToolColumn::portrait() const { return m_c.portrait; }
bool MainToolColumn::presetViewShowing() const { return m_c.presetViewShowing; }
bool MainToolColumn::inStroke() const { return m_c.myPaintView && m_c.myPaintView->properties().inStroke; }
int MainToolColumn::brushType() const { return m_c.myPaintView ? m_c.myPaintView->properties().brushType : 1; }
int MainToolColumn::nibType() const { return m_c.nibType; }
int MainToolColumn::paintViewGroup() const { return m_c.myPaintView ? m_c.myPaintView->symmetry().group : 11; }

void MainToolColumn::adaptMenuContainer()
{
    if (m_c.orientationLayout)
        m_c.orientationLayout->adaptMenuContainer();
}

void MainToolColumn::turnOffGeo()
{
    if (m_c.modeControls)
        m_c.modeControls->geometryButtons().turnOffGeo();
}

// A recognised shape is about to be edited: the tool menu makes way.
void MainToolColumn::hideMenu()
{
    if (m_c.menuContainer)
        m_c.menuContainer->hideMe();
}

void MainToolColumn::addGeometryButton()
{
    if (m_c.modeControls)
        m_c.modeControls->geometryButtons().addGeometryButton(columnView());
}

void MainToolColumn::removeGeometryButton()
{
    if (m_c.modeControls)
        m_c.modeControls->geometryButtons().removeGeometryButton();
}

void MainToolColumn::setProOri(const AffineTransform& transform)
{
    const auto& variants = buttons().variantList;
    // Variant buttons are left out of the first loop because the second one has to keep their
    // sideways shift.
    const auto listed = [&variants](const std::shared_ptr<View>& v) {
        return std::find(variants.begin(), variants.end(), v) != variants.end();
    };
    if (View* column = columnView())
        for (const auto& button : column->subviews())
            if (!listed(button))
                button->setTransform(transform);
    // The sphere panel moves the variant buttons aside; a turn must not
    // bring them back while the panel shows.
    for (const auto& variant : variants) {
        // A shifted button is recognised by comparing its translation exactly with kVariantsAside.
        // The turn comes first and the shift second, so after a pure rotation tx and ty are again
        // 300 and 0 and the next turn still recognises it.
        const AffineTransform now = variant->transform();
        const bool aside = now.tx == kVariantsAside.x && now.ty == kVariantsAside.y;
        variant->setTransform(aside ? transform.concat(AffineTransform::makeTranslation(kVariantsAside.x, kVariantsAside.y))
                                    : transform);
    }
    // tabletTools puts the home button inside the column, so it may receive the transform twice.
    // That does no harm, since setTransform replaces the old value and does not add to it.
    if (auto home = m_c.HomeButton.lock())
        home->setTransform(transform);
    if (m_c.geo)
        m_c.geo->setTransform(transform);
}

void MainToolColumn::clearBlockTipMove() { m_c.blockTipMove = false; }

void MainToolColumn::enableSphere()
{
    // The phone's panel has just made its sphere and egg buttons: the sphere mode takes them.
    columnPenTools(m_c);
    // enableSphere is held back until the sphere mode reports that it is built.
    if (m_c.modeControls && m_c.modeControls->sphereMode().built())
        m_c.modeControls->sphereMode().enableSphere();
}
void MainToolColumn::nibDrag(NibDrag phase, NibButton&, Point location) { columnNibDrag(m_c, phase, location); }
View* MainToolColumn::menuBrushTab() { return m_c.menuContainer ? m_c.menuContainer->brush().get() : nullptr; }

} // namespace rodozidi
