// Image grabbing: the tile size rule (with bases that are sheared, mirrored,
// huge or broken), the re-cut of squeezed centred tiles, the lattice text,
// the order of the back-end calls, failures the caller can see, the snapshot
// saved as PNG into the Pictures folder, and a P4 layer tile that repeats
// without a seam on both engines.
#include "RenderTestKit.h"

#include "gpu/ScreenLayout.h"
#include "gpu/metal/MBEMetalView.h"
#include "paint/render/ImageGrabbing.h"
#include "platform/LocalizedStrings.h"
#include "support/OverlayFakes.h"
#include "symmetry/PlaneGroupLists.h"

#include <QImage>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

using namespace rodozidi;
using namespace rodozidi::test;

namespace {

TileInputs inputs(double res, int type, Point b1, Point b2, bool rosette = false, double expand = 2)
{
    TileInputs in;
    in.resolution = res;
    in.exporttype = type;
    in.bas1 = b1;
    in.bas2 = b2;
    in.rosetteMode = rosette;
    in.expand = expand;
    return in;
}

const Point kSq1 { 256, 0 }, kSq2 { 0, 256 };
const Point kHex1 { 256, 0 }, kHex2 { 128, 221.70250336881628 };

// A grabbing set-up over the fake port with a symmetry of its own.
struct GrabRig {
    GrabRig()
    {
        setLogSink([](const std::string&) {});
        sym.group = kGroupNone;
        sym.setGroup(9);
    }
    ~GrabRig() { setLogSink(nullptr); }
    SymmetryEngine sym;
    OverlayFakeGrabPort port;
    OverlayFakeSnapshotHost host;
    double resolution { 2 };
    ImageGrabbing grab { port, sym, [this] { return resolution; } };
};

} // namespace

TEST(TileSizes, Table)
{
    struct Row {
        const char* what;
        TileInputs in;
        TileSize tile;
        TileSize layerTile;
    } rows[] = {
        { "before any set-up", inputs(2, 0, kSq1, kSq2), { 2048, 2048 }, { 2048, 2048 } },
        { "square cell", inputs(2, 1, kSq1, kSq2), { 1024, 1024 }, { 1024, 1024 } },
        { "squeezed cell", inputs(1, 1, { 512, 0 }, { 0, 128 }), { 1024, 256 }, { 1024, 256 } },
        { "fractions dropped", inputs(1, 1, { 100.7, 0 }, { 0, 60.3 }), { 201, 120 }, { 201, 120 } },
        { "hexagonal cell", inputs(2, 2, kHex1, kHex2), { 1024, 1773 }, { 1024, 1773 } },
        { "hexagonal twice as high", inputs(1, 2, kSq1, kSq2), { 512, 1024 }, { 512, 1024 } },
        { "rosette", inputs(4, 1, { 100, 100 }, { 100, -100 }, true, 1), { 2048, 2048 }, { 2048, 2048 } },
        { "rosette whatever the lattice", inputs(1, 2, kHex1, kHex2, true, 1), { 512, 512 }, { 512, 512 } },
        { "expand 1 halves the layer tile", inputs(1, 1, kSq1, kSq2, false, 1), { 512, 512 }, { 256, 256 } },
        { "resolution 8", inputs(8, 1, kSq1, kSq2), { 4096, 4096 }, { 4096, 4096 } },
        // Mended: positive, within 1..16384, broken values fall back to the start value.
        { "mirrored basis", inputs(1, 1, { -256, 0 }, { 0, -256 }), { 512, 512 }, { 512, 512 } },
        { "sheared basis", inputs(1, 1, { 256, 128 }, { 0, 256 }), { 512, 512 }, { 512, 512 } },
        { "huge basis", inputs(8, 1, { 1e9, 0 }, { 0, 3e7 }), { 16384, 16384 }, { 16384, 16384 } },
        { "degenerate basis", inputs(1, 1, { 0, 0 }, { 0, 0.2 }), { 1024, 1024 }, { 1024, 1024 } },
        { "broken basis", inputs(1, 1, { NAN, 0 }, { 0, INFINITY }), { 1024, 1024 }, { 1024, 1024 } },
        { "broken resolution", inputs(-3, 1, kSq1, kSq2), { 512, 512 }, { 512, 512 } },
        { "broken expand", inputs(1, 1, kSq1, kSq2, false, NAN), { 512, 512 }, { 512, 512 } },
    };
    for (const Row& r : rows) {
        EXPECT_EQ(tileSize(r.in), r.tile) << r.what << ": " << tileSize(r.in).width << " x " << tileSize(r.in).height;
        EXPECT_EQ(layerTileSize(r.in), r.layerTile) << r.what;
    }
}

