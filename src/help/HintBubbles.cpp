/*
 * Shows the hint bubbles one at a time from the two tables of looks. show finds the bubble's row;
 * showSpeech aims a speech bubble's tail at its control, showPanel builds a framed panel with a
 * button, and both leave the finished view in m_hint for showHint to pop in. While m_hint is set
 * no other bubble is accepted, and it is cleared only when hideHint has finished shrinking the
 * bubble. m_popIn in turn keeps hideHint from acting while the bubble is still growing. Positions
 * are worked out in the root view's points, the bubble's parent.
 */
#include "help/HintBubbles.h"

#include "platform/Animation.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/ImageView.h"
#include "platform/LocalizedStrings.h"
#include "platform/TextView.h"
#include "platform/UserDefaults.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace rodozidi {

namespace {

// The overlay covers the tablet canvas.
constexpr Rect kOverlayFrame { 0, 0, 1024, 768 };

// The icon is turned first, then scaled, then moved, so the shift counts in full points of the
// bubble: the glow icon is drawn at 0.44 of its size but moved by the whole 50 and -40.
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

// A null key is an unused place in a row's flags, as both are in the Rotate row.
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
    // The switch names every bubble, so only a value outside the enum gets here.
    return "";
}

HintBubbles::HintBubbles(HintHost& host, HintDevice device) : m_host(host), m_device(device) {}

HintBubbles::~HintBubbles()
{
    *m_alive = false;
    // The root view holds these views too, and the overlay points back to this object as its
    // master and source of hot spots, so they must not stay behind.
    if (m_overlay)
        m_overlay->removeFromSuperview();
    if (m_hint)
        m_hint->removeFromSuperview();
}

// Each bubble has a row in just one of the tables. False means that the bubble was refused; its
// flags are then unwritten, so a later call can still show it.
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

namespace {

// The picture size for which the tail tips in the table are given; tailTipOf scales them to the
// size the picture really has.
constexpr Size kPictureDesign { 440, 300 };

// The picture's name alone tells the tail's side, so aimedLook changes sides by changing the name.
// A third picture name would count as a right tail.
bool leftTail(const SpeechBubbleLook& look) { return std::string_view(look.image) == "BubbleL.png"; }

// The bubble's frame at rest: its view scaled about its centre.
Rect restingFrame(Point origin, Size picture)
{
    // Scaling about the centre takes the same share off both sides: a rest scale of 0.8 would
    // leave a tenth of the width free on the left and on the right.
    const double margin = (1 - HintBubbles::kRestScale) / 2;
    return { origin.x + picture.width * margin, origin.y + picture.height * margin,
             picture.width * HintBubbles::kRestScale, picture.height * HintBubbles::kRestScale };
}

// How far a frame reaches beyond the screen, summed over its sides.
double overflow(const Rect& frame, const Rect& screen)
{
    // A frame reaching 20 points past the left edge and 10 past the top counts 30; one wholly on
    // the screen counts 0.
    return std::max(0.0, screen.minX() - frame.minX()) + std::max(0.0, frame.maxX() - screen.maxX())
        + std::max(0.0, screen.minY() - frame.minY()) + std::max(0.0, frame.maxY() - screen.maxY());
}

} // namespace

// Gives the point in the root view where the tail ends once the bubble is at rest. It must follow
// the same steps as the transforms in showSpeech and showHint, or the aim will be off.
Point HintBubbles::tailTipOf(const SpeechBubbleLook& look, Size picture)
{
    const Point design = leftTail(look) ? kTailTipLeft : kTailTipRight;
    Point tip { design.x * picture.width / kPictureDesign.width, design.y * picture.height / kPictureDesign.height };
    // Mirrored before the shift, as showSpeech does with the picture: at a height of 300 the tip
    // at 294 goes to 6, and the shift then moves it in its own direction.
    if (look.mirrored)
        tip.y = picture.height - tip.y;
    tip = tip + look.imageShift;
    const Point centre { picture.width / 2, picture.height / 2 };
    // At rest the tip is drawn in towards the bubble's middle. For the landscape glow bubble with
    // a 440 by 300 picture the middle is at 665, 510 and the tip 208 to the left and 144 below it,
    // both times kRestScale.
    return look.origin + centre + (tip - centre) * kRestScale;
}

