// The tip carousel over a recording main screen: opening when the first page
// has loaded (or after a timeout when none does), turning and wrapping,
// dropping a turn during a slide, closing during a slide, the stored tip
// number, German and phone pages, real input on its buttons and overlay,
// and what a person sees (screenshots under the build folder).
#include "TipTestKit.h"

#include "help/SwipeOverlay.h"
#include "platform/Button.h"
#include "platform/WebView.h"
#include "platform/Window.h"

#include <filesystem>

namespace rodozidi::test {
namespace {

// An empty string stands for a null page, so a comparison with an expected name fails with a
// readable message instead of crashing the run.
std::string fileOf(const WebView* page)
{
    return page ? std::filesystem::path(page->currentPath()).filename().string() : std::string {};
}

// One carousel on a recording host, in a window driven by virtual time. A test calls make() first,
// since the members are null until then, then store() if it needs a start tip, then open() or
// showTip(). Fades, slides and page loads move on through advance(), so a state checked without it
// is one the call set at once.
class TipCarouselTest : public VirtualTimeTest {
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        ensureGuiApp();
    }
    void TearDown() override
    {
        // Users go before what they use: the carousel was built on the host, and the script on the
        // window. The base class is torn down last, after the objects that ran under it.
        carousel.reset();
        script.reset();
        window.reset();
        scope.reset();
        host.reset();
        VirtualTimeTest::TearDown();
    }

    // A screen of the device's canvas, the bundle, and the carousel over them.
    void make(TipDevice device, bool withPages = true, const std::string& language = "en")
    {
        // Tests that loop over cases call make() again and again, so the previous set is released
        // here, users first. The host and the bundle are replaced by the assignments below, when
        // the old carousel and the old scope are already gone.
        carousel.reset();
        script.reset();
        window.reset();
        scope.reset();
        host = std::make_unique<RecordingTipHost>();
        bundle = std::make_unique<ScratchTipBundle>(withPages);
        scope = std::make_unique<TipBundleScope>(bundle->root(), language);
        const Size canvas = device.iPhone ? Size { 320, 667 } : Size { 1024, 768 };
        window = std::make_unique<Window>(canvas, !device.iPhone);
        // The window takes the size of the canvas, and the screenshot test reads its pixels at
        // window points.
        window->resize(static_cast<int>(canvas.width), static_cast<int>(canvas.height));
        host->attachTo(window->rootView());
        script = std::make_unique<TouchScript>(*window);
        carousel = std::make_unique<TipCarousel>(*host, device);
    }
    // Call it after make(), which builds the scope anew, and before the carousel opens, because
    // the tip is read on opening.
    void store(long long tip) { scope->defaults->setInteger("tipNumber", tip); }
    long long stored() const { return scope->defaults->integerForKey("tipNumber"); }
    // Opened and faded in.
    void open()
    {
        carousel->showTip();
        // Covers the page load and the fade-in; the block is lifted at the end of the fade, so a
        // turn asked for earlier would be refused. The assertions below leave this helper on
        // failure, not the calling test.
        advance(1.2);
        ASSERT_TRUE(carousel->shown());
        ASSERT_FALSE(host->blocked);
    }
    // A point of the panel in window points.
    Point inPanel(Point p) const { return carousel->panel()->convertPoint(p, nullptr); }
    // The conversion to window points takes in the transforms of the views above, so a tap also
    // hits the buttons of the phone's scaled panel.
    Point centreOf(const View& view) const
    {
        return view.convertPoint({ view.bounds().midX(), view.bounds().midY() }, nullptr);
    }

