// The web view on pages written into a bundle folder of the test's own:
// the finish callback on the main queue, the drawn page, links that open
// with the mouse inside the bundle only, and scrolling by keys and drags.
#include "support/PlatformTestSupport.h"

#include "platform/Bundle.h"
#include "platform/core/RunLoop.h"
#include "platform/Paths.h"
#include "platform/ScrollView.h"
#include "platform/ViewRenderer.h"
#include "platform/WebView.h"
#include "platform/Window.h"

#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <fstream>

using namespace rodozidi;

namespace {

// Runs a WebView inside a Window on HTML files that the fixture writes to a temporary folder and
// installs as the bundle folder. A test loads a page by path, drains the main run loop where it
// needs the finish callback, and then checks the view's state, its rendered image or the file
// names this delegate has collected. Taps, keys and drags go through a touch script bound to the
// window, so a point found on a link is first converted from view to window coordinates. Setup and
// teardown must stay paired, because the bundle folder is set globally.
struct Navigation : WebViewNavigationDelegate {
    std::vector<std::string> finished;
    // The answer to each link question; a test sets it to false to refuse links that would
    // otherwise open.
    bool allow = true;
    void webViewDidFinishNavigation(WebView& view) override
    {
        // Keeps the file name alone, so expectations do not depend on the temporary folder. The
        // path is read when the callback runs, not when the load was asked for.
        finished.push_back(std::filesystem::path(view.currentPath()).filename().string());
    }
    bool webViewShouldFollowLink(WebView&, const std::string&) override { return allow; }
};

void write(const std::filesystem::path& path, const std::string& text)
{
    // The stream is a temporary, so the file is flushed and closed when this statement ends and
    // can be loaded right after.
    std::ofstream(path) << text;
}

std::string longText()
{
    // Sixty paragraphs make the page far taller than the 300 point view, which gives the scrolling
    // test room to move.
    std::string text;
    for (int i = 0; i < 60; ++i)
        text += "<p>Line " + std::to_string(i) + " of the page, long enough to wrap.</p>";
    return text;
}

class WebPages : public test::VirtualTimeTest {
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        // The process id keeps test processes that run side by side out of each other's folder.
        folder = std::filesystem::temp_directory_path() / ("rodozidi-web-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder / "pages");
        QImage red(8, 8, QImage::Format_ARGB32);
        red.fill(Qt::red);
        // The picture lies in the bundle's root while the page naming it as plain Red.png lies in
        // pages, so it is drawn only if the lookup goes beyond the page's own folder.
        red.save(QString::fromStdString((folder / "Red.png").string()));
        write(folder / "pages" / "Tip01.html",
              "<html><body style=\"background-color:#102040; color:#ffffff\"><h1>First tip</h1>"
              "<p><img src=\"Red.png\" width=\"40\" height=\"40\"></p>"
              "<p><a href=\"Tip02.html\">next tip</a></p>"
              "<p><a href=\"http://example.com/\">the web</a> <a href=\"../../outside.html\">outside</a></p>"
                  + longText() + "</body></html>");
        write(folder / "pages" / "Tip02.html", "<html><body><h2>Second tip</h2></body></html>");
        // This file really exists where ../../outside.html leads from pages, so a refused link
        // cannot be put down to a missing target.
        write(folder.parent_path() / "outside.html", "<html><body>outside</body></html>");
        Paths::setBundleFolder(folder.string());
        Bundle::reset();
        window = std::make_unique<Window>(Size { 1024, 768 });
        window->resize(1024, 768);
        script = std::make_unique<test::TouchScript>(*window);
        // The offset makes view and window coordinates differ: (10, 10) in the view is (110, 60)
        // in the window.
        web = std::make_shared<WebView>(Rect { 100, 50, 400, 300 });
        web->setNavigationDelegate(navigation);
        window->rootView()->addSubview(web);
    }
    void TearDown() override
    {
        // The script was built on the window, so it goes first.
        script.reset();
        window.reset();
        Paths::setBundleFolder("");
        Bundle::reset();
        std::filesystem::remove_all(folder);
        std::filesystem::remove(folder.parent_path() / "outside.html");
        VirtualTimeTest::TearDown();
    }
    // A point of the web view on the link to `href`.
    std::optional<Point> pointOnLink(const std::string& href)
    {
        // Scans the visible area row by row in steps of 2 and moves 3 inwards from the first hit,
        // away from the link's edge: a hit at (10, 200) gives (13, 203). A link outside the
        // visible area gives no point.
        for (double y = 0; y < 300; y += 2)
            for (double x = 0; x < 400; x += 2)
                if (web->linkAt({ x, y }) == href)
                    return Point { x + 3, y + 3 };
        return std::nullopt;
    }
    std::string page() const { return std::filesystem::path(web->currentPath()).filename().string(); }

    std::filesystem::path folder;
    std::unique_ptr<Window> window;
    std::unique_ptr<test::TouchScript> script;
    std::shared_ptr<WebView> web;
    std::shared_ptr<Navigation> navigation = std::make_shared<Navigation>();
};

} // namespace

