// The full redraw of a stored drawing of 300 strokes in P6m at resolution 2
// (1024 x 1024 layers) and at resolution 4 (2048 x 2048 layers, what a
// desktop runs): the request, the replay on the engine's queue and
// its finish (the layers cleared, the overlays, every stroke with its brush
// and, for the last five, its backup), by the Metal-like engine and by the
// OpenGL ES engine in the same run. LargeDrawing: a generated drawing of
// 1,000 strokes of 100 samples each, as a recovery or a full redraw of a
// long session replays it, by the Metal-like engine.
#include "paint/document/StrokeRecord.h"
#include "paint/render/MyPaintView.h"
#include "paint/render/MyPaintViewLegacy.h"
#include "paint/replay/FullRedraw.h"
#include "paint/replay/PaintDocumentStore.h"
#include "pen/MyControls.h"
#include "pen/PenRecord.h"
#include "platform/core/Log.h"
#include "platform/Paths.h"
#include "platform/UserDefaults.h"

#include "P6mBench.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <vector>

using namespace rodozidi;

namespace {

// `count` strokes of `samples` samples with the pen panel's sizes and
// colours, as stored strokes. 300 strokes of 8 samples are the drawing of
// render_p6m_bench, so the two benchmarks compare live drawing with its replay.
std::vector<StrokeRecord> generatedDrawing(int count, int samples)
{
    std::mt19937 rng(2026);
    std::uniform_real_distribution<double> pos(0, 256), step(-5, 5), unit(0, 1);
    MyControls ctrs;
    ctrs.changeSat(1);
    ctrs.changeDark(1);
    ctrs.changeAlpha(0.9f);
    std::vector<StrokeRecord> out;
    for (int i = 0; i < count; ++i) {
        std::vector<Point> points;
        Point p { pos(rng), pos(rng) };
        for (int k = 0; k < samples; ++k) {
            points.push_back(p);
            p = p + Point { step(rng), step(rng) };
        }
        const float size = static_cast<float>(0.2 + 0.2 * unit(rng));
        const float blur = static_cast<float>(unit(rng));
        const int brush = i % 5 == 0 ? 3 + i % 8 : 0;
        const double r = unit(rng), g = unit(rng), b = unit(rng);
        ctrs.setColorR(r, g, b);
        ctrs.changeSize(size);
        ctrs.changeBlur(blur);
        const Color colour = ctrs.penFColor();
        StrokeRecord rec = bench::p6mStroke(colour, ctrs, brush);
        // Three start samples lead into the first segment, as a live stroke's do.
        for (int k = 0; k < 3; ++k)
            rec.storeNewSample(points.front(), 0, 0, 0);
        for (size_t k = 1; k < points.size(); ++k)
            rec.storeNewSample(points[k], 0, 0, 0);
        out.push_back(std::move(rec));
    }
    return out;
}

const std::vector<StrokeRecord>& drawing()
{
    static const std::vector<StrokeRecord> strokes = generatedDrawing(300, 8);
    return strokes;
}

const std::vector<StrokeRecord>& largeDrawing()
{
    static const std::vector<StrokeRecord> strokes = generatedDrawing(1000, 100);
    return strokes;
}

template<class Engine>
void redrawP6m(benchmark::State& state, const std::vector<StrokeRecord>& strokes)
{
    bench::quietProgram();
    const auto folder = std::filesystem::temp_directory_path() / "rodozidi-replay-bench";
    std::filesystem::create_directories(folder);
    PaintViewOptions options;
    options.resolution = static_cast<double>(state.range(0));
    auto view = std::make_shared<Engine>(options);
    MyControls ctrs;
    bench::BenchMaster master;
    if (!bench::joinAndInit(*view, ctrs, master, state))
        return;
    {
        PaintDocumentStore store(*view, nullptr, PaintDocumentOptions { folder.string() });
        view->layoutSubviews();
        store.initStorageFile();
        view->symmetry().setGroup(16);
        store.lists().strokes = strokes;
        for (auto _ : state) {
            store.redraw();
            store.waitUntilIdle();
        }
        state.counters["strokes"] = static_cast<double>(store.lists().strokes.size());
        state.counters["segments"] = static_cast<double>(store.strokeReplay().stepCount);
    }
    std::filesystem::remove_all(folder);
    setLogSink(nullptr);
}

void MetalLikeEngine(benchmark::State& state) { redrawP6m<MyPaintView>(state, drawing()); }
void OpenGLESEngine(benchmark::State& state) { redrawP6m<MyPaintViewLegacy>(state, drawing()); }
void LargeDrawing(benchmark::State& state) { redrawP6m<MyPaintView>(state, largeDrawing()); }

BENCHMARK(MetalLikeEngine)->ArgName("resolution")->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(OpenGLESEngine)->ArgName("resolution")->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(LargeDrawing)->ArgName("resolution")->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
