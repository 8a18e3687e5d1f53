/*
 * Drives the layer stack on real framebuffers and judges it by the pixels read back. The fixture
 * makes a current context, registers the programs and creates the stack, so each fixture test
 * starts with transparent layers, layer 1 active and an empty undo ring. Tests then stamp quads
 * through the brush program or clear layers, take backups, undo them and compare colours with
 * values worked out by hand. The last two tests cover a dead context and calls from a thread that
 * does not own the context, where the layer calls must change nothing.
 */
#include "gpu/gles/GlesLayers.h"
#include "gpu/gles/GlesPrograms.h"
#include "gpu/gles/GlesThread.h"
#include "platform/Bundle.h"
#include "platform/Paths.h"

#include "GlesTestUtil.h"

#include <gtest/gtest.h>

#include <array>
#include <thread>

using namespace rodozidi;
using rodozidi::test::LogCapture;

namespace {

using Pixel = std::array<int, 4>;

// The side is 512 times the resolution, so 0.125 gives 64. kLayerSide has to follow when this
// changes.
constexpr double kResolution = 0.125; // 64 x 64 pictures keep the tests fast
constexpr int kLayerSide = 64;

const Pixel kClear { 0, 0, 0, 0 };

std::optional<std::string> bundleFile(const std::string& file)
{
    return Bundle::contentsOfResource(file, "");
}

// Images the tests need, made here instead of read from the bundle: an opaque
// white brush and a back picture whose top-left quarter is red and whose
// other three quarters are blue.
std::optional<GlesImage> testImages(const std::string& name)
{
    if (name == "Brush") {
        // 4 x 4 pixels of four bytes make the 64 bytes, all 255. A uniform white brush leaves the
        // colour of a stamp entirely to the uniforms.
        GlesImage white { 4, 4, std::vector<uint8_t>(64, 255) };
        return white;
    }
    if (name == "BackPic.png") {
        GlesImage pic { 8, 8, {} };
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                const bool red = x < 4 && y < 4; // rows top first
                pic.pixels.insert(pic.pixels.end(), { uint8_t(red ? 255 : 0), 0, uint8_t(red ? 0 : 255), 255 });
            }
        return pic;
    }
    // Every other name counts as missing, which the missing-image test relies on.
    return std::nullopt;
}

// Holds one context, program set and layer stack per test, so no test sees the undo ring or pixels
// of another.
class GlesLayersTest : public ::testing::Test {
protected:
    // The order matters: the context must be current before programs are built or framebuffers
    // made, and the programs must be registered before the stack that draws with them. A failed
    // ASSERT here keeps the test body from running on a half-built fixture.
    void SetUp() override
    {
        Paths::setBundleFolder(RODOZIDI_TEST_BUNDLE);
        ctx = test::makeCurrentContext();
        ASSERT_TRUE(ctx->isCurrent());
        shaders = std::make_unique<ShaderManager>(GlFunctions::real(), bundleFile);
        ASSERT_TRUE(registerEnginePrograms(*shaders));
        layers = std::make_unique<GlesLayers>(ctx, *shaders, kResolution, testImages);
        ASSERT_TRUE(layers->createBack());
        layers->brushTexture = layers->loadTextureWithName("Brush");
    }

    void TearDown() override
    {
        // The stack goes first, while the shader manager and context it was built with still
        // exist.
        layers.reset();
        Paths::setBundleFolder("");
    }

    // Reads one pixel of a framebuffer. A refused read yields an empty vector, which becomes -1 in
    // each channel: no real colour matches that, so the comparison fails instead of indexing past
    // the end.
    Pixel pixel(GLuint framebuffer, int x, int y)
    {
        const auto px = layers->readPixels(framebuffer, x, y, 1, 1);
        if (px.size() != 4)
            return { -1, -1, -1, -1 };
        return { px[0], px[1], px[2], px[3] };
    }
    Pixel centre(GLuint framebuffer) { return pixel(framebuffer, kLayerSide / 2, kLayerSide / 2); }

