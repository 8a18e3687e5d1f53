// An asymmetric scene (a red mark at the top left of the drawing) through
// backup and undo, composition, the screen pass and every export form; the
// export sizes and crops; markers; layouts and meshes beyond the fixed buffers.
#include "MetalTestKit.h"
#include "MetalViewScene.h"

#include "gpu/metal/Buffer.h"
#include "gpu/metal/Texture.h"
#include "platform/core/Log.h"
#include "symmetry/SolidMeshes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace rodozidi::test {
namespace {

constexpr Rgba kRed { 255, 0, 0, 255 };
constexpr Rgba kWhite { 255, 255, 255, 255 };
constexpr Rgba kClear { 13, 13, 13, 255 };

struct LogCapture {
    LogCapture() { setLogSink([this](const std::string& l) { lines.push_back(l); }); }
    ~LogCapture() { setLogSink(nullptr); }
    std::vector<std::string> lines;
};

// A stamp over the texel square [x0, x1) x [y0, y1) of a layer of side S.
RGBAImage solidBrush()
{
    RGBAImage brush;
    brush.width = brush.height = 8;
    brush.pixels.assign(8 * 8 * 4, 255);
    return brush;
}

void stamp(MBEMetalView& view, float r, float g, float b, std::vector<float> quad)
{
    view.setR(r, g, b, 1.0);
    view.initDraw();
    view.drawArr(quad.data(), 6);
    view.exitDraw();
}

// White background, a red mark over texels [0, 8)^2 of layer 0.
void asymmetricScene(MBEMetalView& view)
{
    const int S = view.layerSide();
    view.changeBrushTexture(solidBrush());
    view.set3ToR(1, 1, 1, 1);
    view.setLayer(0);
    view.createBackup();
    stamp(view, 1, 0, 0, stampOver(S, 0, 0, 8, 8));
}

void planeFrame(MBEMetalView& view)
{
    layoutLattice(view, { 256, 0 }, { 0, 256 }, AffineTransform::identity(), 9);
    view.setMode(0);
    view.present();
}

Rgba texel(const mtl::Texture& t, int x, int y)
{
    Rgba p {};
    t.getBytes(p.data(), 4, mtl::Region::make2D(x, y, 1, 1), 0);
    if (t.pixelFormat() == mtl::PixelFormat::BGRA8Unorm) std::swap(p[0], p[2]);
    return p;
}

TEST(MetalViewExport, RedMarkSurvivesBackupUndoComposeAndTheScreenPass)
{
    auto view = makeSceneView();
    asymmetricScene(*view);
    view->createBackup();
    stamp(*view, 0, 0, 1, stampOver(64, 40, 40, 56, 56));
    EXPECT_EQ(texel(*view->layer0Texture, 48, 48), (Rgba { 0, 0, 255, 255 }));
    view->undo();
    EXPECT_EQ(texel(*view->layer0Texture, 2, 2), kRed);
    EXPECT_EQ(texel(*view->layer0Texture, 48, 48), (Rgba { 0, 0, 0, 0 }));

    planeFrame(*view);
    EXPECT_EQ(texel(*view->renderTexture, 2, 2), kRed);
    EXPECT_EQ(texel(*view->renderTexture, 40, 40), kWhite);
    const Picture screen = presented(*view); // 256 x 192: one cell is 64 pixels
    ASSERT_EQ(screen.width, 256);
    EXPECT_EQ(screen.at(2, 2), kRed);
    EXPECT_EQ(screen.at(60, 2), kWhite);
    EXPECT_EQ(screen.at(2, 60), kWhite);
    EXPECT_EQ(screen.at(66, 2), kRed); // the next cell repeats it
    EXPECT_EQ(screen.at(130, 130), kRed);
}

TEST(MetalViewExport, PlaneImagesKeepTheMarkTopLeftAndRed)
{
    auto view = makeSceneView();
    asymmetricScene(*view);
    planeFrame(*view);

    const Picture full = fromImage(view->fullImage(0.2f));
    ASSERT_EQ(full.width, 4096);
    ASSERT_EQ(full.height, 3072);
    EXPECT_EQ(full.at(20, 20), kRed);
    EXPECT_EQ(full.at(20, 200), kWhite);
    EXPECT_EQ(full.at(1000, 20), kWhite);
    EXPECT_EQ(full.at(1044, 20), kRed);

    planeFrame(*view);
    const Picture thumb = fromImage(view->fullImageThmb());
    ASSERT_EQ(thumb.width, 512);
    ASSERT_EQ(thumb.height, 384);
    EXPECT_EQ(thumb.at(2, 2), kRed);
    EXPECT_EQ(thumb.at(2, 30), kWhite);

    // Transparent: the background layer is left out of the composite.
    view->setTranspFlag(true);
    planeFrame(*view);
    const Picture transparent = fromImage(view->fullImageThmb());
    view->setTranspFlag(false);
    EXPECT_EQ(transparent.at(2, 2), kRed);
    EXPECT_EQ(transparent.at(2, 30)[3], 0);
}

TEST(MetalViewExport, TilesOfTheCompositeAndOfOneLayer)
{
    auto view = makeSceneView();
    asymmetricScene(*view);
    planeFrame(*view);
    auto stageTile = [&](int group) { view->stageExportTile(group, {}); };
    stageTile(9);
    const Picture tile = fromImage(view->fullTile(1, 64, 64));
    ASSERT_EQ(tile.width, 64);
    ASSERT_EQ(tile.height, 64);
    EXPECT_EQ(tile.at(2, 2), kRed);
    EXPECT_EQ(tile.at(40, 40), kWhite);
    // A tile wider than the layer wraps around.
    const Picture wide = fromImage(view->fullTile(1, 96.7f, 32));
    ASSERT_EQ(wide.width, 96);
    EXPECT_EQ(wide.at(66, 2), kRed);

    const Picture layer = fromImage(view->fullTile(1, 64, 64, 0));
    EXPECT_EQ(layer.at(2, 2), kRed);
    EXPECT_EQ(layer.at(40, 40), (Rgba { 0, 0, 0, 0 }));
    {
        LogCapture log;
        EXPECT_EQ(view->fullTile(1, 64, 64, 3).width, 0);
        EXPECT_EQ(view->fullTile(1, 64, 64, -1).width, 0);
        EXPECT_EQ(log.lines.size(), 2u);
    }

    // Transparent tile: set, present, tile, clear, present.
    view->setTranspFlag(true);
    view->present();
    const Picture clearTile = fromImage(view->fullTile(1, 64, 64));
    view->setTranspFlag(false);
    view->present();
    EXPECT_EQ(clearTile.at(2, 2), kRed);
    EXPECT_EQ(clearTile.at(40, 40)[3], 0);

    // Hexagonal tile: the source, and above it two copies shifted by half the
    // width; where they overlap the bottom row, the upper copies show.
    stageTile(15);
    const Picture hex = fromImage(view->fullTile(2, 64, 111));
    ASSERT_EQ(hex.width, 64);
    ASSERT_EQ(hex.height, 111);
    EXPECT_EQ(hex.at(2, 2), kRed);
    EXPECT_EQ(hex.at(35, 58), kRed);  // quad 33 over quad 31's texel (35, 58)
    EXPECT_EQ(hex.at(20, 30), kWhite);
}

TEST(MetalViewExport, SpecialImagesAreTheLeftSquare)
{
    auto view = makeSceneView();
    asymmetricScene(*view);
    planeFrame(*view);
    // Mode 0: nothing is rendered; the target keeps what it held.
    const RGBAImage none = view->fullImageSpecial();
    EXPECT_EQ(none.width, 3072);
    EXPECT_EQ(none.height, 3072);
    view->setMode(4);
    const RGBAImage egg = view->fullImageSpecialThmb();
    EXPECT_EQ(egg.width, 512);
    EXPECT_EQ(egg.height, 384);
}

// On a view a quarter the size: export targets of 1024 x 768, the projection
// in the left 768 x 768.
TEST(MetalViewExport, SolidEggAndDiscImages)
{
    ViewOptions options;
    options.frame = Rect(0, 0, 256, 192);
    auto view = makeSceneView(options);
    asymmetricScene(*view);
    planeFrame(*view);

    // The disc: its centre shows the pattern point O' of the p4 family, the
    // drawing's top-left corner.
    view->sethypData(1, 1, 0, 0, 0, "hypmask_p4_542.png", 1, -0.05f, 0);
    ASSERT_TRUE(view->hypMapTexture);
    view->setMode(2);
    view->present();
    const Picture disc = fromImage(view->fullImageSpecial());
    ASSERT_EQ(disc.width, 1024);
    ASSERT_EQ(disc.height, 768);
    // z = 0.06 (cos 18 deg, sin 18 deg) lies in the fundamental triangle near O'.
    EXPECT_EQ(disc.at(384 + 22, 384 - 7), kRed);
    EXPECT_EQ(disc.at(10, 10), kClear);
    EXPECT_EQ(disc.at(900, 10), kClear);

    // The solid: its centre is textured (white or red), not the backdrop.
    SolidMesh mesh(MeshEngine::Metal);
    mesh.build(0, {});
    view->drawSphere(mesh.positions(), mesh.texCoords(), mesh.vertexCount());
    const float identity[9] = { 1, 0, 0, 0, 1, 0, 0, 0, 1 };
    view->setSphereDataRot(identity, 0.8f, -0.1f, 0);
    view->setMode(1);
    view->present();
    const Picture solid = fromImage(view->fullImageSpecial());
    const Rgba centre = solid.at(384, 384);
    EXPECT_TRUE(centre[0] > 100 && centre[3] == 255) << int(centre[0]) << " " << int(centre[1]) << " " << int(centre[2]);
    EXPECT_NE(centre, solid.at(10, 10));

    // The egg on a green backdrop: green stays green; the screen keeps it.
    SolidMesh egg(MeshEngine::Metal);
    MeshSettings eggSettings;
    eggSettings.reallyEgg = true;
    eggSettings.eggRodureN = 6;
    egg.build(4, eggSettings);
    view->drawSphere(egg.positions(), egg.texCoords(), egg.vertexCount());
    view->setMode(3);
    view->present();
    const Picture onGreen = fromImage(view->fullImageSpecialEggColor(Color(0, 1, 0, 1)));
    EXPECT_EQ(onGreen.at(10, 10), (Rgba { 0, 255, 0, 255 }));
    EXPECT_NE(onGreen.at(384, 384), (Rgba { 0, 255, 0, 255 }));
    EXPECT_EQ(onGreen.at(900, 10), (Rgba { 13, 13, 13, 0 })); // the egg pass clears to alpha 0
    view->present();
    EXPECT_EQ(presented(*view).at(1, 1), (Rgba { 0, 255, 0, 255 }));

    // Thumbnails: the projection in the left 384 columns.
    const Picture thumb = fromImage(view->fullImageSpecialThmb());
    ASSERT_EQ(thumb.width, 512);
    ASSERT_EQ(thumb.height, 384);
    EXPECT_EQ(thumb.at(450, 200), (Rgba { 13, 13, 13, 0 })); // the egg pass clears to alpha 0
    EXPECT_EQ(thumb.at(3, 3), (Rgba { 0, 255, 0, 255 }));
}

TEST(MetalViewExport, PhoneCropsKeepTheBottomLeft)
{
    // A quarter-size view: a 1024 x 768 export target, one pixel per canvas
    // point (the 4096 x 3072 crop is in ScreenLayoutTest).
    ViewOptions options;
    options.iPhone = true;
    options.frame = Rect(0, 0, 256, 192);
    auto view = makeSceneView(options);
    asymmetricScene(*view);
    planeFrame(*view);
    const Picture full = fromImage(view->fullImage(0.2f));
    EXPECT_EQ(full.width, 368);  // 768 * 9/16 * 0.85 = 367.2, widened
    EXPECT_EQ(full.height, 653); // 768 * 0.85 = 652.8, widened
    // The kept part ends at the picture's bottom: the mark of the cell at
    // canvas y 512 is 256 rows above it.
    EXPECT_EQ(full.at(5, full.height - 256 + 5), kRed);
    EXPECT_EQ(full.at(5, full.height - 256 - 5), kWhite);
    const Picture thumb = fromImage(view->fullImageThmb());
    EXPECT_EQ(thumb.width, 216);
    EXPECT_EQ(thumb.height, 216);
    view->setMode(1);
    const Picture special = fromImage(view->fullImageSpecialThmb());
    EXPECT_EQ(special.width, 384);
    EXPECT_EQ(special.height, 384);
}

TEST(MetalViewExport, EmptyLayoutShowsTheClearColourAndTheMarkers)
{
    ViewOptions options;
    options.screenScale = 1;
    auto view = makeSceneView(options);
    view->resetLayout();
    view->setMode(0);
    const auto q3 = layout::markerQuad({ 512, 384 }, 1.0, AffineTransform::identity());
    const auto q4 = layout::markerQuad({ 200, 200 }, 1.0, AffineTransform::identity());
    view->setMark3(q3.data(), 6, 1.0f, 0.0f, 1, false);
    view->setMark4(q4.data(), 3, 0.5f, 0.3f, 2, true);
    view->present();
    const Picture p = presented(*view);
    EXPECT_EQ(p.at(40, 720), kClear);
    EXPECT_EQ(p.at(512, 384), kWhite); // the body of the hexagon at the centre
    // A mirror line leaves the body towards the right.
    const Rgba mirror = p.at(540, 384);
    EXPECT_GT(mirror[2], 200);
    EXPECT_LT(mirror[0], 100);
    EXPECT_EQ(p.at(540, 392), kClear); // between the lines at 0 and -30 degrees
    // The faint secondary marker is only partly opaque over the clear colour.
    const Rgba faint = p.at(200, 200);
    EXPECT_GT(faint[0], kClear[0]);
    EXPECT_LT(faint[0], 255 * 0.5);
    // Separate 20-byte records.
    MarkerParams m3 {}, m4 {};
    std::memcpy(&m3, view->uniformDotBuffer->bytes() + 40, sizeof m3);
    std::memcpy(&m4, view->uniformDotBuffer->bytes() + 60, sizeof m4);
    EXPECT_EQ(m3.n, 6u);
    EXPECT_EQ(m4.n, 3u);
    EXPECT_EQ(m4.faint, 1);
    // Separate vertex ranges: slot 3 from vertex 12, slot 4 from vertex 18.
    QuadVertex v3 {}, v4 {};
    std::memcpy(&v3, view->vertexBufferMarker->bytes() + 12 * sizeof(QuadVertex), sizeof v3);
    std::memcpy(&v4, view->vertexBufferMarker->bytes() + 18 * sizeof(QuadVertex), sizeof v4);
    EXPECT_EQ(v3.position[0], q3[0]);
    EXPECT_EQ(v4.position[0], q4[0]);
    view->clearMark3();
    view->clearMark4();
    view->present();
    EXPECT_EQ(presented(*view).at(512, 384), kClear);
}

TEST(MetalViewExport, ExportsShowTheLastFrameNotLaterUniforms)
{
    ViewOptions options;
    options.frame = Rect(0, 0, 256, 192);
    auto view = makeSceneView(options);
    asymmetricScene(*view);
    SolidMesh mesh(MeshEngine::Metal);
    mesh.build(0, {});
    view->drawSphere(mesh.positions(), mesh.texCoords(), mesh.vertexCount());
    const float identity[9] = { 1, 0, 0, 0, 1, 0, 0, 0, 1 };
    const float turned[9] = { 0, 0, 1, 0, 1, 0, -1, 0, 0 };
    planeFrame(*view);
    view->setSphereDataRot(identity, 0.8f, -0.1f, 0);
    view->setMode(1);
    view->present();
    const RGBAImage before = view->fullImageSpecial();
    view->setSphereDataRot(turned, 0.5f, 0, 0);
    EXPECT_EQ(view->fullImageSpecial().pixels, before.pixels);

    view->sethypData(1, 1, 0, 0, 0, "hypmask_p4_443.png", 1, 0, 0);
    view->setMode(2);
    view->present();
    const RGBAImage disc = view->fullImageSpecial();
    view->sethypData(1, 0.8f, 0, 0.6f, 0, "hypmask_p4_443.png", 1, 0, 0);
    EXPECT_EQ(view->fullImageSpecial().pixels, disc.pixels);
}

TEST(MetalViewExport, EngineMarkersGoToTheirSlots)
{
    auto view = makeSceneView();
    const AffineTransform g = AffineTransform::makeRotation(0.25);
    view->drawDotAt({ 100, 50 }, 0, 0, false, 1, 1.0, g, 0.0);
    view->drawDotAt({ 300, 200 }, 5, 2, true, 4, 2.0, g, 0.5);
    view->drawDotAt({ 300, 200 }, 5, 1, false, 7, 1.0, g, 0.5);
    view->drawDotAt({ 300, 200 }, 5, 1, false, 0, 1.0, g, 0.5);
    EXPECT_TRUE(view->showmark1);
    EXPECT_FALSE(view->showmark2);
    EXPECT_FALSE(view->showmark3);
    EXPECT_TRUE(view->showmark4);
    EXPECT_EQ(view->marker1, layout::markerQuad({ 100, 50 }, 1.0, g));
    EXPECT_EQ(view->markerParams[0].n, 0u);
    EXPECT_EQ(view->markerParams[0].rad, 1.0f);
    EXPECT_EQ(view->markerParams[3].n, 5u);
    EXPECT_EQ(view->markerParams[3].rad, 0.5f);
    EXPECT_EQ(view->markerParams[3].mir, 2u);
    EXPECT_EQ(view->markerParams[3].faint, 1);
    EXPECT_EQ(view->markerParams[3].ang, layout::markerAngle(0.5, g));
    EXPECT_EQ(view->marker4, layout::markerQuad({ 300, 200 }, 2.0, g));
}

TEST(MetalViewExport, WeakPresentShowsTheOldComposite)
{
    auto view = makeSceneView();
    asymmetricScene(*view);
    planeFrame(*view);
    stamp(*view, 0, 0, 1, stampOver(64, 0, 0, 8, 8));
    layoutLattice(*view, { 256, 0 }, { 0, 256 }, AffineTransform::identity(), 9);
    view->weakpresent();
    EXPECT_EQ(presented(*view).at(2, 2), kRed);
    layoutLattice(*view, { 256, 0 }, { 0, 256 }, AffineTransform::identity(), 9);
    view->present();
    EXPECT_EQ(presented(*view).at(2, 2), (Rgba { 0, 0, 255, 255 }));
}

TEST(MetalViewExport, LayoutsAndMeshesBeyondTheFixedBuffersGrowThem)
{
    auto view = makeSceneView();
    asymmetricScene(*view);
    view->composeToTileInt();
    // 1,000 small quads, the last one alone at the bottom right.
    view->resetLayout();
    view->setFilter(2, 1, 0, false, 0.5f, 1, 1, 0.2f, 0, 0);
    for (int i = 0; i < 999; ++i) {
        const float q[8] = { -1, -1, -0.99f, -1, -1, -0.99f, -0.99f, -0.99f };
        view->pushQuad(q);
    }
    const float last[8] = { 0.9f, 0.9f, 1, 0.9f, 0.9f, 1, 1, 1 };
    view->pushQuad(last);
    EXPECT_EQ(view->layoutvertexcount, 6000);
    EXPECT_GE(view->layoutCapacity(), 1000);
    view->setMode(0);
    view->weakpresent();
    EXPECT_NE(presented(*view).at(254, 190), kClear);

    std::vector<float> xyz(3 * 30000, 0.5f), uv(2 * 30000, 0.25f);
    view->drawSphere(xyz.data(), uv.data(), 30000);
    EXPECT_EQ(view->sphereVertexCount, 30000);
    EXPECT_GE(view->sphereCapacity(), 30000);
    LogCapture log;
    view->drawSphere(nullptr, nullptr, 5);
    EXPECT_EQ(view->sphereVertexCount, 30000);
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST(MetalViewExport, SameMaskNameLoadsOnce)
{
    auto view = makeSceneView();
    view->sethypData(1, 1, 0, 0, 0, "hypmask_p4_443.png", 1, 0, 0);
    auto first = view->hypMapTexture;
    ASSERT_TRUE(first);
    view->sethypData(1, 0.9f, 0.1f, 0, 0, "hypmask_p4_443.png", 1, 0, 0);
    EXPECT_EQ(view->hypMapTexture, first);
    view->sethypData(1, 1, 0, 0, 0, "hypmask_p4_542.png", 1, 0, 0);
    EXPECT_NE(view->hypMapTexture, first);
    view->sethypData(1, 1, 0, 0, 0, "no such mask", 1, 0, 0);
    EXPECT_FALSE(view->hypMapTexture);
}

} // namespace
} // namespace rodozidi::test
