// The phone's rosette square stands where it stands on the other engine:
// the Metal-like engine draws its 1024 x 768 frame and the screen shows it
// at the phone's height, top-left corners together; the OpenGL ES engine
// draws the phone's points one for one. Both squares, in the phone's points,
// must cover the same part of the screen.
#include "GlesViewTestUtil.h"

#include "gpu/ScreenLayout.h"
#include "gpu/metal/MBEMetalView.h"
#include "gpu/metal/Texture.h"
#include "symmetry/Rosette.h"
#include "symmetry/SymmetryEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace rodozidi;

namespace {

constexpr int kRosetteLayerSide = 256; // layer side of both engines
constexpr float kPattern[3] = { 0.9f, 0.3f, 0.1f };

// Where the pattern shows in a frame (row 0 at the bottom), as edges in
// the phone's points from its top-left corner; `perPixel` points a pixel.
struct Extent {
    double left { 1e9 }, right { -1e9 }, top { 1e9 }, bottom { -1e9 };
    bool empty() const { return right < left; }
};

Extent patternExtent(const std::vector<uint8_t>& rgba, int w, int h, double perPixel)
{
    Extent e;
    for (int row = 0; row < h; ++row)
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = rgba.data() + (static_cast<size_t>(row) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
            // The pattern is orange; the backdrop is grey.
            if (p[0] - p[2] < 100)
                continue;
            const int fromTop = h - 1 - row;
            e.left = std::min(e.left, x * perPixel);
            e.right = std::max(e.right, (x + 1) * perPixel);
            e.top = std::min(e.top, fromTop * perPixel);
            e.bottom = std::max(e.bottom, (fromTop + 1) * perPixel);
        }
    return e;
}

// A rosette as the phone's set-up and the rosette switch leave it.
SymmetryEngine phoneRosette(SymmetryEngine::Kind kind)
{
    SymmetryEngine engine(kind);
    engine.iPhone = true;
    engine.rosetteMode = true;
    engine.setGroup(20);
    return engine;
}

Extent metalSquare()
{
    const SymmetryEngine engine = phoneRosette(SymmetryEngine::Kind::Metal);
    MBEMetalViewSettings settings;
    settings.layerSide = kRosetteLayerSide;
    settings.screenScale = 1;
    test::LogCapture quiet;
    MBEMetalView view(Rect(0, 0, 1024, 768), settings);
    view.set3ToR(kPattern[0], kPattern[1], kPattern[2], 1);
    view.resetLayout();
    for (const layout::TileQuad& q :
        layout::layoutQuads(engine.shiftpoints, engine.shiftpointsindex, engine.globalTrafo, engine.expand, engine.group)) {
        view.setFilter(q.filter, q.ff, q.shift, false, 0, 0, 0, 0, 0, 0);
        view.pushQuad(q.corners.data());
    }
    view.exitDraw();
    view.setMode(0);
    view.present();
    const auto& t = view.metalLayer().lastPresentedTexture();
    std::vector<uint8_t> bytes(static_cast<size_t>(t->width()) * static_cast<size_t>(t->height()) * 4);
    t->getBytes(bytes.data(), static_cast<size_t>(t->width()) * 4, mtl::Region::make2D(0, 0, t->width(), t->height()), 0);
    for (size_t i = 0; i < bytes.size(); i += 4)
        std::swap(bytes[i], bytes[i + 2]); // BGRA drawable
    // Shown at the phone's height.
    return patternExtent(bytes, t->width(), t->height(), kPhoneCanvas.height / 768);
}

Extent glesSquare()
{
    const SymmetryEngine engine = phoneRosette(SymmetryEngine::Kind::Legacy);
    test::GlesViewRig rig(kRosetteLayerSide / 512.0, kPhoneCanvas, 1);
    EXPECT_TRUE(rig.ok());
    GlesView& v = *rig.view;
    v.layers.clearBackAlpX(v.layers.backFBL3, kPattern[0], kPattern[1], kPattern[2]);
    GlesViewState& s = v.state;
    s.iPhone = true;
    s.rosetteMode = true;
    s.group = engine.group;
    s.expand = engine.expand;
    s.bas1 = engine.bas1;
    s.bas2 = engine.bas2;
    s.shiftpoints = engine.shiftpoints;
    s.shiftpointsindex = engine.shiftpointsindex;
    s.globalTrafo = engine.globalTrafo;
    v.relayout();
    const GlesPicture& frame = v.screen.presentedFrame();
    EXPECT_EQ(frame.width, int(kPhoneCanvas.width));
    EXPECT_EQ(frame.height, int(kPhoneCanvas.height));
    return patternExtent(frame.pixels, frame.width, frame.height, 1);
}

} // namespace

TEST(PhoneRosette, TheSquareCoversTheSamePointsOnBothEngines)
{
    const Extent metal = metalSquare(), gl = glesSquare();
    ASSERT_FALSE(metal.empty());
    ASSERT_FALSE(gl.empty());
    std::printf("rosette square: Metal x %.1f-%.1f y %.1f-%.1f, OpenGL ES x %.1f-%.1f y %.1f-%.1f\n", metal.left,
        metal.right, metal.top, metal.bottom, gl.left, gl.right, gl.top, gl.bottom);
    EXPECT_NEAR(gl.left, metal.left, 1.5);
    EXPECT_NEAR(gl.right, metal.right, 1.5);
    EXPECT_NEAR(gl.top, metal.top, 1.5);
    EXPECT_NEAR(gl.bottom, metal.bottom, 1.5);
    // Whole, in the phone's middle, with room beside it.
    EXPECT_NEAR((metal.left + metal.right) / 2, kPhoneCanvas.width / 2, 1.5);
    EXPECT_GT(metal.left, 20);
    EXPECT_NEAR(metal.right - metal.left, metal.bottom - metal.top, 1.5);
}
