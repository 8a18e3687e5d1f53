// The reflection and counting pages on both devices: what their buttons and
// slider do to the kaleidoscope, where their demos stand, and pictures of
// both pages on the tablet and the phone in screenshots/book/.
#include "BookTestKit.h"

#include "book/OrbContr.h"
#include "book/Page_Count.h"
#include "book/Page_Reflection.h"
#include "book/gl/ReflectionView2.h"
#include "platform/Button.h"
#include "platform/Slider.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/ViewRenderer.h"
#include "support/ViewTouches.h"

#include <QFile>

#include <filesystem>

namespace rodozidi::test {
namespace {

// Puts the pictures next to the test bundle, not in the working directory. The folder is created
// on each call, which does nothing when it already exists, so a test can save a picture without
// any set-up.
std::filesystem::path pageShots()
{
    const auto dir = std::filesystem::path(RODOZIDI_TEST_BUNDLE).parent_path() / "screenshots" / "book";
    std::filesystem::create_directories(dir);
    return dir;
}

// Returns void because ASSERT_TRUE leaves the function it stands in. A picture that cannot be
// saved therefore marks the test as failed, but the test itself goes on after the call.
void shoot(View& view, const std::string& name)
{
    const QImage shot = renderToImage(view);
    ASSERT_TRUE(shot.save(QString::fromStdString((pageShots() / (name + ".png")).string())));
}

// Share of clearly coloured pixels (not grey) in the rectangle.
double colourShare(const QImage& image, const QRect& rect)
{
    // Looks at every third pixel each way, right and bottom edges included. A pixel counts when
    // its strongest and weakest channels differ by more than 60: (200, 150, 130) gives 70 and
    // counts, a pure grey gives 0 and does not.
    int n = 0, all = 0;
    for (int y = rect.top(); y <= rect.bottom(); y += 3)
        for (int x = rect.left(); x <= rect.right(); x += 3) {
            const QColor c = image.pixelColor(x, y);
            n += std::max({ c.red(), c.green(), c.blue() }) - std::min({ c.red(), c.green(), c.blue() }) > 60;
            ++all;
        }
    // An empty rectangle samples nothing and gives 0 instead of dividing by zero.
    return all ? double(n) / all : 0;
}

class KaleidoPagesTest : public BookTest {};

} // namespace

// Presses the controls by sending their events directly, with no touches. Each step builds on the
// state the one before it left, so the order of the blocks matters.
TEST_F(KaleidoPagesTest, ReflectionPageDrivesTheKaleidoscope)
{
    auto page = Page::make<Page_Reflection>({ 0, 0, 1024, 768 });
    ASSERT_TRUE(page->img);
    EXPECT_EQ(page->img->frame(), Rect(550, 30, 450, 450));
    EXPECT_TRUE(page->img->multipleTouchEnabled);
    EXPECT_FLOAT_EQ(page->img->rad, 153);
    EXPECT_FLOAT_EQ(Page_Reflection::radiusFor(-1), 90);
    EXPECT_FLOAT_EQ(Page_Reflection::radiusFor(1), 510);
    // The button lists are read through the class, not through the page object, and they stand for
    // the page made last: the next test finds other frames in them after making another page.
    ASSERT_EQ(Page_Reflection::triangleButtons().size(), 3u);
    ASSERT_EQ(Page_Reflection::pictureButtons().size(), 3u);
    EXPECT_TRUE(Page_Reflection::triangleButtons()[0]->isSelected());
    EXPECT_TRUE(Page_Reflection::pictureButtons()[0]->isSelected());
    EXPECT_EQ(Page_Reflection::triangleButtons()[2]->frame(), Rect(940, 585, 60, 60));
    EXPECT_EQ(Page_Reflection::pictureButtons()[1]->frame(), Rect(625, 585, 50, 50));
    // The alpha sits on the container that holds the button and its title, so both fade together:
    // 1 for the chosen mode, 0.5 for the other.
    EXPECT_EQ(page->but1->superview()->alpha(), 1);
    EXPECT_EQ(page->but2->superview()->alpha(), 0.5);
    shoot(*page, "tablet-page6-reflection");

    // The baseline for the frame counts below. The two mode buttons must leave it alone, while the
    // triangle press and the two picture presses add one each, which ends at frames + 3.
    const int frames = page->img->framesPresented();
    // The triangle button: moves nothing, draws nothing.
    page->but2->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    EXPECT_TRUE(page->img->triangleMove);
    EXPECT_TRUE(page->but2->isSelected());
    EXPECT_FALSE(page->but1->isSelected());
    EXPECT_EQ(page->but1->superview()->alpha(), 0.5);
    EXPECT_EQ(page->img->framesPresented(), frames);
    page->but1->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    EXPECT_FALSE(page->img->triangleMove);

    // Triangles and pictures: one selected, drawn at once.
    Page_Reflection::triangleButtons()[2]->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    EXPECT_EQ(page->img->group, 2);
    EXPECT_EQ(page->img->tiling().triangleCount(), 969);
    EXPECT_FALSE(Page_Reflection::triangleButtons()[0]->isSelected());
    EXPECT_TRUE(Page_Reflection::triangleButtons()[2]->isSelected());
    EXPECT_EQ(page->img->framesPresented(), frames + 1);
    // Taken after the triangle changed and before the picture does, so a difference can only come
    // from the picture button.
    const QImage flowers = page->img->contents();
    Page_Reflection::pictureButtons()[1]->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    EXPECT_TRUE(Page_Reflection::pictureButtons()[1]->isSelected());
    EXPECT_FALSE(Page_Reflection::pictureButtons()[0]->isSelected());
    EXPECT_NE(page->img->contents(), flowers);
    // The selected one pressed again stays selected and draws again.
    Page_Reflection::pictureButtons()[1]->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    EXPECT_TRUE(Page_Reflection::pictureButtons()[1]->isSelected());
    EXPECT_EQ(page->img->framesPresented(), frames + 3);

    // The value is set before the event is sent, because the action must find the new value when
    // it runs. The result is the same 510 that radiusFor(1) gives above.
    page->sli->setValue(1);
    page->sli->sendActionsForControlEvents(ControlEvent::ValueChanged);
    EXPECT_FLOAT_EQ(page->img->rad, 510);
    shoot(*page, "tablet-page6-reflection-square-shards");

    // The page object outlives its cleanup here, so its view can still be asked whether it was
    // shut down.
    page->cleanup();
    EXPECT_TRUE(page->img->isShutDown());
}

TEST_F(KaleidoPagesTest, ReflectionPageOnTheElevenInchTabletAndThePhone)
{
    // The device is chosen before the page is made, because the frames checked next are those the
    // page was laid out with.
    useDevice({ .zoll11 = true });
    auto wide = Page::make<Page_Reflection>({ 0, 0, 1224, 768 });
    EXPECT_EQ(wide->img->frame(), Rect(595, 30, 450, 450));
    EXPECT_EQ(Page_Reflection::triangleButtons()[0]->frame().origin, Point(855, 585));
    // The slider takes the left edge and width of the kaleidoscope: 595 and 450 here, 0 and 320 on
    // the phone.
    EXPECT_EQ(wide->sli->frame(), Rect(595, 493, 450, 20));
    wide->cleanup();

    useDevice({ .phone = true, .tall = true });
    auto page = Page::make<Page_Reflection>({ 0, 0, 320, 568 });
    ASSERT_TRUE(page->img);
    EXPECT_EQ(page->img->frame(), Rect(0, 0, 320, 320));
    // On the phone the demo lies in the action side, which is why the page is flipped before its
    // picture is taken.
    EXPECT_EQ(page->img->superview(), page->action.get());
    EXPECT_EQ(Page_Reflection::triangleButtons()[0]->frame(), Rect(170, 370, 35, 35));
    EXPECT_EQ(Page_Reflection::pictureButtons()[2]->frame(), Rect(110, 370, 45, 45));
    EXPECT_EQ(page->sli->frame(), Rect(0, 425, 320, 20));
    page->flipToAction();
    advance(1);
    const QImage shot = renderToImage(*page);
    shot.save(QString::fromStdString((pageShots() / "phone-page6-reflection.png").string()));
    // The last two numbers are a width and a height, so pixels 20 to 299 are sampled each way.
    EXPECT_GT(colourShare(shot, { 20, 20, 280, 280 }), 0.3) << "the kaleidoscope fills the demo side";
    page->cleanup();
}

TEST_F(KaleidoPagesTest, CountingPageOnBothDevices)
{
    auto page = Page::make<Page_Count>({ 0, 0, 1024, 768 });
    ASSERT_TRUE(page->orc);
    EXPECT_EQ(page->orc->frame(), Rect(550, 50, 450, 600));
    // The text ends at x = 530, which leaves 20 points before the demo at 550.
    EXPECT_EQ(page->contentPosition(), Rect(20, 80, 510, 620));
    // A mirror and a cross-cap, dragged in through the page: "Cm".
    auto drag = [this](View& c, Point from, Point to) {
        // A whole drag in the view's own coordinates. The 0.7 s afterwards give the dropped symbol
        // time to settle before the next drag or check.
        ViewTouches::begin(c, from);
        ViewTouches::moveTo(c, to);
        ViewTouches::end(c, to);
        advance(0.7);
    };
    OrbContr& c = *page->orc;
    // Each start lies 35 points inside the corner of its palette tile. The mirror is dropped at x
    // = 35 and the cross-cap at x = 98 on the same height, so the row reads mirror, then
    // cross-cap.
    drag(c, { 160 + 35, 400 + 35 }, { 35, 335 });
    drag(c, { 80 + 35, 400 + 35 }, { 63 + 35, 335 });
    EXPECT_EQ(c.rowTags(), (std::vector<OrbSymbolTag> { kOrbMirror, kOrbCrossCap }));
    EXPECT_EQ(c.presenter->lab1->text(), "Name: Cm");
    shoot(*page, "tablet-page9-count");

    useDevice({ .phone = true, .tall = true });
    auto phone = Page::make<Page_Count>({ 0, 0, 320, 568 });
    ASSERT_TRUE(phone->orc);
    EXPECT_EQ(phone->orc->superview(), phone->action.get());
    // Scaled about its centre: its palette's last tile ends inside the phone.
    const Rect last = phone->orc->convertRect(phone->orc->palette().back()->frame(), phone->action.get());
    EXPECT_LE(last.maxX(), 320);
    EXPECT_LE(last.maxY(), 544);
    // These points are unscaled demo coordinates, as on the tablet. The touches go straight to the
    // demo view, so the drag works before the page is flipped.
    drag(*phone->orc, { 35, 435 }, { 35, 335 });
    EXPECT_EQ(phone->orc->presenter->lab1->text(), "Name: P1");
    phone->flipToAction();
    advance(1);
    shoot(*phone, "phone-page9-count");
}

// Two mirrors at 180°/n make 2n images around their corner (n turns and n
// reflections): the page's text says so on both devices, in both languages.
TEST_F(KaleidoPagesTest, TextCountsTheImagesAroundACorner)
{
    for (const bool phone : { false, true })
        for (const char* language : { "en", "de" }) {
            const std::string doc = Page::documentName("QilaDoc_6", phone, language);
            QFile file(QString::fromStdString(Bundle::pathForResource(doc, "html")));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << doc;
            // Runs of white space become one blank, so a phrase broken over two lines of the HTML
            // is still found.
            const QString text = QString::fromUtf8(file.readAll()).simplified();
            EXPECT_TRUE(text.contains("180°/n")) << doc;
            EXPECT_TRUE(text.contains(std::string(language) == "de" ? "2n Bilder" : "2n images")) << doc;
            // The leading blank matters: it catches a lone "n reflections" but lets "2n
            // reflections" pass. At a corner of 60°, n is 3 and there are 6 images, of which 3 are
            // reflections.
            EXPECT_FALSE(text.contains(" n reflections") || text.contains(" n Spiegelungen")) << doc;
        }
}

TEST_F(KaleidoPagesTest, GermanPagesKeepTheirWordsInside)
{
    // The book's preferred language and the strings' language are two settings. Both are made
    // before any page, since the pages are examined as they were built.
    setBookPreferredLanguageForTesting("de-DE");
    LocalizedStrings::setLanguage("de");
    for (const bool phone : { false, true }) {
        useDevice({ .phone = phone });
        const Rect frame = phone ? Rect { 0, 0, 320, 568 } : Rect { 0, 0, 1024, 768 };
        auto reflection = Page::make<Page_Reflection>(frame);
        for (const auto& button : { reflection->but1, reflection->but2 }) {
            // The title label beside the button in its container.
            const auto& box = button->superview()->subviews();
            // The size is asserted before box[1] is read. The label is expected second, after the
            // button, and the cast gives null if something else stands there.
            ASSERT_EQ(box.size(), 2u);
            const auto* label = dynamic_cast<const Label*>(box[1].get());
            ASSERT_TRUE(label);
            // Measured in the label's own font, so a longer German title fails here instead of
            // being cut off on the page.
            EXPECT_LE(label->font().sizeOfText(label->text()).width, label->frame().width()) << label->text();
        }
        if (phone) {
            reflection->flipToAction();
            advance(1);
        }
        shoot(*reflection, std::string(phone ? "phone" : "tablet") + "-page6-reflection-de");
        reflection->cleanup();
        auto count = Page::make<Page_Count>(frame);
        if (phone) {
            count->flipToAction();
            advance(1);
        }
        shoot(*count, std::string(phone ? "phone" : "tablet") + "-page9-count-de");
        EXPECT_EQ(count->orc->presenter->head->text(), "Gefundene Gruppen");
    }
}

} // namespace rodozidi::test
