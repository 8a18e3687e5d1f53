/*
 * Shows and hides the phone's extra tool buttons in the host's two boxes. A show first animates
 * the boxes, and when that ends addProButtons makes the buttons if needed, places them and lets
 * them pop to full size. A hide shrinks the buttons, takes them out of their boxes and then moves
 * the boxes. The buttons live in a ToolButtons set that the panel holds by reference, so they
 * survive a hide and are made once. m_added tells late animation callbacks whether the buttons are
 * meant to be in place.
 */
#include "modes/PhoneToolPanel.h"

#include "modes/ModeControls.h"
#include "modes/ToolColumn.h"
#include "platform/Animation.h"
#include "platform/Image.h"

#include <algorithm>

namespace rodozidi {

namespace {

void addTo(View* box, const std::shared_ptr<Button>& button)
{
    // Null buttons are normal here: without mode controls, for instance, there are no variants.
    // Callers can pass each member of the set unchecked.
    if (box && button)
        box->addSubview(button);
}

// The look of the mode buttons in the switch box.
void modeButtonLook(Button& button)
{
    button.setBackgroundColor(Color::grey(0, 1));
    button.setBorderWidth(2);
    button.setBorderColor(Color(0.8f, 0.8f, 0.8f, 1));
    button.setCornerRadius(5);
}

std::vector<std::weak_ptr<Button>> weakList(const std::vector<std::shared_ptr<Button>>& buttons)
{
    // Weak pointers let the callback that ends a hide skip buttons destroyed in the meantime
    // instead of keeping them alive.
    return { buttons.begin(), buttons.end() };
}

} // namespace

// m_alive carries no value of interest. Animation callbacks hold it weakly, and once it has
// expired they know the panel is gone and leave its members alone.
PhoneToolPanel::PhoneToolPanel(ToolColumnHost& host, const ToolColumnDevice& device, ToolButtons& buttons)
    : m_host(host), m_device(device), m_buttons(buttons), m_alive(std::make_shared<bool>(true))
{
}

PhoneToolPanel::~PhoneToolPanel() = default;

void PhoneToolPanel::setFlashes(std::function<void()> on, std::function<void()> off)
{
    m_flashOn = std::move(on);
    m_flashOff = std::move(off);
}

void PhoneToolPanel::connectNib(NibButton& nib, ToolColumnHost& host, bool phone)
{
    // The touch is read from the button, which keeps it in the host's root view.
    const auto send = [&host](NibDrag phase) {
        return [&host, phase](Control& c) {
            // The cast holds because this action is only ever added to the NibButton passed in.
            // The host is captured by reference, so it must outlive the button.
            auto& n = static_cast<NibButton&>(c);
            host.nibDrag(phase, n, n.touchLocation());
        };
    };
    nib.setReferenceView(host.rootView());
    nib.addAction(send(NibDrag::Began), ControlEvent::TouchDown);
    // The phone's small box lets the finger leave the grown touch area too.
    nib.addAction(send(NibDrag::Moving),
                  phone ? ControlEvent::TouchDragInside | ControlEvent::TouchDragOutside : ControlEvent::TouchDragInside);
    nib.addAction(send(NibDrag::Ended), ControlEvent::TouchUpInside | ControlEvent::TouchUpOutside);
}

void PhoneToolPanel::connect(Button& button, ToolColumnHost& host, ToolAction action)
{
    button.addAction([&host, action](Control&) { host.toolAction(action); }, ControlEvent::TouchUpInside);
}

void PhoneToolPanel::makeBrushButtons(ToolButtons& b, ToolColumnHost& host, const std::array<Rect, 3>& frames, View* parent,
                                      bool phone)
{
    b.brushes[0] = makeToolButton(frames[0], 0.5, "Brush1Icon.png", "Brush1IconBl.png", parent);
    connect(*b.brushes[0], host, ToolAction::Brush1);
    b.brushes[1] = makeToolButton(frames[1], 0.5, "Brush2Icon.png", "Brush2IconBl.png", parent);
    connect(*b.brushes[1], host, ToolAction::Brush2);
    // Built by hand because the third brush has to be a NibButton:
    // PenToolCommands::adoptColumnButtons casts it to that type and would otherwise get null.
    auto nib = std::make_shared<NibButton>(frames[2], ButtonType::Custom);
    nib->setAlpha(0.5);
    nib->setImage(Image::named(ToolColumn::nibIconName(host.nibType())), ControlState::Normal);
    nib->setImage(Image::named(ToolColumn::nibIconNameBl(host.nibType())), ControlState::Selected);
    nib->showsTouchWhenHighlighted = true;
    if (parent)
        parent->addSubview(nib);
    connectNib(*nib, host, phone);
    nib->setSelected(host.brushType() > 2);
    b.brushes[2] = nib;
}

void PhoneToolPanel::appendVariants(ToolButtons& buttons)
{
    // Runs at every show, so variants already in the list are passed over; otherwise each show
    // would add the same four again.
    for (const auto& variant : buttons.variants)
        if (variant && std::find(buttons.variantList.begin(), buttons.variantList.end(), variant) == buttons.variantList.end())
            buttons.variantList.push_back(variant);
}

std::vector<std::shared_ptr<Button>> PhoneToolPanel::panelButtons() const
{
    std::vector<std::shared_ptr<Button>> all;
    const ToolButtons& b = m_buttons;
    for (const auto& v : b.variants)
        all.push_back(v);
    for (const auto& one : { b.hyperbolic, b.sphere, b.egg, b.eraser })
        all.push_back(one);
    for (const auto& l : b.layers)
        all.push_back(l);
    for (const auto& br : b.brushes)
        all.push_back(br);
    all.push_back(b.localSymmetry);
    // Buttons that were not made are dropped, so callers can use each entry without a test. The
    // result shares ownership, which keeps the buttons alive while an animation block holds it.
    // Both the egg and the hyperbolic button may be in it, though one of them is placed.
    std::erase(all, nullptr);
    return all;
}

// --- show

void PhoneToolPanel::showProiPhone(bool flash)
{
    if (m_added)
        return;
    if (flash && m_flashOn)
        m_flashOn();
    std::weak_ptr<bool> alive = m_alive;
    // Show and hide both ask the host for the box frames, so the host's answer at that moment
    // decides where the boxes go.
    animate(
        kBoxDuration,
        [this] {
            if (View* box = m_host.uiBox())
                box->setFrame(m_host.uiBoxFrame());
            if (View* box = m_host.switchBox())
                box->setFrame(m_host.switchBoxFrame());
        },
        [this, alive](bool) {
            if (!alive.expired())
                addProButtons();
        });
}

void PhoneToolPanel::makeButtons()
{
    ToolButtons& b = m_buttons;
    View* ui = m_host.uiBox();
    View* sw = m_host.switchBox();
    const auto on = [this](const std::shared_ptr<Button>& button, ToolAction action) { connect(*button, m_host, action); };
    // One row under the pen sliders, in the room the raised box adds.
    b.eraser = makeToolButton({ 10, kToolRowY, 40, 40 }, 0.5, "Eraser.png", "EraserBl.png", ui);
    on(b.eraser, ToolAction::Eraser);
    // The 35-point buttons start 2 points lower than the 40-point eraser, which puts their centres
    // within half a point of its centre. From x = 70 on they stand 50 apart, leaving gaps of 15.
    makeBrushButtons(b, m_host, { Rect { 70, kToolRowY + 2, 35, 35 }, { 120, kToolRowY + 2, 35, 35 }, { 170, kToolRowY + 2, 35, 35 } },
                     ui, true);
    // The phone's one layer button is slot 2.
    b.layers[1] = makeToolButton({ 220, kToolRowY + 2, 35, 35 }, 1.0, "Layer2.png", "Layer2B.png", ui);
    b.layers[1]->setSelected(true);
    on(b.layers[1], ToolAction::Layer2);
    if (ModeControls* modes = m_host.modeControls()) {
        // One row under the group buttons: the variants, then the modes.
        modes->buildToolButtons(sw, { Rect { 8, kModeRowY, 38, 40 }, { 48, kModeRowY, 38, 40 }, { 88, kModeRowY, 38, 40 },
                                      { 128, kModeRowY, 38, 40 } },
                                kModeFrames[0]);
        b.hyperbolic = modes->hyperbolicButton();
        for (int v = 0; v < 4; ++v)
            b.variants[std::size_t(v)] = modes->variantButton(v);
    }
    if (b.hyperbolic) {
        // Taken out of any box it was built into, because placeButtons adds it only on a device
        // without eggs. The sphere and egg buttons are made without a parent for the same reason:
        // placing is left to that method.
        b.hyperbolic->removeFromSuperview();
        modeButtonLook(*b.hyperbolic);
    }
    b.sphere = makeToolButton(kModeFrames[1], 0.7, "Sphere2.png", "Sphere2BL.png", nullptr);
    on(b.sphere, ToolAction::Sphere);
    modeButtonLook(*b.sphere);
    b.egg = makeToolButton(kModeFrames[0], 0.7, "EggButton.png", "EggButtonB.png", nullptr);
    on(b.egg, ToolAction::Egg);
    modeButtonLook(*b.egg);
    m_host.enableSphere();
}

void PhoneToolPanel::placeButtons()
{
    ToolButtons& b = m_buttons;
    View* ui = m_host.uiBox();
    View* sw = m_host.switchBox();
    // Needed at every show, not just the first, because a hide removes the buttons from their
    // boxes.
    addTo(ui, b.eraser);
    for (const auto& brush : b.brushes)
        addTo(ui, brush);
    for (const auto& layer : b.layers)
        addTo(ui, layer);
    for (const auto& variant : b.variants)
        addTo(sw, variant);
    addTo(sw, b.sphere);
    // This button is not made by makeButtons and may be absent. Its frame is set at each show, so
    // a button put into the set later still lands in the third place.
    if (b.localSymmetry)
        b.localSymmetry->setFrame(kModeFrames[2]);
    addTo(sw, b.localSymmetry);
    // The egg and the hyperbolic button share a place: one of them shows.
    addTo(sw, m_device.eggs ? b.egg : b.hyperbolic);
}

void PhoneToolPanel::addProButtons()
{
    // Tested again although showProiPhone did so: m_added is set only here, so two shows in quick
    // succession can both reach this point, and the second must do nothing.
    if (m_added)
        return;
    m_added = true;
    // The eraser stands for the whole set: makeButtons creates it first, and once it exists
    // nothing is built again.
    if (!m_buttons.eraser)
        makeButtons();
    placeButtons();
    if (ModeControls* modes = m_host.modeControls())
        modes->adjustColorVariations(m_host.paintViewGroup());
    const auto buttons = panelButtons();
    // The small scale is set at once and the animation then grows it to full size. This also
    // undoes the shrunken state in which a hide leaves the buttons.
    for (const auto& button : buttons)
        button->setTransform(AffineTransform::makeScale(kPoppedScale, kPoppedScale));
    appendVariants(m_buttons);
    animate(kBoxDuration, [buttons] {
        for (const auto& button : buttons)
            button->setTransform(AffineTransform::identity());
    });
}

// --- hide

void PhoneToolPanel::hideProiPhone()
{
    // Cleared before the animations start, so that if the removal callback finds it true, a show
    // has happened since.
    m_added = false;
    if (m_flashOff)
        m_flashOff();
    const auto buttons = panelButtons();
    std::weak_ptr<bool> alive = m_alive;
    animate(
        kShrinkDuration,
        [buttons] {
            for (const auto& button : buttons)
                button->setTransform(AffineTransform::makeScale(kPoppedScale, kPoppedScale));
        },
        [this, alive, weak = weakList(buttons)](bool) {
            // Buttons put back meanwhile (a show, a loaded drawing) stay.
            if (alive.expired() || m_added)
                return;
            for (const auto& w : weak)
                if (auto button = w.lock())
                    button->removeFromSuperview();
        });
    // The delay equals the shrink time, so the boxes begin to move once the buttons have shrunk.
    animate(kBoxDuration, kShrinkDuration, AnimationCurve::EaseInOut, [this] {
        if (View* box = m_host.uiBox())
            box->setFrame(m_host.uiBoxFrame());
        if (View* box = m_host.switchBox())
            box->setFrame(m_host.switchBoxFrame());
    });
}

} // namespace rodozidi
