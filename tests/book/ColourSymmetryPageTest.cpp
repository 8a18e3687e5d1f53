// The two colour symmetry pages: their first demos and buttons on each
// tablet and on the phone, a press that switches picture and image type,
// two quick presses, and both pages in the book on pixels (screenshots/book/).
#include "BookTestKit.h"

#include "book/ColourSymmetryPage.h"
#include "book/ExplanationView.h"
#include "book/gl/ColQila2.h"
#include "platform/Button.h"
#include "platform/TextView.h"
#include "platform/ViewRenderer.h"

#include <filesystem>

namespace rodozidi::test {
namespace {

// Puts the screenshots in a folder beside the test bundle. Creating a folder that already exists
// is no error, so each caller can ask for the path anew.
std::filesystem::path colourPageShots()
{
    const auto dir = std::filesystem::path(RODOZIDI_TEST_BUNDLE).parent_path() / "screenshots" / "book";
    std::filesystem::create_directories(dir);
    return dir;
}

// A pixel counts as lit by its strongest channel, so a pure red is as bright as white. QRect's
// right and bottom are the last pixels inside, hence the <= in the loops. An empty rectangle gives
// 0, which fails the lower limits below.
double colourLitShare(const QImage& image, const QRect& rect, int level)
{
    int lit = 0, all = 0;
    for (int y = rect.top(); y <= rect.bottom(); y += 2)
        for (int x = rect.left(); x <= rect.right(); x += 2) {
            const QColor c = image.pixelColor(x, y);
            lit += std::max({ c.red(), c.green(), c.blue() }) > level;
            ++all;
        }
    return all ? double(lit) / all : 0;
}

// Searches at any depth, because the phone keeps its demo inside a container view. A demo still
// fading out is counted as long as it is in the tree, so a result of 1 shows that the old one was
// removed.
int colourDemos(const View& container)
{
    int n = 0;
    for (const auto& v : container.subviews()) {
        if (std::dynamic_pointer_cast<ColQila2>(v))
            ++n;
        else
            n += colourDemos(*v);
    }
    return n;
}

// Keeps the order of the buttons, so comparing the list also pins down which index carries which
// tag.
std::vector<int> tags(const ColourSymmetryPage& page)
{
    std::vector<int> t;
    for (const auto& b : page.buttons2)
        t.push_back(b->tag);
    return t;
}

// Adds nothing to BookTest but a suite name of its own.
class ColourSymmetryPageTest : public BookTest {};

TEST_F(ColourSymmetryPageTest, PagesOpenOnTheirFirstPictureOnEveryDevice)
{
    // o is how far right the demo and the buttons stand on that device: on the 11-inch tablet the
    // picture begins at 550 + 45 = 595.
    struct Device {
        DeviceSetup setup;
        double o;
    };
    for (const Device& d : { Device { {}, 0 }, Device { { .zoll11 = true }, 45 }, Device { { .phone = true }, 0 } }) {
        // Has to come before the pages are made, as they are laid out for the device in force.
        useDevice(d.setup);
        const bool phone = d.setup.phone;
        SCOPED_TRACE(phone ? "phone" : d.o > 0 ? "11-inch tablet" : "tablet");
        const Rect frame = phone ? Rect { 0, 0, 320, 568 } : Rect { 0, 0, 1024, 768 };

        auto first = Page::make<Page_ColQila1>(frame);
        advance(0.35);
        EXPECT_EQ(first->headline->text(), "Turning Colours");
        EXPECT_TRUE(first->documentLoaded);
        EXPECT_EQ(tags(*first), (std::vector<int> { 7, 5, 6, 8, 9 }));
        EXPECT_TRUE(first->buttons2[0]->isSelected());
        ASSERT_TRUE(first->demo());
        EXPECT_EQ(first->demo()->picture(), "ColorQilaKachel1.jpg");
        EXPECT_EQ(first->demo()->imtype, 7);
        // Opening the page must leave one demo, not a second from selecting the first button.
        EXPECT_EQ(colourDemos(*first), 1);

        auto second = Page::make<Page_ColQila>(frame);
        advance(0.35);
        EXPECT_EQ(second->headline->text(), "Colour Symmetry");
        EXPECT_EQ(tags(*second), (std::vector<int> { 1, 2, 3, 4 }));
        ASSERT_TRUE(second->demo());
        EXPECT_EQ(second->demo()->picture(), "ColorQilaKachel4.jpg");
        EXPECT_EQ(second->demo()->imtype, 0);

        if (phone) {
            EXPECT_EQ(second->cont->frame(), Rect(0, 0, 320, 320));
            EXPECT_TRUE(second->cont->clipsToBounds());
            // Buttons 60 wide in steps of 70 leave gaps of 10, and the last ends at 270, inside
            // the 320 of the screen. They begin 25 below the square demo.
            const double xs[] = { 0, 70, 140, 210 };
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(second->buttons2[size_t(i)]->frame(), Rect(xs[i], 20 + 325, 60, 60));
        } else {
            EXPECT_EQ(first->img->frame(), Rect(550 + d.o, 50, 450, 450));
            EXPECT_EQ(second->img->frame(), Rect(550 + d.o, 50, 450, 450));
            for (int i = 0; i < 5; ++i)
                EXPECT_EQ(first->buttons2[size_t(i)]->frame(), Rect(550 + 92 * i + d.o, 520, 80, 80));
        }

        // Tag 4: the wide picture of image type 1.
        second->buttons2[3]->sendActionsForControlEvents(ControlEvent::TouchUpInside);
        advance(0.35);
        EXPECT_EQ(colourDemos(*second), 1);
        EXPECT_EQ(second->demo()->picture(), "ColorQilaKachel5.jpg");
        EXPECT_EQ(second->demo()->imtype, 1);
        if (!phone) {
            EXPECT_EQ(second->img->frame(), Rect(550 + d.o, 50, 450, 450));
        }

        // Two presses within the fade leave the second press's demo alone.
        first->buttons2[1]->sendActionsForControlEvents(ControlEvent::TouchUpInside);
        // After 0.1 the fade of the first press, tag 5, is still running when tag 9 is pressed;
        // the 0.5 that follows outlasts both. A late ending of the first fade must not remove or
        // replace the demo of tag 9.
        advance(0.1);
        first->buttons2[4]->sendActionsForControlEvents(ControlEvent::TouchUpInside);
        advance(0.5);
        EXPECT_EQ(colourDemos(*first), 1);
        EXPECT_EQ(first->demo()->picture(), "ColorQilaKachel9.jpg");
        EXPECT_EQ(first->demo()->imtype, 9);
        EXPECT_TRUE(first->buttons2[4]->isSelected());
        EXPECT_FALSE(first->buttons2[1]->isSelected());
    }
}

TEST_F(ColourSymmetryPageTest, BothPagesInTheBookOnPixels)
{
    auto book = ExplanationView::initWithFrame({ 0, 0, 1024, 768 });
    for (const int index : { 12, 13 }) {
        // The first jump leaves page 0, the second leaves page 12, where the first one ended.
        book->gotoViewFrom(index == 12 ? 0 : 12, index);
        // Lets the page turn and the demo's fade come to rest, so the picture does not catch them
        // halfway.
        advance(1.2);
        const QImage shot = renderToImage(*book);
        shot.save(QString::fromStdString((colourPageShots() / ("tablet-page" + std::to_string(index) + ".png")).string()));
        // Thin letters cover little of their column, so a high brightness goes with a small share.
        // The shapes and picture buttons fill more of theirs and get lower levels with larger
        // shares.
        EXPECT_GT(colourLitShare(shot, { 30, 110, 470, 400 }, 150), 0.01) << index << " the text column";
        EXPECT_GT(colourLitShare(shot, { 560, 60, 430, 430 }, 100), 0.04) << index << " the coloured shapes";
        EXPECT_GT(colourLitShare(shot, { 550, 520, 450, 80 }, 60), 0.1) << index << " the picture buttons";
        EXPECT_GT(colourLitShare(shot, { 545, 615, 460, 40 }, 150), 0.005) << index << " the caption";
    }

    useDevice({ .phone = true });
    auto phone = ExplanationView::initWithFrameiPhone({ 0, 0, 320, 568 });
    // The phone book has its own numbering: index 10 here, against 12 and 13 on the tablet.
    phone->gotoViewFrom(0, 10);
    advance(1.2);
    // On the phone the text lies over the demo side, so it is hidden, and given time to go, before
    // the shapes and buttons are measured.
    phone->hideText();
    advance(0.7);
    const QImage demo = renderToImage(*phone);
    demo.save(QString::fromStdString((colourPageShots() / "phone-page10-demo.png").string()));
    EXPECT_GT(colourLitShare(demo, { 10, 70, 300, 280 }, 100), 0.04) << "the coloured shapes";
    EXPECT_GT(colourLitShare(demo, { 0, 350, 320, 55 }, 60), 0.1) << "the picture buttons";
}

} // namespace
} // namespace rodozidi::test
