#include "help/HintBubbles.h"

#include "platform/Animation.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/LocalizedStrings.h"
#include "platform/TextView.h"
#include "platform/UserDefaults.h"

#include <numbers>

namespace rodozidi {

namespace {

// The overlay covers the tablet canvas.
constexpr Rect kOverlayFrame { 0, 0, 1024, 768 };

std::shared_ptr<ImageView> iconView(const std::string& image, double scale, Point shift, bool turned)
{
    auto icon = View::make<ImageView>(Image::named(image));
    icon->setTransform(AffineTransform::makeTranslation(shift.x, shift.y));
    AffineTransform map = AffineTransform::makeScale(scale, scale);
    if (turned)
        map = AffineTransform::makeRotation(-std::numbers::pi / 2).concat(map);
    icon->setTransform(map.concat(AffineTransform::makeTranslation(shift.x, shift.y)));
    return icon;
}

std::shared_ptr<TextView> hintText(const std::string& key, const Rect& frame, int size)
{
    auto text = View::make<TextView>(frame);
    text->setText(localized(key));
    text->setTextColor(Color::grey(0.9f));
    text->setFont(Font::named("Helvetica", size));
    text->setBackgroundColor(Color::grey(0, 0));
    text->opaque = false;
    text->editable = false;
    // The bubble's button lies under the text's frame: the text takes no touches.
    text->userInteractionEnabled = false;
    return text;
}

void writeYes(const char* key)
{
    if (key)
        UserDefaults::standard().setBool(key, true);
}

} // namespace

std::string_view hintBubbleName(HintBubble bubble)
{
    switch (bubble) {
    case HintBubble::Glow: return "showGlowHint";
    case HintBubble::Dynamic: return "showDynamicHint";
    case HintBubble::Design: return "showDesignHint";
    case HintBubble::Preset: return "showPresetHint";
    case HintBubble::Geometry: return "showGeometryHint";
    case HintBubble::GeometryLong: return "showGeometryLongHint";
    case HintBubble::Vers2Tip: return "showVers2TipHint";
    case HintBubble::Pinch: return "showPinchHint";
    case HintBubble::Rotate: return "showRotateHint";
    case HintBubble::Vers2Phone: return "showVers2HintiPhone";
    case HintBubble::ZRQ: return "showZRQHint";
    case HintBubble::Zorbit: return "showZorbitHint";
    case HintBubble::Instagram: return "showInstagramHint";
    case HintBubble::ZRQPhone: return "showZRQHintiPhone";
    case HintBubble::InstagramPhone: return "showInstagramHintiPhone";
    case HintBubble::ZorbitPhone: return "showZorbitHintiPhone";
    }
    return "";
}

HintBubbles::HintBubbles(HintHost& host, HintDevice device) : m_host(host), m_device(device) {}

HintBubbles::~HintBubbles()
{
    *m_alive = false;
    if (m_overlay)
        m_overlay->removeFromSuperview();
    if (m_hint)
        m_hint->removeFromSuperview();
}

bool HintBubbles::show(HintBubble bubble)
{
    for (const auto& row : kSpeechBubbles)
        if (row.bubble == bubble)
            return showSpeech(row);
    for (const auto& row : kPanelBubbles)
        if (row.bubble == bubble)
            return showPanel(row);
    return false;
}

bool HintBubbles::showSpeech(const SpeechBubbleRow& row)
{
    if (!m_device.iPad || m_hint)
        return false;
    for (const char* flag : row.flags)
        writeYes(flag);
    const SpeechBubbleLook& look = m_host.portrait() ? row.portrait : row.landscape;

    auto picture = View::make<ImageView>(Image::named(look.image));
    AffineTransform place = AffineTransform::makeTranslation(look.imageShift.x, look.imageShift.y);
    if (look.mirrored)
        place = AffineTransform::makeScale(1, -1).concat(place);
    picture->setTransform(place);
    auto icon = iconView(row.icon, row.iconScale, look.iconShift, row.iconTurned);

    // The bubble's size is its picture's, before the picture is moved.
    const Size size = picture->bounds().size;
    m_hint = View::make<View>(Rect { look.origin.x, look.origin.y, size.width, size.height });
    m_hint->setBackgroundColor(std::nullopt);
    m_hint->opaque = false;
    m_hint->addSubview(picture);
    m_hint->addSubview(icon);
    m_hint->addSubview(hintText(row.textKey, look.text, row.textSize));
    m_current = row.bubble;
    m_button.reset();
    m_hint->setAlpha(kAlpha);
    showHint(row.overlay, false);
    return true;
}

bool HintBubbles::showPanel(const PanelBubbleRow& row)
{
    if ((row.guard == PanelGuard::Zrq && !m_device.zrq) || (row.guard == PanelGuard::Zorbit && !m_device.zorbit))
        return false;
    if ((row.tablet && !m_device.iPad) || m_hint)
        return false;
    writeYes(kShowedSomething);
    writeYes(row.didShowKey);

    auto icon = iconView(row.icon, row.iconScale, row.iconShift, false);
    m_hint = View::make<View>(row.panel);
    m_hint->setCornerRadius(5);
    m_hint->setBorderColor(Color::white());
    m_hint->setBorderWidth(2);
    m_hint->setBackgroundColor(Color::black());
    auto text = hintText(row.textKey, row.text, row.textSize);
    // The maker adds the button to the panel; it goes back on top of the text.
    m_button = m_host.createButton(localized(kPanelButtonTitle), row.button, *m_hint);
    if (m_button) {
        m_button->setTransform(AffineTransform::makeScale(kPanelButtonScale, kPanelButtonScale));
        const PanelLink link = row.link;
        m_button->addAction([this, link, alive = std::weak_ptr<bool>(m_alive)](Control&) {
            if (alive.lock())
                follow(link);
        }, ControlEvent::TouchUpInside);
        m_button->removeFromSuperview();
    }
    m_hint->addSubview(icon);
    m_hint->addSubview(text);
    if (m_button)
        m_hint->addSubview(m_button);
    m_current = row.bubble;
    m_hint->setAlpha(kAlpha);
    showHint(false, true);
    return true;
}

void HintBubbles::follow(PanelLink link)
{
    switch (link) {
    case PanelLink::Vers2Tips: m_host.gotoVers2Tips(); break;
    case PanelLink::ZRQ: m_host.gotoZRQ(); break;
    case PanelLink::Zorbit: m_host.gotoWebZorbit(); break;
    case PanelLink::Insta: m_host.gotoWebInsta(); break;
    }
}

void HintBubbles::showHint(bool overlay, bool active)
{
    if (!m_hint)
        return;
    View* root = m_host.rootView();
    m_popIn = true;
    m_hint->setTransform(AffineTransform::makeScale(0.1, 0.1));
    m_hint->userInteractionEnabled = active;
    if (root)
        root->addSubview(m_hint);
    if (overlay) {
        m_overlay = View::make<HintOverlay>(kOverlayFrame);
        m_overlay->setBackgroundColor(std::nullopt);
        m_overlay->opaque = false;
        m_overlay->master = this;
        if (root)
            root->addSubview(m_overlay);
    }
    m_hint->setAlpha(0);
    const std::shared_ptr<View> bubble = m_hint;
    const std::weak_ptr<bool> alive = m_alive;
    animate(kPopIn, 0, AnimationCurve::EaseIn,
            [bubble] {
                bubble->setAlpha(kAlpha);
                bubble->setTransform(AffineTransform::makeScale(0.9, 0.9));
            },
            // The bubble's own animation keeps this completion: a weak hold,
            // so a bubble whose animation never ends is not kept for ever.
            [this, held = std::weak_ptr<View>(bubble), alive](bool) {
                const std::shared_ptr<View> bubble = held.lock();
                if (!alive.lock() || !bubble)
                    return;
                animate(kPopSettle, 0, AnimationCurve::EaseOut,
                        [bubble] { bubble->setTransform(AffineTransform::makeScale(kRestScale, kRestScale)); },
                        [this, alive](bool) {
                            if (alive.lock())
                                m_popIn = false;
                        });
            });
}

void HintBubbles::hideHint()
{
    if (m_popIn || !m_hint)
        return;
    const std::shared_ptr<View> bubble = m_hint;
    const std::weak_ptr<bool> alive = m_alive;
    animate(kShrinkStart, 0, AnimationCurve::EaseIn,
            [bubble] { bubble->setTransform(AffineTransform::makeScale(0.9, 0.9)); },
            [this, held = std::weak_ptr<View>(bubble), alive](bool) {
                const std::shared_ptr<View> bubble = held.lock();
                if (!alive.lock() || !bubble)
                    return;
                animate(kShrink, 0, AnimationCurve::EaseOut,
                        [bubble] {
                            bubble->setTransform(AffineTransform::makeScale(0.1, 0.1));
                            bubble->setAlpha(0);
                        },
                        [this, held, alive](bool) {
                            const std::shared_ptr<View> bubble = held.lock();
                            if (!alive.lock() || !bubble)
                                return;
                            bubble->removeFromSuperview();
                            // A later bubble may have come up meanwhile; it stays.
                            if (m_hint != bubble)
                                return;
                            m_hint.reset();
                            m_button.reset();
                            m_current.reset();
                            if (m_overlay) {
                                m_overlay->removeFromSuperview();
                                m_overlay.reset();
                            }
                        });
            });
}

void HintBubbles::showPro() { m_host.showPro(); }

void HintBubbles::glow() { m_host.glow(); }

} // namespace rodozidi
