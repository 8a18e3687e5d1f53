// What one step of the symmetry finder's mirror fold draws: the tile demo's
// GL frame and the view tree painted over it, with the found mirror line on
// the overlay. "Kept" paints the line's kept picture; "Redrawn" moves the
// line by a hair every step, so that it is stroked afresh each time (what
// every step cost before the overlay kept its marks).
#include "book/gl/SwipePresenter.h"
#include "book/gl/SymInQila2.h"
#include "platform/Paths.h"
#include "platform/ViewRenderer.h"
#include "platform/core/Log.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace rodozidi;

namespace {

void foldStep(benchmark::State& state, bool redrawLine)
{
    setLogSink([](const std::string&) {});
    Paths::setBundleFolder(RODOZIDI_TEST_BUNDLE);
    auto view = View::make<SymInQila2>(Rect { 0, 0, 450, 450 });
    if (view->failed()) {
        state.SkipWithError("no OpenGL ES context");
        return;
    }
    // A swipe along the diagonal mirror through the origin.
    view->axesAction({ 0, 0 }, { 300, 300 });
    view->sp->setAlpha(0.7);
    const Point p1 = view->p1, p2 = view->p2;
    int step = 0;
    for (auto _ : state) {
        if (redrawLine) {
            const double hair = (++step % 2) * 1e-6;
            view->sp->addLineFrom({ p1.x + hair, p1.y }, p2);
        }
        view->render();
        QImage shown = renderToImage(*view);
        benchmark::DoNotOptimize(shown.constBits());
    }
    state.counters["lineDrawn"] = view->sp->marksDrawn();
    setLogSink(nullptr);
}

void Kept(benchmark::State& state) { foldStep(state, false); }
void Redrawn(benchmark::State& state) { foldStep(state, true); }

// CPU of the whole process: the software GL draws on threads of its own.
BENCHMARK(Kept)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Redrawn)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

} // namespace
