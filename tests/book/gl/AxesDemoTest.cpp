// The axes demo view: the turn about an axis (its length in frames, the
// easing, the solid at rest on itself afterwards, restarts and a family
// changed mid-turn), the quaternion's layout, the axis ends ordered from far
// to near, the tube's normals and the passes of a frame, and the demo on screen.
#include "book/gl/AxesDemo.h"
#include "book/gl/SolidSpin.h"
#include "RecordingDrawCalls.h"
#include "SolidGeometryTestUtil.h"
#include "SolidViewTestUtil.h"

#include <glm/gtc/matrix_transform.hpp>

#include <numbers>

using namespace rodozidi;
using rodozidi::test::RecordedDraw;
using rodozidi::test::RecordingDrawCalls;

namespace {

constexpr double kPi = std::numbers::pi;

class AxesDemoTest : public test::SolidViewTest {
protected:
    std::shared_ptr<AxesDemo> makeView(int side = 8, bool oldDevice = false)
    {
        recorder = std::make_shared<RecordingDrawCalls>();
        auto view = std::make_shared<AxesDemo>(Rect(0, 0, side, side), oldDevice, GLDemoEnvironment {}, recorder);
        EXPECT_FALSE(view->failed());
        nextFrame(); // the link started at set-up stops
        EXPECT_FALSE(view->animating());
        return view;
    }
    // Steps the run loop until the display link has drawn one more frame.
    void drawnFrame(AxesDemo& view)
    {
        const int before = view.framesPresented();
        for (int i = 0; i < 4 && view.framesPresented() == before; ++i)
            nextFrame();
        ASSERT_EQ(view.framesPresented(), before + 1);
    }
    // Runs the display link until the turn is over; the frames it drew.
    int framesOfTurn(AxesDemo& view)
    {
        const int before = view.framesPresented();
        for (int i = 0; i < 2000 && view.axesangle != 0; ++i)
            nextFrame();
        return view.framesPresented() - before;
    }
    void runTurnTo(AxesDemo& view, int step)
    {
        while (view.axesangle != 0 && view.axesangle < step)
            drawnFrame(view);
    }
    std::shared_ptr<RecordingDrawCalls> recorder;
};

// Whether `m` maps the solid's corners onto its corners.
bool restsOnItself(const AxesSolids& solid, const glm::mat4& m)
{
    test::CornerSet corners(1e-2f);
    for (int v = 0; v < solid.mesh.vcount / 3; ++v)
        corners.idOf(solid.mesh.position(v));
    const std::vector<glm::vec3> before = corners.corners();
    for (const glm::vec3& c : before)
        corners.idOf(glm::vec3(m * glm::vec4(c, 1)));
    return corners.size() == static_cast<int>(before.size());
}

void expectMatrixNear(const glm::mat4& a, const glm::mat4& b, float tolerance = 1e-5f)
{
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r)
            EXPECT_NEAR(a[c][r], b[c][r], tolerance) << "column " << c << " row " << r;
    }
}

std::optional<GlesImage> evenGreyPicture(const std::string&)
{
    GlesImage image { 4, 4, std::vector<uint8_t>(4 * 4 * 4, 128) };
    for (size_t i = 3; i < image.pixels.size(); i += 4)
        image.pixels[i] = 255;
    return image;
}

} // namespace

