/*
 * Builds the explanation pop-ups and the small button that leads to them. The explain methods end
 * in build, which makes the views anew, places them and fades the backdrop in while the pen panel
 * fades out; returnFromHypExplain runs the same fade backwards and takes the backdrop off at its
 * end. A tablet pop-up is placed by adaptHypExplain with the values of explainPlacement, a phone
 * pop-up keeps the frames of its table. showButton stands apart: it keeps its views in no member
 * and lets a chain of animations remove them. Taps and fade ends check m_alive through a weak
 * pointer before they touch a member.
 */
#include "help/ExplanationPopups.h"

#include "platform/Animation.h"
#include "platform/Bundle.h"
#include "platform/Button.h"
#include "platform/Font.h"
#include "platform/Image.h"
#include "platform/LocalizedStrings.h"
#include "platform/ScrollView.h"
#include "platform/TextView.h"
#include "platform/UserDefaults.h"
#include "platform/WebView.h"

#include <QLinearGradient>
#include <QPainter>

#include <fstream>
#include <numbers>

namespace rodozidi {

namespace {

// A vertical two-colour gradient filling the view.
class FadeView final : public View {
public:
    FadeView(const Rect& frame, Color top, Color bottom) : View(frame), m_top(top), m_bottom(bottom)
    {
        // The fade lies over the page, so it must let the text show through its clear end and let
        // scrolling touches pass to the page below.
        opaque = false;
        userInteractionEnabled = false;
    }
    void drawRect(QPainter& painter, const Rect&) override
    {
        // The gradient is measured in the view's own bounds, so the transform adaptHypExplain sets
        // on the bottom fade moves it without changing its colours.
        const Rect b = bounds();
        QLinearGradient gradient(0, b.minY(), 0, b.maxY());
        gradient.setColorAt(0, QColor::fromRgbF(m_top.r, m_top.g, m_top.b, m_top.a));
        gradient.setColorAt(1, QColor::fromRgbF(m_bottom.r, m_bottom.g, m_bottom.b, m_bottom.a));
        painter.fillRect(QRectF(b.minX(), b.minY(), b.width(), b.height()), gradient);
    }

private:
    Color m_top, m_bottom;
};

// The tablet's frames and, where they differ, the phone's.
struct PopupFrames {
    // The backdrop's frame is in the root view's points, the panel's in the backdrop's, and the
    // others are in the panel's.
    Rect backdrop, panel, close, heading, page, bottomFade;
    double cornerRadius;
    int headSize;
};
// The bottom fade covers the page's last lines and ends just below it: at 760 for a page ending at
// 758, on the phone at 610 for one ending at 600. Change the two frames together.
constexpr PopupFrames kTabletFrames { { 0, 0, 1024, 768 }, { 0, 0, 1024, 768 }, { 950, 10, 60, 60 },
                                      { 30, 30, 688, 60 },  { 30, 100, 964, 658 }, { 20, 700, 984, 60 },
                                      15, 38 };
constexpr PopupFrames kPhoneFrames { { 0, 0, 350, 700 }, { 0, 30, 320, 640 }, { 260, 10, 50, 50 },
                                     { 10, 30, 688, 60 }, { 10, 100, 310, 500 }, { 20, 550, 984, 60 },
                                     35, 22 };
// The page's top is at 100 in both tables and in every placement, so this one strip from 100 to
// 130 serves them all and needs no adapting.
constexpr Rect kTopFade { 20, 100, 984, 30 };

} // namespace

// The two transforms carry the tablet table's frames to the new panel. In plain portrait the close
// button goes from x 950 to 694, which leaves 14 points to the right edge of 768, as before with
// 1024. In all four cases the fade ends two points below the page; in portrait that is 700 + 256 +
// 60 = 1016 against 100 + 914 = 1014.
ExplainPlacement explainPlacement(bool portrait, bool zoll11)
{
    using T = AffineTransform;
    if (!portrait)
        return zoll11 ? ExplainPlacement { { 0, 0, 1024, 715 }, { 30, 100, 964, 608 }, T::makeTranslation(0, -50), {} }
                      : ExplainPlacement { { 0, 0, 1024, 768 }, { 30, 100, 964, 658 }, {}, {} };
    return zoll11 ? ExplainPlacement { { 0, 0, 715, 1024 }, { 30, 100, 655, 914 }, T::makeTranslation(0, 256),
                                       T::makeTranslation(-306, 0) }
                  : ExplainPlacement { { 0, 0, 768, 1024 }, { 30, 100, 708, 914 }, T::makeTranslation(0, 256),
                                       T::makeTranslation(-256, 0) };
}

ExplanationPopups::ExplanationPopups(ExplainHost& host, ExplainDevice device) : m_host(host), m_device(device) {}

ExplanationPopups::~ExplanationPopups() = default;

// For "de", "HypDoc" becomes "de.HypDoc"; any other language gets the plain name. The extension is
// left to the bundle lookup.
std::string ExplanationPopups::pageName(const std::string& document, const std::string& language)
{
    return language == "de" ? "de." + document : document;
}

void ExplanationPopups::explainHyp() { explainSomething("Hyp_Head", "HypDoc"); }

void ExplanationPopups::explainLocal() { explainSomething("Local_Head", "LocalDoc"); }

// The egg mode alone has a phone page here; explainHyp and explainLocal build the tablet layout on
// any device.
void ExplanationPopups::explainEgg()
{
    if (m_device.iPhone)
        explainSomethingiP("Egg_Head", "EggDociP");
    else
        explainSomething("Egg_Head", "EggDoc");
}

void ExplanationPopups::explainSomething(const std::string& headKey, const std::string& document)
{
    build(headKey, document, false);
}

void ExplanationPopups::explainSomethingiP(const std::string& headKey, const std::string& document)
{
    build(headKey, document, true);
}

// The steps have an order: the views are made first, then adaptHypExplain places them through the
// members, and only then does the backdrop join the root, still at alpha 0, so that it is never
// seen in the wrong place.
void ExplanationPopups::build(const std::string& headKey, const std::string& document, bool phone)
{
    const PopupFrames& f = phone ? kPhoneFrames : kTabletFrames;
    m_inHypExplain = true;
    m_phoneLayout = phone;
    if (m_backdrop) // a pop-up still fading out goes at once
        m_backdrop->removeFromSuperview();
    const Rect backdropFrame = !phone && m_device.zoll11 ? Rect { 0, 0, 1024, 715 } : f.backdrop;
    m_backdrop = View::make<View>(backdropFrame);
    m_backdrop->setBackgroundColor(Color::black());
    m_backdrop->setAlpha(0);

    m_panel = View::make<View>(phone ? f.panel : backdropFrame);
    m_panel->setBackgroundColor(Color { 0, 0, 0.05f, 1 });
    m_panel->setBorderWidth(3);
    m_panel->setBorderColor(Color::grey(0.6f));
    m_panel->setCornerRadius(f.cornerRadius);
    m_backdrop->addSubview(m_panel);

    m_close = Button::create(ButtonType::Custom);
    m_close->setImage(Image::named("CrossX.png"), ControlState::Normal);
    m_close->setFrame(f.close);
    // The root view can keep the button longer than this object lives. The weak pointer expires
    // with m_alive, and a late tap then does nothing.
    std::weak_ptr<bool> alive = m_alive;
    m_close->addAction([this, alive](Control&) {
        if (!alive.expired())
            returnFromHypExplain();
    }, ControlEvent::TouchUpInside);
    m_panel->addSubview(m_close);

    auto heading = View::make<TextView>(f.heading);
    heading->setText(localized(headKey));
    heading->setTextColor(Color { 0.9f, 0.6f, 0.2f, 1 });
    heading->setFont(Font::named(m_host.headFont(), f.headSize));
    heading->setBackgroundColor(Color::clear());
    heading->opaque = false;
    heading->editable = false;
    // The heading is added after the close button and crosses it on the phone, x 10 to 698 against
    // 260 to 310, so it must not catch the button's taps.
    heading->userInteractionEnabled = false;
    m_panel->addSubview(heading);

    m_page = View::make<WebView>(f.page);
    m_page->setBackgroundColor(Color::clear());
    m_page->opaque = false;
    m_page->scrollView()->setBackgroundColor(Color::black());
    m_page->scrollView()->bounces = false;
    // The language comes from the same string table as the heading, so both are in one language.
    const std::string name = pageName(document, localized("language"));
    const std::string path = Bundle::pathForResource(name, "html");
    // A page the bundle lacks leaves the page area black.
    if (!path.empty() && std::ifstream(path).good())
        m_page->loadFileURL(path);
    m_panel->addSubview(m_page);

    // Both fades are added after the page, so that they lie over its text.
    m_bottomFade = View::make<FadeView>(f.bottomFade, Color::clear(), Color::black());
    m_panel->addSubview(m_bottomFade);
    m_panel->addSubview(View::make<FadeView>(kTopFade, Color::black(), Color::clear()));

    if (!phone)
        adaptHypExplain();
    if (View* root = m_host.rootView())
        root->addSubview(m_backdrop);
    // The heading and the close button overlap in this layout; the cross has to be on top.
    if (phone)
        m_panel->bringSubviewToFront(m_close);
    const std::shared_ptr<View> backdrop = m_backdrop;
    View* controls = m_host.myControls();
    // The host gives a plain pointer, but the fade needs a share in the view until it ends. The
    // pen panel must therefore be owned by a shared_ptr; without a panel only the backdrop fades.
    std::shared_ptr<View> pen = controls ? controls->shared_from_this() : nullptr;
    animate(kPopupFade, [backdrop, pen] {
        backdrop->setAlpha(1);
        if (pen)
            pen->setAlpha(0);
    });
}

// May be called at any time, for instance after a turn of the device: it does nothing unless a
// tablet pop-up is open. One that is closing keeps its place while it fades.
void ExplanationPopups::adaptHypExplain()
{
    // A phone pop-up has one layout; the tablet's rows would throw it off screen.
    if (!m_inHypExplain || m_phoneLayout || !m_panel)
        return;
    const ExplainPlacement p = explainPlacement(m_host.portrait(), m_device.zoll11);
    m_backdrop->setFrame(p.panel);
    m_panel->setFrame(p.panel);
    m_page->setFrame(p.page);
    // These two keep their table frames. Their transforms are replaced, not added to, so repeated
    // calls do not pile up.
    m_bottomFade->setTransform(p.fade);
    m_close->setTransform(p.close);
}

// The open state ends at once, before the fade: the flag is cleared and the accessors for the
// inner views return null. The views themselves stay visible, as the backdrop still holds them as
// subviews.
void ExplanationPopups::returnFromHypExplain()
{
    m_inHypExplain = false;
    m_panel.reset();
    m_page.reset();
    m_bottomFade.reset();
    m_close.reset();
    const std::shared_ptr<View> backdrop = m_backdrop;
    // Nothing is open or fading, so the pen panel is left as it is.
    if (!backdrop)
        return;
    View* controls = m_host.myControls();
    std::shared_ptr<View> pen = controls ? controls->shared_from_this() : nullptr;
    std::weak_ptr<bool> alive = m_alive;
    animate(
        kPopupFade,
        [backdrop, pen] {
            backdrop->setAlpha(0);
            if (pen)
                pen->setAlpha(1);
        },
        [this, alive, backdrop](bool) {
            backdrop->removeFromSuperview();
            // A pop-up opened during the fade has put its own backdrop in the member, and that one
            // must stay.
            if (!alive.expired() && m_backdrop == backdrop)
                m_backdrop.reset();
        });
}

void ExplanationPopups::perhapsExplainEgg()
{
    UserDefaults& defaults = UserDefaults::standard();
    // Read before the key is written, or the first call too would find it set and show only the
    // button.
    const bool explained = defaults.boolForKey(kEggExplainedKey);
    defaults.setBool(kEggExplainedKey, true);
    if (explained)
        triggerEggExplanation();
    else
        explainEgg();
}

void ExplanationPopups::triggerEggExplanation() { showButton(true); }

void ExplanationPopups::triggerHypExplanation()
{
    if (m_device.iPhone)
        return;
    showButton(false);
}

// Each call makes a button with its own timeline and cancels no earlier one. A tap opens the
// pop-up, but the button still runs out its time.
void ExplanationPopups::showButton(bool egg)
{
    using TL = ExplainButtonTimeline;
    auto container = View::make<View>(Rect { 0, 0, 50, 50 });
    container->setBackgroundColor(Color::clear());
    container->opaque = false;
    auto button = Button::create(ButtonType::Custom);
    button->setFrame(m_device.zoll11 ? Rect { 5, 25, 40, 40 } : Rect { 5, 5, 40, 40 });
    const Image image = Image::named("Explain.png");
    button->setImage(image, ControlState::Normal);
    button->setImage(image, ControlState::Highlighted);
    button->showsTouchWhenHighlighted = true;
    if (m_host.portrait())
        button->setTransform(AffineTransform::makeRotation(-std::numbers::pi / 2));
    std::weak_ptr<bool> alive = m_alive;
    button->addAction([this, alive, egg](Control&) {
        if (alive.expired())
            return;
        if (egg)
            explainEgg();
        else
            explainHyp();
    }, ControlEvent::TouchUpInside);
    container->addSubview(button);
    View* parent = egg && m_device.iPhone ? m_host.rootView() : m_host.noRotateWrapper();
    if (!parent)
        return;
    parent->addSubview(container);
    container->setAlpha(0);
    // Fade in, hold, fade out, go. The hold animates the empty timer view:
    // an animation of the container itself would set its alpha to 0 at once
    // and let taps pass through the button for the whole hold.
    auto timer = View::make<View>(Rect { 0, 0, 10, 10 });
    timer->setBackgroundColor(Color::clear());
    timer->opaque = false;
    timer->userInteractionEnabled = false;
    // The container is also what keeps the timer view alive, since the completions hold it weakly.
    // Index 0 puts it below the button.
    container->insertSubview(timer, 0);
    // The completions are kept by the views' own animations: weak holds, so
    // a button whose timeline never ends (the program quits) is not kept.
    const std::weak_ptr<View> heldContainer = container, heldTimer = timer;
    animate(TL::kFade, TL::kFadeInDelay, AnimationCurve::EaseInOut, [container] { container->setAlpha(TL::kShownAlpha); },
            [heldContainer, heldTimer](bool) {
                const auto timer = heldTimer.lock();
                if (!timer)
                    return;
                // The delay of 9 - 1 = 8 seconds and the animation of 1 second make up the hold of
                // 9, so the fade-out starts 10.3 seconds after the call.
                animate(TL::kFade, TL::kHold - TL::kFade, AnimationCurve::EaseInOut, [timer] { timer->setAlpha(0.5); },
                        [heldContainer](bool) {
                            const auto container = heldContainer.lock();
                            if (!container)
                                return;
                            animate(TL::kFade, [container] { container->setAlpha(0); },
                                    [heldContainer](bool) {
                                        if (const auto gone = heldContainer.lock())
                                            gone->removeFromSuperview();
                                    });
                        });
            });
}

} // namespace rodozidi
