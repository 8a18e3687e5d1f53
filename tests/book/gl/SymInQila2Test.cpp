// The symmetry finder and its overlay: the tap and swipe verdicts, the
// overlay's trail and marks on pixels, and in a real OpenGL ES context that
// every animation of every generated p4g tile ends on a picture equal to the
// start (the copy lies on the wallpaper again), while a move that is no
// symmetry does not; also that a stale gesture and a second start do not
// double the steps, and that the glide runs on the frame clock.
#include "book/gl/SymInQila2.h"
#include "book/gl/SwipePresenter.h"
#include "platform/Bundle.h"
#include "platform/Paths.h"
#include "platform/UserDefaults.h"
#include "platform/ViewRenderer.h"
#include "support/PlatformTestSupport.h"
#include "support/ViewTouches.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <cmath>
#include <filesystem>

using namespace rodozidi;

namespace {

class TileTest : public test::VirtualTimeTest {
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        Paths::setBundleFolder(RODOZIDI_TEST_BUNDLE);
        Bundle::reset();
    }
    void TearDown() override
    {
        Paths::setBundleFolder("");
        Bundle::reset();
        VirtualTimeTest::TearDown();
    }
    // At half density: the geometry is in points, the pictures cost a quarter.
    std::shared_ptr<SymInQila2> finder(int steps)
    {
        GLDemoView::Environment env;
        env.contentScale = 0.5;
        auto view = View::make<SymInQila2>(Rect { 0, 0, 450, 450 }, env);
        view->timeframe = steps;
        return view;
    }
    static void tap(View& view, Point at)
    {
        ViewTouches::begin(view, at);
        ViewTouches::end(view, at);
    }
    static void swipe(View& view, Point from, Point to)
    {
        ViewTouches::begin(view, from);
        ViewTouches::moveTo(view, { (from.x + to.x) / 2, (from.y + to.y) / 2 });
        ViewTouches::end(view, to);
    }
};

std::filesystem::path tileShotFolder()
{
    const auto dir = std::filesystem::path(RODOZIDI_TEST_BUNDLE).parent_path() / "screenshots" / "tiles";
    std::filesystem::create_directories(dir);
    return dir;
}

// Share of pixels whose colour differs by more than 24 in some channel.
double tileDiffering(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return 1;
    int off = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            if (std::abs(p.red() - q.red()) > 24 || std::abs(p.green() - q.green()) > 24
                || std::abs(p.blue() - q.blue()) > 24)
                ++off;
        }
    return double(off) / (a.width() * a.height());
}

} // namespace

TEST(SymInQila2Geometry, TapsSnapToTheGridAndCountOnlyNearOnes)
{
    struct Case {
        Point tap;
        Point centre;
        int order;
        bool near;
    };
    const Case cases[] = {
        { { 80, 70 }, { 75, 75 }, 2, true },
        { { 75, 2 }, { 75, 0 }, 4, true },
        { { 100, 100 }, { 75, 75 }, 2, false },
        // Halfway snaps away from zero, to the larger index.
        { { 112.5, 150 }, { 150, 150 }, 2, false },
        { { 0, 0 }, { 0, 0 }, 2, true },
        { { 300, 368 }, { 300, 375 }, 4, true },
    };
    for (const Case& c : cases) {
        const auto centre = SymInQila2::snapCentre(c.tap);
        EXPECT_EQ(centre.at.x, c.centre.x) << c.tap.x << "," << c.tap.y;
        EXPECT_EQ(centre.at.y, c.centre.y) << c.tap.x << "," << c.tap.y;
        EXPECT_EQ(centre.order, c.order) << c.tap.x << "," << c.tap.y;
        EXPECT_EQ(SymInQila2::near(c.tap, centre), c.near) << c.tap.x << "," << c.tap.y;
    }
}

