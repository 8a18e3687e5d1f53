/*
 * Turns taps and drags on the brush, nib, eraser and layer buttons into engine settings, then
 * tells the host so its menus and presets follow. Brush choices, whether by slot, nib or stored
 * brush number, end in hardbrush or noBrush, which light the slots first and then set the engine.
 * The buttons hold part of the state: whether a brush tap toggles off, and whether erasing is on,
 * is read from their selected flag. Buttons come from the make methods or from adoptColumnButtons,
 * and one not yet made is skipped. A nib drag runs dragBegan, dragMoving and dragEnded in that
 * order.
 */
#include "modes/PenToolCommands.h"

#include "modes/ModeEngine.h"
#include "modes/ModeHost.h"
#include "modes/ModeWidgets.h"
#include "modes/ToolColumnHost.h"
#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/Label.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace rodozidi {

namespace W = ModeWidgets;

// ---------------------------------------------------------------- tables

NibAngle PenToolCommands::nibAngle(double dx, double dy)
{
    // For example, (50, 20) has a squared distance of 2900 and points at 21.8 degrees, which snaps
    // to 15 and is labelled 165. The same direction at (100, 40) has 11600, past the 7000 limit,
    // so it gives 22 degrees and the label 158.
    const float fx = static_cast<float>(dx), fy = static_cast<float>(dy);
    const float d2 = fx * fx + fy * fy;
    if (d2 <= 100)
        return {};
    const double pi = std::numbers::pi;
    double a = std::atan2(fy, fx);
    // Near the button 15-degree steps, farther away whole degrees.
    const double steps = d2 < 7000 ? 12 : 180;
    a = std::round(a / pi * steps) / steps * pi;
    NibAngle out;
    out.turns = true;
    out.angle = static_cast<float>(a);
    // The label counts from the opposite direction: a finger straight left of the start reads 0,
    // straight right 180. Values past 180 wrap, so -90 degrees gives 270 and then -90. The label
    // thus stays within -179 to 180.
    int n = static_cast<int>(180 - std::round(out.angle / pi * 180));
    if (n > 180)
        n -= 360;
    out.label = n;
    return out;
}

std::string PenToolCommands::nibIconName(int nib)
{
    // setNibType stores its number unchecked, so the range is tested here before it becomes part
    // of a file name.
    const int k = nib >= 1 && nib <= 8 ? nib : 1;
    return "NibIcon" + std::to_string(k) + ".png";
}

std::string PenToolCommands::nibIconNameBl(int nib)
{
    const int k = nib >= 1 && nib <= 8 ? nib : 1;
    return "NibIcon" + std::to_string(k) + "Bl.png";
}

std::string PenToolCommands::layerImage(int layer, bool selected)
{
    return "Layer" + std::to_string(layer) + (selected ? "B.png" : ".png");
}

PenToolCommands::PenToolCommands(ModeEngine& engine, ModeHost& host)
    : m_engine(engine)
    , m_host(host)
{
}

PenToolCommands::~PenToolCommands() = default;

std::shared_ptr<Button> PenToolCommands::brushSlot(int slot) const
{
    // Null stands both for a number outside 1 to 4 and for a slot with no button yet, so callers
    // test the result before using it.
    return slot >= 1 && slot <= 4 ? m_brushSlots[size_t(slot - 1)] : nullptr;
}

std::shared_ptr<Button> PenToolCommands::layerSlot(int layer) const
{
    return layer >= 1 && layer <= 3 ? m_layerSlots[size_t(layer - 1)] : nullptr;
}

// ---------------------------------------------------------------- building

std::shared_ptr<Button> PenToolCommands::makeBrushButton(int slot, View* parent, const Rect& frame,
                                                         const std::string& image, const std::string& selectedImage)
{
    if (slot != 1 && slot != 2)
        return nullptr;
    auto button = W::imageButton(image, frame, parent);
    button->setImage(Image::named(selectedImage), ControlState::Selected);
    button->setAlpha(W::kOtherAlpha);
    // The action keeps a bare pointer to this object, which must therefore outlive the button's
    // last tap.
    button->addAction([this, slot](Control&) { brush(slot); }, ControlEvent::TouchUpInside);
    m_brushSlots[size_t(slot - 1)] = button;
    return button;
}

