// A fixed drawing of 300 live strokes in P6m at resolution 2 (1024 x 1024
// layers) and at resolution 4 (2048 x 2048 layers, what a desktop runs), drawn by the Metal-like engine and by the OpenGL ES engine in the
// same run, so their times can be compared.
#include "paint/render/MyPaintView.h"
#include "paint/render/MyPaintViewLegacy.h"
#include "pen/MyControls.h"
#include "platform/core/Log.h"
#include "platform/Paths.h"
#include "platform/UserDefaults.h"

#include "P6mBench.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

using namespace rodozidi;

namespace {

// Times live drawing through either engine type, one segment at a time. drawing() generates the
// strokes, and drawP6m feeds them to a view and a pen panel that are joined and initialised before
// the timed loop. For each stroke the pen values and brush are set first, then beginStroke, then
// the segments, then weakRelayout.
struct Stroke {
    std::vector<Point> points;
    float size;
    float blur;
    int brush;
    double r, g, b;
};

const std::vector<Stroke>& drawing()
{
    // Built on the first call and kept, so both engines draw identical strokes.
    static const std::vector<Stroke> strokes = [] {
        std::mt19937 rng(2026);
        std::uniform_real_distribution<double> pos(0, 256), step(-5, 5), unit(0, 1);
        std::vector<Stroke> out;
        for (int i = 0; i < 300; ++i) {
            Stroke s;
            // Braces evaluate left to right, so x takes the first random number and y the second
            // on every compiler.
            Point p { pos(rng), pos(rng) };
            for (int k = 0; k < 8; ++k) {
                // The start point is stored before any step; the eighth step is never stored but
                // still advances the generator, so removing it would change all later values.
                s.points.push_back(p);
                p = p + Point { step(rng), step(rng) };
            }
            s.size = static_cast<float>(0.2 + 0.2 * unit(rng));
            s.blur = static_cast<float>(unit(rng));
            // Every fifth stroke gets a brush from 3 to 10, the others 0: i = 0 gives 3, i = 5
            // gives 8, i = 10 gives 5.
            s.brush = i % 5 == 0 ? 3 + i % 8 : 0;
            s.r = unit(rng);
            s.g = unit(rng);
            s.b = unit(rng);
            out.push_back(std::move(s));
        }
        return out;
    }();
    return strokes;
}

template<class Engine>
void drawP6m(benchmark::State& state)
{
    bench::quietProgram();
    PaintViewOptions options;
    options.resolution = static_cast<double>(state.range(0));
    Engine view(options);
    MyControls ctrs;
    bench::BenchMaster master;
    if (!bench::joinAndInit(view, ctrs, master, state))
        return;
    view.layoutSubviews();
    view.symmetry().setGroup(16);
    bench::opaquePen(ctrs);
    double quads = 0;
    for (auto _ : state) {
        // Reset on each pass, so the counter reports one drawing and not the sum of the
        // iterations.
        quads = 0;
        for (const Stroke& s : drawing()) {
            ctrs.setColorR(s.r, s.g, s.b);
            ctrs.changeSize(s.size);
            ctrs.changeBlur(s.blur);
            view.properties().brushType = s.brush;
            view.beginStroke(false);
            const auto& p = s.points;
            // Eight points make seven segments. Missing earlier points repeat the first one: i = 1
            // passes points 0, 0, 0, 1, i = 2 passes 0, 0, 1, 2, and i = 3 passes 0, 1, 2, 3.
            for (size_t i = 1; i < p.size(); ++i)
                view.renderLineFromPointCoalExp(p[i >= 3 ? i - 3 : 0], p[i >= 2 ? i - 2 : 0], p[i - 1], p[i], i == 1,
                    false);
            view.weakRelayout();
            quads += view.renderer().dotCount;
        }
        benchmark::DoNotOptimize(view.layerImage(0).pixels.data());
    }
    state.counters["quads"] = quads;
    setLogSink(nullptr);
}

void MetalLikeEngine(benchmark::State& state) { drawP6m<MyPaintView>(state); }
void OpenGLESEngine(benchmark::State& state) { drawP6m<MyPaintViewLegacy>(state); }

BENCHMARK(MetalLikeEngine)->ArgName("resolution")->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(OpenGLESEngine)->ArgName("resolution")->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
