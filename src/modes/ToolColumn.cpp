/*
 * Builds the tablet's strip of tool buttons once, then shows and hides it purely by animating
 * transforms; on phones the show and hide calls go to m_phone instead. showPro() flips the toggle
 * button and calls showProMenu() or hidePro(), which slide the main controls and the column in
 * staggered order so that one makes room for the other. Buttons are kept in m_buttons and report
 * their presses to the host. The slide completions test m_alive before they touch this object, and
 * the bulb flashes are handed to the phone panel as callbacks.
 */
#include "modes/ToolColumn.h"

#include "modes/ModeControls.h"
#include "platform/Animation.h"
#include "platform/ImageView.h"

#include <numbers>

namespace rodozidi {

namespace {

AffineTransform T(double x, double y) { return AffineTransform::makeTranslation(x, y); }

// The host may answer null for a view it has not made, so a missing view is skipped and the rest
// of the animation still runs.
void setTransformOf(View* view, const AffineTransform& t)
{
    if (view)
        view->setTransform(t);
}

// A completion that takes a view out of the tree, if it still exists.
AnimationCompletion removeLater(const std::shared_ptr<View>& view)
{
    // Held weakly, so a waiting completion does not keep the view alive. The bool argument is
    // ignored: the view leaves the tree whatever the animation reports.
    return [weak = std::weak_ptr<View>(view)](bool) {
        if (auto v = weak.lock())
            v->removeFromSuperview();
    };
}

// The column's width: wider where the home button is gone.
double columnWidth(const ToolColumnDevice& d) { return d.noHomeButton ? 90 : 50; }

} // namespace

std::shared_ptr<Button> makeToolButton(const Rect& frame, double alpha, const std::string& normal,
                                       const std::string& selected, View* parent)
{
    auto button = Button::create(ButtonType::Custom);
    button->setFrame(frame);
    button->setAlpha(alpha);
    button->setImage(Image::named(normal), ControlState::Normal);
    // An empty name leaves the Selected state without an image of its own.
    if (!selected.empty())
        button->setImage(Image::named(selected), ControlState::Selected);
    button->showsTouchWhenHighlighted = true;
    if (parent)
        parent->addSubview(button);
    return button;
}

ToolColumn::ToolColumn(ToolColumnHost& host, const ToolColumnDevice& device)
    : m_host(host), m_device(device), m_phone(host, device, m_buttons), m_alive(std::make_shared<bool>(true))
{
    // m_buttons is declared before m_phone in the class, so it is already constructed when the
    // panel receives it; keep that order.
    m_phone.setFlashes([this] { blinkProOn(); }, [this] { blinkProOff(); });
}

// m_alive has no other strong owner, so destroying it expires the weak pointers that pending slide
// completions test.
ToolColumn::~ToolColumn() = default;

std::string ToolColumn::nibIconName(int nibType)
{
    // Nibs outside 1 to 8 fall back to icon 1: 5 gives NibIcon5.png, while 0 and 9 both give
    // NibIcon1.png.
    const int n = nibType >= 1 && nibType <= 8 ? nibType : 1;
    return "NibIcon" + std::to_string(n) + ".png";
}

std::string ToolColumn::nibIconNameBl(int nibType)
{
    // Same range and fallback as nibIconName(), so both images of a button show the same nib; 9
    // gives NibIcon1Bl.png here.
    const int n = nibType >= 1 && nibType <= 8 ? nibType : 1;
    return "NibIcon" + std::to_string(n) + "Bl.png";
}

// --- transforms

AffineTransform ToolColumn::columnRest() const
{
    // Where the column waits after being built and before its first show. Both parts are
    // translations, so zoll11 simply ends at (60, -7).
    return m_device.zoll11 ? T(0, -7).concat(T(60, 0)) : T(60, 0);
}

AffineTransform ToolColumn::columnHidden() const
{
    // The 50-point column moves 60 out of the way; the 90-point one moves 80, putting its left
    // edge at 277 + 80 = 357 in the controls view.
    if (!m_device.noHomeButton)
        return T(60, 0);
    return m_device.zoll11 ? T(0, -7).concat(T(80, 0)) : T(80, 0);
}

AffineTransform ToolColumn::columnShown() const
{
    return m_device.zoll11 ? T(0, -7).concat(T(3, 0)) : T(3, 0);
}

AffineTransform ToolColumn::controlsShown() const
{
    if (!m_device.noHomeButton)
        return T(-40, 0);
    // Without a home button, portrait moves the controls 70 instead of 40 to the left. A scale and
    // a move do not commute, so the order of the concat below matters: one order moves by the full
    // 70, the other by 0.93 * 70 = 65.1.
    const AffineTransform move = m_host.portrait() ? T(-70, 0) : T(-40, 0);
    return m_device.zoll11 ? AffineTransform::makeScale(0.93, 0.93).concat(move) : move;
}

AffineTransform ToolColumn::controlsRest() const
{
    // The 0.93 scale is kept at rest too, so showing and hiding on zoll11 changes only the
    // position of the controls, not their size.
    return m_device.zoll11 ? AffineTransform::makeScale(0.93, 0.93) : AffineTransform::identity();
}

// --- building

void ToolColumn::prepareProMenu()
{
    // The second test makes repeated calls harmless: an existing column and its buttons are kept.
    if (m_device.phone || m_buttons.column)
        return;
    View* controls = m_host.controlsView();
    auto column = View::make<View>(Rect { 277, 10, columnWidth(m_device), 748 });
    column->setBackgroundColor(Color(0.2f, 0.2f, 0.2f, 0.5f));
    column->setTransform(columnRest());
    if (controls)
        controls->addSubview(column);
    // Must be stored before buildTabletButtons(), which takes the parent of its buttons from
    // m_buttons.column.
    m_buttons.column = column;
    buildTabletButtons();
    if (m_host.portrait())
        m_host.setProOri(AffineTransform::makeRotation(-std::numbers::pi / 2));
}

void ToolColumn::buildTabletButtons()
{
    ToolButtons& b = m_buttons;
    View* column = b.column.get();
    View* controls = m_host.controlsView();
    const auto on = [this](const std::shared_ptr<Button>& button, ToolAction action) {
        PhoneToolPanel::connect(*button, m_host, action);
    };
    // The hyperbolic button and the variants come from the mode controls;
    // the hyperbolic button is not shown on tablets.
    ModeControls* modes = m_host.modeControls();
    b.sphere = makeToolButton({ 5, 455, 40, 40 }, 0.5, "Sphere2.png", "Sphere2BL.png", column);
    on(b.sphere, ToolAction::Sphere);
    // The egg buttons go into the controls view, not the column, so the column's own slide does
    // not move them. The grid button starts at alpha 0 and uses one image for both states.
    if (m_device.eggs) {
        b.egg = makeToolButton({ 180, 590, 45, 45 }, 0.5, "EggButton.png", "EggButtonB.png", controls);
        on(b.egg, ToolAction::Egg);
        b.eggGrid = makeToolButton({ 130, 590, 45, 45 }, 0, "EggGrid.png", "EggGrid.png", controls);
        on(b.eggGrid, ToolAction::EggGrid);
    }
    b.eraser = makeToolButton({ 5, 65, 40, 40 }, 0.5, "Eraser.png", "EraserBl.png", column);
    on(b.eraser, ToolAction::Eraser);
    b.localSymmetry = makeToolButton({ 5, 390, 40, 40 }, 0.5, "Local.png", "LocalB.png", column);
    on(b.localSymmetry, ToolAction::LocalSymmetry);
    b.grid = makeToolButton({ 5, 290, 40, 40 }, 0.5, "Hexagrid.png", "HexagridB.png", column);
    on(b.grid, ToolAction::Grid);
    PhoneToolPanel::makeBrushButtons(b, m_host, { Rect { 5, 120, 40, 40 }, { 5, 165, 40, 40 }, { 5, 210, 40, 40 } }, column,
                                     false);
    const ToolAction layerActions[3] = { ToolAction::Layer1, ToolAction::Layer2, ToolAction::Layer3 };
    // Made without a parent, so they belong to no view yet. The frames step down by 40 (y = 620,
    // 660, 700), and the middle one, Layer2, starts selected at full alpha.
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i + 1);
        auto& layer = b.layers[std::size_t(i)];
        layer = makeToolButton({ 5, 620.0 + 40 * i, 40, 40 }, i == 1 ? 1.0 : 0.5, "Layer" + n + ".png",
                               "Layer" + n + "B.png", nullptr);
        layer->setSelected(i == 1);
        on(layer, layerActions[i]);
    }
    if (modes) {
        modes->buildToolButtons(column, { Rect { 5, 555, 40, 40 }, { 5, 600, 40, 40 }, { 5, 645, 40, 40 }, { 5, 690, 40, 40 } },
                                { 5, 510, 40, 40 });
        // The button is kept in its slot before it leaves the column, so the removal does not
        // destroy it.
        b.hyperbolic = modes->hyperbolicButton();
        if (b.hyperbolic)
            b.hyperbolic->removeFromSuperview();
        for (int v = 0; v < 4; ++v)
            b.variants[std::size_t(v)] = modes->variantButton(v);
    }
    PhoneToolPanel::appendVariants(b);
}