    // Declared in order of dependence: members are destroyed in reverse, so the carousel goes
    // first and the host last even without the explicit resets.
    std::unique_ptr<RecordingTipHost> host;
    std::unique_ptr<ScratchTipBundle> bundle;
    std::unique_ptr<TipBundleScope> scope;
    std::unique_ptr<Window> window;
    std::unique_ptr<TouchScript> script;
    std::unique_ptr<TipCarousel> carousel;
};

TEST_F(TipCarouselTest, OpensOnTheStoredTipOnceAPageHasLoaded)
{
    make(tabletDevice());
    store(2);
    carousel->showTip();
    // Button and block are set by the call itself, while the panel waits for a page. Input is
    // therefore held off during the load as well as during the fade.
    EXPECT_TRUE(host->tipSelected);
    EXPECT_TRUE(host->blocked);
    ASSERT_TRUE(carousel->exists());
    EXPECT_EQ(carousel->panel()->superview(), nullptr) << "not shown before a page has loaded";
    EXPECT_EQ(fileOf(carousel->centrePage()), "Tip02.html");
    EXPECT_EQ(fileOf(carousel->leftPage()), "Tip01.html");
    EXPECT_EQ(fileOf(carousel->rightPage()), "Tip03.html");
    // The neighbours wait one page width, 600 points, to either side of the centre page, ready to
    // slide in.
    EXPECT_EQ(carousel->rightPage()->transform().tx, 600);
    EXPECT_EQ(carousel->leftPage()->transform().tx, -600);
    advance(0.05);
    EXPECT_EQ(carousel->panel()->superview(), host->root.get());
    EXPECT_TRUE(host->blocked) << "blocked while it fades in";
    advance(1.1);
    EXPECT_DOUBLE_EQ(carousel->panel()->alpha(), 1);
    EXPECT_FALSE(host->blocked);
    // Buttons above the overlay, the overlay above the pages.
    const auto& order = carousel->panel()->subviews();
    // Position among the panel's subviews; a later one lies above an earlier one and gets the
    // touch first where they overlap.
    const auto index = [&](const View* v) {
        return std::find_if(order.begin(), order.end(), [v](const auto& s) { return s.get() == v; }) - order.begin();
    };
    EXPECT_LT(index(carousel->rightPage()), index(carousel->overlay()));
    EXPECT_LT(index(carousel->centrePage()), index(carousel->leftPage()));
    EXPECT_GT(index(carousel->nextButton()), index(carousel->overlay()));
    EXPECT_GT(index(carousel->closeButton()), index(carousel->overlay()));
    // Showing again only selects the button.
    host->tipSelected = false;
    // The flag was cleared by hand just before, so a true value can come from this call alone. The
    // open tip must survive it.
    carousel->showTip();
    EXPECT_TRUE(host->tipSelected);
    EXPECT_EQ(carousel->currentTip(), 2);
}

// The tablet ring runs from 0 to 53 and the phone ring from 0 to 50. Forward from 53 gives 0,
// whose left neighbour is page 53 again, TipP11. Tip numbers are positions in the ring, not the
// numbers in the page names: tablet tip 30 is Tip26, and phone tips 36 and 37 are PTip_2_9 and
// PTip_2_11.
TEST_F(TipCarouselTest, TurnsWrapAtBothEndsAndAreStored)
{
    struct Case {
        bool phone;
        int from, step, to;
        const char *centre, *right, *left;
    };
    const Case cases[] = {
        { false, 53, 1, 0, "Tip00.html", "Tip01.html", "TipP11.html" },
        { false, 0, -1, 53, "TipP11.html", "Tip00.html", "TipP10.html" },
        { false, 29, 1, 30, "Tip26.html", "Tip_2_1.html", "Tip25b.html" },
        { true, 50, 1, 0, "PTip00.html", "PTip01.html", "PTipP11.html" },
        { true, 0, -1, 50, "PTipP11.html", "PTip00.html", "PTipP10.html" },
        { true, 36, 1, 37, "PTip_2_11.html", "PTip_2_12.html", "PTip_2_9.html" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.phone ? "phone " : "tablet ") + std::to_string(c.from));
        make(c.phone ? phoneDevice() : tabletDevice());
        store(c.from);
        open();
        if (c.step > 0)
            carousel->tipForward();
        else
            carousel->tipBack();
        // The block starts with the turn and ends with the slide; 0.6 s is enough for the slide to
        // finish.
        EXPECT_TRUE(host->blocked);
        advance(0.6);
        EXPECT_FALSE(host->blocked);
        EXPECT_EQ(carousel->currentTip(), c.to);
        EXPECT_EQ(stored(), c.to);
        EXPECT_EQ(fileOf(carousel->centrePage()), c.centre);
        EXPECT_EQ(fileOf(carousel->rightPage()), c.right);
        EXPECT_EQ(fileOf(carousel->leftPage()), c.left);
        // After a turn the pages have changed roles, so each must stand at the place of its new
        // role, or the next turn would start from wrong positions.
        EXPECT_EQ(carousel->centrePage()->transform().tx, 0);
        EXPECT_EQ(carousel->rightPage()->transform().tx, 600);
        EXPECT_EQ(carousel->leftPage()->transform().tx, -600);
        // A page left behind by the turn, or a new one added twice, would change this count.
        EXPECT_EQ(carousel->panel()->subviews().size(), 7u) << "three pages, the overlay and three buttons";
    }
}

