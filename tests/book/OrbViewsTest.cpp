// The orbifold count on screen: the cost strip tells its master when its
// row is set and draws green or red, the presenter's states, and the
// control's drags through its touch handlers, with pictures of the control
// in screenshots/book/ for a person to look at.
#include "book/OrbContr.h"
#include "platform/Bundle.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/Paths.h"
#include "platform/ViewRenderer.h"
#include "support/PlatformTestSupport.h"
#include "support/ViewTouches.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <filesystem>

using namespace rodozidi;

namespace {

class RecordingAnnotateMaster final : public OrbAnnotateMaster {
public:
    void notifyResult() override { calls.push_back("result"); }
    void notifyFail() override { calls.push_back("fail"); }
    std::vector<std::string> calls;
};

std::shared_ptr<View> tileOf(OrbSymbolTag tag)
{
    auto v = View::make();
    v->tag = tag;
    return v;
}

std::vector<std::shared_ptr<View>> tiles(std::initializer_list<OrbSymbolTag> tags)
{
    std::vector<std::shared_ptr<View>> out;
    for (const OrbSymbolTag t : tags)
        out.push_back(tileOf(t));
    return out;
}

std::filesystem::path orbShots()
{
    const auto dir = std::filesystem::path(RODOZIDI_TEST_BUNDLE).parent_path() / "screenshots" / "book";
    std::filesystem::create_directories(dir);
    return dir;
}

struct Hue {
    int green { 0 }, red { 0 }, blue { 0 };
};

Hue hues(const QImage& image)
{
    Hue h;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            h.green += c.green() > 200 && c.red() < 190 && c.blue() < 190;
            h.red += c.red() > 200 && c.green() < 190 && c.blue() < 190;
            h.blue += c.blue() > 200 && c.red() < 190 && c.green() < 190;
        }
    }
    return h;
}

class OrbViewsTest : public test::VirtualTimeTest {
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        test::ensureGuiApp();
        Paths::setBundleFolder(RODOZIDI_TEST_BUNDLE);
        Bundle::reset();
    }
    void TearDown() override
    {
        Paths::setBundleFolder("");
        Bundle::reset();
        VirtualTimeTest::TearDown();
    }
    // Drags from `from` to `to` (control coordinates) and lets the tile settle.
    void drag(OrbContr& c, Point from, Point to)
    {
        ViewTouches::begin(c, from);
        ViewTouches::moveTo(c, Point((from.x + to.x) / 2, (from.y + to.y) / 2));
        ViewTouches::moveTo(c, to);
        ViewTouches::end(c, to);
        advance(0.7);
    }
    // The palette tile of `tag`, grabbed at its middle.
    static Point paletteTile(const OrbContr& c, OrbSymbolTag tag)
    {
        for (const auto& t : c.palette())
            if (t->tag == tag)
                return t->frame().center();
        return {};
    }
    // A point that drops a tile grabbed at its middle into `slot`.
    static Point rowPlace(int slot) { return Point(63.0 * slot + 35, 300 + 35); }
};

} // namespace

TEST_F(OrbViewsTest, StripTellsItsMasterWhenTheRowIsSet)
{
    RecordingAnnotateMaster master;
    auto strip = View::make<OrbAnnotate>(Rect(0, 0, 490, 60), &master);
    strip->setSymbol({});
    EXPECT_TRUE(master.calls.empty());
    strip->setSymbol(tiles({ kOrbMirror, 6, 3, 2 }));
    strip->setSymbol(tiles({ kOrbMirror, 2, 2 }));
    EXPECT_EQ(master.calls, (std::vector<std::string> { "result", "fail" }));
    // Painting tells nobody anything.
    strip->setSymbol(tiles({ kOrbHandle }));
    master.calls.clear();
    QImage green = renderToImage(*strip);
    EXPECT_TRUE(master.calls.empty());
    strip->setSymbol(tiles({ kOrbHandle }));
    EXPECT_EQ(master.calls, (std::vector<std::string> { "result" }));

    // On black: the term light blue, the total green; a wrong sum red.
    auto backdrop = View::make(Rect(0, 0, 490, 60));
    backdrop->setBackgroundColor(Color::black());
    backdrop->addSubview(strip);
    green = renderToImage(*backdrop);
    green.save(QString::fromStdString((orbShots() / "orb_strip_two.png").string()));
    const Hue right = hues(green);
    EXPECT_GT(right.green, 20);
    EXPECT_EQ(right.red, 0);
    EXPECT_GT(right.blue, 20);
    strip->setSymbol(tiles({ kOrbMirror, 2, 2 }));
    const QImage red = renderToImage(*backdrop);
    red.save(QString::fromStdString((orbShots() / "orb_strip_wrong.png").string()));
    EXPECT_GT(hues(red).red, 20);
    EXPECT_EQ(hues(red).green, 0);
    // An empty row shows nothing at all.
    strip->setSymbol({});
    const QImage empty = renderToImage(*backdrop);
    EXPECT_EQ(hues(empty).blue + hues(empty).red + hues(empty).green, 0);
}

