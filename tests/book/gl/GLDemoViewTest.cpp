// The demo skeleton in a real OpenGL ES 2.0 context (headless Mesa): the
// solid program's inputs, a closed cube and a half-folded net on screen
// (written to screenshots/gl/ for a person to look at), the spin through the
// display link, shutdown, replaced pictures, an older view drawing beside a
// newer one, and the still picture when no context can be had.
#include "book/gl/GLDemoView.h"
#include "book/gl/HingedNets.h"
#include "PlainSolidDemo.h"
#include "gpu/gles/ShaderManager.h"
#include "platform/Animation.h"
#include "platform/Bundle.h"
#include "platform/LocalizedStrings.h"
#include "platform/Paths.h"
#include "platform/ViewRenderer.h"
#include "platform/Window.h"
#include "support/LogCapture.h"
#include "support/PlatformTestSupport.h"
#include "support/ViewTouches.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <QImage>
#include <QString>

#include <filesystem>

using namespace rodozidi;
using rodozidi::test::LogCapture;

namespace {

// A four-colour test picture: red, green / blue, yellow quadrants, so that
// a face shows which way round it lies.
std::optional<GlesImage> quadrantPicture(const std::string& name)
{
    if (name != "Quadrants")
        return std::nullopt;
    const uint8_t colours[4][3] = { { 230, 20, 20 }, { 30, 200, 40 }, { 20, 30, 230 }, { 230, 210, 20 } };
    GlesImage image { 32, 32, std::vector<uint8_t>(32 * 32 * 4) };
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            uint8_t* p = image.pixels.data() + (y * 32 + x) * 4;
            const uint8_t* c = colours[(y >= 16 ? 2 : 0) + (x >= 16 ? 1 : 0)];
            p[0] = c[0];
            p[1] = c[1];
            p[2] = c[2];
            p[3] = 255;
        }
    }
    return image;
}

GLDemoView::Environment testEnvironment()
{
    GLDemoView::Environment env;
    env.readImage = &quadrantPicture;
    return env;
}

// A five-solid net drawn as the folding views draw a solid: inner sides
// first, then the outer sides over them.
class NetDemo final : public test::PlainSolidDemo {
public:
    NetDemo(const Rect& frame, int type, float fold, Environment env = testEnvironment(),
            const GLDemoClass& demoClass = GLDemoClass::sym3D())
        : PlainSolidDemo(demoClass, frame, std::move(env))
    {
        nets.type = type;
        setFold(fold);
        setPicture("Quadrants");
        nets.inited = inited = true;
    }
    void setFold(float fold)
    {
        val = nets.val = fold;
        nets.initGeometry();
    }
    GLint positionSlot() const { return m_positionSlot; }
    GLint texCoordSlot() const { return m_texCoordSlot; }

    HingedNets nets;

protected:
    void drawFrame() override
    {
        spinStep();
        if (prepareFrame())
            drawPlain(nets.mesh, nets.type);
    }
    void freeArrays() override { nets.mesh.free(); }
};

std::filesystem::path shotFolder()
{
    const auto dir = std::filesystem::path(RODOZIDI_TEST_BUNDLE).parent_path() / "screenshots" / "gl";
    std::filesystem::create_directories(dir);
    return dir;
}

void save(const QImage& image, const std::string& name)
{
    ASSERT_TRUE(image.save(QString::fromStdString((shotFolder() / (name + ".png")).string())));
}

struct PixelCounts {
    int black { 0 }, lit { 0 }, reddish { 0 }, bluish { 0 }, greenish { 0 }, whitish { 0 };
};

PixelCounts count(const QImage& image)
{
    PixelCounts c;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor p = image.pixelColor(x, y);
            const int r = p.red(), g = p.green(), b = p.blue();
            if (r + g + b < 30) {
                ++c.black;
                continue;
            }
            ++c.lit;
            c.reddish += r > 150 && g < 100 && b < 100;
            c.greenish += g > 150 && r < 100 && b < 100;
            c.bluish += b > 150 && r < 100 && g < 100;
            c.whitish += r > 200 && g > 200 && b > 200;
        }
    }
    return c;
}

