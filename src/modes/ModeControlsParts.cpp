// Where the group, rosette and disc commands meet the sphere, egg and local
// symmetry parts: once the part's button is made the part answers, before
// that the host's stand-ins do.
#include "modes/ModeControls.h"

#include "modes/LocalSymmetryPanel.h"
#include "modes/ModeHost.h"
#include "modes/SphereMode.h"

namespace rodozidi {

bool ModeControls::sphereActive() const { return m_sphere->built() ? m_sphere->sphereActive() : m_host.sphereActive(); }

bool ModeControls::reallyEgg() const { return m_sphere->reallyEgg(); }

bool ModeControls::sphereSelected() const
{
    return m_sphere->built() ? m_sphere->sphereSelected() : m_host.sphereSelected();
}

bool ModeControls::eggSelected() const { return m_sphere->built() ? m_sphere->eggSelected() : m_host.eggSelected(); }

void ModeControls::callSphere()
{
    if (m_sphere->built())
        m_sphere->sphere();
    else
        m_host.sphere();
}

void ModeControls::callEgg()
{
    if (m_sphere->built())
        m_sphere->egg();
    else
        m_host.egg();
}

void ModeControls::enableSphereButtons()
{
    if (m_sphere->built())
        m_sphere->enableSphere();
    else
        m_host.enableSphere();
}

void ModeControls::disableSphereButtons()
{
    if (m_sphere->built())
        m_sphere->disableSphere();
    else
        m_host.disableSphere();
}

void ModeControls::coverEggButtons(bool covered)
{
    if (m_sphere->built())
        m_sphere->rosetteCoversEggButtons(covered);
    else
        m_host.rosetteCoversEggButtons(covered);
}

void ModeControls::updateInfoForLocalSym() { m_local->updateInfoForLocalSym(); }

} // namespace rodozidi