std::shared_ptr<NibButton> PenToolCommands::makeNibButton(View* parent, const Rect& frame)
{
    m_nib = std::make_shared<NibButton>(frame, ButtonType::Custom);
    m_nib->setImage(Image::named(nibIconName()), ControlState::Normal);
    m_nib->setImage(Image::named(nibIconNameBl()), ControlState::Selected);
    m_nib->showsTouchWhenHighlighted = true;
    m_nib->setReferenceView(m_host.rootView());
    // The button may be built after a brush was chosen, so its look is taken from the engine
    // rather than assumed to be off.
    const bool selected = m_engine.brushType() > 2;
    m_nib->setSelected(selected);
    m_nib->setAlpha(selected ? W::kChosenAlpha : W::kOtherAlpha);
    // The actions hold a plain pointer because the button owns them; a shared pointer here would
    // make the button keep itself alive.
    NibButton* nib = m_nib.get();
    m_nib->addAction([this, nib](Control&) { dragBegan(nib->touchLocation()); }, ControlEvent::TouchDown);
    const ControlEvents drags = m_host.isPhone() ? ControlEvent::TouchDragInside | ControlEvent::TouchDragOutside
                                                 : ControlEvent::TouchDragInside;
    m_nib->addAction([this, nib](Control&) { dragMoving(nib->touchLocation()); }, drags);
    m_nib->addAction([this, nib](Control&) { dragEnded(nib->touchLocation()); },
                     ControlEvent::TouchUpInside | ControlEvent::TouchUpOutside);
    W::addTo(m_nib, parent);
    // The same button sits in m_nib and in slot 3, so selectSlot lights and dims it like any other
    // brush.
    m_brushSlots[2] = m_nib;
    return m_nib;
}

std::shared_ptr<Button> PenToolCommands::makeEraserButton(View* parent, const Rect& frame)
{
    m_eraser = W::imageButton("Eraser.png", frame, parent);
    m_eraser->setAlpha(W::kOtherAlpha);
    m_eraser->addAction([this](Control&) { eraser(); }, ControlEvent::TouchUpInside);
    return m_eraser;
}

std::shared_ptr<Button> PenToolCommands::makeLayerSlot(int layer, View* parent, const Rect& frame)
{
    if (layer < 1 || layer > 3)
        return nullptr;
    auto button = W::imageButton(layerImage(layer, false), frame, parent);
    button->setImage(Image::named(layerImage(layer, true)), ControlState::Selected);
    if (m_host.isPhone() && layer == 2) {
        // This one button stands for whichever layer is current, so it wears the chosen picture in
        // its normal state as well.
        button->setImage(Image::named(layerImage(2, true)), ControlState::Normal);
        button->addAction([this](Control&) { layer2iPhone(); }, ControlEvent::TouchUpInside);
    } else {
        button->addAction([this, layer](Control&) { this->layer(layer); }, ControlEvent::TouchUpInside);
    }
    // A drawing starts on layer 2.
    button->setSelected(layer == 2);
    button->setAlpha(layer == 2 ? W::kChosenAlpha : W::kOtherAlpha);
    m_layerSlots[size_t(layer - 1)] = button;
    return button;
}

std::shared_ptr<Button> PenToolCommands::makeLayerButton(View* parent, const Rect& frame)
{
    // The first picture matches m_layerCounter, which starts at 2. This button is kept apart from
    // the layer slots, so layer() does not light or dim it.
    m_layerButton = W::imageButton("Layer2B.png", frame, parent);
    m_layerButton->setAlpha(1.0);
    m_layerButton->addAction([this](Control&) { rotateLayerChoice(); }, ControlEvent::TouchUpInside);
    if (parent)
        parent->bringSubviewToFront(m_layerButton);
    return m_layerButton;
}

void PenToolCommands::adoptColumnButtons(const ToolButtons& buttons)
{
    m_brushSlots[0] = buttons.brushes[0];
    m_brushSlots[1] = buttons.brushes[1];
    // If the third brush is not a NibButton the cast gives null, and slot 3 is then left empty
    // too. Slot 4 and the cycling layer button keep what they had.
    m_nib = std::dynamic_pointer_cast<NibButton>(buttons.brushes[2]);
    m_brushSlots[2] = m_nib;
    m_eraser = buttons.eraser;
    m_layerSlots = buttons.layers;
    if (m_nib) {
        m_nib->setImage(Image::named(nibIconName()), ControlState::Normal);
        m_nib->setImage(Image::named(nibIconNameBl()), ControlState::Selected);
    }
}

// ---------------------------------------------------------------- brushes and nibs

void PenToolCommands::selectSlot(int slot)
{
    // Slot 0 matches no button, so passing it clears them all; noBrush relies on that.
    for (int s = 1; s <= 4; ++s)
        if (Button* button = m_brushSlots[size_t(s - 1)].get()) {
            button->setSelected(s == slot);
            button->setAlpha(s == slot ? W::kChosenAlpha : W::kOtherAlpha);
        }
}

void PenToolCommands::afterBrushChange()
{
    m_engine.redrawGeoMode();
    m_host.brushMenuUpdate();
}

