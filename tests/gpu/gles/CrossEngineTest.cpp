// One drawing, two engines: the same layers, strokes, relief, plane group,
// solid and disc drawn by the Metal-like engine (CPU rasterizer) and by the
// OpenGL ES engine (Mesa), compared pixel by pixel.
#include "GlesViewTestUtil.h"

#include "gpu/HyperbolicDisc.h"
#include "gpu/ScreenLayout.h"
#include "gpu/metal/MBEMetalView.h"
#include "gpu/metal/Texture.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

using namespace rodozidi;

namespace {

// Layers of 256 pixels on a 1024 x 768 framebuffer: one layer texel per
// screen pixel in the plane view, and quick under the sanitizers.
constexpr int S = 256;        // layer side of both engines
constexpr int kBrushSide = 16;
constexpr int W = 1024, H = 768;

// A soft round brush, premultiplied white, symmetric in both axes.
GlesImage brushImage()
{
    GlesImage img { kBrushSide, kBrushSide, std::vector<uint8_t>(kBrushSide * kBrushSide * 4) };
    for (int y = 0; y < kBrushSide; ++y)
        for (int x = 0; x < kBrushSide; ++x) {
            const double dx = (x + 0.5) / kBrushSide * 2 - 1, dy = (y + 0.5) / kBrushSide * 2 - 1;
            const auto a = static_cast<uint8_t>(std::lround(255 * std::clamp(1.2 - 1.2 * std::hypot(dx, dy), 0.0, 1.0)));
            for (int c = 0; c < 4; ++c)
                img.pixels[static_cast<size_t>((y * kBrushSide + x) * 4 + c)] = a;
        }
    return img;
}

// A paper that is lighter towards its top-left, so that a flipped paper shows.
GlesImage paperImage()
{
    GlesImage img { 64, 64, std::vector<uint8_t>(64 * 64 * 4) };
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            uint8_t* p = img.pixels.data() + (y * 64 + x) * 4;
            p[0] = static_cast<uint8_t>(255 - x);
            p[1] = static_cast<uint8_t>(255 - y);
            p[2] = static_cast<uint8_t>(235 + (x + y) % 20);
            p[3] = 255;
        }
    return img;
}

// Every byte value once, premultiplied grey: texel i holds i.
GlesImage rampImage()
{
    GlesImage img { kBrushSide, kBrushSide, std::vector<uint8_t>(kBrushSide * kBrushSide * 4) };
    for (size_t i = 0; i < img.pixels.size(); ++i)
        img.pixels[i] = static_cast<uint8_t>(i / 4);
    return img;
}

std::optional<GlesImage> sceneImages(const std::string& name)
{
    if (name == "SceneBrush")
        return brushImage();
    if (name == "SceneRamp")
        return rampImage();
    if (name == "ScenePaper")
        return paperImage();
    if (const hyp::MaskInfo* m = hyp::maskNamed(name))
        return GlesImage { hyp::kMaskSide, hyp::kMaskSide, hyp::maskImage(*m) };
    return test::viewTestImages(name);
}

std::optional<RGBAImage> metalImages(const std::string& name)
{
    const auto img = sceneImages(name);
    if (!img)
        return std::nullopt;
    return RGBAImage { img->width, img->height, img->pixels };
}

struct Stroke {
    int layer;
    float r, g, b, a; // straight colour
    std::vector<std::array<int, 2>> stamps; // lower-left corners in layer pixels
};

std::vector<Stroke> scene()
{
    std::vector<Stroke> strokes;
    auto line = [](int x0, int y0, int x1, int y1, int n) {
        std::vector<std::array<int, 2>> s;
        for (int i = 0; i < n; ++i)
            s.push_back({ x0 + (x1 - x0) * i / (n - 1), y0 + (y1 - y0) * i / (n - 1) });
        return s;
    };
    strokes.push_back({ 1, 0.85f, 0.1f, 0.1f, 0.9f, line(10, 20, 200, 45, 40) });
    strokes.push_back({ 1, 0.1f, 0.3f, 0.9f, 0.7f, line(30, 200, 150, 60, 30) });
    strokes.push_back({ 2, 0.1f, 0.7f, 0.2f, 1.0f, line(125, 150, 235, 230, 25) });
    strokes.push_back({ 0, 0.95f, 0.8f, 0.1f, 0.6f, line(50, 100, 220, 115, 35) });
    strokes.push_back({ 1, 0.5f, 0.1f, 0.6f, 0.8f, line(0, 0, 240, 240, 50) }); // reaches the layer's edges
    return strokes;
}