TEST(SymInQila2Geometry, SwipesFindTheAxesTheyRunAlong)
{
    const double diag = 75 * std::sqrt(0.5);
    struct Case {
        const char* what;
        Point from, to;
        bool found;
        bool glide;
        double distance; // of the axis from the view's origin, signed along its normal
        double shift;
    };
    const double s47 = std::tan(47 * M_PI / 180), s50 = std::tan(50 * M_PI / 180);
    const Case cases[] = {
        { "along y = 112", { 40, 112 }, { 400, 112 }, true, true, -112.5, 75 },
        { "along y = 75, between axes", { 40, 75 }, { 400, 75 }, false, false, 0, 0 },
        { "down x = 190", { 190, 20 }, { 190, 400 }, true, true, 187.5, 75 },
        { "diagonal through the origin", { 0, 0 }, { 300, 300 }, true, false, 0, 2 * diag },
        { "the next diagonal", { 2 * diag * std::sqrt(0.5), 0 }, { 2 * diag * std::sqrt(0.5) + 300, 300 }, true,
          true, -diag, 2 * diag },
        { "47 degrees", { 0, 0 }, { 200, 200 * s47 }, true, false, 0, 2 * diag },
        { "50 degrees", { 0, 0 }, { 200, 200 * s50 }, false, false, 0, 0 },
        { "leftwards, tilted up", { 400, 113 }, { 100, 110 }, true, true, 112.5, 75 },
        { "leftwards, tilted down", { 400, 110 }, { 100, 113 }, true, true, 112.5, 75 },
    };
    for (const Case& c : cases) {
        const auto axis = SymInQila2::findAxis(c.from, c.to);
        ASSERT_EQ(axis.has_value(), c.found) << c.what;
        if (!axis)
            continue;
        EXPECT_EQ(axis->glide, c.glide) << c.what;
        EXPECT_NEAR(axis->shift, c.shift, 1e-3) << c.what;
        // The foot is the midpoint of the two far points; its distance from the origin along the normal.
        const Point foot { (axis->p1.x + axis->p2.x) / 2, (axis->p1.y + axis->p2.y) / 2 };
        const double len = std::hypot(axis->p1.x - axis->p2.x, axis->p1.y - axis->p2.y);
        EXPECT_NEAR(len, 6000, 1e-6) << c.what;
        const Point t { (axis->p1.x - axis->p2.x) / len, (axis->p1.y - axis->p2.y) / len };
        const double signedDistance = foot.x * t.y - foot.y * t.x;
        EXPECT_NEAR(std::abs(signedDistance), std::abs(c.distance), 1e-6) << c.what;
    }
}

TEST(SymInQila2Geometry, GesturesSortByDistanceAndPhasesByScreen)
{
    struct Case {
        double moved;
        TileView::Gesture gesture;
    };
    for (const Case& c : { Case { 0, TileView::Gesture::Tap }, Case { 9.9, TileView::Gesture::Tap },
                           Case { 30, TileView::Gesture::Neither }, Case { 50, TileView::Gesture::Neither },
                           Case { 50.1, TileView::Gesture::Swipe }, Case { 400, TileView::Gesture::Swipe } })
        EXPECT_EQ(TileView::classify({ 100, 100 }, { 100 + c.moved * 0.6, 100 + c.moved * 0.8 }), c.gesture)
            << c.moved;
    EXPECT_EQ(TileView::timeframeFor(false, false), 200);
    EXPECT_EQ(TileView::timeframeFor(true, true), 200);
    EXPECT_EQ(TileView::timeframeFor(true, false), 80);
    const auto m = TileView::trans(AffineTransform { 1, 2, 3, 4, 5, 6 });
    const std::array<float, 16> expected { 1, 2, 0, 0, 3, 4, 0, 0, 0, 0, 1, 0, 5, 6, 0, 1 };
    EXPECT_EQ(m, expected);
}

