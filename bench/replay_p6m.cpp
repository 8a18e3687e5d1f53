// The full redraw of a stored drawing of 300 strokes in P6m at resolution 2
// (1024 x 1024 layers): the request, the replay on the engine's queue and
// its finish, by the Metal-like engine and by the OpenGL ES engine in the
// same run.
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

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <vector>

using namespace rodozidi;

namespace {

class BenchMaster : public RenderMaster {
public:
    DynamicPen pen;
    DynamicPen* dynamicPen() override { return &pen; }
};

// 300 strokes of 8 moves each (11 samples, 8 segments), the same every run.
const std::vector<StrokeRecord>& drawing()
{
    static const std::vector<StrokeRecord> strokes = [] {
        std::mt19937 rng(2026);
        std::uniform_real_distribution<double> pos(0, 256), step(-5, 5), unit(0, 1);
        std::vector<StrokeRecord> out;
        for (int i = 0; i < 300; ++i) {
            StrokeRecord r;
            r[StrokeField::Red] = static_cast<float>(unit(rng));
            r[StrokeField::Green] = static_cast<float>(unit(rng));
            r[StrokeField::Blue] = static_cast<float>(unit(rng));
            r[StrokeField::Size] = static_cast<float>(0.2 + 0.2 * unit(rng));
            r[StrokeField::Blur] = static_cast<float>(unit(rng));
            r[StrokeField::Opacity] = 0.9f;
            r[StrokeField::Brush] = static_cast<float>(i % 5 == 0 ? 3 + i % 8 : 0);
            r[StrokeField::Layer] = static_cast<float>(i % 3);
            r[StrokeField::Shift1] = r[StrokeField::Shift2] = r[StrokeField::Shift3] = 1;
            r[StrokeField::FormatVersion] = 3;
            r.penRecord = PenRecord::resetValues().values();
            r.symmetryRecord.assign(14, 0);
            r.symmetryRecord[0] = 16;
            r.symmetryRecord[2] = 6;
            Point p { pos(rng), pos(rng) };
            for (int k = 0; k < 3; ++k)
                r.storeNewSample(p, 0, 0, 0);
            for (int k = 0; k < 8; ++k) {
                p = p + Point { step(rng), step(rng) };
                r.storeNewSample(p, 0, 0, 0);
            }
            out.push_back(std::move(r));
        }
        return out;
    }();
    return strokes;
}

template<class Engine>
void redrawP6m(benchmark::State& state)
{
    setLogSink([](const std::string&) {});
    UserDefaults::installStandard(std::make_shared<MemoryUserDefaults>());
    Paths::setBundleFolder(RODOZIDI_TEST_BUNDLE);
    const auto folder = std::filesystem::temp_directory_path() / "rodozidi-replay-bench";
    std::filesystem::create_directories(folder);
    PaintViewOptions options;
    options.resolution = 2;
    auto view = std::make_shared<Engine>(options);
    MyControls ctrs;
    BenchMaster master;
    view->setControls(&ctrs);
    view->setMaster(&master);
    if (!view->explicitInit()) {
        state.SkipWithError("the engine could not be set up");
        return;
    }
    {
        PaintDocumentStore store(*view, nullptr, PaintDocumentOptions { folder.string() });
        view->layoutSubviews();
        store.initStorageFile();
        view->symmetry().setGroup(16);
        store.lists().strokes = drawing();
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

void MetalLikeEngine(benchmark::State& state) { redrawP6m<MyPaintView>(state); }
void OpenGLESEngine(benchmark::State& state) { redrawP6m<MyPaintViewLegacy>(state); }

BENCHMARK(MetalLikeEngine)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(OpenGLESEngine)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
