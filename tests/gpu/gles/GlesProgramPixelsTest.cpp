// What each engine program draws, on pixels: the results the passes rely on.
#include "gpu/gles/GlesPrograms.h"
#include "gpu/gles/GlesProjection.h"
#include "platform/Bundle.h"
#include "platform/Paths.h"

#include "GlesTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <random>
#include <utility>

using namespace rodozidi;

namespace {

using Pixel = std::array<int, 4>;
// Side of the square target, and of the larger test textures as well. With kQuad and kQuadTex the
// centre of pixel k samples at (k + 0.5) / 64, the centre of texel k, so such a texture is drawn
// one texel to a pixel.
constexpr int N = 64;

// Corners in triangle strip order: lower left, lower right, upper left, upper right. kQuadTex
// pairs with them by index, so a change of order has to be made in both arrays.
const GLfloat kQuad[] = { -1, -1, 1, -1, -1, 1, 1, 1 };
const GLfloat kQuadTex[] = { 0, 0, 1, 0, 0, 1, 1, 1 };

// Uploads one mip level and leaves the texture bound to the active unit. bind() returns to unit 0
// for that reason: a texture made later replaces what unit 0 holds, but not the composite or paper
// on units 5 and 3.
GLuint makeTexture(int w, int h, const std::vector<uint8_t>& rgba, GLenum filter = GL_NEAREST)
{
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The default minifying filter reads mipmaps. With level 0 alone uploaded the texture would
    // then be incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // OpenGL ES 2 asks for clamping on sides that are no power of two, such as the 13 x 11 paper
    // below. Clamping also stops linear filtering from mixing in the opposite edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // GL reads w * h * 4 bytes from the pointer without knowing the vector's length, so the caller
    // must supply exactly that many.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return tex;
}

GLuint solidTexture(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    // With a single texel every coordinate gives the same colour, so a test using it doesn't
    // depend on how the shader maps that image.
    return makeTexture(1, 1, { r, g, b, a });
}

// Four quadrants (rows bottom first): lower left red, lower right green,
// upper left blue, upper right white.
GLuint quadrantTexture()
{
    std::vector<uint8_t> px;
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            // With N = 64, columns 0 to 31 are left and 32 to 63 right; rows split the same way.
            const bool right = x >= N / 2, up = y >= N / 2;
            const std::array<uint8_t, 4> c = !up ? (right ? std::array<uint8_t, 4> { 0, 255, 0, 255 } : std::array<uint8_t, 4> { 255, 0, 0, 255 })
                                                 : (right ? std::array<uint8_t, 4> { 255, 255, 255, 255 } : std::array<uint8_t, 4> { 0, 0, 255, 255 });
            px.insert(px.end(), c.begin(), c.end());
        }
    return makeTexture(N, N, px);
}

