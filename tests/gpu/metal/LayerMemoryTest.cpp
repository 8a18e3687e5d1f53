// Layers cost memory only once they are drawn on: a layer or undo slot that
// was never written, cleared, or given a copy of a cleared layer holds no
// pages and reads as zeros, except the slot the next backup goes to, whose
// pages are mapped ahead on a background thread; whatever is drawn
// afterwards is kept as before.
#include "MetalTestKit.h"

#include "gpu/metal/MBEMetalView.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <string>
#include <vector>

namespace rodozidi::test {
namespace {

using namespace mtl;

bool allOf(const Texture& t, std::array<uint8_t, 4> value)
{
    const auto b = bytesOf(t);
    for (size_t i = 0; i < b.size(); ++i)
        if (b[i] != value[i % 4]) return false;
    return true;
}

std::unique_ptr<MBEMetalView> bigLayers()
{
    MBEMetalViewSettings s;
    s.layerSide = 1024; // 4 MB a layer: large enough to own its pages
    s.device = Device::create({ 2, true });
    setLogSink([](const std::string&) {});
    auto view = std::make_unique<MBEMetalView>(Rect(0, 0, 1024, 768), std::move(s));
    setLogSink(nullptr);
    return view;
}

TEST(LayerMemory, LayersHoldPagesOnlyWhileDrawnOn)
{
    auto view = bigLayers();
    view->clearAll();
    Texture::finishPrefaults();
    const size_t all = static_cast<size_t>(1024) * 1024 * 4 / static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(residentPages(*view->layerTexture(i)), 0u) << "layer " << i;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(residentPages(*view->undoTexture(i)), 0u) << "slot " << i;
    EXPECT_EQ(residentPages(*view->undo4Texture), all) << "the next backup's slot is mapped ahead";

    const std::array<uint8_t, 4> grey { 128, 128, 128, 255 }, zero { 0, 0, 0, 0 };
    view->setLayer(0);
    view->setR(0.5f, 0.5f, 0.5f, 1, view->layer0Texture);
    view->createBackup();
    Texture::finishPrefaults();
    EXPECT_GT(residentPages(*view->undo0Texture), 0u);
    EXPECT_EQ(residentPages(*view->undo4Texture), all);
    for (int i = 1; i < 4; ++i) EXPECT_EQ(residentPages(*view->undoTexture(i)), 0u) << "slot " << i;

    // A cleared layer gives its pages back, and so does the slot that backs it up.
    view->set0ToClear();
    EXPECT_EQ(residentPages(*view->layer0Texture), 0u);
    view->createBackup();
    Texture::finishPrefaults();
    EXPECT_EQ(residentPages(*view->undo0Texture), 0u);
    EXPECT_TRUE(allOf(*view->layer0Texture, zero));
    EXPECT_TRUE(allOf(*view->undo0Texture, zero));
    EXPECT_TRUE(allOf(*view->undo1Texture, grey));

    // Drawn on again, the layer is copied whole, not taken for a cleared one.
    view->setR(1, 1, 1, 1, view->layer0Texture);
    view->createBackup();
    EXPECT_TRUE(allOf(*view->undo0Texture, { 255, 255, 255, 255 }));
    EXPECT_TRUE(allOf(*view->undo1Texture, zero));
    EXPECT_TRUE(allOf(*view->undo2Texture, grey));

    // Undo walks back through white, cleared and grey.
    view->undo();
    EXPECT_TRUE(allOf(*view->layer0Texture, { 255, 255, 255, 255 }));
    view->undo();
    EXPECT_TRUE(allOf(*view->layer0Texture, zero));
    view->undo();
    EXPECT_TRUE(allOf(*view->layer0Texture, grey));
}

// A copy of a layer drawn on in a few rows, into a cleared slot not mapped
// ahead, writes those rows alone and keeps every byte.
TEST(LayerMemory, ACopyIntoAClearedSlotWritesOnlyTheDrawnRows)
{
    auto view = bigLayers();
    view->clearAll();
    std::vector<uint8_t> band(static_cast<size_t>(1024) * 16 * 4, 200);
    ASSERT_TRUE(view->layer0Texture->replaceRegion(Region::make2D(0, 500, 1024, 16), 0, band.data(), 1024 * 4));
    view->copyLayer(0, 2);
    Texture::finishPrefaults();
    const size_t pages = residentPages(*view->undo2Texture);
    EXPECT_GT(pages, 0u);
    EXPECT_LT(pages, 64u);
    EXPECT_EQ(bytesOf(*view->undo2Texture), bytesOf(*view->layer0Texture));
}

} // namespace
} // namespace rodozidi::test