TEST_F(TipCarouselTest, ASecondNextDuringTheSlideIsDropped)
{
    make(tabletDevice());
    store(10);
    open();
    carousel->tipForward();
    // The slide is still running at 0.2 s, so the three calls below are refused and not kept for
    // later: 10 becomes 11, and it takes a fresh call after the slide to reach 12.
    advance(0.2);
    carousel->tipForward();
    carousel->tipBack();
    carousel->tipStay();
    advance(0.5);
    EXPECT_EQ(carousel->currentTip(), 11);
    EXPECT_EQ(stored(), 11);
    carousel->tipForward();
    advance(0.6);
    EXPECT_EQ(carousel->currentTip(), 12);
}

TEST_F(TipCarouselTest, TheTabletPanelMovesWithTheOrientation)
{
    make(tabletDevice());
    // Opening takes the orientation from the host; later changes come as the argument of
    // orientationChanged(), which moves the panel at once, without an animation to wait for.
    host->isPortrait = true;
    carousel->showTip();
    EXPECT_EQ(carousel->panel()->transform(), AffineTransform::makeTranslation(20, -60));
    carousel->orientationChanged(false);
    EXPECT_TRUE(carousel->panel()->transform().isIdentity());
    carousel->orientationChanged(true);
    EXPECT_EQ(carousel->panel()->transform(), AffineTransform::makeTranslation(20, -60));
}

TEST_F(TipCarouselTest, PagesFollowTheFingerAndSlideBack)
{
    make(tabletDevice());
    open();
    // All three pages move by the same shift from their resting places: 0 - 30 = -30, 600 - 30 =
    // 570 and -600 - 30 = -630. The gap between neighbours stays 600.
    carousel->setTipShift(-30);
    EXPECT_EQ(carousel->centrePage()->transform().tx, -30);
    EXPECT_EQ(carousel->rightPage()->transform().tx, 570);
    EXPECT_EQ(carousel->leftPage()->transform().tx, -630);
    // Ends the touch without a turn: the pages slide back to rest and the tip stays 0, where the
    // carousel opened with nothing stored.
    carousel->tipStay();
    advance(0.6);
    EXPECT_EQ(carousel->centrePage()->transform().tx, 0);
    EXPECT_EQ(carousel->currentTip(), 0);
    EXPECT_FALSE(host->blocked);
}

TEST_F(TipCarouselTest, ASlideEndingAfterTheCloseChangesNothing)
{
    make(tabletDevice());
    store(5);
    open();
    carousel->tipForward();
    // Closes in the middle of the slide. The number changes when a slide ends, not when it starts,
    // so the end of this one must not make it 6 or store it once the panel has been closed.
    advance(0.1);
    carousel->hideTip();
    EXPECT_FALSE(host->tipSelected);
    // Long enough for both the slide and the closing fade to run out, so a late callback would
    // have shown itself by now.
    advance(1);
    EXPECT_EQ(carousel->currentTip(), 5);
    EXPECT_EQ(stored(), 5);
    EXPECT_FALSE(carousel->exists());
    EXPECT_TRUE(host->root->subviews().size() == 1) << "only the screen's own view is left";
    EXPECT_EQ(carousel->tipArrowHolder(), nullptr);
    // It reopens where it was left, and turns again.
    open();
    EXPECT_EQ(carousel->currentTip(), 5);
    carousel->tipForward();
    advance(0.6);
    EXPECT_EQ(carousel->currentTip(), 6);
}