TEST_F(AxesDemoTest, TheAxisShowsThroughTheTintedTranslucentSolid)
{
    // The cube straight on, a grey picture, the edge axis lying across the
    // view behind the front face, from corner to corner of the picture.
    const int side = 256;
    GLDemoEnvironment env;
    env.readImage = &evenGreyPicture;
    auto view = std::make_shared<AxesDemo>(Rect(0, 0, side, side), false, env);
    ASSERT_FALSE(view->failed());
    nextFrame();
    view->setAxtype(AxesSolids::EdgeAxes);
    view->setType(AxesSolids::Cube, "Grey");
    ASSERT_EQ(view->solid.current.nearSurface, glm::vec3(2, 2, 0));
    view->render();
    const QImage shot = view->contents();
    shoot(shot, "axes_cube_edge_through_face");

    // The front face (z = 2, 10 units from the eye) spans the middle half of
    // the view; inside its outline the green axis must show.
    const glm::vec4 axis = AxesSolids::familyColour(AxesSolids::EdgeAxes);
    ASSERT_GT(axis.g, axis.r + 0.5f);
    const int from = side * 27 / 100, to = side * 73 / 100;
    int axisPixels = 0;
    for (int y = from; y < to; ++y) {
        for (int x = from; x < to; ++x) {
            const QColor p = shot.pixelColor(x, y);
            axisPixels += p.green() > p.red() + 20 && p.green() > p.blue();
        }
    }
    // The inner part alone runs 0.42 of the view's width along its diagonal.
    EXPECT_GT(axisPixels, side * 4 / 10);
    // Its middle, where nothing but the inner part lies behind the face.
    const QColor middle = shot.pixelColor(side / 2, side / 2);
    EXPECT_GT(middle.green(), middle.red() + 20) << middle.name().toStdString();

    // Off the axis the face is the grey picture through the cube's tint
    // (0.5, 0.3, 0): red over green over blue, no longer grey.
    const glm::vec4 tint = AxesSolids::tintOf(AxesSolids::Cube);
    ASSERT_GT(tint.r, tint.g);
    ASSERT_GT(tint.g, tint.b);
    for (const QPoint p : { QPoint(side * 40 / 100, side * 40 / 100), QPoint(side * 60 / 100, side * 60 / 100) }) {
        const QColor face = shot.pixelColor(p);
        EXPECT_GT(face.red(), face.green() + 5) << face.name().toStdString();
        EXPECT_GT(face.green(), face.blue() + 5) << face.name().toStdString();
    }
}

TEST_F(AxesDemoTest, TurnsTakeFiftyFramesARadianAndEndWithTheSolidOnItself)
{
    struct Case {
        int type;
        int family;
        int frames;
    };
    const Case cases[] = {
        { AxesSolids::Cube, AxesSolids::FaceAxes, 78 },         { AxesSolids::Cube, AxesSolids::VertexAxes, 104 },
        { AxesSolids::Cube, AxesSolids::EdgeAxes, 157 },        { AxesSolids::Dodecahedron, AxesSolids::FaceAxes, 62 },
        { AxesSolids::Tetrahedron, AxesSolids::FaceAxes, 104 }, { AxesSolids::Icosahedron, AxesSolids::VertexAxes, 62 },
        { AxesSolids::Octahedron, AxesSolids::EdgeAxes, 157 },
    };
    auto view = makeView();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "solid " << c.type << ", family " << c.family);
        view->setType(c.type, "PlatTexture.jpg");
        view->setAxes(c.family);
        view->spin.rotation = glm::mat4(1);
        EXPECT_EQ(AxesDemo::turnFrames(view->solid.current.angle), c.frames);
        view->triggerRotation();
        EXPECT_EQ(view->maxincr, c.frames);
        EXPECT_EQ(view->axesangle, 1);
        EXPECT_TRUE(view->animating());
        EXPECT_EQ(framesOfTurn(*view), c.frames);
        // The whole turn is folded into the orientation: the solid rests on itself.
        EXPECT_NE(view->spin.rotation, glm::mat4(1));
        EXPECT_TRUE(restsOnItself(view->solid, view->spin.rotation));
        expectMatrixNear(view->spin.rotation,
                         AxesDemo::quaternionMatrix(glm::dvec3(view->solid.current.outer), view->solid.current.angle));
        // Without a spin the next frame stops the link.
        EXPECT_TRUE(view->animating());
        drawnFrame(*view);
        EXPECT_FALSE(view->animating());
    }
}

TEST_F(AxesDemoTest, TurnEasesInAndOutOnTopOfTheSpunOrientation)
{
    auto view = makeView();
    view->setAxes(AxesSolids::FaceAxes); // the cube's (3.7, 0, 0), a quarter turn
    const glm::mat4 spun = glm::rotate(glm::mat4(1), 0.4f, glm::vec3(0, 1, 0));
    view->spin.rotation = spun;
    view->triggerRotation();
    const int n = view->maxincr;
    ASSERT_EQ(n, 78);
    for (int k = 1; k <= n; ++k) {
        drawnFrame(*view);
        const double phi = kPi / 2 * (1 - std::cos(kPi * k / n)) / 2;
        const glm::mat4 q = AxesDemo::quaternionMatrix({ 1, 0, 0 }, phi);
        if (k == 1 || k == n / 2 || k == n) {
            SCOPED_TRACE(k);
            expectMatrixNear(recorder->matrices["Modelview"], SolidSpin::modelView(spun * q), 1e-4f);
        }
        // The orientation itself changes only with the last frame.
        if (k < n) {
            ASSERT_EQ(view->spin.rotation, spun);
        }
    }
    expectMatrixNear(view->spin.rotation, spun * AxesDemo::quaternionMatrix({ 1, 0, 0 }, kPi / 2));
}

