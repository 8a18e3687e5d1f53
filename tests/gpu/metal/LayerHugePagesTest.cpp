// The drawing layers and the composition may take huge pages (strokes reach
// all of them, and a read-then-write of fresh 4 KB pages costs a fault and a
// TLB shootdown each); the undo slots keep small pages, so that a copy of a
// few drawn rows stays small. Where the system lends no huge pages on
// request, there is nothing to check.
#include "MetalTestKit.h"

#include "gpu/metal/MBEMetalView.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

namespace rodozidi::test {
namespace {

using namespace mtl;

std::string thpMode()
{
    std::ifstream in("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string line;
    std::getline(in, line);
    const size_t open = line.find('['), close = line.find(']');
    return open == std::string::npos || close == std::string::npos ? std::string() : line.substr(open + 1, close - open - 1);
}

// The THPeligible field of the mapping that holds address; -1 if none.
int hugePageEligible(const void* address)
{
    std::ifstream smaps("/proc/self/smaps");
    const auto at = reinterpret_cast<uintptr_t>(address);
    std::string line;
    bool inside = false;
    while (std::getline(smaps, line)) {
        uintptr_t from = 0, to = 0;
        char dash = 0;
        std::istringstream head(line);
        if (head >> std::hex >> from >> dash >> to && dash == '-' && line.find(':') > line.find(' ')) {
            inside = from <= at && at < to;
            continue;
        }
        if (inside && line.rfind("THPeligible:", 0) == 0) return std::stoi(line.substr(12));
    }
    return -1;
}

TEST(LayerHugePages, DrawingLayersAndCompositionTakeHugePagesUndoSlotsDoNot)
{
    const std::string mode = thpMode();
    if (mode != "madvise" && mode != "always") GTEST_SKIP() << "no huge pages on request here (" << mode << ")";
    MBEMetalViewSettings s;
    s.layerSide = 1024; // 4 MB a layer: two huge pages
    s.device = Device::create({ 2, true });
    setLogSink([](const std::string&) {});
    MBEMetalView view(Rect(0, 0, 1024, 768), std::move(s));
    setLogSink(nullptr);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(hugePageEligible(view.layerTexture(i)->levelData(0)), 1) << "layer " << i;
    EXPECT_EQ(hugePageEligible(view.renderTexture->levelData(0)), 1) << "composition";
    if (mode != "madvise") return; // every large mapping may take them
    for (int i = 0; i < 5; ++i) EXPECT_EQ(hugePageEligible(view.undoTexture(i)->levelData(0)), 0) << "slot " << i;
}

} // namespace
} // namespace rodozidi::test