    // One stamp covering [x0, x1) x [y0, y1) in layer pixels with the
    // premultiplied colour of (r, g, b) at opacity a.
    void stamp(float x0, float y0, float x1, float y1, float r, float g, float b, float a, bool glow = false,
               bool eraser = false)
    {
        // Two triangles sharing a diagonal, six vertices of x and y. The array is local because
        // the flush overwrites it.
        std::array<float, 12> v { x0, y0, x1, y0, x0, y1, x0, y1, x1, y0, x1, y1 };
        paint(v.data(), 6, r, g, b, a, glow, eraser);
    }
    void fill(float r, float g, float b, float a = 1) { stamp(0, 0, kLayerSide, kLayerSide, r, g, b, a); }

    // Draws count vertices into the active layer the way a brush stroke would. The vertices go in
    // as layer pixels and come back as clip coordinates, so the same array cannot be painted
    // twice.
    void paint(float* vertices, int count, float r, float g, float b, float a, bool glow, bool eraser)
    {
        auto brush = shaders->useShader("BrushShader");
        ASSERT_TRUE(brush);
        // Uniforms go to the program in use, hence useShader first. The colour is premultiplied
        // here: red 1 at opacity 0.5 is sent as (0.5, 0, 0, 0.5).
        glUniform1f(brush->uniformLocation("red"), r * a);
        glUniform1f(brush->uniformLocation("green"), g * a);
        glUniform1f(brush->uniformLocation("blue"), b * a);
        glUniform1f(brush->uniformLocation("alpha"), a);
        glUniform1f(brush->uniformLocation("size"), 1.0f);
        glUniform1i(brush->uniformLocation("pointsprite"), 0);
        // Blending is GL state that the flush draws with, so it is chosen before the flush.
        GlesLayers::setBrushBlending(glow, eraser);
        layers->bindtextures();
        layers->flushToBackBufferBrush(vertices, count, nullptr);
    }

    // Members are destroyed in reverse order, so the context outlives the shader manager and the
    // stack.
    std::shared_ptr<GlesContext> ctx;
    std::unique_ptr<ShaderManager> shaders;
    std::unique_ptr<GlesLayers> layers;
};

} // namespace

TEST(GlesLayersSize, SideFollowsTheResolution)
{
    EXPECT_EQ(GlesLayers::resolutionFor(false, true), 4.0);
    EXPECT_EQ(GlesLayers::resolutionFor(true, true), 8.0);
    EXPECT_EQ(GlesLayers::resolutionFor(false, false), 2.0);
    EXPECT_EQ(GlesLayers::resolutionFor(true, false), 2.0);
    // Each side is 512 times the resolution without its fraction: 1.5 gives 768, and 0.999 gives
    // 511.488, hence 511.
    EXPECT_EQ(GlesLayers::sideForResolution(4), 2048);
    EXPECT_EQ(GlesLayers::sideForResolution(8), 4096);
    EXPECT_EQ(GlesLayers::sideForResolution(2), 1024);
    EXPECT_EQ(GlesLayers::sideForResolution(1.5), 768);
    EXPECT_EQ(GlesLayers::sideForResolution(0.999), 511);
}