TEST_F(TipCarouselTest, WithoutPagesThePanelStillOpensAfterATimeout)
{
    make(tabletDevice(), false);
    carousel->showTip();
    // The two steps stop 0.1 s short of the timeout and 0.1 s past it, which pins the opening to
    // that limit.
    advance(TipCarousel::kFirstPageTimeout - 0.1);
    EXPECT_FALSE(carousel->shown());
    EXPECT_TRUE(host->blocked);
    advance(0.2);
    EXPECT_TRUE(carousel->shown());
    advance(1.1);
    EXPECT_FALSE(host->blocked);
    // Turning must not depend on a loaded page either, or the carousel would stay blocked after
    // the first Next.
    carousel->tipForward();
    advance(0.6);
    EXPECT_EQ(carousel->currentTip(), 1);
    // Closed before the timeout: nothing opens later.
    carousel->hideTip();
    advance(0.6);
    carousel->showTip();
    // Closed while it still waits for a page. The timeout then passes with a second to spare, and
    // it must not bring back a panel that was given up.
    carousel->hideTip();
    advance(TipCarousel::kFirstPageTimeout + 1);
    EXPECT_FALSE(carousel->exists());
    EXPECT_EQ(host->root->subviews().size(), 1u);
}

// Numbers are clamped, not wrapped: 99 opens 53 and -7 opens 0. The limit belongs to the device,
// so 53, a valid tablet tip, opens 50 on a phone.
TEST_F(TipCarouselTest, StoredNumbersOutsideTheRingOpenItsEnds)
{
    struct Case {
        bool phone;
        long long stored;
        int tip;
        const char* page;
    };
    const Case cases[] = {
        { false, 99, 53, "TipP11.html" }, { false, -7, 0, "Tip00.html" }, { true, 53, 50, "PTipP11.html" },
    };
    for (const Case& c : cases) {
        make(c.phone ? phoneDevice() : tabletDevice());
        store(c.stored);
        carousel->showTip();
        EXPECT_EQ(carousel->currentTip(), c.tip) << c.stored;
        EXPECT_EQ(fileOf(carousel->centrePage()), c.page);
    }
}

// The language prefix comes before the phone's P, as in de.PTip00. The jump goes to tip 30 on
// tablets and 28 on phones, as the two rings differ in length and order.
TEST_F(TipCarouselTest, GermanPagesAndTheVersionTwoJump)
{
    struct Case {
        bool phone;
        const char* page;
        const char* vers2;
        int vers2Tip;
    };
    const Case cases[] = { { false, "de.Tip00.html", "de.Tip26.html", 30 },
                           { true, "de.PTip00.html", "de.PTip_2_1.html", 28 } };
    for (const Case& c : cases) {
        make(c.phone ? phoneDevice() : tabletDevice(), true, "de");
        carousel->showTip();
        EXPECT_EQ(fileOf(carousel->centrePage()), c.page);
        carousel->hideTip();
        advance(0.6);
        // Called on a closed carousel: it stores the target and opens there in one step, so the
        // number and the centre page are checked without advancing time.
        carousel->gotoVers2Tips();
        EXPECT_EQ(host->hintsHidden, 1);
        EXPECT_EQ(stored(), c.vers2Tip);
        EXPECT_EQ(fileOf(carousel->centrePage()), c.vers2);
            }
}

// The second argument says that a stroke is being drawn. With it set, the call neither opens a
// closed carousel nor closes an open one; the four calls go through both states with both values.
TEST_F(TipCarouselTest, TheTipButtonTogglesUnlessAStrokeIsDrawn)
{
    make(tabletDevice());
    auto button = Button::create();
    carousel->showTip(button.get(), true);
    EXPECT_FALSE(carousel->exists());
    EXPECT_FALSE(button->isSelected());
    carousel->showTip(button.get(), false);
    EXPECT_TRUE(carousel->exists());
    EXPECT_TRUE(button->isSelected());
    advance(1.2);
    carousel->showTip(button.get(), true);
    EXPECT_TRUE(carousel->shown());
    carousel->showTip(button.get(), false);
    // The button is deselected at once, while the panel is given 0.6 s to fade out before it must
    // be gone.
    EXPECT_FALSE(button->isSelected());
    advance(0.6);
    EXPECT_FALSE(carousel->exists());
}