TEST_F(WebPages, FinishingIsReportedOnTheMainQueueOncePerShownPage)
{
    ASSERT_TRUE(web->loadFileURL("file://" + (folder / "pages" / "Tip01.html").string()));
    EXPECT_TRUE(web->isLoading());
    EXPECT_TRUE(navigation->finished.empty()) << "not from inside the load";
    // Runs the posted callback; until then the view counts as loading and the delegate has heard
    // nothing.
    RunLoop::main().drainPosted();
    EXPECT_EQ(navigation->finished, std::vector<std::string> { "Tip01.html" });
    EXPECT_FALSE(web->isLoading());
    // A page replaced before it finished reports nothing.
    web->loadFileURL((folder / "pages" / "Tip01.html").string());
    // Replaces the first page before the queue is drained, so the list grows by one name and not
    // by two.
    web->loadFileURL((folder / "pages" / "Tip02.html").string());
    RunLoop::main().drainPosted();
    EXPECT_EQ(navigation->finished, (std::vector<std::string> { "Tip01.html", "Tip02.html" }));
    // A missing page leaves the view as it was and reports nothing.
    EXPECT_FALSE(web->loadFileURL((folder / "pages" / "Missing.html").string()));
    RunLoop::main().drainPosted();
    EXPECT_EQ(navigation->finished.size(), 2u);
    EXPECT_EQ(page(), "Tip02.html");
}

TEST_F(WebPages, ThePageIsDrawnWithItsColoursAndBundleImages)
{
    web->loadFileURL((folder / "pages" / "Tip01.html").string());
    // Rendered without draining the run loop: the page can be drawn as soon as the load returns.
    const QImage image = renderToImage(*web);
    ASSERT_EQ(image.size(), QSize(400, 300));
    EXPECT_TRUE(test::colorNear(image, 390, 5, { 0x10, 0x20, 0x40, 255 })) << "the body's colour";
    // The red picture, 40 by 40, on the left below the heading.
    int left = 400, right = -1, top = 300, bottom = -1;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x)
            if (const auto c = test::pixelAt(image, x, y); c.r > 245 && c.g < 10 && c.b < 10) {
                // Grows a box around the pure red pixels. With left 8 and right 47 the width is 47
                // - 8 + 1 = 40; with no red pixel the box stays inverted and the size checks fail.
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    EXPECT_EQ(right - left + 1, 40);
    EXPECT_EQ(bottom - top + 1, 40);
    EXPECT_LT(left, 20);
    // The white heading stands above the picture.
    int whiteRows = 0;
    for (int y = 0; y < top; ++y)
        for (int x = 0; x < 200; ++x)
            if (test::pixelAt(image, x, y).r > 200 && test::pixelAt(image, x, y).b > 200) {
                // Leaves the row at its first white pixel, so rows are counted and not pixels.
                ++whiteRows;
                break;
            }
    EXPECT_GT(whiteRows, 15);
    EXPECT_GT(web->documentSize().height, 1000);
}

TEST_F(WebPages, LinksOpenWithTheMouseInsideTheBundleOnly)
{
    web->loadFileURL((folder / "pages" / "Tip01.html").string());
    RunLoop::main().drainPosted();
    const auto onNext = pointOnLink("Tip02.html");
    ASSERT_TRUE(onNext);
    // The script takes window points; converting to a null view gives those.
    script->tap(web->convertPoint(*onNext, nullptr));
    RunLoop::main().drainPosted();
    EXPECT_EQ(page(), "Tip02.html");
    EXPECT_EQ(navigation->finished.back(), "Tip02.html");

    web->loadFileURL((folder / "pages" / "Tip01.html").string());
    EXPECT_FALSE(web->followLink("http://example.com/"));
    EXPECT_FALSE(web->followLink("../../outside.html"));
    EXPECT_FALSE(web->followLink("Nowhere.html"));
    EXPECT_EQ(page(), "Tip01.html");
    // The same link opened above by a tap, so the delegate's answer alone makes the difference
    // here.
    navigation->allow = false;
    EXPECT_FALSE(web->followLink("Tip02.html"));
    EXPECT_EQ(page(), "Tip01.html");
}

TEST_F(WebPages, KeysAndDragsScrollThePage)
{
    web->loadFileURL((folder / "pages" / "Tip01.html").string());
    ASSERT_TRUE(web->becomeFirstResponder());
    script->key(QKeyCombination(Qt::Key_Down));
    EXPECT_EQ(web->scrollView()->contentOffset().y, WebView::kLineStep);
    script->key(QKeyCombination(Qt::Key_PageDown));
    // A page step is the view's height less one line, so the sum is 300 whatever the line step is.
    EXPECT_EQ(web->scrollView()->contentOffset().y, WebView::kLineStep + 300 - WebView::kLineStep);
    script->key(QKeyCombination(Qt::Key_End));
    EXPECT_EQ(web->scrollView()->contentOffset().y, web->documentSize().height - 300);
    script->key(QKeyCombination(Qt::Key_Home));
    EXPECT_EQ(web->scrollView()->contentOffset().y, 0);
    // A drag that starts on a link scrolls and does not follow it.
    const auto onNext = pointOnLink("Tip02.html");
    ASSERT_TRUE(onNext);
    const Point from = web->convertPoint(*onNext, nullptr);
    script->mouseDown(from);
    // Five moves of 20 drag 100 points upwards, yet the offset ends at 80: 20 points of the travel
    // do not scroll.
    for (int i = 1; i <= 5; ++i) {
        advance(0.02);
        script->mouseMove(from + Point { 0, -20.0 * i });
    }
    advance(0.3);
    script->mouseUp(from + Point { 0, -100 });
    EXPECT_EQ(web->scrollView()->contentOffset().y, 80);
    EXPECT_EQ(page(), "Tip01.html");
    // Without scrolling (the tip pages), a drag leaves the page where it is.
    web->scrollView()->scrollEnabled = false;
    // Starts inside the view, which covers 100 to 500 across and 50 to 350 down in the window. The
    // offset must keep the 80 of the drag before.
    script->drag({ 300, 300 }, { 300, 100 });
    EXPECT_EQ(web->scrollView()->contentOffset().y, 80);
}