// The solid tilted so that three faces of a cube face the viewer (the net's
// squares stand on a corner, so they are first turned square to the axes).
glm::mat4 threeQuarterView()
{
    glm::mat4 r = glm::rotate(glm::mat4(1), glm::radians(25.0f), glm::vec3(1, 0, 0));
    r = glm::rotate(r, glm::radians(-35.0f), glm::vec3(0, 1, 0));
    return glm::rotate(r, glm::radians(45.0f), glm::vec3(0, 0, 1));
}

class GLDemoViewTest : public test::VirtualTimeTest {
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
    void nextFrame() { advance(1.0 / 60); }
};

} // namespace

TEST_F(GLDemoViewTest, SolidProgramTakesEveryInputTheViewsSend)
{
    auto view = std::make_shared<NetDemo>(Rect(0, 0, 16, 16), HingedNets::Cube, 0.45f);
    ASSERT_FALSE(view->failed());
    const std::shared_ptr<Shader> shader = ShaderManager::sharedManager().shaderForName("PlatShader");
    ASSERT_TRUE(shader);
    const GLuint program = shader->programHandle();
    ASSERT_NE(program, 0u);
    EXPECT_EQ(view->programHandle(), program);
    for (const char* attribute : { "Position", "SourceColor", "TexCoordIn" }) {
        EXPECT_GE(glGetAttribLocation(program, attribute), 1) << attribute;
        EXPECT_EQ(glGetAttribLocation(program, attribute), shader->attributeLocation(attribute)) << attribute;
    }
    EXPECT_EQ(view->positionSlot(), glGetAttribLocation(program, "Position"));
    EXPECT_EQ(view->texCoordSlot(), glGetAttribLocation(program, "TexCoordIn"));
    for (const char* uniform : { "Projection", "Modelview", "Texture", "sx", "sy", "sz", "alp", "tint", "v", "edges",
                                 "type", "rendertype", "point1", "point2", "diameter" }) {
        EXPECT_NE(glGetUniformLocation(program, uniform), -1) << uniform << " is not used by the program";
        EXPECT_EQ(shader->uniformLocation(uniform), glGetUniformLocation(program, uniform)) << uniform;
    }
}

TEST_F(GLDemoViewTest, ClosedCubeAndHalfFoldedNetOnScreen)
{
    const int side = 128;
    auto cube = std::make_shared<NetDemo>(Rect(0, 0, side, side), HingedNets::Cube, 0.45f);
    ASSERT_FALSE(cube->failed());
    cube->spin.rotation = threeQuarterView();
    cube->render();
    ASSERT_EQ(cube->framesPresented(), 1);
    const QImage closed = cube->contents();
    ASSERT_EQ(closed.size(), QSize(side, side));
    save(closed, "closed_cube");

    // A cube in the middle on black: the corners of the view are empty, its
    // middle shows the picture's colours and the white face outlines.
    const PixelCounts c = count(closed);
    EXPECT_EQ(closed.pixelColor(1, 1), QColor(0, 0, 0));
    EXPECT_EQ(closed.pixelColor(side - 2, side - 2), QColor(0, 0, 0));
    const QColor middle = closed.pixelColor(side / 2, side / 2);
    EXPECT_GT(middle.red() + middle.green() + middle.blue(), 100);
    EXPECT_GT(c.lit, side * side / 20);
    EXPECT_LT(c.lit, side * side * 2 / 5);
    EXPECT_GT(c.reddish, 20);
    EXPECT_GT(c.bluish, 20);
    EXPECT_GT(c.whitish, 20);

    // On a page, the frame is what the view tree shows in the demo's place.
    auto page = View::make(Rect(0, 0, side + 32, side + 32));
    page->setBackgroundColor(Color::white());
    cube->setFrame(Rect(16, 16, side, side));
    page->addSubview(cube);
    const QImage shown = renderToImage(*page);
    save(shown, "closed_cube_on_page");
    EXPECT_EQ(shown.pixelColor(4, 4), QColor(255, 255, 255));
    EXPECT_EQ(shown.pixelColor(16 + 1, 16 + 1), QColor(0, 0, 0));
    for (const QPoint p : { QPoint(side / 2, side / 2), QPoint(side / 2 + 5, side / 2 - 3) })
        EXPECT_EQ(shown.pixelColor(p + QPoint(16, 16)), closed.pixelColor(p));
    cube->removeFromSuperview();

    // The same net half folded covers other pixels than the closed cube.
    cube->setFold(0.25f);
    EXPECT_FLOAT_EQ(cube->nets.aval, 0.5f);
    cube->render();
    const QImage half = cube->contents();
    save(half, "net_half_folded");
    int changed = 0;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x)
            changed += half.pixel(x, y) != closed.pixel(x, y);
    }
    EXPECT_GT(changed, side * side / 20);
    EXPECT_GT(count(half).lit, c.lit);

    // Flat, the net spreads wider still.
    cube->setFold(0.0f);
    cube->render();
    save(cube->contents(), "net_flat");
    EXPECT_GT(count(cube->contents()).lit, count(half).lit);
}