TEST_F(TipCarouselTest, RealInputTurnsTapsLinksAndCloses)
{
    make(tabletDevice());
    // Starting at 28, the Next button and one drag lead to tip 30, which is Tip26, the page with
    // the links. The edge tap and the Back button then lead down to 28 again.
    store(28);
    open();
    script->tap(centreOf(*carousel->nextButton()));
    advance(0.6);
    EXPECT_EQ(carousel->currentTip(), 29);
    // A quick drag to the left over the page: the next tip.
    script->drag(inPanel({ 400, 300 }), inPanel({ 300, 300 }));
    advance(0.6);
    EXPECT_EQ(carousel->currentTip(), 30);
    // Tip26's bands: y 300 of the overlay is the ZRQ link, y 120 the home page.
    script->tap(inPanel({ 300, 300 }));
    script->tap(inPanel({ 300, 120 }));
    // This height lies on neither link, so the tap adds nothing to the list. All three taps are at
    // x 300, far enough from the edges not to turn the page.
    script->tap(inPanel({ 300, 200 }));
    EXPECT_EQ(host->links, (std::vector<std::string> { "gotoZRQ", "gotoWeb" }));
    EXPECT_EQ(carousel->currentTip(), 30) << "a link leaves the page as it was";
    // Quick taps near the edges turn.
    script->tap(inPanel({ 20, 300 }));
    advance(0.6);
    EXPECT_EQ(carousel->currentTip(), 29);
    script->tap(centreOf(*carousel->backButton()));
    advance(0.6);
    EXPECT_EQ(carousel->currentTip(), 28);
    script->tap(centreOf(*carousel->closeButton()));
    advance(0.6);
    EXPECT_FALSE(carousel->exists());
}

TEST_F(TipCarouselTest, LeftAndRightPageThroughTheTipsAndEscapeClosesThem)
{
    for (const TipDevice device : { tabletDevice(), phoneDevice() }) {
        SCOPED_TRACE(device.iPhone ? "phone" : "tablet");
        make(device);
        store(20);
        open();
        script->key(Qt::Key_Right);
        script->key(Qt::Key_Right); // during the slide: refused, as a second Next is
        advance(0.6);
        // One step for two key presses: had the second been kept until the slide ended, this would
        // be 22.
        EXPECT_EQ(carousel->currentTip(), 21);
        script->key(Qt::Key_Left);
        advance(0.6);
        EXPECT_EQ(carousel->currentTip(), 20);
        EXPECT_EQ(stored(), 20);
        script->key(Qt::Key_Escape);
        EXPECT_FALSE(host->tipSelected);
        advance(0.6);
        EXPECT_FALSE(carousel->exists());
        // Closed, the keys are the screen's again.
        script->key(Qt::Key_Right);
        // Still 20 and not 21, so the key press no longer reached the carousel.
        EXPECT_EQ(stored(), 20);
    }
}

