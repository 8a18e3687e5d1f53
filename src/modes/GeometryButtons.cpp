/*
 * Runs two toggle buttons whose selected flags hold the on/off state that is passed on to the
 * engine or the host. The geometry button is made first and gets its place and actions when the
 * column is shown. Touch down starts a one-second timer, and release, cancel or destruction ends
 * it; if it fires, the engine gets a single modal run instead of a lasting mode.
 */
#include "modes/GeometryButtons.h"

#include "modes/ModeControls.h"
#include "modes/ModeEngine.h"
#include "modes/ModeHost.h"
#include "modes/ModeWidgets.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/core/Timer.h"

namespace rodozidi {

namespace W = ModeWidgets;

GeometryButtons::GeometryButtons(ModeControls& controls, ModeEngine& engine, ModeHost& host)
    : m_controls(controls)
    , m_engine(engine)
    , m_host(host)
{
}

// The timer's callback captures this, so a pending press must end before the object does.
GeometryButtons::~GeometryButtons() { cancelTimer(); }

std::shared_ptr<Button> GeometryButtons::makeGeoButton(const Rect& frame)
{
    // Made without parent or actions; addGeometryButton supplies both.
    m_geo = W::imageButton("Geometric.png", frame, nullptr);
    m_geo->setImage(Image::named("GeometricB.png"), ControlState::Selected);
    return m_geo;
}

std::shared_ptr<Button> GeometryButtons::makeGridButton(View* parent, const Rect& frame)
{
    m_grid = W::imageButton("Hexagrid.png", frame, parent);
    m_grid->setImage(Image::named("HexagridB.png"), ControlState::Selected);
    m_grid->addAction([this](Control&) { activateGrid(); }, ControlEvent::TouchUpInside);
    return m_grid;
}

void GeometryButtons::addGeometryButton(View* column)
{
    if (!m_geo)
        return;
    m_geo->setFrame({ 5, 340, 40, 40 });
    W::addTo(m_geo, column);
    m_host.presetViewToFront();
    m_geo->setAlpha(0.5);
    m_geo->showsTouchWhenHighlighted = true;
    // Shown again and again, the button keeps one set of actions.
    if (m_targetsAttached)
        return;
    // Set once and not cleared by removeGeometryButton. A second set of actions would run
    // activateGeo twice per tap, switching the mode on and straight off again.
    m_targetsAttached = true;
    m_geo->addAction([this](Control&) { activateGeo(); }, ControlEvent::TouchUpInside);
    m_geo->addAction([this](Control&) { geoDown(); }, ControlEvent::TouchDown);
    m_geo->addAction([this](Control&) { geoUp(); }, ControlEvent::TouchUpInside | ControlEvent::TouchUpOutside);
    m_geo->addAction([this](Control&) { geoCancel(); }, ControlEvent::TouchCancel);
}

void GeometryButtons::removeGeometryButton()
{
    if (m_geo)
        m_geo->removeFromSuperview();
}

void GeometryButtons::activateGeo()
{
    // With a solid or the egg shown, a tap can only leave the mode off, whatever the button's
    // state was.
    if (m_controls.sphereActive() || m_controls.reallyEgg()) {
        m_engine.setGeometryMode(false);
        if (m_geo)
            m_geo->setSelected(false);
    } else if (m_geo) {
        m_geo->setSelected(!m_geo->isSelected());
        m_engine.setGeometryMode(m_geo->isSelected());
    }
    m_host.penStateNeedsDisplay();
}

void GeometryButtons::cancelTimer()
{
    if (m_timer)
        m_timer->invalidate();
    // Dropping the pointer is what turns longPressPending false. Calling this with no timer
    // pending does nothing.
    m_timer.reset();
}

void GeometryButtons::geoDown()
{
    // A press that replaces one still pending ends the old one's timer.
    cancelTimer();
    m_timer = Timer::scheduled(kLongPress, false, [this](Timer&) { geoTimerEvent(); });
}

void GeometryButtons::geoUp() { cancelTimer(); }

void GeometryButtons::geoCancel() { cancelTimer(); }

void GeometryButtons::geoTimerEvent()
{
    // The timer has fired but is still held here, so it is dropped before the early returns below.
    cancelTimer();
    if (m_geo && m_geo->isSelected())
        return;
    // Tested when the timer fires, not at touch down, so a solid shown during the press still
    // counts.
    if (m_controls.sphereActive() || m_controls.reallyEgg())
        return;
    m_engine.modalGeoMode();
}

void GeometryButtons::turnOffGeo()
{
    if (m_geo)
        m_geo->setSelected(false);
    // The engine is told even when no geometry button has been made.
    m_engine.setGeometryMode(false);
    m_host.penStateNeedsDisplay();
}

void GeometryButtons::activateGrid()
{
    // The button comes from makeGridButton or adoptGridButton; before either there is no state to
    // flip.
    if (!m_grid)
        return;
    m_grid->setSelected(!m_grid->isSelected());
    if (m_grid->isSelected())
        m_host.gridOn();
    else
        m_host.gridOff();
}

} // namespace rodozidi