void PenToolCommands::setBrushType(int brush)
{
    // Clearing first is needed because brush() toggles: without it, setting the brush that is
    // already chosen would switch it off. It also means that 0 or an unknown number leaves no
    // brush. Numbers 3 to 10 are nibs 1 to 8, so 5 picks nib 3, and 11 is slot 4.
    noBrush();
    if (brush == 1 || brush == 2)
        this->brush(brush);
    else if (brush >= 3 && brush <= 10)
        nib(brush - 2);
    else if (brush == 11)
        this->brush(4);
}

void PenToolCommands::noBrush()
{
    selectSlot(0);
    m_engine.setBrushType(0);
    afterBrushChange();
    m_host.presetsBrush(0);
}

void PenToolCommands::hardbrush(int slot)
{
    if (slot < 1 || slot > 4)
        return;
    selectSlot(slot);
    // The engine's brush number for each slot. The 0 for slot 3 is never used, since that slot
    // depends on the nib: with nib 3 chosen, nibToBrush gives 5.
    static constexpr int kFixed[4] = { 1, 2, 0, 11 };
    m_engine.setBrushType(slot == 3 ? nibToBrush() : kFixed[slot - 1]);
    afterBrushChange();
    m_host.presetsBrush(slot);
}

void PenToolCommands::brush(int slot)
{
    // A slot without a button has no selected flag to toggle, so it is set each time. Numbers out
    // of range get null here and are dropped by hardbrush.
    const auto button = brushSlot(slot);
    if (button && button->isSelected())
        return noBrush();
    hardbrush(slot);
}

void PenToolCommands::nib(int k)
{
    if (k < 1 || k > 8)
        return;
    // Stored before the rest because both the pictures and nibToBrush read it.
    m_nibType = k;
    if (m_nib) {
        m_nib->setImage(Image::named(nibIconName()), ControlState::Normal);
        m_nib->setImage(Image::named(nibIconNameBl()), ControlState::Selected);
    }
    // This toggles: if the nib slot is already selected, the call ends with no brush. dragEnded
    // uses that to switch the nib off with a tap, while setBrushType avoids it by clearing the
    // selection first.
    brush3();
}

void PenToolCommands::nibBrush()
{
    if (m_nibType >= 1 && m_nibType <= 8)
        nib(m_nibType);
}

// ---------------------------------------------------------------- the nib drag

void PenToolCommands::dragBegan(Point location)
{
    // Remembered before nibBrush can change it. An unselected nib is chosen at touch down, and
    // dragEnded needs to know that, or the same tap would switch it straight off again.
    m_oldkali = m_nib && m_nib->isSelected();
    m_rel = { static_cast<float>(location.x), static_cast<float>(location.y) };
    if (!m_oldkali)
        nibBrush();
    // The preview copies the nib's frame, which is in the coordinates of the nib's parent, so
    // nibMoved must add it to that same parent. It is only prepared here and not yet shown.
    const Rect frame = m_nib ? m_nib->frame() : Rect { 0, 0, 50, 50 };
    m_kaliprev = View::make(frame);
    m_kaliprev->setBackgroundColor(Color::grey(0.15f));
    m_kaliprev->setAlpha(1.0);
    m_kaliprevimg = std::make_shared<ImageView>(Rect { 0, 0, frame.width(), frame.height() });
    m_kaliprevimg->setImage(Image::named("Brush3Prev.png"));
    m_kaliprev->addSubview(m_kaliprevimg);
    m_kaliprevlable = std::make_shared<Label>(Rect { 2, 2, 28, 10 });
    m_kaliprevlable->setBackgroundColor(std::nullopt);
    m_kaliprevlable->setTextColor(Color::white());
    m_kaliprevlable->setFont(Font::named("HelveticaNeue-Bold", 8));
    m_kaliprevlable->setText("10°");
    m_kaliprev->addSubview(m_kaliprevlable);
    // A larger touch area lets a finger far from the small button still count as dragging inside
    // it. dragEnded sets it back to 0.
    if (m_nib)
        m_nib->size = kDragHitGrowth;
}

void PenToolCommands::dragMoving(Point location)
{
    const NibAngle turn = nibAngle(static_cast<float>(location.x) - static_cast<float>(m_rel.x),
                                   static_cast<float>(location.y) - static_cast<float>(m_rel.y));
    // Inside the dead zone the last angle stays in force, so moving the finger back to the start
    // does not reset the nib.
    if (turn.turns)
        nibMoved(turn);
}