TEST_F(GLDemoViewTest, DisplayLinkRunsOnlyWhileTheSolidSpins)
{
    auto view = std::make_shared<NetDemo>(Rect(0, 0, 24, 24), HingedNets::Tetrahedron, 0.45f);
    // Started at set-up with both speeds 0: the first frame stops it, and is drawn.
    EXPECT_TRUE(view->animating());
    nextFrame();
    EXPECT_FALSE(view->animating());
    EXPECT_EQ(view->framesPresented(), 1);
    nextFrame();
    EXPECT_EQ(view->framesPresented(), 1);

    // A drag of 10 points to the right after a touch-down.
    view->spin.damp = 0.5f;
    ViewTouches::begin(*view, { 5, 5 });
    EXPECT_FLOAT_EQ(view->spin.damp, 0.95f);
    ViewTouches::moveTo(*view, { 5, 5 });
    auto t = ViewTouches::touchAt(*view, { 15, 5 }, TouchPhase::Moved);
    t->previousWindowLocation = view->convertPoint({ 5, 5 }, nullptr);
    view->touchesMoved({ t }, ViewTouches::eventOf(t));
    EXPECT_FLOAT_EQ(view->spin.sy, -2.0f);
    EXPECT_TRUE(view->animating());
    ViewTouches::end(*view, { 15, 5 });
    EXPECT_TRUE(view->animating());
    for (int step = 0; step < 200 && view->animating(); ++step)
        nextFrame();
    // The 105th frame finds the speed too slow, stops the link and is drawn.
    EXPECT_FALSE(view->animating());
    EXPECT_EQ(view->framesPresented(), 1 + 105);
    EXPECT_FLOAT_EQ(view->spin.sx, 0.0f);
    EXPECT_FLOAT_EQ(view->spin.sy, 0.0f);
}

TEST_F(GLDemoViewTest, ARightButtonDragSpinsTheSolidAsADragDoes)
{
    test::ensureGuiApp();
    const auto spinAfter = [](bool rightButton) {
        Window window(Size { 1024, 768 });
        window.resize(1024, 768);
        test::TouchScript script(window);
        auto view = std::make_shared<NetDemo>(Rect(200, 200, 300, 300), HingedNets::Tetrahedron, 0.45f);
        view->multipleTouchEnabled = true;
        window.rootView()->addSubview(view);
        if (rightButton)
            script.rightDrag({ 350, 350 }, { 360, 350 }, 1);
        else
            script.drag({ 350, 350 }, { 360, 350 }, 1);
        return std::pair { view->spin.sx, view->spin.sy };
    };
    const auto [sx, sy] = spinAfter(true);
    EXPECT_FLOAT_EQ(sy, -2.0f) << "ten points to the right";
    EXPECT_EQ(std::pair(sx, sy), spinAfter(false));
}

TEST_F(GLDemoViewTest, ShutdownEndsDrawingAndReplacedPicturesAreDeleted)
{
    auto view = std::make_shared<NetDemo>(Rect(0, 0, 16, 16), HingedNets::Cube, 0.45f);
    const GLuint first = view->tex1r;
    ASSERT_NE(first, 0u);
    view->setPicture("Quadrants");
    EXPECT_NE(view->tex1r, first);
    EXPECT_EQ(glIsTexture(first), GL_FALSE);
    EXPECT_EQ(glIsTexture(view->tex1r), GL_TRUE);

    view->render();
    ASSERT_EQ(view->framesPresented(), 1);
    const qint64 shown = view->contents().cacheKey();
    view->spin.dragged({ 0, 0 }, { 5, 0 });
    view->startAnimation();
    view->shutdown();
    EXPECT_FALSE(view->animating());
    EXPECT_FALSE(view->nets.mesh.allocated());
    view->render();
    view->startAnimation();
    EXPECT_FALSE(view->animating());
    nextFrame();
    EXPECT_EQ(view->framesPresented(), 1);
    EXPECT_EQ(view->contents().cacheKey(), shown);
}