TEST_F(GlesLayersTest, BuffersAreSidedByResolutionAndStartTransparent)
{
    // A real stack at resolution 2: every picture is 1024 x 1024.
    GlesLayers big(ctx, *shaders, 2.0, testImages);
    ASSERT_TRUE(big.createBack());
    EXPECT_EQ(big.side(), 1024);
    const std::vector<GLuint> all = { big.backFBLBuffer, big.backFBL0, big.backFBL1, big.backFBL2, big.backFBL3,
                                      big.backFBRosette, big.backFB, big.ringFramebuffer(1), big.ringFramebuffer(5) };
    for (GLuint fb : all) {
        glBindFramebuffer(GL_FRAMEBUFFER, fb);
        EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
    }
    big.clearBackAlpX(big.backFBL3, 1, 0, 0);
    // The 4 x 4 block starts at 1022, so its index 1 is pixel 1023, the last one inside, and index
    // 2 is pixel 1024, already outside. Offsets are (row * 4 + column) * 4 + channel: 20 is the
    // red of the last pixel, 43 the alpha of the first one beyond.
    const auto corner = big.readPixels(big.backFBL3, 1022, 1022, 4, 4);
    // The last pixel row and column are painted; beyond the side reads zero.
    EXPECT_EQ(corner[(1 * 4 + 1) * 4 + 0], 255);
    EXPECT_EQ(corner[(1 * 4 + 1) * 4 + 3], 255);
    EXPECT_EQ(corner[(2 * 4 + 2) * 4 + 3], 0);
    // Fresh layers are transparent; layer 1 is active; the ring is empty.
    EXPECT_EQ(big.readPixels(big.backFBL0, 512, 512, 1, 1), std::vector<uint8_t>(4, 0));
    EXPECT_EQ(big.activeLayer(), 1);
    EXPECT_EQ(big.backFBLAct, big.backFBL1);
    EXPECT_EQ(big.undocount, 0);
    for (int k = 1; k <= 5; ++k)
        EXPECT_EQ(big.backType(k), big.backFBL1);
}

TEST_F(GlesLayersTest, BrushFlushConvertsToClipSpaceInPlace)
{
    // A coordinate p becomes 2p / 64 - 1, so 0, 32 and 64 turn into -1, 0 and 1. This square
    // covers the lower-left quarter and the next one the upper-right. The two quarters left clear
    // show that no axis is flipped or swapped.
    std::array<float, 12> v { 0, 0, kLayerSide / 2.0f, 0, 0, kLayerSide / 2.0f, 0, kLayerSide / 2.0f, kLayerSide / 2.0f, 0, kLayerSide / 2.0f, kLayerSide / 2.0f };
    paint(v.data(), 6, 1, 0, 0, 1, false, false);
    EXPECT_EQ(v[0], -1.0f);
    EXPECT_EQ(v[2], 0.0f);
    // x = kLayerSide arrives at 1.
    std::array<float, 12> w { kLayerSide / 2.0f, kLayerSide / 2.0f, kLayerSide, kLayerSide / 2.0f, kLayerSide / 2.0f, kLayerSide, kLayerSide / 2.0f, kLayerSide, kLayerSide, kLayerSide / 2.0f, kLayerSide, kLayerSide };
    paint(w.data(), 6, 0, 0, 1, 1, false, false);
    EXPECT_EQ(w[0], 0.0f);
    EXPECT_EQ(w[2], 1.0f);
    EXPECT_EQ(w[11], 1.0f);
    // Layer pixel (x, y) is drawn at framebuffer pixel (x, y).
    EXPECT_EQ(pixel(layers->backFBL1, kLayerSide / 4, kLayerSide / 4), (Pixel { 255, 0, 0, 255 }));
    EXPECT_EQ(pixel(layers->backFBL1, 3 * kLayerSide / 4, 3 * kLayerSide / 4), (Pixel { 0, 0, 255, 255 }));
    EXPECT_EQ(pixel(layers->backFBL1, 3 * kLayerSide / 4, kLayerSide / 4), kClear);
    EXPECT_EQ(pixel(layers->backFBL1, kLayerSide / 4, 3 * kLayerSide / 4), kClear);
    EXPECT_FALSE(layers->blockSphere);
    // Only the active layer received the stamps.
    EXPECT_EQ(pixel(layers->backFBL0, kLayerSide / 4, kLayerSide / 4), kClear);
    EXPECT_EQ(pixel(layers->backFBL2, kLayerSide / 4, kLayerSide / 4), kClear);
}