std::vector<float> stampVertices(const Stroke& s)
{
    std::vector<float> v;
    for (const auto& p : s.stamps) {
        const float x0 = float(p[0]), y0 = float(p[1]), x1 = x0 + kBrushSide, y1 = y0 + kBrushSide;
        v.insert(v.end(), { x0, y0, x1, y0, x0, y1, x0, y1, x1, y0, x1, y1 });
    }
    return v;
}

struct Relief {
    bool on { true };
    double sensitivity { 0.5 }, depth { 0.9 }, source { 0.8 }, phong { 0.3 }, x { 0.3 }, y { -0.4 };
};

struct Diff {
    int maxDiff { 0 };
    long over2 { 0 };
    long pixels { 0 };
    double mean { 0 };
};

Diff compare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int width, int x0, int y0, int w, int h)
{
    Diff d;
    double sum = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            int m = 0;
            for (int c = 0; c < 4; ++c) {
                const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4 + static_cast<size_t>(c);
                const int diff = std::abs(int(a[i]) - int(b[i]));
                m = std::max(m, diff);
                sum += diff;
            }
            d.maxDiff = std::max(d.maxDiff, m);
            d.over2 += m > 2;
            ++d.pixels;
        }
    d.mean = sum / (4.0 * static_cast<double>(d.pixels));
    return d;
}

void dump(const char* name, const std::vector<uint8_t>& rgba, int w, int h)
{
    const char* dir = std::getenv("RODOZIDI_DUMP_DIR");
    if (!dir)
        return;
    QImage img(rgba.data(), w, h, w * 4, QImage::Format_RGBA8888_Premultiplied);
    img.save(QString::fromStdString(std::string(dir) + "/" + name + ".png"));
}

// Where two frames differ: black where equal, brighter with the difference,
// white over 2.
void dumpDiff(const char* name, const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int w, int h)
{
    if (!std::getenv("RODOZIDI_DUMP_DIR"))
        return;
    std::vector<uint8_t> d(a.size());
    for (size_t i = 0; i < a.size(); i += 4) {
        int m = 0;
        for (size_t c = 0; c < 4; ++c)
            m = std::max(m, std::abs(int(a[i + c]) - int(b[i + c])));
        const uint8_t v = static_cast<uint8_t>(m > 2 ? 255 : m * 60);
        d[i] = d[i + 1] = d[i + 2] = v;
        d[i + 3] = 255;
    }
    dump(name, d, w, h);
}

class CrossEngine : public ::testing::Test {
protected:
    void SetUp() override
    {
        gl = std::make_unique<test::GlesViewRig>(S / 512.0, Size { 1024, 768 }, 1.0, sceneImages);
        ASSERT_TRUE(gl->ok());
        MBEMetalViewSettings settings;
        settings.layerSide = S;
        settings.screenScale = 1;
        settings.images = metalImages;
        {
            test::LogCapture quiet;
            metal = std::make_unique<MBEMetalView>(Rect(0, 0, 1024, 768), settings);
        }
        paint();
        layoutScene();
    }

    void paint()
    {
        GlesView& v = *gl->view;
        const float bg[3] = { 0.92f, 0.86f, 0.7f };
        v.layers.clearBackAlpX(v.layers.backFBL3, bg[0], bg[1], bg[2]);
        metal->set3ToR(bg[0], bg[1], bg[2], 1);
        v.layers.brushTexture = v.layers.loadTextureWithName("SceneBrush");
        metal->changeBrushTexture(*metalImages("SceneBrush"));
        v.setBackTexture(v.layers.loadTextureWithName("ScenePaper"));
        metal->setBackTextureByName("ScenePaper");
        for (const Stroke& s : scene()) {
            const float pr = s.r * s.a, pg = s.g * s.a, pb = s.b * s.a;
            std::vector<float> px = stampVertices(s);
            std::vector<float> clip(px.size());
            for (size_t i = 0; i < px.size(); ++i)
                clip[i] = 2 * px[i] / S - 1;
            metal->setLayer(s.layer);
            metal->setR(pr, pg, pb, s.a);
            metal->drawArr(clip.data(), int(clip.size() / 2));
            metal->exitDraw();

            v.layers.setLayer(s.layer);
            auto brush = gl->shaders->useShader("BrushShader");
            glUniform1f(brush->uniformLocation("red"), pr);
            glUniform1f(brush->uniformLocation("green"), pg);
            glUniform1f(brush->uniformLocation("blue"), pb);
            glUniform1f(brush->uniformLocation("alpha"), s.a);
            glUniform1i(brush->uniformLocation("pointsprite"), 0);
            GlesLayers::setBrushBlending(false, false);
            v.layers.bindtextures();
            v.layers.flushToBackBufferBrush(px.data(), int(px.size() / 2));
        }
    }