// --- show and hide

void ToolColumn::showProMenu(bool flash)
{
    // Comes before the phone branch, so the tab is dimmed on both kinds of device.
    if (View* tab = m_host.menuBrushTab())
        tab->setAlpha(0.8);
    if (m_device.phone) {
        m_phone.showProiPhone(flash);
        return;
    }
    // Set before the animations start: the completion of an earlier hide may still be pending, and
    // it reads this flag to decide whether to turn geometry mode off.
    m_proActive = true;
    if (View* q = m_host.questionmark())
        q->setAlpha(0);
    m_host.addGeometryButton();
    if (!m_buttons.column)
        prepareProMenu();
    View* colorSwitch = m_host.colorSwitch();
    // Done after the column is built, because a newly added column lies above its older siblings
    // and could cover the switch.
    if (colorSwitch && colorSwitch->superview())
        colorSwitch->superview()->bringSubviewToFront(colorSwitch->shared_from_this());
    View* controls = m_host.controlsView();
    std::weak_ptr<bool> alive = m_alive;
    // The controls move at once and the column follows 0.2 s later, so the space is being cleared
    // before the column slides in; the whole show takes 0.7 s.
    animate(
        kSlideDuration, 0, AnimationCurve::EaseInOut,
        [this, colorSwitch, controls] {
            // The colour switch keeps its place among the group buttons: grown
            // and moved right it would straddle the column's edge.
            if (colorSwitch) {
                colorSwitch->setAlpha(1);
                colorSwitch->setTransform(AffineTransform::identity());
            }
            setTransformOf(controls, controlsShown());
            m_host.adaptMenuContainer();
            setTransformOf(m_host.dynArrowContainer(), T(-40, 0));
            if (View* hue = m_host.hueMark()) {
                hue->setTransform(T(31, 14));
                if (controls && hue->superview() == controls)
                    controls->bringSubviewToFront(hue->shared_from_this());
            }
            // A relative move, unlike the fixed transforms above: it keeps whatever transform the
            // holder already has. hidePro() adds the 40 back, so the two cancel only when shows
            // and hides alternate.
            if (View* tip = m_host.tipArrowHolder())
                tip->setTransform(tip->transform().concat(T(-40, 0)));
        },
        [this, alive](bool) {
            if (!alive.expired())
                m_host.clearBlockTipMove();
        });
    if (auto column = m_buttons.column)
        animate(kSlideDuration, kSlideDelay, AnimationCurve::EaseInOut,
                [this, column] { column->setTransform(columnShown()); });
}

