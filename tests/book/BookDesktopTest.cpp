// The book with a mouse, a touchpad and keys, through a window like real
// input: the small canvas of the seventeen groups moves, turns and zooms as
// two fingers move it; the keys turn exactly one page (none during a slide)
// and close the book; a click on a page dot goes to that page.
#include "BookTestKit.h"

#include "book/ExplanationView.h"
#include "book/MiniPaint.h"
#include "book/PageDots.h"
#include "platform/DesktopGestures.h"
#include "platform/ScrollView.h"
#include "platform/WebView.h"
#include "platform/Window.h"

#include <QKeySequence>

#include <cmath>
#include <vector>

namespace rodozidi::test {
namespace {

// The canvas as the page shows it: a square in a window.
struct CanvasOnScreen {
    CanvasOnScreen()
        : window(Size { 1024, 768 })
        , script(window)
    {
        window.resize(1024, 768);
        canvas = View::make<MiniPaint>(Rect { 500, 100, 450, 450 });
        canvas->explicitInit();
        canvas->calculateGridData();
        canvas->relayout();
        canvas->multipleTouchEnabled = true;
        window.rootView()->addSubview(canvas);
        canvas->layoutIfNeeded();
    }
    Window window;
    TouchScript script;
    std::shared_ptr<MiniPaint> canvas;
};

using BookDesktopTest = BookTest;

TEST_F(BookDesktopTest, TheSmallCanvasMovesTurnsAndZoomsAsTwoFingersMoveIt)
{
    const Point p { 700, 300 };
    for (const DesktopGestureCase& k : desktopGestureCases()) {
        SCOPED_TRACE(k.what);
        CanvasOnScreen byTouch, byDesktop;
        touchGestureFor(byTouch.script, k, p);
        k.act(byDesktop.script, p);
        advance(DesktopGestures::kWheelPause + 0.01);
        EXPECT_FALSE(byTouch.canvas->globalTrafo.isIdentity());
        EXPECT_TRUE(sameTransform(byDesktop.canvas->globalTrafo, byTouch.canvas->globalTrafo, 1e-6, 1e-4));
        EXPECT_EQ(byDesktop.canvas->oldglobalTrafo, byDesktop.canvas->globalTrafo) << "the next one goes on from here";
        EXPECT_TRUE(byDesktop.canvas->strokes.empty()) << "two fingers draw nothing";
        EXPECT_FALSE(byDesktop.canvas->inPinch);
    }
    // The canvas's own bounds hold: six notches would zoom by 2.8.
    CanvasOnScreen screen;
    screen.script.wheel(p, 0, 6);
    advance(DesktopGestures::kWheelPause + 0.01);
    EXPECT_NEAR(std::sqrt(screen.canvas->globalTrafo.determinant()), 2, 1e-5);
    // The mouse still draws.
    screen.script.drag({ 600, 200 }, { 650, 240 });
    EXPECT_EQ(screen.canvas->strokes.size(), 1u);
}

class BookKeysTest : public BookTest {
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        PageTable::setPageMakerForTesting([](const std::string& name, const Rect& frame) {
            return Page::make<CountingPage>(frame, name);
        });
    }
    void TearDown() override
    {
        script.reset();
        window.reset();
        BookTest::TearDown();
    }
    void open(bool phone)
    {
        useDevice({ .phone = phone });
        const Size canvas = phone ? Size { 320, 568 } : Size { 1024, 768 };
        window = std::make_unique<Window>(canvas, !phone);
        window->resize(int(canvas.width), int(canvas.height));
        script = std::make_unique<TouchScript>(*window);
        // Something of the screen beneath, as the main screen is.
        window->rootView()->addSubview(View::make<View>(Rect { { 0, 0 }, canvas }));
        book = phone ? ExplanationView::initWithFrameiPhone({ { 0, 0 }, canvas })
                     : ExplanationView::initWithFrame({ { 0, 0 }, canvas });
        window->rootView()->addSubview(book);
    }
    void finishTurn() { advance(0.8); }

