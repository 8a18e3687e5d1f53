/*
 * Shows a sheet of small plates and opens one at a time over a black backdrop with an annotation
 * and two panels. The plates are built once and reused; a transform alone makes them slot-sized or
 * full-sized. Opening and closing run as chained animations whose completions move the state from
 * Closed through Opening, Open and Closing back to Closed. selectSample() starts only from Closed
 * and deselectSample() only from Open, so the two never overlap on the shared views.
 */
#include "help/SamplerButtons.h"

#include "help/SamplerPlateTable.h"
#include "platform/Animation.h"
#include "platform/Button.h"
#include "platform/Event.h"
#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/Touch.h"

namespace rodozidi {

SamplerButtons::SamplerButtons(const Rect& frame, SamplerHost& host)
    : View(frame)
    , m_host(host)
{
    opaque = false;
    // Every plate is ready before the first tap: a tap only adds a view.
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 4; ++r) {
            // Gives each slot from 0 to 19 once: c = 2 and r = 3 make 17.
            const int s = c + 5 * r;
            if (samplerSlotEmpty(s))
                continue;
            auto plate = std::make_shared<ImageView>(finalRect);
            auto picture = std::make_shared<ImageView>(Rect { 0, 0, 640, 640 });
            picture->setImage(Image::named(SamplerPlateTable[size_t(s)]));
            auto mask = std::make_shared<ImageView>(Rect { 0, 0, 640, 640 });
            mask->opaque = false;
            mask->setImage(Image::named("MaskAlpha.png"));
            // The order counts: the picture becomes child 0 and the mask child 1, and
            // selectSample() relies on these positions.
            plate->addSubview(picture);
            plate->addSubview(mask);
            plate->setTransform(trafoFromRect(samplerSlotRect(s)));
            sandwiches[size_t(s)] = plate;
        }
    const Size size = bounds().size;
    m_home = std::make_shared<Button>(Rect { size.width - 100, size.height - 100, 60, 60 });
    m_home->setImage(Image::named("Home.png"), ControlState::Normal);
    m_home->showsTouchWhenHighlighted = true;
    m_home->addAction([this](Control&) { m_host.hideArt(); }, ControlEvent::TouchUpInside);
    addSubview(m_home);
}

// Maps finalRect onto a slot, taking the scale from the widths alone. The shift allows for scaling
// about the centre: if finalRect were 640 wide and the slot 160, k would be 0.25 and e 0.375, and
// the left edge would move in by 240, which tx takes off again.
AffineTransform SamplerButtons::trafoFromRect(const Rect& rect) const
{
    const Rect& f = finalRect;
    const double k = rect.size.width / f.size.width;
    const double e = (1 - k) / 2;
    AffineTransform t = AffineTransform::makeScale(k, k);
    t.tx = rect.origin.x - f.origin.x - e * f.size.width;
    t.ty = rect.origin.y - f.origin.y - e * f.size.height;
    return t;
}

int SamplerButtons::slotAt(Point p)
{
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 4; ++r) {
            const Rect slot = samplerSlotRect(c + 5 * r);
            // Left and top edges count as inside, right and bottom ones do not, so a point on an
            // edge shared by two slots belongs to just one.
            if (p.x >= slot.origin.x && p.x < slot.origin.x + slot.size.width && p.y >= slot.origin.y
                && p.y < slot.origin.y + slot.size.height)
                return c + 5 * r;
        }
    return -1;
}

void SamplerButtons::touchesBegan(const TouchSet& touches, const Event&)
{
    for (const auto& touch : touches) {
        if (touch->view().get() != this)
            continue;
        const int slot = slotAt(touch->locationInView(this));
        if (slot >= 0)
            selectSample(slot, samplerSlotRect(slot));
        // The first touch on the sheet itself decides, even when it hits no slot; touches that
        // belong to subviews are skipped.
        return;
    }
}

bool SamplerButtons::performKeyCommand(const KeyPress& key)
{
    if (key.key() != Qt::Key_Escape || key.modifiers() != Qt::NoModifier)
        return View::performKeyCommand(key);
    // A sheet fading out with its screen leaves the key to what lies below.
    for (const View* v = this; v; v = v->superview())
        if (v->alpha() < 0.01)
            return false;
    // Escape goes back one level at a time: an open plate closes first, and the sheet is left only
    // when none is open. During a move the key is still consumed.
    switch (m_state) {
    case SamplerState::Open:
        deselectSample();
        break;
    case SamplerState::Closed:
        m_host.hideArt();
        break;
    case SamplerState::Opening:
    case SamplerState::Closing:
        break; // as a tap then: the plate finishes its move first
    }
    return true;
}