TEST_F(GlesLayersTest, BatchesLongerThanThePatternArrayDrawEveryStamp)
{
    // 600 stamps = 3600 vertices, more than the 2500 the array starts with.
    std::vector<float> v;
    // Stamps one pixel wide and two high fill ten rows of 60, covering 60 x 20 pixels. Stamp 599
    // starts at (59, 18), so pixel (59, 19) belongs to it alone. A draw cut off at 2500 vertices
    // would stop inside stamp 416, at (56, 12), and leave that pixel clear.
    for (int i = 0; i < 600; ++i) {
        const float x0 = float(i % 60), y0 = float(i / 60) * 2;
        const float x1 = x0 + 1, y1 = y0 + 2;
        v.insert(v.end(), { x0, y0, x1, y0, x0, y1, x0, y1, x1, y0, x1, y1 });
    }
    paint(v.data(), 3600, 0, 1, 0, 1, false, false);
    EXPECT_EQ(pixel(layers->backFBL1, 0, 0), (Pixel { 0, 255, 0, 255 }));
    EXPECT_EQ(pixel(layers->backFBL1, 59, 19), (Pixel { 0, 255, 0, 255 })); // the last stamp
    EXPECT_EQ(pixel(layers->backFBL1, 61, 19), kClear);
}

TEST_F(GlesLayersTest, BlendModesArePremultiplied)
{
    // Expected values follow from the formulas. Normal red is 0.5 + 0.5 * 0.5 = 0.75, or 191; glow
    // red is 0.5 * 0.5 + 0.5, also 191, and its alpha of 1.25 is clamped to 255. The eraser takes
    // red to 0.5 * 0.5 = 0.25, or 64, but leaves green at 128 because the stamp has no green.
    struct Case {
        const char* name;
        bool glow, eraser;
        Pixel expected;
    };
    // Over a layer of opaque (0.5, 0.5, 0.5), a stamp of red at opacity 0.5,
    // premultiplied (0.5, 0, 0, 0.5).
    const Case cases[] = {
        { "normal: s + d (1 - sa)", false, false, { 191, 64, 64, 255 } },
        { "glow: s sa + d", true, false, { 191, 128, 128, 255 } },
        // (ZERO, ONE_MINUS_SRC_COLOR): d (1 - s) per channel
        { "eraser: d (1 - s)", false, true, { 64, 128, 128, 128 } },
        { "eraser wins over glow", true, true, { 64, 128, 128, 128 } },
    };
    for (const auto& c : cases) {
        // Each case repaints the layer, since blending depends on what is already there.
        layers->clearBackAlpX(layers->backFBL1, 0.5, 0.5, 0.5);
        stamp(0, 0, kLayerSide, kLayerSide, 1, 0, 0, 0.5f, c.glow, c.eraser);
        const Pixel p = centre(layers->backFBL1);
        // 0.5 falls between the byte values 127 and 128, so a difference of one is allowed for
        // rounding.
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(p[size_t(i)], c.expected[size_t(i)], 1) << c.name << " channel " << i;
    }
}

TEST_F(GlesLayersTest, SixBackupsKeepFive)
{
    // Backup i holds grey level 10 i.
    for (int i = 1; i <= 6; ++i) {
        // Dividing by 255 makes the stored red byte exactly 10 i, so each backup can be recognised
        // by its value.
        layers->clearBackAlpX(layers->backFBL1, i * 10 / 255.0, 0, 0);
        layers->createBackup();
        EXPECT_EQ(layers->undocount, std::min(i, 5));
    }
    // Slot 1 is the newest: it holds (7 - 1) * 10 = 60, and slot 5 holds 20.
    for (int slot = 1; slot <= 5; ++slot)
        EXPECT_EQ(centre(layers->ringFramebuffer(slot))[0], (7 - slot) * 10) << "slot " << slot;
    // The oldest (10) is gone: five restores bring back 60, 50, 40, 30, 20.
    for (int expected = 60; expected >= 20; expected -= 10) {
        // The first step brings back 60, which the layer already shows, because the last backup
        // was taken after the last clear.
        ASSERT_TRUE(layers->undoStep(true));
        EXPECT_EQ(centre(layers->backFBL1)[0], expected);
    }
    EXPECT_EQ(layers->undocount, 0);
    // One more: nothing left in the ring; the engine redraws instead.
    EXPECT_FALSE(layers->undoStep(true));
    EXPECT_EQ(layers->undocount, 0);
    EXPECT_EQ(centre(layers->backFBL1)[0], 20);
}