TEST(TileSizes, TheSymmetryEnginesOwnBases)
{
    setLogSink([](const std::string&) {});
    SymmetryEngine sym;
    struct Row {
        int group;
        TileSize tile;
    } rows[] = { { 9, { 512, 512 } }, { 0, { 512, 512 } }, { 12, { 512, 886 } }, { 16, { 512, 886 } } };
    for (const Row& r : rows) {
        sym.group = kGroupNone;
        sym.setGroup(r.group);
        EXPECT_EQ(tileSize(TileInputs::of(sym, 1)), r.tile) << r.group;
    }
    setLogSink(nullptr);
}

TEST(Recut, SizeOfTheSqueezedCentredTile)
{
    const RecutSize one = recutSize(512, 1);
    EXPECT_NEAR(one.L, 512 * std::sqrt(8.0) / 5, 1e-9);
    EXPECT_NEAR(one.M, 4 * one.L, 1e-9);
    EXPECT_EQ(one.width, 290);
    EXPECT_EQ(one.height, 1159);
    // Squeezed the other way the context is wide and low.
    const RecutSize minus = recutSize(512, -1);
    EXPECT_NEAR(minus.L, 512 / 1.25 * std::sqrt(8.0), 1e-9);
    EXPECT_NEAR(minus.M, minus.L / 4, 1e-9);
    // Out of range: no image rather than a huge or empty context.
    EXPECT_EQ(recutSize(512, 40).width, 0);
    EXPECT_EQ(recutSize(512, NAN).width, 0);
    EXPECT_FALSE(recutSqueezedTile(RGBAImage {}, 1).valid());
}

TEST(Recut, TheFiveByFiveDrawingCoversTheTurnedContext)
{
    // A tile whose every pixel is opaque: the re-cut must leave no hole.
    for (double squeeze : { 1.0, 0.5, -0.5 }) {
        RGBAImage tile { 128, 128, std::vector<uint8_t>(128 * 128 * 4, 255) };
        const RGBAImage out = recutSqueezedTile(tile, squeeze);
        const RecutSize size = recutSize(128, squeeze);
        ASSERT_EQ(out.width, size.width);
        ASSERT_EQ(out.height, size.height);
        int holes = 0;
        for (int y = 1; y < out.height - 1; ++y)
            for (int x = 1; x < out.width - 1; ++x)
                holes += out.pixels[(static_cast<size_t>(y) * out.width + x) * 4 + 3] == 0;
        EXPECT_EQ(holes, 0) << "squeeze " << squeeze;
    }
}

TEST(PositionData, LatticeBasisWithSixDecimals)
{
    EXPECT_EQ(postitionData({ 512, 0 }, { 0, 512 }), "512.000000,0.000000,0.000000,512.000000");
    EXPECT_EQ(postitionData({ 256, 0 }, { 128, 221.702503 }), "256.000000,0.000000,128.000000,221.702503");
    GrabRig rig;
    EXPECT_EQ(rig.grab.postitionData(), "256.000000,0.000000,0.000000,256.000000");
}

TEST(ImageGrabs, BackEndCallsInOrder)
{
    GrabRig rig;
    ASSERT_TRUE(rig.grab.glToUIImage().ok());
    EXPECT_EQ(rig.port.log, (std::vector<std::string> { "relayout", "fullImage" }));
    rig.port.log.clear();
    const GrabResult transparent = rig.grab.glToUIImageTransp();
    ASSERT_TRUE(transparent.ok());
    EXPECT_EQ(rig.port.log,
        (std::vector<std::string> { "transp on", "relayout", "fullImage", "transp off", "relayout" }));
    rig.port.log.clear();
    ASSERT_TRUE(rig.grab.glToUIImageTileTransp().ok());
    EXPECT_EQ(rig.port.log,
        (std::vector<std::string> { "transp on", "present", "weakRelayoutTile", "fullTile", "transp off", "present" }));
    rig.port.log.clear();
    EXPECT_EQ(rig.grab.glToUIImageThumb().image.width, 16);
    EXPECT_EQ(rig.grab.glToUIImageSphere().image.width, 48);
    EXPECT_EQ(rig.grab.glToUIImageSphereTransp().image.width, 48);
    EXPECT_EQ(rig.grab.glToUIImageThumbSphere().image.width, 12);
}

