/*
 * Builds the book for tablet or phone and turns its pages by sliding a newly built page in while
 * the old one leaves. Buttons, keys, dots and swipes end in pageForward, pageBack, pagePro or
 * pageSet, which give up while a slide runs. Otherwise nextView, prevView or gotoViewFrom builds
 * the page, updates current and the dots, and calls slide. The slide's completion cleans up the
 * old page, makes the new one curview and clears turning; until then curview is still the page on
 * its way out.
 */
#include "book/ExplanationView.h"

#include "book/LaterPage.h"

#include "book/ExplanationSwiper.h"
#include "book/Page.h"
#include "book/PageDots.h"
#include "book/PageDevice.h"
#include "book/PageTable.h"
#include "platform/Animation.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/WebView.h"

#include <algorithm>

namespace rodozidi {

namespace {

// Seconds for a page's slide, for the book's closing fade and for the fade of Next and Back.
constexpr double kSlide = 0.7;
constexpr double kFade = 1.0;
constexpr double kButtonFade = 0.5;
constexpr double kDimmed = 0.5;
// The phone's bottom bar with the book's buttons.
constexpr double kBarHeight = 48;
// Pages after this index belong to the second part of the tablet book.
constexpr int kLastOfFirstPart = 10;

} // namespace

ExplanationView::ExplanationView(const Rect& frame) : View(frame) {}

ExplanationView::~ExplanationView() = default;

// Construction and building are separate steps because buildTablet calls shared_from_this, which
// needs a shared_ptr that already owns the book; from the constructor it would fail.
std::shared_ptr<ExplanationView> ExplanationView::initWithFrame(const Rect& frame)
{
    auto book = View::make<ExplanationView>(frame);
    book->buildTablet();
    return book;
}

std::shared_ptr<ExplanationView> ExplanationView::initWithFrameiPhone(const Rect& frame)
{
    auto book = View::make<ExplanationView>(frame);
    book->buildPhone();
    return book;
}

std::shared_ptr<Button> ExplanationView::imageButtonFrom(const std::string& name)
{
    auto button = Button::create(ButtonType::Custom);
    button->opaque = true;
    button->setImage(Image::named(name), ControlState::Normal);
    return button;
}

// The table is read for the device that iPhone names, so both build methods set the flag before
// they ask for page 0.
std::string ExplanationView::page(int index) const { return PageTable::page(index, iPhone); }

std::shared_ptr<Page> ExplanationView::buildPage(int index)
{
    auto made = PageTable::makePage(page(index), pageFrame);
    // Every name of the table resolves; a "comes later" page keeps the book whole if not.
    return made ? made : Page::make<LaterPage>(pageFrame, page(index));
}

void ExplanationView::buildTablet()
{
    zoll11 = PageDevice::current().zoll11;
    // With the wide page the buttons and dots move 45 to the right: Next sits at 190 + 45 = 235
    // instead of 190.
    const double o = zoll11 ? 45 : 0;
    // The width is also the distance a page slides, and buildPage hands this frame to the page it
    // makes, so it has to be set before the first page is built.
    pageFrame = zoll11 ? Rect { 0, 0, 1224, 768 } : Rect { 0, 0, 1024, 768 };
    iPad = true;
    iPhone = false;
    setBackgroundColor(Color::black());
    current = 0;
    curview = buildPage(0);
    addSubview(curview);

    // The strip is added after the page and so lies above it; slide inserts later pages at index
    // 0, beneath the strip and the buttons. Alpha 0 lets the text show through.
    swiper = View::make<ExplanationSwiper>(Rect { 0, 0, 550, 768 });
    swiper->setBackgroundColor(Color { 0, 1, 1, 0 });
    swiper->setMaster(std::static_pointer_cast<ExplanationView>(shared_from_this()));
    addSubview(swiper);

    const double h = frame().height();
    // The book owns its buttons and they own their actions. A strong pointer in an action would
    // close that circle, and the book would never be freed.
    std::weak_ptr<ExplanationView> self = std::static_pointer_cast<ExplanationView>(shared_from_this());
    const auto make = [&](const char* image, double x, void (ExplanationView::*action)()) {
        auto b = imageButtonFrom(image);
        b->setFrame({ x + o, h - 50, 50, 50 });
        b->showsTouchWhenHighlighted = true;
        b->addAction([self, action](Control&) {
            if (auto book = self.lock())
                ((*book).*action)();
        }, ControlEvent::TouchUpInside);
        addSubview(b);
        return b;
    };
    buttonNext = make("Next.png", 190, &ExplanationView::pageForward);
    buttonPro = make("ProMath.png", 130, &ExplanationView::pagePro);
    buttonBack = make("Back.png", 10, &ExplanationView::pageBack);
    // Page 0 has nothing before it. The first enableButtons switches the button on again; from
    // then on prevView's own check stops at the start.
    buttonBack->setEnabled(false);
    buttonHome = make("Home.png", 70, &ExplanationView::removeMe);

    pageControl = View::make<PageDots>(Rect { 3 + o, h - 80, 250, 10 });
    pageControl->numberOfPages = PageTable::count(false);
    pageControl->setCurrentPage(0);
    pageControl->setTransform(AffineTransform::makeScale(0.8, 0.8));
    pageControl->addAction([self](Control&) {
        if (auto book = self.lock())
            book->pageSet();
    }, ControlEvent::ValueChanged);
    addSubview(pageControl);
}

void ExplanationView::buildPhone()
{
    const PageDevice device = PageDevice::current();
    iPhone5 = device.iPhone5;
    iPhoneX = device.iPhoneX;
    // t lifts the bar off the bottom edge and b makes it taller to fill the gap. With h = 812 and
    // iPhoneX set, the bar starts at 812 − 48 − 20 = 744 and is 48 + 30 = 78 high, reaching past
    // the edge. A page height of h − 48 − t ends exactly where the bar begins.
    const double t = iPhoneX ? 20 : 0;
    const double b = iPhoneX ? 30 : 0;
    const double h = frame().height();
    const double w = frame().width();
    // A taller screen gives the pages the room down to the bottom bar.
    pageFrame = iPhone5 ? Rect { 0, 0, 320, std::max(568.0, h - kBarHeight - t) } : Rect { 0, 0, 320, 480 };
    iPad = false;
    iPhone = true;
    setBackgroundColor(Color::black());
    current = 0;
    curview = buildPage(0);
    addSubview(curview);

    std::weak_ptr<ExplanationView> self = std::static_pointer_cast<ExplanationView>(shared_from_this());
    // Unlike the tablet's helper, this one does not add the button to the book: the frames count
    // from the bar's corner, and the loop below puts the buttons into the bar.
    const auto make = [&](const char* image, const Rect& frame, void (ExplanationView::*action)()) {
        auto b = imageButtonFrom(image);
        b->setFrame(frame);
        b->showsTouchWhenHighlighted = true;
        b->addAction([self, action](Control&) {
            if (auto book = self.lock())
                ((*book).*action)();
        }, ControlEvent::TouchUpInside);
        return b;
    };
    buttonNext = make("NextSM.png", { 110, 15, 40, 25 }, &ExplanationView::pageForward);
    buttonBack = make("BackSM.png", { 10, 15, 40, 25 }, &ExplanationView::pageBack);
    buttonBack->setEnabled(false);
    buttonHome = make("Home2.png", { 60, 5, 40, 40 }, &ExplanationView::removeMe);
    // Their foot on the screen's bottom edge.
    auto text = make("Text.png", { 200, 3, 45, 45 }, &ExplanationView::showText);
    text->setImage(Image::named("TextB.png"), ControlState::Selected);
    // showText reads the side on view from this selected state, so Text has to start selected and
    // Math not.
    text->setSelected(true);
    auto math = make("MathButton.png", { 250, 3, 45, 45 }, &ExplanationView::hideText);
    math->setImage(Image::named("MathButtonB.png"), ControlState::Selected);
    // The book holds these two weakly; once this method returns, the bar is what keeps them alive.
    descriptionButton = text;
    actionButton = math;

    // Only a counter on phones: never on screen.
    pageControl = View::make<PageDots>(Rect {});
    pageControl->numberOfPages = PageTable::count(true);
    pageControl->setCurrentPage(0);

    bottomBar = View::make<View>(Rect { 0, h - kBarHeight - t, w, kBarHeight + b });
    bottomBar->setBackgroundColor(Color::grey(0.06f));
    for (const auto& button : { buttonBack, buttonHome, buttonNext, text, math })
        bottomBar->addSubview(button);
    // Added after the page, so it covers the page's foot where the page is taller than the room
    // above the bar, as with a 568 page on a 568 screen.
    addSubview(bottomBar);
}

// Also called on phones, where buttonPro is not built, hence the early return. Page 10 still gets
// ProMath.png and page 11 gets ProMath2.png, the same boundary at which proView changes its
// target.
void ExplanationView::updateProIcon()
{
    if (!buttonPro)
        return;
    buttonPro->setImage(Image::named(pageControl->currentPage() <= kLastOfFirstPart ? "ProMath.png" : "ProMath2.png"),
                        ControlState::Normal);
    buttonPro->setNeedsDisplay();
}

// Sets the switch to Text for an incoming page, as buildPhone does for the first one; otherwise
// the next showText would toggle from the state of the page before.
void ExplanationView::resetButtons()
{
    if (auto b = descriptionButton.lock())
        b->setSelected(true);
    if (auto b = actionButton.lock())
        b->setSelected(false);
}

// With a width of 1024, a forward turn starts incoming at x = 1024 and sends curview to −1024; a
// backward turn passes d = −1024 and both directions reverse. The caller must have checked
// turning: curview changes only in the completion, so a second slide begun earlier would take the
// same outgoing page again.
void ExplanationView::slide(const std::shared_ptr<Page>& incoming, double d, bool forward)
{
    incoming->setTransform(AffineTransform::makeTranslation(d, 0));
    insertSubview(incoming, 0);
    turning = true;
    if (iPhone)
        resetButtons();
    std::shared_ptr<Page> outgoing = curview;
    std::weak_ptr<ExplanationView> self = std::static_pointer_cast<ExplanationView>(shared_from_this());
    animate(kSlide, 0, AnimationCurve::EaseInOut, [incoming, outgoing, d] {
        incoming->setTransform({});
        if (outgoing)
            outgoing->setTransform(AffineTransform::makeTranslation(-d, 0));
    }, [self, weakIncoming = std::weak_ptr<Page>(incoming), weakOutgoing = std::weak_ptr<Page>(outgoing),
           forward](bool) {
        // The pages are held weakly too: the slide lives in their own
        // animation slots, and one that never ends must not keep them.
        auto book = self.lock();
        const auto incoming = weakIncoming.lock();
        const auto outgoing = weakOutgoing.lock();
        if (outgoing) {
            outgoing->cleanup();
            outgoing->removeFromSuperview();
        }
        // The old page is cleaned up above even if the book is gone by now; from here on the
        // book's own members are touched.
        if (!book)
            return;
        // The page that left stays referenced on the side where it lies, but a later turn builds a
        // fresh page and does not reuse this one.
        if (forward)
            book->prevview = outgoing;
        else
            book->nextview = outgoing;
        book->curview = incoming;
        book->updateProIcon();
        // Done whether or not the animation finished, since the completion ignores its flag; an
        // interrupted slide would otherwise leave the book locked.
        book->turning = false;
    });
}

// Does not look at turning itself; pageForward does. current and the dots change before the slide
// starts, so afterAction already finds the new page number in the dots.
void ExplanationView::nextView()
{
    // On the last page nothing is built and no slide starts: with 20 pages, index 19 returns here.
    if (current >= PageTable::count(iPhone) - 1)
        return;
    nextview = buildPage(current + 1);
    current += 1;
    pageControl->setCurrentPage(current);
    slide(nextview, pageFrame.width(), true);
}

void ExplanationView::prevView()
{
    if (current < 1)
        return;
    prevview = buildPage(current - 1);
    current -= 1;
    pageControl->setCurrentPage(current);
    // The negative offset brings the page in from the left, and false files the outgoing page
    // under nextview.
    slide(prevview, -pageFrame.width(), false);
}

// from only decides the direction, and equal indexes count as forward: from 3 to 3 builds page 3
// anew and slides it in from the right. An index outside the table is ignored.
void ExplanationView::gotoViewFrom(int from, int to)
{
    if (to < 0 || to >= PageTable::count(iPhone))
        return;
    const double d = to >= from ? pageFrame.width() : -pageFrame.width();
    nextview = buildPage(to);
    current = to;
    pageControl->setCurrentPage(current);
    // A jump replaces the page; nothing is kept as the page behind it.
    slide(nextview, d, d > 0);
}

void ExplanationView::proView()
{
    // From the first part to the book's last page, the solids, and back to the start.
    const int target = pageControl->currentPage() <= kLastOfFirstPart ? pageControl->numberOfPages - 1 : 0;
    // If the table held 20 pages, page 4 would lead to 19, and 19, being past 10, would lead to 0.
    gotoViewFrom(current, target);
}

// Text and Math are one switch: either button turns the page to its other side.
void ExplanationView::showText()
{
    // The state is read before either button is changed, and the two are then set to opposite
    // values. Without a Text button the choice falls to the text side.
    auto text = descriptionButton.lock();
    const bool toText = text ? !text->isSelected() : true;
    if (text)
        text->setSelected(toText);
    if (auto b = actionButton.lock())
        b->setSelected(!toText);
    if (!curview)
        return;
    if (toText)
        curview->flipToText();
    else
        curview->flipToAction();
}

// The same toggle as Text, so pressing Math while the demo is on view turns back to the text.
void ExplanationView::hideText() { showText(); }

// With n = 20 pages, c = 0 gives alphas of 1 for Next and 0.5 for Back, and c = 19 gives 0.5 and
// 1. Both buttons end up enabled, the dimmed one too; pressing that one turns nothing because
// nextView and prevView stop at the ends.
void ExplanationView::enableButtons()
{
    const int n = pageControl->numberOfPages;
    const int c = pageControl->currentPage();
    std::shared_ptr<Button> next = buttonNext;
    std::shared_ptr<Button> back = buttonBack;
    const double nextAlpha = c + 1 == n ? kDimmed : 1;
    const double backAlpha = c + 1 == n ? 1 : c == 0 ? kDimmed : 1;
    animate(kButtonFade, [next, back, nextAlpha, backAlpha] {
        next->setAlpha(nextAlpha);
        back->setAlpha(backAlpha);
    }, [weakNext = std::weak_ptr<Button>(next), weakBack = std::weak_ptr<Button>(back)](bool) {
        // Weakly: the fade lives in the buttons' own animation slots.
        if (auto next = weakNext.lock())
            next->setEnabled(true);
        if (auto back = weakBack.lock())
            back->setEnabled(true);
    });
}

// Runs while the slide is still moving; both calls read the dots, which already name the target
// page. A turn refused at either end comes here too and sets the same values again.
void ExplanationView::afterAction()
{
    updateProIcon();
    enableButtons();
}

void ExplanationView::pageForward()
{
    if (turning)
        return;
    nextView();
    afterAction();
}

void ExplanationView::pagePro()
{
    // The part switch is built on tablets only, so a phone refuses the call.
    if (turning || iPhone)
        return;
    proView();
    afterAction();
}

void ExplanationView::pageBack()
{
    if (turning)
        return;
    prevView();
    afterAction();
}

void ExplanationView::pageSet()
{
    if (turning)
        return;
    // The dots already hold the chosen page while current still names the one on screen; the
    // difference gives the direction of the slide.
    gotoViewFrom(current, pageControl->currentPage());
    afterAction();
}

void ExplanationView::removeMe()
{
    std::shared_ptr<View> book = shared_from_this();
    // The view set as backview, if there is one, fades and leaves together with the book.
    std::shared_ptr<View> back = backview;
    animate(kFade, [book, back] {
        book->setAlpha(0);
        if (back)
            back->setAlpha(0);
    }, [weakBook = std::weak_ptr<View>(book), weakBack = std::weak_ptr<View>(back)](bool finished) {
        // Opened again during the fade: it stays. Held weakly: the fade lives
        // in the book's own animation slot, and a fade that never ends must
        // not keep the book for ever.
        if (!finished)
            return;
        if (auto book = weakBook.lock())
            book->removeFromSuperview();
        if (auto back = weakBack.lock())
            back->removeFromSuperview();
    });
}

bool ExplanationView::performKeyCommand(const KeyPress& key)
{
    // A book fading out (or never shown) leaves the keys to the screen below.
    if (!superview() || alpha() < 0.01)
        return false;
    // Qt flags keys of the numeric keypad with a modifier of their own. Masking it lets those keys
    // turn pages too, while combinations with Shift, Ctrl and the like go to the base class.
    if (key.modifiers() & ~Qt::KeypadModifier)
        return View::performKeyCommand(key);
    // The book's keys come first; the rest (Up, Down, End) scroll the page's text.
    switch (key.key()) {
    case Qt::Key_Left:
    case Qt::Key_PageUp:
        // The key counts as handled even if pageBack refuses, during a slide or on the first page,
        // so it is not passed on from there.
        pageBack();
        return true;
    case Qt::Key_Right:
    case Qt::Key_PageDown:
    case Qt::Key_Space:
        pageForward();
        return true;
    case Qt::Key_Home:
    case Qt::Key_Escape:
        removeMe();
        return true;
    default:
        if (curview && curview->textw && curview->textw->keyPressed(key))
            return true;
        return View::performKeyCommand(key);
    }
}

// Serves both directions: without a superview the demo is paused, and with one it runs on. The
// page itself stays in curview, so the book reopens where it was closed.
void ExplanationView::didMoveToSuperview()
{
    if (curview)
        curview->setDemoPaused(superview() == nullptr);
}

} // namespace rodozidi