TEST_F(OrbViewsTest, PresenterNamesGroupsAndKeepsItsList)
{
    auto p = View::make<OrbPresenter>(Rect(0, 0, 490, 240), false);
    ASSERT_EQ(p->names.size(), 17u);
    // At their places, at least as wide as laid out and as every symbol in
    // the font we have; the first column ends before the second's bullets.
    EXPECT_EQ(p->names[9]->frame().origin, Point(230 + 150, 25 - 20));
    EXPECT_EQ(p->names[9]->frame().height(), 15);
    for (const auto& entry : p->names) {
        EXPECT_GE(entry->frame().width(), 50);
        for (const OrbGroup& g : orbGroupTable())
            EXPECT_GE(entry->frame().width(), entry->font().widthOfText(g.symbol)) << g.symbol;
    }
    EXPECT_LE(p->names[0]->frame().maxX(), 230 + 140);
    EXPECT_EQ(p->block->alpha(), 1);
    EXPECT_EQ(p->img->alpha(), 0);
    EXPECT_EQ(p->head->alpha(), 0);

    p->notifyResult(189);
    advance(0.7);
    EXPECT_EQ(p->lab1->text(), "Name: Cm");
    EXPECT_EQ(p->lab2->text(), "Symbol: \u2731\u00d7");
    EXPECT_FALSE(p->img->image().isNull());
    EXPECT_EQ(p->block->alpha(), 0);
    EXPECT_EQ(p->head->alpha(), 1);
    EXPECT_EQ(p->img->alpha(), 1);
    for (size_t i = 0; i < p->names.size(); ++i)
        EXPECT_EQ(p->names[i]->alpha(), i == 4 ? 1 : 0) << i;

    // A failure hides picture and captions; list and heading stay.
    p->notifyFail();
    advance(0.7);
    EXPECT_EQ(p->img->alpha(), 0);
    EXPECT_EQ(p->lab1->alpha(), 0);
    EXPECT_EQ(p->head->alpha(), 1);
    EXPECT_EQ(p->names[4]->alpha(), 1);
    // The same group again changes nothing in the list; an unknown key
    // leaves the picture hidden.
    p->notifyResult(189);
    p->notifyResult(5);
    advance(0.7);
    EXPECT_EQ(p->img->alpha(), 0);
    int shown = 0;
    for (const auto& n : p->names)
        shown += n->alpha() == 1;
    EXPECT_EQ(shown, 1);
}

