/*
 * Checks the book's page tables, the names of its HTML documents and the pages made from both. The
 * first two tests call the static functions directly; the others use the BookTest fixture, make
 * pages with PageTable::makePage and read their subviews, frames and document paths. Device and
 * language are settings outside the page, so a test sets them before it makes the page that should
 * follow them. A page name leads to an id, and the id to the headline key and the document name,
 * so the table tests underpin the page tests.
 */
#include "BookTestKit.h"

#include "book/ContentsPage.h"
#include "book/ShiftIntro.h"
#include "platform/Font.h"
#include "platform/TextView.h"
#include "platform/WebView.h"

#include <QFile>

#include <algorithm>
#include <set>

namespace rodozidi::test {
namespace {

TEST(PageTableLists, TabletAndPhoneTables)
{
    // The loops below run to the fixed numbers 17 and 14, so a wrong count ends the test here and
    // does not show up later as a puzzling list of names.
    ASSERT_EQ(PageTable::count(false), 17);
    ASSERT_EQ(PageTable::count(true), 14);
    EXPECT_EQ(PageTable::page(0, false), "Page_0_Contenet");
    // Page_ContentPro is 11 on the tablet and 8 on the phone, Page_Platonic 16 and 13. The shift
    // of three shows that the pages the phone leaves out all come before Page_ContentPro, so an
    // index means a page only together with its device.
    EXPECT_EQ(PageTable::page(11, false), "Page_ContentPro");
    EXPECT_EQ(PageTable::page(16, false), "Page_Platonic");
    EXPECT_EQ(PageTable::page(8, true), "Page_ContentPro");
    EXPECT_EQ(PageTable::page(13, true), "Page_Platonic");
    // One past the end and a negative index both give an empty name, for the tablet and the phone
    // table in turn.
    EXPECT_EQ(PageTable::page(17, false), "");
    EXPECT_EQ(PageTable::page(-1, true), "");
    // The phone list is the tablet list, in order, without three pages.
    std::vector<std::string> tabletWithoutThree;
    for (int i = 0; i < 17; ++i) {
        const std::string name = PageTable::page(i, false);
        if (name != "Page_SqueezeShear" && name != "Page_GS" && name != "Page_Deform")
            tabletWithoutThree.push_back(name);
    }
    std::vector<std::string> phone;
    for (int i = 0; i < 14; ++i)
        phone.push_back(PageTable::page(i, true));
    // Comparing whole vectors checks length and order as well as content: 17 names less three must
    // be the 14 of the phone.
    EXPECT_EQ(phone, tabletWithoutThree);
    std::set<std::string> ids;
    for (int i = 0; i < 17; ++i)
        ids.insert(PageTable::pageId(PageTable::page(i, false)));
    EXPECT_EQ(ids.size(), 17u) << "each page has its own id";
    // An empty id would still count as one of the 17 distinct ones, so the size alone could not
    // rule it out.
    EXPECT_FALSE(ids.contains(""));
}

TEST(PageDocuments, NamesByDeviceAndLanguage)
{
    struct Case {
        const char* document;
        bool phone;
        const char* language;
        const char* expected;
    };
    // The language counts by its first two letters, so "de-DE" and "de" both put "de." in front.
    // English, French, an empty string and the single letter "d" add nothing. The phone puts "P"
    // before the document name but after the language, as in "de.PQilaDoc_5", and does so even
    // when the name has a P of its own: "QilaDoc_P0" becomes "PQilaDoc_P0".
    const Case cases[] = {
        { "QilaDoc_5", false, "de-DE", "de.QilaDoc_5" }, { "QilaDoc_5", true, "de-DE", "de.PQilaDoc_5" },
        { "QilaDoc_5", false, "de", "de.QilaDoc_5" },    { "QilaDoc_5", true, "en-US", "PQilaDoc_5" },
        { "QilaDoc_5", false, "en", "QilaDoc_5" },       { "QilaDoc_P0", true, "fr-FR", "PQilaDoc_P0" },
        { "QilaDoc_3", false, "", "QilaDoc_3" },         { "QilaDoc_3", false, "d", "QilaDoc_3" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Page::documentName(c.document, c.phone, c.language), c.expected) << c.language;
}

class BookPagesTest : public BookTest {};

// Every page of both tables is made by its name on both devices, complete
// with its headline; the built ones load their text, the others say they come later.
TEST_F(BookPagesTest, EveryNameOfBothTablesMakesAPage)
{
    for (const bool phone : { false, true }) {
        // The device is switched before the names are read and the pages made, so that table,
        // frame and device agree in each round.
        useDevice({ .phone = phone });
        const Rect frame = phone ? Rect { 0, 0, 320, 568 } : Rect { 0, 0, 1024, 768 };
        for (int i = 0; i < PageTable::count(phone); ++i) {
            const std::string name = PageTable::page(i, phone);
            auto page = PageTable::makePage(name, frame);
            ASSERT_TRUE(page) << name;
            ASSERT_TRUE(page->headline) << name;
            const std::string key = "Math_" + PageTable::pageId(name) + "_Head";
            // A headline equal to its key counts as a missing text: the lookup found nothing to
            // put in its place.
            EXPECT_NE(page->headline->text(), key) << name << ": the headline key has a text";
            ASSERT_TRUE(page->textw) << name;
            // A page that says its document is loaded must also have a path. A page without a
            // document may have an empty path, but then it must not claim to be loaded.
            EXPECT_FALSE(page->textw->currentPath().empty() && page->documentLoaded) << name;
            if (PageTable::isBuilt(name)) {
                EXPECT_TRUE(page->documentLoaded) << name << (phone ? " (phone)" : " (tablet)");
            }
            EXPECT_GT(page->textw->documentSize().height, 30) << name << ": never a blank text";
        }
    }
}

// The built pages' documents exist for tablet and phone in both languages,
// their headlines fit on the screen, and every key they use has a German
// text of its own.
TEST_F(BookPagesTest, BuiltPagesHaveTheirTextsInBothLanguagesAndFit)
{
    // Reads the string files from the source tree and not through the current language, so both
    // tables are at hand at once and the test need not switch languages.
    const auto strings = [](const char* language) {
        QFile f(QString(RODOZIDI_TEST_SOURCE_DIR) + "/resources/strings/" + language + ".strings");
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return *LocalizedStrings::parse(f.readAll().toStdString());
    };
    const auto en = strings("en");
    const auto de = strings("de");
    // Walking the tablet table is enough, because the phone table holds no page that is not in it.
    for (int i = 0; i < 17; ++i) {
        const std::string name = PageTable::page(i, false);
        const std::string id = PageTable::pageId(name);
        for (const char* table : { "en", "de" }) {
            const auto& s = std::string(table) == "en" ? en : de;
            // A missing key stops the test here, before at() would throw for it.
            ASSERT_TRUE(s.contains("Math_" + id + "_Head")) << table << " " << name;
            const std::string head = s.at("Math_" + id + "_Head");
            // Tablet headlines at the contents pages' 45 points stay left of
            // the page edge; phone headlines at 24 points fit the phone.
            EXPECT_LT(Font::named("Helvetica", 45).sizeOfText(head).width, 1000 - 20) << head;
            // Both widths are checked for every page, even those the phone leaves out: below 980
            // points at size 45 and below 310 at size 24.
            EXPECT_LT(Font::named("Helvetica", 24).sizeOfText(head).width, 320 - 10) << head;
        }
        // Pages not yet built need a headline in both languages, checked above, but no documents.
        if (!PageTable::isBuilt(name))
            continue;
        // Pages of the tablet alone have no phone documents.
        const bool onPhone = std::find(PageTable::kPhone.begin(), PageTable::kPhone.end(), name) != PageTable::kPhone.end();
        for (const bool phone : { false, true })
            for (const char* language : { "en", "de" }) {
                if (phone && !onPhone)
                    continue;
                // A built page on both devices needs four files. For id "0" these are QilaDoc_0,
                // de.QilaDoc_0, PQilaDoc_0 and de.PQilaDoc_0.
                const std::string doc = Page::documentName("QilaDoc_" + id, phone, language);
                EXPECT_FALSE(Bundle::pathForResource(doc, "html").empty()) << doc;
            }
    }
    for (const char* key : { "Math_0_T1", "Math_P0_T1", "Book_Later" }) {
        ASSERT_TRUE(en.contains(key) && de.contains(key)) << key;
        // Equal texts would mean that the English one was copied into the German table and never
        // translated.
        EXPECT_NE(en.at(key), de.at(key)) << key;
    }
}

TEST_F(BookPagesTest, GermanReaderGetsGermanPages)
{
    // An Austrian reader gets the plain "de." documents. Only the end of the path is searched for,
    // since the folder before it depends on where the bundle lies.
    setBookPreferredLanguageForTesting("de-AT");
    auto page = PageTable::makePage("Page_0_Contenet", { 0, 0, 1024, 768 });
    EXPECT_NE(page->textw->currentPath().find("de.QilaDoc_0.html"), std::string::npos);
    useDevice({ .phone = true });
    page = PageTable::makePage("Page_ContentPro", { 0, 0, 320, 568 });
    EXPECT_NE(page->textw->currentPath().find("de.PQilaDoc_P0.html"), std::string::npos);
}

TEST_F(BookPagesTest, ContentsPagesSkeletonOnBothDevices)
{
    // The cast gives null if the table makes another kind of page, and the assertion then ends the
    // test before demo is used.
    auto page = std::dynamic_pointer_cast<ContentsPage>(PageTable::makePage("Page_0_Contenet", { 0, 0, 1024, 768 }));
    ASSERT_TRUE(page && page->demo);
    EXPECT_DOUBLE_EQ(page->headlinesize, 45);
    EXPECT_EQ(page->demo->frame(), (Rect { 550, 0, 544, 768 }));
    EXPECT_EQ(page->subviews().front(), page->demo) << "the demo lies behind the text";
    // The text column ends at 20 + 500 = 520, which leaves 30 points before the demo at 550.
    EXPECT_EQ(page->textw->frame(), (Rect { 20, 80, 500, 620 }));

    useDevice({ .zoll11 = true });
    page = std::dynamic_pointer_cast<ContentsPage>(PageTable::makePage("Page_ContentPro", { 0, 0, 1224, 768 }));
    // On the wide tablet the demo moves right by 45 points, from 550 to 595, but the text by only
    // 30, from 20 to 50.
    EXPECT_DOUBLE_EQ(page->demo->frame().minX(), 595);
    EXPECT_DOUBLE_EQ(page->textw->frame().minX(), 50);
    EXPECT_DOUBLE_EQ(page->headline->frame().minX(), 37);

    useDevice({ .phone = true });
    page = std::dynamic_pointer_cast<ContentsPage>(PageTable::makePage("Page_ContentPro", { 0, 0, 320, 568 }));
    EXPECT_DOUBLE_EQ(page->headlinesize, 24) << "the phone headline is 24 whatever the page asks";
    // On the phone the demo is a child of the action view and shares its visibility. That view
    // starts hidden, so the reader sees the text first.
    EXPECT_EQ(page->demo->superview(), page->action.get());
    EXPECT_TRUE(page->action->isHidden());
    EXPECT_EQ(page->spread, 20);
}

TEST_F(BookPagesTest, BorderedButtonImagesAndText)
{
    CountingPage page({ 0, 0, 1024, 768 }, "bordered");
    page.butsize = 40;
    const Image src = Image::fromColor(Color { 1, 0, 0, 1 }).scaledTo({ 80, 80 });
    const QImage normal = page.imageWithBorderFromImage(src).displayed();
    const QImage selected = page.imageWithBorderFromImageB(src).displayed();
    ASSERT_EQ(normal.size(), QSize(80, 80));
    // The border is 4 wide in the image, half of it inside: 2 pixels of grey or white.
    EXPECT_TRUE(colorNear(normal, 0.5, 40, { 102, 102, 102, 255 }, 12));
    EXPECT_TRUE(colorNear(normal, 1.5, 40, { 102, 102, 102, 255 }, 12));
    EXPECT_TRUE(colorNear(selected, 1.5, 40, { 255, 255, 255, 255 }, 12));
    // The normal image is faded through its alpha, 0.6 * 255 = 153, with the red left at full
    // strength; the selected one stays opaque.
    EXPECT_TRUE(colorNear(normal, 40, 40, { 255, 0, 0, 153 }, 12)) << "the picture at 0.6";
    EXPECT_TRUE(colorNear(selected, 40, 40, { 255, 0, 0, 255 }, 12));

    page.addText("x", { 600, 100 });
    // The text view starts at the given point and reaches down to the page's lower edge: 768 - 100
    // = 668.
    EXPECT_EQ(page.subviews().back()->frame(), (Rect { 600, 100, 410, 668 }));
}

} // namespace
} // namespace rodozidi::test
