// The symmetry finder page: where its demo, buttons and caption stand on
// each tablet and on the phone, the cross-fade to another tile (a quick
// second press leaves only its own demo), and the page in the book on
// pixels, written to screenshots/book/ in both languages.
#include "BookTestKit.h"

#include "book/ExplanationView.h"
#include "book/Page_SymInQila.h"
#include "book/gl/SymInQila2.h"
#include "platform/Button.h"
#include "platform/TextView.h"
#include "platform/ViewRenderer.h"

#include <filesystem>

namespace rodozidi::test {
namespace {

std::filesystem::path symPageShots()
{
    const auto dir = std::filesystem::path(RODOZIDI_TEST_BUNDLE).parent_path() / "screenshots" / "book";
    std::filesystem::create_directories(dir);
    return dir;
}

// Share of the sampled pixels whose strongest channel exceeds level. Taking the maximum lets a
// saturated colour count: (0, 0, 200) is lit at level 150 although its average is 67. Every second
// pixel in both directions is read, so the 450 by 80 button strip gives 225 * 40 = 9000 samples,
// and a share above 0.2 needs more than 1800 lit ones.
double symLitShare(const QImage& image, const QRect& rect, int level)
{
    int lit = 0, all = 0;
    for (int y = rect.top(); y <= rect.bottom(); y += 2)
        for (int x = rect.left(); x <= rect.right(); x += 2) {
            const QColor c = image.pixelColor(x, y);
            lit += std::max({ c.red(), c.green(), c.blue() }) > level;
            ++all;
        }
    // A rectangle without samples gives 0, which fails a greater-than check instead of dividing by
    // zero.
    return all ? double(lit) / all : 0;
}

// Counts the demos anywhere below container, depth first. A demo that is found is not searched
// further, and container itself is not counted.
int finders(const View& container)
{
    int n = 0;
    for (const auto& v : container.subviews()) {
        if (std::dynamic_pointer_cast<SymInQila2>(v))
            ++n;
        else
            n += finders(*v);
    }
    return n;
}

class SymInQilaPageTest : public BookTest {};

TEST_F(SymInQilaPageTest, TabletLayoutStandsFortyFivePointsRightOnTheLargerTablet)
{
    for (const bool zoll11 : { false, true }) {
        SCOPED_TRACE(zoll11);
        useDevice({ .zoll11 = zoll11 });
        // One offset moves picture and buttons alike: on the larger tablet the picture starts at
        // 595 rather than 550.
        const double o = zoll11 ? 45 : 0;
        auto page = Page::make<Page_SymInQila>({ 0, 0, 1024, 768 });
        EXPECT_EQ(page->headline->text(), "Finding Symmetries");
        EXPECT_TRUE(page->documentLoaded);
        ASSERT_TRUE(page->demo());
        EXPECT_EQ(page->img->frame(), Rect(550 + o, 50, 450, 450));
        EXPECT_EQ(page->demo()->picture(), "P4GKachel.png");
        ASSERT_EQ(page->buttons2.size(), 5u);
        // 80 points of button and 12 of gap make the step of 92.
        const double xs[] = { 550, 642, 734, 826, 918 };
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(page->buttons2[size_t(i)]->frame(), Rect(xs[i] + o, 520, 80, 80)) << i;
            EXPECT_EQ(page->buttons2[size_t(i)]->tag, i);
            EXPECT_EQ(page->buttons2[size_t(i)]->isSelected(), i == 0);
        }

        // Another tile cross-fades in; the old demo goes when the fade ends.
        page->buttons2[2]->sendActionsForControlEvents(ControlEvent::TouchUpInside);
        // No time has passed since the press, so the old and the new demo are both in the tree.
        EXPECT_EQ(finders(*page), 2);
        advance(0.35);
        EXPECT_EQ(finders(*page), 1);
        EXPECT_EQ(page->demo()->picture(), "P4GKachel3.png");
        EXPECT_EQ(page->img->frame(), Rect(550 + o, 50, 450, 450));
        EXPECT_TRUE(page->buttons2[2]->isSelected());
        EXPECT_FALSE(page->buttons2[0]->isSelected());

        // Two presses within the fade: only the second press's demo remains.
        page->buttons2[3]->sendActionsForControlEvents(ControlEvent::TouchUpInside);
        // A tenth of a second is well inside the 0.35 s that the first fade was given above, so
        // the second press meets a running fade; 0.5 s then outlasts the second one.
        advance(0.1);
        page->buttons2[4]->sendActionsForControlEvents(ControlEvent::TouchUpInside);
        advance(0.5);
        EXPECT_EQ(finders(*page), 1);
        EXPECT_EQ(page->demo()->picture(), "P4GKachel7.png");
        // The surviving picture must be fully opaque, not left partway by the interrupted fade.
        EXPECT_EQ(page->img->alpha(), 1);
    }
}

TEST_F(SymInQilaPageTest, PhoneShowsTheFinderClippedAboveItsButtons)
{
    useDevice({ .phone = true });
    auto page = Page::make<Page_SymInQila>({ 0, 0, 320, 568 });
    ASSERT_TRUE(page->action);
    EXPECT_EQ(page->img->frame(), Rect(0, 0, 320, 320));
    EXPECT_TRUE(page->img->clipsToBounds());
    ASSERT_TRUE(page->demo());
    // The demo is 450 points square here too, so the 320 point container cuts off 130 points to
    // the right and below; hence the clipping check.
    EXPECT_EQ(page->demo()->frame(), Rect(0, 0, 450, 450));
    ASSERT_EQ(page->buttons2.size(), 5u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(page->buttons2[size_t(i)]->frame(), Rect(64.0 * i, 20 + 325, 60, 60)) << i;
    page->buttons2[1]->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    advance(0.35);
    EXPECT_EQ(finders(*page), 1);
    EXPECT_EQ(page->demo()->picture(), "P4GKachel2.png");
    EXPECT_EQ(page->img->frame(), Rect(0, 0, 320, 320));
}

TEST_F(SymInQilaPageTest, PageInTheBookOnPixels)
{
    for (const char* language : { "en", "de" }) {
        setBookPreferredLanguageForTesting(language);
        LocalizedStrings::setLanguage(language);
        auto book = ExplanationView::initWithFrame({ 0, 0, 1024, 768 });
        book->gotoViewFrom(0, 3);
        advance(0.8);
        const QImage shot = renderToImage(*book);
        shot.save(QString::fromStdString((symPageShots() / (std::string("tablet-page3-") + language + ".png")).string()));
        EXPECT_GT(symLitShare(shot, { 30, 110, 470, 500 }, 150), 0.01) << "the text column";
        EXPECT_GT(symLitShare(shot, { 560, 60, 430, 430 }, 60), 0.2) << "the wallpaper";
        EXPECT_GT(symLitShare(shot, { 550, 520, 450, 80 }, 60), 0.2) << "the tile buttons";
        EXPECT_GT(symLitShare(shot, { 545, 615, 460, 40 }, 150), 0.005) << "the caption";
    }
    // The loop ends in German, and these settings are not tied to the book object, so they are put
    // back before the phone part. EXPECT failures above do not return, so this point is reached
    // even when a share is too low.
    LocalizedStrings::setLanguage("en");
    setBookPreferredLanguageForTesting("en-GB");

    useDevice({ .phone = true });
    auto phone = ExplanationView::initWithFrameiPhone({ 0, 0, 320, 568 });
    phone->gotoViewFrom(0, 3);
    advance(0.8);
    const QImage text = renderToImage(*phone);
    text.save(QString::fromStdString((symPageShots() / "phone-page3-text.png").string()));
    EXPECT_GT(symLitShare(text, { 10, 60, 300, 400 }, 150), 0.01);
    // The phone shows text and demo one at a time, so each gets its own picture; 0.7 s pass before
    // the second.
    phone->hideText();
    advance(0.7);
    const QImage demo = renderToImage(*phone);
    demo.save(QString::fromStdString((symPageShots() / "phone-page3-demo.png").string()));
    EXPECT_GT(symLitShare(demo, { 10, 70, 300, 280 }, 60), 0.2) << "the wallpaper";
    EXPECT_GT(symLitShare(demo, { 0, 350, 320, 55 }, 60), 0.2) << "the tile buttons";
    EXPECT_GT(symLitShare(demo, { 0, 425, 320, 40 }, 150), 0.003) << "the caption";
}

} // namespace
} // namespace rodozidi::test
