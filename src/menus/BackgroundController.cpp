/*
 * Runs the background page of the menu: a colour wheel with a brightness slider, a grid of colour
 * slots and a group of texture buttons. The colour is held as the dot's offset from the wheel's
 * centre, m_x and m_y, plus the slider's value; compute() turns these into red, green and blue,
 * repaints the field and, if asked, tells the master. Wheel touches, the slider and newly chosen
 * slots all lead there. Dragging the field onto a slot saves the colour in the user defaults, and
 * setup() reads it back. setup() has to run first, as it sets the master and creates the widgets.
 */
#include "menus/BackgroundController.h"

#include "menus/MenuPagesPaintPort.h"
#include "menus/ToolControllerMakers.h"
#include "pen/pages/WidgetFactory.h"
#include "platform/LocalizedStrings.h"
#include "platform/Button.h"
#include "platform/core/Log.h"
#include "platform/ImageView.h"
#include "platform/Slider.h"
#include "platform/Touch.h"
#include "platform/UserDefaults.h"

#include <cmath>
#include <numbers>

namespace rodozidi {

namespace {

// The value encode() gives for white, its largest: 999999999 + 1 = 1000000000.
constexpr long long kWhiteSlotValue = 999LL + 999LL * 1000 + 999LL * 1000000 + 1;

long long component(float c)
{
    // Halves away from zero; kept inside its three digits.
    const long long v = std::lround(static_cast<double>(c) * 999.0);
    // A number above 999 would carry into the next channel's digits in encode().
    return std::clamp(v, 0LL, 999LL);
}

struct SlotDefault {
    int X, Y;
    float r, g, b;
};

// Tablet: 8 columns, rows 0..2; the third row starts black.
std::vector<SlotDefault> tabletSlots()
{
    const float row0[8][3] = { { 0, 0, 0 },     { 0.2f, 0, 0 },   { 0, 0.2f, 0 }, { 0, 0, 0.2f },
                               { 0.3f, 0, 0.2f }, { 0, 0.2f, 0.3f }, { 0.3f, 0.2f, 0 }, { 0.3f, 0.5f, 0.3f } };
    const float row1[8][3] = { { 1, 1, 1 },         { 1, 0.8f, 0.7f }, { 0.5f, 0.9f, 0.7f }, { 0.6f, 0.8f, 1 },
                               { 0.9f, 0.9f, 0.7f }, { 0.6f, 0.6f, 0.6f }, { 0, 0, 0 },          { 0, 0, 0 } };
    std::vector<SlotDefault> slots;
    // Goes down each column in turn, so the tags come out as 11, 12, 13, 21 and so on.
    for (int X = 0; X < 8; ++X) {
        slots.push_back({ X, 0, row0[X][0], row0[X][1], row0[X][2] });
        slots.push_back({ X, 1, row1[X][0], row1[X][1], row1[X][2] });
        slots.push_back({ X, 2, 0, 0, 0 });
    }
    return slots;
}

// Phone: 3 columns, rows 1..3.
std::vector<SlotDefault> phoneSlots()
{
    const float row1[3][3] = { { 0, 0, 0 }, { 0.2f, 0, 0 }, { 0.3f, 0.5f, 0.3f } };
    const float row2[3][3] = { { 1, 1, 1 }, { 0.6f, 0.8f, 1 }, { 0.9f, 0.9f, 0.7f } };
    std::vector<SlotDefault> slots;
    // Row 0 would lie at y 150 to 198 and overlap the field, which the phone layout puts at y 140
    // to 190.
    for (int X = 0; X < 3; ++X) {
        slots.push_back({ X, 1, row1[X][0], row1[X][1], row1[X][2] });
        slots.push_back({ X, 2, row2[X][0], row2[X][1], row2[X][2] });
        slots.push_back({ X, 3, 0, 0, 0 });
    }
    return slots;
}

struct TextureButton {
    const char* image;
    Rect tablet;
    Rect phone;
};

// The index is the texture code less one, and the code reaches the master as the button's tag, so
// reordering the rows changes which picture a code belongs to.
constexpr TextureButton kTextures[8] = {
    { "LinnenBut.png", { 300, 20, 50, 50 }, { 290, 30, 48, 48 } },
    { "Linnen2But.png", { 360, 20, 50, 50 }, { 340, 30, 48, 48 } },
    { "Silver1.png", { 300, 80, 50, 50 }, { 1000, 1000, 0, 0 } },
    { "Linnen3But.png", { 360, 80, 50, 50 }, { 1000, 1000, 0, 0 } },
    { "Gold1.png", { 300, 140, 50, 50 }, { 290, 80, 48, 48 } },
    { "Gold2.png", { 360, 140, 50, 50 }, { 340, 80, 48, 48 } },
    { "Gold3.png", { 300, 200, 50, 50 }, { 390, 80, 48, 48 } },
    { "Gold4.png", { 360, 200, 50, 50 }, { 390, 30, 48, 48 } },
};

enum class TextureLook { Neutral, Dimmed, Selected };

void setLook(Button& button, TextureLook look)
{
    switch (look) {
    case TextureLook::Neutral:
        button.setBorderColor(Color::grey(0.5f));
        button.setAlpha(0.8);
        break;
    case TextureLook::Dimmed:
        button.setBorderColor(Color::grey(0.3f));
        button.setAlpha(0.5);
        break;
    case TextureLook::Selected:
        button.setBorderColor(Color { 0.3f, 0.8f, 1.0f, 1 });
        button.setAlpha(1.0);
        break;
    }
}

// Slots with these tags never take a dropped colour.
bool protectedSlot(int tag)
{
    // Column 1, rows 1 and 2; on the tablet these start as black and white. slotAt() passes over
    // them, so a drag neither lights them up nor fills them.
    return tag == 11 || tag == 12;
}

} // namespace

namespace BackColorSlotKey {

std::string key(int tag)
{
    // The tag is part of the stored name, as in backcol11: a change in how tags are made would cut
    // the slots off from their saved colours.
    return "backcol" + std::to_string(tag);
}

long long encode(float red, float green, float blue)
{
    // Three decimal digits a channel, red lowest. The added 1 keeps black from being 0, which
    // createColorSlotAtX() takes as nothing stored. For (1, 0.5, 0) this is 999 + 1000 * 500 + 0 +
    // 1 = 501000.
    return component(red) + 1000 * component(green) + 1000000 * component(blue) + 1;
}

std::optional<Color> decode(long long value)
{
    if (value <= 0 || value > kWhiteSlotValue)
        return std::nullopt;
    // 501000 gives v = 500999, hence red 999 / 999, green 500 / 999 and blue 0: a channel comes
    // back rounded to a step of 1/999.
    const long long v = value - 1;
    const auto part = [](long long n) { return static_cast<float>(static_cast<double>(n % 1000) / 999.0); };
    return Color { part(v), part(v / 1000), part(v / 1000000), 1 };
}

} // namespace BackColorSlotKey

Color BackgroundController::wheelColour(float x, float y, float v)
{
    constexpr float pi = std::numbers::pi_v<float>;
    // Red lies to the right of the centre, and the hue grows towards the top: straight up, at x =
    // 0 and y < 0, atan2 gives -pi/2 and h is 0.25. Adding pi keeps h between 0 and 1.
    const float h = (std::atan2(y, -x) + pi) / (2 * pi);
    const RGBA hue = fromHSBA({ h, 1, 1, 1 });
    // Saturation grows with the square of the distance: half the radius gives 0.25. Nothing is
    // bounded here, so a point outside the rim would make s exceed 1 and could push a channel
    // below 0; pickOnWheel() keeps the dot inside.
    const float s = (x * x + y * y) / static_cast<float>(kWheelRadius * kWheelRadius);
    // Blends the pure hue with white by s, then darkens by v: red at s = 0.25 and v = 1 gives (1,
    // 0.75, 0.75).
    const auto mix = [s, v](double c) { return v * (s * static_cast<float>(c) + 1 - s); };
    return { mix(hue.r), mix(hue.g), mix(hue.b), 1 };
}

BackgroundController::BackgroundController(const Rect& frame, MenuPagesPaintPort* paintView, UserDefaults& defaults)
    : MenuPage(frame)
    , m_paintView(paintView)
    , m_defaults(defaults)
{
}

BackgroundController::~BackgroundController() = default;

View* BackgroundController::wheelImage() const { return m_whv.get(); }

void BackgroundController::setup(BackgroundControllerMaster* master)
{
    m_master = master;
    // Read before the slots are made, since createColorSlotAtX() picks its origin by it.
    m_iPhone = m_defaults.boolForKey("iPhone");

    m_darkSli = createSliderAt({ 30, 300, 250, 20 }, this);
    m_darkSli->addTarget(this, &BackgroundController::sliderVal, ControlEvent::ValueChanged);
    m_darkSli->setValue(0);
    // Tells what the slider does while the wheel is still dark.
    m_brightnessCaption = createTinyLabel(localized("brightness"), { 30, 320, 250, 15 }, this);

    m_field = View::make(Rect { 300, 260, 120, 60 });
    // With interaction off, hit tests pass the field by and the touch reaches this page, where
    // touchesBegan() compares it with the field's frame.
    m_field->userInteractionEnabled = false;
    addSubview(m_field);

    const double d = 2 * kWheelRadius;
    const Rect wheel { kWheelCentre - kWheelRadius, kWheelCentre - kWheelRadius, d, d };
    // Goes in under the wheel picture: compute() sets the picture's alpha to the brightness, and
    // over black that darkens it just as wheelColour() does.
    auto disc = View::make(wheel);
    disc->setBackgroundColor(Color::black());
    disc->setCornerRadius(kWheelRadius);
    // With the slider at 0 the wheel is black on black: the ring keeps it found.
    disc->setBorderWidth(1.5);
    disc->setBorderColor(Color::grey(0.45f));
    disc->userInteractionEnabled = false;
    addSubview(disc);
    m_whv = View::make<ImageView>(wheel);
    m_whv->setImage(Image::named("Wheel.png"));
    m_whv->userInteractionEnabled = false;
    addSubview(m_whv);

    m_dot = ToolControllerMakers::createMarker({ kWheelCentre - 4, kWheelCentre - 4, 8, 8 }, this);

    m_x = m_y = 0;
    m_darkSli->setValue(0);

    if (m_iPhone) {
        for (const SlotDefault& s : phoneSlots())
            m_buttonGroup.push_back(createColorSlotAtX(s.X, s.Y, s.r, s.g, s.b));
        m_darkSli->setTransform(AffineTransform::makeTranslation(0, 12));
        m_brightnessCaption->setTransform(AffineTransform::makeTranslation(0, 12));
        m_field->setFrame({ 290, 140, 150, 50 });
    } else {
        for (const SlotDefault& s : tabletSlots())
            m_buttonGroup.push_back(createColorSlotAtX(s.X, s.Y, s.r, s.g, s.b));
    }
    for (const auto& slot : m_buttonGroup)
        slot->addTarget(this, &BackgroundController::toggleActive, ControlEvent::TouchUpInside);

    for (int code = 1; code <= 8; ++code) {
        const TextureButton& t = kTextures[code - 1];
        auto button = ToolControllerMakers::imageButtonFrom(t.image, t.tablet, this);
        if (m_iPhone) {
            button->setFrame(t.phone);
            // Zero-sized buttons must not catch touches either.
            button->userInteractionEnabled = t.phone.width() > 0;
        }
        button->setBorderColor(Color::grey(0.5f));
        button->tag = code;
        button->addTarget(this, &BackgroundController::toggleTexture, ControlEvent::TouchUpInside);
        m_textureGroup.push_back(button);
    }
    // Brings the field, the dot and the wheel's alpha into line with the starting values without
    // sending that black to the master.
    updateNoMaster();
}

std::shared_ptr<Button> BackgroundController::createColorSlotAtX(int X, int Y, double red, double green, double blue)
{
    const Point origin = m_iPhone ? Point { 290, 150 } : Point { 25, 340 };
    const Rect frame { origin.x + 50 * X, origin.y + 50 * Y, 48, 48 };
    Color fill { static_cast<float>(red), static_cast<float>(green), static_cast<float>(blue), 1 };
    auto slot = ToolControllerMakers::createColorButtonAtPos(frame, fill, this);
    // Column 7, row 2 gives 83; tags stay unique as long as Y + 1 is below 10.
    slot->tag = 10 * (X + 1) + (Y + 1);
    const long long stored = m_defaults.integerForKey(BackColorSlotKey::key(slot->tag));
    if (stored != 0) {
        if (const auto colour = BackColorSlotKey::decode(stored))
            slot->setBackgroundColor(*colour);
        else
            logWarning("Colour slot %d: stored value %lld is not a colour; the default is kept", slot->tag, stored);
    }
    return slot;
}

void BackgroundController::compute(bool tellMaster)
{
    const float v = m_darkSli ? m_darkSli->value() : 0;
    if (m_dot)
        m_dot->setFrame({ kWheelCentre + m_x - 4, kWheelCentre + m_y - 4, 8, 8 });
    const Color c = wheelColour(m_x, m_y, v);
    m_red = c.r;
    m_green = c.g;
    m_blue = c.b;
    if (m_field)
        m_field->setBackgroundColor(color());
    if (tellMaster && m_master)
        m_master->setBackColor(color());
    if (m_whv)
        m_whv->setAlpha(v);
}

void BackgroundController::update() { compute(true); }
void BackgroundController::updateNoMaster() { compute(false); }

void BackgroundController::sliderVal(Slider*) { update(); }

void BackgroundController::setRed(float red, float green, float blue)
{
    m_red = red;
    m_green = green;
    m_blue = blue;
    const HSBA hsb = toHSBA(RGBA { red, green, blue, 1 });
    const double angle = 2 * std::numbers::pi * hsb.h;
    // The inverse of wheelColour(): the root undoes its square, and the minus sign below puts hue
    // 0.25 above the centre. Greys have saturation 0 and land on the centre.
    m_x = static_cast<float>(kWheelRadius * std::sqrt(hsb.s) * std::cos(angle));
    m_y = static_cast<float>(-kWheelRadius * std::sqrt(hsb.s) * std::sin(angle));
    // Must come before update(), which takes the brightness from the slider.
    if (m_darkSli)
        m_darkSli->setValue(static_cast<float>(hsb.b));
    if (m_field)
        m_field->setBackgroundColor(Color { red, green, blue, 1 });
    // Works out m_red, m_green and m_blue again from dot and slider, so they may differ from the
    // arguments by rounding.
    update();
}

void BackgroundController::toggleActive(Button* sender)
{
    if (!sender)
        return;
    // A second tap on the chosen slot only clears the choice: the colour stays, and a third tap
    // applies the slot again.
    if (sender == m_selcol) {
        m_selcol = nullptr;
        return;
    }
    m_selcol = sender;
    const Color fill = sender->backgroundColor().value_or(Color::black());
    setRed(fill.r, fill.g, fill.b);
}

void BackgroundController::toggleTexture(Button* sender)
{
    if (!sender || (m_paintView && m_paintView->properties().fullBlock))
        return;
    // Tapping the chosen texture takes it off. The buttons carry 1 to 8, so 0 is free to mean
    // none.
    if (sender == m_seltexture) {
        for (const auto& b : m_textureGroup)
            setLook(*b, TextureLook::Neutral);
        m_seltexture = nullptr;
        if (m_master)
            m_master->setBackTexture(0);
        return;
    }
    for (const auto& b : m_textureGroup)
        setLook(*b, TextureLook::Dimmed);
    // Has to follow the loop, which has dimmed this button too.
    setLook(*sender, TextureLook::Selected);
    if (m_master)
        m_master->setBackTexture(sender->tag);
    m_seltexture = sender;
}

void BackgroundController::coldSetTexture(int code)
{
    // Marks a texture without a tap and without sending its code: the master gets resettheme()
    // alone. A code that no button carries leaves this null.
    m_seltexture = nullptr;
    for (const auto& b : m_textureGroup) {
        if (b->tag == code) {
            setLook(*b, TextureLook::Selected);
            m_seltexture = b.get();
        } else {
            setLook(*b, TextureLook::Dimmed);
        }
    }
    if (m_master)
        m_master->resettheme();
}

Button* BackgroundController::slotWithTag(int tag) const
{
    for (const auto& slot : m_buttonGroup)
        if (slot->tag == tag)
            return slot.get();
    return nullptr;
}

Button* BackgroundController::slotAt(Point p) const
{
    for (const auto& slot : m_buttonGroup)
        if (slot->frame().contains(p) && !protectedSlot(slot->tag))
            return slot.get();
    return nullptr;
}

void BackgroundController::resetSlotBorders()
{
    for (const auto& slot : m_buttonGroup)
        slot->setBorderColor(Color::grey(0.5f));
}

void BackgroundController::pickOnWheel(Point p)
{
    float dx = static_cast<float>(p.x - kWheelCentre);
    float dy = static_cast<float>(p.y - kWheelCentre);
    const float r = std::sqrt(dx * dx + dy * dy);
    const float rim = static_cast<float>(kWheelRadius);
    // Touches a little outside the rim still count; farther ones are dropped, so a finger moving
    // elsewhere on the page leaves the colour alone.
    if (r >= rim + static_cast<float>(kPickReach))
        return;
    if (r > rim) {
        // Pulled back to the rim in the same direction, which keeps the hue and makes the
        // saturation 1.
        dx *= rim / r;
        dy *= rim / r;
    }
    m_x = dx;
    m_y = dy;
    update();
}

void BackgroundController::touchesBegan(const TouchSet& touches, const Event&)
{
    // Tells the later handlers whether this touch drags the field's colour or picks on the wheel.
    m_moving = false;
    if (touches.empty() || !m_field)
        return;
    const Point p = touches.front()->locationInView(this);
    if (!m_field->frame().contains(p))
        return;
    m_moving = true;
    if (m_colorspot)
        m_colorspot->removeFromSuperview();
    m_colorspot = View::make(Rect { p.x - 25, p.y - 25, 50, 50 });
    m_colorspot->setBackgroundColor(m_field->backgroundColor());
    m_colorspot->setBorderColor(Color::grey(0.8f));
    m_colorspot->setBorderWidth(1);
    m_colorspot->setCornerRadius(25);
    m_colorspot->userInteractionEnabled = false;
    addSubview(m_colorspot);
}

void BackgroundController::touchesMoved(const TouchSet& touches, const Event&)
{
    if (touches.empty())
        return;
    const Point p = touches.front()->locationInView(this);
    if (!m_moving) {
        pickOnWheel(p);
        return;
    }
    // Clearing all borders first leaves at most one slot lit, the one under the finger.
    resetSlotBorders();
    if (Button* slot = slotAt(p))
        slot->setBorderColor(Color::white());
    if (m_colorspot)
        m_colorspot->setFrame({ p.x - 25, p.y - 25, 50, 50 });
}

void BackgroundController::endDrag()
{
    // Needed for ended and cancelled drags alike, as the last move may have left a slot lit.
    resetSlotBorders();
    if (m_colorspot)
        m_colorspot->removeFromSuperview();
    m_colorspot.reset();
    m_moving = false;
}

void BackgroundController::touchesEnded(const TouchSet& touches, const Event&)
{
    if (!m_moving)
        return;
    if (!touches.empty()) {
        const Point p = touches.front()->locationInView(this);
        if (Button* slot = slotAt(p)) {
            slot->setBackgroundColor(m_field ? m_field->backgroundColor() : std::optional<Color>(color()));
            // Saved at once, so that setup() finds it when it next builds this slot. A drop
            // changes neither the chosen slot nor the master's colour.
            m_defaults.setInteger(BackColorSlotKey::key(slot->tag), BackColorSlotKey::encode(m_red, m_green, m_blue));
        }
    }
    endDrag();
}

void BackgroundController::touchesCancelled(const TouchSet&, const Event&)
{
    // A cancelled drag drops nothing.
    if (m_moving)
        endDrag();
}

} // namespace rodozidi