TEST_F(GLDemoViewTest, OlderViewDrawsOnAfterANewerOneTookTheProgram)
{
    // During a page slide or cross-fade two demos are on screen; the newer
    // one registers the program again, replacing the older one's.
    auto older = std::make_shared<NetDemo>(Rect(0, 0, 32, 32), HingedNets::Cube, 0.45f);
    older->spin.rotation = threeQuarterView();
    older->render();
    const QImage before = older->contents();
    const GLuint olderProgram = older->programHandle();

    auto newer = std::make_shared<NetDemo>(Rect(0, 0, 32, 32), HingedNets::Octahedron, 0.45f);
    ASSERT_NE(newer->programHandle(), olderProgram);
    newer->render();
    older->render();
    EXPECT_EQ(older->programHandle(), newer->programHandle());
    EXPECT_EQ(older->contents(), before);
    EXPECT_GT(count(newer->contents()).lit, 0);
    newer.reset();
    older->render();
    EXPECT_EQ(older->contents(), before);
}

TEST_F(GLDemoViewTest, WithoutAContextTheDemoShowsAStillPictureAndANote)
{
    LogCapture log;
    GLDemoView::Environment env = testEnvironment();
    env.makeContext = [] {
        auto dead = GlesContext::create();
        dead->invalidate();
        return dead;
    };
    auto view = std::make_shared<NetDemo>(Rect(0, 0, 200, 150), HingedNets::Cube, 0.45f, env);
    EXPECT_TRUE(view->failed());
    ASSERT_EQ(log.lines().size(), 1u) << log.lines().back();
    EXPECT_NE(log.lines()[0].find("Failed to initialize OpenGLES 2.0 context"), std::string::npos);

    const QImage still = view->contents();
    ASSERT_EQ(still.size(), QSize(200, 150));
    save(still, "no_context");
    // Dark ground with white text in the middle band, nothing at the edges.
    const PixelCounts c = count(still);
    EXPECT_GT(c.whitish, 30);
    EXPECT_LT(c.whitish, 200 * 150 / 5);
    int textAtTop = 0;
    for (int x = 0; x < 200; ++x)
        textAtTop += still.pixelColor(x, 2).lightness() > 200;
    EXPECT_EQ(textAtTop, 0);

    // Nothing draws or logs afterwards, and nothing ends the process.
    view->render();
    ViewTouches::begin(*view, { 10, 10 });
    ViewTouches::moveTo(*view, { 30, 10 });
    nextFrame();
    view->shutdown();
    EXPECT_EQ(view->framesPresented(), 0);
    EXPECT_EQ(view->contents(), still);
    EXPECT_EQ(log.lines().size(), 1u);

    // The note is in the reader's language.
    LocalizedStrings::setLanguage("de");
    auto german = std::make_shared<NetDemo>(Rect(0, 0, 200, 150), HingedNets::Cube, 0.45f, env);
    LocalizedStrings::setLanguage("en");
    save(german->contents(), "no_context_de");
    EXPECT_NE(german->contents(), still);
    EXPECT_GT(count(german->contents()).whitish, 30);
}

TEST_F(GLDemoViewTest, TouchDownDampingAndPixelDensityFollowTheClass)
{
    struct Case {
        const GLDemoClass& demoClass;
        float dampAfterTouchDown;
    };
    // The folding-net view keeps whatever damping its page set.
    for (const Case& c : { Case { GLDemoClass::platonicView(), 0.5f }, Case { GLDemoClass::sym3D(), 0.95f },
                           Case { GLDemoClass::axesDemo(), 0.95f } }) {
        SCOPED_TRACE(c.demoClass.className);
        GLDemoView::Environment env = testEnvironment();
        env.contentScale = 2;
        auto view = std::make_shared<NetDemo>(Rect(0, 0, 12, 10), HingedNets::Cube, 0.45f, env, c.demoClass);
        EXPECT_FLOAT_EQ(view->spin.damp, c.demoClass.dampAtSetup);
        view->spin.damp = 0.5f;
        ViewTouches::begin(*view, { 5, 5 });
        EXPECT_FLOAT_EQ(view->spin.damp, c.dampAfterTouchDown);
        view->render();
        EXPECT_EQ(view->contents().size(), QSize(24, 20));
    }
}