TEST(ImageGrabs, TileAndLayerTileSizes)
{
    GrabRig rig;
    const GrabResult tile = rig.grab.glToUIImageTile();
    ASSERT_TRUE(tile.ok());
    EXPECT_EQ(rig.port.lastTile.exportType, 1);
    EXPECT_EQ(rig.port.lastTile.w, 1024);
    EXPECT_EQ(rig.port.lastTile.h, 1024);
    EXPECT_EQ(tile.image.width, 1024);

    const GrabResult layer = rig.grab.glToUIImageTileLayer(2);
    ASSERT_TRUE(layer.ok());
    EXPECT_EQ(rig.port.lastTile.layer, 2);

    // Cm squeezed: the re-cut; not squeezed: the plain tile.
    rig.sym.group = kGroupNone;
    rig.sym.setGroup(4);
    ASSERT_EQ(rig.sym.squeeze, 0);
    EXPECT_EQ(rig.grab.glToUIImageTile().image.width, static_cast<int>(2 * rig.sym.bas1.x * rig.resolution));
    rig.sym.squeeze = 1;
    const GrabResult squeezed = rig.grab.glToUIImageTile();
    ASSERT_TRUE(squeezed.ok());
    const RecutSize want = recutSize(static_cast<int>(rig.port.lastTile.h), 1);
    EXPECT_EQ(squeezed.image.width, want.width);
    EXPECT_EQ(squeezed.image.height, want.height);
    // A layer tile is never re-cut.
    EXPECT_EQ(rig.grab.glToUIImageTileLayer(0).image.width, static_cast<int>(rig.port.lastTile.w));
}

TEST(ImageGrabs, FailuresReachTheCaller)
{
    GrabRig rig;
    rig.port.fail = true;
    for (const GrabResult& r : { rig.grab.glToUIImage(), rig.grab.glToUIImageThumb(), rig.grab.glToUIImageTile(),
             rig.grab.glToUIImageTileLayer(0), rig.grab.glToUIImageSphere() }) {
        EXPECT_FALSE(r.ok());
        EXPECT_FALSE(r.error.empty());
    }
    rig.port.fail = false;
    // No such paint layer.
    EXPECT_FALSE(rig.grab.glToUIImageTileLayer(3).ok());
    EXPECT_FALSE(rig.grab.glToUIImageTileLayer(-1).ok());
    rig.port.maxLayer = 3;
    EXPECT_TRUE(rig.grab.glToUIImageTileLayer(3).ok());
    // An engine without transparent pictures says so and leaves the flag alone.
    rig.port.transparent = false;
    rig.port.log.clear();
    EXPECT_FALSE(rig.grab.glToUIImageTransp().error.empty());
    EXPECT_FALSE(rig.grab.glToUIImageTileTransp().error.empty());
    EXPECT_TRUE(rig.port.log.empty());
}

TEST(TakePicture, SavesOrShowsTheAlert)
{
    Paths::setBundleFolder(RODOZIDI_TEST_BUNDLE);
    LocalizedStrings::setLanguage("en");
    GrabRig rig;
    rig.grab.host = &rig.host;
    int saves = 0;
    std::string failure;
    rig.grab.saver = [&](const RGBAImage& image) {
        ++saves;
        EXPECT_EQ(image.width, 64);
        return failure;
    };
    EXPECT_TRUE(rig.grab.takePicture());
    EXPECT_EQ(rig.host.flashes, 1);
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(rig.host.alerts.empty());

    failure = "disk full";
    EXPECT_FALSE(rig.grab.takePicture());
    ASSERT_EQ(rig.host.alerts.size(), 1u);
    EXPECT_EQ(rig.host.alerts[0].title, "Picture not saved");
    EXPECT_EQ(rig.host.alerts[0].message, "The picture could not be saved to your Pictures folder.");
    EXPECT_EQ(rig.host.alerts[0].button, "OK");

    // A picture that could not be made is not saved as an empty file.
    failure.clear();
    rig.port.fail = true;
    EXPECT_FALSE(rig.grab.takePicture());
    EXPECT_EQ(saves, 2);
    EXPECT_EQ(rig.host.alerts.size(), 2u);
}

