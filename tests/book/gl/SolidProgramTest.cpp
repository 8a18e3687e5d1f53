// What the solid program makes of its uniforms, seen on pixels: the axes
// demo's cube straight on, a grey picture, one uniform changed at a time.
#include "book/gl/AxesSolids.h"
#include "book/gl/GLDemoView.h"
#include "PlainSolidDemo.h"
#include "platform/Bundle.h"
#include "platform/Paths.h"
#include "support/PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <cmath>
#include <numbers>

using namespace rodozidi;

namespace {

// Renders two small views with a uniformly grey picture, so that a pixel differing from grey shows
// what the shader added, and samples the resulting images. One view draws a single flat face and
// can tell where a texture point lands on screen; the other draws a cube with uniforms that the
// test swaps between renders. Both tests set the bundle folder before building their view, then
// repeat the same round of changing its state, calling render and reading contents.
std::optional<GlesImage> greyPicture(const std::string&)
{
    GlesImage image { 4, 4, std::vector<uint8_t>(4 * 4 * 4, 128) };
    // Starting at 3 and stepping by 4 touches only the alpha bytes, so the colour stays 128 and
    // the picture is opaque.
    for (size_t i = 3; i < image.pixels.size(); i += 4)
        image.pixels[i] = 255;
    return image;
}

// The defaults are the base state from which a test case departs. Cases use designated
// initialisers, which must follow the declaration order here, so reordering fields breaks them.
struct SolidUniforms {
    float v { 0 };
    float edges { 0 };
    float alp { 1 };
    glm::vec3 shift { 0 };
    glm::vec4 tint { 0.5f, 0.3f, 0, 0.8f };
    int rendertype { 0 };
};

class AxesCubeDemo final : public GLDemoView {
public:
    explicit AxesCubeDemo(GLDemoEnvironment env)
        : GLDemoView(GLDemoClass::axesDemo(), Rect(0, 0, 64, 64), std::move(env))
    {
        solid.setType(AxesSolids::Cube);
        setPicture("Grey");
        solid.inited = inited = true;
    }
    SolidUniforms uniforms;
    AxesSolids solid;

protected:
    void drawFrame() override
    {
        spinStep();
        if (!prepareFrame())
            return;
        // glUniform calls write to the program in use, so they wait until prepareFrame has
        // succeeded. Uploading the values on each draw lets a changed struct take effect at the
        // next render.
        glUniform1f(uniformLocation("v"), uniforms.v);
        glUniform1f(uniformLocation("edges"), uniforms.edges);
        glUniform1f(uniformLocation("sx"), uniforms.shift.x);
        glUniform1f(uniformLocation("sy"), uniforms.shift.y);
        glUniform1f(uniformLocation("sz"), uniforms.shift.z);
        glUniform1f(uniformLocation("alp"), uniforms.alp);
        glUniform1i(uniformLocation("type"), AxesSolids::Cube);
        glUniform4fv(uniformLocation("tint"), 1, &uniforms.tint[0]);
        glUniform1i(uniformLocation("rendertype"), uniforms.rendertype);
        glUniform1f(uniformLocation("diameter"), 3);
        // A vertical axis through the cube, for the tube's lighting.
        glUniform3f(uniformLocation("point1"), 0, -3, 0);
        glUniform3f(uniformLocation("point2"), 0, 3, 0);
        // Both passes go over the same mesh and differ only in the face argument; the frame is
        // presented once, after the second.
        drawMesh(solid.mesh, GL_FRONT);
        drawMesh(solid.mesh, GL_BACK);
        present();
    }
    void freeArrays() override { solid.mesh.free(); }
};

// One flat face facing the viewer, its texture coordinates as the solids
// lay them over a face of that kind; model position = 8 (t - (0.5, 0.5)).
class FaceDemo final : public test::PlainSolidDemo {
public:
    FaceDemo(GLDemoEnvironment env, int side)
        : PlainSolidDemo(GLDemoClass::axesDemo(), Rect(0, 0, side, side), std::move(env))
    {
        mesh.allocate(64 * 9, 64 * 6);
        setPicture("Grey");
        inited = true;
    }
    // Centres the unit texture square on the origin in the plane z = 0: (0, 0) goes to (-4, -4, 0)
    // and (1, 1) to (4, 4, 0).
    static glm::vec3 place(glm::vec2 t) { return { 8 * (t.x - 0.5f), 8 * (t.y - 0.5f), 0 }; }
    // Replaces the previous face and its type together, so one view can serve several shapes.
    // Takes effect at the next render.
    void setFace(int solidType, const std::vector<glm::vec2>& corners)
    {
        type = solidType;
        mesh.clear();
        // A fan around corner 0, which fits convex outlines only: a square gives triangles 0-1-2
        // and 0-2-3, a pentagon three. Writing k + 1 < size avoids unsigned wrap-around on an
        // empty list, and fewer than three corners draw nothing.
        for (size_t k = 1; k + 1 < corners.size(); ++k)
            mesh.meshTriCoordPrim(place(corners[0]), place(corners[k]), place(corners[k + 1]), corners[0],
                                  corners[k], corners[k + 1]);
    }
    // Where texture point t shows in the view's contents (pixels, row 0 at the top).
    QPoint pixelOf(glm::vec2 t) const
    {
        // Uses an identity rotation, so the answer matches the picture only while the view has not
        // been spun.
        const glm::vec4 clip = SolidSpin::projection(bounds().size) * SolidSpin::modelView(glm::mat4(1)) *
                               glm::vec4(place(t), 1);
        const double w = bounds().size.width, h = bounds().size.height;
        // Dividing by w gives -1 to 1, which is scaled to the view; y is flipped because image
        // rows run downwards. At side 256, y = 0.5 lands on row 64. A point at x = 1 would give
        // column 256, one past the last.
        return { static_cast<int>(std::floor((clip.x / clip.w + 1) / 2 * w)),
                 static_cast<int>(std::floor((1 - clip.y / clip.w) / 2 * h)) };
    }
    TexturedMesh mesh;
    int type { 0 };

protected:
    void drawFrame() override
    {
        if (prepareFrame())
            drawPlain(mesh, type);
    }
    void freeArrays() override { mesh.free(); }
};

} // namespace

