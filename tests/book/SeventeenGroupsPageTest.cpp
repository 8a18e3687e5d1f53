/*
 * Drives the page of the 17 groups the way a reader would and checks what follows on its canvas
 * and labels. A tap on a button selects a group, which sets the canvas's group number and the name
 * and orbifold labels; a stroke then goes through the canvas's touch handlers. Most tests read
 * this state directly, while the last one renders the book and counts red pixels. Buttons are
 * found by tag, and tags and canvas group numbers are two different numberings.
 */
#include "BookTestKit.h"

#include "book/ExplanationView.h"
#include "book/MiniPaint.h"
#include "book/OrbCost.h"
#include "book/Page_The17Groups.h"
#include "platform/Button.h"
#include "platform/Event.h"
#include "platform/Label.h"
#include "platform/Touch.h"
#include "platform/ViewRenderer.h"

#include <filesystem>
#include <map>
#include <set>

namespace rodozidi::test {
namespace {

std::filesystem::path screenshotFolder()
{
    const auto dir = std::filesystem::path(RODOZIDI_TEST_BUNDLE).parent_path() / "screenshots" / "book";
    std::filesystem::create_directories(dir);
    return dir;
}

// A one-finger stroke through the canvas's touch handlers.
void stroke(MiniPaint& c, std::initializer_list<Point> points)
{
    // One Touch object serves for the whole stroke and is changed in place, so the canvas sees the
    // same finger in each call.
    auto t = std::make_shared<Touch>();
    Event e;
    e.setAllTouches({ t });
    bool first = true;
    for (Point p : points) {
        // The old location must be taken before the next line overwrites it. For the first point
        // both are the same, so the stroke starts without a movement.
        t->previousWindowLocation = first ? c.convertPoint(p, nullptr) : t->windowLocation;
        t->windowLocation = c.convertPoint(p, nullptr);
        if (first)
            c.touchesBegan({ t }, e);
        else
            c.touchesMoved({ t }, e);
        first = false;
    }
    // The finger lifts where it last was, so the end adds no further movement. Three points thus
    // give one began, two moved and one ended call.
    t->previousWindowLocation = t->windowLocation;
    c.touchesEnded({ t }, e);
}

// Share of sampled pixels that are red, in whole percent and rounded down: "greater than 8" needs
// at least 9 percent, and 0 means less than one. Blue is not looked at.
int redShare(const QImage& image, const QRect& rect)
{
    int red = 0, all = 0;
    for (int y = rect.top(); y <= rect.bottom(); y += 2)
        for (int x = rect.left(); x <= rect.right(); x += 2) {
            const QColor c = image.pixelColor(x, y);
            red += c.red() > 90 && c.green() < 60;
            ++all;
        }
    return all ? 100 * red / all : 0;
}

class SeventeenGroupsPageTest : public BookTest {
protected:
    // Makes the page for the device set at that moment, so useDevice must come before it.
    std::shared_ptr<Page_The17Groups> page(Rect frame = { 0, 0, 1024, 768 })
    {
        return Page::make<Page_The17Groups>(frame);
    }
    static Button& button(Page_The17Groups& p, int tag)
    {
        for (const auto& b : p.buttons)
            if (b->tag == tag)
                return *b;
        // An unknown tag throws and so fails the test, since the function returns a reference and
        // has no empty value to give back.
        throw std::runtime_error("no button");
    }
    // Sends the event straight to the button, so neither its place on the page nor anything lying
    // over it matters.
    static void tap(Button& b) { b.sendActionsForControlEvents(ControlEvent::TouchUpInside); }
    static int selected(const Page_The17Groups& p)
    {
        // Gives the tag of the one selected button, -1 for none and -2 for several. Comparing the
        // result with a tag therefore also proves that no other button is still selected.
        int which = -1;
        for (const auto& b : p.buttons)
            if (b->isSelected())
                which = which == -1 ? b->tag : -2;
        return which;
    }
};

TEST_F(SeventeenGroupsPageTest, ButtonsSelectTheCanvasGroupAndTheLabels)
{
    auto p = page();
    // One button for each of the 17 groups and one for erasing.
    ASSERT_EQ(p->buttons.size(), 18u);
    EXPECT_EQ(selected(*p), 0);
    EXPECT_EQ(p->nameLabel->text(), "Group: P1");
    EXPECT_EQ(p->orbifoldLabel->text(), "Orbifold: o");
    EXPECT_EQ(p->canvas->group, 0);
    struct Case {
        int tag, canvasGroup;
        const char* name;
    };
    // The buttons follow the main screen's order, the canvas its own numbering.
    const Case cases[] = {
        { 5, 8, "Cmm" }, { 6, 6, "Pmm" },   { 7, 5, "Pmg" },   { 8, 7, "Pgg" },
        { 10, 10, "P4m" }, { 14, 14, "P31m" }, { 16, 16, "P6m" }, { 2, 2, "Pm" },
    };
    // Tags 5, 7 and 8 go to canvas groups 8, 5 and 7, while tag 6 stays 6, so passing the tag on
    // unchanged would fail here. The last row, Pm with tag 2, stays selected for the erasing part
    // below.
    for (const Case& c : cases) {
        tap(button(*p, c.tag));
        EXPECT_EQ(p->canvas->group, c.canvasGroup) << c.name;
        EXPECT_EQ(selected(*p), c.tag) << c.name;
        EXPECT_EQ(p->nameLabel->text(), std::string("Group: ") + c.name);
        const std::string shown = p->orbifoldLabel->text();
        ASSERT_EQ(shown.rfind("Orbifold: ", 0), 0u) << shown;
        // "Orbifold: " is 10 characters long, so the symbol starts there. The table of groups is
        // indexed by the button's tag, not by the canvas number.
        EXPECT_EQ(shown.substr(10), Page_The17Groups::groups()[size_t(c.tag)].orbifold) << c.name;
    }
    // Erasing empties the canvas and keeps the selection and the labels.
    stroke(*p->canvas, { { 100, 100 }, { 150, 120 } });
    // The canvas keeps what the finger drew as a single stroke; its repeated copies are not stored
    // as strokes.
    EXPECT_EQ(p->canvas->strokes.size(), 1u);
    tap(button(*p, Page_The17Groups::kEraseTag));
    EXPECT_TRUE(p->canvas->strokes.empty());
    EXPECT_EQ(selected(*p), 2);
    EXPECT_EQ(p->nameLabel->text(), "Group: Pm");
}

// The symbols are read for what they say, not compared with a copy: only
// o, x, the star U+2731 and digits; one star per separate mirror boundary of
// the group (parallel mirrors of two kinds in Pm, one connected mirror net or
// one kind of mirror in the others with mirrors); the rotation orders and the
// cost of 2 as the orbifold count of the later page reads them.
TEST_F(SeventeenGroupsPageTest, OrbifoldSymbolsSayWhatTheGroupIs)
{
    const std::string star = "\u2731";
    const std::map<std::string, int> mirrorKinds {
        { "P1", 0 },  { "P2", 0 },  { "Pm", 2 },  { "Pg", 0 },   { "Cm", 1 },   { "Cmm", 1 },
        { "Pmm", 1 }, { "Pmg", 1 }, { "Pgg", 0 }, { "P4", 0 },   { "P4m", 1 },  { "P4g", 1 },
        { "P3", 0 },  { "P3m1", 1 }, { "P31m", 1 }, { "P6", 0 }, { "P6m", 1 },
    };
    auto p = page();
    std::set<std::string> seen;
    // Tags 0 to 16 are the groups; the erase button is left out because it has no symbol.
    for (int tag = 0; tag < 17; ++tag) {
        tap(button(*p, tag));
        const std::string name = p->nameLabel->text().substr(std::string("Group: ").size());
        const std::string shown = p->orbifoldLabel->text();
        ASSERT_EQ(shown.rfind("Orbifold: ", 0), 0u) << shown;
        const std::string symbol = shown.substr(10);
        SCOPED_TRACE(name + " " + symbol);
        ASSERT_TRUE(mirrorKinds.count(name));
        int stars = 0;
        std::string plain; // the symbol with the star as '*', for the cost below
        // The star takes several bytes in UTF-8, so the index moves on by its whole length, while
        // other characters move it by one. A star followed by 442 is read in four rounds and gives
        // "*442".
        for (size_t i = 0; i < symbol.size();) {
            if (symbol.compare(i, star.size(), star) == 0) {
                ++stars;
                plain += '*';
                i += star.size();
                continue;
            }
            const char c = symbol[i++];
            // A rotation order is at least 2, so 0 and 1 are refused as well. A stray byte of some
            // other character also ends up here and is reported by its value from 0 to 255.
            EXPECT_TRUE(c == 'o' || c == 'x' || (c >= '2' && c <= '9')) << "character " << int(uint8_t(c));
            plain += c;
        }
        EXPECT_EQ(stars, mirrorKinds.at(name));
        // The later page's list shows the same symbol, with its cross as U+00D7.
        const OrbGroup* listed = nullptr;
        // Searched by name, so the two tables need not list the groups in the same order.
        for (const OrbGroup& g : orbGroupTable())
            if (name == g.name)
                listed = &g;
        ASSERT_TRUE(listed);
        std::string crossed = listed->symbol;
        // The cross takes two bytes in UTF-8, hence the 2 in replace. Each round removes one
        // cross, so a symbol with two of them takes two rounds and the loop then ends.
        for (size_t at; (at = crossed.find("\u00d7")) != std::string::npos;)
            crossed.replace(at, 2, "x");
        EXPECT_EQ(symbol, crossed);
        const auto tags = orbTagsOf(listed->symbol);
        // The sum may be empty for a symbol that can't be read, so this is checked before it is
        // used.
        ASSERT_TRUE(orbSum(tags)) << plain;
        // The costs of a plane group add up to exactly 2. For 2222, each 2 costs a half, and four
        // halves make 2.
        EXPECT_TRUE(orbSum(tags)->isTwo) << plain;
        seen.insert(symbol);
    }
    // A symbol used for two groups would be stored once and leave fewer than 17.
    EXPECT_EQ(seen.size(), 17u);
}

TEST_F(SeventeenGroupsPageTest, PlacesOnTabletWideTabletAndPhone)
{
    auto tablet = page();
    EXPECT_EQ(button(*tablet, 9).frame().origin, (Point { 550, 602 }));
    // Tags 9 to 17 form one row, 50 points apart: 550 + 8 * 50 = 950. With buttons 40 wide, 10
    // points stay free between them.
    EXPECT_EQ(button(*tablet, 17).frame().origin, (Point { 950, 602 }));
    EXPECT_EQ(button(*tablet, 8).frame().size, (Size { 40, 40 }));
    useDevice({ .zoll11 = true });
    auto wide = page({ 0, 0, 1224, 768 });
    // The wide tablet moves the row 45 points to the right and leaves its height at 602. The name
    // label shares the same left edge.
    EXPECT_EQ(button(*wide, 9).frame().origin, (Point { 595, 602 }));
    EXPECT_EQ(wide->nameLabel->frame().origin, (Point { 595, 505 }));
    useDevice({ .phone = true });
    auto phone = page({ 0, 0, 320, 568 });
    // The phone's third row starts with tag 14, so the rows above hold seven buttons each; at 44
    // points apiece they take 308 of the 320 points.
    const int third[] = { 14, 15, 16, 17 };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(button(*phone, third[i]).frame().origin, (Point { 44.0 * i, 20 + 348.0 })) << third[i];
    EXPECT_EQ(phone->canvas->bounds().size, (Size { 320, 320 }));
    // The phone's canvas starts with its pattern scaled to 0.7. The value is a floating point
    // number, hence the small tolerance.
    EXPECT_NEAR(phone->canvas->globalTrafo.a, 0.7, 1e-12);
}

// What a reader sees: the strokes repeated over the whole square, in the
// chosen group, beside the text; on the phone on the demo side.
TEST_F(SeventeenGroupsPageTest, DrawnPatternFillsTheCanvasOnTabletAndPhone)
{
    for (const char* language : { "en", "de" }) {
        setBookPreferredLanguageForTesting(language);
        LocalizedStrings::setLanguage(language);
        auto book = ExplanationView::initWithFrame({ 0, 0, 1024, 768 });
        book->gotoViewFrom(0, 4);
        // The page turn must be over before curview is asked for and the picture is taken.
        advance(0.8);
        auto p = std::dynamic_pointer_cast<Page_The17Groups>(book->curview);
        ASSERT_TRUE(p);
        EXPECT_TRUE(p->documentLoaded);
        // The longest name in German: it must not run into the orbifold label.
        tap(button(*p, std::string(language) == "de" ? 13 : 10));
        // The finger stays within 80 by 80 points near one corner of the canvas, so red found far
        // from there can only come from the repeated copies.
        stroke(*p->canvas, { { 40, 60 }, { 80, 70 }, { 120, 110 }, { 110, 140 } });
        const QImage shot = renderToImage(*book);
        shot.save(QString::fromStdString((screenshotFolder() / (std::string("tablet-page4-") + language + ".png")).string()));
        EXPECT_GT(redShare(shot, { 560, 60, 430, 430 }), 8) << "the pattern covers the square";
        EXPECT_GT(redShare(shot, { 800, 300, 180, 180 }), 8) << "far from where the finger went";
        EXPECT_EQ(redShare(shot, { 30, 110, 470, 560 }), 0) << "the text column stays clear";
    }
    // Both settings go back to English here, because the phone part below is to run in English
    // too.
    LocalizedStrings::setLanguage("en");
    setBookPreferredLanguageForTesting("en-GB");

    useDevice({ .phone = true });
    auto book = ExplanationView::initWithFrameiPhone({ 0, 0, 320, 667 });
    book->gotoViewFrom(0, 4);
    advance(0.8);
    const QImage text = renderToImage(*book);
    text.save(QString::fromStdString((screenshotFolder() / "phone-page4-text.png").string()));
    // The canvas lies on the demo side, so the text is hidden and the change given time to finish
    // before the button is tapped and the stroke drawn.
    book->hideText();
    advance(0.7);
    auto p = std::dynamic_pointer_cast<Page_The17Groups>(book->curview);
    ASSERT_TRUE(p);
    tap(button(*p, 16));
    stroke(*p->canvas, { { 40, 60 }, { 80, 70 }, { 120, 110 } });
    const QImage demo = renderToImage(*book);
    demo.save(QString::fromStdString((screenshotFolder() / "phone-page4-demo.png").string()));
    EXPECT_GT(redShare(demo, { 5, 25, 310, 245 }), 8);
}

} // namespace
} // namespace rodozidi::test
