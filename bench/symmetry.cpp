// The cell rebuild runs after every pinch step; a group switch runs a whole dispatch.
#include "symmetry/SymmetryEngine.h"

#include <benchmark/benchmark.h>

namespace {

// Times two steps of the symmetry engine without a real view: Frame answers with a fixed size and
// ignores the engine's calls. Each benchmark sets the engine's fields before its loop, then
// repeats a single call.
class Frame : public rodozidi::SymmetryPaintView {
public:
    rodozidi::Size frameSize() const override { return { 1024, 768 }; }
    bool fullBlock() const override { return false; }
    int activeTouchCount() const override { return 0; }
    void conditionalClear() override {}
    void initGeometry() override {}
    void setHypMode(int, int) override {}
};

void BM_CalculateGridData(benchmark::State& state)
{
    Frame frame;
    // The engine is given a plain pointer to frame, so frame is declared first and destroyed last.
    rodozidi::SymmetryEngine engine(rodozidi::SymmetryEngine::Kind::Metal, { .paintView = &frame });
    engine.squeeze = 0.5;
    engine.group = 1;
    // Runs before the loop, so the group's set-up stays out of the measured time.
    engine.initGroup(true);
    for (auto _ : state) {
        engine.calculateGridData();
        benchmark::DoNotOptimize(engine.shiftpoints.data());
    }
}
BENCHMARK(BM_CalculateGridData);

void BM_DispatchP6m(benchmark::State& state)
{
    Frame frame;
    rodozidi::SymmetryEngine engine(rodozidi::SymmetryEngine::Kind::Metal, { .paintView = &frame });
    engine.group = 16;
    for (auto _ : state) {
        engine.initGroupVar2(true);
        benchmark::DoNotOptimize(engine.transformations.data());
    }
}
BENCHMARK(BM_DispatchP6m);

} // namespace