TEST(TakePicture, WritesAPngIntoThePicturesFolder)
{
    const std::filesystem::path home = std::filesystem::temp_directory_path() / ("rodozidi-grab-" + std::to_string(::getpid()));
    std::filesystem::remove_all(home);
    ::setenv("RODOZIDI_HOME", home.c_str(), 1);
    // A red mark top left on white.
    RGBAImage picture { 40, 30, std::vector<uint8_t>(40 * 30 * 4, 255) };
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) {
            uint8_t* p = picture.pixels.data() + (static_cast<size_t>(y) * 40 + x) * 4;
            p[1] = p[2] = 0;
        }
    EXPECT_EQ(savePictureToPicturesFolder(picture), "");
    EXPECT_EQ(savePictureToPicturesFolder(picture), "") << "a second picture gets a name of its own";
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(home / "Pictures"))
        files.push_back(e.path());
    ASSERT_EQ(files.size(), 2u);
    for (const auto& f : files) {
        EXPECT_EQ(f.extension(), ".png");
        const QImage read(QString::fromStdString(f.string()));
        ASSERT_EQ(read.width(), 40);
        ASSERT_EQ(read.height(), 30);
        EXPECT_EQ(read.pixelColor(1, 1), QColor(255, 0, 0));
        EXPECT_EQ(read.pixelColor(38, 28), QColor(255, 255, 255));
    }
    EXPECT_NE(savePictureToPicturesFolder(RGBAImage {}), "");
    // A Pictures "folder" that is a file cannot take pictures.
    std::filesystem::remove_all(home / "Pictures");
    { std::ofstream(home / "Pictures") << "x"; }
    EXPECT_NE(savePictureToPicturesFolder(picture), "");
    ::unsetenv("RODOZIDI_HOME");
    std::filesystem::remove_all(home);
}

namespace {

class LayerTilePixels : public ::testing::TestWithParam<EngineKind> {};

INSTANTIATE_TEST_SUITE_P(Engines, LayerTilePixels, ::testing::Values(EngineKind::Metal, EngineKind::Legacy),
    engineName);

// Mean colour difference between two columns (or rows) of an image.
double lineDifference(const RGBAImage& img, int a, int b, bool columns)
{
    const int n = columns ? img.height : img.width;
    double sum = 0;
    for (int i = 0; i < n; ++i)
        for (int c = 0; c < 4; ++c) {
            const size_t pa = columns ? (static_cast<size_t>(i) * img.width + a) : (static_cast<size_t>(a) * img.width + i);
            const size_t pb = columns ? (static_cast<size_t>(i) * img.width + b) : (static_cast<size_t>(b) * img.width + i);
            sum += std::abs(int(img.pixels[pa * 4 + c]) - int(img.pixels[pb * 4 + c]));
        }
    return sum / n;
}

} // namespace

