// The colour symmetry demo: the centre search of every image type, the
// tile scales, the copy's fade after the turn, and for every generated
// coloured picture in a real OpenGL ES context that the turned copy lies
// shape on shape on the wallpaper (colours aside) and that the picture is
// the start again once the copy has faded.
#include "book/gl/ColQila2.h"
#include "platform/Bundle.h"
#include "platform/Paths.h"
#include "support/PlatformTestSupport.h"
#include "support/ViewTouches.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <cmath>
#include <filesystem>

using namespace rodozidi;

namespace {

class ColourTileTest : public test::VirtualTimeTest {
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
};

// Pixels that show a shape: clearly brighter than the dark ground.
bool shape(QRgb p) { return std::max({ qRed(p), qGreen(p), qBlue(p) }) > 110; }

// Share of pixels where one picture shows a shape and the other does not,
// away from the shapes' soft edges in `a`.
double shapeMismatch(const QImage& a, const QImage& b)
{
    int off = 0;
    for (int y = 1; y + 1 < a.height(); ++y)
        for (int x = 1; x + 1 < a.width(); ++x) {
            const bool inside = shape(a.pixel(x, y));
            bool edge = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    edge = edge || shape(a.pixel(x + dx, y + dy)) != inside;
            off += !edge && inside != shape(b.pixel(x, y));
        }
    return double(off) / (a.width() * a.height());
}

double shapeShare(const QImage& a)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += shape(a.pixel(x, y));
    return double(n) / (a.width() * a.height());
}

} // namespace

TEST(ColQila2Search, EveryImageTypeFindsItsCentres)
{
    struct Case {
        int type;
        Point tap;
        bool found;
        Point centre;
        int order;
    };
    const double c43 = 260.0 / 6;
    const Case cases[] = {
        { 6, { 75, 75 }, true, { 75, 75 }, 4 },
        { 6, { 75, 0 }, true, { 75, 0 }, 2 },
        { 5, { 160, 8 }, true, { 150, 0 }, 4 },
        { 0, { 75, 130 }, true, { 75, 130 }, 6 },
        { 0, { 75, 0 }, true, { 75, 0 }, 2 },
        { 0, { 75, 43 }, true, { 75, c43 }, 3 },
        { 7, { 150, 5 }, true, { 150, 0 }, 6 },
        { 1, { 37, 66 }, true, { 37.5, 65 }, 2 },
        { 9, { 0, 0 }, true, { 0, 0 }, 3 },
        { 9, { 75, 0 }, false, { 75, 0 }, 3 },
        { 8, { 150, 260 }, true, { 150, 260 }, 6 },
        // 30 points from every candidate.
        { 0, { 105, 100 }, false, {}, 0 },
        { 6, { 40, 40 }, false, {}, 0 },
    };
    for (const Case& c : cases) {
        const auto s = ColQila2::searchCentre(c.type, c.tap);
        EXPECT_EQ(s.found, c.found) << c.type << " " << c.tap.x << "," << c.tap.y;
        if (!c.found || !s.found)
            continue;
        EXPECT_NEAR(s.at.x, c.centre.x, 1e-9) << c.type << " " << c.tap.x << "," << c.tap.y;
        EXPECT_NEAR(s.at.y, c.centre.y, 1e-9) << c.type << " " << c.tap.x << "," << c.tap.y;
        EXPECT_EQ(s.order, c.order) << c.type << " " << c.tap.x << "," << c.tap.y;
    }

    struct Scale {
        int type;
        double sx, sy;
    };
    const double r3 = 1 / std::sqrt(3.0);
    for (const Scale& s : { Scale { 0, 1, r3 }, Scale { 1, 1.0 / 3, r3 }, Scale { 5, 0.5, 0.5 }, Scale { 6, 1, 1 },
                            Scale { 7, 1, r3 }, Scale { 8, 0.5, r3 / 2 }, Scale { 9, 1, r3 } }) {
        const auto t = ColQila2::tileScale(s.type);
        ASSERT_TRUE(t) << s.type;
        EXPECT_NEAR(t->a, s.sx, 1e-12) << s.type;
        EXPECT_NEAR(t->d, s.sy, 1e-12) << s.type;
    }
    EXPECT_FALSE(ColQila2::tileScale(3));
}

