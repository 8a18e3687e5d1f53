// What the P6m benchmarks share: a quiet program reading the build's bundle,
// and an engine joined to a pen panel and a master, set up for drawing.
#pragma once

#include "paint/render/RenderPorts.h"
#include "pen/DynamicPen.h"
#include "pen/MyControls.h"
#include "platform/core/Log.h"
#include "platform/Paths.h"
#include "platform/UserDefaults.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace rodozidi::bench {

class BenchMaster : public RenderMaster {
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

} // namespace rodozidi::bench
