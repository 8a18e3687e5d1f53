// The first stamps on a cleared layer have its pages mapped behind them on
// a background thread: the stroke's later frames find them in place instead
// of zeroing a large page whenever a copy first reaches one. Layers not
// drawn on keep holding none, and the stamps keep their bytes.
#include "MetalTestKit.h"

#include "gpu/metal/MBEMetalView.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

namespace rodozidi::test {
namespace {

using namespace mtl;

// One stamp over the pixels [x0, x1) x [y0, y1) of a layer of side S.
TEST(LayerMappedAhead, TheFirstStampsOnAClearedLayerMapItsPages)
{
    const int S = 1024; // 4 MB a layer: large enough to own its pages
    MBEMetalViewSettings s;
    s.layerSide = S;
    s.device = Device::create({ 2, true });
    setLogSink([](const std::string&) {});
    auto view = std::make_unique<MBEMetalView>(Rect(0, 0, 1024, 768), std::move(s));
    setLogSink(nullptr);
    view->clearAll();
    Texture::finishPrefaults();
    const size_t all = static_cast<size_t>(S) * S * 4 / static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    ASSERT_EQ(residentPages(*view->layer1Texture), 0u);

    RGBAImage brush { 4, 4, std::vector<uint8_t>(4 * 4 * 4, 255) };
    view->changeBrushTexture(brush);
    view->setR(1, 1, 1, 1);
    view->setLayer(1);
    const auto stamp = stampOver(S, 10, 20, 14, 24);
    view->drawArr(stamp.data(), 6);
    view->exitDraw();
    Texture::finishPrefaults();
    EXPECT_EQ(residentPages(*view->layer1Texture), all);
    for (int layer : { 0, 2 }) EXPECT_EQ(residentPages(*view->layerTexture(layer)), 0u) << "layer " << layer;

    const auto b = bytesOf(*view->layer1Texture);
    int drawn = 0;
    for (size_t i = 3; i < b.size(); i += 4) drawn += b[i] != 0;
    EXPECT_EQ(drawn, 16);
}

} // namespace
} // namespace rodozidi::test