TEST_F(GlesLayersTest, ABackupRestoresIntoTheLayerItWasTakenFrom)
{
    // Each slot remembers the framebuffer it was copied from, and undo writes there whichever
    // layer is active at the time.
    layers->setLayer(2);
    fill(1, 0, 0);
    layers->createBackup();
    EXPECT_EQ(layers->backType(1), layers->backFBL2);
    fill(0, 0, 1); // the stroke
    layers->setLayer(0);
    fill(0, 1, 0);
    ASSERT_TRUE(layers->undoStep(true));
    EXPECT_EQ(centre(layers->backFBL2), (Pixel { 255, 0, 0, 255 }));
    EXPECT_EQ(centre(layers->backFBL0), (Pixel { 0, 255, 0, 255 })); // the active layer is left alone
    EXPECT_EQ(layers->activeLayer(), 0);
}

TEST_F(GlesLayersTest, RestoreShiftsSlotsAndTheirLayersDown)
{
    layers->setLayer(0);
    fill(1, 0, 0);
    layers->createBackup(); // slot 2 after the next: layer 0, red
    layers->setLayer(2);
    fill(0, 0, 1);
    layers->createBackup(); // slot 1: layer 2, blue
    EXPECT_EQ(layers->backType(1), layers->backFBL2);
    EXPECT_EQ(layers->backType(2), layers->backFBL0);
    // Called directly, without undoStep: blue goes back to layer 2, then the red picture and its
    // layer mark move together from slot 2 to slot 1. If only one of them moved, the next undo
    // would paint red into the wrong layer.
    layers->restoreBackup();
    EXPECT_EQ(layers->backType(1), layers->backFBL0);
    EXPECT_EQ(centre(layers->ringFramebuffer(1)), (Pixel { 255, 0, 0, 255 }));
    // Slot 5 keeps its content: slots 4 and 5 now hold the same picture.
    EXPECT_EQ(centre(layers->ringFramebuffer(4)), centre(layers->ringFramebuffer(5)));
    EXPECT_EQ(layers->backType(4), layers->backType(5));
}

TEST_F(GlesLayersTest, UndoWithoutStrokesLeftRestoresNothing)
{
    fill(1, 0, 0);
    layers->createBackup();
    fill(0, 0, 1);
    // With false the step still succeeds and takes the count from 1 to 0, but the layer keeps its
    // blue instead of the red backup.
    EXPECT_TRUE(layers->undoStep(false));
    EXPECT_EQ(layers->undocount, 0);
    EXPECT_EQ(centre(layers->backFBL1), (Pixel { 0, 0, 255, 255 }));
}

TEST_F(GlesLayersTest, SetBackColorIgnoresAlpha)
{
    // The channels scale by 255 to 51, 102 and 153. The alpha of 0.5 is dropped and the background
    // stays opaque, as it does below with alpha 0.
    layers->setBackColor(Color(0.2f, 0.4f, 0.6f, 0.5f));
    EXPECT_EQ(centre(layers->backFBL3), (Pixel { 51, 102, 153, 255 }));
    EXPECT_FLOAT_EQ(layers->bred, 0.2f);
    EXPECT_FLOAT_EQ(layers->bgreen, 0.4f);
    EXPECT_FLOAT_EQ(layers->bblue, 0.6f);
    layers->resetBackground(Color(1, 1, 0, 0));
    EXPECT_EQ(centre(layers->backFBL3), (Pixel { 255, 255, 0, 255 }));
}

TEST_F(GlesLayersTest, ClearingALayerLeavesTransparentBlackWithoutAnyImage)
{
    // No "White.png" is involved: the layer becomes (0, 0, 0, 0), never blue.
    fill(1, 1, 1);
    layers->clearBackAlp(layers->backFBL1);
    // The centre and two opposite corners are read, so a clear that covered only part of the layer
    // would show.
    EXPECT_EQ(centre(layers->backFBL1), kClear);
    EXPECT_EQ(pixel(layers->backFBL1, 0, 0), kClear);
    EXPECT_EQ(pixel(layers->backFBL1, kLayerSide - 1, kLayerSide - 1), kClear);
}

