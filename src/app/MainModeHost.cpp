#include "app/MainModeHost.h"

#include "app/MainHelp.h"
#include "app/OrientationLayout.h"
#include "app/RodozidiViewController.h"
#include "app/SideBoxes.h"
#include "app/MainToolColumn.h"
#include "app/MainMenuPages.h"
#include "menus/MyMenuContainer.h"
#include "menus/PresetView.h"
#include "modes/GeometryButtons.h"
#include "modes/ModeControls.h"
#include "modes/PenToolCommands.h"
#include "modes/SphereMode.h"
#include "paint/input/PaintTouchView.h"
#include "paint/render/PaintViewEngine.h"
#include "pen/pages/PenBrushController.h"
#include "platform/AlertController.h"
#include "platform/Button.h"
#include "platform/Slider.h"
#include "platform/Switch.h"

namespace rodozidi {

bool MainModeHost::isPhone() const { return m_c.iPhone; }
bool MainModeHost::eggFeature() const { return m_c.eggs; }
View* MainModeHost::groupButtonView() { return m_c.SymmetryButtons.lock().get(); }

View* MainModeHost::rosettePanelParent()
{
    return m_c.iPhone ? m_c.switchBox.lock().get() : m_c.controlsPanel.lock().get();
}

MyControls* MainModeHost::penState() { return m_c.myControls; }

void MainModeHost::penStateNeedsDisplay()
{
    if (auto panel = m_c.controlsPanel.lock())
        panel->setNeedsDisplay();
    // The dynamic buttons beside the sliders do nothing in geometry mode:
    // the sliders' numbers stand in their place.
    const bool geometry = m_c.geo && m_c.geo->isSelected();
    for (const auto* outlet : { &m_c.DynSizeButton, &m_c.DynSatButton, &m_c.DynDarkButton, &m_c.DynAlphaButton })
        if (auto button = outlet->lock())
            button->setHidden(geometry && !m_c.iPhone);
}

void MainModeHost::setPenPanelAlpha(double alpha)
{
    // The phone's colour bar also hides under an open side box.
    if (m_c.iPhone && m_c.sideBoxes) {
        m_c.sideBoxes->refreshColourBar();
        return;
    }
    if (auto panel = m_c.controlsPanel.lock())
        panel->setAlpha(alpha);
}

Slider* MainModeHost::sizeSlider() { return m_c.sizeSlider.lock().get(); }

void MainModeHost::bringRosetteSwitchToFront()
{
    if (auto rosette = m_c.rosetteSwitch.lock())
        if (View* parent = rosette->superview())
            parent->bringSubviewToFront(rosette);
}

void MainModeHost::adjustUI()
{
    // The layout reads the screen's flags, which may lag the mode's own
    // inside a sphere or egg command.
    viewModesChanged();
    if (m_c.orientationLayout)
        m_c.orientationLayout->adjustUI();
}

bool MainModeHost::sphereActive() const { return m_c.sphereActive; }

bool MainModeHost::sphereSelected() const
{
    return m_c.toolColumn && m_c.toolColumn->buttons().sphere && m_c.toolColumn->buttons().sphere->isSelected();
}

bool MainModeHost::eggSelected() const
{
    return m_c.toolColumn && m_c.toolColumn->buttons().egg && m_c.toolColumn->buttons().egg->isSelected();
}

// The column's buttons go to the sphere mode on the way (columnPenTools),
// after which the sphere mode answers for them.
void MainModeHost::sphere()
{
    if (m_c.toolColumn)
        m_c.toolColumn->toolAction(ToolAction::Sphere);
}

void MainModeHost::egg()
{
    if (m_c.toolColumn)
        m_c.toolColumn->toolAction(ToolAction::Egg);
}

void MainModeHost::enableSphere()
{
    columnPenTools(m_c);
    if (m_c.modeControls && m_c.modeControls->sphereMode().built())
        m_c.modeControls->sphereMode().enableSphere();
}

void MainModeHost::disableSphere()
{
    columnPenTools(m_c);
    if (m_c.modeControls && m_c.modeControls->sphereMode().built())
        m_c.modeControls->sphereMode().disableSphere();
}

void MainModeHost::setDesignSwitchOn(bool on)
{
    if (ToolController* tools = m_c.menuPages ? m_c.menuPages->tools() : nullptr)
        if (auto design = tools->designswitch())
            design->setOn(on);
}

void MainModeHost::toolEnableDesignMode()
{
    if (ToolController* tools = m_c.menuPages ? m_c.menuPages->tools() : nullptr)
        tools->enableDesignMode();
}

void MainModeHost::toolDisableDesignMode()
{
    if (ToolController* tools = m_c.menuPages ? m_c.menuPages->tools() : nullptr)
        tools->disableDesignMode();
}

void MainModeHost::rosetteCoversEggButtons(bool covered)
{
    if (!m_c.toolColumn)
        return;
    if (const auto& egg = m_c.toolColumn->buttons().egg)
        egg->setAlpha(covered ? 0 : 1);
    if (const auto& grid = m_c.toolColumn->buttons().eggGrid; grid && covered)
        grid->setAlpha(0);
}

// The panel is the local-symmetry part's own once its button is made; before
// that no panel can be open, so there is nothing to take away.
void MainModeHost::removeLocalSymmetryPanel() {}

bool MainModeHost::explanationsBuilt() const { return true; }

void MainModeHost::triggerHypExplanation()
{
    if (m_c.help)
        m_c.help->explanations().triggerHypExplanation();
}

void MainModeHost::explainLocal()
{
    if (m_c.help)
        m_c.help->explanations().explainLocal();
}

void MainModeHost::perhapsExplainEgg()
{
    if (m_c.help)
        m_c.help->explanations().perhapsExplainEgg();
}
void MainModeHost::showRotateHint()
{
    if (m_c.help)
        m_c.help->hints().showRotateHint();
}

bool MainModeHost::proActive() const { return m_c.proActive; }

void MainModeHost::showToolColumnForDocument()
{
    if (m_c.toolColumn)
        m_c.toolColumn->showProMenu(true);
}

void MainModeHost::clearViewModes()
{
    if (m_c.toolColumn)
        m_c.toolColumn->clearViewModes();
    else
        m_c.sphereActive = m_c.eggActive = false;
}

void MainModeHost::setReallyEgg(bool egg)
{
    // The OpenGL ES engine has no egg view: an egg drawing opens in the plane.
    // The egg's state itself is the sphere mode's.
    m_eggWithoutView = egg && !eggViewAvailable();
}

bool MainModeHost::eggViewAvailable() const { return !m_c.myPaintView || m_c.myPaintView->isMetal(); }

void MainModeHost::viewModesChanged()
{
    // Until the sphere mode holds the column's buttons, the column keeps the flags.
    if (m_c.toolColumn && m_c.modeControls && m_c.modeControls->sphereMode().built())
        m_c.toolColumn->syncSphereButtons();
}

void MainModeHost::showDocumentSphere(bool on, int sphereType, int group)
{
    if (!on || m_eggWithoutView || !m_c.toolColumn)
        return;
    m_c.toolColumn->showSphereView(sphereType, group);
}

bool MainModeHost::noHomeButton() const { return m_c.noHomeButton; }
bool MainModeHost::iPhoneX() const { return m_c.iPhoneX; }
bool MainModeHost::iPhone5() const { return m_c.iPhone5; }
bool MainModeHost::specialAccess() const { return m_c.specialAccess; }

View* MainModeHost::rootView() { return m_c.view().get(); }
View* MainModeHost::mainView() { return rootView(); }

namespace {
// The view over the canvas that takes its touches; null without one.
std::shared_ptr<View> canvasTouchView(const RodozidiViewController& c)
{
    View* parent = c.myPaintView ? c.myPaintView->superview() : nullptr;
    if (parent)
        for (const auto& sub : parent->subviews())
            if (dynamic_cast<PaintTouchView*>(sub.get()))
                return sub;
    return nullptr;
}
} // namespace

View* MainModeHost::paintView()
{
    // Beneath the view that takes the canvas touches nothing gets a touch.
    if (auto touches = canvasTouchView(m_c))
        return touches.get();
    return m_c.myPaintView.get();
}

void MainModeHost::sendPaintViewToBack()
{
    if (auto panel = m_c.controlsPanel.lock())
        if (View* parent = panel->superview())
            parent->sendSubviewToBack(panel);
    // The canvas's touch view goes back with it, so it stays under the pen panel.
    if (auto touches = canvasTouchView(m_c))
        if (View* parent = touches->superview())
            parent->sendSubviewToBack(touches);
    if (m_c.myPaintView)
        if (View* parent = m_c.myPaintView->superview())
            parent->sendSubviewToBack(m_c.myPaintView);
}

void MainModeHost::setPenPanelTransform(const AffineTransform& transform)
{
    auto panel = m_c.controlsPanel.lock();
    if (!panel)
        return;
    // The phone's bar at rest keeps the size the start gave it: a drawing
    // opened from the gallery leaves it as it was.
    panel->setTransform(m_c.iPhone && transform.isIdentity() ? penPanelRest(m_c.zoll11) : transform);
    // On the phone the colours stand beside an open box while a solid
    // moves them under it, and go under the box again without one.
    if (m_c.iPhone) {
        const auto open = [](const auto& outlet) {
            const auto button = outlet.lock();
            return button && button->isSelected();
        };
        const bool show = !transform.isIdentity() || (!open(m_c.switchBoxButton) && !open(m_c.uiBoxButton));
        panel->setAlpha(show ? 1 : 0);
        panel->userInteractionEnabled = show;
    }
}

AffineTransform MainModeHost::phoneSphereTransform(bool lower) const
{
    return lower ? m_c.controlsClosedBox : m_c.controlsOpenBox;
}

void MainModeHost::presetViewToFront()
{
    if (m_c.presetView)
        if (View* parent = m_c.presetView->superview())
            parent->bringSubviewToFront(m_c.presetView);
}

void MainModeHost::showAlert(const std::string& title, const std::string& message)
{
    auto root = m_c.view();
    if (!root)
        return;
    auto alert = AlertController::create(title, message, AlertStyle::Alert);
    alert->addAction({ "OK", AlertActionStyle::Default, {} });
    alert->present(*root, true);
}

void MainModeHost::gridOn()
{
    if (ToolController* tools = m_c.menuPages ? m_c.menuPages->tools() : nullptr)
        tools->gridOn();
}

void MainModeHost::gridOff()
{
    if (ToolController* tools = m_c.menuPages ? m_c.menuPages->tools() : nullptr)
        tools->gridOff();
}

namespace {
PenBrushController* brushPage(const RodozidiViewController& c)
{
    return c.menuContainer ? dynamic_cast<PenBrushController*>(c.menuContainer->brushMenu().get()) : nullptr;
}
} // namespace

void MainModeHost::brushMenuUpdate()
{
    if (PenBrushController* page = brushPage(m_c))
        page->update();
}

void MainModeHost::brushMenuNeedsDisplay()
{
    if (PenBrushController* page = brushPage(m_c))
        page->setNeedsDisplay();
}

void MainModeHost::presetsBrush(int slot)
{
    PresetView* presets = m_c.presetView.get();
    if (!presets)
        return;
    switch (slot) {
    case 1: return presets->setBBrush1();
    case 2: return presets->setBBrush2();
    case 3: return presets->setBBrush3();
    case 4: return presets->setBBrush4();
    default: return presets->setBNoBrush();
    }
}

void MainModeHost::presetsLayer(int layer)
{
    PresetView* presets = m_c.presetView.get();
    if (!presets)
        return;
    switch (layer) {
    case 1: return presets->chooseLayer1();
    case 2: return presets->chooseLayer2();
    case 3: return presets->chooseLayer3();
    default: return;
    }
}

void MainModeHost::presetsEraser(bool on)
{
    if (m_c.presetView)
        m_c.presetView->setEraserVal(on);
}

PenToolCommands* columnPenTools(RodozidiViewController& c)
{
    if (!c.modeControls)
        return nullptr;
    PenToolCommands& pen = c.modeControls->penTools();
    if (!c.toolColumn)
        return &pen;
    // The phone makes its buttons at the panel's first showing: take them
    // over whenever the column's set differs from the commands' one.
    const ToolButtons& buttons = c.toolColumn->buttons();
    if (pen.nibButton() != buttons.brushes[2] || pen.eraserButton() != buttons.eraser) {
        pen.setNibType(c.nibType);
        pen.adoptColumnButtons(buttons);
    }
    GeometryButtons& geometry = c.modeControls->geometryButtons();
    if (buttons.grid && geometry.gridButton() != buttons.grid)
        geometry.adoptGridButton(buttons.grid);
    SphereMode& sphere = c.modeControls->sphereMode();
    if (buttons.sphere && sphere.sphereButton() != buttons.sphere)
        sphere.adoptColumnButtons(buttons.sphere, buttons.egg, buttons.eggGrid);
    return &pen;
}

void columnNibDrag(RodozidiViewController& c, NibDrag phase, Point location)
{
    PenToolCommands* pen = columnPenTools(c);
    if (!pen)
        return;
    switch (phase) {
    case NibDrag::Began: pen->dragBegan(location); break;
    case NibDrag::Moving: pen->dragMoving(location); break;
    case NibDrag::Ended: pen->dragEnded(location); break;
    }
    c.nibType = pen->nibType();
}

} // namespace rodozidi
