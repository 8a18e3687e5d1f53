// The kaleidoscope in a real OpenGL ES 2.0 context (headless Mesa), drawn at
// a fraction of its size: the mirror lines the program receives, the tiling
// of each triangle, mirror symmetry in the pixels, the round window of the
// radius, gestures through the view's touch handlers, and pictures of the
// three kaleidoscopes in screenshots/gl/ for a person to look at.
#include "book/gl/ReflectionView2.h"
#include "gpu/gles/ShaderManager.h"
#include "platform/Bundle.h"
#include "platform/Event.h"
#include "platform/Touch.h"
#include "platform/Paths.h"
#include "platform/DesktopGestures.h"
#include "platform/Window.h"
#include "support/LogCapture.h"
#include "support/PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <filesystem>

using namespace rodozidi;

namespace {

// Every texture point a colour of its own: red grows to the right, green
// downwards, blue in bands; so a copy shows which part it repeats.
std::optional<GlesImage> gradientPicture(const std::string&)
{
    const int w = 60, h = 45;
    GlesImage image { w, h, std::vector<uint8_t>(size_t(w * h * 4)) };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p = image.pixels.data() + (y * w + x) * 4;
            p[0] = uint8_t(40 + 200 * x / (w - 1));
            p[1] = uint8_t(40 + 200 * y / (h - 1));
            p[2] = uint8_t(((x / 6 + y / 6) % 2) ? 200 : 60);
            p[3] = 255;
        }
    }
    return image;
}

// A fifth of a point a pixel: 90 by 90 pixels for the 450-point view.
constexpr double kScale = 0.2;

GLDemoView::Environment kaleidoEnvironment(bool realPictures = false)
{
    GLDemoView::Environment env;
    env.contentScale = kScale;
    if (!realPictures)
        env.readImage = &gradientPicture;
    return env;
}

QPoint px(double x, double y) { return { int(x * kScale), int(y * kScale) }; }

int brightness(const QColor& c) { return c.red() + c.green() + c.blue(); }

int colourDistance(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

std::filesystem::path kaleidoShots()
{
    const auto dir = std::filesystem::path(RODOZIDI_TEST_BUNDLE).parent_path() / "screenshots" / "gl";
    std::filesystem::create_directories(dir);
    return dir;
}

class ReflectionView2Test : public test::VirtualTimeTest {
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        Paths::setBundleFolder(RODOZIDI_TEST_BUNDLE);
        Bundle::reset();
        KaleidoTouchSlots::shared().clear();
    }
    void TearDown() override
    {
        KaleidoTouchSlots::shared().clear();
        Paths::setBundleFolder("");
        Bundle::reset();
        VirtualTimeTest::TearDown();
    }
    std::shared_ptr<ReflectionView2> make(bool realPictures = false)
    {
        auto view = std::make_shared<ReflectionView2>(Rect(0, 0, 450, 450), kaleidoEnvironment(realPictures));
        EXPECT_FALSE(view->failed());
        return view;
    }
    static std::vector<float> uniform(GLuint program, const char* name, int count)
    {
        std::vector<float> v(4, 0.0f);
        glGetUniformfv(program, glGetUniformLocation(program, name), v.data());
        v.resize(size_t(count));
        return v;
    }
    // Sends one touch phase for the given fingers through the view's handlers.
    static void touch(ReflectionView2& view, TouchPhase phase, const TouchSet& fingers)
    {
        Event e;
        e.setAllTouches(fingers);
        switch (phase) {
        case TouchPhase::Began: view.touchesBegan(fingers, e); break;
        case TouchPhase::Moved: view.touchesMoved(fingers, e); break;
        case TouchPhase::Ended: view.touchesEnded(fingers, e); break;
        default: view.touchesCancelled(fingers, e); break;
        }
    }
    static std::shared_ptr<Touch> finger(Point at)
    {
        auto t = std::make_shared<Touch>();
        t->windowLocation = t->previousWindowLocation = at;
        return t;
    }
    static void moveTo(const std::shared_ptr<Touch>& t, Point to)
    {
        t->previousWindowLocation = t->windowLocation;
        t->windowLocation = to;
    }
};

} // namespace