void ToolColumn::hidePro()
{
    if (m_device.phone) {
        m_phone.hideProiPhone();
        return;
    }
    // Geometry mode ends at once here; the completion below repeats the call after the slide,
    // unless the column has been shown again.
    m_host.turnOffGeo();
    m_proActive = false;
    // Back at full strength: a dimmed "?" reads as a disabled button.
    if (View* q = m_host.questionmark())
        q->setAlpha(1);
    m_host.removeGeometryButton();
    View* controls = m_host.controlsView();
    View* colorSwitch = m_host.colorSwitch();
    std::weak_ptr<bool> alive = m_alive;
    const auto live = [alive] { return !alive.expired(); };
    // The reverse of the show: the column leaves first and the controls return after 0.2 s, into
    // the space it gave up.
    animate(
        kSlideDuration, kSlideDelay, AnimationCurve::EaseInOut,
        [this, controls, colorSwitch] {
            setTransformOf(controls, controlsRest());
            setTransformOf(colorSwitch, AffineTransform::identity());
            setTransformOf(m_host.dynArrowContainer(), AffineTransform::identity());
            setTransformOf(m_host.hueMark(), AffineTransform::identity());
            m_host.adaptMenuContainer();
            // While the preset view is showing the switch fades out instead of returning.
            if (colorSwitch)
                colorSwitch->setAlpha(m_host.presetViewShowing() ? 0 : 1);
            if (View* tip = m_host.tipArrowHolder())
                tip->setTransform(tip->transform().concat(T(40, 0)));
        },
        [this, live](bool) {
            if (!live())
                return;
            m_host.clearBlockTipMove();
            // A show since then keeps geometry mode's button where it is.
            if (!m_proActive)
                m_host.turnOffGeo();
        });
    if (auto column = m_buttons.column)
        animate(
            kSlideDuration, 0, AnimationCurve::EaseInOut, [this, column] { column->setTransform(columnHidden()); },
            [this, live](bool) {
                if (live())
                    m_host.clearBlockTipMove();
            });
}