void PenToolCommands::nibMoved(const NibAngle& turn)
{
    char text[16];
    // The longest text, -179 with its degree sign, fits easily in the buffer, even with the sign
    // taking two bytes in UTF-8.
    std::snprintf(text, sizeof text, "%i°", turn.label);
    if (m_kaliprevlable)
        m_kaliprevlable->setText(text);
    m_kalialpha = turn.angle;
    m_engine.setKalialpha(turn.angle);
    // The preview joins the view tree at the first move that turns the nib, so a plain tap never
    // shows it.
    if (m_kaliprev && m_nib)
        if (View* parent = m_nib->superview())
            parent->addSubview(m_kaliprev);
    if (m_kaliprevimg)
        m_kaliprevimg->setTransform(AffineTransform::makeRotation(turn.angle));
    m_engine.redrawGeoMode();
    m_host.brushMenuUpdate();
    m_host.brushMenuNeedsDisplay();
}

void PenToolCommands::dragEnded(Point location)
{
    const float dx = static_cast<float>(location.x) - static_cast<float>(m_rel.x);
    const float dy = static_cast<float>(location.y) - static_cast<float>(m_rel.y);
    // A touch that ends where it began is a tap: on the chosen nib, no brush.
    if (m_oldkali && dx * dx + dy * dy < 100)
        nibBrush();
    if (m_kaliprev)
        m_kaliprev->removeFromSuperview();
    m_kaliprev.reset();
    m_kaliprevimg.reset();
    m_kaliprevlable.reset();
    if (m_nib)
        m_nib->size = 0;
}

// ---------------------------------------------------------------- eraser

void PenToolCommands::eraser()
{
    if (!m_eraser)
        return;
    // The button is the only record of erasing that this class keeps, and eraseMode() reads it. It
    // is therefore changed before the host and engine are told.
    const bool on = !m_eraser->isSelected();
    m_eraser->setSelected(on);
    m_eraser->setAlpha(on ? W::kChosenAlpha : W::kOtherAlpha);
    m_host.penStateNeedsDisplay();
    m_engine.setEraseMode(on);
    m_engine.redrawGeoMode();
    m_host.presetsEraser(on);
}

void PenToolCommands::eraseModeOff()
{
    if (m_eraser) {
        m_eraser->setSelected(false);
        m_eraser->setAlpha(W::kOtherAlpha);
        m_eraser->setNeedsDisplay();
    }
    // The engine is told even when no eraser button exists.
    m_engine.setEraseMode(false);
}

// ---------------------------------------------------------------- layers

void PenToolCommands::layer(int n)
{
    if (n < 1 || n > 3)
        return;
    for (int l = 1; l <= 3; ++l)
        if (Button* button = m_layerSlots[size_t(l - 1)].get()) {
            button->setSelected(l == n);
            button->setAlpha(l == n ? W::kChosenAlpha : W::kOtherAlpha);
        }
    // Layers are 1 to 3 on the buttons but 0 to 2 in the engine, so layer 2 is sent as 1.
    m_engine.setLayer(n - 1);
    m_host.presetsLayer(n);
}

void PenToolCommands::advanceLayerCounter()
{
    // Runs 1, 2, 3 and back to 1. From the starting value 2, the first tap gives 3.
    m_layerCounter = m_layerCounter + 1 == 4 ? 1 : m_layerCounter + 1;
}

void PenToolCommands::rotateLayerChoice()
{
    if (m_layerButton) {
        m_layerButton->setSelected(true);
        m_layerButton->setAlpha(1.0);
    }
    advanceLayerCounter();
    layer(m_layerCounter);
    if (m_layerButton) {
        m_layerButton->setImage(Image::named(layerImage(m_layerCounter, false)), ControlState::Normal);
        m_layerButton->setImage(Image::named(layerImage(m_layerCounter, true)), ControlState::Selected);
    }
}

void PenToolCommands::layer2iPhone()
{
    Button* button = m_layerSlots[1].get();
    if (button) {
        button->setSelected(true);
        button->setAlpha(1.0);
    }
    // Does not go through layer(), which would deselect and dim slot 2 whenever the count lands on
    // 1 or 3, although this button has to look chosen for every layer.
    advanceLayerCounter();
    m_engine.setLayer(m_layerCounter - 1);
    if (button) {
        button->setImage(Image::named(layerImage(m_layerCounter, false)), ControlState::Normal);
        button->setImage(Image::named(layerImage(m_layerCounter, true)), ControlState::Selected);
    }
}

void PenToolCommands::communicateLayer()
{
    // Reads the choice from the slots and sends it to the engine without changing a button or the
    // presets. With no slot selected it falls back to layer 2, the one a drawing starts on.
    for (int l = 1; l <= 3; ++l)
        if (const Button* button = m_layerSlots[size_t(l - 1)].get(); button && button->isSelected())
            return m_engine.setLayer(l - 1);
    m_engine.setLayer(1);
}

} // namespace rodozidi