TEST_F(ReflectionView2Test, ProgramReceivesTheMirrorLinesOfEachTriangle)
{
    auto view = make();
    ASSERT_EQ(view->framesPresented(), 1);
    const GLuint program = view->programHandle();
    ASSERT_NE(program, 0u);
    for (const char* name : { "Projection", "Modelview", "Texture", "tint", "frame", "border", "rad", "radv", "n1",
                              "n2", "n3", "d1", "d2", "d3" })
        EXPECT_NE(glGetUniformLocation(program, name), -1) << name << " is not used by the program";
    for (const char* name : { "Position", "SourceColor", "TexCoordIn" })
        EXPECT_GE(glGetAttribLocation(program, name), 1) << name;

    struct Case {
        int group;
        int triangles;
        float n[3][2];
        float d[3];
    };
    const Case cases[] = {
        { 0, 1351, { { 0, 10 }, { 9.176629f, -3.973597f }, { -9.176629f, -3.973597f } }, { 16.0f / 3, 1.551400f, -6.707566f } },
        { 1, 2701, { { 0, 10 }, { 6.099943f, -7.924058f }, { -9.176629f, -3.973597f } }, { 16.0f / 3, -1.786187f, -6.707566f } },
        { 2, 969, { { 7.5f, 0 }, { -6, 4.5f }, { 0, -7.5f } }, { 3, 0, -5 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        view->group = c.group;
        view->render();
        EXPECT_EQ(view->tiling().triangleCount(), c.triangles);
        EXPECT_EQ(view->tiling().vcount, 9 * c.triangles);
        EXPECT_EQ(view->tiling().tvcount, 6 * c.triangles);
        const char* normals[3] = { "n1", "n2", "n3" };
        const char* offsets[3] = { "d1", "d2", "d3" };
        for (int i = 0; i < 3; ++i) {
            const auto n = uniform(program, normals[i], 2);
            EXPECT_NEAR(n[0], c.n[i][0], 2e-5) << normals[i];
            EXPECT_NEAR(n[1], c.n[i][1], 2e-5) << normals[i];
            EXPECT_NEAR(uniform(program, offsets[i], 1)[0], c.d[i], 2e-5) << offsets[i];
        }
    }
    // A triangle number out of range keeps the last tiling and lines.
    view->group = 7;
    view->render();
    EXPECT_EQ(view->tiling().triangleCount(), 969);
    EXPECT_NEAR(uniform(program, "n1", 2)[0], 7.5f, 1e-5);

    // The picture quad spans 600 by 450; the triangle's first copy is where
    // it stands on screen: (240, 240), (300, 240), (270, 240 + 30 sqrt 3).
    EXPECT_EQ(view->pictureQuad().triangleCount(), 2);
    EXPECT_EQ(view->pictureQuad().position(1), glm::vec3(600, 0, 0));
    EXPECT_EQ(view->pictureQuad().position(5), glm::vec3(600, 450, 0));
    view->group = 0;
    view->render();
    const AffineTransform t = view->tglobalTrafo();
    const glm::vec3 c = view->tiling().position(2);
    const Point onScreen = t.apply(Point(c.x, c.y));
    EXPECT_NEAR(onScreen.x, 270, 1e-3);
    EXPECT_NEAR(onScreen.y, 240 + 30 * std::sqrt(3.0), 1e-3);
    const glm::mat4 m = ReflectionView2::trans(AffineTransform(1, 2, 3, 4, 5, 6));
    EXPECT_EQ(m[0][0], 1);
    EXPECT_EQ(m[0][1], 2);
    EXPECT_EQ(m[1][0], 3);
    EXPECT_EQ(m[1][1], 4);
    EXPECT_EQ(m[3][0], 5);
    EXPECT_EQ(m[3][1], 6);
    EXPECT_EQ(m[2][2], 1);
}

TEST_F(ReflectionView2Test, CopiesMirrorThePictureUnderTheTriangle)
{
    auto view = make();
    view->group = 2;
    view->render();
    const QImage frame = view->contents();
    ASSERT_EQ(frame.size(), QSize(90, 90));
    frame.scaled(360, 360).save(QString::fromStdString((kaleidoShots() / "kaleido_gradient_square.png").string()));
    // The square triangle stands at (240, 240), (240, 300), (300, 300): its
    // mirrors are x = 240, y = 300 and the diagonal. Points mirrored in them
    // show the same spot of the picture.
    struct Pair {
        Point p, q;
    };
    const Pair pairs[] = {
        { { 262, 285 }, { 218, 285 } },   // across x = 240
        { { 262, 285 }, { 262, 315 } },   // across y = 300
        { { 262, 285 }, { 285, 262 } },   // across the diagonal
        { { 262, 285 }, { 85, 160 } },    // a copy in a far cell: turned by a half turn about (140, 200)... via the lattice
        { { 130, 110 }, { 110, 130 } },   // across a diagonal of another cell
    };
    int same = 0;
    for (const Pair& pair : pairs) {
        const QColor a = frame.pixelColor(px(pair.p.x, pair.p.y)), b = frame.pixelColor(px(pair.q.x, pair.q.y));
        same += colourDistance(a, b) < 40;
    }
    EXPECT_GE(same, 4);
    // The triangle's own picture is bright; the view is filled: no black hole.
    EXPECT_GT(brightness(frame.pixelColor(px(262, 285))), 150);
    int black = 0;
    for (int y = 0; y < 90; y += 3)
        for (int x = 0; x < 90; x += 3)
            black += brightness(frame.pixelColor(x, y)) < 20;
    EXPECT_LT(black, 250); // the copies' black borders only, no hole

    // The same spot far away, copied by the lattice: the cell at (340, 340)
    // is the cell at (240, 240) moved by 100 triangle units = 120 points.
    EXPECT_LT(colourDistance(frame.pixelColor(px(262, 285)), frame.pixelColor(px(262 - 120, 285 - 120))), 40);
}

TEST_F(ReflectionView2Test, RadiusOpensARoundWindowOnThePicture)
{
    auto view = make();
    const QImage full = view->contents();
    view->rad = 153;
    // Properties take effect at the next frame.
    EXPECT_EQ(view->contents(), full);
    view->render();
    const QImage round = view->contents();
    // Inside the circle of 153 points about the middle the copies shine;
    // in the view's corners only the dimmed picture is left.
    const QPoint corner = px(20, 20), middle = px(262, 270);
    EXPECT_GT(brightness(round.pixelColor(middle)), 150);
    EXPECT_LT(brightness(round.pixelColor(corner)), brightness(full.pixelColor(corner)));
    EXPECT_LT(brightness(round.pixelColor(corner)), 0.45 * (40 + 40 + 60) + 10 + 0.45 * 200);
    // The triangle's white outline stays.
    int white = 0;
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 90; ++x)
            white += round.pixelColor(x, y).red() > 215 && round.pixelColor(x, y).green() > 215
                && round.pixelColor(x, y).blue() > 215;
    EXPECT_GT(white, 3);
    // At the slider's far end the circle holds the whole view.
    view->rad = 510;
    view->render();
    EXPECT_GT(brightness(view->contents().pixelColor(corner)), brightness(round.pixelColor(corner)));
}

TEST_F(ReflectionView2Test, FingersMoveThePictureOrTheTriangle)
{
    auto view = make();
    const QImage before = view->contents();
    const int frames = view->framesPresented();
    // Picture drag: the tiling stays, the picture moves by the finger's step.
    auto f = finger({ 100, 100 });
    touch(*view, TouchPhase::Began, { f });
    EXPECT_EQ(view->framesPresented(), frames);
    moveTo(f, { 140, 130 });
    touch(*view, TouchPhase::Moved, { f });
    touch(*view, TouchPhase::Ended, { f });
    EXPECT_EQ(view->framesPresented(), frames + 1);
    EXPECT_EQ(view->globalTrafo(), AffineTransform::makeTranslation(40, 30));
    EXPECT_EQ(view->tglobalTrafo(), AffineTransform::makeScale(1.2, 1.2));
    EXPECT_NE(view->contents(), before);
    EXPECT_NEAR(view->tiling().texCoord(0).x, (200 * 1.2 - 40) / 600.0, 1e-6);

    // Triangle drag.
    view->triangleMove = true;
    auto g = finger({ 200, 200 });
    touch(*view, TouchPhase::Began, { g });
    moveTo(g, { 180, 210 });
    touch(*view, TouchPhase::Moved, { g });
    touch(*view, TouchPhase::Ended, { g });
    EXPECT_EQ(view->globalTrafo(), AffineTransform::makeTranslation(40, 30));
    const AffineTransform t = view->tglobalTrafo();
    EXPECT_NEAR(t.tx, -20, 1e-9);
    EXPECT_NEAR(t.ty, 10, 1e-9);

    // Two fingers spread on the triangle: it grows, within its bound.
    auto a = finger({ 200, 225 }), b = finger({ 250, 225 });
    touch(*view, TouchPhase::Began, { a, b });
    moveTo(a, { 0, 225 });
    moveTo(b, { 450, 225 });
    touch(*view, TouchPhase::Moved, { a, b });
    touch(*view, TouchPhase::Ended, { a, b });
    EXPECT_NEAR(MovedTransform::scaleOf(view->tglobalTrafo()), ReflectionView2::kMaxTriangleScale, 1e-5);
    EXPECT_EQ(view->toldglobalTrafo(), view->tglobalTrafo());
    EXPECT_EQ(KaleidoTouchSlots::shared().count(), 0);

    // After shutdown nothing draws any more.
    view->shutdown();
    const int last = view->framesPresented();
    view->render();
    EXPECT_EQ(view->framesPresented(), last);
    EXPECT_FALSE(view->tiling().allocated());
}

// The kaleidoscope of a page in a window: the tablet's 450-point square, or
// the phone's 320-point one (the same model square, seen smaller).
struct KaleidoOnScreen {
    explicit KaleidoOnScreen(bool phone)
        : window(phone ? Size { 320, 667 } : Size { 1024, 768 }, !phone)
        , script(window)
    {
        window.resize(phone ? 320 : 1024, phone ? 667 : 768);
        view = std::make_shared<ReflectionView2>(phone ? Rect(0, 0, 320, 320) : Rect(100, 50, 450, 450),
                                                 kaleidoEnvironment());
        view->multipleTouchEnabled = true;
        window.rootView()->addSubview(view);
    }
    // The view's point at window point p, in the view's model units.
    Point model(Point p) const
    {
        return view->convertPointFrom(p, nullptr) * (ReflectionView2::kModelSide / view->bounds().width());
    }
    Window window;
    test::TouchScript script;
    std::shared_ptr<ReflectionView2> view;
};

TEST_F(ReflectionView2Test, WheelTouchpadAndRightDragMoveThePictureAndTheTriangleAsTwoFingersDo)
{
    test::ensureGuiApp();
    const Point p { 325, 275 };
    for (const bool triangle : { false, true })
        for (const test::DesktopGestureCase& k : test::desktopGestureCases()) {
            SCOPED_TRACE(k.what + (triangle ? " (triangle)" : " (picture)"));
            KaleidoOnScreen byTouch(false), byDesktop(false);
            byTouch.view->triangleMove = byDesktop.view->triangleMove = triangle;
            test::touchGestureFor(byTouch.script, k, p);
            k.act(byDesktop.script, p);
            advance(DesktopGestures::kWheelPause + 0.01);
            const AffineTransform expected = triangle ? byTouch.view->tglobalTrafo() : byTouch.view->globalTrafo();
            const AffineTransform got = triangle ? byDesktop.view->tglobalTrafo() : byDesktop.view->globalTrafo();
            EXPECT_FALSE(expected == (triangle ? AffineTransform::makeScale(1.2, 1.2) : AffineTransform()));
            EXPECT_TRUE(test::sameTransform(got, expected, 1e-6, 1e-4));
            EXPECT_EQ(KaleidoTouchSlots::shared().count(), 0);
        }
    // The picture's own bound holds: eight notches would make it four times as large.
    KaleidoOnScreen screen(false);
    screen.script.wheel(p, 0, 8);
    advance(DesktopGestures::kWheelPause + 0.01);
    EXPECT_NEAR(MovedTransform::scaleOf(screen.view->globalTrafo()), ReflectionView2::kMaxPictureScale, 1e-5);
}

TEST_F(ReflectionView2Test, OnThePhoneThePictureStaysUnderTheFingerAndThePointer)
{
    test::ensureGuiApp();
    KaleidoOnScreen screen(true);
    const Point from { 100, 120 }, to { 132, 100 };
    // The picture's point under the mouse stays under it through a drag.
    const Point held = screen.view->iglobalTrafo().apply(screen.model(from));
    screen.script.drag(from, to, 4);
    const Point now = screen.view->globalTrafo().apply(held);
    EXPECT_NEAR(now.x, screen.model(to).x, 1e-9);
    EXPECT_NEAR(now.y, screen.model(to).y, 1e-9);
    // The wheel zooms about the pointer, and two fingers stay on their points.
    const Point at { 200, 150 };
    const Point under = screen.view->iglobalTrafo().apply(screen.model(at));
    screen.script.wheel(at, 0, 2);
    advance(DesktopGestures::kWheelPause + 0.01);
    const Point still = screen.view->globalTrafo().apply(under);
    EXPECT_NEAR(still.x, screen.model(at).x, 1e-6);
    EXPECT_NEAR(still.y, screen.model(at).y, 1e-6);
    EXPECT_NEAR(MovedTransform::scaleOf(screen.view->globalTrafo()), std::sqrt(2.0), 1e-6);
}

TEST_F(ReflectionView2Test, ThreeKaleidoscopesOnScreen)
{
    // The bundle's own picture, at a larger size for a person to look at.
    GLDemoView::Environment env;
    env.contentScale = 0.6;
    auto view = std::make_shared<ReflectionView2>(Rect(0, 0, 450, 450), env);
    ASSERT_FALSE(view->failed());
    view->rad = 153;
    std::vector<QImage> frames;
    for (int group = 0; group < 3; ++group) {
        view->group = group;
        view->render();
        frames.push_back(view->contents());
        const auto file = kaleidoShots() / ("kaleidoscope_" + std::to_string(group) + ".png");
        ASSERT_TRUE(frames.back().save(QString::fromStdString(file.string())));
    }
    EXPECT_NE(frames[0], frames[1]);
    EXPECT_NE(frames[1], frames[2]);
    // The bundle picture is there: the middle is neither black nor flat.
    const QColor middle = frames[0].pixelColor(135, 140);
    EXPECT_GT(brightness(middle), 60);
}

TEST_F(ReflectionView2Test, WithoutAContextItStandsStillAndTakesFingersQuietly)
{
    GLDemoView::Environment env = kaleidoEnvironment();
    env.makeContext = [] { return std::shared_ptr<GlesContext>(); };
    rodozidi::test::LogCapture log;
    auto view = std::make_shared<ReflectionView2>(Rect(0, 0, 450, 450), env);
    EXPECT_TRUE(view->failed());
    EXPECT_EQ(view->framesPresented(), 0);
    EXPECT_FALSE(view->contents().isNull()) << "the still picture stands in";
    auto f = finger({ 100, 100 });
    touch(*view, TouchPhase::Began, { f });
    moveTo(f, { 120, 100 });
    touch(*view, TouchPhase::Moved, { f });
    touch(*view, TouchPhase::Ended, { f });
    EXPECT_EQ(view->globalTrafo(), AffineTransform::makeTranslation(20, 0));
    EXPECT_EQ(view->framesPresented(), 0);
    view->shutdown();
    EXPECT_EQ(KaleidoTouchSlots::shared().count(), 0);
}
