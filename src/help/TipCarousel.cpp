/*
 * Runs a panel holding three web pages side by side, the current tip and its two neighbours,
 * clipped so that one shows at rest. showTip builds the panel unseen; the first page load or a
 * timer leads to firstPageLoaded, which puts it on screen and fades it in. Keys, buttons and the
 * overlay then turn it through slide, whose completion has finishTurn reassign the pages and load
 * one new neighbour. The host's block flag holds off turns during the opening and during a slide.
 * Animation completions first check that the carousel and the panel they began with are still
 * current.
 */
#include "help/TipCarousel.h"

#include "help/SwipeOverlay.h"
#include "help/TipPageTable.h"
#include "platform/Animation.h"
#include "platform/Bundle.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/LocalizedStrings.h"
#include "platform/ScrollView.h"
#include "platform/UserDefaults.h"
#include "platform/WebView.h"
#include "platform/core/Log.h"
#include "platform/core/Timer.h"

#include <fstream>

namespace rodozidi {

namespace {

// Read when the panel is built; written after each completed turn and by gotoVers2Tips.
const char* const kTipNumberKey = "tipNumber";

std::shared_ptr<Button> imageButton(const std::string& image, const Rect& frame)
{
    auto button = Button::create(ButtonType::Custom);
    button->setImage(Image::named(image), ControlState::Normal);
    button->opaque = true;
    button->setFrame(frame);
    return button;
}

AffineTransform translation(double x) { return AffineTransform::makeTranslation(x, 0); }

// The black panel; Left and Right page through the tips, Escape closes them.
class TipPanel final : public View {
public:
    TipPanel(const Rect& frame, TipCarousel& carousel)
        : View(frame)
        , m_carousel(carousel)
    {
    }
    // Returns true for the three keys even when slide ignores the turn because the pages are
    // blocked, so the press goes no further.
    bool performKeyCommand(const KeyPress& key) override
    {
        // A closing panel leaves the keys to the screen.
        if (key.modifiers() != Qt::NoModifier || alpha() < 0.01)
            return View::performKeyCommand(key);
        switch (key.key()) {
        case Qt::Key_Left:
            m_carousel.tipBack();
            return true;
        case Qt::Key_Right:
            m_carousel.tipForward();
            return true;
        case Qt::Key_Escape:
            m_carousel.hideTip();
            return true;
        default:
            return View::performKeyCommand(key);
        }
    }

private:
    // Not owned. The carousel's destructor takes the panel out of its superview, so the screen
    // does not keep showing a panel whose carousel is gone.
    TipCarousel& m_carousel;
};

} // namespace

// Maps a tap to a link by height alone; x plays no part. Tips without bands give None.
TipLink tipLinkAt(bool iPad, int tip, double y)
{
    // Both bounds are exclusive, so a tap exactly on a shared edge hits neither band: on the
    // tablet's second link tip 149 gives WebQWE, 151 gives WebInsta and 150 gives None.
    const auto within = [y](double low, double high) { return low < y && y < high; };
    if (iPad) {
        if (tip == TipPageTable::kTabletSecondLinkTip) {
            if (within(100, 150))
                return TipLink::WebQWE;
            if (within(150, 300))
                return TipLink::WebInsta;
        } else if (tip == TipPageTable::kTabletLinkTip) {
            if (within(420, 500))
                return TipLink::WebAppStore;
            if (within(230, 420))
                return TipLink::ZRQ;
            if (within(100, 150))
                return TipLink::Web;
        }
        return TipLink::None;
    }
    if (tip == TipPageTable::kPhoneLinkTip) {
        if (within(370, 600))
            return TipLink::WebAppStore;
        if (within(210, 370))
            return TipLink::ZRQ;
        if (within(80, 160))
            return TipLink::Web;
    }
    return TipLink::None;
}

// Hears the pages finish loading; outlives no carousel.
class TipCarousel::PageDelegate final : public WebViewNavigationDelegate {
public:
    explicit PageDelegate(TipCarousel& carousel) : m_carousel(carousel) {}
    // The three pages and those loaded by later turns share this delegate. firstPageLoaded acts on
    // the first report while the panel waits and ignores the rest, whichever page it came from.
    void webViewDidFinishNavigation(WebView&) override { m_carousel.firstPageLoaded(); }
    // Tip pages take no touches; their links are the link bands.
    bool webViewShouldFollowLink(WebView&, const std::string&) override { return false; }

private:
    TipCarousel& m_carousel;
};

TipCarousel::TipCarousel(TipHost& host, TipDevice device)
    : m_host(host), m_device(device), m_arrow(host, device.iPhone), m_delegate(std::make_shared<PageDelegate>(*this))
{
}

// Closes at once, without the fade of hideTip. Animations still running are covered by m_alive,
// which expires with the members.
TipCarousel::~TipCarousel()
{
    // The timer's callback uses this without testing m_alive, so it has to be stopped here.
    if (m_firstPageTimer)
        m_firstPageTimer->invalidate();
    m_arrow.stopAnimation();
    m_arrow.removeViews();
    if (m_panel)
        m_panel->removeFromSuperview();
}

// Extra height of the taller phone panels, used to keep the button row at the bottom. The buttons
// start at 510 plus this and are 40 high, so they end at 740 of 750, 651 of 660 or 550 of 550
// points.
double TipCarousel::phoneOffset() const
{
    if (m_device.iPhoneX)
        return 190;
    return m_device.iPhone5 ? 101 : 0;
}

// Phone frames are given before the 0.78 scaling in showTip: 401 by 550 is drawn about 313 by 429.
Rect TipCarousel::panelFrame() const
{
    if (!m_device.iPhone)
        return { 50, 80, 600, 600 };
    if (m_device.iPhone5 && m_device.iPhoneX)
        return { -41, -44, 401, 750 };
    if (m_device.iPhone5)
        return { -41, -70, 401, 660 };
    return { -41, -57, 401, 550 };
}

// On the tablet the page ends at 520, above the buttons at 540. On the shortest phone panel it
// ends at 510, just where the button row begins.
Rect TipCarousel::pageFrame() const
{
    if (!m_device.iPhone)
        return { 10, 50, 580, 470 };
    return { 10, m_device.iPhone5 ? 30.0 : 10.0, 380, 500 };
}

// Phone heights of 600, 701 and 790 reach past the panel's lower edge, where the panel clips them.
Rect TipCarousel::overlayFrame() const
{
    if (!m_device.iPhone)
        return { 0, 0, 600, 600 };
    return { 0, 0, 400, 600 + phoneOffset() };
}

// These three choose the ring by iPhone alone; the iPad field is not consulted.
std::string TipCarousel::tipContent(int n) const { return TipPageTable::tipContent(n, !m_device.iPhone); }
int TipCarousel::nextTipNumb(int n) const { return TipPageTable::nextTipNumb(n, !m_device.iPhone); }
int TipCarousel::prevTipNumb(int n) const { return TipPageTable::prevTipNumb(n, !m_device.iPhone); }

bool TipCarousel::blockTipMove() const { return m_host.blockTipMove(); }

// Stays true during the closing fade of a panel that was on screen, since the panel keeps its
// superview until that fade ends.
bool TipCarousel::shown() const { return m_panel && m_panel->superview() && !m_waitingForFirstPage; }

// Returns a page even when its file is missing, so callers can add and move it without a null
// check. The caller adds it to the panel and places it.
std::shared_ptr<WebView> TipCarousel::prepareTipPage(const std::string& name)
{
    // For example, Tip00 becomes PTip00 on a phone and de.PTip00 on a German one.
    const std::string resource = TipPageTable::resourceName(name, m_device.iPhone, localized("language"));
    auto page = View::make<WebView>(pageFrame());
    page->setNavigationDelegate(m_delegate);
    if (const auto& scroll = page->scrollView()) {
        scroll->setBackgroundColor(Color::grey(0));
        scroll->bounces = false;
        scroll->scrollEnabled = false;
        for (const auto& sub : scroll->subviews())
            sub->setBackgroundColor(Color::grey(0));
    }
    page->setBackgroundColor(Color::grey(0, 0));
    page->opaque = false;
    const std::string path = Bundle::pathForResource(resource, "html");
    // A missing page stays empty: the black panel shows through.
    if (path.empty() || !std::ifstream(path).good() || !page->loadFileURL(path))
        logDebug("Tip page %s is not in the bundle", resource.c_str());
    return page;
}

// Needs m_panel. With n = 0 on a phone the centre shows tip 0, the right page tip 1 and the left
// page tip 50, the ring's last.
void TipCarousel::setupTipPages(int n)
{
    m_centre = prepareTipPage(tipContent(n));
    m_panel->addSubview(m_centre);
    m_right = prepareTipPage(tipContent(nextTipNumb(n)));
    m_panel->addSubview(m_right);
    // A step of 600 clears the widest panel: the tablet's right page starts at 610 and its left
    // page ends at -10, both outside the clipped 0 to 600.
    m_right->setTransform(translation(kPageStep));
    m_left = prepareTipPage(tipContent(prevTipNumb(n)));
    m_panel->addSubview(m_left);
    m_left->setTransform(translation(-kPageStep));
    for (const auto& page : { m_centre, m_right, m_left })
        page->setAlpha(1);
}

void TipCarousel::rearrangeTipSubviews()
{
    if (!m_panel)
        return;
    // Each view goes beneath the one sent before it, so the order from the bottom is centre, left,
    // right, overlay, then the buttons. The overlay thus lies over the pages to take touches,
    // while the buttons stay above it.
    for (const std::shared_ptr<View>& view : { std::static_pointer_cast<View>(m_overlay),
                                               std::static_pointer_cast<View>(m_right),
                                               std::static_pointer_cast<View>(m_left),
                                               std::static_pointer_cast<View>(m_centre) })
        if (view)
            m_panel->sendSubviewToBack(view);
    // The arrow stays above the controls it points at.
    if (View* container = m_arrow.container(); container && container->superview())
        container->superview()->bringSubviewToFront(container->shared_from_this());
}

void TipCarousel::showTip(View* sender, bool inStroke)
{
    if (inStroke)
        return;
    // Read before the calls below, because showTip creates the panel. It is also true during the
    // closing fade, so a press then calls hideTip again.
    const bool wasOpen = exists();
    if (wasOpen)
        hideTip();
    else
        showTip();
    if (auto* button = dynamic_cast<Control*>(sender))
        button->setSelected(!wasOpen);
}

void TipCarousel::showTip()
{
    // Done before the early return, so the button shows selected even when the panel already
    // exists.
    m_host.setTipButtonSelected(true);
    if (m_panel)
        return;
    m_closing = false;
    // Stays set through the wait and the fade-in; the completion in firstPageLoaded clears it, and
    // until then slide refuses to move.
    m_host.setBlockTipMove(true);
    m_panel = View::make<TipPanel>(panelFrame(), *this);
    if (m_device.iPhone)
        m_panel->setTransform(AffineTransform::makeScale(0.78, 0.78));
    else if (m_host.portrait())
        m_panel->setTransform(AffineTransform::makeTranslation(20, -60));
    m_panel->setBackgroundColor(Color::grey(0));
    m_panel->setBorderWidth(3);
    m_panel->setBorderColor(Color { 0.6f, 0.6f, 0.6f, 1 });
    m_panel->setCornerRadius(10);
    // Hides the neighbour pages, which rest beside the panel.
    m_panel->setClipsToBounds(true);

    m_overlay = View::make<SwipeOverlay>(Rect { 0, 0, 600, 600 });
    m_overlay->setBackgroundColor(Color::grey(0, 0));
    m_panel->addSubview(m_overlay);
    m_overlay->master = this;
    m_panel->setAlpha(0);

    // The phone's panel is 401 points wide: its close button sits between
    // Back and Next, inside the panel, where the tablet's would be cut off.
    const double d = phoneOffset();
    m_close = imageButton("CrossZ.png", m_device.iPhone ? Rect { 180, 510 + d, 40, 40 } : Rect { 545, 5, 50, 50 });
    m_close->setAlpha(0.7);
    m_close->addAction([this](Control&) { hideTip(); }, ControlEvent::TouchUpInside);
    m_panel->addSubview(m_close);

    // Clamping keeps the number a valid table index: a stored 53 becomes 50 on a phone, and a
    // negative number becomes 0.
    m_tip = TipPageTable::clampTipNumber(UserDefaults::standard().integerForKey(kTipNumberKey), !m_device.iPhone);
    setupTipPages(m_tip);
    moveArrow();
    // Set after the pages are made, so a load reported during setupTipPages is ignored and the
    // timer opens the panel instead.
    m_waitingForFirstPage = true;

    m_next = imageButton("Next.png", { 520, 540, 50, 50 });
    m_next->showsTouchWhenHighlighted = true;
    m_next->addAction([this](Control&) { tipForward(); }, ControlEvent::TouchUpInside);
    m_panel->addSubview(m_next);
    m_back = imageButton("Back.png", { 30, 540, 50, 50 });
    m_back->showsTouchWhenHighlighted = true;
    m_back->addAction([this](Control&) { tipBack(); }, ControlEvent::TouchUpInside);
    m_panel->addSubview(m_back);
    if (m_device.iPhone) {
        m_next->setFrame({ 360, 510 + d, 40, 40 });
        m_back->setFrame({ 0, 510 + d, 40, 40 });
        m_overlay->setFrame(overlayFrame());
    }
    rearrangeTipSubviews();
    m_arrow.makeViews();

    // A page that never reports its load must not keep the carousel shut.
    std::weak_ptr<View> opening = m_panel;
    // Runs once, 1.5 seconds from here, unless a load or hideTip stops it first. Comparing the
    // panels keeps a timer of one opening from acting on a later one.
    m_firstPageTimer = Timer::scheduled(kFirstPageTimeout, false, [this, opening](Timer&) {
        if (!opening.expired() && opening.lock() == m_panel)
            firstPageLoaded();
    });
}

// Reached from the page delegate and from the timer; the waiting flag lets one of them through for
// each opening.
void TipCarousel::firstPageLoaded()
{
    if (m_waitingForFirstPage && m_panel && !m_closing) {
        if (m_firstPageTimer)
            m_firstPageTimer->invalidate();
        if (View* root = m_host.rootView())
            root->addSubview(m_panel);
        // The arrow is hidden while the panel fades in, and is placed again when the fade ends.
        if (View* container = m_arrow.container())
            container->setAlpha(0);
        if (m_device.iPhone)
            m_host.hideiPhoneUIs();
        // Weak pointers keep the completion from prolonging the panel's life and let it notice a
        // closed or replaced one.
        std::weak_ptr<View> opening = m_panel;
        std::weak_ptr<bool> alive = m_alive;
        animate(
            1.0,
            [this] {
                m_panel->setAlpha(1);
                if (m_device.iPhone)
                    if (View* controls = m_host.myControls())
                        controls->setAlpha(0);
            },
            [this, opening, alive](bool) {
                // The alive test has to come first, since the tests after it read members of the
                // carousel.
                if (alive.expired() || m_closing || opening.expired() || opening.lock() != m_panel)
                    return;
                moveArrow();
                m_host.setBlockTipMove(false);
            });
    }
    m_waitingForFirstPage = false;
}

// Fades the panel out and frees the views in the completion, so exists stays true for that half
// second. A second call during the fade starts another one; the completion that comes later finds
// the panel gone and returns.
void TipCarousel::hideTip()
{
    m_host.setTipButtonSelected(false);
    m_arrow.stopAnimation();
    if (!m_panel)
        return;
    m_closing = true;
    // Closing during the wait cancels the opening: a page that loads afterwards no longer puts the
    // panel on screen.
    m_waitingForFirstPage = false;
    if (m_firstPageTimer)
        m_firstPageTimer->invalidate();
    std::weak_ptr<View> closing = m_panel;
    std::weak_ptr<bool> alive = m_alive;
    animate(
        0.5,
        [this] {
            m_panel->setAlpha(0);
            if (View* container = m_arrow.container())
                container->setAlpha(0);
            if (m_device.iPhone)
                if (View* controls = m_host.myControls())
                    controls->setAlpha(1);
        },
        [this, closing, alive](bool) {
            // The locked pointer keeps the panel alive to the end of this block, past the reset of
            // m_panel.
            auto panel = closing.lock();
            if (alive.expired() || !panel || panel != m_panel)
                return;
            panel->removeFromSuperview();
            m_panel.reset();
            m_overlay.reset();
            m_centre.reset();
            m_left.reset();
            m_right.reset();
            m_close.reset();
            m_next.reset();
            m_back.reset();
            m_arrow.removeViews();
        });
}

// The number is stored first because showTip reads it while building the panel; on a phone it is
// 28, the page Tip_2_1. With a panel already there, showTip returns before reading it.
void TipCarousel::gotoVers2Tips()
{
    m_host.hideHint();
    UserDefaults::standard().setInteger(
        kTipNumberKey, m_device.iPhone ? TipPageTable::kPhoneVers2Tip : TipPageTable::kTabletVers2Tip);
    showTip();
}

void TipCarousel::orientationChanged(bool portrait)
{
    if (!m_panel || m_device.iPhone)
        return;
    m_panel->setTransform(portrait ? AffineTransform::makeTranslation(20, -60) : AffineTransform::identity());
    // The controls have moved with the screen: the arrow follows its control.
    if (m_arrow.container() && !m_closing)
        moveArrow();
}

// Needed after whatever moves the panel, the controls or the tip: opening, a turn, a change of
// orientation.
void TipCarousel::moveArrow()
{
    // An arrow that has to find its own way keeps off the panel.
    std::optional<Rect> panel;
    // The panel's frame is in the root view's coordinates, hence the conversion from root. Without
    // a root or a panel there is no area to keep clear.
    if (View* root = m_host.rootView(); root && m_panel)
        panel = root->convertRect(m_panel->frame(), nullptr);
    m_arrow.setKeepClear(panel);
    m_arrow.moveTipArrow(m_tip);
}

// Sets the three pages from one shift, keeping them 600 apart: a shift of -600 puts the right page
// at 0, the centre at -600 and the left at -1200.
void TipCarousel::placePages(double shift)
{
    if (m_centre)
        m_centre->setTransform(translation(shift));
    if (m_right)
        m_right->setTransform(translation(shift + kPageStep));
    if (m_left)
        m_left->setTransform(translation(shift - kPageStep));
}

void TipCarousel::setTipShift(double shift)
{
    // Without animation, so the pages stay under the finger instead of trailing it.
    performWithoutAnimation([&] { placePages(shift); });
    if (m_panel)
        m_panel->setNeedsDisplay();
}

void TipCarousel::tipForward() { slide(1); }
void TipCarousel::tipBack() { slide(-1); }
void TipCarousel::tipStay() { slide(0); }

// A step of 0 slides the pages back to rest and also blocks until it ends. Forward moves the pages
// left, hence the negated step.
void TipCarousel::slide(int step)
{
    if (m_host.blockTipMove() || !m_panel || m_closing)
        return;
    m_host.setBlockTipMove(true);
    std::weak_ptr<View> sliding = m_panel;
    std::weak_ptr<bool> alive = m_alive;
    animate(
        0.5, 0, AnimationCurve::EaseOut, [this, step] { placePages(-step * kPageStep); },
        [this, step, sliding, alive](bool) {
            // A slide that ends after the carousel was closed leaves it alone.
            if (alive.expired() || m_closing || sliding.expired() || sliding.lock() != m_panel)
                return;
            if (step == 0) {
                m_host.setBlockTipMove(false);
                return;
            }
            finishTurn(step);
        });
}

// Runs after the pages have slid, with the block flag still set. The two kept pages only change
// roles, so one page is loaded per turn. Going forward from tablet tip 52 makes 53 the centre and
// loads tip 0 on the right.
void TipCarousel::finishTurn(int step)
{
    if (step > 0) {
        m_left->removeFromSuperview();
        // The order matters: each pointer is copied before it is overwritten.
        m_left = m_centre;
        m_centre = m_right;
        m_tip = nextTipNumb(m_tip);
        m_right = prepareTipPage(tipContent(nextTipNumb(m_tip)));
        m_panel->addSubview(m_right);
    } else {
        m_right->removeFromSuperview();
        m_right = m_centre;
        m_centre = m_left;
        m_tip = prevTipNumb(m_tip);
        m_left = prepareTipPage(tipContent(prevTipNumb(m_tip)));
        m_panel->addSubview(m_left);
    }
    // The kept pages already stand at these places after the slide, so nothing visibly jumps; the
    // new page moves from the centre to its side.
    performWithoutAnimation([&] { placePages(0); });
    // The new page was added on top of the overlay and the buttons and has to go back beneath
    // them.
    rearrangeTipSubviews();
    UserDefaults::standard().setInteger(kTipNumberKey, m_tip);
    m_host.setBlockTipMove(false);
    moveArrow();
}

// The point is in the overlay's coordinates, which match the panel's because the overlay starts at
// its origin. The bands depend on m_tip, which changes when a slide ends.
void TipCarousel::tipTap(Point point)
{
    switch (tipLinkAt(!m_device.iPhone, m_tip, point.y)) {
    case TipLink::None:
        break;
    case TipLink::Web:
        m_host.gotoWeb();
        break;
    case TipLink::WebQWE:
        m_host.gotoWebQWE();
        break;
    case TipLink::WebInsta:
        m_host.gotoWebInsta();
        break;
    case TipLink::WebAppStore:
        m_host.gotoWebAppStore();
        break;
    case TipLink::ZRQ:
        m_host.gotoZRQ();
        break;
    }
}

} // namespace rodozidi