TEST_F(GlesLayersTest, ClearBackKeepsTheRingAndClearBackFullEmptiesIt)
{
    // Fills and backs up all three layers, leaving three green pictures in the ring with layer 2
    // in slot 1.
    for (int layer = 0; layer <= 2; ++layer) {
        layers->setLayer(layer);
        fill(0, 1, 0);
        layers->createBackup();
    }
    // Any value other than -1 works here: it lets the test tell a mark that was kept from one that
    // was reset.
    layers->lastAnnotatedSym = 4;
    LogCapture log;
    // The layers and background are repainted while the ring, its count and the annotation mark
    // survive, so strokes can still be undone afterwards.
    layers->clearBack(Color(0.2f, 0.4f, 0.6f, 1));
    EXPECT_EQ(log.count("clear"), 1);
    EXPECT_EQ(layers->undocount, 3);
    EXPECT_EQ(centre(layers->ringFramebuffer(1)), (Pixel { 0, 255, 0, 255 }));
    for (GLuint fb : { layers->backFBL0, layers->backFBL1, layers->backFBL2 })
        EXPECT_EQ(centre(fb), kClear);
    EXPECT_EQ(centre(layers->backFBL3), (Pixel { 51, 102, 153, 255 }));
    EXPECT_EQ(layers->lastAnnotatedSym, 4);
    // The back picture, through the transposed quad: the image's red quarter
    // (top left) lands at the framebuffer's lower left.
    EXPECT_EQ(pixel(layers->backFB, kLayerSide / 4, kLayerSide / 4), (Pixel { 255, 0, 0, 255 }));
    EXPECT_EQ(pixel(layers->backFB, 3 * kLayerSide / 4, kLayerSide / 4), (Pixel { 0, 0, 255, 255 }));
    EXPECT_EQ(pixel(layers->backFB, 3 * kLayerSide / 4, 3 * kLayerSide / 4), (Pixel { 0, 0, 255, 255 }));

    layers->setLayer(1);
    fill(1, 0, 0);
    // The full clear also wipes the ring pictures, zeroes the count and resets both annotation
    // marks to -1, so the undo below finds nothing to restore.
    layers->clearBackFull(Color(1, 1, 1, 1));
    EXPECT_EQ(layers->undocount, 0);
    EXPECT_EQ(layers->lastAnnotatedSym, -1);
    EXPECT_EQ(layers->lastAnnotatedFund, -1);
    for (int slot = 1; slot <= 5; ++slot)
        EXPECT_EQ(centre(layers->ringFramebuffer(slot)), kClear) << slot;
    EXPECT_EQ(centre(layers->backFBL1), kClear);
    EXPECT_EQ(centre(layers->backFBL3), (Pixel { 255, 255, 255, 255 }));
    EXPECT_FALSE(layers->undoStep(true));
}

TEST_F(GlesLayersTest, BackupClearsTheJustErasedMark)
{
    layers->justerased = true;
    layers->createBackup();
    EXPECT_FALSE(layers->justerased);
}

TEST_F(GlesLayersTest, AMissingImageGivesAnEmptyTextureAndOneLine)
{
    LogCapture log;
    // A missing image still yields a usable texture name, so callers can bind it without a special
    // case, and the log names the file once.
    const GLuint tex = layers->loadTextureWithName("NoSuchImage.png");
    EXPECT_NE(tex, 0u);
    EXPECT_EQ(log.lines(), (std::vector<std::string> { "Unable to load texture image: NoSuchImage.png" }));
    // Filling with a missing back picture leaves the buffer transparent.
    layers->backPic = tex;
    // This overload takes a framebuffer and fills it with the back picture, unlike the one taking
    // a colour, which resets the layers too.
    layers->clearBack(layers->backFB);
    EXPECT_EQ(centre(layers->backFB), kClear);
}

