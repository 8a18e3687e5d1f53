// What each engine program draws, on pixels: the results the passes rely on.
#include "gpu/gles/GlesPrograms.h"
#include "platform/Bundle.h"
#include "platform/Paths.h"

#include "GlesTestUtil.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

using namespace rodozidi;

namespace {

using Pixel = std::array<int, 4>;
constexpr int N = 64;

const GLfloat kQuad[] = { -1, -1, 1, -1, -1, 1, 1, 1 };
const GLfloat kQuadTex[] = { 0, 0, 1, 0, 0, 1, 1, 1 };

GLuint makeTexture(int w, int h, const std::vector<uint8_t>& rgba, GLenum filter = GL_NEAREST)
{
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return tex;
}

GLuint solidTexture(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    return makeTexture(1, 1, { r, g, b, a });
}

// Four quadrants (rows bottom first): lower left red, lower right green,
// upper left blue, upper right white.
GLuint quadrantTexture()
{
    std::vector<uint8_t> px;
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            const bool right = x >= N / 2, up = y >= N / 2;
            const std::array<uint8_t, 4> c = !up ? (right ? std::array<uint8_t, 4> { 0, 255, 0, 255 } : std::array<uint8_t, 4> { 255, 0, 0, 255 })
                                                 : (right ? std::array<uint8_t, 4> { 255, 255, 255, 255 } : std::array<uint8_t, 4> { 0, 0, 255, 255 });
            px.insert(px.end(), c.begin(), c.end());
        }
    return makeTexture(N, N, px);
}