// Moves a look so that its tail touches the target. Without a target, or when the tail already
// ends inside it, the table's look stands. Otherwise both tail sides are tried and the one
// reaching least beyond the screen is kept. Only the picture and the origin change; the icon and
// text keep their places within the bubble.
SpeechBubbleLook HintBubbles::aimedLook(const SpeechBubbleLook& look, Size picture, const std::optional<Rect>& target,
                                        const Rect& screen)
{
    if (!target || target->contains(tailTipOf(look, picture)))
        return look;
    SpeechBubbleLook best = look;
    double bestOverflow = std::numeric_limits<double>::infinity();
    for (const bool swap : { false, true }) {
        SpeechBubbleLook candidate = look;
        if (swap)
            candidate.image = leftTail(look) ? "BubbleR.png" : "BubbleL.png";
        // The tail runs down and out from the body; a mirrored picture's runs up.
        const double dx = leftTail(candidate) ? -1 : 1, dy = candidate.mirrored ? -1 : 1;
        // The angle is the way the tail points, with y running down. A left tail that is not
        // mirrored points down and left, so it meets the control at its upper right: on a 40 by 40
        // control about 17 points right of and above the middle.
        const Point aim = aimPointOn(*target, std::atan2(dy, dx), 4);
        // The tip moves with the origin point for point, so the missing distance can simply be
        // added.
        candidate.origin = candidate.origin + (aim - tailTipOf(candidate, picture));
        const double out = overflow(restingFrame(candidate.origin, picture), screen);
        // The comparison is strict and the table's own side comes first, so that side wins a tie.
        if (out < bestOverflow) {
            best = candidate;
            bestOverflow = out;
        }
    }
    // Neither fits: the bubble stays on the screen, its tail as near as it gets.
    const Rect rest = restingFrame(best.origin, picture);
    // A bubble starting 30 points left of the screen moves right by 30, one ending 50 past the
    // right edge moves left by 50. One that fits has both terms at 0 and stays on its target.
    best.origin.x += std::max(0.0, screen.minX() - rest.minX()) - std::max(0.0, rest.maxX() - screen.maxX());
    best.origin.y += std::max(0.0, screen.minY() - rest.minY()) - std::max(0.0, rest.maxY() - screen.maxY());
    return best;
}

