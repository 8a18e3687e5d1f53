// The rosette switch and panel: the order slider with its label and the plus
// and minus buttons (tablet), the mirror/rotation and square/round pairs, and
// the animated swap between the group buttons and the panel. The engine
// changes at the tap; only the controls animate.
#include "modes/ModeControls.h"

#include "modes/ModeEngine.h"
#include "modes/ModeHost.h"
#include "modes/ModeWidgets.h"
#include "platform/Animation.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/Slider.h"
#include "pen/MyControls.h"

#include <cstdio>

namespace rodozidi {

namespace W = ModeWidgets;

namespace {

// Alphas of the chosen and the other button in a pair; rosettePanelAnimation() multiplies them by
// 0 or 1 to hide or show the panel.
constexpr double kPairChosen = 0.8;
constexpr double kPairOther = 0.2;
// The pen draws smaller in a rosette, whose copies crowd around one centre.
constexpr float kRosettePenScale = 1.5f;
constexpr float kMaxRosetteOrder = 64;

} // namespace

// Builds the controls hidden. A tablet gets one container, transparent and moved 300 points to the
// right, and the controls go inside it; a phone puts them straight into the host's view, each with
// alpha 0. Both paths end in rosN(), so slider and label agree from the start.
void ModeControls::buildRosettePanel()
{
    const bool onPhone = phone();
    View* parent = m_host.rosettePanelParent();
    if (!onPhone) {
        m_rosetteButtons = View::make(Rect { 20, 430, 260, 200 });
        m_rosetteButtons->setAnchorPoint({ 0, 0 });
        // The frame is given again because moving the anchor point shifts a view around its
        // position. It has to come before the transform, since a frame no longer describes the
        // plain rectangle once a translation is applied.
        m_rosetteButtons->setFrame({ 20, 430, 260, 200 });
        m_rosetteButtons->setAlpha(0);
        m_rosetteButtons->setTransform(AffineTransform::makeTranslation(300, 0));
        W::addTo(m_rosetteButtons, parent);
        parent = m_rosetteButtons.get();
    }

    m_rosSlider = std::make_shared<Slider>(onPhone ? Rect { 30, 140, 200, 20 } : Rect { 10, 170, 180, 20 });
    m_rosSlider->setMinimumValue(1);
    // One range on both devices: a received drawing of order 33 to 64 shows as it is drawn.
    m_rosSlider->setMaximumValue(kMaxRosetteOrder);
    m_rosSlider->setValue(7);
    m_rosSlider->continuous = false;
    // Dragging only updates the number through rosN(); the engine gets the order when the finger
    // lifts, through submit(), so a drag across many orders costs one change.
    m_rosSlider->addAction([this](Control&) { rosN(); }, ControlEvent::TouchDragInside | ControlEvent::TouchDragOutside);
    m_rosSlider->addAction([this](Control&) { submit(); }, ControlEvent::TouchUpInside | ControlEvent::TouchUpOutside);
    W::addTo(m_rosSlider, parent);

    m_rosLabel = std::make_shared<Label>(onPhone ? Rect { 30, 115, 140, 20 } : Rect { 10, 130, 140, 20 });
    m_rosLabel->setFont(Font::systemFont(onPhone ? 20 : 24));
    m_rosLabel->setTextColor(Color::white());
    m_rosLabel->setText("# = 7");
    W::addTo(m_rosLabel, parent);

    // The pairs must exist before the phone's backdrops below, which copy their frames.
    buildRosettePairs(parent);
    if (onPhone) {
        // The black squares behind the mirror and rotate buttons: each
        // exactly under its button, beneath it.
        const std::shared_ptr<Button> pair[2] = { m_rosMirror, m_rosRotate };
        for (int i = 0; i < 2; ++i) {
            auto& backdrop = m_rosBackdrops[size_t(i)];
            // The frame is read from the finished button because pictureButton() places and sizes
            // it by its image, not by the rectangle passed in.
            backdrop = View::make(pair[i]->frame());
            backdrop->setBackgroundColor(Color::black());
            backdrop->setCornerRadius(5);
            backdrop->setAlpha(0);
            // The backdrop is decoration and must not take the taps meant for the button over it.
            backdrop->userInteractionEnabled = false;
            if (parent)
                parent->insertSubviewBelow(backdrop, pair[i]);
        }
        m_rosSlider->setAlpha(0);
        m_rosLabel->setAlpha(0);
        return rosN();
    }
    m_rosPlus = W::imageButton("ButPlus.png", { 160, 126, 30, 30 }, parent);
    m_rosMinus = W::imageButton("ButMinus.png", { 110, 126, 30, 30 }, parent);
    for (Button* button : { m_rosPlus.get(), m_rosMinus.get() }) {
        button->setBorderWidth(0);
        button->setAlpha(0.5);
    }
    m_rosPlus->addAction([this](Control&) { rosPlus(); }, ControlEvent::TouchUpInside);
    m_rosMinus->addAction([this](Control&) { rosMinus(); }, ControlEvent::TouchUpInside);
    rosN();
}

// Makes both pairs with mirror and round chosen. The states are set directly on the buttons, so
// building the panel sends nothing to the engine.
void ModeControls::buildRosettePairs(View* parent)
{
    const bool onPhone = phone();
    // Side by side with a gap: the phone's pair is narrower.
    m_rosMirror = W::pictureButton("RosBut2.png", onPhone ? Rect { 8, 10, 95, 60 } : Rect { 10, 10, 100, 60 }, parent);
    m_rosRotate = W::pictureButton("RosBut1.png", onPhone ? Rect { 112, 10, 95, 60 } : Rect { 110, 10, 100, 60 }, parent);
    m_rosSquare = W::imageButton("RosSquare.png", onPhone ? Rect { 212, 20, 40, 40 } : Rect { 210, 20, 40, 40 }, parent);
    m_rosRound = W::imageButton("RosRound.png", onPhone ? Rect { 212, 65, 40, 40 } : Rect { 210, 70, 40, 40 }, parent);
    for (Button* button : { m_rosSquare.get(), m_rosRound.get() }) {
        button->setCornerRadius(0);
        button->setBorderWidth(0);
        button->setClipsToBounds(false);
    }
    if (onPhone) {
        m_rosMirror->setBackgroundColor(Color::black());
        m_rosRotate->setBackgroundColor(Color::black());
    }
    m_rosMirror->addAction([this](Control&) { rosMirror(); }, ControlEvent::TouchUpInside);
    m_rosRotate->addAction([this](Control&) { rosRotate(); }, ControlEvent::TouchUpInside);
    m_rosSquare->addAction([this](Control&) { rosSquare(); }, ControlEvent::TouchUpInside);
    m_rosRound->addAction([this](Control&) { rosRound(); }, ControlEvent::TouchUpInside);
    m_rosMirror->setSelected(true);
    m_rosRound->setSelected(true);
    // Hidden on the phone until the rosette is on.
    m_rosMirror->setAlpha(onPhone ? 0 : kPairChosen);
    m_rosRound->setAlpha(onPhone ? 0 : kPairChosen);
    m_rosRotate->setAlpha(onPhone ? 0 : kPairOther);
    m_rosSquare->setAlpha(onPhone ? 0 : kPairOther);
}

// Without a slider the order is 7, the same value the slider starts with.
int ModeControls::rosetteOrder() const { return m_rosSlider ? rosetteOrderOf(m_rosSlider->value()) : 7; }

bool ModeControls::rosetteOn() const { return m_rosetteSwitch && m_rosetteSwitch->isSelected(); }

// Writes the whole-number order back to the slider, so the thumb rests on the order the label
// names. It touches only the controls, which lets drags and refused changes call it freely.
void ModeControls::rosN()
{
    if (!m_rosSlider)
        return;
    const int n = rosetteOrder();
    m_rosSlider->setValue(static_cast<float>(n));
    if (m_rosLabel) {
        // The longest int gives 15 characters with the prefix, so 24 bytes hold the text and its
        // end mark.
        char text[24];
        std::snprintf(text, sizeof text, "# = %i", n);
        m_rosLabel->setText(text);
    }
}

// Keeps exactly one button of a pair selected when both exist. Either may be null, and the engine
// is not told.
void ModeControls::selectRosettePair(const std::shared_ptr<Button>& on, const std::shared_ptr<Button>& off)
{
    if (on) {
        on->setSelected(true);
        on->setAlpha(kPairChosen);
    }
    if (off) {
        off->setSelected(false);
        off->setAlpha(kPairOther);
    }
}

// Sends the panel's mirror choice and order to the engine. While the engine is blocked it sends
// nothing and puts the mirror or rotation choice back to the engine's own, undoing what the tap
// had just selected.
void ModeControls::submit()
{
    if (blocked()) {
        // The panel shows what the engine draws.
        if (m_engine.rosetteMir())
            selectRosettePair(m_rosMirror, m_rosRotate);
        else
            selectRosettePair(m_rosRotate, m_rosMirror);
        rosN();
        return;
    }
    rosN();
    // 20 is the group number that switchRosette() gives the engine for a rosette.
    adjustColorVariations(20);
    m_engine.setRosetteValues(m_rosMirror && m_rosMirror->isSelected(), rosetteOrder());
    m_engine.annotationsIfDesignMode();
}

// The buttons change first, because submit() reads the mirror choice from the selected state of
// m_rosMirror.
void ModeControls::rosMirror()
{
    rosMirrorCold();
    submit();
}

void ModeControls::rosRotate()
{
    rosRotateCold();
    submit();
}

// The cold forms change the buttons alone, for callers that must not start an engine change.
void ModeControls::rosMirrorCold() { selectRosettePair(m_rosMirror, m_rosRotate); }
void ModeControls::rosRotateCold() { selectRosettePair(m_rosRotate, m_rosMirror); }

// Moves the slider by one from the whole number that rosN() left there: from 7 it is set to 8,
// then the label and the engine follow.
void ModeControls::rosPlus()
{
    if (m_rosSlider)
        m_rosSlider->setValue(m_rosSlider->value() + 1);
    rosN();
    submit();
}

void ModeControls::rosMinus()
{
    if (m_rosSlider)
        m_rosSlider->setValue(m_rosSlider->value() - 1);
    rosN();
    submit();
}

// Square or round goes to the engine directly and not through submit(), as it alters neither the
// mirrors nor the order.
void ModeControls::rosSquare()
{
    selectRosettePair(m_rosSquare, m_rosRound);
    m_engine.setSquareRosettes(true);
}

void ModeControls::rosRound()
{
    selectRosettePair(m_rosRound, m_rosSquare);
    m_engine.setSquareRosettes(false);
}

// Fades the panel in or out and moves the pen size to the given value. Callers select or clear the
// rosette switch first, since availability is worked out again here. With on set, a chosen button
// ends at 0.8 and its partner at 0.2; with it clear, both end at 0.
void ModeControls::rosettePanelAnimation(bool on, float size, bool cold)
{
    const bool onPhone = phone();
    const double shown = on ? 1.0 : 0.0; // 1 - A
    animate(kRosetteSwapDuration, [&] {
        applyAvailability(); // the group buttons give way while the rosette is on
        if (!onPhone && m_host.eggFeature())
            coverEggButtons(on);
        for (const auto& backdrop : m_rosBackdrops)
            if (backdrop)
                backdrop->setAlpha(shown);
        for (Button* button : { m_rosMirror.get(), m_rosRotate.get(), m_rosSquare.get(), m_rosRound.get() })
            if (button)
                button->setAlpha(shown * (button->isSelected() ? kPairChosen : kPairOther));
        for (View* view : { static_cast<View*>(m_rosSlider.get()), static_cast<View*>(m_rosLabel.get()),
                            static_cast<View*>(m_rosPlus.get()), static_cast<View*>(m_rosMinus.get()) })
            if (view)
                view->setAlpha(shown);
        if (Slider* slider = m_host.sizeSlider())
            slider->setValue(size);
        // A cold change brings the switch to the front at once, while a tap waits for the
        // completion block. That block captures by value because it can run after this method has
        // returned.
        if (!onPhone) {
            m_host.adjustUI();
            if (cold)
                m_host.bringRosetteSwitchToFront();
        }
    }, [this, onPhone, cold](bool) {
        if (!onPhone && !cold)
            m_host.bringRosetteSwitchToFront();
    });
    // The slider's value is the model value at once; the pen takes it now.
    if (MyControls* pen = m_host.penState())
        if (Slider* slider = m_host.sizeSlider())
            pen->changeSize(slider->value());
}

// Flips the rosette on a tap. It refuses while the engine is blocked or a sphere or egg view is in
// use, and changes nothing in that case.
void ModeControls::switchRosette()
{
    if (blocked() || sphereActive() || eggSelected() || !m_rosetteSwitch)
        return;
    // Disc and rosette exclude each other: hyperbolicAvailable() also turns down a new disc while
    // the rosette is on.
    disableHyperbolic();
    const bool on = !m_rosetteSwitch->isSelected();
    m_rosetteSwitch->setSelected(on);
    Slider* sizeSlider = m_host.sizeSlider();
    float size = sizeSlider ? sizeSlider->value() : 0;
    m_engine.setRosetteMode(on);
    const bool onPhone = phone();
    // Tablets scale the pen by 1.5 each way, so size 30 becomes 20 on entry and 30 again on
    // leaving. Phones keep the size and switch the sphere buttons instead.
    if (!onPhone)
        size = on ? size / kRosettePenScale : size * kRosettePenScale;
    else if (on)
        disableSphereButtons();
    else
        enableSphereButtons();
    rosettePanelAnimation(on, size, false);

    // The engine changes at the tap, while its block was checked.
    if (on) {
        // The rosette mode was set above, so the engine is already in it when the group changes to
        // 20.
        m_engine.setGroup(20);
        m_engine.redrawIfNotDesignMode();
        // The panel's group name goes, as for a loaded rosette: "Name: P2"
        // beside a rosette would be wrong. Leaving re-applies the group.
        if (MyControls* pen = m_host.penState()) {
            pen->selectedGroup = 20;
            m_host.penStateNeedsDisplay();
        }
    } else {
        // Has to come before the colour variations below, which read the engine's group and need
        // the restored one.
        m_engine.restoreFromRosette();
    }
    if (onPhone)
        m_engine.setDesignMode();
    else
        adjustColorVariations(m_engine.group());
}

// Puts the switch into a given state without a tap. Unlike switchRosette() it makes no blocked()
// or sphere check and leaves the engine's group to the caller.
void ModeControls::coldSwitchRosette(bool on)
{
    if (!m_rosetteSwitch)
        return;
    // Read before the switch changes. Without it, loading one rosette after another on a tablet
    // would shrink the pen each time: 30, then 20, then about 13.
    const bool wasOn = m_rosetteSwitch->isSelected();
    m_rosetteSwitch->setSelected(on);
    Slider* sizeSlider = m_host.sizeSlider();
    float size = sizeSlider ? sizeSlider->value() : 0;
    m_engine.setRosetteMode(on);
    disableHyperbolic();
    const bool onPhone = phone();
    if (!onPhone) {
        if (on != wasOn)
            size = on ? size / kRosettePenScale : size * kRosettePenScale;
    } else if (on) {
        disableSphereButtons();
    } else {
        enableSphereButtons();
    }
    rosettePanelAnimation(on, size, true);
    if (onPhone)
        m_engine.setDesignMode();
}

} // namespace rodozidi
