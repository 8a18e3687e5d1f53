// One forced redraw of both overlays (symmetry elements and fundamental
// region) of P6m and of P2 at resolution 2 (1024 x 1024 layers), on the
// Metal-like and the OpenGL ES engine.
#include "paint/render/AnnotationPens.h"
#include "paint/render/MyPaintView.h"
#include "paint/render/MyPaintViewLegacy.h"
#include "platform/core/Log.h"
#include "platform/Paths.h"
#include "platform/UserDefaults.h"
#include "symmetry/PlaneGroupLists.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace rodozidi;

namespace {

// Both engines go through the same calls, so their timings differ only by the engine. The log
// sink, the defaults and the bundle folder are process-wide and are set before the engine is
// constructed.
template<class Engine>
void overlays(benchmark::State& state)
{
    setLogSink([](const std::string&) {});
    UserDefaults::installStandard(std::make_shared<MemoryUserDefaults>());
    Paths::setBundleFolder(RODOZIDI_TEST_BUNDLE);
    PaintViewOptions options;
    options.resolution = 2;
    Engine view(options);
    if (!view.explicitInit()) {
        state.SkipWithError("the engine could not be set up");
        return;
    }
    view.layoutSubviews();
    view.symmetry().group = kGroupNone;
    view.symmetry().setGroup(static_cast<int>(state.range(0)));
    view.properties().showSymmetries = true;
    view.properties().showFunddamental = true;
    AnnotationPens pens(view);
    for (auto _ : state) {
        // Setup stays outside the loop; an iteration is one forced redraw, and reading layer 3
        // afterwards keeps its pixels observable to the optimizer.
        pens.forceDrawAnnotations();
        benchmark::DoNotOptimize(view.layerImage(3).pixels.data());
    }
    state.counters["lines"] = pens.linesDrawn();
    setLogSink(nullptr);
}

// Plain functions around the template, since BENCHMARK takes the reported name from the function
// it is given.
void MetalLikeEngine(benchmark::State& state) { overlays<MyPaintView>(state); }
void OpenGLESEngine(benchmark::State& state) { overlays<MyPaintViewLegacy>(state); }

// The argument is the group number that overlays() hands to setGroup.
BENCHMARK(MetalLikeEngine)->Arg(16)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenGLESEngine)->Arg(16)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