bool HintBubbles::showSpeech(const SpeechBubbleRow& row)
{
    if (!m_device.iPad || m_hint)
        return false;
    for (const char* flag : row.flags)
        writeYes(flag);
    const SpeechBubbleLook& tableLook = m_host.portrait() ? row.portrait : row.landscape;
    const Size pictureSize = Image::named(tableLook.image).size();
    // The target and the screen are both given in the root view's points, because the bubble's
    // origin is a place in the root.
    const SpeechBubbleLook look = aimedLook(tableLook, pictureSize, frameInRoot(row.pointsAt), screenInRoot());

    auto picture = View::make<ImageView>(Image::named(look.image));
    AffineTransform place = AffineTransform::makeTranslation(look.imageShift.x, look.imageShift.y);
    // The mirroring has to come first; after the shift it would also turn the shift's vertical
    // direction round.
    if (look.mirrored)
        place = AffineTransform::makeScale(1, -1).concat(place);
    picture->setTransform(place);
    auto icon = iconView(row.icon, row.iconScale, look.iconShift, row.iconTurned);

    // The bubble's size is its picture's, before the picture is moved.
    const Size size = picture->bounds().size;
    m_hint = View::make<View>(Rect { look.origin.x, look.origin.y, size.width, size.height });
    m_hint->setBackgroundColor(std::nullopt);
    m_hint->opaque = false;
    // Added from back to front, so that the icon and the text lie over the bubble picture.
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
    // Each guard asks for its own device flag; a row with PanelGuard::None passes. All tests come
    // before the flags are written.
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
        // The button shrinks about its centre: a frame of 115, 320, 180, 60 appears as 144 by 48
        // points at 133, 326.
        m_button->setTransform(AffineTransform::makeScale(kPanelButtonScale, kPanelButtonScale));
        const PanelLink link = row.link;
        m_button->addAction([this, link, alive = std::weak_ptr<bool>(m_alive)](Control&) {
            if (alive.lock())
                follow(link);
        }, ControlEvent::TouchUpInside);
        // m_button keeps the button alive while it has no parent.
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

// Only hands the link on to the host. The panel stays up until hideHint is called.
void HintBubbles::follow(PanelLink link)
{
    switch (link) {
    case PanelLink::Vers2Tips: m_host.gotoVers2Tips(); break;
    case PanelLink::ZRQ: m_host.gotoZRQ(); break;
    case PanelLink::Zorbit: m_host.gotoWebZorbit(); break;
    case PanelLink::Insta: m_host.gotoWebInsta(); break;
    }
}

// Pops m_hint in: it grows from a tenth of its size to 0.9, then settles at kRestScale. With
// overlay set, a view over the bubble takes the taps; active lets the bubble itself take touches,
// which a panel needs for its button.
void HintBubbles::showHint(bool overlay, bool active)
{
    if (!m_hint)
        return;
    View* root = m_host.rootView();
    // Set before the first animation and cleared when the second ends; hideHint is ignored in
    // between, so the two movements never work against each other.
    m_popIn = true;
    m_hint->setTransform(AffineTransform::makeScale(0.1, 0.1));
    m_hint->userInteractionEnabled = active;
    if (root)
        root->addSubview(m_hint);
    if (overlay) {
        // The whole screen, in portrait as in landscape.
        m_overlay = View::make<HintOverlay>(root ? root->bounds() : kOverlayFrame);
        m_overlay->setBackgroundColor(std::nullopt);
        m_overlay->opaque = false;
        m_overlay->master = this;
        m_overlay->hotSpots = this;
        if (root)
            root->addSubview(m_overlay);
    }
    // Together with the small scale set above, this is the state the animation starts from.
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
    // m_hint stays set through the whole shrinking, so show refuses a new bubble until the old one
    // is gone. A second call meanwhile starts a second chain on the same bubble, which stops once
    // the first has cleared m_hint.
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
                            // The overlay goes last, so it still takes the touches while the
                            // bubble shrinks and none of them reaches the drawing.
                            if (m_overlay) {
                                m_overlay->removeFromSuperview();
                                m_overlay.reset();
                            }
                        });
            });
}

// The host answers in window coordinates, while the bubble is placed in the root view, which may
// be moved or turned in the window. If the root lies 100 points down, a control at y 150 in the
// window is at y 50 here. No value leaves the bubble where its table puts it.
std::optional<Rect> HintBubbles::frameInRoot(HelpControl control) const
{
    View* root = m_host.rootView();
    const std::optional<Rect> inWindow = control == HelpControl::None ? std::nullopt : m_host.controlFrame(control);
    // A transform with determinant 0 has no inverse, so nothing can be converted through it.
    if (!root || !inWindow || root->transformToWindow().determinant() == 0)
        return std::nullopt;
    return root->transformToWindow().inverted().apply(*inWindow);
}

Rect HintBubbles::screenInRoot() const
{
    View* root = m_host.rootView();
    // Without a root view the tablet canvas stands in, as it does for the overlay's frame.
    return root ? root->bounds() : kOverlayFrame;
}

void HintBubbles::showPro() { m_host.showPro(); }

void HintBubbles::glow() { m_host.glow(); }

// The frames are passed on as the host gives them, in window coordinates, not converted to the
// root's as in frameInRoot. No value means that the spot has no place on the screen.
std::optional<Rect> HintBubbles::hotSpotFrame(HintHotSpot spot)
{
    switch (spot) {
    case HintHotSpot::ToolColumn: return m_host.controlFrame(HelpControl::ToolsButton);
    case HintHotSpot::Glow: return m_host.controlFrame(HelpControl::GlowButton);
    case HintHotSpot::None: break;
    }
    return std::nullopt;
}

} // namespace rodozidi
