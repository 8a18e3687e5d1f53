// The solids' and the egg's outline on both engines: round to the pixel,
// whatever the mesh, and the far half never shows over the near half.
#include "GlesViewTestUtil.h"

#include "gpu/metal/MBEMetalView.h"
#include "gpu/metal/Texture.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace rodozidi;

namespace {

// Small frames: the ball of scale 0.8 has a radius of 153.6 pixels.
constexpr int W = 512, H = 384;
constexpr int kSphereLayerSide = 256; // layer side

struct Frame {
    std::vector<uint8_t> rgba; // row 0 is clip y = -1
    const uint8_t* at(int x, int y) const { return rgba.data() + (static_cast<size_t>(y) * W + static_cast<size_t>(x)) * 4; }
    // Pattern on the ball: its colours are all strong; the backdrops are grey.
    bool ball(int x, int y) const
    {
        const uint8_t* p = at(x, y);
        return std::max({ p[0], p[1], p[2] }) - std::min({ p[0], p[1], p[2] }) > 50;
    }
};

void save(const Frame& f, const std::string& name)
{
    const std::string dir = std::string(RODOZIDI_TEST_BUNDLE) + "/../screenshots/sphere-outline";
    std::filesystem::create_directories(dir);
    QImage(f.rgba.data(), W, H, W * 4, QImage::Format_RGBA8888_Premultiplied).mirrored(false, true).save(QString::fromStdString(dir + "/" + name + ".png"));
}

// Layer 3 as cells of 32 texels in four strong colours, whose mixes (the
// mip levels near the rim) stay strong too.
std::vector<uint8_t> checkerTexels()
{
    const uint8_t colours[4][3] = { { 255, 0, 0 }, { 255, 255, 0 }, { 255, 0, 255 }, { 255, 128, 0 } };
    std::vector<uint8_t> t(static_cast<size_t>(kSphereLayerSide) * kSphereLayerSide * 4);
    for (int y = 0; y < kSphereLayerSide; ++y)
        for (int x = 0; x < kSphereLayerSide; ++x) {
            const uint8_t* c = colours[((x / 32) + 2 * (y / 32)) % 4];
            uint8_t* p = t.data() + (static_cast<size_t>(y) * kSphereLayerSide + static_cast<size_t>(x)) * 4;
            p[0] = c[0];
            p[1] = c[1];
            p[2] = c[2];
            p[3] = 255;
        }
    return t;
}

// Where a clip-space point lies against the outline: inside the ball (or
// egg) or not.
using Inside = std::function<bool(double cx, double cy)>;

bool insideBall(double cx, double cy, double scale)
{
    // Metal: clip x = 0.75 (scale d.x) - 0.25, clip y = scale d.y; the OpenGL
    // ES viewport is the 384-pixel square at the left, which is the same.
    const double dx = ((cx + 0.25) / 0.75) / scale, dy = cy / scale;
    return dx * dx + dy * dy <= 1;
}

// The egg shows the ball point d at E = (0.95 d.x, 2 - (3 + d.y)^2 / 5).
bool insideEgg(double ex, double ey)
{
    if (ey > 2)
        return false;
    const double dx = ex / 0.95, dy = std::sqrt(5 * (2 - ey)) - 3;
    return dx * dx + dy * dy <= 1;
}

// Per pixel: 9 when it lies more than 1.5 pixels inside the outline, 0 when
// more than 1.5 pixels outside (its centre and eight points around it
// counted), in between on the rim.
struct Zones {
    std::vector<uint8_t> in;
    explicit Zones(const Inside& inside) : in(static_cast<size_t>(W) * H)
    {
        double ox[9], oy[9];
        for (int k = 0; k < 9; ++k) {
            ox[k] = k < 8 ? 1.5 * std::cos(k * 0.7853981633974483) : 0;
            oy[k] = k < 8 ? 1.5 * std::sin(k * 0.7853981633974483) : 0;
        }
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                uint8_t n = 0;
                for (int k = 0; k < 9; ++k)
                    n += inside(2 * (x + 0.5 + ox[k]) / W - 1, 2 * (y + 0.5 + oy[k]) / H - 1);
                in[static_cast<size_t>(y) * W + static_cast<size_t>(x)] = n;
            }
    }
    int at(int x, int y) const { return in[static_cast<size_t>(y) * W + static_cast<size_t>(x)]; }
};

struct OutlineMiss {
    int missing { 0 }; // pixels well inside the outline without the pattern
    int outside { 0 }; // pattern well outside it
    std::string first;
};

