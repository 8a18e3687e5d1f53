#include "app/MainModeHost.h"

#include "app/OrientationLayout.h"
#include "app/RodozidiViewController.h"
#include "app/MainToolColumn.h"
#include "paint/render/PaintViewEngine.h"
#include "platform/Button.h"
#include "platform/Slider.h"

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
}

void MainModeHost::setPenPanelAlpha(double alpha)
{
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

void MainModeHost::rosetteCoversEggButtons(bool covered)
{
    if (!m_c.toolColumn)
        return;
    if (const auto& egg = m_c.toolColumn->buttons().egg)
        egg->setAlpha(covered ? 0 : 1);
    if (const auto& grid = m_c.toolColumn->buttons().eggGrid; grid && covered)
        grid->setAlpha(0);
}

void MainModeHost::removeLocalSymmetryPanel()
{
    if (m_c.localSymView)
        m_c.localSymView->setAlpha(0);
}

bool MainModeHost::proActive() const { return m_c.proActive; }

void MainModeHost::showToolColumnForDocument()
{
    if (m_c.toolColumn)
        m_c.toolColumn->showProMenu(true);
    if (auto pro = m_c.proButton.lock())
        pro->setSelected(true);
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
    m_eggWithoutView = egg && m_c.myPaintView && !m_c.myPaintView->isMetal();
    m_c.reallyEgg = egg && !m_eggWithoutView;
}

void MainModeHost::showDocumentSphere(bool on, int sphereType, int group)
{
    if (!on || m_eggWithoutView || !m_c.toolColumn)
        return;
    m_c.toolColumn->showSphereView(sphereType, group);
}

} // namespace rodozidi