    std::unique_ptr<Window> window;
    std::unique_ptr<TouchScript> script;
    std::shared_ptr<ExplanationView> book;
};

TEST_F(BookKeysTest, PageKeysTurnExactlyOnePageAndNoneDuringASlide)
{
    struct Case {
        Qt::Key key;
        int step;
    };
    const Case cases[] = { { Qt::Key_Right, 1 }, { Qt::Key_PageDown, 1 }, { Qt::Key_Space, 1 },
                           { Qt::Key_Left, -1 }, { Qt::Key_PageUp, -1 } };
    for (const bool phone : { false, true }) {
        open(phone);
        for (int i = 0; i < 3; ++i) {
            script->key(Qt::Key_Right);
            finishTurn();
        }
        ASSERT_EQ(book->current, 3) << (phone ? "phone" : "tablet");
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(phone ? "phone " : "tablet ") + QKeySequence(k.key).toString().toStdString());
            const int before = book->current;
            script->key(k.key);
            advance(0.3);
            EXPECT_TRUE(book->turning);
            script->key(k.key); // refused: the first turn still slides
            finishTurn();
            EXPECT_EQ(book->current, before + k.step);
            EXPECT_EQ(static_cast<CountingPage&>(*book->curview).pageName, PageTable::page(book->current, phone));
        }
    }
}

TEST_F(BookKeysTest, EscapeAndHomeCloseTheBook)
{
    for (const Qt::Key key : { Qt::Key_Escape, Qt::Key_Home }) {
        for (const bool phone : { false, true }) {
            open(phone);
            script->key(key);
            EXPECT_DOUBLE_EQ(book->alpha(), 0) << "it fades out";
            // While it fades the keys are the screen's: no page turns.
            script->key(Qt::Key_Right);
            advance(1.1);
            EXPECT_EQ(book->superview(), nullptr);
            EXPECT_EQ(book->current, 0);
        }
    }
}

TEST_F(BookKeysTest, UpAndDownStillScrollThePagesText)
{
    PageTable::setPageMakerForTesting(nullptr);
    {
        open(false);
        for (int i = 0; i < 4; ++i) {
            script->key(Qt::Key_Right);
            finishTurn();
        }
        window->rootView()->layoutIfNeeded();
        WebView& text = *book->curview->textw;
        ASSERT_GT(text.scrollView()->maximumContentOffset().y, 0)
            << "a text longer than its view: " << text.documentSize().height << " in " << text.bounds().height() << " " << text.currentPath();
        script->key(Qt::Key_Down);
        const double down = text.scrollView()->contentOffset().y;
        EXPECT_GT(down, 0);
        script->key(Qt::Key_Up);
        EXPECT_LT(text.scrollView()->contentOffset().y, down);
        EXPECT_EQ(book->current, 4);
    }
}

TEST_F(BookKeysTest, AClickOnAPageDotGoesToThatPage)
{
    open(false);
    PageDots& dots = *book->pageControl;
    const auto dot = [&](int page) { return dots.convertPoint(dots.dotCenter(page), nullptr); };
    struct Case {
        int page;
        Point at;
    };
    const Case cases[] = {
        { 12, dot(12) },
        { 2, dot(2) + Point { 4, 0 } }, // beside the dot, still nearer it than its neighbour
        { 16, dot(16) },
        { 0, dot(0) },
    };
    for (const Case& k : cases) {
        script->tap(k.at);
        finishTurn();
        EXPECT_EQ(book->current, k.page);
        EXPECT_EQ(dots.currentPage(), k.page);
    }
    // Beside the row: one page on, as before.
    script->tap(dot(16) + Point { 8, 0 });
    finishTurn();
    EXPECT_EQ(book->current, 1);
}

} // namespace
} // namespace rodozidi::test
