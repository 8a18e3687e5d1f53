#include "app/OrientationLayout.h"

#include "app/ModeControlsStandIn.h"
#include "app/RodozidiViewController.h"
#include "menus/MyMenuContainer.h"
#include "paint/render/PaintViewEngine.h"
#include "pen/MyControls.h"
#include "pen/pages/DynamicPenControl.h"
#include "pen/pages/PenColourPanel.h"
#include "pen/preview/StrokePreview.h"
#include "platform/Animation.h"
#include "platform/Button.h"
#include "platform/Window.h"
#include "platform/core/Log.h"

#include <numbers>

namespace rodozidi {

namespace {

constexpr double kPi = std::numbers::pi;

AffineTransform T(double x, double y) { return AffineTransform::makeTranslation(x, y); }
AffineTransform R(double a) { return AffineTransform::makeRotation(a); }
// The quarter turn back, then the move.
AffineTransform RT(double x, double y) { return R(-kPi / 2).concat(T(x, y)); }

template <typename P>
void place(const P& outlet, const AffineTransform& t)
{
    if (auto v = outlet.lock())
        v->setTransform(t);
}

void placeShared(const std::shared_ptr<View>& v, const AffineTransform& t)
{
    if (v)
        v->setTransform(t);
}

} // namespace

OrientationLayout::OrientationLayout(RodozidiViewController& controller) : m_c(controller) {}

void OrientationLayout::orientationChanged(DeviceOrientation orientation)
{
    if (m_c.iPhone)
        return;
    switch (orientation) {
    case DeviceOrientation::Portrait:
    case DeviceOrientation::PortraitUpsideDown: gotoPortrait(); break;
    case DeviceOrientation::LandscapeLeft:
    case DeviceOrientation::LandscapeRight: gotoLandscape(); break;
    default: break;
    }
}

void OrientationLayout::gotoPortrait()
{
    m_c.portrait = true;
    auto wrapper = m_c.noRotateWrapper.lock();
    animate(1.0, [wrapper] {
        if (wrapper)
            wrapper->setTransform(R(kPi / 2));
    });
    m_c.orientation = 1;
    animate(0.5, [this] { setPortraitPosition(); });
}

void OrientationLayout::gotoLandscape()
{
    m_c.portrait = false;
    auto wrapper = m_c.noRotateWrapper.lock();
    animate(1.0, [wrapper] {
        if (wrapper)
            wrapper->setTransform(AffineTransform {});
    });
    m_c.orientation = 0;
    animate(0.5, [this] { setLandscapePosition(); });
}

void OrientationLayout::setPortraitPosition()
{
    adjustUI();
    setRestPortrait();
    if (m_c.dynamicPenControl && m_c.dynamicPenControl->dynArrow())
        m_c.dynamicPenControl->dynArrow()->setAlpha(0);
}

void OrientationLayout::setLandscapePosition()
{
    adjustUI();
    setRestLandscape();
}

void OrientationLayout::setRestPortrait()
{
    ModeControlsStandIn* modes = m_c.modes.get();
    place(m_c.proButton, RT(0, -420));
    if (modes) {
        placeShared(modes->EggButton, RT(0, -40));
        placeShared(modes->EggGridButton, RT(50, 10));
        placeShared(modes->eraser, RT(205, 50));
    }
    place(m_c.glowButton, RT(150, 0));
    place(m_c.rosetteSwitch, RT(-48, -85));
    placeShared(m_c.layerButton, RT(100, -48));
    place(m_c.UndoButton, RT(100, -150));
    place(m_c.RedoButton, RT(50, -197));
    auto panel = m_c.controlsPanel.lock();
    if (panel && m_c.myControls && m_c.myControls->on && m_c.noHomeButton) {
        const double x = m_c.zoll11 ? (m_c.proActive ? -60 : -10) : (m_c.proActive ? -70 : -20);
        panel->setTransform(m_c.zoll11 ? AffineTransform::makeScale(0.93, 0.93).concat(T(x, 0)) : T(x, 0));
    }
    place(m_c.TrashButton, m_c.presetViewShowing ? RT(0, -237) : RT(0, -277));
    place(m_c.GearButton, RT(200, -330));
    place(m_c.ExportButton, RT(150, -380));
    place(m_c.questionmark, RT(45, -370));
    place(m_c.tipButton, RT(50, -375));
    place(m_c.SliderGroup, RT(0, 260));
    m_c.flipPLViews(true);
    if (auto* pen = dynamic_cast<PenColourPanel*>(panel.get())) {
        placeShared(pen->labc(), RT(-68, -350));
        placeShared(pen->lab1c(), RT(-45, -373));
    }
    if (modes)
        modes->setProOri(R(-kPi / 2));
    if (m_c.reallyEgg && m_c.myPaintView)
        m_c.myPaintView->relayout();
}

void OrientationLayout::setRestLandscape()
{
    ModeControlsStandIn* modes = m_c.modes.get();
    for (const auto* outlet : { &m_c.proButton, &m_c.HomeButton, &m_c.glowButton, &m_c.ExportButton, &m_c.questionmark,
                                &m_c.rosetteSwitch, &m_c.tipButton, &m_c.UndoButton, &m_c.RedoButton, &m_c.TrashButton,
                                &m_c.GearButton })
        place(*outlet, AffineTransform {});
    if (modes)
        for (const auto& b : { modes->EggButton, modes->EggGridButton, modes->eraser })
            placeShared(b, AffineTransform {});
    placeShared(m_c.geo, AffineTransform {});
    placeShared(m_c.layerButton, AffineTransform {});
    auto panel = m_c.controlsPanel.lock();
    if (panel && m_c.myControls && m_c.myControls->on) {
        const AffineTransform move = T(m_c.proActive ? -40 : 0, 0);
        panel->setTransform(m_c.zoll11 ? AffineTransform::makeScale(0.93, 0.93).concat(move) : move);
    }
    if (modes)
        modes->setProOri(AffineTransform {});
    if (auto* pen = dynamic_cast<PenColourPanel*>(panel.get())) {
        placeShared(pen->labc(), AffineTransform {});
        placeShared(pen->lab1c(), AffineTransform {});
    }
    place(m_c.SliderGroup, T(0, 0));
    m_c.flipPLViews(false);
    if (m_c.reallyEgg && m_c.myPaintView)
        m_c.myPaintView->relayout();
}

void OrientationLayout::adjustUI()
{
    logDebug("Adjust UI\n");
    const auto rosette = m_c.rosetteSwitch.lock();
    const bool r = rosette && rosette->isSelected();
    bool s = m_c.sphereActive;
    bool g = !r && !s;
    if (m_c.myPaintView && m_c.myPaintView->properties().sphereType == 4 && !r) {
        g = true;
        s = false;
    }
    if (auto groups = m_c.SymmetryButtons.lock())
        groups->setAlpha(g ? 1 : 0);
    if (m_c.rosetteButtons)
        m_c.rosetteButtons->setAlpha(r ? 1 : 0);
    if (m_c.sphereButtons)
        m_c.sphereButtons->setAlpha(s ? 1 : 0);
    if (m_c.portrait) {
        setPortraitRos(0, 265);
        setPortraitGroups(0, 265);
        setPortraitSphere(0, 265);
    } else {
        setLandscapeRos(r ? 0 : 350, 0);
        setLandscapeGroups(g ? 0 : 350, 0);
        setLandscapeSphere(s ? 0 : 350, 0);
    }
    adaptMenuContainer();
}

void OrientationLayout::adaptMenuContainer()
{
    AffineTransform menu, preview;
    if (m_c.portrait) {
        menu = m_c.zoll11 ? T(-12, 4) : T(38, 4);
        preview = m_c.zoll11 ? T(-15, -5) : T(35, -5);
    } else {
        const bool on = m_c.myControls && m_c.myControls->on;
        const double x = !on ? 270 : (m_c.proActive ? -40 : 0);
        menu = preview = T(x, 0);
    }
    placeShared(m_c.menuContainer, menu);
    placeShared(m_c.strokePreview, preview);
}

void OrientationLayout::setLandscapeGroups(float x, float y) { place(m_c.SymmetryButtons, T(x, y)); }
void OrientationLayout::setPortraitGroups(float x, float y) { place(m_c.SymmetryButtons, RT(x, y)); }
void OrientationLayout::setLandscapeRos(float x, float y) { placeShared(m_c.rosetteButtons, T(x, y)); }
void OrientationLayout::setPortraitRos(float x, float y) { placeShared(m_c.rosetteButtons, RT(x, 60 + y)); }
void OrientationLayout::setLandscapeSphere(float x, float y) { placeShared(m_c.sphereButtons, T(x, y)); }
void OrientationLayout::setPortraitSphere(float x, float y) { placeShared(m_c.sphereButtons, RT(x, y)); }

Rect OrientationLayout::uiBoxFrame() const
{
    const auto button = m_c.uiBoxButton.lock();
    const auto bulb = m_c.bulbBut.lock();
    const Rect& r = bulb && bulb->isSelected() ? m_c.uiBoxR1 : m_c.uiBoxR0;
    const double x = button && button->isSelected() ? 5 : -300;
    return { x, r.origin.y + m_c.iPhoneXShift + 75, m_c.uiBoxR0.size.width, r.size.height };
}

Rect OrientationLayout::switchBoxFrame() const
{
    const auto button = m_c.switchBoxButton.lock();
    const auto bulb = m_c.bulbBut.lock();
    const Rect& r = bulb && bulb->isSelected() ? m_c.switchBoxR1 : m_c.switchBoxR0;
    const double x = button && button->isSelected() ? 5 : -300;
    Rect f { x, r.origin.y + m_c.iPhoneXShift + 75, m_c.switchBoxR0.size.width, r.size.height };
    if (m_c.sphereActive) {
        f.origin.y += 152;
        f.size.height -= 152;
    }
    return f;
}

} // namespace rodozidi