    void layoutScene()
    {
        gl->squareLattice(); // P4, cells of 256 points: one layer texel per pixel
        GlesViewState& s = gl->view->state;
        s.emboss = relief.on;
        s.embossSensivity = relief.sensitivity;
        s.embossDepth = relief.depth;
        s.embossSource = relief.source;
        s.embossPhong = relief.phong;
        s.embossX = relief.x;
        s.embossY = relief.y;
    }

    // The Metal engine's layout of the same cells (relayout's tile part).
    void metalLayout()
    {
        const GlesViewState& s = gl->view->state;
        const layout::Relief r = layout::reliefFromEngine(s.emboss, s.embossSensivity, s.embossDepth, s.embossSource,
                                                           s.embossPhong, s.embossX, s.embossY);
        metal->resetLayout();
        for (const layout::TileQuad& q : layout::layoutQuads(s.shiftpoints, s.shiftpointsindex, s.globalTrafo, s.expand, s.group)) {
            metal->setFilter(q.filter, q.ff, q.shift, r.emboss, r.sensitivity, r.depth, r.source, r.phong, r.x, r.y);
            metal->pushQuad(q.corners.data());
        }
        metal->exitDraw();
    }

    std::vector<uint8_t> metalFrame()
    {
        const auto& t = metal->metalLayer().lastPresentedTexture();
        std::vector<uint8_t> bytes(static_cast<size_t>(t->width()) * static_cast<size_t>(t->height()) * 4);
        t->getBytes(bytes.data(), static_cast<size_t>(t->width()) * 4, mtl::Region::make2D(0, 0, t->width(), t->height()), 0);
        for (size_t i = 0; i < bytes.size(); i += 4)
            std::swap(bytes[i], bytes[i + 2]); // BGRA drawable
        return bytes;
    }

    // Both engines lay the plane out from their layers; the frames shown.
    std::pair<std::vector<uint8_t>, std::vector<uint8_t>> planeFrames()
    {
        gl->view->relayout();
        std::vector<uint8_t> glFrame = gl->view->screen.presentedFrame().pixels;
        metalLayout();
        metal->setMode(0);
        metal->present();
        return { std::move(glFrame), metalFrame() };
    }

    std::vector<uint8_t> glFramebuffer()
    {
        GlesScreen& sc = gl->view->screen;
        std::vector<uint8_t> bytes(static_cast<size_t>(sc.backingWidth) * static_cast<size_t>(sc.backingHeight) * 4);
        glBindFramebuffer(GL_FRAMEBUFFER, sc.viewFramebuffer);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, sc.backingWidth, sc.backingHeight, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return bytes;
    }

    Relief relief;
    std::unique_ptr<test::GlesViewRig> gl;
    std::unique_ptr<MBEMetalView> metal;
};

} // namespace

TEST_F(CrossEngine, PlaneViewWithStrokesAndReliefAgrees)
{
    const auto [glFrame, mtFrame] = planeFrames();
    ASSERT_EQ(glFrame.size(), mtFrame.size());
    dump("cross_plane_gles", glFrame, W, H);
    dump("cross_plane_metal", mtFrame, W, H);
    dumpDiff("cross_plane_diff", glFrame, mtFrame, W, H);
    const Diff d = compare(glFrame, mtFrame, W, 0, 0, W, H);
    std::printf("plane: max %d, %ld of %ld pixels over 2, mean %.3f\n", d.maxDiff, d.over2, d.pixels, d.mean);
    // The layers come out byte for byte alike (BrushStampsAgreeByteForByte);
    // what is left is the screen pass's own rounding.
    EXPECT_LT(d.mean, 0.3);
    EXPECT_LE(d.maxDiff, 2);
}