void ToolColumn::showPro(Button* sender)
{
    // Returning before the toggle keeps the button's selected state in step with the panel when a
    // tap is ignored.
    if (m_host.inStroke() || !sender)
        return;
    // The state is flipped first and the new state decides: an unselected button becomes selected
    // and shows the panel, the next tap hides it.
    sender->setSelected(!sender->isSelected());
    if (sender->isSelected())
        showProMenu(true);
    else
        hidePro();
}

// --- bulb flashes

std::shared_ptr<ImageView> ToolColumn::makeBulb(double scale, double alpha)
{
    // Without a root view there is nowhere to draw, so the callers get null and skip the flash.
    View* root = m_host.rootView();
    if (!root)
        return nullptr;
    auto bulb = View::make<ImageView>(Rect { 20, 20, 280, 280 });
    bulb->setImage(Image::named("BulbB2.png"));
    bulb->setTransform(AffineTransform::makeScale(scale, scale));
    bulb->setAlpha(alpha);
    // The bulb lies over the screen only for show and must not take touches.
    bulb->userInteractionEnabled = false;
    root->addSubview(bulb);
    return bulb;
}

// The bulb grows from 0.1 to 1.1 while fading in to 0.7 over 0.4 s, settles to 0.95, then stays
// until its fade starts 0.6 s later. With the 0.3 s fade the flash lasts 1.3 s.
void ToolColumn::blinkProOn()
{
    auto bulb = makeBulb(0.1, 0);
    if (!bulb)
        return;
    animate(
        0.4, 0, AnimationCurve::EaseIn,
        [bulb] {
            bulb->setAlpha(0.7);
            bulb->setTransform(AffineTransform::makeScale(1.1, 1.1));
        },
        [weak = std::weak_ptr<ImageView>(bulb)](bool) {
            auto b = weak.lock();
            if (!b)
                return;
            // The removal hangs on the fade, the longer of the two animations; tied to the 0.1 s
            // settling it would cut the flash short.
            animate(
                0.3, 0.6, AnimationCurve::EaseInOut, [b] { b->setAlpha(0); }, removeLater(b));
            animate(0.1, 0, AnimationCurve::EaseOut,
                    [b] { b->setTransform(AffineTransform::makeScale(0.95, 0.95)); });
        });
}

// The opposite motion: a full-size bulb fades in (0.3 s), waits 0.1 s, swells to 1.1 (0.1 s), then
// shrinks to 0.1 while fading out (0.4 s), 0.9 s in all.
void ToolColumn::blinkProOff()
{
    auto bulb = makeBulb(1, 0);
    if (!bulb)
        return;
    animate(
        0.3, 0, AnimationCurve::EaseIn, [bulb] { bulb->setAlpha(0.7); },
        [weak = std::weak_ptr<ImageView>(bulb)](bool) {
            auto b = weak.lock();
            if (!b)
                return;
            // Each phase starts from the completion of the one before, since they change the same
            // transform and alpha and must not overlap.
            animate(
                0.1, 0.1, AnimationCurve::EaseIn, [b] { b->setTransform(AffineTransform::makeScale(1.1, 1.1)); },
                [weak](bool) {
                    auto b = weak.lock();
                    if (!b)
                        return;
                    animate(
                        0.4, 0, AnimationCurve::Linear,
                        [b] {
                            b->setAlpha(0);
                            b->setTransform(AffineTransform::makeScale(0.1, 0.1));
                        },
                        removeLater(b));
                });
        });
}

} // namespace rodozidi