TEST_F(TileTest, PresenterKeepsTenNewestPointsAndDrawsItsMarks)
{
    test::ensureGuiApp();
    auto sp = View::make<SwipePresenter>(Rect { 0, 0, 100, 100 });
    sp->opaque = false;
    // Nothing to draw: the view stays clear.
    QImage empty = renderToImage(*sp);
    for (int y = 0; y < 100; y += 7)
        for (int x = 0; x < 100; x += 7)
            ASSERT_EQ(qAlpha(empty.pixel(x, y)), 0);

    sp->dim();
    advance(0.6);
    EXPECT_EQ(sp->alpha(), 0);
    for (int i = 0; i < 11; ++i)
        sp->addPoint({ double(5 * i), 50 });
    EXPECT_EQ(sp->alpha(), 0.6);
    ASSERT_EQ(SwipePresenter::trail().size(), 10u);
    EXPECT_EQ(SwipePresenter::trail().front().x, 50);
    EXPECT_EQ(SwipePresenter::trail().back().x, 5);

    // The trail is blue, widest at the newest point.
    sp->setAlpha(1);
    QImage trail = renderToImage(*sp);
    const QColor newest = trail.pixelColor(50, 53);
    EXPECT_GT(newest.blue(), 150);
    EXPECT_LT(newest.red(), 100);
    EXPECT_EQ(qAlpha(trail.pixel(30, 80)), 0);

    sp->addLineFrom({ -1000, 20 }, { 1000, 20 });
    EXPECT_TRUE(SwipePresenter::trail().empty());
    sp->addCenter({ 70, 70 });
    EXPECT_TRUE(sp->reflection && sp->center && !sp->glide);
    const QImage marks = renderToImage(*sp);
    // Light at the centre and on the line, clear elsewhere.
    EXPECT_GT(qAlpha(marks.pixel(70, 70)), 60);
    EXPECT_GT(qAlpha(marks.pixel(50, 20)), 30);
    EXPECT_EQ(qAlpha(marks.pixel(90, 45)), 0);
    marks.save(QString::fromStdString((tileShotFolder() / "presenter_marks.png").string()));

    // The glide shares the line's end points: the mirror moves with it.
    sp->addGlideFrom({ 20, -1000 }, { 20, 1000 });
    EXPECT_EQ(sp->x1, 20);
    EXPECT_EQ(sp->y2, 1000);
    EXPECT_TRUE(sp->glide && sp->reflection);
    sp->makeEmpty();
    sp->addGlideFrom({ 20, -1000 }, { 20, 1000 });
    const QImage dashed = renderToImage(*sp);
    // The dashes leave gaps along the glide line.
    int lit = 0, dark = 0;
    for (int y = 30; y < 62; ++y)
        (qAlpha(dashed.pixel(20, y)) > 30 ? lit : dark)++;
    EXPECT_GT(lit, 6);
    EXPECT_GT(dark, 6);
    EXPECT_EQ(qAlpha(dashed.pixel(50, 20)), 0);

    // The marks are stroked once and kept while they and the view's place
    // stay: a demo repaints them with every frame of a fold.
    const int drawn = sp->marksDrawn();
    const QImage again = renderToImage(*sp);
    EXPECT_EQ(sp->marksDrawn(), drawn);
    EXPECT_EQ(again, dashed);
    renderToImage(*sp, 1.25);
    EXPECT_EQ(sp->marksDrawn(), drawn + 1);
    sp->addCenter({ 40, 40 });
    const QImage withCentre = renderToImage(*sp);
    EXPECT_EQ(sp->marksDrawn(), drawn + 2);
    EXPECT_GT(qAlpha(withCentre.pixel(40, 40)), 60);
    EXPECT_EQ(qAlpha(dashed.pixel(40, 40)), 0);

    sp->addPoint({ 10, 10 });
    View::make<SwipePresenter>(Rect { 0, 0, 10, 10 });
    EXPECT_TRUE(SwipePresenter::trail().empty());
    sp->makeEmpty();
    EXPECT_FALSE(sp->center || sp->reflection || sp->glide);
}

TEST_F(TileTest, EveryAnimationOfEveryTileEndsOnTheStartPicture)
{
    for (const char* tile : { "P4GKachel.png", "P4GKachel2.png", "P4GKachel3.png", "P4GKachel4.png",
                              "P4GKachel7.png" }) {
        SCOPED_TRACE(tile);
        auto view = finder(10);
        ASSERT_FALSE(view->failed());
        view->setIm(tile);
        view->render();
        const QImage start = view->contents();
        ASSERT_EQ(start.size(), QSize(225, 225));

        struct Move {
            const char* what;
            std::function<void()> gesture;
        };
        const Move moves[] = {
            { "quarter turn", [&] { tap(*view, { 77, 3 }); } },
            { "half turn", [&] { tap(*view, { 150, 148 }); } },
            { "fold over a diagonal mirror", [&] { swipe(*view, { 10, 10 }, { 300, 300 }); } },
            { "glide along an edge", [&] { swipe(*view, { 20, 262 }, { 420, 262 }); } },
            { "glide along a diagonal", [&] { swipe(*view, { 75, 0 }, { 375, 300 }); } },
        };
        for (const Move& m : moves) {
            SCOPED_TRACE(m.what);
            m.gesture();
            advance(0.55);
            ASSERT_TRUE(view->running());
            // Half way the copy has left the wallpaper.
            advance(0.02);
            if (std::string(m.what).rfind("glide", 0) != 0) {
                EXPECT_GT(tileDiffering(view->contents(), start), 0.05);
            }
            advance(0.5);
            EXPECT_FALSE(view->running());
            const QImage end = view->contents();
            EXPECT_LT(tileDiffering(end, start), 0.002);
            if (std::string(tile) == "P4GKachel.png")
                (void)end.save(QString::fromStdString((tileShotFolder() / (std::string("after ") + m.what + ".png")).string()));
        }
        // A quarter turn about a half-turn centre is no symmetry: the copy stands off.
        view->globalTrafo = AffineTransform::makeTranslation(-0.5, -0.5)
                                .concat(AffineTransform::makeRotation(M_PI / 2))
                                .concat(AffineTransform::makeTranslation(0.5, 0.5));
        view->render();
        EXPECT_GT(tileDiffering(view->contents(), start), 0.05);
    }
}