// Brush texel times stamp colour, rounded and blended into the layer: both
// engines give the same bytes for every texel value, over the scene's strokes
// (normal, glow and eraser) and with colours that land on rounding ties.
TEST_F(CrossEngine, BrushStampsAgreeByteForByte)
{
    GlesView& v = *gl->view;
    v.layers.brushTexture = v.layers.loadTextureWithName("SceneRamp");
    // The Metal loader flips images top to bottom; the GL loader does not.
    metal->changeBrushTexture(flippedRows(*metalImages("SceneRamp")));
    const float colours[][4] = {
        { 0.5f, 0.25f, 0.75f, 1.0f }, { 0.1f, 0.870732f, 0.831328f, 0.9f }, { 1.0f, 0.0f, 0.3f, 0.5f },
        { 0.99f, 0.0078125f, 0.01171875f, 0.2f }, { 0.6f, 0.6f, 0.6f, 0.6f }, { 0.3f, 0.95f, 0.05f, 0.7f },
    };
    int k = 0;
    for (const int modif : { 0, 1, 2 })
        for (const auto& c : colours) {
            const float x0 = float(8 + (k % 12) * 20), y0 = float(12 + (k / 12) * 60);
            ++k;
            float px[12] = { x0, y0, x0 + kBrushSide, y0, x0, y0 + kBrushSide, x0, y0 + kBrushSide,
                x0 + kBrushSide, y0, x0 + kBrushSide, y0 + kBrushSide };
            float clip[12];
            for (int i = 0; i < 12; ++i)
                clip[i] = 2 * px[i] / S - 1;
            const float pr = c[0] * c[3], pg = c[1] * c[3], pb = c[2] * c[3];
            metal->setLayer(1);
            metal->modif = modif;
            metal->setR(pr, pg, pb, c[3]);
            metal->drawArr(clip, 6);
            metal->exitDraw();

            v.layers.setLayer(1);
            auto brush = gl->shaders->useShader("BrushShader");
            glUniform1f(brush->uniformLocation("red"), pr);
            glUniform1f(brush->uniformLocation("green"), pg);
            glUniform1f(brush->uniformLocation("blue"), pb);
            glUniform1f(brush->uniformLocation("alpha"), c[3]);
            glUniform1i(brush->uniformLocation("pointsprite"), 0);
            GlesLayers::setBrushBlending(modif == 1, modif == 2);
            v.layers.bindtextures();
            v.layers.flushToBackBufferBrush(px, 6);
        }
    metal->modif = 0;
    const std::vector<uint8_t> glLayer = v.layers.readPixels(v.layers.layerFramebuffer(1), 0, 0, S, S);
    std::vector<uint8_t> mtLayer(glLayer.size());
    metal->layerTexture(1)->getBytes(mtLayer.data(), S * 4, mtl::Region::make2D(0, 0, S, S), 0);
    long differing = 0;
    for (size_t i = 0; i < glLayer.size(); ++i)
        differing += glLayer[i] != mtLayer[i];
    EXPECT_EQ(differing, 0) << "of " << glLayer.size() << " layer bytes";
}

