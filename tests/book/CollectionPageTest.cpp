#include "BookTestKit.h"

#include "book/Page_1_Collection.h"
#include "book/ShiftView.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "support/ViewTouches.h"

#include <QImage>

#include <cmath>

namespace rodozidi::test {
namespace {

class CollectionTest : public BookTest {
protected:
    static std::shared_ptr<ShiftView> viewOf(int sample)
    {
        const WallpaperSample& s = kWallpaperSamples.at(static_cast<size_t>(sample));
        auto view = View::make<ShiftView>(Rect { 0, 0, 380, 380 });
        view->setBas1(s.bas1);
        view->setBas2(s.bas2);
        view->setIm(Image::named(s.picture));
        return view;
    }
};

// The copy's offset after a drag, reduced into the cell below the origin.
TEST_F(CollectionTest, DragsAreReducedIntoOneCell)
{
    struct Case {
        int sample;
        Point shift;
        Point offset;
        const char* what;
    };
    const Case cases[] = {
        { 0, { 30, 250 }, { -78, -74 }, "checker: s 2.31, t 0.28" },
        { 0, { 0, 0 }, { -108, -108 }, "no drag: one cell up and left" },
        { 0, { 216, -108 }, { -108, -108 }, "a lattice vector looks like no drag" },
        { 6, { 10, 5 }, { -89, -63 }, "oblique sample: b 0, c 1" },
        { 6, { 10 + 35 - 2 * 99, 5 + 141 - 2 * 68 }, { -89, -63 }, "the same moved by bas1 - 2 bas2" },
        { 5, { 97 + 196, 169 - 2 }, { -97 - 196, -169 + 2 }, "hexagonal sample at b1 + b2" },
    };
    for (const Case& c : cases) {
        auto view = viewOf(c.sample);
        view->shift = c.shift;
        view->shiftIt();
        EXPECT_NEAR(view->img->transform().tx, c.offset.x, 1e-9) << c.what;
        EXPECT_NEAR(view->img->transform().ty, c.offset.y, 1e-9) << c.what;
    }
}

TEST_F(CollectionTest, FingerDragAddsUpAndTheFirstViewIsUndisplaced)
{
    auto view = viewOf(0);
    EXPECT_TRUE(view->img->transform().isIdentity()) << "the central copy starts on the picture";
    EXPECT_EQ(view->img->frame(), (Rect { 0, 0, 760, 760 }));
    EXPECT_DOUBLE_EQ(view->img->alpha(), 0.5);
    EXPECT_TRUE(view->clipsToBounds());
    ViewTouches::begin(*view, { 100, 100 });
    for (int k = 1; k <= 5; ++k) {
        auto t = ViewTouches::touchAt(*view, { 100.0 + 6 * k, 100.0 + 50 * k }, TouchPhase::Moved);
        t->previousWindowLocation = view->convertPoint({ 100.0 + 6 * (k - 1), 100.0 + 50 * (k - 1) }, nullptr);
        view->touchesMoved({ t }, ViewTouches::eventOf(t));
    }
    EXPECT_EQ(view->shift, (Point { 30, 250 }));
    EXPECT_NEAR(view->img->transform().tx, -78, 1e-9);
    EXPECT_NEAR(view->img->transform().ty, -74, 1e-9);
}

// Mean difference of the picture and itself moved by v, over the pixels
// where both lie inside.
double meanDifference(const QImage& a, Point v)
{
    const int dx = static_cast<int>(std::lround(v.x)), dy = static_cast<int>(std::lround(v.y));
    double sum = 0;
    int n = 0;
    for (int y = 0; y < a.height(); y += 3)
        for (int x = 0; x < a.width(); x += 3) {
            if (x + dx < 0 || x + dx >= a.width() || y + dy < 0 || y + dy >= a.height())
                continue;
            const QColor p = a.pixelColor(x, y), q = a.pixelColor(x + dx, y + dy);
            sum += std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) + std::abs(p.blue() - q.blue());
            ++n;
        }
    return n ? sum / (3.0 * n) : 1e9;
}

// What the page says of every sample is true of its picture: it repeats on
// the sample's basis, and not on half of it.
TEST_F(CollectionTest, EverySamplePictureRepeatsOnItsBasis)
{
    for (const WallpaperSample& s : kWallpaperSamples) {
        const Image picture = Image::named(s.picture);
        ASSERT_TRUE(picture) << s.picture;
        const QImage pixels = picture.qimage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(pixels.size(), QSize(380, 380)) << s.picture;
        EXPECT_LT(meanDifference(pixels, s.bas1), 6) << s.picture;
        EXPECT_LT(meanDifference(pixels, s.bas2), 6) << s.picture;
        EXPECT_LT(meanDifference(pixels, { s.bas1.x - s.bas2.x, s.bas1.y - s.bas2.y }), 6) << s.picture;
        EXPECT_GT(meanDifference(pixels, { s.bas1.x / 2 + 7, s.bas1.y / 2 + 3 }), 15) << s.picture << " is not flat";
    }
}

TEST_F(CollectionTest, TabletButtonsCrossFadeToTheChosenSample)
{
    auto page = Page::make<Page_1_Collection>(Rect { 0, 0, 1024, 768 });
    ASSERT_EQ(page->buttons.size(), 8u);
    EXPECT_TRUE(page->buttons[0]->isSelected());
    EXPECT_EQ(page->img->frame(), (Rect { 600, 50, 380, 380 }));
    page->buttons[3]->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    page->buttons[6]->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    EXPECT_TRUE(page->buttons[6]->isSelected());
    EXPECT_FALSE(page->buttons[3]->isSelected());
    advance(0.4);
    int shown = 0;
    for (const auto& v : page->subviews())
        shown += std::dynamic_pointer_cast<ShiftView>(v) != nullptr;
    EXPECT_EQ(shown, 1) << "after quick taps only the last sample stays";
    EXPECT_EQ(page->img->bas1, kWallpaperSamples[6].bas1);
    EXPECT_EQ(page->img->bas2, kWallpaperSamples[6].bas2);
    EXPECT_DOUBLE_EQ(page->img->alpha(), 1);
    EXPECT_EQ(page->img->shift, (Point { 0, 0 })) << "a new sample starts undisplaced";
}

TEST_F(CollectionTest, PhoneShowsSixSamplesOnItsDemoSide)
{
    useDevice({ .phone = true });
    auto page = Page::make<Page_1_Collection>(Rect { 0, 0, 320, 568 });
    std::vector<int> tags;
    for (const auto& b : page->buttons) {
        tags.push_back(b->tag);
        EXPECT_EQ(b->superview(), page->action.get());
        EXPECT_DOUBLE_EQ(b->frame().width(), 47);
    }
    EXPECT_EQ(tags, (std::vector<int> { 0, 1, 2, 4, 5, 6 }));
    page->buttons[4]->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    advance(0.4);
    EXPECT_EQ(page->img->superview(), page->action.get());
    EXPECT_EQ(page->img->bas1, kWallpaperSamples[5].bas1);
    EXPECT_EQ(page->img->frame(), (Rect { 0, 0, 320, 320 }));
}

} // namespace
} // namespace rodozidi::test
