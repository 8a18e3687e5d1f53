/*
 * Turns the pages of the book by buttons, swipes, dots and direct calls, with counting pages in
 * place of the real ones. A turn changes current at once, builds the new page and slides it in
 * while turning is true; by the end of the slide the old page is cleaned up and removed. Turns
 * asked for during a slide are ignored, so the tests let it finish with finishTurn() before the
 * next one. The device has to be chosen before the book is made, since tablets get 17 pages and
 * phones 14.
 */
#include "BookTestKit.h"

#include "book/ExplanationView.h"
#include "book/PageDots.h"
#include "platform/Button.h"
#include "platform/core/RunLoop.h"

#include <vector>

namespace rodozidi::test {
namespace {

class BookNavigationTest : public BookTest {
protected:
    void SetUp() override
    {
        BookTest::SetUp();
        // Installed before any book exists, because a book builds its first page while it is being
        // made.
        PageTable::setPageMakerForTesting([this](const std::string& name, const Rect& frame) {
            auto page = Page::make<CountingPage>(frame, name);
            made.push_back(page);
            return page;
        });
    }
    std::shared_ptr<ExplanationView> tablet()
    {
        useDevice({ .phone = false });
        return ExplanationView::initWithFrame({ 0, 0, 1024, 768 });
    }
    std::shared_ptr<ExplanationView> phone()
    {
        useDevice({ .phone = true });
        return ExplanationView::initWithFrameiPhone({ 0, 0, 320, 568 });
    }
    // The cast holds because the page maker set in SetUp() makes nothing but CountingPage. The
    // reference is to the page shown now; after a turn it has to be asked for again.
    CountingPage& shown(ExplanationView& book) { return static_cast<CountingPage&>(*book.curview); }
    // Presses a button as a finger would: down and up inside.
    static void press(Button& b) { b.sendActionsForControlEvents(ControlEvent::TouchUpInside); }
    // Lets a slide and the button fades finish.
    void finishTurn() { advance(0.8); }