TEST_F(CrossEngine, SolidAgreesWithinTheStatedTolerance)
{
    GlesView& v = *gl->view;
    v.state.showSphere = true;
    v.state.sphereType = 0; // the cube, with P4
    v.projection.initGeometry();
    SphereOrientation& o = v.sphere.orientation();
    o = SphereOrientation {};
    o.rotX(0.5);
    o.rotY(0.8);
    v.sphere.sx = v.sphere.sy = 0;
    v.sphere.sphereScale = 0.8;
    v.layout.weakRelayout();
    v.projection.drawFrameMesh(false);
    const std::vector<uint8_t> glFrame = glFramebuffer();

    const SolidMesh& mesh = v.sphere.mesh();
    const std::vector<float> uv = GlesProjection::patternTexCoords(mesh, 0, v.state.group);
    metal->drawSphere(mesh.positions(), uv.data(), mesh.vertexCount());
    metal->setSphereDataRot(o.m, 0.8f, 0, 0);
    metalLayout();
    metal->setMode(1);
    metal->present();
    const std::vector<uint8_t> mtFrame = metalFrame();
    dump("cross_solid_gles", glFrame, W, H);
    dump("cross_solid_metal", mtFrame, W, H);
    dumpDiff("cross_solid_diff", glFrame, mtFrame, W, H);
    const Diff d = compare(glFrame, mtFrame, W, 0, 0, H, H);
    std::printf("solid: max %d, %ld of %ld pixels over 2, mean %.3f\n", d.maxDiff, d.over2, d.pixels, d.mean);
    // Off by more than 2 only on the ball's rim and the mesh's seams, where
    // the two rasterizers cover edge pixels differently.
    EXPECT_LT(d.mean, 0.3);
    EXPECT_LT(double(d.over2), 0.002 * double(d.pixels));
}

TEST_F(CrossEngine, DiscAgreesWithinTheStatedTolerance)
{
    GlesView& v = *gl->view;
    v.state.showSphere = true;
    v.state.showHyperbolic = true;
    v.disc.hypVar = 2; // {4, 4, 3}
    v.disc.hypType = 1;
    v.projection.initGeometry(); // loads the mask, resets the map
    const double t = 0.3;
    v.disc.hyptrafoa = std::cosh(t);
    v.disc.hyptrafob = 0;
    v.disc.hyptrafoc = std::sinh(t) * 0.6;
    v.disc.hyptrafod = std::sinh(t) * 0.8;
    v.layout.weakRelayout();
    v.projection.drawFrameMeshHyp(false);
    const std::vector<uint8_t> glFrame = glFramebuffer();

    metal->sethypData(1, float(v.disc.hyptrafoa), float(v.disc.hyptrafob), float(v.disc.hyptrafoc),
                      float(v.disc.hyptrafod), HyperbolicTiling::loadedHypMaskName(MeshEngine::Legacy), 1, 0, 0);
    metalLayout();
    metal->setMode(2);
    metal->present();
    const std::vector<uint8_t> mtFrame = metalFrame();
    dump("cross_disc_gles", glFrame, W, H);
    dump("cross_disc_metal", mtFrame, W, H);
    dumpDiff("cross_disc_diff", glFrame, mtFrame, W, H);
    // Inside the disc (outside it both keep the plane cells).
    Diff d;
    double sum = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < H; ++x) {
            if (std::hypot(x + 0.5 - H / 2, y + 0.5 - H / 2) > 0.98 * H / 2)
                continue;
            const size_t i = (size_t(y) * W + size_t(x)) * 4;
            int m = 0;
            for (size_t c = 0; c < 4; ++c) {
                const int diff = std::abs(int(glFrame[i + c]) - int(mtFrame[i + c]));
                m = std::max(m, diff);
                sum += diff;
            }
            d.maxDiff = std::max(d.maxDiff, m);
            d.over2 += m > 2;
            ++d.pixels;
        }
    d.mean = sum / (4.0 * double(d.pixels));
    std::printf("disc: max %d, %ld of %ld pixels over 2, mean %.3f\n", d.maxDiff, d.over2, d.pixels, d.mean);
    // This engine minifies the composite with the nearest texel in the disc
    // view, the Metal view bilinearly: they part where the tiling shrinks
    // (with a bilinear minification here too, 0.2 % of the disc's pixels
    // differ by more than 2, by at most 4).
    EXPECT_LT(d.mean, 1.0);
    EXPECT_LT(double(d.over2), 0.2 * double(d.pixels));
    EXPECT_LE(d.maxDiff, 40);
}

