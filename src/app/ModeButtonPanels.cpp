/*
 * Creates the tablet's box for the solids' buttons, lets the sphere mode fill that box or the
 * phone's switch box, and collects the eight row buttons.
 */
#include "app/ModeButtonPanels.h"

#include "app/RodozidiViewController.h"
#include "modes/ModeControls.h"
#include "modes/SphereMode.h"
#include "platform/Button.h"

namespace rodozidi {

void ModeButtonPanels::build(View& panel, View* switchBox)
{
    const bool phone = m_c.iPhone;
    if (!phone) {
        m_c.sphereButtons = View::make<View>(Rect { 15, 430, 270, 140 });
        // The anchor is the point 37.5, 37.5 inside the box, so the centre set next, 15 + 37.5 =
        // 52.5 and 430 + 37.5 = 467.5, leaves the frame where it was.
        m_c.sphereButtons->setAnchorPoint({ 37.5 / 270, 37.5 / 140 });
        m_c.sphereButtons->setCenter({ 52.5, 467.5 });
        panel.addSubview(m_c.sphereButtons);
    }
    // The solids' row is the sphere mode's own: its buttons are the panel commands.
    if (!m_c.modeControls)
        return;
    SphereMode& sphere = m_c.modeControls->sphereMode();
    View* container = phone ? switchBox : m_c.sphereButtons.get();
    sphere.buildSphereGroupButtons(container);
    sphere.buildEggChoiceButtons(container);
    for (int row = 0; row < 8; ++row)
        sphereChoiceButtons.push_back(sphere.sphereGroupButton(row));
}

} // namespace rodozidi