TEST_F(GlesLayersTest, NothingDrawsIntoADeadContext)
{
    fill(1, 0, 0);
    // Another context with a picture of its own is current when ours dies.
    auto other = test::makeCurrentContext();
    // GL calls act on whichever context is current. With a live one in place, a layer call that
    // ignored the refusal would draw over this green picture instead of failing unnoticed.
    ASSERT_TRUE(other->isCurrent());
    const test::GlesTarget picture = test::makeClearedTarget(kLayerSide, 0, 1, 0, 1);
    const GLuint fb = picture.framebuffer;

    LogCapture log;
    ctx->invalidate();
    // This refusal writes the single "not available" line; the refusals that follow stay silent.
    EXPECT_FALSE(ctx->makeCurrent());
    ASSERT_TRUE(other->makeCurrent());
    glBindFramebuffer(GL_FRAMEBUFFER, fb);

    // The clears get the other context's framebuffer name directly, so one that went ahead would
    // turn the picture red or transparent.
    layers->clearBackAlpX(fb, 1, 0, 0);
    layers->clearBackAlp(fb);
    layers->clearBackFull(Color(1, 0, 0, 1));
    layers->createBackup();
    layers->restoreBackup();
    EXPECT_EQ(layers->undocount, 0);
    std::array<float, 12> v { 0, 0, kLayerSide, 0, 0, kLayerSide, 0, kLayerSide, kLayerSide, 0, kLayerSide, kLayerSide };
    layers->flushToBackBufferBrush(v.data(), 6, nullptr);
    EXPECT_TRUE(layers->readPixels(layers->backFBL1, 0, 0, 1, 1).empty());

    // The picture belongs to this context, so it must be current again for the read and for the
    // deletes below.
    ASSERT_TRUE(other->makeCurrent());
    glBindFramebuffer(GL_FRAMEBUFFER, fb);
    std::array<uint8_t, 4> px {};
    glReadPixels(kLayerSide / 2, kLayerSide / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    EXPECT_EQ(px, (std::array<uint8_t, 4> { 0, 255, 0, 255 }));
    // A flush that had started would have turned this 0 into -1.
    EXPECT_EQ(v[0], 0.0f); // not even converted
    EXPECT_EQ(log.count("not available"), 1);
    // The full clear logs its own line even when refused, which makes two lines in total.
    EXPECT_EQ(log.count("clear full"), 1);
    EXPECT_EQ(log.lines().size(), 2u);
    glDeleteFramebuffers(1, &picture.framebuffer);
    glDeleteTextures(1, &picture.texture);
    other->doneCurrent();
}

TEST(GlesLayersThreads, OtherThreadsHandLayerWorkToTheGlThread)
{
    Paths::setBundleFolder(RODOZIDI_TEST_BUNDLE);
    GlesThread gl;
    ASSERT_TRUE(gl.valid());
    ShaderManager shaders(GlFunctions::real(), bundleFile);
    std::unique_ptr<GlesLayers> layers;
    // Programs and framebuffers are created on the GL thread, where the context is current, and
    // the closure's result comes back through run.
    ASSERT_TRUE(gl.run([&] {
        if (!registerEnginePrograms(shaders))
            return false;
        layers = std::make_unique<GlesLayers>(gl.context(), shaders, kResolution, testImages);
        return layers->createBack();
    }));
    // Called here, on a thread that does not own the context: refused.
    LogCapture log;
    layers->setBackColor(Color(1, 0, 0, 1));
    layers->createBackup();
    // Two refused calls, one line.
    EXPECT_EQ(log.count("owned by another thread"), 1);
    EXPECT_EQ(layers->undocount, 0); // no picture taken, none counted
    EXPECT_FALSE(layers->undoStep(true));
    // Handed over, it runs.
    const auto px = gl.run([&] {
        layers->setBackColor(Color(1, 0, 0, 1));
        return layers->readPixels(layers->backFBL3, 0, 0, 1, 1);
    });
    EXPECT_EQ(px, (std::vector<uint8_t> { 255, 0, 0, 255 }));
    // Layers and programs hold GL objects, so they are released on the GL thread while it still
    // runs. Left to the end of the scope, they would be destroyed on the test thread, which does
    // not own the context.
    gl.run([&] {
        layers.reset();
        for (const auto& p : kGlesEnginePrograms)
            shaders.removeShader(p.name);
    });
    Paths::setBundleFolder("");
}