TEST_F(AxesDemoTest, QuaternionTurnsColumnVectorsBackwards)
{
    struct Case {
        glm::dvec3 axis;
        double phi;
    };
    for (const Case& c : { Case { { 0, 0, 1 }, kPi / 2 }, Case { { 3.7, 0, 0 }, 0.3 }, Case { { 1, 1, 1 }, 2 * kPi / 3 },
                           Case { { 3.9, 2.4103327, 0 }, 2 * kPi / 5 }, Case { { 0, 2, 0 }, 0 } }) {
        SCOPED_TRACE(c.phi);
        expectMatrixNear(AxesDemo::quaternionMatrix(c.axis, c.phi),
                         glm::rotate(glm::mat4(1), static_cast<float>(-c.phi), glm::vec3(glm::normalize(c.axis))));
    }
    // Element 1 (column 0, row 1) is 2(xy - zw): a quarter turn about z sends x to -y.
    const glm::mat4 q = AxesDemo::quaternionMatrix({ 0, 0, 1 }, kPi / 2);
    EXPECT_NEAR(q[0][1], -1, 1e-6);
    EXPECT_NEAR(q[1][0], 1, 1e-6);
    EXPECT_FLOAT_EQ(q[3][3], 1);
}

TEST_F(AxesDemoTest, RepeatedRequestRestartsAndANewFamilyKeepsTheFrameCount)
{
    auto view = makeView();
    view->setAxes(AxesSolids::FaceAxes);
    view->triggerRotation();
    runTurnTo(*view, 40);
    EXPECT_EQ(view->axesangle, 40);
    // Pressed again halfway: back to where the turn began, and a whole turn again.
    view->triggerRotation();
    EXPECT_EQ(view->axesangle, 1);
    EXPECT_EQ(view->spin.rotation, glm::mat4(1));
    EXPECT_EQ(framesOfTurn(*view), 78);
    const glm::mat4 quarter = view->spin.rotation;

    // A family chosen during a turn: the new axis and angle, the old step count.
    view->triggerRotation();
    runTurnTo(*view, 11);
    view->setAxes(AxesSolids::VertexAxes);
    EXPECT_EQ(view->maxincr, 78);
    EXPECT_EQ(framesOfTurn(*view), 68);
    expectMatrixNear(view->spin.rotation, quarter * AxesDemo::quaternionMatrix({ 1, 1, 1 }, 2 * kPi / 3));
    EXPECT_TRUE(restsOnItself(view->solid, view->spin.rotation));
}

TEST_F(AxesDemoTest, AxisEndsRunFromFarToNear)
{
    struct Case {
        int type;
        int family;
        float turnAboutY; // degrees
        std::array<glm::vec3, 4> ends;
    };
    const glm::vec3 tetraFar(-2.0f / 3, -2.0f / 3, -2.0f / 3);
    const Case cases[] = {
        // Lying across the view (z 0): the outer point counts as near.
        { AxesSolids::Cube, AxesSolids::FaceAxes, 0, { { { -3.7f, 0, 0 }, { -2, 0, 0 }, { 2, 0, 0 }, { 3.7f, 0, 0 } } } },
        // Turned so that the outer point lies behind.
        { AxesSolids::Cube, AxesSolids::FaceAxes, 90, { { { 3.7f, 0, 0 }, { 2, 0, 0 }, { -2, 0, 0 }, { -3.7f, 0, 0 } } } },
        { AxesSolids::Tetrahedron, AxesSolids::VertexAxes, 0,
          { { { -2.6f, -2.6f, -2.6f }, tetraFar, { 2, 2, 2 }, { 2.6f, 2.6f, 2.6f } } } },
        { AxesSolids::Tetrahedron, AxesSolids::FaceAxes, 180,
          { { { 2.6f, 2.6f, 2.6f }, { 2, 2, 2 }, tetraFar, { -2.6f, -2.6f, -2.6f } } } },
    };
    auto view = makeView();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " turned " << c.turnAboutY);
        view->setType(c.type, "PlatTexture.jpg");
        view->setAxes(c.family);
        view->spin.rotation = glm::rotate(glm::mat4(1), glm::radians(c.turnAboutY), glm::vec3(0, 1, 0));
        view->render();
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_NEAR(glm::distance(view->curax[i], c.ends[i]), 0, 1e-5) << i;
        }
    }
}