TEST_F(ColourTileTest, CopyTurnsAtFullStrengthThenFadesInTwentySteps)
{
    GLDemoView::Environment env;
    env.contentScale = 0.25;
    auto view = View::make<ColQila2>(Rect { 0, 0, 450, 450 }, env);
    ASSERT_FALSE(view->failed());
    view->setIm("ColorQilaKachel6.jpg", 6);
    view->timeframe = 10;
    view->centerx = view->centery = 75;
    view->ind = 4;
    view->startRotAnimation();
    for (int step = 1; step <= 10; ++step) {
        view->anim();
        if (step < 10) {
            EXPECT_DOUBLE_EQ(view->copyAlpha, 0.8) << step;
        }
    }
    EXPECT_NEAR(view->angle, M_PI / 2, 1e-12);
    // The turn's last step already begins the fade.
    EXPECT_NEAR(view->copyAlpha, 0.76, 1e-12);
    for (int fade = 2; fade <= 20; ++fade) {
        ASSERT_TRUE(view->running()) << fade;
        view->anim();
        EXPECT_NEAR(view->copyAlpha, 0.8 * (1 - fade / 20.0), 1e-12) << fade;
        EXPECT_NEAR(view->angle, M_PI / 2, 1e-12) << fade;
    }
    EXPECT_FALSE(view->running());
    EXPECT_EQ(view->count2, 200);
}

TEST_F(ColourTileTest, TurnedCopyLiesShapeOnShapeForEveryPicture)
{
    struct Picture {
        const char* name;
        int type;
        Point tap;
    };
    // A lattice point, a midpoint or a triangle centre of each lattice.
    const Picture pictures[] = {
        { "ColorQilaKachel1.jpg", 7, { 150, 0 } },  { "ColorQilaKachel4.jpg", 0, { 225, 130 } },
        { "ColorQilaKachel3.jpg", 0, { 75, 0 } },   { "ColorQilaKachel2.jpg", 1, { 150, 173 } },
        { "ColorQilaKachel5.jpg", 1, { 225, 130 } }, { "ColorQilaKachel8.jpg", 5, { 150, 150 } },
        { "ColorQilaKachel6.jpg", 6, { 225, 150 } }, { "ColorQilaKachel7.jpg", 8, { 150, 260 } },
        { "ColorQilaKachel9.jpg", 9, { 150, 87 } },
    };
    const auto dir = std::filesystem::path(RODOZIDI_TEST_BUNDLE).parent_path() / "screenshots" / "tiles";
    std::filesystem::create_directories(dir);
    for (const Picture& p : pictures) {
        SCOPED_TRACE(p.name);
        GLDemoView::Environment env;
        env.contentScale = 0.5;
        auto view = View::make<ColQila2>(Rect { 0, 0, 450, 450 }, env);
        ASSERT_FALSE(view->failed());
        view->timeframe = 6;
        view->setIm(p.name, p.type);
        view->render();
        const QImage start = view->contents();
        EXPECT_GT(shapeShare(start), 0.03) << "shapes on the ground";

        ViewTouches::begin(*view, p.tap);
        ViewTouches::end(*view, p.tap);
        advance(0.5);
        for (int i = 0; i < 100 && view->count < 3; ++i)
            advance(0.005);
        ASSERT_TRUE(view->running());
        // Half way the shapes of the copy stand between those of the wallpaper.
        EXPECT_GT(shapeMismatch(start, view->contents()), 0.01);
        for (int i = 0; i < 100 && view->count2 == 0; ++i)
            advance(0.005);
        ASSERT_TRUE(view->running());
        EXPECT_NEAR(view->copyAlpha, 0.76, 1e-9);
        const QImage turned = view->contents();
        EXPECT_LT(shapeMismatch(start, turned), 0.001);
        (void)turned.save(QString::fromStdString((dir / (std::string("turned ") + p.name + ".png")).string()));
        advance(0.3);
        EXPECT_FALSE(view->running());
        EXPECT_EQ(view->contents(), start);
    }
}
