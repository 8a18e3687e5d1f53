#include "app/OrientationLayout.h"

#include "app/MainHelp.h"
#include "app/QuickAccess.h"
#include "app/MainToolColumn.h"
#include "modes/ModeControls.h"
#include "app/RodozidiViewController.h"
#include "menus/MyMenuContainer.h"
#include "menus/PresetView.h"
#include "paint/render/PaintViewEngine.h"
#include "pen/MyControls.h"
#include "pen/pages/DynamicPenControl.h"
#include "pen/pages/PenColourPanel.h"
#include "pen/preview/StrokePreview.h"
#include "platform/Animation.h"
#include "platform/Button.h"
#include "platform/GaussianBlur.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/LocalizedStrings.h"
#include "platform/ViewRenderer.h"
#include "platform/Window.h"
#include "platform/core/Log.h"

#include <numbers>

namespace rodozidi {

namespace {

constexpr double kPi = std::numbers::pi;

// The rosette panel is taller than the group buttons it replaces: it stands
// this much higher, clear of the buttons below it.
constexpr float kRosetteLift = -18;

// The portrait bottom row: raised and moved left of where the buttons'
// own places put it.
constexpr double kRowRise = 8;
constexpr double kRowLeft = 36;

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

AffineTransform penPanelRest(bool zoll11)
{
    return zoll11 ? AffineTransform::makeScale(0.93, 0.93) : AffineTransform {};
}

// Turned in place: the pen panel stands at the screen's edge, with no room
// to move the button out.
AffineTransform OrientationLayout::presetButtonTurn() const
{
    return m_c.presetViewShowing ? R(kPi) : AffineTransform {};
}

Rect OrientationLayout::presetPanelFrame(bool portrait, bool open) const
{
    // Our pen panel is laid out tighter than the panel's place assumes: in
    // landscape it opens just below its turned button, in portrait it
    // stands above the row of buttons along the screen's bottom.
    // It reaches a little further towards the pen sliders than its own
    // size, so that no slider's icon peeks out beside it.
    constexpr double kLandscapeDrop = 12;
    constexpr double kPortraitLift = 40;
    constexpr double kOverSliderIcons = 8;
    const double width = (portrait ? m_c.presetViewWP : m_c.presetViewWL) + (portrait ? 0 : kOverSliderIcons);
    const double height = !open ? 0 : portrait ? m_c.presetViewHP + 2 * kOverSliderIcons : m_c.presetViewHL;
    return { m_c.presetViewX - (portrait ? kPortraitLift : kOverSliderIcons),
             m_c.presetViewY + (portrait ? 0 : kLandscapeDrop), width, height };
}

OrientationLayout::OrientationLayout(RodozidiViewController& controller) : m_c(controller) {}

void OrientationLayout::orientationChanged(DeviceOrientation orientation)
{
    if (m_c.iPhone)
        return;
    switch (orientation) {
    case DeviceOrientation::Portrait:
    case DeviceOrientation::PortraitUpsideDown:
    case DeviceOrientation::LandscapeLeft:
    case DeviceOrientation::LandscapeRight: m_last = orientation; break;
    default: break;
    }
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
    animate(0.5, [this] {
        setPortraitPosition();
        if (m_c.help)
            m_c.help->carousel().orientationChanged(true);
    });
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
    animate(0.5, [this] {
        setLandscapePosition();
        if (m_c.help)
            m_c.help->carousel().orientationChanged(false);
    });
    if (auto blocker = m_c.portraitBlocker)
        animate(1.5, [blocker] { blocker->setAlpha(0); }, [this, blocker](bool) {
            blocker->removeFromSuperview();
            // A blocker shown again meanwhile stays.
            if (m_c.portraitBlocker == blocker)
                m_c.portraitBlocker.reset();
        });
}

void OrientationLayout::showPortraitBlocker()
{
    auto wrapper = m_c.noRotateWrapper.lock();
    auto root = m_c.view();
    if (!wrapper || !root)
        return;
    if (m_c.portraitBlocker)
        m_c.portraitBlocker->removeFromSuperview();
    auto blocker = View::make<View>(Rect { 0, 0, 1024, 768 });
    blocker->setBackgroundColor(Color::black());
    // The whole picture is blurred: the strip to blur is taller than the screen.
    const QImage snapshot = renderToImage(*root, 1);
    auto copy = View::make<ImageView>(Rect { 0, 0, double(snapshot.width()), double(snapshot.height()) });
    copy->setImage(Image(gaussianBlur(snapshot, 10, BlurEdges::Clamp)));
    copy->setTransform(T(128, 128).concat(R(-kPi / 2)));
    copy->setAlpha(0.4);
    blocker->addSubview(copy);
    auto rotate = View::make<ImageView>(Rect { 384, 312, 200, 200 });
    rotate->setImage(Image::named("RotateButton.png"));
    rotate->setTransform(AffineTransform::makeScale(1, -1));
    blocker->addSubview(rotate);
    auto prompt = std::make_shared<Label>(Rect { 500, 350, 512, 100 });
    prompt->setTextAlignment(TextAlignment::Center);
    prompt->setTextColor(Color::white());
    prompt->setText(LocalizedStrings::localized("Rotate"));
    prompt->setTransform(R(-kPi / 2));
    blocker->addSubview(prompt);
    blocker->setAlpha(0);
    wrapper->addSubview(blocker);
    m_c.portraitBlocker = blocker;
    animate(0.5, [blocker] { blocker->setAlpha(1); });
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
    MainToolColumn* modes = m_c.toolColumn.get();
    // The loose buttons line up under the group buttons and the sliders: the
    // rosette switch beside the rosette panel's slider, the others in one row
    // along the bottom edge, left of the colours.
    if (modes) {
        placeShared(modes->buttons().egg, RT(0, -40));
        placeShared(modes->buttons().eggGrid, RT(50, 10));
    }
    // The bottom row starts at the left edge, clear of the colours, and
    // stands high enough that an open column below leaves it whole.
    const auto row = [](double x, double y) { return RT(x - kRowRise, y + kRowLeft); };
    placeShared(m_c.layerButton, row(112.5, 23));
    // Between the help and the tools buttons.
    if (modes && !m_c.iPhone)
        placeShared(modes->buttons().eraser, row(213.5, -439.5));
    place(m_c.UndoButton, row(216, -77));
    place(m_c.RedoButton, row(174, -122.5));
    place(m_c.TrashButton, row(132, -168));
    place(m_c.glowButton, row(90, -213.5));
    place(m_c.symmetriesButton, row(48, -259));
    place(m_c.GearButton, row(6, -304.5));
    place(m_c.saveLoadDeleteButton, row(214, -242));
    place(m_c.ExportButton, row(164, -287.5));
    place(m_c.tipButton, row(63.5, -385.5));
    place(m_c.proButton, row(14.5, -480));
    place(m_c.rosetteSwitch, RT(-46.5, -94.5));
    // Under the colours: every mode's panel leaves that corner free.
    place(m_c.questionmark, RT(191, -523));
    // Right of the colours' last row, above where the column opens.
    placeShared(m_c.presetViewButton, presetButtonTurn().concat(RT(104, 1)));
    auto panel = m_c.controlsPanel.lock();
    if (panel && m_c.myControls && m_c.myControls->on && m_c.noHomeButton) {
        const double x = m_c.zoll11 ? (m_c.proActive ? -60 : -10) : (m_c.proActive ? -70 : -20);
        panel->setTransform(m_c.zoll11 ? AffineTransform::makeScale(0.93, 0.93).concat(T(x, 0)) : T(x, 0));
    }
    place(m_c.SliderGroup, RT(0, 260));
    // The manual slider turned with the screen stays upright, at the left edge.
    if (m_c.dynamicPenControl && !m_c.iPhone)
        placeShared(m_c.dynamicPenControl->manualSliderContainer(), R(-kPi).concat(T(220, 220)));
    placePresetPanel(true);
    m_c.flipPLViews(true);
    if (auto* pen = dynamic_cast<PenColourPanel*>(panel.get())) {
        // Under the group buttons, left of the rosette switch.
        placeShared(pen->labc(), RT(7, 93));
        placeShared(pen->lab1c(), RT(27, 73));
    }
    if (modes)
        modes->setProOri(R(-kPi / 2));
    if (m_c.reallyEgg() && m_c.myPaintView)
        m_c.myPaintView->relayout();
}

void OrientationLayout::setRestLandscape()
{
    MainToolColumn* modes = m_c.toolColumn.get();
    for (const auto* outlet : { &m_c.proButton, &m_c.HomeButton, &m_c.glowButton, &m_c.ExportButton, &m_c.questionmark,
                                &m_c.rosetteSwitch, &m_c.tipButton, &m_c.UndoButton, &m_c.RedoButton, &m_c.TrashButton,
                                &m_c.GearButton, &m_c.symmetriesButton, &m_c.saveLoadDeleteButton })
        place(*outlet, AffineTransform {});
    if (modes)
        for (const auto& b : { modes->buttons().egg, modes->buttons().eggGrid })
            placeShared(b, AffineTransform {});
    if (modes && !m_c.iPhone)
        placeShared(modes->buttons().eraser, AffineTransform {});
    placeShared(m_c.geo, AffineTransform {});
    placeShared(m_c.layerButton, AffineTransform {});
    placeShared(m_c.presetViewButton, presetButtonTurn());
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
    if (m_c.dynamicPenControl && !m_c.iPhone)
        placeShared(m_c.dynamicPenControl->manualSliderContainer(), R(-kPi / 2));
    placePresetPanel(false);
    m_c.flipPLViews(false);
    if (m_c.reallyEgg() && m_c.myPaintView)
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
    if (m_c.modeControls)
        m_c.modeControls->adjustModePanels();
    if (m_c.portrait) {
        setPortraitRos(0, 265);
        setPortraitGroups(0, 265);
        setPortraitSphere(0, 265);
    } else {
        setLandscapeRos(r ? 0 : 350, kRosetteLift);
        setLandscapeGroups(g ? 0 : 350, 0);
        setLandscapeSphere(s ? 0 : 350, 0);
    }
    adaptPresetView();
    adaptMenuContainer();
    coverBesideSolid(m_c.sphereActive || m_c.eggActive);
    // The plane group stays the pen's (exports are named by it), but its
    // name is not what a solid shows.
    if (m_c.myControls && m_c.myControls->sphereMode != (m_c.sphereActive || m_c.eggActive)) {
        m_c.myControls->sphereMode = m_c.sphereActive || m_c.eggActive;
        m_c.myControls->triggerRedraw();
    }
    if (m_c.help)
        m_c.help->explanations().adaptHypExplain();
}

void OrientationLayout::coverBesideSolid(bool solid)
{
    // The solid's picture is as wide as the canvas is high: right of it,
    // in the strips the floating pen panel leaves free, the plane's picture
    // would show. Its dark ground continues there instead.
    if (m_c.iPhone)
        return;
    auto wrapper = m_c.noRotateWrapper.lock();
    auto panel = m_c.controlsPanel.lock();
    if (!wrapper || !panel || panel->superview() != wrapper.get())
        return;
    if (!m_besideSolid) {
        constexpr double kSolidWidth = 768;
        m_besideSolid = View::make(Rect { kSolidWidth, 0, 1024 - kSolidWidth, 768 });
        m_besideSolid->setBackgroundColor(Color::grey(13.0f / 255));
        m_besideSolid->userInteractionEnabled = false;
    }
    if (!solid) {
        m_besideSolid->removeFromSuperview();
        return;
    }
    if (m_besideSolid->superview() != wrapper.get())
        wrapper->insertSubviewBelow(m_besideSolid, panel);
}

void OrientationLayout::adaptPresetView()
{
    if (!m_c.presetView)
        return;
    if (m_c.portrait)
        m_c.presetView->toPortrait();
    else
        m_c.presetView->toLandscape();
}

void OrientationLayout::placePresetPanel(bool portrait)
{
    if (!m_c.presetView)
        return;
    m_c.presetView->setFrame(presetPanelFrame(portrait, m_c.presetViewShowing));
}

int OrientationLayout::interfaceOrientation() const
{
    // A device turned to its left shows the interface turned to its right.
    switch (m_last) {
    case DeviceOrientation::Portrait: return 1;
    case DeviceOrientation::PortraitUpsideDown: return 2;
    case DeviceOrientation::LandscapeLeft: return 3;
    case DeviceOrientation::LandscapeRight: return 4;
    default: break;
    }
    // No turn yet: the way the window stood at start; the desktop has one landscape.
    if (m_c.iPhone || m_c.initialOrientation == 2)
        return 1;
    return m_c.initialOrientation == 3 ? 2 : 3;
}

void OrientationLayout::adaptMenuContainer()
{
    // The phone's menu keeps the scale it was built with.
    if (m_c.iPhone)
        return;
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