TEST_F(OrbViewsTest, DragsBuildTheRowAndNameTheGroup)
{
    auto c = View::make<OrbContr>(Rect(0, 0, 450, 600), false);
    EXPECT_EQ(c->palette().size(), 10u);
    // Handle into the empty row: slot 0, 2 = 2, "P1".
    drag(*c, paletteTile(*c, kOrbHandle), Point(200, 200));
    ASSERT_EQ(c->row().size(), 1u);
    EXPECT_EQ(c->row()[0]->transform(), AffineTransform::makeTranslation(0, 300));
    EXPECT_EQ(c->presenter->lab1->text(), "Name: P1");
    EXPECT_EQ(c->annotate->alpha(), 1);
    EXPECT_TRUE(c->dragsEnabled());
    // Out again: dropped outside, it flies home and is gone.
    const size_t views = c->subviews().size();
    drag(*c, c->row()[0]->frame().center(), Point(200, 520));
    EXPECT_TRUE(c->row().empty());
    EXPECT_EQ(c->subviews().size(), views - 1);

    // Row 2, 2, mirror names Pmg; the mirror to the front fails.
    drag(*c, paletteTile(*c, 2), rowPlace(0));
    drag(*c, paletteTile(*c, 2), rowPlace(1));
    drag(*c, paletteTile(*c, kOrbMirror), rowPlace(2));
    EXPECT_EQ(c->rowTags(), (std::vector<OrbSymbolTag> { 2, 2, kOrbMirror }));
    EXPECT_EQ(c->presenter->lab1->text(), "Name: Pmg");
    EXPECT_EQ(c->presenter->img->alpha(), 1);
    drag(*c, c->row()[2]->frame().center(), rowPlace(0) + Point(-20, 0));
    EXPECT_EQ(c->rowTags(), (std::vector<OrbSymbolTag> { kOrbMirror, 2, 2 }));
    ASSERT_TRUE(c->annotate->sum());
    EXPECT_FALSE(c->annotate->sum()->isTwo);
    EXPECT_EQ(c->presenter->img->alpha(), 0);
    for (size_t i = 0; i < c->row().size(); ++i)
        EXPECT_EQ(c->row()[i]->transform(), AffineTransform::makeTranslation(63.0 * double(i), 300)) << i;

    auto v = View::make(Rect(0, 0, 450, 600));
    v->setBackgroundColor(Color::black());
    v->addSubview(c);
    const QImage shot = renderToImage(*v);
    shot.save(QString::fromStdString((orbShots() / "orb_control.png").string()));
    EXPECT_GT(hues(shot).red, 20); // 1 1/2 in red
}

TEST_F(OrbViewsTest, DropSlotsFullRowSettlingAndCancel)
{
    auto c = View::make<OrbContr>(Rect(0, 0, 450, 600), false);
    for (int i = 0; i < 3; ++i)
        drag(*c, paletteTile(*c, 2), rowPlace(i));
    struct Case {
        double x, y;
        int slot;
    };
    for (const Case& k : { Case { 100, 200, 2 }, Case { 260, 200, 3 }, Case { -39, 200, 0 }, Case { -40, 200, -1 },
                           Case { 10, 320, -1 }, Case { 10, 20, -1 }, Case { 10, 21, 0 }, Case { 31.5, 100, 1 } })
        EXPECT_EQ(c->wannabeX(k.x, k.y), k.slot) << k.x << ", " << k.y;
    for (int i = 3; i < 6; ++i)
        drag(*c, paletteTile(*c, 2), rowPlace(i));
    ASSERT_EQ(c->row().size(), 6u);
    EXPECT_EQ(c->wannabeX(100, 200), -1);
    // A seventh tile finds no room.
    drag(*c, paletteTile(*c, 3), rowPlace(2));
    EXPECT_EQ(c->row().size(), 6u);

    // Touches while a tile settles are ignored, with their moves and end.
    auto d = View::make<OrbContr>(Rect(0, 0, 450, 600), false);
    ViewTouches::begin(*d, paletteTile(*d, 4));
    ViewTouches::end(*d, rowPlace(0));
    EXPECT_FALSE(d->dragsEnabled());
    ViewTouches::begin(*d, paletteTile(*d, 4));
    ViewTouches::moveTo(*d, rowPlace(1));
    ViewTouches::end(*d, rowPlace(1));
    advance(0.7);
    EXPECT_EQ(d->row().size(), 1u);
    EXPECT_TRUE(d->dragsEnabled());

    // A cancelled drag flies back as a drop outside, and the strip returns.
    const size_t views = d->subviews().size();
    ViewTouches::begin(*d, paletteTile(*d, 3));
    ViewTouches::moveTo(*d, rowPlace(1));
    EXPECT_EQ(d->annotate->alpha(), 0);
    auto t = ViewTouches::touchAt(*d, rowPlace(1), TouchPhase::Cancelled);
    d->touchesCancelled({ t }, ViewTouches::eventOf(t));
    advance(0.7);
    EXPECT_EQ(d->row().size(), 1u);
    EXPECT_EQ(d->subviews().size(), views);
    EXPECT_EQ(d->annotate->alpha(), 1);
    EXPECT_TRUE(d->dragsEnabled());
    EXPECT_EQ(d->row()[0]->transform(), AffineTransform::makeTranslation(0, 300));
}