// Gives each test its own context, shader manager and cleared target. A test picks a program with
// use(), sets uniforms and textures, draws with drawQuad() and compares what pixel() reads back.
// Uniforms, texture bindings and blending stay as they are between draws of one test, so a later
// draw sets just what changes.
class ProgramPixels : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder is global state and has to be set before the programs register, because the
        // manager loads its sources through Bundle. TearDown resets it for the tests that follow.
        Paths::setBundleFolder(RODOZIDI_TEST_BUNDLE);
        ctx = test::makeCurrentContext();
        // A fatal failure in SetUp keeps the test body from running, so no test draws without a
        // current context or with unregistered programs.
        ASSERT_TRUE(ctx->isCurrent());
        shaders = std::make_unique<ShaderManager>(
            GlFunctions::real(), [](const std::string& f) { return Bundle::contentsOfResource(f, ""); });
        ASSERT_TRUE(registerEnginePrograms(*shaders));
        target = test::makeClearedTarget(N, 0, 0, 0, 0);
        glEnable(GL_BLEND);
        // Blending for premultiplied colours: source + target * (1 - source alpha). Over the zeros
        // of the cleared target this returns the source itself, so a single draw leaves the
        // shader's own output in the pixels.
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    void TearDown() override { Paths::setBundleFolder(""); }

    // glUniform calls act on the program in use, so this comes before setting any uniform, and
    // again whenever a test changes programs.
    std::shared_ptr<Shader> use(const char* name)
    {
        auto s = shaders->useShader(name);
        EXPECT_TRUE(s && s->programHandle());
        return s;
    }
    void attribute(const Shader& s, const char* name, int size, const GLfloat* data)
    {
        const GLint loc = s.attributeLocation(name);
        // Attributes are bound from location 1 upwards and a missing one is -1, so anything below
        // 1 means the name didn't resolve.
        ASSERT_GE(loc, 1) << name;
        // The pointer is to client memory, which GL reads at glDrawArrays and not here. The array
        // must still be alive and unchanged at the draw.
        glVertexAttribPointer(GLuint(loc), size, GL_FLOAT, GL_FALSE, 0, data);
        glEnableVertexAttribArray(GLuint(loc));
    }
    void setFloats(const Shader& s, std::initializer_list<std::pair<const char*, float>> values)
    {
        // GL silently ignores a location of -1. A listed name the linked program doesn't use, such
        // as "shift" of FilterShader, therefore sets nothing and raises no error.
        for (const auto& [name, value] : values)
            glUniform1f(s.uniformLocation(name), value);
    }
    void setInts(const Shader& s, std::initializer_list<std::pair<const char*, GLint>> values)
    {
        // Samplers take the number of a texture unit and have to be set through glUniform1i;
        // glUniform1f on a sampler is an error.
        for (const auto& [name, value] : values)
            glUniform1i(s.uniformLocation(name), value);
    }
    // The composite on unit 5 and the paper on unit 3, unstretched.
    std::shared_ptr<Shader> useFilter(GLuint composite, GLuint paper, const char* program = "FilterShader")
    {
        auto s = use(program);
        // These unit numbers must match the sampler values set below: my_texture reads unit 5 and
        // my_filter unit 3.
        bind(5, composite);
        bind(3, paper);
        setInts(*s, { { "my_texture", 5 }, { "my_filter", 3 } });
        setFloats(*s, { { "ff", 1 } });
        return s;
    }
    void bind(int unit, GLuint tex)
    {
        glActiveTexture(GLenum(GL_TEXTURE0 + unit));
        glBindTexture(GL_TEXTURE_2D, tex);
        glActiveTexture(GL_TEXTURE0);
    }
    // The name of the position attribute differs between programs: "a_position" for some,
    // "position" for CoronaShader and MapShaderHyp. Pass tex = false for a program without
    // texCoords, as attribute() fails on a name it can't find.
    void drawQuad(const Shader& s, const char* position = "a_position", bool tex = true)
    {
        attribute(s, position, 2, kQuad);
        if (tex)
            attribute(s, "texCoords", 2, kQuadTex);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
    Pixel pixel(int x, int y)
    {
        // Coordinates count from the lower left corner of the target. The bytes are widened to int
        // so that comparisons and EXPECT_NEAR work on plain numbers.
        std::array<uint8_t, 4> p {};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
        return { p[0], p[1], p[2], p[3] };
    }

    std::shared_ptr<GlesContext> ctx;
    std::unique_ptr<ShaderManager> shaders;
    test::GlesTarget target;
};

} // namespace