class ProgramPixels : public ::testing::Test {
protected:
    void SetUp() override
    {
        Paths::setBundleFolder(RODOZIDI_TEST_BUNDLE);
        ctx = test::makeCurrentContext();
        ASSERT_TRUE(ctx->isCurrent());
        shaders = std::make_unique<ShaderManager>(
            GlFunctions::real(), [](const std::string& f) { return Bundle::contentsOfResource(f, ""); });
        ASSERT_TRUE(registerEnginePrograms(*shaders));
        glGenTextures(1, &targetTexture);
        glBindTexture(GL_TEXTURE_2D, targetTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, N, N, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glGenFramebuffers(1, &target);
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, targetTexture, 0);
        glViewport(0, 0, N, N);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    void TearDown() override { Paths::setBundleFolder(""); }

    std::shared_ptr<Shader> use(const char* name)
    {
        auto s = shaders->useShader(name);
        EXPECT_TRUE(s && s->programHandle());
        return s;
    }
    void attribute(const Shader& s, const char* name, int size, const GLfloat* data)
    {
        const GLint loc = s.attributeLocation(name);
        ASSERT_GE(loc, 1) << name;
        glVertexAttribPointer(GLuint(loc), size, GL_FLOAT, GL_FALSE, 0, data);
        glEnableVertexAttribArray(GLuint(loc));
    }
    void bind(int unit, GLuint tex)
    {
        glActiveTexture(GLenum(GL_TEXTURE0 + unit));
        glBindTexture(GL_TEXTURE_2D, tex);
        glActiveTexture(GL_TEXTURE0);
    }
    void drawQuad(const Shader& s, const char* position = "a_position", bool tex = true)
    {
        attribute(s, position, 2, kQuad);
        if (tex)
            attribute(s, "texCoords", 2, kQuadTex);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
    Pixel pixel(int x, int y)
    {
        std::array<uint8_t, 4> p {};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
        return { p[0], p[1], p[2], p[3] };
    }

    std::shared_ptr<GlesContext> ctx;
    std::unique_ptr<ShaderManager> shaders;
    GLuint target { 0 }, targetTexture { 0 };
};

} // namespace

TEST_F(ProgramPixels, PlainShaderCopiesTexelForTexel)
{
    std::vector<uint8_t> px;
    for (int i = 0; i < N * N; ++i) {
        const uint8_t a = uint8_t(i % 251);
        px.insert(px.end(), { uint8_t(a * (i % 7) / 6), uint8_t(a / 2), 0, a }); // premultiplied
    }
    const GLuint tex = makeTexture(N, N, px, GL_NEAREST);
    auto s = use("PlainShader");
    bind(0, tex);
    glUniform1i(s->uniformLocation("my_texture"), 0);
    drawQuad(*s);
    std::vector<uint8_t> out(px.size());
    glReadPixels(0, 0, N, N, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    EXPECT_EQ(out, px);
}

TEST_F(ProgramPixels, BrushShaderTintsByTheBrushAlpha)
{
    const GLuint brush = solidTexture(255, 255, 255, 128);
    auto s = use("BrushShader");
    bind(0, brush);
    glUniform1i(s->uniformLocation("my_texture"), 0);
    glUniform1i(s->uniformLocation("pointsprite"), 0);
    glUniform1f(s->uniformLocation("size"), 1);
    glUniform1f(s->uniformLocation("red"), 0.5f);
    glUniform1f(s->uniformLocation("green"), 0.25f);
    glUniform1f(s->uniformLocation("blue"), 0.0f);
    glUniform1f(s->uniformLocation("alpha"), 0.5f);
    drawQuad(*s);
    const Pixel p = pixel(N / 2, N / 2);
    const Pixel expected { 64, 32, 0, 64 };
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(p[i], expected[i], 1) << i;
}

TEST_F(ProgramPixels, FilterShaderShowsTheQuarterItsCellParitiesName)
{
    const GLuint composite = quadrantTexture();
    const GLuint paper = solidTexture(255, 255, 255, 255);
    auto s = use("FilterShader");
    bind(5, composite);
    bind(3, paper);
    glUniform1i(s->uniformLocation("my_texture"), 5);
    glUniform1i(s->uniformLocation("my_filter"), 3);
    glUniform1f(s->uniformLocation("ff"), 1);
    glUniform1f(s->uniformLocation("shift"), 0);
    glUniform1f(s->uniformLocation("emboss"), 0);
    struct Case {
        float id;
        Pixel centre;
    };
    const Case cases[] = {
        { 2, { 255, 0, 0, 255 } },     // (even, even): lower left
        { 3, { 0, 255, 0, 255 } },     // (odd, even): lower right
        { 5, { 0, 0, 255, 255 } },     // (even, odd): upper left
        { 4, { 255, 255, 255, 255 } }, // (odd, odd): upper right
    };
    for (const auto& c : cases) {
        glClear(GL_COLOR_BUFFER_BIT);
        glUniform1f(s->uniformLocation("seamless"), c.id);
        drawQuad(*s);
        EXPECT_EQ(pixel(N / 2, N / 2), c.centre) << "id " << c.id;
        EXPECT_EQ(pixel(2, 2), c.centre) << "id " << c.id;
        EXPECT_EQ(pixel(N - 3, N - 3), c.centre) << "id " << c.id;
    }
    // The export tile shows the whole block.
    glClear(GL_COLOR_BUFFER_BIT);
    glUniform1f(s->uniformLocation("seamless"), 1);
    drawQuad(*s);
    EXPECT_EQ(pixel(4, 4), (Pixel { 255, 0, 0, 255 }));
    EXPECT_EQ(pixel(N - 4, N - 4), (Pixel { 255, 255, 255, 255 }));
    // Odd hexagonal rows move by half a cell.
    glClear(GL_COLOR_BUFFER_BIT);
    glUniform1f(s->uniformLocation("seamless"), 1);
    glUniform1f(s->uniformLocation("shift"), 150.5f);
    drawQuad(*s);
    EXPECT_EQ(pixel(4, 4), (Pixel { 0, 255, 0, 255 }));
    // Paper grain multiplies; relief keeps the result premultiplied.
    glUniform1f(s->uniformLocation("shift"), 0);
    const GLuint grey = solidTexture(128, 128, 128, 255);
    bind(3, grey);
    glUniform1f(s->uniformLocation("emboss"), 1);
    glUniform1f(s->uniformLocation("embossdepth"), 0.5f);
    glUniform1f(s->uniformLocation("embosssensivity"), 0.5f);
    glUniform1f(s->uniformLocation("embossphong"), 0.5f);
    glUniform1f(s->uniformLocation("embosssource"), 0.5f);
    glUniform1f(s->uniformLocation("embossx"), 0.5f);
    glUniform1f(s->uniformLocation("embossy"), 0.5f);
    glClear(GL_COLOR_BUFFER_BIT);
    drawQuad(*s);
    const Pixel lit = pixel(N / 4, N / 4); // flat red area, light from straight above
    EXPECT_NEAR(lit[0], 128, 2);
    EXPECT_EQ(lit[1], 0);
    EXPECT_EQ(lit[3], 255);
}

TEST_F(ProgramPixels, DotShaderDrawsAGlyphInTheMiddleOnly)
{
    auto s = use("DotShader");
    glUniform1f(s->uniformLocation("rad"), 1);
    glUniform1f(s->uniformLocation("nn"), 4);
    glUniform1f(s->uniformLocation("mir"), 1);
    glUniform1f(s->uniformLocation("preang"), 0);
    glUniform1f(s->uniformLocation("faint"), 0);
    drawQuad(*s);
    // Ring radius 0.1 of the half quad: 3.2 pixels from the centre.
    const Pixel onRing = pixel(N / 2 + 3, N / 2);
    const Pixel corner = pixel(1, 1);
    EXPECT_GT(onRing[3], 100);
    EXPECT_EQ(corner, (Pixel { 0, 0, 0, 0 }));
    glClear(GL_COLOR_BUFFER_BIT);
    glUniform1f(s->uniformLocation("faint"), 1);
    drawQuad(*s);
    const Pixel faint = pixel(N / 2 + 3, N / 2);
    EXPECT_LT(faint[3], onRing[3] / 2);
    EXPECT_LE(faint[0], faint[3]); // premultiplied
}

TEST_F(ProgramPixels, CoronaShaderDarkensAroundTheBall)
{
    auto s = use("CoronaShader");
    glUniform1i(s->uniformLocation("retina"), 0);
    glUniform1f(s->uniformLocation("scale"), 0.5f);
    glUniform1f(s->uniformLocation("size"), 32);
    glUniform1f(s->uniformLocation("midx"), 32);
    glUniform1f(s->uniformLocation("midy"), 32);
    drawQuad(*s, "position", false);
    EXPECT_EQ(pixel(32, 32), (Pixel { 0, 0, 0, 255 }));   // inside the ball (radius 16)
    const Pixel rim = pixel(32 + 18, 32);                  // just outside
    const Pixel far = pixel(0, 0);
    EXPECT_GT(rim[0], far[0]);
    EXPECT_EQ(far[3], 255);
    EXPECT_GT(far[2], 0);
}

TEST_F(ProgramPixels, MapShaderShowsTheFrontHalfOnly)
{
    const GLuint composite = quadrantTexture();
    const GLuint paper = solidTexture(255, 255, 255, 255);
    auto s = use("MapShader");
    bind(5, composite);
    bind(3, paper);
    glUniform1i(s->uniformLocation("my_texture"), 5);
    glUniform1i(s->uniformLocation("my_filter"), 3);
    glUniform1i(s->uniformLocation("retina"), 0);
    glUniform1f(s->uniformLocation("scale"), 1);
    const GLfloat identity[9] = { 1, 0, 0, 0, 1, 0, 0, 0, 1 };
    glUniformMatrix3fv(s->uniformLocation("u_matrix"), 1, GL_FALSE, identity);
    // A face facing the viewer (z = +0.5) and its copy at the back (z = -0.5);
    // model y points down the screen.
    const GLfloat front[] = { -0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f };
    const GLfloat back[] = { -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, -0.5f, -0.5f, 0.5f, -0.5f, -0.5f };
    const GLfloat uv[] = { 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f }; // lower-left red
    attribute(*s, "texCoords", 2, uv);
    attribute(*s, "a_position", 3, back);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    EXPECT_EQ(pixel(N / 2, N / 2), (Pixel { 0, 0, 0, 0 }));
    attribute(*s, "a_position", 3, front);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    const Pixel p = pixel(N / 2, N / 2);
    EXPECT_GT(p[0], 100);
    EXPECT_EQ(p[1], 0);
    EXPECT_EQ(p[3], 255);
}

TEST_F(ProgramPixels, MapShaderHypLooksUpThePatternThroughTheMask)
{
    const GLuint composite = quadrantTexture();
    // Every disc point shows the composite's upper-right quarter.
    const GLuint mask = solidTexture(192, 192, 0, 255);
    auto s = use("MapShaderHyp");
    bind(0, composite);
    bind(1, mask);
    glUniform1i(s->uniformLocation("my_texture"), 0);
    glUniform1i(s->uniformLocation("my_texture2"), 1);
    glUniform1f(s->uniformLocation("sc"), 1);
    glUniform1i(s->uniformLocation("quality"), 1);
    glUniform1i(s->uniformLocation("type"), 1);
    glUniform1i(s->uniformLocation("thumbmode"), 0);
    glUniform4f(s->uniformLocation("trafo"), 1, 0, 0, 0);
    struct Case {
        int tr;
        Pixel outside;
    };
    for (const Case& c : { Case { 0, { 13, 13, 15, 255 } }, Case { 1, { 0, 0, 0, 0 } } }) {
        glClear(GL_COLOR_BUFFER_BIT);
        glUniform1i(s->uniformLocation("tr"), c.tr);
        drawQuad(*s, "position");
        EXPECT_EQ(pixel(N / 2, N / 2), (Pixel { 255, 255, 255, 255 })) << c.tr;
        const Pixel corner = pixel(0, 0);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(corner[i], c.outside[i], 1) << c.tr;
    }
}