void SamplerButtons::selectSample(int slot, const Rect& rect)
{
    if (samplerSlotEmpty(slot) || slot < 0 || slot >= 20 || m_state != SamplerState::Closed)
        return;
    m_state = SamplerState::Opening;
    m_openSlot = slot;
    myRect = rect;
    sample = View::make(Rect { 0, 0, 1024, 768 });
    sample->setBackgroundColor(Color { 0, 0, 0, 1 });
    infoPanel = View::make(Rect { 700, 0, 324, 768 });
    infoPanel->setBackgroundColor(Color::black());
    headerPanel = View::make(Rect { 0, 0, 700, 90 });
    headerPanel->setBackgroundColor(Color::black());
    addSubview(sample);

    anot = std::make_shared<SymmetryAnnotation>(Rect { 0, 0, 640, 640 }, *this);
    anot->setInfo(infoPanel.get());
    anot->setHeader(headerPanel.get());
    anot->setupGroup(slot);
    anot->setPlate(Image::named(SamplerPlateTable[size_t(slot)]));

    activeSandwich = sandwiches[size_t(slot)];
    addSubview(activeSandwich);
    // The plate still carries its slot transform, from the constructor or the last closing, so it
    // fades in while growing out of its slot to the identity transform.
    sample->setAlpha(0);
    activeSandwich->setAlpha(0);
    bringSubviewToFront(activeSandwich);
    auto plate = activeSandwich;
    auto backdrop = sample;
    animate(
        1.0, 0, AnimationCurve::EaseInOut,
        [&] {
            backdrop->setAlpha(1);
            plate->setAlpha(1);
            plate->setTransform(AffineTransform {});
        },
        [this, weak = weak_from_this(), plate](bool) {
            // The lock comes first because the members may be read only while this view still
            // exists.
            if (!weak.lock() || plate != activeSandwich || !anot)
                return;
            // Index 1 puts the annotation above the picture and pushes the mask on top of both.
            plate->insertSubview(anot, 1);
            sample->addSubview(infoPanel);
            sample->addSubview(headerPanel);
            infoPanel->setAlpha(0);
            headerPanel->setAlpha(0);
            animate(
                0.3,
                [&] {
                    infoPanel->setAlpha(1);
                    headerPanel->setAlpha(1);
                },
                [this, weak = weak_from_this()](bool) {
                    // Open is reached only after both stages, about 1.3 seconds in; until then
                    // deselectSample() does nothing, so it always finds the annotation and panels
                    // in place.
                    if (weak.lock() && m_state == SamplerState::Opening)
                        m_state = SamplerState::Open;
                });
        });
}

void SamplerButtons::deselectSample()
{
    if (m_state != SamplerState::Open)
        return;
    m_state = SamplerState::Closing;
    const AffineTransform slotTransform = trafoFromRect(myRect);
    animate(
        0.5,
        [&] {
            infoPanel->setAlpha(0);
            headerPanel->setAlpha(0);
            anot->setAlpha(0);
        },
        [this, weak = weak_from_this(), slotTransform](bool) {
            if (!weak.lock())
                return;
            // The header panel is not removed here: already clear, it stays a child of the
            // backdrop and leaves with it.
            anot->removeFromSuperview();
            infoPanel->removeFromSuperview();
            auto plate = activeSandwich;
            auto backdrop = sample;
            animate(
                0.7,
                [&] {
                    backdrop->setAlpha(0);
                    plate->setAlpha(0);
                },
                [this, weak, plate, backdrop](bool) {
                    if (!weak.lock())
                        return;
                    backdrop->removeFromSuperview();
                    plate->removeFromSuperview();
                    // Set last, about 1.2 seconds after closing began, so no new plate can open
                    // while the old one is still on the sheet.
                    m_state = SamplerState::Closed;
                    m_openSlot = -1;
                });
            // Runs beside the fade for the same 0.7 seconds, and leaves the plate with the
            // transform its next opening starts from.
            animate(0.7, [&] { plate->setTransform(slotTransform); });
        });
}

} // namespace rodozidi