TEST_F(AxesDemoTest, TubeNormalsAndOldDevices)
{
    struct NormalCase {
        glm::vec3 direction;
        glm::vec3 first;
    };
    for (const NormalCase& c : { NormalCase { { 0, 0, 1 }, { 0, 1, 0 } }, NormalCase { { 0, 0, -1 }, { 0, -1, 0 } },
                                 NormalCase { { 1, 0, 0 }, { 0, 1, 0 } }, NormalCase { { 0.6f, 0.8f, 0 }, { -0.8f, 0.6f, 0 } },
                                 NormalCase { { 0, 0.6f, 0.8f }, { 0, 0.8f, -0.6f } } }) {
        const auto [u, v] = AxesDemo::tubeNormals(c.direction);
        EXPECT_NEAR(glm::distance(u, c.first), 0, 1e-6);
        EXPECT_NEAR(glm::dot(u, c.direction), 0, 1e-6);
        EXPECT_NEAR(glm::dot(v, c.direction), 0, 1e-6);
        EXPECT_NEAR(glm::length(v), 1, 1e-6);
        EXPECT_NEAR(glm::distance(v, glm::cross(u, c.direction)), 0, 1e-6);
    }
    struct DeviceCase {
        const char* model;
        bool tablet;
        bool old;
    };
    for (const DeviceCase& c : { DeviceCase { "iPad1,1", true, true }, DeviceCase { "iPad2,5", true, true },
                                 DeviceCase { "iPad3,4", true, false }, DeviceCase { "iPad8,5", true, false },
                                 DeviceCase { "iPhone12,1", false, true }, DeviceCase { "", true, false } })
        EXPECT_EQ(AxesDemo::isOldDevice(c.model, c.tablet), c.old) << c.model;
}

TEST_F(AxesDemoTest, FrameDrawsTubesAroundTheTranslucentSolid)
{
    for (const bool oldDevice : { false, true }) {
        SCOPED_TRACE(oldDevice);
        auto view = makeView(8, oldDevice);
        view->setAxes(AxesSolids::EdgeAxes);
        recorder->draws.clear();
        view->render();
        const std::vector<RecordedDraw>& d = recorder->draws;
        ASSERT_EQ(d.size(), 11u);
        const glm::vec4 axisColour(0.2f, 1, 0.5f, 1);
        // Far outer tube, near outer tube, back faces, inner tube, front faces.
        const size_t solidDraws[] = { 6, 10 };
        for (size_t i = 0; i < d.size(); ++i) {
            SCOPED_TRACE(i);
            const bool solid = i == solidDraws[0] || i == solidDraws[1];
            if (solid) {
                EXPECT_EQ(d[i].mode, static_cast<GLenum>(GL_TRIANGLES));
                EXPECT_EQ(d[i].count, 36);
                EXPECT_EQ(d[i].positions, view->solid.mesh.cube.data());
                EXPECT_EQ(d[i].culled, static_cast<GLenum>(i == 6 ? GL_FRONT : GL_BACK));
                EXPECT_FLOAT_EQ(d[i].value("rendertype"), 0);
                EXPECT_EQ(d[i].vector("tint"), glm::vec4(0.5f, 0.3f, 0, 0.8f));
                EXPECT_FLOAT_EQ(d[i].value("diameter"), 3);
                EXPECT_FLOAT_EQ(d[i].value("edges"), 1);
                EXPECT_FLOAT_EQ(d[i].value("alp"), 1);
                continue;
            }
            // Each tube: a ten-sided side strip, then a cap fan at each end.
            const size_t part = (i < 6 ? i : i - 7) % 3;
            EXPECT_EQ(d[i].mode, static_cast<GLenum>(part == 0 ? GL_TRIANGLE_STRIP : GL_TRIANGLE_FAN));
            EXPECT_EQ(d[i].count, part == 0 ? 22 : 12);
            EXPECT_EQ(d[i].culled, static_cast<GLenum>(GL_FRONT));
            EXPECT_EQ(d[i].positions, view->solid.linegrid.data());
            EXPECT_FLOAT_EQ(d[i].value("rendertype"), oldDevice ? 2 : 1);
            EXPECT_EQ(d[i].vector("tint"), axisColour);
        }
        // The segments: far outside, near outside, inside.
        const std::pair<glm::vec3, glm::vec3> segments[] = { { view->curax[0], view->curax[1] },
                                                             { view->curax[2], view->curax[3] },
                                                             { view->curax[1], view->curax[2] } };
        const size_t firstDraw[] = { 0, 3, 7 };
        for (int s = 0; s < 3; ++s) {
            EXPECT_EQ(glm::vec3(d[firstDraw[s]].vector("point1")), segments[s].first) << s;
            EXPECT_EQ(glm::vec3(d[firstDraw[s]].vector("point2")), segments[s].second) << s;
        }
    }
}