TEST_P(LayerTilePixels, P4LayerTileRepeatsWithoutASeam)
{
    EngineRig rig(GetParam(), 0.5);
    ASSERT_TRUE(rig.ok);
    rig.group(9);
    // Strokes that cross the cell's edges many times.
    rig.stroke(randomStroke(7, 40, -40, 300));
    rig.stroke({ { -20, 60 }, { 60, 70 }, { 140, 60 }, { 220, 70 }, { 290, 60 } });
    LayerReadbackGrabPort port(*rig.view);
    ImageGrabbing grab(port, rig.sym(), [&] { return double(rig.view->resolution()); });
    const GrabResult tile = grab.glToUIImageTileLayer(0);
    ASSERT_TRUE(tile.ok()) << tile.error;
    const RGBAImage& t = tile.image;
    ASSERT_EQ(t.width, 256);
    ASSERT_EQ(t.height, 256);
    // Two tiles side by side (and one above the other): across the seam the
    // picture changes no more than between neighbouring columns inside.
    double inside = 0;
    int lines = 0;
    for (int x = 1; x < t.width; ++x, ++lines)
        inside += lineDifference(t, x - 1, x, true);
    inside /= lines;
    ASSERT_GT(inside, 0.5) << "the tile shows the strokes";
    EXPECT_LT(lineDifference(t, t.width - 1, 0, true), 3 * inside + 2) << "seam between tiles side by side";
    double insideRows = 0;
    for (int y = 1; y < t.height; ++y)
        insideRows += lineDifference(t, y - 1, y, false);
    insideRows /= t.height - 1;
    EXPECT_LT(lineDifference(t, t.height - 1, 0, false), 3 * insideRows + 2) << "seam between tiles one above the other";
    // A tile cut at the wrong period would show one: a column from the
    // middle does not continue the first.
    EXPECT_GT(lineDifference(t, t.width / 2 + 37, 0, true), lineDifference(t, t.width - 1, 0, true));

    // The tile is the layer turned upright: the layer keeps drawing y = 0
    // (the bottom of the screen) in its row 0, the tile's row 0 is the top.
    const RGBAImage layer = rig.view->layerImage(0);
    ASSERT_EQ(layer.width, 256);
    for (int y : { 0, 100, 255 })
        for (int x : { 0, 77, 255 })
            for (int c = 0; c < 4; ++c)
                ASSERT_EQ(t.pixels[(static_cast<size_t>(255 - y) * 256 + x) * 4 + c],
                    layer.pixels[(static_cast<size_t>(y) * 256 + x) * 4 + c]);

    // The composed tile lies over the background of layer 3.
    const GrabResult composed = grab.glToUIImageTile();
    ASSERT_TRUE(composed.ok()) << composed.error;
    EXPECT_EQ(composed.image.pixels[3], 255) << "the background is opaque";
    const GrabResult transparent = grab.glToUIImageTileTransp();
    ASSERT_TRUE(transparent.ok());
    int clear = 0;
    for (size_t i = 3; i < transparent.image.pixels.size(); i += 4)
        clear += transparent.image.pixels[i] == 0;
    EXPECT_GT(clear, 0) << "without the background the unpainted pixels stay transparent";
    // No screen pictures from layer read-back: an error, not an empty image taken for one.
    EXPECT_FALSE(grab.glToUIImage().ok());
}

TEST_P(LayerTilePixels, TileIsUprightAsTheScreenShowsTheDrawing)
{
    EngineRig rig(GetParam(), 0.5);
    ASSERT_TRUE(rig.ok);
    rig.group(0);
    rig.dot({ 30, 20 });
    LayerReadbackGrabPort port(*rig.view);
    ImageGrabbing grab(port, rig.sym(), [&] { return double(rig.view->resolution()); });
    const GrabResult tile = grab.glToUIImageTileLayer(0);
    ASSERT_TRUE(tile.ok()) << tile.error;
    const Picture pic = Picture::of(tile.image);
    ASSERT_EQ(pic.side, 256);
    // One pixel per drawing unit; drawing y points up, so the mark at
    // (30, 20) lies near the tile's bottom left.
    EXPECT_GT(pic.alpha(30, 255 - 20), 100);
    EXPECT_LT(pic.alpha(30, 20), 1) << "not turned upside down";
    EXPECT_LT(pic.alpha(255 - 30, 255 - 20), 1) << "not mirrored";

    // A hexagonal tile is a whole period, taller than the layer: beyond the
    // layer's window it repeats what the lattice puts there.
    rig.group(15);
    rig.stroke(randomStroke(3, 30, 0, 256));
    const GrabResult hex = grab.glToUIImageTileLayer(0);
    ASSERT_TRUE(hex.ok()) << hex.error;
    ASSERT_EQ(hex.image.width, 256);
    ASSERT_EQ(hex.image.height, 886 / 2);
    const RGBAImage layer = rig.view->layerImage(0);
    // Beyond the layer's window (drawing y from 300) a point equals its image
    // one lattice step (bas2 or bas2 - bas1) back.
    const Point b1 = rig.sym().bas1, b2 = rig.sym().bas2;
    int compared = 0, equal = 0;
    for (int y = 300; y < 440; y += 7)
        for (int x = 3; x < 253; x += 5) {
            Point up = Point { x + 0.5, y + 0.5 } - b2;
            if (up.x < 0)
                up = up + b1;
            if (up.x < 0 || up.y < 0 || up.x >= 256 || up.y >= 256)
                continue;
            ++compared;
            // Tile rows from the top, layer rows from the bottom.
            const size_t a = (static_cast<size_t>(hex.image.height - 1 - y) * 256 + x) * 4 + 3;
            const size_t b = (static_cast<size_t>(up.y) * 256 + static_cast<size_t>(up.x)) * 4 + 3;
            equal += hex.image.pixels[a] == layer.pixels[b];
        }
    ASSERT_GT(compared, 100);
    EXPECT_EQ(equal, compared);
}

