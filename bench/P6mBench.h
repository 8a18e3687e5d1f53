// What the P6m benchmarks share: a quiet program reading the build's bundle,
// an engine joined to a pen panel and a master, set up for drawing, stored
// P6m strokes, and percentiles of frame times.
#pragma once

#include "paint/document/StrokeRecord.h"
#include "paint/render/RenderPorts.h"
#include "pen/DynamicPen.h"
#include "pen/MyControls.h"
#include "pen/PenRecord.h"
#include "platform/core/Log.h"
#include "platform/Paths.h"
#include "platform/UserDefaults.h"
#include "support/QuietMasters.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace rodozidi::bench {

// The benchmark has no panels, no solid, no egg and no background page.
class BenchMaster : public test::QuietRenderMaster {
public:
    DynamicPen pen;
    DynamicPen* dynamicPen() override { return &pen; }
};

// No log lines, in-memory user defaults, the bundle of the build.
inline void quietProgram()
{
    setLogSink([](const std::string&) {});
    UserDefaults::installStandard(std::make_shared<MemoryUserDefaults>());
    Paths::setBundleFolder(RODOZIDI_TEST_BUNDLE);
}

// False, with the benchmark skipped, when the engine cannot be set up.
template<class Engine>
bool joinAndInit(Engine& view, MyControls& ctrs, BenchMaster& master, benchmark::State& state)
{
    view.setControls(&ctrs);
    view.setMaster(&master);
    if (!view.explicitInit()) {
        state.SkipWithError("the engine could not be set up");
        return false;
    }
    return true;
}

// Full saturation and darkness, nearly opaque: every stamp paints.
inline void opaquePen(MyControls& ctrs)
{
    ctrs.changeSat(1);
    ctrs.changeDark(1);
    ctrs.changeAlpha(0.9f);
}

// A stored P6m stroke in the pen panel's size, blur and opacity, without
// samples yet.
inline StrokeRecord p6mStroke(Color colour, const MyControls& ctrs, int brush = 0)
{
    StrokeRecord rec;
    rec[StrokeField::Red] = colour.r;
    rec[StrokeField::Green] = colour.g;
    rec[StrokeField::Blue] = colour.b;
    rec[StrokeField::Size] = ctrs.size;
    rec[StrokeField::Blur] = ctrs.blur;
    rec[StrokeField::Opacity] = ctrs.alp;
    rec[StrokeField::Brush] = static_cast<float>(brush);
    rec[StrokeField::Shift1] = rec[StrokeField::Shift2] = rec[StrokeField::Shift3] = 1;
    rec[StrokeField::FormatVersion] = 3;
    rec.penRecord = PenRecord::resetValues().values();
    rec.symmetryRecord.assign(14, 0);
    rec.symmetryRecord[0] = 16;
    rec.symmetryRecord[2] = 6;
    return rec;
}

// The value at fraction p of the sorted times (nearest rank).
inline double percentile(std::vector<double> v, double p)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(std::ceil(p * static_cast<double>(v.size()))) - 1);
    return v[i];
}

} // namespace rodozidi::bench