TEST_F(GLDemoViewTest, InAScaledWindowTheDemoDrawsAtTheWindowsPixelsEdgeToEdge)
{
    // Windows whose scale puts the demo's edges part-way through device
    // pixels, with the demo where the pages hold it: a tablet window at 1.25
    // times the canvas (left and top edges), and a narrow 11-inch screen,
    // whose demos sit 45 points further right (right and bottom edges too).
    struct Case {
        const char* name;
        int width, height;
        double x;
    };
    for (const Case& c : { Case { "scale 1.25", 1280, 960, 550 }, Case { "11 inch", 1194, 834, 595 } }) {
        SCOPED_TRACE(c.name);
        Window window({ 1024, 768 }, false);
        window.resize(c.width, c.height);
        auto holder = View::make(Rect(c.x, 30, 450, 450));
        holder->setBackgroundColor(Color { 0.5f, 0.5f, 0.5f, 1 });
        auto demo = std::make_shared<NetDemo>(Rect(0, 0, 450, 450), HingedNets::Cube, 0.45f);
        ASSERT_FALSE(demo->failed());
        demo->setBackgroundColor(Color { 0.5f, 0, 0, 1 });
        holder->addSubview(demo);
        window.rootView()->addSubview(holder);
        demo->render();
        window.renderFrame();
        nextFrame(); // the still demo draws again for what the window showed
        const QImage frame = window.renderFrame();
        const AffineTransform root = window.rootTransform();
        const Point topLeft = root.apply(Point { c.x, 30 }), bottomRight = root.apply(Point { c.x + 450, 480 });
        const QRectF place(QPointF(topLeft.x, topLeft.y), QPointF(bottomRight.x, bottomRight.y));
        const QRect pixels = place.toAlignedRect();
        save(frame.copy(pixels.adjusted(-6, -6, 6, 6)), std::string("scaled_window_demo_") + (c.x > 550 ? "11" : "125"));

        const QSize contents = demo->contents().size();
        EXPECT_EQ(contents, pixels.size());
        EXPECT_NEAR(contents.width(), place.width(), 1.5);
        EXPECT_NEAR(contents.height(), place.height(), 1.5);
        // The closed cube sits in the middle on black: every pixel along the
        // demo's edges is black, none shows the red background or the grey holder.
        int shown = 0;
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            for (const int y : { pixels.top(), pixels.bottom() }) {
                const QColor p = frame.pixelColor(x, y);
                shown += p.red() + p.green() + p.blue() > 12;
            }
        }
        for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
            for (const int x : { pixels.left(), pixels.right() }) {
                const QColor p = frame.pixelColor(x, y);
                shown += p.red() + p.green() + p.blue() > 12;
            }
        }
        EXPECT_EQ(shown, 0);
    }
}

TEST_F(GLDemoViewTest, ASlidingDemoDrawsAgainOnlyOnceItRests)
{
    // While a page slides, the device pixels its demo touches change by one
    // from frame to frame; the still demo waits and draws once at rest.
    Window window({ 1024, 768 }, false);
    window.resize(1280, 960);
    auto holder = View::make(Rect(550, 30, 450, 450));
    auto demo = std::make_shared<NetDemo>(Rect(0, 0, 450, 450), HingedNets::Cube, 0.45f);
    ASSERT_FALSE(demo->failed());
    holder->addSubview(demo);
    window.rootView()->addSubview(holder);
    demo->render();
    window.renderFrame();
    nextFrame();
    ASSERT_EQ(demo->contents().size(), QSize(563, 563));
    const int before = demo->framesPresented();

    animate(0.5, [&] { holder->setFrame(Rect(550.9, 30, 450, 450)); });
    for (int i = 0; i < 40; ++i) {
        window.renderFrame();
        nextFrame();
    }
    window.renderFrame();
    for (int i = 0; i < 4; ++i)
        nextFrame();
    // Across, 688.6 to 1251.1 in the window touches 564 pixels; down, 37.5
    // to 600 still 563.
    EXPECT_EQ(demo->contents().size(), QSize(564, 563));
    EXPECT_EQ(demo->framesPresented(), before + 1);
}