    // The pages in the order they were built, the first page of the book included. Sharing
    // ownership here keeps a page readable after the book has let go of it, so its cleanups can
    // still be counted.
    std::vector<std::shared_ptr<CountingPage>> made;
};

TEST_F(BookNavigationTest, TabletTurnsThroughAllSeventeenPagesAndStopsAtBothEnds)
{
    auto book = tablet();
    EXPECT_EQ(shown(*book).pageName, "Page_0_Contenet");
    EXPECT_FALSE(book->buttonBack->isEnabled()) << "Back is off until the first turn";
    press(*book->buttonBack);
    EXPECT_EQ(book->current, 0);
    // Indices run from 0 to 16, so sixteen turns lead from the first page to the last.
    for (int i = 1; i < 17; ++i) {
        press(*book->buttonNext);
        finishTurn();
        ASSERT_EQ(book->current, i);
        EXPECT_EQ(shown(*book).pageName, PageTable::page(i, false));
        EXPECT_EQ(book->pageControl->currentPage(), i);
    }
    const auto last = book->curview;
    press(*book->buttonNext);
    finishTurn();
    EXPECT_EQ(book->curview, last) << "Next on the last page changes nothing";
    // At the end Next merely looks faded: it stays enabled, and a press is accepted but turns
    // nothing. Back at the start is different, being really disabled until the first turn.
    EXPECT_DOUBLE_EQ(book->buttonNext->alpha(), 0.5);
    EXPECT_DOUBLE_EQ(book->buttonBack->alpha(), 1);
    EXPECT_TRUE(book->buttonBack->isEnabled());
    EXPECT_TRUE(book->buttonNext->isEnabled());
}

TEST_F(BookNavigationTest, PhoneHasFourteenPagesWithoutPartSwitchOrVisibleDots)
{
    auto book = phone();
    EXPECT_EQ(book->buttonPro, nullptr);
    EXPECT_EQ(book->pageControl->superview(), nullptr);
    EXPECT_EQ(book->pageFrame, (Rect { 0, 0, 320, 568 }));
    // Nineteen calls for a book of fourteen pages: thirteen turn it to index 13 and the other six
    // must leave it there.
    for (int i = 1; i < 20; ++i) {
        book->pageForward();
        finishTurn();
    }
    EXPECT_EQ(book->current, 13);
    EXPECT_EQ(shown(*book).pageName, "Page_Platonic");
    // There is no button for this on a phone, yet the method can still be called and has to do
    // nothing.
    book->pagePro();
    finishTurn();
    EXPECT_EQ(book->current, 13) << "phones have no part switch";
}

TEST_F(BookNavigationTest, NavigationWhileTurningIsIgnored)
{
    auto book = tablet();
    press(*book->buttonNext);
    // Well inside the slide, which finishTurn() allows 0.8 seconds. All the ways to navigate are
    // then tried in turn.
    advance(0.3);
    ASSERT_TRUE(book->turning);
    press(*book->buttonNext);
    press(*book->buttonBack);
    book->pagePro();
    book->tipForward();
    // Setting the dots turns nothing by itself; pageSet() is what acts on them, and here it has to
    // refuse.
    book->pageControl->setCurrentPage(5);
    book->pageSet();
    EXPECT_EQ(book->current, 1);
    // Page 0 and page 1. A refused request must not even build its page.
    EXPECT_EQ(made.size(), 2u) << "only the page of the first turn was built";
    finishTurn();
    EXPECT_FALSE(book->turning);
    EXPECT_EQ(shown(*book).pageName, "Page_1_Collection");
    // Home is not blocked by a slide.
    press(*book->buttonNext);
    press(*book->buttonHome);
    // The fade's goal is set at once, so no time needs to pass before this check.
    EXPECT_DOUBLE_EQ(book->alpha(), 0);
}

// A turn and a fade that never end (the run loop emptied, as when the
// program quits) must not keep the book, its pages or its buttons alive.
TEST_F(BookNavigationTest, ABookLeftInTheMiddleOfATurnAndAFadeIsFreed)
{
    std::weak_ptr<ExplanationView> gone;
    std::weak_ptr<Page> page;
    std::weak_ptr<Button> next;
    {
        auto book = tablet();
        auto parent = View::make<View>(Rect { 0, 0, 1024, 768 });
        parent->addSubview(book);
        press(*book->buttonNext);
        advance(0.1);
        press(*book->buttonHome);
        advance(0.1);
        gone = book;
        page = book->curview;
        next = book->buttonNext;
        // The fixture shares ownership of the pages, so without this the page would outlive the
        // book whatever the book did.
        made.clear();
    }
    // Done after the book and its parent have gone out of scope: work still waiting in the run
    // loop may be the last thing that holds them.
    RunLoop::main().reset();
    EXPECT_TRUE(gone.expired());
    EXPECT_TRUE(page.expired());
    EXPECT_TRUE(next.expired());
}

TEST_F(BookNavigationTest, EveryPageThatSlidesOutIsCleanedUpOnceAndRemoved)
{
    auto book = tablet();
    // Goes forward, back and by the part switch in both directions, so that each kind of turn has
    // an outgoing page to clean up.
    const auto turns = { &ExplanationView::pageForward, &ExplanationView::pageForward, &ExplanationView::pageBack,
                         &ExplanationView::pagePro, &ExplanationView::pagePro, &ExplanationView::pageForward };
    for (auto turn : turns) {
        ((*book).*turn)();
        finishTurn();
    }
    // Built: 0, 1, 2, back to 1, pro to 16, pro to 0, forward to 1.
    ASSERT_EQ(made.size(), 7u);
    // Stops before the last page made, which is the one on screen. Going back to page 1 builds it
    // anew, so it appears more than once in the list and each copy needs its own single cleanup.
    for (std::size_t i = 0; i + 1 < made.size(); ++i) {
        EXPECT_EQ(made[i]->cleanups, 1) << made[i]->pageName << " (page " << i << " made)";
        EXPECT_EQ(made[i]->superview(), nullptr);
    }
    EXPECT_EQ(made.back()->cleanups, 0) << "the page on screen keeps running";
    EXPECT_EQ(made.back()->superview(), book.get());
}

TEST_F(BookNavigationTest, PartSwitchGoesToTheLastPageAndBackToTheStart)
{
    auto book = tablet();
    struct Case {
        int from;
        int to;
        const char* iconAfter;
    };
    // 10 and 11 are the two sides of the border: up to 10 the switch leads to page 16, from 11 on
    // it leads to page 0. The icon follows the page reached.
    for (const Case c : { Case { 0, 16, "ProMath2.png" }, Case { 10, 16, "ProMath2.png" }, Case { 11, 0, "ProMath.png" },
                          Case { 16, 0, "ProMath.png" }, Case { 5, 16, "ProMath2.png" } }) {
        book->gotoViewFrom(book->current, c.from);
        finishTurn();
        ASSERT_EQ(book->current, c.from);
        book->pagePro();
        // Early in the slide the incoming page is still well off its place, so the sign of its
        // offset shows its side: going from 0 to 16 it comes from the right (positive), from 16 to
        // 0 from the left.
        advance(0.05);
        // The incoming page comes in from the side of its place in the book.
        EXPECT_EQ(c.to > c.from, book->nextview->presentedTransform().tx > 0) << "from " << c.from;
        finishTurn();
        EXPECT_EQ(book->current, c.to) << "from " << c.from;
        EXPECT_EQ(shown(*book).pageName, PageTable::page(c.to, false));
        EXPECT_EQ(Image::bundleNameOf(book->buttonPro->image(ControlState::Normal)), c.iconAfter)
            << "from " << c.from;
    }
}

TEST_F(BookNavigationTest, SwipesAndDotsTurnTheTabletBook)
{
    auto book = tablet();
    EXPECT_FALSE(book->blockTipMove());
    book->tipForward();
    finishTurn();
    EXPECT_EQ(book->current, 1);
    // A swipe that is given up, or merely shifts the page, must not count as a turn.
    book->tipStay();
    book->setTipShift(120);
    EXPECT_EQ(book->current, 1);
    book->tipBack();
    finishTurn();
    EXPECT_EQ(book->current, 0);
    // A jump over several pages, from 0 straight to 7, where the swipes move by one.
    book->pageControl->setCurrentPage(7);
    book->pageSet();
    finishTurn();
    EXPECT_EQ(shown(*book).pageName, "Page_SqueezeShear");
}

TEST_F(BookNavigationTest, TextAndMathChooseTheSideOfAPhonePage)
{
    auto book = phone();
    // The book gives out weak pointers to these buttons; the locked copies keep both alive for the
    // steps below.
    auto text = book->descriptionButton.lock();
    auto math = book->actionButton.lock();
    ASSERT_TRUE(text && math);
    EXPECT_TRUE(text->isSelected());
    auto& page = shown(*book);
    struct Step {
        Button* button;
        bool textFront;
    };
    // Either button turns the page over: Math twice comes back to the text,
    // Text on the text side shows the demo.
    for (const Step s : { Step { math.get(), false }, Step { math.get(), true }, Step { text.get(), false },
                          Step { text.get(), true }, Step { math.get(), false } }) {
        press(*s.button);
        advance(0.7);
        // The page's side, the selected button and the hidden halves are checked together, as they
        // must change as one: exactly one half is visible and its button is the selected one.
        EXPECT_EQ(page.textIsFront, s.textFront);
        EXPECT_EQ(text->isSelected(), s.textFront);
        EXPECT_EQ(math->isSelected(), !s.textFront);
        EXPECT_EQ(page.description->isHidden(), !s.textFront);
        EXPECT_EQ(page.action->isHidden(), s.textFront);
    }
    // A turn shows the new page's text and resets the buttons.
    book->pageForward();
    finishTurn();
    // The last step left the book on the Math side, so these checks see a real reset and not a
    // state that was already there.
    EXPECT_TRUE(text->isSelected());
    EXPECT_FALSE(math->isSelected());
    EXPECT_TRUE(shown(*book).textIsFront);
}

TEST_F(BookNavigationTest, HomeHidesTheBookWhichKeepsItsPageAndPausesItsDemo)
{
    auto book = tablet();
    auto parent = View::make<View>(Rect { 0, 0, 1024, 768 });
    parent->addSubview(book);
    book->pageForward();
    finishTurn();
    const auto page = book->curview;
    press(*book->buttonHome);
    // Half of the fade: the book must stay in its parent until the end. After 1.1 seconds in all
    // it has been taken out.
    advance(0.5);
    EXPECT_EQ(book->superview(), parent.get()) << "still fading";
    advance(0.6);
    EXPECT_EQ(book->superview(), nullptr);
    EXPECT_TRUE(shown(*book).paused);
    // Hiding pauses the page but does not clean it up, which is kept for pages that slide out.
    // That is why adding the book again can resume the same page at the same place.
    EXPECT_EQ(shown(*book).cleanups, 0);
    parent->addSubview(book);
    EXPECT_FALSE(shown(*book).paused);
    EXPECT_EQ(book->curview, page);
    EXPECT_EQ(book->current, 1);
}

TEST_F(BookNavigationTest, ElevenInchTabletBookIsWiderAndShiftsItsButtons)
{
    useDevice({ .zoll11 = true });
    auto book = ExplanationView::initWithFrame({ -45, 0, 1249, 768 });
    // The page area is given in the book's own coordinates, so it starts at 0 although the book
    // starts at -45, and it is 25 narrower than the book's 1249.
    EXPECT_EQ(book->pageFrame, (Rect { 0, 0, 1224, 768 }));
    EXPECT_DOUBLE_EQ(book->buttonBack->frame().minX(), 55);
    EXPECT_DOUBLE_EQ(book->buttonNext->frame().minX(), 235);
}

} // namespace
} // namespace rodozidi::test