TEST_F(AxesDemoTest, SolidAndAxisOnScreen)
{
    const int side = 96;
    auto view = makeView(side);
    const glm::mat4 tilt = glm::rotate(glm::rotate(glm::mat4(1), glm::radians(20.0f), glm::vec3(1, 0, 0)),
                                       glm::radians(-25.0f), glm::vec3(0, 1, 0));
    // As the page starts: the cube with its face axis.
    view->setAxtype(AxesSolids::FaceAxes);
    view->setType(AxesSolids::Cube, "PlatTexture.jpg");
    view->spin.rotation = tilt;
    view->render();
    const QImage start = view->contents();
    shoot(start, "axes_cube_face");
    auto orange = [](const QImage& image) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor p = image.pixelColor(x, y);
                n += p.red() > 170 && p.green() > 60 && p.green() < 170 && p.blue() < 110 && p.red() > p.green() + 50;
            }
        }
        return n;
    };
    EXPECT_GT(orange(start), 15);
    EXPECT_EQ(start.pixelColor(0, 0), QColor(0, 0, 0));

    // Halfway through the quarter turn the cube stands on an edge; at the
    // end its outline is back where it was.
    view->triggerRotation();
    runTurnTo(*view, 40);
    const QImage half = view->contents();
    shoot(half, "axes_cube_face_halfway");
    framesOfTurn(*view);
    const QImage done = view->contents();
    shoot(done, "axes_cube_face_turned");
    auto mask = [](const QImage& image) {
        QImage m(image.size(), QImage::Format_Grayscale8);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor p = image.pixelColor(x, y);
                m.setPixelColor(x, y, p.red() + p.green() + p.blue() < 30 ? Qt::black : Qt::white);
            }
        }
        return m;
    };
    const int outline = test::solidPixels(start).lit;
    EXPECT_GT(test::differingPixels(mask(half), mask(start)), outline / 10);
    EXPECT_LT(test::differingPixels(mask(done), mask(start)), outline / 25);

    // Each solid with another family.
    struct Case {
        int type;
        int family;
        const char* name;
    };
    for (const Case& c : { Case { AxesSolids::Tetrahedron, AxesSolids::VertexAxes, "axes_tetrahedron_vertex" },
                           Case { AxesSolids::Octahedron, AxesSolids::EdgeAxes, "axes_octahedron_edge" },
                           Case { AxesSolids::Icosahedron, AxesSolids::VertexAxes, "axes_icosahedron_vertex" },
                           Case { AxesSolids::Dodecahedron, AxesSolids::FaceAxes, "axes_dodecahedron_face" } }) {
        view->setType(c.type, "PlatTexture.jpg");
        view->setAxes(c.family);
        view->spin.rotation = tilt;
        view->render();
        shoot(view->contents(), c.name);
        EXPECT_GT(test::solidPixels(view->contents()).litShare(), 0.1) << c.name;
    }
}