TEST_F(CrossEngine, ScreenPassFromTheSameLayersAgreesWithinTwo)
{
    // From identical layers the composition, cells, paper and relief of the
    // two engines are held to the tolerance alone, on both lattices: the
    // hexagonal cells overlap, and a lookup at a cell's edge must not reach
    // the composite's far row. (These layers do not repeat hexagonally, so
    // the relief, whose neighbours wrap by the lattice, would jump inside a
    // cell; it is compared on the square lattice.) Bars of two colours along
    // the layers' top and bottom rows show a lookup that reaches across.
    gl->fill(gl->view->layers.backFBL1, 0, 0, S, 3, test::kBlue);
    gl->fill(gl->view->layers.backFBL1, 0, S - 3, S, 3, test::kRed);
    for (int layer = 0; layer < 4; ++layer) {
        std::vector<uint8_t> g = gl->view->layers.readPixels(gl->view->layers.layerFramebuffer(layer), 0, 0, S, S);
        metal->layerTexture(layer)->replaceRegion(mtl::Region::make2D(0, 0, S, S), 0, g.data(), size_t(S) * 4);
    }
    const struct {
        bool hex, relief;
    } cases[] = { { false, false }, { false, true }, { true, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.hex ? "hexagonal" : "square") + (c.relief ? ", relief" : ", no relief"));
        relief.on = c.relief;
        layoutScene();
        if (c.hex)
            gl->hexagonalLattice();
        const auto [glFrame, mtFrame] = planeFrames();
        const Diff d = compare(glFrame, mtFrame, W, 0, 0, W, H);
        std::printf("same layers, %s, relief %d: max %d, %ld of %ld pixels over 2, mean %.3f\n",
                    c.hex ? "hexagonal" : "square", c.relief, d.maxDiff, d.over2, d.pixels, d.mean);
        if (c.hex)
            dumpDiff("cross_hexagonal_diff", glFrame, mtFrame, W, H);
        EXPECT_LE(d.maxDiff, 2);
    }
}

TEST_F(CrossEngine, HexagonalReliefOfARepeatingPictureAgrees)
{
    // A picture that repeats with the hexagonal lattice, as the symmetry draws
    // it: the relief's neighbours then wrap without a jump.
    constexpr double kH = 0.8660254, kPi = 3.14159265358979;
    std::vector<uint8_t> picture(size_t(S) * S * 4);
    for (int y = 0; y < S; ++y)
        for (int x = 0; x < S; ++x) {
            const double u = (x + 0.5) / S, v = (y + 0.5) / S;
            // Phases along the reciprocal lattice: whole turns per lattice step.
            const double p = 2 * kPi * (u - 0.5 * v / kH), q = 2 * kPi * (v / kH);
            const double c[3] = { 0.5 + 0.3 * std::cos(p) + 0.15 * std::cos(q), 0.5 + 0.3 * std::cos(q + p),
                                  0.5 + 0.2 * std::sin(2 * p - q) + 0.2 * std::cos(p + 2 * q) };
            uint8_t* t = picture.data() + (size_t(y) * S + x) * 4;
            for (int k = 0; k < 3; ++k)
                t[k] = static_cast<uint8_t>(std::lround(255 * std::clamp(c[k], 0.0, 1.0)));
            t[3] = 255;
        }
    const std::vector<uint8_t> clear(picture.size(), 0);
    GlesLayers& layers = gl->view->layers;
    const GLuint textures[4] = { layers.spriteTextureL0, layers.spriteTextureL1, layers.spriteTextureL2,
                                 layers.spriteTextureL3 };
    for (int layer = 0; layer < 4; ++layer) {
        const std::vector<uint8_t>& bytes = layer == 3 ? picture : clear;
        glBindTexture(GL_TEXTURE_2D, textures[layer]);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, S, S, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
        metal->layerTexture(layer)->replaceRegion(mtl::Region::make2D(0, 0, S, S), 0, bytes.data(), size_t(S) * 4);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    relief.on = true;
    layoutScene();
    gl->hexagonalLattice();
    const auto [glFrame, mtFrame] = planeFrames();
    dumpDiff("cross_hexagonal_relief_diff", glFrame, mtFrame, W, H);
    dump("cross_hexagonal_relief_gles", glFrame, W, H);
    const Diff d = compare(glFrame, mtFrame, W, 0, 0, W, H);
    std::printf("hexagonal relief: max %d, %ld of %ld pixels over 2, mean %.3f\n", d.maxDiff, d.over2, d.pixels, d.mean);
    // The relief magnifies the engines' rounding on a smooth picture a
    // little; a neighbour looked up at the wrong level of detail, where the
    // wrap jumps, draws a line across the cells a hundred levels off.
    EXPECT_LE(d.maxDiff, 4);
    EXPECT_LT(d.mean, 0.5);
}