// Every pixel more than 1.5 pixels inside the outline shows the pattern,
// every one more than 1.5 pixels outside does not.
OutlineMiss checkOutline(const Frame& f, const Zones& zones)
{
    OutlineMiss m;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const int in = zones.at(x, y);
            const bool shown = f.ball(x, y);
            if (in == 9 && !shown && m.missing++ == 0)
                m.first = "missing at " + std::to_string(x) + "," + std::to_string(y);
            if (in == 0 && shown && m.outside++ == 0)
                m.first = "outside at " + std::to_string(x) + "," + std::to_string(y);
        }
    return m;
}

// Pixels more than 1.5 pixels inside the outline that the near half shows
// on its own and the whole mesh shows otherwise. (Right at the rim a
// triangle across it may take a pixel of its near neighbour's, with the
// same texture there.)
int overdrawn(const Frame& whole, const Frame& nearHalf, const Zones& zones)
{
    int n = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (zones.at(x, y) == 9 && nearHalf.ball(x, y)
                && !std::equal(whole.at(x, y), whole.at(x, y) + 4, nearHalf.at(x, y)))
                ++n;
    return n;
}

// The triangles of `mesh` whose corners all face the viewer.
void keepNearHalf(SolidMesh& mesh, const SphereOrientation& o)
{
    std::vector<MeshPoint3> p;
    std::vector<MeshPoint2> t;
    for (int i = 0; i < mesh.vertexCount(); ++i) {
        p.push_back(mesh.position(i));
        t.push_back(mesh.texCoord(i));
    }
    mesh.reset();
    for (size_t k = 0; k + 2 < p.size(); k += 3) {
        bool facing = true;
        for (size_t i = k; i < k + 3; ++i)
            facing = facing && o.toScreen({ p[i].x, p[i].y, p[i].z }).z >= 0;
        if (facing)
            mesh.meshTriCoordPrim(&p[k], &t[k]);
    }
}

struct Turn {
    const char* name;
    double rx, ry;
};
// Square on, the cube's grid lines lie on the rim; turned, none does.
const Turn kTurns[] = { { "square", 0, 0 }, { "turned", 1.3, -0.4 } };
const char* const kSolids[] = { "cube", "tetra", "ico", "mir" };

SphereOrientation turned(const Turn& t)
{
    SphereOrientation o;
    o.rotX(t.rx);
    o.rotY(t.ry);
    return o;
}

class MetalSphere {
public:
    MetalSphere()
    {
        MBEMetalViewSettings settings;
        settings.layerSide = kSphereLayerSide;
        settings.screenScale = 1;
        view = std::make_unique<MBEMetalView>(Rect(0, 0, W, H), settings);
        const std::vector<uint8_t> texels = checkerTexels();
        view->layerTexture(3)->replaceRegion(mtl::Region::make2D(0, 0, kSphereLayerSide, kSphereLayerSide), 0, texels.data(), kSphereLayerSide * 4);
    }
    Frame draw(const SolidMesh& mesh, const SphereOrientation& o, int sphereType, int mode, float scale)
    {
        const std::vector<float> uv = GlesProjection::patternTexCoords(mesh, sphereType, 9);
        view->drawSphere(mesh.positions(), uv.data(), mesh.vertexCount());
        view->setSphereDataRot(o.m, scale, 0, 0);
        view->resetLayout();
        view->setMode(mode);
        view->present();
        const auto& t = view->metalLayer().lastPresentedTexture();
        Frame f { std::vector<uint8_t>(static_cast<size_t>(W) * H * 4) };
        t->getBytes(f.rgba.data(), W * 4, mtl::Region::make2D(0, 0, W, H), 0);
        for (size_t i = 0; i < f.rgba.size(); i += 4)
            std::swap(f.rgba[i], f.rgba[i + 2]);
        return f;
    }
    std::unique_ptr<MBEMetalView> view;
};

class GlesSphere {
public:
    GlesSphere() : rig(kSphereLayerSide / 512.0, { 1024, 768 }, 0.5)
    {
        rig.squareLattice();
        const std::vector<uint8_t> texels = checkerTexels();
        glBindTexture(GL_TEXTURE_2D, rig.view->layers.spriteTextureL3);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kSphereLayerSide, kSphereLayerSide, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        rig.view->state.showSphere = true;
    }
    // The solid of sphereType, turned by o; its near half alone when asked.
    Frame draw(int sphereType, const SphereOrientation& o, bool nearOnly)
    {
        GlesView& v = *rig.view;
        v.state.sphereType = sphereType;
        v.projection.initGeometry();
        if (nearOnly)
            keepNearHalf(v.sphere.mesh(), o);
        v.sphere.orientation() = o;
        v.sphere.sx = v.sphere.sy = 0;
        v.sphere.sphereScale = 0.8;
        v.layout.weakRelayout();
        v.projection.drawFrameMesh(false);
        GlesScreen& sc = v.screen;
        Frame f { std::vector<uint8_t>(static_cast<size_t>(W) * H * 4) };
        EXPECT_EQ(sc.backingWidth, W);
        EXPECT_EQ(sc.backingHeight, H);
        glBindFramebuffer(GL_FRAMEBUFFER, sc.viewFramebuffer);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, f.rgba.data());
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return f;
    }
    test::GlesViewRig rig;
};

} // namespace

