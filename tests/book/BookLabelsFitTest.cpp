// Every text the book sets in a label fits its label whole, measured with
// the font we ship, on every page of the tablet and the phone book, in
// English and German; the headlines stay in their text column; and the
// found-groups list of the orbifold count shows its longest symbol whole.
#include "BookTestKit.h"

#include "book/OrbContr.h"
#include "book/OrbCost.h"
#include "book/OrbPresenter.h"
#include "book/Page_Count.h"
#include "book/Page_The17Groups.h"
#include "platform/Label.h"
#include "platform/TextView.h"
#include "platform/ViewRenderer.h"
#include "platform/WebView.h"

#include <QImage>

#include <filesystem>

namespace rodozidi::test {
namespace {

// Every label under `root`, hidden or not: a demo side or a list entry
// shows later.
void collectLabels(View& root, std::vector<Label*>& out)
{
    if (auto* label = dynamic_cast<Label*>(&root))
        out.push_back(label);
    for (const auto& sub : root.subviews())
        collectLabels(*sub, out);
}

// The labels whose text does not fit, described.
std::vector<std::string> unfit(View& root)
{
    std::vector<Label*> labels;
    collectLabels(root, labels);
    std::vector<std::string> faults;
    for (Label* label : labels) {
        if (label->text().empty())
            continue;
        const Size box = label->bounds().size;
        const int lines = label->numberOfLines();
        const Size text = measureText(label->text(), label->font(), box.width, lines);
        const bool fits = lines == 1 ? text.width <= box.width + 0.5 : text.height <= box.height + 0.5;
        if (!fits)
            faults.push_back("\"" + label->text() + "\" in " + label->font().name() + " "
                             + std::to_string(label->font().pointSize()) + " needs " + std::to_string(text.width) + " by "
                             + std::to_string(text.height) + ", has " + std::to_string(box.width) + " by "
                             + std::to_string(box.height));
        // Nor does a label drawn later in the same view cover the text with
        // its background, or meet it without a gap.
        const View* parent = label->superview();
        if (!parent || lines != 1)
            continue;
        const Rect f = label->frame();
        const Rect drawn { f.minX(), f.minY(), std::min(text.width + 4, f.width()), f.height() };
        bool later = false;
        for (const auto& sibling : parent->subviews()) {
            if (sibling.get() == label) {
                later = true;
                continue;
            }
            const auto bg = sibling->backgroundColor();
            // A view over the whole label is a cover, not a neighbour.
            const Rect o = sibling->frame();
            const bool covers = o.minX() <= f.minX() && o.maxX() >= f.maxX() && o.minY() <= f.minY() && o.maxY() >= f.maxY();
            if (later && bg && bg->a > 0 && !sibling->isHidden() && o.intersects(drawn) && !covers)
                faults.push_back("\"" + label->text() + "\" is covered by a view drawn over it");
        }
    }
    return faults;
}

class BookLabelsFitTest : public BookTest {
protected:
    void useLanguage(const char* language)
    {
        LocalizedStrings::setLanguage(language);
        setBookPreferredLanguageForTesting(std::string(language) == "de" ? "de-DE" : "en-GB");
    }
};

TEST_F(BookLabelsFitTest, EveryLabelOfEveryPageFitsItsText)
{
    const auto dir = std::filesystem::path(RODOZIDI_TEST_BUNDLE).parent_path() / "screenshots" / "book";
    std::filesystem::create_directories(dir);
    for (const bool phone : { false, true })
        for (const char* language : { "en", "de" }) {
            useDevice({ .phone = phone });
            useLanguage(language);
            const Rect frame = phone ? Rect { 0, 0, 320, 568 } : Rect { 0, 0, 1024, 768 };
            for (int i = 0; i < PageTable::count(phone); ++i) {
                const std::string name = PageTable::page(i, phone);
                SCOPED_TRACE(name + (phone ? " phone " : " tablet ") + language);
                auto page = PageTable::makePage(name, frame);
                ASSERT_TRUE(page);
                for (const std::string& fault : unfit(*page))
                    ADD_FAILURE() << fault;
                // Labels whose text changes: every group's name and symbol.
                if (auto groups = std::dynamic_pointer_cast<Page_The17Groups>(page))
                    for (int tag = 0; tag < 17; ++tag) {
                        groups->setInfoText(tag);
                        for (const std::string& fault : unfit(*page))
                            ADD_FAILURE() << fault;
                    }
                if (auto count = std::dynamic_pointer_cast<Page_Count>(page); count && count->orc)
                    for (const OrbGroup& g : orbGroupTable()) {
                        count->orc->presenter->registerGroup(g.name, g.symbol, g.picture);
                        for (const std::string& fault : unfit(*page))
                            ADD_FAILURE() << g.name << ": " << fault;
                    }
                if (std::dynamic_pointer_cast<Page_Count>(page))
                    advance(0.7);
                // The headline: one line, within the text column (tablet)
                // or the screen (phone), never over the demo.
                ASSERT_TRUE(page->headline && page->textw);
                const Rect head = page->headline->convertRect(page->headline->bounds(), page.get());
                const double ends = head.minX() + TextView::kInsetSide
                    + page->headline->font().widthOfText(page->headline->text());
                const Rect column = page->textw->convertRect(page->textw->bounds(), page.get());
                EXPECT_LE(ends, (phone ? page->bounds().maxX() : column.maxX()) + 0.5)
                    << "\"" << page->headline->text() << "\" at " << page->headline->font().pointSize() << " pt";
                // For a person to look at: every page, the phone's two sides.
                const std::string shot = std::string("labels-") + (phone ? "phone-" : "tablet-") + language + "-"
                    + std::to_string(i);
                renderToImage(*page).save(QString::fromStdString((dir / (shot + ".png")).string()));
                if (phone) {
                    page->flipToAction();
                    advance(0.7);
                    renderToImage(*page).save(QString::fromStdString((dir / (shot + "-demo.png")).string()));
                }
            }
        }
    LocalizedStrings::setLanguage("en");
}

// The found-groups list shows "✱2222" whole, on the tablet and the phone:
// on pixels, the entry's lit columns end before its right edge, and the
// last glyph (a 2) is there, not an ellipsis.
TEST_F(BookLabelsFitTest, FoundGroupsListShowsTheLongestSymbolWhole)
{
    const auto dir = std::filesystem::path(RODOZIDI_TEST_BUNDLE).parent_path() / "screenshots" / "book";
    std::filesystem::create_directories(dir);
    for (const bool phone : { false, true }) {
        auto presenter = View::make<OrbPresenter>(Rect { 0, 0, 490, 240 }, phone);
        const OrbGroup* pmm = nullptr;
        for (const OrbGroup& g : orbGroupTable())
            if (std::string(g.name) == "Pmm")
                pmm = &g;
        ASSERT_TRUE(pmm);
        presenter->registerGroup(pmm->name, pmm->symbol, pmm->picture);
        advance(0.7);
        std::shared_ptr<Label> entry;
        for (const auto& e : presenter->names)
            if (e->text() == pmm->symbol)
                entry = e;
        ASSERT_TRUE(entry);
        EXPECT_TRUE(unfit(*presenter).empty()) << (phone ? "phone" : "tablet");
        const QImage shot = renderToImage(*presenter, 2);
        shot.save(QString::fromStdString((dir / (std::string("orb-list-") + (phone ? "phone" : "tablet") + ".png")).string()));
        // The entry's text alone, drawn wide enough never to be cut, is
        // what the list shows.
        const Rect f = entry->frame();
        auto whole = View::make<Label>(Rect { 0, 0, 400, f.height() });
        whole->setText(entry->text());
        whole->setFont(entry->font());
        whole->setTextColor(entry->textColor());
        whole->setBackgroundColor(Color::black());
        const QImage alone = renderToImage(*whole, 2);
        int litColumnsList = 0, litColumnsAlone = 0;
        for (int x = 0; x < int(400 * 2); ++x) {
            bool inList = false, inAlone = false;
            for (int y = 0; y < int(f.height() * 2); ++y) {
                if (x < int(f.width() * 2) && qGray(shot.pixel(int(f.minX() * 2) + x, int(f.minY() * 2) + y)) > 60)
                    inList = true;
                if (qGray(alone.pixel(x, y)) > 60)
                    inAlone = true;
            }
            litColumnsList += inList;
            litColumnsAlone += inAlone;
        }
        EXPECT_GT(litColumnsAlone, 10);
        EXPECT_NEAR(litColumnsList, litColumnsAlone, 2) << (phone ? "phone" : "tablet") << ": the symbol is cut";
    }
}

} // namespace
} // namespace rodozidi::test
