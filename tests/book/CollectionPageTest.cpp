/*
 * Checks the draggable wallpaper view, the sample pictures and the page that offers them, all
 * driven by kWallpaperSamples. The view tests build a ShiftView from one sample and compare the
 * transform of its half-transparent copy with offsets worked out by hand. The picture tests read
 * pixels: meanDifference compares a picture with itself moved by whole pixels, misfit compares it
 * with itself under a turn, mirror or shift. The page tests press buttons, advance the time past
 * the fade and then look at which sample is left. A button's tag is its sample's index in the
 * table.
 */
#include "BookTestKit.h"

#include "book/Page_1_Collection.h"
#include "book/ShiftView.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "support/ViewTouches.h"

#include <QImage>

#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

namespace rodozidi::test {
namespace {

class CollectionTest : public BookTest {
protected:
    // Builds a view of the pictures' own size, 380 by 380, with no page around it. An index
    // outside the table throws from at() instead of reading past its end.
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
    // shift is the summed drag and offset the translation expected on the copy. Written in the
    // sample's basis, both coefficients of an offset lie from -1 up to, but not including, 0.
    struct Case {
        int sample;
        Point shift;
        Point offset;
        const char* what;
    };
    // For the checker, 250 down holds two steps of 108 and leaves 34, 30 across stays 30, and one
    // step less each way gives (-78, -74). In the oblique sample (10, 5) has coefficients of about
    // -0.016 and 0.107, which become -0.016 and -0.893, so just bas2 comes off: (10 - 99, 5 - 68).
    // The last case has coefficients 0 and 2, which must both end at -1; a division landing just
    // under a whole number would give another offset.
    const Case cases[] = {
        { 0, { 30, 250 }, { -78, -74 }, "checker: s 2.31, t 0.28" },
        { 0, { 0, 0 }, { -108, -108 }, "no drag: one cell up and left" },
        { 0, { 216, -108 }, { -108, -108 }, "a lattice vector looks like no drag" },
        { 6, { 10, 5 }, { -89, -63 }, "oblique sample: b 0, c 1" },
        { 6, { 10 + 35 - 2 * 99, 5 + 141 - 2 * 68 }, { -89, -63 }, "the same moved by bas1 - 2 bas2" },
        { 5, kWallpaperSamples[5].bas2 * 2, (kWallpaperSamples[5].bas1 + kWallpaperSamples[5].bas2) * -1,
          "hexagonal sample at a lattice vector" },
    };
    for (const Case& c : cases) {
        auto view = viewOf(c.sample);
        // Setting the drag total directly tests the reduction apart from the touch handling.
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
    // The copy is twice as wide and high as the view, so moved one cell up and left it still
    // covers the view; clipping cuts off what hangs over.
    EXPECT_EQ(view->img->frame(), (Rect { 0, 0, 760, 760 }));
    EXPECT_DOUBLE_EQ(view->img->alpha(), 0.5);
    EXPECT_TRUE(view->clipsToBounds());
    ViewTouches::begin(*view, { 100, 100 });
    for (int k = 1; k <= 5; ++k) {
        auto t = ViewTouches::touchAt(*view, { 100.0 + 6 * k, 100.0 + 50 * k }, TouchPhase::Moved);
        // Each event runs from position k - 1 to k, a step of (6, 50). Five of them add up to (30,
        // 250), the first case of the test above, so the same offset is due.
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
    // Pixels are compared whole, so a basis vector with fractions is rounded first, which leaves a
    // shift up to half a pixel off in each direction.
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
    // The result is a mean per channel, from 0 to 255. Without any overlap it is huge, so an upper
    // limit fails instead of passing on no evidence.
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
        // A picture of one even colour would pass the three checks above with a difference of 0.
        // This shift, half of bas1 plus (7, 3), has to fit badly.
        EXPECT_GT(meanDifference(pixels, { s.bas1.x / 2 + 7, s.bas1.y / 2 + 3 }), 15) << s.picture << " is not flat";
    }
}

// Share of pixels whose colour differs plainly from the colour at their
// image under `map`, over the pixels whose image lies in the picture too.
double misfit(const QImage& a, const AffineTransform& map)
{
    int wrong = 0, all = 0;
    for (int y = 2; y < a.height() - 2; y += 2)
        for (int x = 2; x < a.width() - 2; x += 2) {
            // Between pixel centres, the colour is blended from the four around.
            const Point q = map.apply(Point { x + 0.5, y + 0.5 }) - Point { 0.5, 0.5 };
            // The blend reads the pixels at qx + 1 and qy + 1, so the image point must keep clear
            // of the right and bottom edges. Being at least 1, its coordinates are also rounded
            // down by the int conversion.
            if (q.x < 1 || q.y < 1 || q.x >= a.width() - 2 || q.y >= a.height() - 2)
                continue;
            const int qx = int(q.x), qy = int(q.y);
            const double fx = q.x - qx, fy = q.y - qy;
            const auto blend = [&](auto channel) {
                return (1 - fy) * ((1 - fx) * channel(a.pixelColor(qx, qy)) + fx * channel(a.pixelColor(qx + 1, qy)))
                    + fy * ((1 - fx) * channel(a.pixelColor(qx, qy + 1)) + fx * channel(a.pixelColor(qx + 1, qy + 1)));
            };
            const QColor p = a.pixelColor(x, y);
            const double diff = std::abs(p.red() - blend([](const QColor& c) { return c.red(); }))
                + std::abs(p.green() - blend([](const QColor& c) { return c.green(); }))
                + std::abs(p.blue() - blend([](const QColor& c) { return c.blue(); }));
            // The difference is summed over three channels, so 120 means 40 per channel on
            // average; slight blurring along edges stays below it.
            wrong += diff > 120;
            ++all;
        }
    // A 380 by 380 picture offers 188 * 188 sample points. If a map leaves 2000 or fewer inside,
    // the result is the worst value, so a tiny overlap cannot pass as a fit.
    return all > 2000 ? double(wrong) / all : 1;
}

// The lattice point of the basis nearest the picture's middle.
Point middleLatticePoint(const WallpaperSample& s, Point middle)
{
    // Solves middle = u * bas1 + v * bas2 by Cramer's rule and rounds each coefficient. The two
    // vectors must not be parallel, or det is 0. With (108, 0) and (0, 108), a middle of (190,
    // 190) gives 1.76 twice, hence the point (216, 216).
    const double det = s.bas1.x * s.bas2.y - s.bas1.y * s.bas2.x;
    const double u = std::round((s.bas2.y * middle.x - s.bas2.x * middle.y) / det);
    const double v = std::round((s.bas1.x * middle.y - s.bas1.y * middle.x) / det);
    return s.bas1 * u + s.bas2 * v;
}

// The samples with turns and mirrors are what the page lets the reader find:
// each picture goes onto itself under its group's turns and mirrors about a
// lattice point, and under its basis, and not under maps outside its group.
TEST_F(CollectionTest, SamplePicturesHaveTheirGroups)
{
    using Map = std::pair<const char*, AffineTransform>;
    // Moves c to the origin, applies the map and moves back, in that order. A half turn about
    // (190, 190) thus takes (200, 190) to (180, 190).
    const auto about = [](Point c, const AffineTransform& linear) {
        return AffineTransform::makeTranslation(-c.x, -c.y).concat(linear).concat(AffineTransform::makeTranslation(c.x, c.y));
    };
    const auto turn = [](double degrees) { return AffineTransform::makeRotation(degrees * std::numbers::pi / 180); };
    // acrossRows reverses y and keeps x; acrossColumns reverses x and keeps y.
    const AffineTransform acrossRows = AffineTransform::makeScale(1, -1), acrossColumns = AffineTransform::makeScale(-1, 1);
    struct Case {
        int tag;
        const char* group;
        std::vector<Map> keeps;
        std::vector<Map> breaks;
    };
    // The maps under breaks tell related groups apart: p3 and p6 share the third turn, but p3 must
    // fail the sixth, and p6 must fail the mirrors that p6m keeps.
    const std::vector<Case> cases = {
        { 2, "p4", { { "quarter turn", turn(90) }, { "half turn", turn(180) } },
          { { "mirror across rows", acrossRows }, { "mirror across columns", acrossColumns }, { "eighth turn", turn(45) } } },
        { 3, "p3", { { "third turn", turn(120) }, { "two thirds", turn(240) } },
          { { "sixth turn", turn(60) }, { "mirror across rows", acrossRows }, { "mirror across columns", acrossColumns } } },
        { 4, "pmm", { { "half turn", turn(180) }, { "mirror across rows", acrossRows }, { "mirror across columns", acrossColumns } },
          { { "quarter turn", turn(90) } } },
        { 5, "p6m", { { "sixth turn", turn(60) }, { "mirror across rows", acrossRows }, { "mirror across columns", acrossColumns } },
          { { "twelfth turn", turn(30) } } },
        { 7, "p6", { { "sixth turn", turn(60) }, { "third turn", turn(120) } },
          { { "mirror across rows", acrossRows }, { "mirror across columns", acrossColumns } } },
    };
    for (const Case& c : cases) {
        const WallpaperSample& s = kWallpaperSamples.at(size_t(c.tag));
        const QImage pixels = Image::named(s.picture).qimage().convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(pixels.isNull()) << s.picture;
        const Point centre = middleLatticePoint(s, { pixels.width() / 2.0, pixels.height() / 2.0 });
        std::vector<Map> keeps = c.keeps;
        for (Map& m : keeps)
            m.second = about(centre, m.second);
        // The shifts go in after the loop because they need no centre: moving to c and back leaves
        // a translation as it was.
        keeps.push_back({ "bas1", AffineTransform::makeTranslation(s.bas1.x, s.bas1.y) });
        keeps.push_back({ "bas2", AffineTransform::makeTranslation(s.bas2.x, s.bas2.y) });
        // Between the limits 0.01 and 0.05 lies a gap, so a picture that half fits, say with 0.03,
        // fails whichever list the map is in.
        for (const auto& [what, map] : keeps)
            EXPECT_LT(misfit(pixels, map), 0.01) << c.group << " " << s.picture << " keeps the " << what;
        for (const auto& [what, linear] : c.breaks)
            EXPECT_GT(misfit(pixels, about(centre, linear)), 0.05) << c.group << " " << s.picture << " has no " << what;
    }
}

TEST_F(CollectionTest, TabletButtonsCrossFadeToTheChosenSample)
{
    auto page = Page::make<Page_1_Collection>(Rect { 0, 0, 1024, 768 });
    ASSERT_EQ(page->buttons.size(), 8u);
    EXPECT_TRUE(page->buttons[0]->isSelected());
    EXPECT_EQ(page->img->frame(), (Rect { 600, 50, 380, 380 }));
    // No time passes between the two presses, so the second arrives before the first one's fade
    // has run.
    page->buttons[3]->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    page->buttons[6]->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    EXPECT_TRUE(page->buttons[6]->isSelected());
    EXPECT_FALSE(page->buttons[3]->isSelected());
    advance(0.4);
    int shown = 0;
    // Counts the page's direct subviews, so a sample left behind by an unfinished or interrupted
    // fade would show up as a second one.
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
    // The device is set before the page is made, so that the page is built with the phone's
    // layout.
    useDevice({ .phone = true });
    auto page = Page::make<Page_1_Collection>(Rect { 0, 0, 320, 568 });
    std::vector<int> tags;
    for (const auto& b : page->buttons) {
        tags.push_back(b->tag);
        EXPECT_EQ(b->superview(), page->action.get());
        EXPECT_DOUBLE_EQ(b->frame().width(), 47);
    }
    EXPECT_EQ(tags, (std::vector<int> { 0, 1, 2, 4, 5, 6 }));
    // Tags 3 and 7 are left out here, so position and tag part ways: the button at index 4 carries
    // tag 5 and brings sample 5.
    page->buttons[4]->sendActionsForControlEvents(ControlEvent::TouchUpInside);
    advance(0.4);
    EXPECT_EQ(page->img->superview(), page->action.get());
    EXPECT_EQ(page->img->bas1, kWallpaperSamples[5].bas1);
    EXPECT_EQ(page->img->frame(), (Rect { 0, 0, 320, 320 }));
}

} // namespace
} // namespace rodozidi::test