// Samples each face at its centre, beside the middle of each edge and near each corner. White at
// the edges alone would also pass if the whole face were white, so the grey samples bound the
// outline's width.
TEST(SolidProgram, OutlinesRunAlongTheEdgesOfEveryKindOfFace)
{
    test::ensureGuiApp();
    GLDemoEnvironment env;
    env.readImage = &greyPicture;
    // The folder is set and the bundle reset before the view is built. This is global state that
    // outlasts the view, hence the matching reset at the end.
    Paths::setBundleFolder(RODOZIDI_TEST_BUNDLE);
    Bundle::reset();
    auto view = std::make_shared<FaceDemo>(env, 256);
    ASSERT_FALSE(view->failed());

    std::vector<glm::vec2> pentagon;
    for (int k = 0; k < 5; ++k) {
        const double a = 2 * std::numbers::pi * k / 5;
        // Starts at the top, (0.5, 1), and goes clockwise on a circle of radius 0.5; k = 1 gives
        // about (0.98, 0.65).
        pentagon.emplace_back(0.5 + 0.5 * std::sin(a), 0.5 + 0.5 * std::cos(a));
    }
    struct Case {
        const char* name;
        int type;
        std::vector<glm::vec2> corners;
    };
    const Case cases[] = {
        { "triangle", 0, { { 0, 0 }, { 1, 0 }, { 0.5f, 0.8660254f } } },
        { "square", 2, { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 } } },
        { "pentagon", 4, pentagon },
    };
    // The outline needs only to be bright, above 200 in each channel, which leaves room for
    // blending at its border.
    auto white = [](QColor c) { return c.red() > 200 && c.green() > 200 && c.blue() > 200; };
    auto grey = [](QColor c) { return std::abs(c.red() - 128) < 8 && std::abs(c.blue() - 128) < 8; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view->setFace(c.type, c.corners);
        view->render();
        const QImage frame = view->contents();
        // The mean of the corners serves both as a sample point and as the inward direction for
        // the samples below.
        glm::vec2 centre(0);
        for (const glm::vec2 corner : c.corners)
            centre += corner / static_cast<float>(c.corners.size());
        EXPECT_TRUE(grey(frame.pixelColor(view->pixelOf(centre))));
        for (size_t k = 0; k < c.corners.size(); ++k) {
            SCOPED_TRACE(k);
            // The modulo closes the outline, so the last edge runs back to corner 0.
            const glm::vec2 corner = c.corners[k], next = c.corners[(k + 1) % c.corners.size()];
            // The middle of the edge, a little inside the face.
            const glm::vec2 middle = (corner + next) / 2.0f;
            // The step of 0.006 is in texture units: for the square's bottom edge the sample is
            // (0.5, 0.006). Exactly on the edge, rounding could pick a background pixel.
            const QColor onEdge = frame.pixelColor(view->pixelOf(middle + 0.006f * glm::normalize(centre - middle)));
            EXPECT_TRUE(white(onEdge)) << onEdge.name().toStdString();
            // 15 % of the way from the corner to the middle, on its bisector.
            const QColor nearCorner = frame.pixelColor(view->pixelOf(corner + 0.15f * (centre - corner)));
            // For the square's corner (0, 0) the sample is (0.075, 0.075), so an outline reaching
            // that far in from either edge fails here.
            EXPECT_TRUE(grey(nearCorner)) << nearCorner.name().toStdString();
        }
    }
    Paths::setBundleFolder("");
    Bundle::reset();
}

