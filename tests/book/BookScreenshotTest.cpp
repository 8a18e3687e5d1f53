/*
 * Renders the book off screen at fixed tablet and phone sizes and judges the pictures by how many
 * pixels in given rectangles are bright or warm-coloured, not by comparing them with stored
 * images. Each test builds a book, moves the virtual clock on, renders, saves the PNG and then
 * checks it, so a failed check still leaves its picture to look at. The limits are loose bounds
 * that tell text, wallpaper and empty page apart.
 */
#include "BookTestKit.h"

#include "book/ExplanationView.h"
#include "platform/ViewRenderer.h"

#include <filesystem>

namespace rodozidi::test {
namespace {

std::filesystem::path screenshotFolder()
{
    const auto dir = std::filesystem::path(RODOZIDI_TEST_BUNDLE).parent_path() / "screenshots" / "book";
    std::filesystem::create_directories(dir);
    return dir;
}

// Fraction of pixels in the rectangle whose brightest component exceeds `level`.
double litShare(const QImage& image, const QRect& rect, int level)
{
    int lit = 0;
    int all = 0;
    // Every second row and column is enough for a share: a 470 by 560 rectangle gives 235 * 280 =
    // 65800 samples.
    for (int y = rect.top(); y <= rect.bottom(); y += 2)
        for (int x = rect.left(); x <= rect.right(); x += 2) {
            const QColor c = image.pixelColor(x, y);
            lit += std::max({ c.red(), c.green(), c.blue() }) > level;
            ++all;
        }
    // A rectangle without pixels counts as unlit instead of dividing by zero.
    return all ? double(lit) / all : 0;
}

// Pixels of the headline's warm colour in the rectangle.
int headlinePixels(const QImage& image, const QRect& rect)
{
    // Counts every pixel, since callers compare the result with an absolute number, not a share.
    int n = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Grey and white fail because their channels are equal: (200, 200, 200) has no red
            // surplus over blue, while (200, 180, 100) passes all three conditions.
            n += c.red() > 150 && c.red() > c.blue() + 40 && c.green() > c.blue() + 20;
        }
    return n;
}

class BookScreenshotTest : public BookTest {};

TEST_F(BookScreenshotTest, FirstPageOnTheTablet)
{
    for (const char* language : { "en", "de" }) {
        setBookPreferredLanguageForTesting(language);
        LocalizedStrings::setLanguage(language);
        auto book = ExplanationView::initWithFrame({ 0, 0, 1024, 768 });
        advance(0.1);
        const QImage shot = renderToImage(*book);
        shot.save(QString::fromStdString((screenshotFolder() / (std::string("tablet-page0-") + language + ".png")).string()));
        // The rectangles below are in page points, so they only hit their targets if one point is
        // one pixel.
        ASSERT_EQ(shot.size(), QSize(1024, 768));
        EXPECT_GT(headlinePixels(shot, { 10, 25, 500, 50 }), 200) << "the headline in its warm colour";
        // Bounded on both sides: a column without text falls below the lower limit, a light
        // background exceeds the upper one.
        const double text = litShare(shot, { 30, 110, 470, 560 }, 150);
        EXPECT_GT(text, 0.01) << "light text in the column";
        EXPECT_LT(text, 0.4) << "on a dark page";
        EXPECT_GT(litShare(shot, { 640, 100, 360, 560 }, 60), 0.3) << "the wallpaper shows beside the text";
        EXPECT_GT(litShare(shot, { 10, 718, 240, 50 }, 120), 0.01) << "the navigation buttons";
    }
    // TearDown resets the preferred language but not this one.
    LocalizedStrings::setLanguage("en");
}

TEST_F(BookScreenshotTest, FirstPageOnThePhoneBothSides)
{
    useDevice({ .phone = true });
    auto book = ExplanationView::initWithFrameiPhone({ 0, 0, 320, 568 });
    advance(0.1);
    const QImage text = renderToImage(*book);
    text.save(QString::fromStdString((screenshotFolder() / "phone-page0-text.png").string()));
    ASSERT_EQ(text.size(), QSize(320, 568));
    EXPECT_GT(headlinePixels(text, { 0, 5, 320, 30 }), 100);
    EXPECT_GT(litShare(text, { 10, 50, 300, 400 }, 150), 0.01);
    // The same rectangle and level are measured again after the flip, where the share must exceed
    // 0.9, so a side that did not change fails.
    EXPECT_LT(litShare(text, { 20, 60, 280, 300 }, 40), 0.3) << "light text on black";
    book->hideText();
    advance(0.7);
    const QImage demo = renderToImage(*book);
    demo.save(QString::fromStdString((screenshotFolder() / "phone-page0-demo.png").string()));
    EXPECT_GT(litShare(demo, { 20, 60, 280, 300 }, 40), 0.9) << "the wallpaper fills the demo side";
    EXPECT_GT(litShare(demo, { 0, 470, 320, 40 }, 150), 0.01) << "with its caption";
}

TEST_F(BookScreenshotTest, PageThatComesLaterIsNotBlank)
{
    auto book = ExplanationView::initWithFrame({ 0, 0, 1024, 768 });
    book->gotoViewFrom(0, 4);
    advance(0.8);
    const QImage shot = renderToImage(*book);
    shot.save(QString::fromStdString((screenshotFolder() / "tablet-page4-later.png").string()));
    EXPECT_GT(headlinePixels(shot, { 10, 25, 500, 50 }), 200);
    // The band holds 235 * 40 = 9400 samples, so more than 47 must be bright.
    EXPECT_GT(litShare(shot, { 30, 90, 470, 80 }, 150), 0.005) << "the line that says the page comes later";
}

} // namespace
} // namespace rodozidi::test
