// The phone's sphere switching and layout, and the egg and its density button.
#include "modes/SphereMode.h"

#include "modes/GeometryButtons.h"
#include "modes/ModeControls.h"
#include "modes/ModeEngine.h"
#include "modes/ModeHost.h"
#include "platform/Animation.h"
#include "platform/Button.h"
#include "platform/View.h"
#include "pen/MyControls.h"

#include <algorithm>

namespace rodozidi {

// ---------------------------------------------------------------- phone

void SphereMode::showSphereViewiPhone()
{
    // Repeated from showSphereView because this method can also be called directly; it comes
    // before the fade, so group 20 shows no black flash.
    if (m_engine.group() == 20)
        return;
    // The state flips at the tap, so a second tap during the fade sees it;
    // the fade only covers the change.
    phoneFade();
    if (m_sphereActive)
        phoneSphereOff();
    else
        phoneSphereOn();
    if (m_sphereButton)
        m_sphereButton->setNeedsDisplay();
}

void SphereMode::phoneSphereOff()
{
    turnOffSphere();
    // turnOffSphere lays nothing out on the phone, so it is done here, before the box gets its
    // buttons back.
    m_engine.relayout();
    m_host.penStateNeedsDisplay();
    prepareiPhoneForSphereOff();
}

void SphereMode::phoneSphereOn()
{
    // Kept from before the solid is chosen, because both branches below can reset the variant to
    // 0.
    const int oldVariant = m_engine.colorVar();
    m_engine.setShowSphere(true);
    if (m_sphereButton)
        m_sphereButton->setSelected(true);
    m_sphereActive = true;
    const Choice choice = choiceForGroup(m_engine.group());
    // With the egg on, the twin sets the same solid and group but highlights no row in the panel.
    if (m_reallyEgg)
        eggTwin(choice.row);
    else
        panelCommand(choice.row);
    m_engine.initGeometry();
    prepareiPhoneForSphere();
    m_host.penStateNeedsDisplay();
    // The same test as on the tablet, with a fresh layout first so that rendering starts from the
    // new mesh.
    if (choice.matched && oldVariant == 0 && m_engine.numbStrokes() > 0) {
        m_engine.relayout();
        m_engine.startRendering();
    }
}

void SphereMode::phoneFade()
{
    View* main = m_host.mainView();
    // Without a main view only the fade is dropped; the caller still switches the solid.
    if (!main)
        return;
    auto black = View::make(Rect { 0, 0, 320, 524 });
    black->setBackgroundColor(Color::black());
    black->setAlpha(0);
    main->addSubview(black);
    // Both completions hold the view by shared pointer, so it lives until the second one removes
    // it, about 0.6 seconds after the tap.
    animate(kFadeDuration, [&] { black->setAlpha(1); }, [black](bool) {
        animate(kFadeDuration, [&] { black->setAlpha(0); }, [black](bool) { black->removeFromSuperview(); });
    });
}

void SphereMode::prepareiPhoneForSphere(bool lower)
{
    m_host.sendPaintViewToBack();
    m_host.setPenPanelTransform(m_host.phoneSphereTransform(lower));
    m_host.penStateNeedsDisplay();
    // The rows were parked 400 to the right when built; the identity transform brings them into
    // the box.
    for (const auto& row : m_rows)
        if (row)
            row->setTransform(AffineTransform::identity());
    // The group and variant buttons leave the box but stay reachable through the controls, which
    // is how prepareiPhoneForSphereOff can add them again.
    for (int p = 0; p < kGroupButtonCount; ++p)
        if (auto button = m_controls.groupButton(p))
            button->removeFromSuperview();
    for (int v = 0; v < 4; ++v)
        if (auto button = m_controls.variantButton(v))
            button->removeFromSuperview();
    // The shift up equals the distance the box's origin moves down below.
    if (m_sphereButton)
        m_sphereButton->setTransform(AffineTransform::makeTranslation(0, -kBoxShift));
    // The box gives its top to the panel once, however often this runs.
    if (View* box = m_host.groupButtonView(); box && !m_boxShrunk) {
        // The bottom edge stays put: a box at y 100 with height 300 becomes y 250 with height 150,
        // ending at 400 both times.
        Rect frame = box->frame();
        frame.origin.y += kBoxShift;
        frame.size.height -= kBoxShift;
        box->setFrame(frame);
        m_boxShrunk = true;
    }
    if (auto rosette = m_controls.rosetteSwitch()) {
        rosette->setAlpha(0);
        rosette->setEnabled(false);
    }
}

void SphereMode::prepareiPhoneForSphereOff()
{
    m_host.setPenPanelTransform(AffineTransform::identity());
    m_host.penStateNeedsDisplay();
    View* box = m_host.groupButtonView();
    // The egg can be switched off without the box ever having shrunk, since prepareiPhoneForEggs
    // leaves it alone; without the flag the box would then grow by 150 too much.
    if (box && m_boxShrunk) {
        Rect frame = box->frame();
        frame.origin.y -= kBoxShift;
        frame.size.height += kBoxShift;
        box->setFrame(frame);
        m_boxShrunk = false;
    }
    if (box) {
        for (int p = 0; p < kGroupButtonCount; ++p)
            if (auto button = m_controls.groupButton(p))
                box->addSubview(button);
        for (int v = 0; v < 4; ++v)
            if (auto button = m_controls.variantButton(v))
                box->addSubview(button);
    }
    // The rosette switch and the group buttons as the lattice filters allow.
    m_controls.adjustAlphaForiPhone();
    if (m_sphereButton)
        m_sphereButton->setTransform(AffineTransform::identity());
    for (const auto& row : m_rows)
        if (row)
            row->setTransform(AffineTransform::makeTranslation(400, 0));
}

// ---------------------------------------------------------------- egg

int SphereMode::nextEggDensity(int n)
{
    // A loaded drawing can bring 13 or 14, which setEggRodureN accepts; the next tap then gives 9.
    if (n < 4 || n > 12)
        return 9;
    return n == 12 ? 4 : n + 1;
}

int SphereMode::eggRodureN() const { return m_engine.eggRodureN(); }
bool SphereMode::eggDoubleDense() const { return m_engine.eggDoubleDense(); }
// Values are forced into 4 to 14, so 2 becomes 4 and 20 becomes 14.
void SphereMode::setEggRodureN(int n) { m_engine.setEggRodureN(std::clamp(n, 4, 14)); }
void SphereMode::setEggDoubleDense(bool dense) { m_engine.setEggDoubleDense(dense); }

void SphereMode::setReallyEgg(bool egg)
{
    // Both copies are set together, so the buttons here and the host's drawing agree on the egg.
    m_reallyEgg = egg;
    m_host.setReallyEgg(egg);
}

void SphereMode::egg()
{
    if (auto hyperbolic = m_controls.hyperbolicButton(); hyperbolic && hyperbolic->isSelected())
        return;
    m_host.perhapsExplainEgg();
    m_controls.geometryButtons().turnOffGeo();
    if (blocked())
        return;
    const bool on = !eggSelected();
    if (m_eggButton)
        m_eggButton->setSelected(on);
    m_eggActive = on;
    if (phone()) {
        if (on)
            prepareiPhoneForEggs();
        else if (!m_sphereActive)
            prepareiPhoneForSphereOff();
    }
    setReallyEgg(on);
    // With a solid on, the egg only changes how it is shown and the solid stays. With none, the
    // egg carries the plane pattern as solid 4, and switching it off returns to solid 0 with the
    // view hidden.
    if (!m_sphereActive) {
        if (m_reallyEgg) {
            m_engine.setSphereType(4);
            m_engine.setShowSphere(true);
            m_engine.initGeometry();
        } else {
            m_engine.setSphereType(0);
            m_engine.setShowSphere(false);
        }
    }
    if (m_eggGridButton)
        m_eggGridButton->setAlpha(on ? 1.0 : 0.0);
    m_engine.relayout();
}

void SphereMode::eggGrid()
{
    // The button has two meanings: on a solid it toggles the double density, and on the plane
    // pattern it steps the number, for example from 8 to 9 or from 12 to 4. Either way the
    // geometry is rebuilt before the layout.
    if (m_sphereActive) {
        m_engine.setEggDoubleDense(!m_engine.eggDoubleDense());
        m_engine.initGeometry();
    } else {
        m_engine.setEggRodureN(nextEggDensity(m_engine.eggRodureN()));
        m_engine.setSphereType(4);
        m_engine.setShowSphere(true);
        m_engine.initGeometry();
    }
    m_engine.relayout();
}

void SphereMode::prepareiPhoneForEggs()
{
    // Only the pen panel moves; the box keeps its size and its group and variant buttons, unlike
    // in prepareiPhoneForSphere.
    m_host.sendPaintViewToBack();
    m_host.setPenPanelTransform(m_host.phoneSphereTransform(false));
    m_host.penStateNeedsDisplay();
}

} // namespace rodozidi
