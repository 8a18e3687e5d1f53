/*
 * Renders the whole book without a window, saves each picture for people to look at and measures
 * how much of the text and demo areas is bright. Each round sets the language, makes a new book,
 * turns to a page and advances the time by 0.8 so that the turn is over before the picture is
 * taken. The phone shows one side at a time, so it needs a second picture after hideText.
 */
#include "BookTestKit.h"

#include "book/ExplanationView.h"
#include "platform/ViewRenderer.h"

#include <filesystem>

namespace rodozidi::test {
namespace {

std::filesystem::path shotPath(const std::string& name)
{
    const auto dir = std::filesystem::path(RODOZIDI_TEST_BUNDLE).parent_path() / "screenshots" / "book";
    std::filesystem::create_directories(dir);
    return dir / name;
}

// Share of sampled pixels in the rectangle brighter than `level`.
double lit(const QImage& image, const QRect& rect, int level)
{
    // Takes every third pixel both ways and judges it by its strongest channel, so a pure red or
    // blue counts as bright too. Pixels exactly at the level do not count.
    int n = 0, all = 0;
    for (int y = rect.top(); y <= rect.bottom(); y += 3)
        for (int x = rect.left(); x <= rect.right(); x += 3) {
            const QColor c = image.pixelColor(x, y);
            n += std::max({ c.red(), c.green(), c.blue() }) > level;
            ++all;
        }
    // An empty rectangle has no samples and gives 0, which fails the checks below instead of
    // dividing by zero.
    return all ? double(n) / all : 0;
}

class PlanePagesScreenshotTest : public BookTest {};

// Each plane page in the book, as a reader sees it: its text column and its
// demo area with pictures, in both languages on the tablet.
TEST_F(PlanePagesScreenshotTest, TabletPages)
{
    struct Case {
        int index;
        const char* name;
        QRect demo;
    };
    const Case cases[] = {
        { 1, "collection", { 600, 50, 380, 380 } },
        { 2, "elementary", { 560, 70, 450, 100 } },
        { 5, "tiles", { 550, 30, 450, 450 } },
    };
    for (const char* language : { "en", "de" }) {
        // Two separate settings: this one chooses the page documents, the next one the strings
        // such as headlines.
        setBookPreferredLanguageForTesting(language);
        LocalizedStrings::setLanguage(language);
        for (const Case& c : cases) {
            auto book = ExplanationView::initWithFrame({ 0, 0, 1024, 768 });
            book->gotoViewFrom(0, c.index);
            advance(0.8);
            const QImage shot = renderToImage(*book);
            shot.save(QString::fromStdString(shotPath(std::string("tablet-") + c.name + "-" + language + ".png").string()));
            // Letters cover little of their column, so one percent is enough: of 157 * 134 = 21038
            // samples, 211 must be bright. The demo is held to a lower brightness but a far larger
            // share.
            EXPECT_GT(lit(shot, { 30, 110, 470, 400 }, 150), 0.01) << c.name << ": the text column has text";
            EXPECT_GT(lit(shot, c.demo, 60), 0.15) << c.name << ": the demo shows its pictures";
        }
    }
    // The loop ends in German and the setting is static, so it is put back for whatever runs next.
    LocalizedStrings::setLanguage("en");
}

TEST_F(PlanePagesScreenshotTest, PhonePagesBothSides)
{
    useDevice({ .phone = true });
    for (const std::string language : { "en", "de" }) {
        setBookPreferredLanguageForTesting(language);
        LocalizedStrings::setLanguage(language);
        for (const auto& [index, name] : { std::pair { 1, "collection" }, std::pair { 2, "elementary" }, std::pair { 5, "tiles" } }) {
            auto book = ExplanationView::initWithFrameiPhone({ 0, 0, 320, 568 });
            book->gotoViewFrom(0, index);
            advance(0.8);
            const std::string stem = std::string("phone-") + name + "-" + language;
            const QImage text = renderToImage(*book);
            text.save(QString::fromStdString(shotPath(stem + "-text.png").string()));
            EXPECT_GT(lit(text, { 10, 50, 300, 350 }, 150), 0.01) << stem;
            book->hideText();
            // The demo side needs time of its own to appear; without this step the picture could
            // catch the change halfway.
            advance(0.8);
            const QImage demo = renderToImage(*book);
            demo.save(QString::fromStdString(shotPath(stem + "-demo.png").string()));
            EXPECT_GT(lit(demo, { 10, 60, 300, 300 }, 60), 0.15) << stem << ": the demo side shows its pictures";
        }
    }
    LocalizedStrings::setLanguage("en");
}

} // namespace
} // namespace rodozidi::test