TEST_F(TipCarouselTest, ThePhoneCloseButtonLiesInsideThePanelAndCloses)
{
    make(phoneDevice());
    open();
    const Rect panel = carousel->panel()->bounds();
    // A button's frame is in the coordinates of its superview, the panel, so it can be compared
    // directly with the panel's bounds and with the other buttons.
    const Rect close = carousel->closeButton()->frame();
    EXPECT_TRUE(panel.contains(close.origin) && panel.contains({ close.maxX(), close.maxY() }))
        << close.origin.x << "," << close.origin.y;
    const Rect next = carousel->nextButton()->frame(), back = carousel->backButton()->frame();
    EXPECT_FALSE(close.intersects(next));
    EXPECT_FALSE(close.intersects(back));
    EXPECT_FALSE(close.intersects(carousel->pageFrame()));
    // The scaled panel stays on the phone's screen.
    const Rect shown = carousel->panel()->convertRect(panel, nullptr);
    EXPECT_GE(shown.minX(), 0);
    EXPECT_LE(shown.maxX(), 320);
    EXPECT_GE(shown.minY(), 0);
    EXPECT_LE(shown.maxY(), 667);
    // Opening on a phone closes the side box once and hides the pen panel; the pen panel's alpha
    // must be back at 1 after the close, as the last line checks.
    EXPECT_EQ(host->sideBoxCloses, 1);
    EXPECT_DOUBLE_EQ(host->controls->alpha(), 0) << "the pen panel fades out";
    ASSERT_NE(carousel->tipArrowHolder(), nullptr);
    EXPECT_DOUBLE_EQ(carousel->tipArrowHolder()->alpha(), 0) << "no control the page names on screen, no arrow";
    script->tap(centreOf(*carousel->nextButton()));
    advance(0.6);
    EXPECT_EQ(carousel->currentTip(), 1);
    script->tap(centreOf(*carousel->closeButton()));
    advance(0.6);
    EXPECT_FALSE(carousel->exists());
    EXPECT_DOUBLE_EQ(host->controls->alpha(), 1);
}

TEST_F(TipCarouselTest, ScreenshotsShowThePanelItsPageAndButtons)
{
    struct Case {
        bool phone;
        const char* file;
    };
    for (const Case& c : { Case { false, "tips-tablet.png" }, Case { true, "tips-phone.png" } }) {
        SCOPED_TRACE(c.file);
        make(c.phone ? phoneDevice() : tabletDevice());
        store(4);
        open();
        advance(0.6); // the arrow has faded in
        // Rendered after the panel's fade and the arrow's, since a half-faded view would mix its
        // colours with what lies behind and miss the tolerances below.
        const QImage shot = window->renderFrame();
        ASSERT_TRUE(shot.save(QString::fromStdString((tipShotFolder() / c.file).string())));
        // The page's coloured block, the black panel below the page's text,
        // the grey border, and the white strokes of Next and close.
        const Rect page = carousel->pageFrame();
        // Points are given in the panel's coordinates and converted, so the same checks serve the
        // tablet's panel and the phone's scaled one.
        const Point block = inPanel({ page.midX(), page.minY() + 25 });
        EXPECT_TRUE(colorNear(shot, block.x, block.y, tipPageColour(4), 20));
        const Point below = inPanel({ page.midX(), page.maxY() - 20 });
        EXPECT_TRUE(colorNear(shot, below.x, below.y, { 0, 0, 0, 255 }, 10));
        const Point border = inPanel({ 1.5, 300 });
        EXPECT_TRUE(colorNear(shot, border.x, border.y, { 153, 153, 153, 255 }, 12));
        for (const Button* button : { carousel->nextButton(), carousel->closeButton() }) {
            // Counts bright pixels over the whole button instead of probing one point, so the
            // check does not depend on where exactly a thin, smoothed stroke falls.
            int white = 0;
            const Rect r = button->convertRect(button->bounds(), nullptr);
            for (int y = static_cast<int>(r.minY()); y < r.maxY(); ++y)
                for (int x = static_cast<int>(r.minX()); x < r.maxX(); ++x)
                    white += pixelAt(shot, x, y).r > 150 && pixelAt(shot, x, y).b > 150;
            EXPECT_GT(white, 20);
        }
        // Tablets only: there the arrow has a fixed place in the tip's row, while a phone's arrow
        // needs a control on screen to point at. The extra 30 points each way move the probe from
        // the arrow's origin into its drawing.
        if (!c.phone) {
            // Tip03a's arrow at (908, 580), yellow, right of the panel.
            const Point arrow = host->wrapper->convertPoint({ 908 + 30, 580 + 30 }, nullptr);
            const Rgba a = pixelAt(shot, arrow.x, arrow.y);
            // Yellow is strong in red and weak in blue; the low blue tells it from the white and
            // grey used elsewhere.
            EXPECT_GT(a.r, 150);
            EXPECT_LT(a.b, 120);
        }
    }
}

} // namespace
} // namespace rodozidi::test