TEST_F(ProgramPixels, PlainShaderCopiesTexelForTexel)
{
    std::vector<uint8_t> px;
    for (int i = 0; i < N * N; ++i) {
        // The factor (i % 7) / 6 is at most 1, so red never exceeds alpha. For i = 10: a = 10, red
        // = 10 * 3 / 6 = 5, green = 5. The product is computed as int and reaches at most 1500
        // before the division.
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
    // Exact equality is possible because nearest sampling hits one texel per pixel and blending
    // over zeros adds nothing.
    EXPECT_EQ(out, px);
}

// Channel by channel, as the Metal engine's fragment_brush.
TEST_F(ProgramPixels, BrushShaderTintsByTheBrushImageColour)
{
    const GLuint brush = solidTexture(128, 64, 0, 128);
    auto s = use("BrushShader");
    bind(0, brush);
    setInts(*s, { { "my_texture", 0 }, { "pointsprite", 0 } });
    setFloats(*s, { { "size", 1 }, { "red", 0.5f }, { "green", 0.25f }, { "blue", 0.0f }, { "alpha", 0.5f } });
    drawQuad(*s);
    const Pixel p = pixel(N / 2, N / 2);
    // Each channel is brush times tint: 128 * 0.5 = 64, 64 * 0.25 = 16, 0 * 0 = 0, and alpha 128 *
    // 0.5 = 64. The tolerance of 1 covers rounding.
    const Pixel expected { 64, 16, 0, 64 };
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(p[i], expected[i], 1) << i;
}

TEST_F(ProgramPixels, FilterShaderShowsTheWholeCompositeInEveryCell)
{
    const GLuint composite = quadrantTexture();
    auto s = useFilter(composite, solidTexture(255, 255, 255, 255));
    setFloats(*s, { { "emboss", 0 } });
    // The filter id and the row shift select nothing: the quads are placed.
    for (float id : { 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f }) {
        for (float shift : { 0.0f, 150.5f }) {
            // Without this clear, a draw that produced nothing would still pass on the correct
            // pixels of the previous round.
            glClear(GL_COLOR_BUFFER_BIT);
            setFloats(*s, { { "seamless", id }, { "shift", shift } });
            drawQuad(*s);
            EXPECT_EQ(pixel(2, 2), (Pixel { 255, 0, 0, 255 })) << id << " " << shift;
            EXPECT_EQ(pixel(N - 3, 2), (Pixel { 0, 255, 0, 255 })) << id << " " << shift;
            EXPECT_EQ(pixel(2, N - 3), (Pixel { 0, 0, 255, 255 })) << id << " " << shift;
            EXPECT_EQ(pixel(N - 3, N - 3), (Pixel { 255, 255, 255, 255 })) << id << " " << shift;
        }
    }
}

// The variants draw what the full program draws where they apply, byte for
// byte: without the relief, and with the relief of a square lattice over a
// repeating composite. Noise, filtered, premultiplied, under a filtered
// paper, at coordinates between texels and across the composite's edges.
TEST_F(ProgramPixels, FilterShaderVariantsDrawTheBytesOfTheFullProgram)
{
    // The fixed seed makes every run compare the same bytes.
    std::mt19937 rng(34);
    auto noise = [&](int w, int h) {
        std::vector<uint8_t> px;
        for (int i = 0; i < w * h; ++i) {
            // Each colour is drawn from 0 to a, which keeps the noise premultiplied. For a = 255
            // the divisor a + 1 is 256, computed as int, so it doesn't wrap to 0.
            const uint8_t a = static_cast<uint8_t>(rng() % 256);
            for (int c = 0; c < 3; ++c)
                px.push_back(static_cast<uint8_t>(a ? rng() % (a + 1) : 0));
            px.push_back(a);
        }
        return px;
    };
    const GLuint paper = makeTexture(13, 11, noise(13, 11), GL_LINEAR);
    struct Case {
        const char* variant;
        float emboss;
        int side; // of the composite; a power of two repeats
        std::array<GLfloat, 8> texCoords;
    };
    // The first case stays inside the composite. The second runs from -0.3 to 1.4 and so crosses
    // its edges, and the third has v falling from 0.97 to 0.01 up the target.
    const Case cases[] = {
        { "FilterShaderFlat", 0, 37, { 0.13f, 0.07f, 0.91f, 0.07f, 0.13f, 0.88f, 0.91f, 0.88f } },
        { "FilterShaderSquare", 1, 32, { -0.3f, -0.2f, 1.4f, -0.2f, -0.3f, 1.3f, 1.4f, 1.3f } },
        { "FilterShaderSquare", 1, 32, { 0.02f, 0.97f, 0.99f, 0.97f, 0.02f, 0.01f, 0.99f, 0.01f } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant);
        const GLuint composite = makeTexture(c.side, c.side, noise(c.side, c.side), GL_LINEAR);
        // A power of two shares no bit with its predecessor: 32 & 31 = 0, so it repeats, while 37
        // & 36 = 36, so it clamps.
        const bool repeats = (c.side & (c.side - 1)) == 0;
        glBindTexture(GL_TEXTURE_2D, composite);
        // Wrap modes belong to the texture object, so these replace the clamping set in
        // makeTexture and hold for both draws.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, repeats ? GL_REPEAT : GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, repeats ? GL_REPEAT : GL_CLAMP_TO_EDGE);
        auto draw = [&](const char* program) {
            // The noise is partly transparent, so this colour shows through it and a difference in
            // alpha alone also changes the colour bytes.
            glClearColor(0.2f, 0.3f, 0.4f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            auto s = useFilter(composite, paper, program);
            // Uniform values belong to one program, so each draw sets the full list. "side"
            // carries two facts in one number: 32 is a repeating composite of that size, -37 a
            // clamped one.
            setFloats(*s, { { "seamless", 2 }, { "emboss", c.emboss }, { "embossdepth", 0.3f },
                              { "embosssensivity", 0.7f }, { "embossphong", 0.5f }, { "embosssource", 0.4f },
                              { "embossx", 0.6f }, { "embossy", -0.2f },
                              { "side", static_cast<float>(repeats ? c.side : -c.side) } });
            attribute(*s, "a_position", 2, kQuad);
            attribute(*s, "texCoords", 2, c.texCoords.data());
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
            std::vector<uint8_t> out(N * N * 4);
            glReadPixels(0, 0, N, N, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
            return out;
        };
        const std::vector<uint8_t> full = draw("FilterShader");
        const std::vector<uint8_t> variant = draw(c.variant);
        EXPECT_TRUE(full == variant);
        EXPECT_GT(std::count_if(full.begin(), full.end(), [](uint8_t b) { return b != 0; }), N * N) << "nothing drawn";
    }
}

TEST_F(ProgramPixels, FilterShaderMultipliesThePaperImageRightSideUp)
{
    const GLuint composite = quadrantTexture();
    // Image rows top first: the top row black, the bottom row white. Row 0
    // of the picture (texture v = 0) shows the image's bottom row.
    auto s = useFilter(composite, makeTexture(1, 2, { 0, 0, 0, 255, 255, 255, 255, 255 }));
    setFloats(*s, { { "seamless", 2 }, { "emboss", 0 } });
    drawQuad(*s);
    // At v = 0.04 the paper gives white and the red stays. Near the top it gives black, which
    // turns blue to black but leaves alpha at 255.
    EXPECT_EQ(pixel(2, 2), (Pixel { 255, 0, 0, 255 }));
    EXPECT_EQ(pixel(2, N - 3), (Pixel { 0, 0, 0, 255 }));
}

TEST_F(ProgramPixels, FilterShaderReliefLightsSlopesAndKeepsFlatAreas)
{
    // Left half dark grey, right half light grey: one vertical edge.
    std::vector<uint8_t> px;
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            const uint8_t v = x < N / 2 ? 64 : 192;
            px.insert(px.end(), { v, v, v, 255 });
        }
    auto s = useFilter(makeTexture(N, N, px, GL_LINEAR), solidTexture(255, 255, 255, 255));
    // Light from the right: the edge rising to the right faces away from it
    // and darkens.
    setFloats(*s, { { "seamless", 2 }, { "emboss", 1 }, { "embossdepth", 0.5f }, { "embosssensivity", 1.0f },
                      { "embossphong", 0.0f }, { "embosssource", 0.5f }, { "embossx", 1.0f }, { "embossy", 0.0f } });
    drawQuad(*s);
    // Columns 16 and 48 lie far from the edge, so the relief finds no gradient there and the greys
    // must come back unchanged.
    const Pixel flatDark = pixel(N / 4, N / 2);
    const Pixel flatLight = pixel(3 * N / 4, N / 2);
    EXPECT_NEAR(flatDark[0], 64, 1);
    EXPECT_NEAR(flatLight[0], 192, 1);
    const Pixel edge = pixel(N / 2, N / 2);
    // By the formula in FilterShaderReliefFollowsTheSharedFormula the two samples differ by 12 /
    // 255 here, which scales the light to about 0.3 and takes the grey from 192 to about 57.
    EXPECT_LT(edge[0], 150);
    EXPECT_EQ(edge[3], 255);
}

TEST_F(ProgramPixels, DotShaderDrawsTheGlyphOfItsOrder)
{
    auto s = use("DotShader");
    // A plain handle: a white disc of 14 points (about 3 pixels here).
    setFloats(*s, { { "rad", 1 }, { "preang", 0 }, { "faint", 0 }, { "nn", 0 }, { "mir", 0 } });
    drawQuad(*s);
    EXPECT_EQ(pixel(N / 2, N / 2), (Pixel { 255, 255, 255, 255 }));
    EXPECT_EQ(pixel(1, 1), (Pixel { 0, 0, 0, 0 }));
    // The full quad shows about 4.8 points a pixel, so 8 pixels are some 38 points, well outside
    // the disc.
    EXPECT_EQ(pixel(N / 2 + 8, N / 2), (Pixel { 0, 0, 0, 0 }));
    // Order 4 with mirrors, the quad four times larger (1.2 points a pixel
    // across): blue lines 2 points wide reach 60 points out, past the body.
    glClear(GL_COLOR_BUFFER_BIT);
    // rad, preang and faint keep their values from the first draw.
    setFloats(*s, { { "nn", 4 }, { "mir", 1 } });
    GLfloat big[8];
    for (int i = 0; i < 8; ++i)
        big[i] = kQuad[i] * 4;
    attribute(*s, "a_position", 2, big);
    attribute(*s, "texCoords", 2, kQuadTex);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    // At 1.2 points a pixel this is about 29 points out and 0.6 points below the axis, within the
    // line's half width of 1. The probe five rows above the centre is 6.6 points off and misses
    // the line.
    const Pixel onLine = pixel(N / 2 + 24, N / 2 - 1);
    EXPECT_GT(onLine[3], 200);
    EXPECT_GT(onLine[2], onLine[0]);
    EXPECT_EQ(pixel(N / 2 + 24, N / 2 + 5), (Pixel { 0, 0, 0, 0 }));
    EXPECT_EQ(pixel(N / 2 + 5, N / 2 + 5), (Pixel { 255, 255, 255, 255 })); // inside the square
    // Faint: 35 %, premultiplied.
    glClear(GL_COLOR_BUFFER_BIT);
    setFloats(*s, { { "faint", 1 } });
    // drawQuad also puts the normal quad back in place of the enlarged one; order and mirrors stay
    // as set above.
    drawQuad(*s);
    const Pixel faint = pixel(N / 2, N / 2);
    // 0.35 * 255 = 89.25. Colour no larger than alpha is what premultiplied output requires.
    EXPECT_NEAR(faint[3], 89, 1);
    EXPECT_LE(faint[0], faint[3]);
}

TEST_F(ProgramPixels, CoronaShaderIsBrightOnTheBallAndFadesOutside)
{
    auto s = use("CoronaShader");
    setInts(*s, { { "retina", 0 } });
    // The ball's radius is 32 * 0.5 = 16 pixels around the target's centre, so the rim probe at 18
    // is two pixels outside it.
    setFloats(*s, { { "scale", 0.5f }, { "size", 32 }, { "midx", 32 }, { "midy", 32 } });
    drawQuad(*s, "position", false);
    EXPECT_EQ(pixel(32, 32), (Pixel { 128, 128, 128, 255 })); // inside the ball (radius 16)
    const Pixel rim = pixel(32 + 18, 32);                      // just outside
    const Pixel far = pixel(0, 0);
    EXPECT_GT(rim[0], far[0]);
    // The backdrop far from the ball is grey 0.05, and 0.05 * 255 = 12.75 rounds to 13.
    EXPECT_NEAR(far[0], 13, 1);
    EXPECT_EQ(far[3], 255);
}

TEST_F(ProgramPixels, MapShaderShowsTheFrontHalfOnly)
{
    const GLuint composite = quadrantTexture();
    const GLuint paper = solidTexture(255, 255, 255, 255);
    auto s = use("MapShader");
    bind(5, composite);
    bind(3, paper);
    setInts(*s, { { "my_texture", 5 }, { "my_filter", 3 }, { "retina", 0 } });
    setFloats(*s, { { "ff", 1 }, { "scale", 1 } });
    const GLfloat identity[9] = { 1, 0, 0, 0, 1, 0, 0, 0, 1 };
    glUniformMatrix3fv(s->uniformLocation("u_matrix"), 1, GL_FALSE, identity);
    // A face facing the viewer (z = +0.5) and its copy at the back (z = -0.5).
    const GLfloat front[] = { -0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f };
    const GLfloat back[] = { -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, -0.5f, -0.5f, 0.5f, -0.5f, -0.5f };
    // Mesh v counts up the picture: v = 0.9 is the composite's row 0.1 (red).
    const GLfloat uv[] = { 0.1f, 0.9f, 0.1f, 0.9f, 0.1f, 0.9f, 0.1f, 0.9f };
    // All four corners share one texture coordinate, so the face has a single base colour and
    // differences can come from the shade alone.
    attribute(*s, "texCoords", 2, uv);
    // The back is drawn first, while the centre is still blank; after the front face this check
    // couldn't tell whether the back had drawn.
    attribute(*s, "a_position", 3, back);
    glDisable(GL_BLEND);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    EXPECT_EQ(pixel(N / 2, N / 2), (Pixel { 0, 0, 0, 0 }));
    attribute(*s, "a_position", 3, front);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    // The shade is 0.55 + 0.45 * 0.57735 = 0.8098, and 255 * 0.8098 = 206.5, hence 207 within one.
    const Pixel p = pixel(N / 2, N / 2);
    // Shade 0.55 + 0.45 n.z, n.z = 0.57735 at every corner of this face.
    EXPECT_NEAR(p[0], 207, 1);
    EXPECT_EQ(p[1], 0);
    EXPECT_EQ(p[3], 255);
}

TEST_F(ProgramPixels, MapShaderHypFoldsTheDiscIntoItsTriangle)
{
    // Colours grow with the distance from the composite's edges (which meet
    // at the triangle's corner O), so that equal colours mean equal lookups.
    std::vector<uint8_t> px;
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x)
            px.insert(px.end(), { uint8_t(std::min(x, N - 1 - x) * 8), uint8_t(std::min(y, N - 1 - y) * 8), 100, 255 });
    const GLuint composite = makeTexture(N, N, px, GL_NEAREST);
    const GLuint mask = solidTexture(0, 0, 0, 255);
    auto s = use("MapShaderHyp");
    bind(0, composite);
    bind(1, mask);
    setInts(*s, { { "my_texture", 0 }, { "my_texture2", 1 }, { "type", 1 }, { "quality", 1 } });
    setFloats(*s, { { "sc", 1 } });
    glUniform4f(s->uniformLocation("trafo"), 1, 0, 0, 0);
    // {4, 4, 3}: order 4 at the centre.
    const hyp::Triangle fold = hyp::Triangle::make(4, 4, 3);
    // Orders 4, 4 and 3 form a hyperbolic triangle because 1/4 + 1/4 + 1/3 is below 1. The
    // uniforms below are read from this triangle, so it has to be valid first.
    ASSERT_TRUE(fold.valid());
    glUniform1f(s->uniformLocation("hypP"), float(fold.p));
    glUniform2f(s->uniformLocation("hypQ"), fold.qx, 0.0f);
    glUniform2f(s->uniformLocation("hypR"), fold.rx, fold.ry);
    glUniform3f(s->uniformLocation("hypK"), fold.mx, fold.my, fold.rho2);
    glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // With blending on, a transparent black pixel written outside the disc would leave the
    // target's colour and look like one that was never written.
    glDisable(GL_BLEND);
    drawQuad(*s, "position");
    // The centre is the triangle's corner O, the composite's corner (the
    // pixel centre lies half a pixel off it).
    const Pixel centre = pixel(N / 2, N / 2);
    // Colours change by 8 per texel, so at most 8 means within one texel of the composite's edge.
    EXPECT_LE(centre[0], 8);
    EXPECT_LE(centre[1], 8);
    EXPECT_EQ(centre[2], 100);
    // Outside the disc the target keeps its colour.
    EXPECT_EQ(pixel(0, 0), (Pixel { 51, 102, 153, 255 }));
    // Fourfold about the centre: a quarter turn shows the same spot.
    for (const auto& [dx, dy] : { std::pair { 9, 4 }, std::pair { 14, 3 }, std::pair { 5, 11 } }) {
        const Pixel a = pixel(N / 2 + dx, N / 2 + dy);
        // Pixel centres lie half a pixel off the grid, hence the -1. For (9, 4) the offset (9.5,
        // 4.5) turns to (-4.5, 9.5), which is pixel (27, 41).
        const Pixel b = pixel(N / 2 - dy - 1, N / 2 + dx);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(a[i], b[i], 8) << dx << "," << dy;
    }
    // Guards the symmetry check, which a picture of one colour would pass too.
    EXPECT_NE(pixel(N / 2 + 9, N / 2 + 4), pixel(N / 2, N / 2));

    // While dragging ("quality" 0) the pattern point comes from the mask.
    const GLuint coarse = solidTexture(64, 128, 0, 255);
    bind(0, composite); // making the texture bound it to unit 0
    bind(1, coarse);
    setInts(*s, { { "quality", 0 } });
    glClear(GL_COLOR_BUFFER_BIT);
    drawQuad(*s, "position");
    // e = (64 / 255, 128 / 255): texel (16, 32) of the composite.
    EXPECT_EQ(pixel(N / 2 + 7, N / 2 - 3), (Pixel { 128, 248, 100, 255 }));
}

TEST_F(ProgramPixels, FilterShaderReliefFollowsTheSharedFormula)
{
    // A ramp in red and a ramp in green: known gradients everywhere.
    std::vector<uint8_t> px;
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x)
            px.insert(px.end(), { uint8_t(x * 4), uint8_t(y * 2), 80, 255 });
    auto s = useFilter(makeTexture(N, N, px, GL_LINEAR), solidTexture(255, 255, 255, 255));
    const float sens = 1.0f, depth = 0.6f, phong = 0.4f, source = 0.6f, lx = 0.3f, ly = -0.5f;
    setFloats(*s, { { "seamless", 2 }, { "emboss", 1 }, { "embossdepth", depth }, { "embosssensivity", sens },
                      { "embossphong", phong }, { "embosssource", source }, { "embossx", lx }, { "embossy", ly } });
    glDisable(GL_BLEND);
    drawQuad(*s);
    // The formula on the CPU at the pixel centre (10, 20).
    auto texel = [&](int x, int y, int c) {
        // Repeats the clamping that makeTexture sets, so neighbours beyond the border take the
        // border texel.
        x = std::clamp(x, 0, N - 1);
        y = std::clamp(y, 0, N - 1);
        return px[size_t((y * N + x) * 4 + c)] / 255.0;
    };
    auto bil = [&](double u, double v, int c) {
        // Texel centres sit at (i + 0.5) / N, so u = 10.5 / 64 gives fx = 10 with weight 0 for the
        // neighbour.
        const double fx = u * N - 0.5, fy = v * N - 0.5;
        const int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
        const double ax = fx - x0, ay = fy - y0;
        return (texel(x0, y0, c) * (1 - ax) + texel(x0 + 1, y0, c) * ax) * (1 - ay)
            + (texel(x0, y0 + 1, c) * (1 - ax) + texel(x0 + 1, y0 + 1, c) * ax) * ay;
    };
    auto lum = [&](double u, double v) { return 0.299 * bil(u, v, 0) + 0.587 * bil(u, v, 1) + 0.114 * bil(u, v, 2); };
    // The samples lie 3 / 2048 to each side, about 0.09 of a texel at this size.
    const double u = 10.5 / N, v = 20.5 / N, e = (1 + 2 * sens) / 2048.0;
    const double gx = lum(u + e, v) - lum(u - e, v), gy = lum(u, v + e) - lum(u, v - e);
    const double k = 2 + 14 * depth;
    double n[3] = { -k * gx, -k * gy, 1 };
    // embossy enters with its sign turned: -0.5 becomes 0.5, a light from the side of the higher
    // rows.
    double l[3] = { lx, -ly, 0.25 + 0.75 * source };
    const double nn = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    const double ll = std::sqrt(l[0] * l[0] + l[1] * l[1] + l[2] * l[2]);
    for (int i = 0; i < 3; ++i) {
        n[i] /= nn;
        l[i] /= ll;
    }
    const double nl = n[0] * l[0] + n[1] * l[1] + n[2] * l[2];
    // On flat ground nl equals l[2], so the division gives exactly 1 and the colour is kept. l[2]
    // is positive for any source from 0 up.
    const double diffuse = std::max(nl, 0.0) / l[2];
    // The height of the reflected light equals l[2] on flat ground. Subtracting that power leaves
    // no highlight there, and the outer max cuts slopes that would reflect less.
    const double specular = phong * std::max(std::pow(std::max(2 * nl * n[2] - l[2], 0.0), 12) - std::pow(l[2], 12), 0.0);
    // The diffuse factor is about 0.99 at this pixel, so blue goes from 80 to 79.
    const Pixel p = pixel(10, 20);
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(p[size_t(c)], std::lround(255 * std::min(bil(u, v, c) * diffuse + specular, 1.0)), 1) << c;
}