TEST_F(TileTest, GuessesThatAreNoSymmetryAndTouchesDuringAnAnimationDoNothing)
{
    auto view = finder(20);
    ASSERT_FALSE(view->failed());
    const QImage start = view->contents();
    struct Case {
        const char* what;
        Point from, to;
    };
    for (const Case& c : { Case { "tap 35 points off", { 100, 100 }, { 100, 100 } },
                           Case { "a 30 point move", { 75, 75 }, { 105, 75 } },
                           Case { "swipe between axes", { 40, 75 }, { 400, 75 } },
                           Case { "swipe at 20 degrees", { 0, 0 }, { 300, 109 } } }) {
        swipe(*view, c.from, c.to);
        advance(0.6);
        EXPECT_FALSE(view->running()) << c.what;
    }
    EXPECT_EQ(view->contents(), start);

    tap(*view, { 75, 75 });
    advance(0.55);
    ASSERT_TRUE(view->running());
    const int before = view->count;
    ViewTouches::begin(*view, { 300, 300 });
    EXPECT_TRUE(SwipePresenter::trail().empty());
    ViewTouches::end(*view, { 300, 300 });
    advance(0.6);
    EXPECT_FALSE(view->running());
    // The stray tap did not start a second turn.
    EXPECT_EQ(view->count, 20);
    EXPECT_LT(before, 20);
}

TEST_F(TileTest, StaleFadesAndSecondStartsDoNotStackAndTheGlideFollowsFrames)
{
    auto view = finder(20);
    ASSERT_FALSE(view->failed());
    // A tap whose trail is still fading when the next touch begins is forgotten.
    tap(*view, { 75, 2 });
    advance(0.2);
    ViewTouches::begin(*view, { 200, 200 });
    advance(0.6);
    EXPECT_FALSE(view->running());
    ViewTouches::end(*view, { 300, 240 });
    advance(0.6);
    EXPECT_FALSE(view->running());

    // A start over a running animation replaces its timer: the steps come at
    // one per 10 ms, not two.
    view->centerx = 75;
    view->centery = 0;
    view->ind = 4;
    view->startRotAnimation();
    view->startRotAnimation();
    advance(0.105);
    EXPECT_EQ(view->count, 10);
    advance(0.2);
    EXPECT_FALSE(view->running());

    // The glide moves a few steps per display frame.
    swipe(*view, { 20, 262 }, { 420, 262 });
    advance(0.51);
    ASSERT_TRUE(view->running());
    const int atFade = view->count;
    advance(0.1);
    const int steps = view->count - atFade;
    EXPECT_EQ(steps % SymInQila2::kGlideStepsPerFrame, 0);
    EXPECT_GE(steps, 5 * SymInQila2::kGlideStepsPerFrame);
    EXPECT_LE(steps, 7 * SymInQila2::kGlideStepsPerFrame);
}

TEST_F(TileTest, TileProgramTakesEveryInputTheTileViewsSend)
{
    auto view = finder(4);
    ASSERT_FALSE(view->failed());
    const GLuint program = view->programHandle();
    ASSERT_NE(program, 0u);
    for (const char* attribute : { "a_position", "texCoords" })
        EXPECT_GE(glGetAttribLocation(program, attribute), 0) << attribute;
    for (const char* uniform : { "my_texture", "modelview", "alpha", "angle", "mx", "my" })
        EXPECT_NE(glGetUniformLocation(program, uniform), -1) << uniform << " is not used by the program";
}
