// What the solid program makes of its uniforms, seen on pixels: the axes
// demo's cube straight on, a grey picture, one uniform changed at a time.
#include "book/gl/AxesSolids.h"
#include "book/gl/GLDemoView.h"
#include "platform/Bundle.h"
#include "platform/Paths.h"
#include "support/PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

using namespace rodozidi;

namespace {

std::optional<GlesImage> greyPicture(const std::string&)
{
    GlesImage image { 4, 4, std::vector<uint8_t>(4 * 4 * 4, 128) };
    for (size_t i = 3; i < image.pixels.size(); i += 4)
        image.pixels[i] = 255;
    return image;
}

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
        drawMesh(solid.mesh, GL_FRONT);
        drawMesh(solid.mesh, GL_BACK);
        present();
    }
    void freeArrays() override { solid.mesh.free(); }
};

} // namespace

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
        std::function<bool(QColor)> edge;
    };
    auto grey = [](QColor c) { return std::abs(c.red() - 128) < 4 && c.red() == c.green() && c.green() == c.blue(); };
    auto black = [](QColor c) { return c.red() + c.green() + c.blue() == 0; };
    const Case cases[] = {
        { "the picture as it is", {}, grey, grey },
        { "outlines", { .edges = 1 }, grey, [](QColor c) { return c.red() > 200 && c.blue() > 200; } },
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
        view->uniforms = c.uniforms;
        view->render();
        const QImage frame = view->contents();
        ASSERT_EQ(frame.size(), QSize(64, 64));
        EXPECT_TRUE(c.middle(frame.pixelColor(32, 32))) << frame.pixelColor(32, 32).name().toStdString();
        if (c.edge) {
            EXPECT_TRUE(c.edge(frame.pixelColor(16, 32))) << frame.pixelColor(16, 32).name().toStdString();
        }
        EXPECT_TRUE(black(frame.pixelColor(2, 2)));
    }
    Paths::setBundleFolder("");
    Bundle::reset();
}