TEST(SolidProgram, UniformsShadeTheSolidAsTheViewsExpect)
{
    test::ensureGuiApp();
    GLDemoEnvironment env;
    env.readImage = &greyPicture;
    Paths::setBundleFolder(RODOZIDI_TEST_BUNDLE);
    Bundle::reset();
    auto view = std::make_shared<AxesCubeDemo>(env);
    ASSERT_FALSE(view->failed());

    struct Case {
        const char* name;
        SolidUniforms uniforms;
        // What the middle of the front face and a point on its left edge show.
        std::function<bool(QColor)> middle;
        // Left null where a case makes no claim about the edge; the loop then skips that sample.
        std::function<bool(QColor)> edge;
    };
    auto grey = [](QColor c) { return std::abs(c.red() - 128) < 4 && c.red() == c.green() && c.green() == c.blue(); };
    auto black = [](QColor c) { return c.red() + c.green() + c.blue() == 0; };
    // The plain tube expects the tint itself as bytes: 0.2 * 255 = 51, 1 gives 255, and 0.5 * 255
    // = 127.5 rounds to 128. The lit tube has the same tint, but only the order of its channels
    // and a minimum green are checked.
    const Case cases[] = {
        // A white, opaque tint (the folding page's) leaves the picture as it is.
        { "the picture as it is", { .tint = { 1, 1, 1, 1 } }, grey, grey },
        { "outlines", { .edges = 1, .tint = { 1, 1, 1, 1 } }, grey, [](QColor c) { return c.red() > 200 && c.blue() > 200; } },
        // The other views' tints colour the solid from the start.
        { "tinted at the start", {}, [](QColor c) { return c.red() > c.green() + 10 && c.green() > c.blue() + 10; },
          nullptr },
        { "tinted and translucent", { .v = 1 },
          [](QColor c) { return c.red() > c.green() && c.green() > c.blue() && c.red() < 128; }, nullptr },
        { "transparent", { .alp = 0 }, black, black },
        { "moved out of sight", { .shift = { 10, 0, 0 } }, black, black },
        { "lit tube", { .tint = { 0.2f, 1, 0.5f, 1 }, .rendertype = 1 },
          [](QColor c) { return c.green() > 100 && c.green() > c.red() && c.green() > c.blue(); }, nullptr },
        { "plain tube", { .tint = { 0.2f, 1, 0.5f, 1 }, .rendertype = 2 },
          [](QColor c) { return c == QColor(51, 255, 128); }, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Assigning the whole struct puts fields a case does not name back to their defaults, so
        // nothing carries over from the case before.
        view->uniforms = c.uniforms;
        view->render();
        const QImage frame = view->contents();
        // The sample positions below are fixed pixels, so they mean something only at this exact
        // size.
        ASSERT_EQ(frame.size(), QSize(64, 64));
        EXPECT_TRUE(c.middle(frame.pixelColor(32, 32))) << frame.pixelColor(32, 32).name().toStdString();
        if (c.edge) {
            EXPECT_TRUE(c.edge(frame.pixelColor(16, 32))) << frame.pixelColor(16, 32).name().toStdString();
        }
        // This corner lies outside the cube, so it must stay black whatever the uniforms.
        EXPECT_TRUE(black(frame.pixelColor(2, 2)));
    }
    Paths::setBundleFolder("");
    Bundle::reset();
}