// Each solid in two turns, on the Metal-like engine: the outline is a
// circle within 1.5 pixels, and the near half shows as it does alone.
TEST(SphereOutline, SolidsAreRoundAndShowTheirNearHalfOnTheMetalEngine)
{
    test::LogCapture quiet;
    MetalSphere metal;
    const Zones zones([](double cx, double cy) { return insideBall(cx, cy, 0.8); });
    for (int type = 0; type < 4; ++type)
        for (const Turn& turn : kTurns) {
            SCOPED_TRACE(std::string(kSolids[type]) + " " + turn.name);
            const SphereOrientation o = turned(turn);
            SolidMesh mesh(MeshEngine::Metal);
            mesh.build(type, {});
            const Frame whole = metal.draw(mesh, o, type, 1, 0.8f);
            save(whole, std::string("metal-") + kSolids[type] + "-" + turn.name);
            const OutlineMiss miss = checkOutline(whole, zones);
            EXPECT_EQ(miss.missing, 0) << miss.first;
            EXPECT_EQ(miss.outside, 0) << miss.first;
            keepNearHalf(mesh, o);
            EXPECT_EQ(overdrawn(whole, metal.draw(mesh, o, type, 1, 0.8f), zones), 0);
        }
}

TEST(SphereOutline, SolidsAreRoundAndShowTheirNearHalfOnTheOpenGLESEngine)
{
    GlesSphere gl;
    ASSERT_TRUE(gl.rig.ok());
    const Zones zones([](double cx, double cy) { return insideBall(cx, cy, 0.8); });
    for (int type = 0; type < 4; ++type)
        for (const Turn& turn : kTurns) {
            SCOPED_TRACE(std::string(kSolids[type]) + " " + turn.name);
            const SphereOrientation o = turned(turn);
            const Frame whole = gl.draw(type, o, false);
            save(whole, std::string("gles-") + kSolids[type] + "-" + turn.name);
            const OutlineMiss miss = checkOutline(whole, zones);
            EXPECT_EQ(miss.missing, 0) << miss.first;
            EXPECT_EQ(miss.outside, 0) << miss.first;
            EXPECT_EQ(overdrawn(whole, gl.draw(type, o, true), zones), 0);
        }
}

// The egg (Metal only), upright and turned for portrait, coarse and fine:
// its outline is the egg curve within 1.5 pixels.
TEST(SphereOutline, TheEggIsSmoothAndShowsItsNearHalf)
{
    test::LogCapture quiet;
    MetalSphere metal;
    constexpr float scale = 0.65f;
    struct EggCase {
        int mode;
        int density;
        int group;
    };
    for (const EggCase& c : { EggCase { 3, 4, 16 }, EggCase { 4, 8, 9 }, EggCase { 3, 14, 16 } }) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " density " + std::to_string(c.density));
        const Zones zones([&](double cx, double cy) {
            const double a = (cx + 0.25) / 0.75 / scale, b = cy / scale;
            return c.mode == 3 ? insideEgg(a, -b) : insideEgg(b, a);
        });
        SolidMesh mesh(MeshEngine::Metal);
        MeshSettings settings;
        settings.reallyEgg = true;
        settings.eggRodureN = c.density;
        settings.group = c.group;
        mesh.build(4, settings);
        const SphereOrientation o = turned({ "tilted", 0.5, 0.8 });
        const Frame whole = metal.draw(mesh, o, 4, c.mode, scale);
        save(whole, "metal-egg-" + std::to_string(c.mode) + "-" + std::to_string(c.density));
        const OutlineMiss miss = checkOutline(whole, zones);
        EXPECT_EQ(miss.missing, 0) << miss.first;
        EXPECT_EQ(miss.outside, 0) << miss.first;
        keepNearHalf(mesh, o);
        EXPECT_EQ(overdrawn(whole, metal.draw(mesh, o, 4, c.mode, scale), zones), 0);
    }
}

