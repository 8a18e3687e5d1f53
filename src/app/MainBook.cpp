/*
 * Builds the tutorial book on first use and fades it in over the main screen. The constructor only
 * picks a frame from the controller's device flags; showMath builds the views with it once and
 * reuses them on later calls. On phones the book goes into the controller's view above a dark
 * backdrop, on tablets it goes alone into the view behind noRotateWrapper.
 */
#include "app/MainBook.h"

#include "app/IntroSequence.h"
#include "app/OrientationLayout.h"
#include "app/RodozidiViewController.h"
#include "app/WidgetMakers.h"
#include "book/ExplanationView.h"
#include "platform/Animation.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/core/Log.h"

#include <algorithm>

namespace rodozidi {

namespace {
constexpr double kFadeIn = 1.0;
} // namespace

MainBook::MainBook(RodozidiViewController& controller) : m_c(controller)
{
    if (m_c.iPhone) {
        const double y = m_c.iPhoneX ? 60 : 0;
        // Our phone screen is taller than the pages: the book reaches down to
        // the screen's bottom, so its buttons sit where the main tool bar is.
        const double tall = std::max(568 + y, m_c.canvas.height - y);
        // With no top offset, a 667-point canvas gives tall = max(568, 667) = 667; with iPhoneX
        // set it is max(628, 607) = 628. Without iPhone5 both values are ignored and the frame is
        // 320 x 480.
        m_frame = m_c.iPhone5 ? Rect { 0, y, 320, tall } : Rect { 0, 0, 320, 480 };
    } else if (m_c.zoll11) {
        m_frame = { -45, 0, 1249, 768 };
    } else {
        m_frame = { 0, 0, 1024, 768 };
    }
}

void MainBook::build()
{
    if (m_c.iPhone) {
        m_book = ExplanationView::initWithFrameiPhone(m_frame);
        m_backview = View::make<View>(Rect { 0, 0, 320, 900 });
        m_backview->setBackgroundColor(Color::grey(0.01f));
        m_book->setBackview(m_backview);
    } else if (m_c.zoll11) {
        m_book = ExplanationView::initWithFrame(m_frame);
        m_book->setTransform(AffineTransform::makeScale(0.932, 0.932));
        m_book->setBackgroundColor(Color::black());
    } else {
        m_book = ExplanationView::initWithFrame(m_frame);
    }
    m_book->setIPad(m_c.iPad);
    m_book->setIPhone(m_c.iPhone);
    m_book->setIPhone5(m_c.iPhone5);
    m_book->setIPhoneX(m_c.iPhoneX);
}

MainBook::~MainBook() = default;

void MainBook::showMath()
{
    logDebug("====================MATH\n");
    logDebug("MATH");
    if (!m_book)
        build();
    std::shared_ptr<View> parent;
    if (m_c.iPhone) {
        parent = m_c.view();
        if (parent && m_backview) {
            parent->addSubview(m_backview);
            parent->bringSubviewToFront(m_backview);
        }
    } else {
        parent = m_c.noRotateWrapper.lock();
    }
    // Without a parent the book stays built but unattached, and the intro is not told of an
    // opening that did not happen.
    if (!parent)
        return;
    if (m_c.intro)
        m_c.intro->bookOpened();
    parent->addSubview(m_book);
    parent->bringSubviewToFront(m_book);
    // Both views are made transparent before the animation starts, so a reopened book fades in
    // from 0 too.
    m_book->setAlpha(0);
    if (m_backview)
        m_backview->setAlpha(0);
    if (!m_c.iPhone && m_c.portrait && m_c.orientationLayout)
        m_c.orientationLayout->showPortraitBlocker();
    // The closure captures shared pointers instead of this, so it keeps the views alive by itself.
    std::shared_ptr<View> book = m_book;
    std::shared_ptr<View> back = m_c.iPhone ? m_backview : nullptr;
    animate(kFadeIn, [book, back] {
        book->setAlpha(1);
        if (back)
            back->setAlpha(1);
    });
}

void MainBook::addPhoneEntry(View& parent)
{
    if (!m_c.iPhone)
        return;
    m_phoneEntry = Button::create(ButtonType::Custom);
    m_phoneEntry->setFrame({ 278, m_c.iPhoneX ? 36.0 : 6.0, 36, 36 });
    m_phoneEntry->setImage(Image::named("BookButton.png"), ControlState::Normal);
    m_phoneEntry->showsTouchWhenHighlighted = true;
    WidgetMakers::aloneOnDrawing(*m_phoneEntry);
    // The action captures this, so the MainBook must still exist whenever the button can be
    // pressed.
    m_phoneEntry->addAction([this](Control&) { showMath(); }, ControlEvent::TouchUpInside);
    parent.addSubview(m_phoneEntry);
}

} // namespace rodozidi
