/*
 * Drives four symmetry demos, a shift, a glide, a mirror and a quarter turn, in which a touch sets
 * an opaque copy (moveImg) moving over the same pattern drawn pale (backImg). The pattern's pixels
 * are first compared with their own images under the demo's move, then the animations are started
 * by touch() and followed by letting time pass with advance(). While a demo runs, its block flag
 * is true and further touches change nothing. The last tests look at the rendered glide and at the
 * places the page gives its demos.
 */
#include "BookTestKit.h"

#include "book/Page_ElemSymmetry.h"
#include "book/SymmetryExplain.h"
#include "platform/BasicAnimation.h"
#include "platform/ImageView.h"
#include "platform/ViewRenderer.h"
#include "support/ViewTouches.h"

#include <QImage>

#include <cmath>
#include <functional>
#include <numbers>

namespace rodozidi::test {
namespace {

class ElemSymmetryTest : public BookTest {
protected:
    // Stands in for the page: makes the demo and hands it its picture before any touch. The
    // default frame suits the two strip patterns; the mirror and the turn pass a 200 by 200
    // square.
    template<class Demo>
    std::shared_ptr<Demo> demo(const char* picture, Rect frame = { 0, 0, 500, 100 })
    {
        auto d = View::make<Demo>(frame);
        d->setIm(Image::named(picture));
        return d;
    }
    static void touch(View& view) { ViewTouches::begin(view, { 10, 10 }); }
};

// Share of pixels whose coverage differs from that of their image under
// `map` by more than a third, among those where either is drawn.
double mismatch(const QImage& image, const std::function<QPoint(int, int)>& map, QRect area)
{
    // The result is a share of the drawn pixels, not of the whole area, so a large clear ground
    // cannot hide a bad match.
    int differ = 0, drawn = 0;
    // QRect's right() and bottom() are the last pixels inside, so the loops include them: a width
    // of 490 runs x from 0 to 489.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QPoint q = map(x, y);
            if (!image.rect().contains(q))
                continue;
            const int a = qAlpha(image.pixel(x, y)), b = qAlpha(image.pixel(q));
            // Clear ground matching clear ground says nothing about the symmetry. A pair counts as
            // soon as one side reaches 40.
            if (a < 40 && b < 40)
                continue;
            ++drawn;
            // 85 is a third of 255. Soft edges that land slightly differently stay below it, while
            // a drawn pixel (255) against a clear one (0) counts.
            differ += std::abs(a - b) > 85;
        }
    // With nothing drawn the answer is the worst one, so an empty pattern fails the symmetry check
    // instead of passing it.
    return drawn ? double(differ) / drawn : 1;
}

// Every pattern is one colour, drawn where the picture is and clear
// elsewhere, and it has the symmetry its demo shows.
TEST_F(ElemSymmetryTest, PatternsAreTintedAndHaveTheirSymmetry)
{
    struct Case {
        std::shared_ptr<SymmetryExplain> demo;
        const char* picture;
        QColor tint;
        // Maps a pixel to its partner. Pixels are counted from 0, so the mirror at x = 100 is 199
        // - x: columns 99 and 100 change places. The quarter turn takes (0, 0) to (199, 0) and
        // that to (199, 199).
        std::function<QPoint(int, int)> symmetry;
        // Chosen so that the partner still lies in the picture: for the translation the last x is
        // 489, and 489 + 100 = 589 is inside the width of 600. The glide takes just the upper 40
        // rows, whose partners are rows 40 to 79.
        QRect area;
        const char* what;
    };
    const Case cases[] = {
        { demo<SymmetryExplain>("Foot.png"), "Foot.png", QColor::fromRgbF(0.703125, 0.703125, 0.99609375),
          [](int x, int y) { return QPoint(x + 100, y); }, { 0, 0, 490, 80 }, "translation by 100" },
        { demo<ExplainGlide>("Foot.png"), "Foot.png", QColor::fromRgbF(0.9453125, 0.703125, 0.640625),
          [](int x, int y) { return QPoint(x + 65, 79 - y); }, { 0, 0, 450, 40 }, "glide: half a period and mirrored" },
        { demo<ExplainReflection>("Hand.png", { 0, 0, 200, 200 }), "Hand.png", QColor::fromRgbF(0.390625, 0.8984375, 0.8984375),
          [](int x, int y) { return QPoint(199 - x, y); }, { 0, 0, 200, 200 }, "mirror at x = 100" },
        { demo<ExplainRotation>("Hand.png", { 0, 0, 200, 200 }), "Hand.png", QColor::fromRgbF(0.921875, 0.9375, 0.5234375),
          [](int x, int y) { return QPoint(199 - y, x); }, { 0, 0, 200, 200 }, "quarter turn about (100, 100)" },
    };
    for (const Case& c : cases) {
        // ARGB32 holds colours not multiplied by alpha, so the channels below can be compared with
        // the tint directly.
        const QImage pattern = c.demo->patternFrom(Image::named(c.picture)).qimage().convertToFormat(QImage::Format_ARGB32);
        // The area's width tells strip from square: right() is 199 for the squares, which are 200
        // wide, and 489 or 449 for the strips, which are 600 wide and so reach beyond the 500 of
        // their view.
        ASSERT_EQ(pattern.width(), c.area.right() < 200 ? 200 : 600) << c.what;
        int opaque = 0, offTint = 0;
        for (int y = 0; y < pattern.height(); ++y)
            for (int x = 0; x < pattern.width(); ++x) {
                const QRgb p = pattern.pixel(x, y);
                // Half-covered edge pixels are left out, as their colour is rounded too coarsely
                // for a tolerance of 2 per channel.
                if (qAlpha(p) < 250)
                    continue;
                ++opaque;
                offTint += std::abs(qRed(p) - c.tint.red()) > 2 || std::abs(qGreen(p) - c.tint.green()) > 2
                           || std::abs(qBlue(p) - c.tint.blue()) > 2;
            }
        EXPECT_GT(opaque, pattern.width() * pattern.height() / 10) << c.what << ": the picture is drawn";
        EXPECT_LT(opaque, pattern.width() * pattern.height() * 7 / 10) << c.what << ": with clear ground";
        EXPECT_EQ(offTint, 0) << c.what;
        EXPECT_LT(mismatch(pattern, c.symmetry, c.area), 0.02) << c.what;
        // A picture of a foot or hand has no symmetry of its own: the test
        // above would fail for the wrong move.
        EXPECT_GT(mismatch(pattern, [](int x, int y) { return QPoint(x, 79 - y); }, { 0, 0, 190, 40 }), 0.2) << c.what;
        EXPECT_DOUBLE_EQ(c.demo->backImg->alpha(), 0.5);
        EXPECT_DOUBLE_EQ(c.demo->moveImg->alpha(), 1);
    }
}

// The copy starts one period (100) to the left, where it already covers the pale pattern, and
// slides to its own place. The two waits add up to 1.1 seconds, enough for the whole slide.
TEST_F(ElemSymmetryTest, TranslationSlidesOnePeriodAndIgnoresTouchesMeanwhile)
{
    auto d = demo<SymmetryExplain>("Foot.png");
    EXPECT_EQ(d->moveImg->transform(), AffineTransform::makeTranslation(-100, 0));
    touch(*d);
    EXPECT_TRUE(d->block);
    advance(0.5);
    const double halfway = d->moveImg->presentedTransform().tx;
    EXPECT_GT(halfway, -100);
    EXPECT_LT(halfway, 0);
    touch(*d);
    EXPECT_NEAR(d->moveImg->presentedTransform().tx, halfway, 1e-9) << "a touch while it runs changes nothing";
    advance(0.6);
    EXPECT_FALSE(d->block);
    EXPECT_TRUE(d->moveImg->presentedTransform().isIdentity()) << "the opaque copy lies on the pale one";
}

// The flips and the turn as recorded on the opaque copy's layer.
TEST_F(ElemSymmetryTest, FlipsAndTurnAreRequestedAsLayerAnimations)
{
    struct Case {
        std::shared_ptr<SymmetryExplain> demo;
        // Seconds from the touch until the layer animation is there. The glide slides first and
        // flips afterwards; 0 means that the touch itself adds the animation.
        double before;
        const char* keyPath;
        double from, to, duration;
    };
    const Case cases[] = {
        { demo<ExplainGlide>("Foot.png"), 1.05, "transform.scale.y", 1, -1, 1.0 },
        { demo<ExplainReflection>("Hand.png", { 0, 0, 200, 200 }), 0, "transform.scale.x", 1, -1, 1.0 },
        { demo<ExplainRotation>("Hand.png", { 0, 0, 200, 200 }), 0, "transform.rotation", 0, double(-1.5707964f), 2.0 },
    };
    for (const Case& c : cases) {
        touch(*c.demo);
        if (c.before > 0) {
            // transform() gives the slide's goal as soon as it starts, while presentedTransform()
            // would still show the copy on its way.
            EXPECT_EQ(c.demo->moveImg->transform(), AffineTransform::makeTranslation(-65, 0)) << "the glide's slide";
            advance(c.before);
        }
        const auto* a = dynamic_cast<const BasicAnimation*>(c.demo->moveImg->animationForKey("transform"));
        ASSERT_TRUE(a) << c.keyPath;
        EXPECT_EQ(a->keyPath(), c.keyPath);
        EXPECT_EQ(std::get<double>(*a->fromValue), c.from) << c.keyPath;
        // The comparison is exact, so the turn's expected end is the float -1.5707964f widened to
        // double. A quarter turn computed in double differs from it by about 4e-8 and would fail
        // here.
        EXPECT_EQ(std::get<double>(*a->toValue), c.to) << c.keyPath;
        EXPECT_DOUBLE_EQ(a->duration, c.duration) << c.keyPath;
        EXPECT_EQ(a->timingFunction, AnimationCurve::EaseInOut);
        // Together with the forward fill this keeps the final pose showing after the animation has
        // ended; without them the copy would jump back to its unflipped state.
        EXPECT_FALSE(a->removedOnCompletion);
        EXPECT_EQ(a->fillMode, FillMode::Forwards);
        // The cast yields the address of the demo's delegate part, which need not equal the
        // address of the demo itself.
        EXPECT_EQ(a->delegate().get(), static_cast<LayerAnimationDelegate*>(c.demo.get()));
        advance(0.1);
        EXPECT_TRUE(c.demo->block) << c.keyPath << ": blocked while it runs";
        const LayerAnimation* running = a;
        touch(*c.demo);
        EXPECT_EQ(c.demo->moveImg->animationForKey("transform"), running) << "not restarted while running";
        advance(c.duration);
        EXPECT_FALSE(c.demo->block) << c.keyPath;
        ASSERT_TRUE(c.demo->moveImg->animationForKey("transform")) << "the end stays visible";
        const bool turn = std::string(c.keyPath) == "transform.rotation";
        const Transform3D end = c.demo->moveImg->presentedLayerTransform();
        if (turn) {
            EXPECT_NEAR(end.m11, 0, 1e-6) << "a quarter turn";
            EXPECT_NEAR(end.m12, -1, 1e-6);
        } else {
            // A flip turns the sign of one scale and leaves the other at 1, so the product is -1
            // for either axis.
            EXPECT_NEAR(end.m11 * end.m22, -1, 1e-6) << c.keyPath << ": flipped";
        }
        // A second touch must begin again from the unflipped, unturned pose. The glide is left out
        // because its next run would open with the slide, not with a new flip.
        if (c.before == 0) {
            touch(*c.demo);
            const Transform3D again = c.demo->moveImg->presentedLayerTransform();
            EXPECT_NEAR(again.m11 * again.m22, 1, 1e-6) << c.keyPath << ": from the start";
            EXPECT_NEAR(again.m12, 0, 1e-6);
        }
    }
}

// Seen on screen: half way through the glide (slid, not yet flipped) the
// pale pattern shows beside the coloured copy; once flipped, the copy
// covers it again.
TEST_F(ElemSymmetryTest, GlideLandsOnThePalePatternOnScreen)
{
    auto d = demo<ExplainGlide>("Foot.png");
    // On black the pale pattern is half its tint: red 241 becomes about 120 and green 179 about
    // 90, the middle of the ranges below. The opaque copy keeps red 241 and the ground stays 0, so
    // neither is counted.
    d->setBackgroundColor(Color::black());
    // Pixels where only the pale pattern shows: the tint at half strength.
    auto paleOnly = [&] {
        const QImage shot = renderToImage(*d);
        int n = 0;
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 400; ++x) {
                const QColor c = shot.pixelColor(x, y);
                n += c.red() > 100 && c.red() < 135 && c.green() > 75 && c.green() < 105;
            }
        return n;
    };
    EXPECT_LT(paleOnly(), 300) << "a whole glide period off: the copy lies on the pale pattern";
    touch(*d);
    // Just past the slide, when the flip has hardly begun. The further 1.2 seconds outlast the
    // flip's one second.
    advance(1.02);
    EXPECT_GT(paleOnly(), 2000) << "slid half a period, not yet mirrored";
    advance(1.2);
    EXPECT_LT(paleOnly(), 300) << "mirrored: upper row on the lower and lower on the upper";
}

TEST_F(ElemSymmetryTest, PagePlacesItsFourDemosOnBothDevices)
{
    auto tablet = Page::make<Page_ElemSymmetry>(Rect { 0, 0, 1024, 768 });
    EXPECT_EQ(tablet->translation->frame(), (Rect { 560, 70, 500, 100 }));
    EXPECT_EQ(tablet->rotation->frame(), (Rect { 800, 390, 200, 200 }));
    EXPECT_TRUE(tablet->glide->moveImg->image());
    // The device is switched after the tablet page is made and before the phone page is, so both
    // layouts are checked in one test.
    useDevice({ .phone = true });
    auto phone = Page::make<Page_ElemSymmetry>(Rect { 0, 0, 320, 568 });
    EXPECT_EQ(phone->reflection->superview(), phone->action.get());
    EXPECT_EQ(phone->translation->transform(), AffineTransform::makeScale(0.7, 0.7));
    EXPECT_EQ(phone->rotation->transform(), AffineTransform::makeScale(0.6, 0.6));
}

} // namespace
} // namespace rodozidi::test
