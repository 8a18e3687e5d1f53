// The hyperbolic disc button: switching the disc on and off, showing it for a
// loaded drawing, and when the button may be used.
#include "modes/ModeControls.h"

#include "modes/ModeEngine.h"
#include "modes/ModeHost.h"
#include "platform/Button.h"
#include "platform/UserDefaults.h"

namespace rodozidi {

namespace {

constexpr double kAvailableAlpha = 0.7;
constexpr double kUnavailableAlpha = 0.3;

} // namespace

// A selected button stays available whatever the other values are, so the disc can be switched off
// again. To switch it on, all four other conditions must hold: with the plain variant, no design
// default and no rosette, pen group 8 gives false and 9 gives true.
bool ModeControls::hyperbolicAvailable(bool selected, bool designDefault, bool plainVariant, int penGroup,
                                       bool rosetteOn)
{
    return selected || (!designDefault && plainVariant && penGroup >= 9 && !rosetteOn);
}

// The sphere or egg is left first, because the disc uses the same showSphere flag in the engine.
void ModeControls::hyperbolic()
{
    if (blocked())
        return;
    if (sphereSelected())
        callSphere();
    if (eggSelected())
        callEgg();
    showHyperbolicView();
}

void ModeControls::showHyperbolicView()
{
    if (!blocked() && m_hyperbolicButton) {
        m_hyperbolicButton->setSelected(!m_hyperbolicButton->isSelected());
        if (m_hyperbolicButton->isSelected()) {
            hideNonHyperbolicGroups();
            m_hyperbolicButton->setAlpha(1.0);
            m_engine.showDisc(true);
            adjustColorVariations(penGroup());
            m_engine.createThmb();
            m_host.triggerHypExplanation();
        } else {
            showNonHyperbolicGroups();
            // Runs after the selection is cleared, so availability now rests on the group,
            // variant, design default and rosette alone.
            enableHyperbolic();
            m_engine.showDisc(false);
            var(0);
            adjustColorVariations(penGroup());
            m_engine.createThmb();
        }
        m_host.penStateNeedsDisplay();
    }
    // Stands outside the guarded block, so design mode is matched to the button's state even when
    // the toggle was refused.
    if (hyperbolicOn())
        disableDesignMode();
    else
        enableDesignMode();
}

// Sets the disc on instead of toggling it, so a repeated call leaves it on. It makes no blocked()
// check, thumbnail or explanation.
void ModeControls::coldShowHyperbolicView()
{
    if (!m_hyperbolicButton)
        return;
    m_hyperbolicButton->setSelected(true);
    m_hyperbolicButton->setAlpha(1.0);
    m_engine.showDisc(true);
    adjustColorVariations(penGroup());
}

void ModeControls::disableHyperbolic()
{
    if (!m_hyperbolicButton)
        return;
    m_hyperbolicButton->setAlpha(kUnavailableAlpha);
    m_hyperbolicButton->setEnabled(false);
}

void ModeControls::enableHyperbolic()
{
    if (!m_hyperbolicButton)
        return;
    const Button* plain = m_variantButtons[0].get();
    const bool available = hyperbolicAvailable(m_hyperbolicButton->isSelected(),
                                               UserDefaults::standard().boolForKey("design"),
                                               plain && plain->isSelected(), penGroup(), rosetteOn());
    if (!available) {
        disableHyperbolic();
        return;
    }
    m_hyperbolicButton->setAlpha(kAvailableAlpha);
    m_hyperbolicButton->setEnabled(true);
}

} // namespace rodozidi
