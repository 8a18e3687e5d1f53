#include "app/QuickAccess.h"

#include "app/MainMenuPages.h"
#include "app/OrientationLayout.h"
#include "app/RodozidiViewController.h"
#include "menus/PresetView.h"
#include "pen/pages/DynamicPenControl.h"
#include "pen/pages/PenColourPanel.h"
#include "platform/Animation.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/UserDefaults.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/Timer.h"

#include <cmath>
#include <numbers>

namespace rodozidi {

QuickAccess::QuickAccess(RodozidiViewController& controller) : m_c(controller) {}

QuickAccess::~QuickAccess()
{
    if (m_pulse)
        m_pulse->invalidate();
}

std::shared_ptr<View> QuickAccess::makePanel()
{
    m_c.presetView = PresetView::create(m_c.menuPages.get(), { m_c.presetViewX, m_c.presetViewY }, m_c.portrait);
    m_c.presetView->applyPanelLook(false, m_c.portrait);
    // Closed, the panel's buttons are clipped away; hidden, they take no touches either.
    m_c.presetView->setHidden(true);
    return m_c.presetView;
}

void QuickAccess::build(View& penPanel)
{
    m_c.presetViewWL = m_c.presetViewWP = 250;
    m_c.presetViewHL = 400;
    m_c.presetViewHP = 445;
    m_c.presetViewX = m_c.presetViewY = 23;
    panel = makePanel();
    penPanel.addSubview(panel);
    auto button = Button::create();
    button->setFrame({ 125, 5, 40, 30 });
    button->setImage(Image::named("QuickAccess.png"), ControlState::Normal);
    button->setBorderWidth(0);
    button->setAlpha(0.5);
    button->addAction([this](Control& sender) { togglePresetView(dynamic_cast<Button*>(&sender)); },
                      ControlEvent::TouchUpInside);
    penPanel.addSubview(button);
    m_c.presetViewButton = button;
}

void QuickAccess::startIfDue()
{
    const UserDefaults& defaults = UserDefaults::standard();
    if (!m_c.iPhone && m_c.presetViewButton && defaults.integerForKey("numberOfProLaunches") > 2
        && !defaults.boolForKey("didUsePresetView"))
        startAnimation2();
}

void QuickAccess::togglePresetView(Button* sender)
{
    stopAnimation2();
    if (!sender)
        return;
    sender->setAlpha(0.5);
    UserDefaults::standard().setBool("didUsePresetView", true);
    sender->setSelected(!sender->isSelected());
    // The button stays over the open panel, which reaches past it in portrait.
    if (panel && panel->superview()) {
        panel->superview()->bringSubviewToFront(panel);
        panel->superview()->bringSubviewToFront(sender->shared_from_this());
    }
    const bool open = sender->isSelected();
    m_c.presetViewShowing = open;
    // In portrait the panel stands above the bottom row of buttons, beside
    // which the dots' last row would peek out: the open panel holds the pen's
    // colours, so the dots under it go.
    if (auto* pen = dynamic_cast<PenColourPanel*>(m_c.controlsPanel.lock().get()))
        pen->setDotsCovered(open);
    const Rect frame = m_c.orientationLayout ? m_c.orientationLayout->presetPanelFrame(m_c.portrait, open) : Rect {};
    const AffineTransform turned = m_c.orientationLayout ? m_c.orientationLayout->presetButtonTurn() : AffineTransform {};
    if (panel && open)
        panel->setHidden(false);
    animate(0.6, [this, frame, turned, sender] {
        if (panel)
            panel->setFrame(frame);
        if (m_c.portrait && m_c.orientationLayout)
            m_c.orientationLayout->setRestPortrait();
        else
            sender->setTransform(turned);
        if (auto colours = m_c.colorSwitch.lock())
            colours->setAlpha(m_c.presetViewShowing && !m_c.proActive ? 0 : 1);
        // The open panel covers the pen sliders; their icons would peek past its edge.
        if (auto sliders = m_c.SliderGroup.lock())
            sliders->setAlpha(m_c.presetViewShowing ? 0 : 1);
    }, [this](bool) {
        // Reopened meanwhile: stays shown.
        if (panel && !m_c.presetViewShowing)
            panel->setHidden(true);
    });
    // The gradient samples take the pen's current colour.
    if (m_c.presetView)
        m_c.presetView->performUpdate();
    if (m_c.dynamicPenControl)
        m_c.dynamicPenControl->refreshArrow();
}

void QuickAccess::startAnimation2()
{
    if (m_pulse)
        return;
    m_t0 = Clock::current().wallTime();
    m_pulse = Timer::scheduled(1.0 / 30, true, [this](Timer&) { tick2(); });
    logDebug("START\n");
}

void QuickAccess::tick2()
{
    // The button's own part of the window is repainted, nothing else.
    if (auto* button = m_c.presetViewButton.get())
        button->changeInPlace(
            [&] { button->setAlpha(std::cos(3 * (Clock::current().wallTime() - m_t0)) / 3 + 0.66); });
}

void QuickAccess::stopAnimation2()
{
    if (m_pulse)
        m_pulse->invalidate();
    m_pulse.reset();
    logDebug("STOP\n");
}

} // namespace rodozidi