TEST(MetalViewGrabs, TilesFromTheMetalViewAgreeWithTheLayers)
{
    EngineRig rig(EngineKind::Metal, 0.5);
    ASSERT_TRUE(rig.ok);
    auto* metal = dynamic_cast<MyPaintView*>(rig.view.get());
    ASSERT_NE(metal, nullptr);
    rig.group(9);
    rig.stroke(randomStroke(11, 30, -40, 300));
    rig.dot({ 30, 20 });
    MetalViewGrabPort port(*metal);
    ImageGrabbing grab(port, rig.sym(), [&] { return double(rig.view->resolution()); });
    LayerReadbackGrabPort cpuPort(*rig.view);
    ImageGrabbing cpu(cpuPort, rig.sym(), [&] { return double(rig.view->resolution()); });

    const GrabResult layer = grab.glToUIImageTileLayer(0);
    ASSERT_TRUE(layer.ok()) << layer.error;
    const GrabResult reference = cpu.glToUIImageTileLayer(0);
    ASSERT_TRUE(reference.ok());
    ASSERT_EQ(layer.image.width, reference.image.width);
    ASSERT_EQ(layer.image.height, reference.image.height);
    int off = 0;
    for (size_t i = 0; i < layer.image.pixels.size(); ++i)
        off += std::abs(int(layer.image.pixels[i]) - int(reference.image.pixels[i])) > 2;
    EXPECT_LT(off, static_cast<int>(layer.image.pixels.size() / 200)) << "same pixels, same orientation";
    EXPECT_FALSE(grab.glToUIImageTileLayer(3).ok()) << "the Metal view has no tile of layer 3";

    const GrabResult tile = grab.glToUIImageTile();
    ASSERT_TRUE(tile.ok()) << tile.error;
    EXPECT_EQ(tile.image.width, 256);
    EXPECT_EQ(tile.image.height, 256);
    const GrabResult picture = grab.glToUIImage();
    ASSERT_TRUE(picture.ok()) << picture.error;
    EXPECT_GT(picture.image.width, tile.image.width);
    const GrabResult thumb = grab.glToUIImageThumb();
    ASSERT_TRUE(thumb.ok());
    EXPECT_LT(thumb.image.width, picture.image.width);
    // Without the background the picture's unpainted pixels are transparent,
    // and the next picture has its background again.
    auto clearPixels = [](const RGBAImage& img) {
        int n = 0;
        for (size_t i = 3; i < img.pixels.size(); i += 4)
            n += img.pixels[i] == 0;
        return n;
    };
    // The screen layout as the engine's relayout leaves it.
    SymmetryEngine& sym = rig.sym();
    metal->mview()->resetLayout();
    metal->mview()->layoutTiles(
        layout::layoutQuads(sym.shiftpoints, sym.shiftpointsindex, sym.globalTrafo, sym.expand, sym.group), {});
    const GrabResult transparent = grab.glToUIImageTransp();
    ASSERT_TRUE(transparent.ok()) << transparent.error;
    EXPECT_GT(clearPixels(transparent.image), 0);
    EXPECT_EQ(clearPixels(grab.glToUIImage().image), 0);
    const GrabResult clearTile = grab.glToUIImageTileTransp();
    ASSERT_TRUE(clearTile.ok());
    EXPECT_GT(clearPixels(clearTile.image), 0);
    EXPECT_EQ(clearPixels(grab.glToUIImageTile().image), 0);
}
